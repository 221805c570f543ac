#pragma once
// Validation codes turned into the message the user sees and the page that holds the faulty input.
#include <span>
#include <string>

namespace vorlik {

// Dialog ids of the input pages, as the main window's page table numbers them.
constexpr int kPageGeneral = 101;
constexpr int kPagePlant = 102;
constexpr int kPageMaterial = 103;
constexpr int kPageEvent = 104;
constexpr int kPageOperation = 105;
constexpr int kPageWeld = 106;
constexpr int kPageCrack = 107;
constexpr int kPageChemical = 108;
constexpr int kPageNeutron = 109;
constexpr int kPageRTemperature = 110;
constexpr int kPageToughness = 111;
// Page id of the end row: no input page.
constexpr int kPageNone = 127;

struct ValidationMessage {
    int Code;          // > 0; -1 in the end row
    const char* Text;  // UTF-8
    int PageId;
};

// The rows, grouped by page, followed by the end row {-1, "", 127}.
extern const ValidationMessage ValidationMessageTable[];

// The rows without the end row.
std::span<const ValidationMessage> ValidationMessageRows();

// The row of a code, or null when the code has none (0, negative and unknown codes).
const ValidationMessage* LookupValidationMessage(int code);

// What the check command shows for a code without a row.
std::string UnknownValidationCodeMessage(int code);

// The text the check command shows for a code: its row's text, else the message of a code without a row.
std::string ValidationMessageText(int code);

}  // namespace vorlik
