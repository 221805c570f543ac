#pragma once
// The keyword text format of case files, shared by every section's block reader and writer.
//
// Inside the program the lines are UTF-8; LoadInputFile and SaveInputFile convert at the file boundary
// (code page 932, CR LF). A reader hands out trimmed lines split into key and value; a writer collects
// lines that end with "\n".
#include <cstddef>
#include <string>
#include <vector>

#include "random/RandomVariable.h"
#include "random/XYTable.h"

namespace vorlik {

struct KeywordLine {
    std::string key;    // the text up to the first blank (a tab does not separate)
    std::string value;  // the rest after that blank, trimmed; empty when the line has no blank
    int number = 0;     // the line's number in the file, from 1
};

// Trims a raw line and splits it; false for a line that is empty after trimming.
bool SplitKeywordLine(const std::string& raw, KeywordLine& line);

// Trims white space (blank, tab, CR, LF, VT, FF) at both ends.
std::string TrimKeywordText(const std::string& text);

class KeywordReader {
public:
    KeywordReader() = default;
    // path names the file in the messages about its fields.
    explicit KeywordReader(std::vector<std::string> lines, std::string path = std::string());
    // Splits text at LF; a CR before the LF is white space and goes with the trimming.
    static KeywordReader FromText(const std::string& text, const std::string& path = std::string());

    // The next line that is not empty after trimming; false at the end of the file.
    bool Next(KeywordLine& line);
    bool AtEnd() const;

    // A line's value into a variable, its maximum or minimum, or a row of a table. A field with anything but
    // whole numbers where numbers belong is not taken as numbers: the variable keeps it as read
    // (RandomVariable::SetFromFile, XYTable::ParseRow) and the reader notes it.
    void Read(const KeywordLine& line, RandomVariable& variable);
    void ReadMaxLimit(const KeywordLine& line, RandomVariable& variable);
    void ReadMinLimit(const KeywordLine& line, RandomVariable& variable);
    void ReadRow(const KeywordLine& line, XYTable& table);
    // The fields noted so far, one per line, in file order.
    const std::vector<DamagedField>& DamagedFields() const { return damaged_; }

private:
    DamagedField Where(const KeywordLine& line) const;
    void Note(const KeywordLine& line);

    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    std::string path_;
    std::vector<DamagedField> damaged_;
};

class KeywordWriter {
public:
    // Appends text as it is (a formatted line that already ends with "\n", or nothing).
    void Write(const std::string& text) { text_ += text; }
    const std::string& Text() const { return text_; }

    // The line of a variable (ToStoredString), of its limits (GetMaxLimitStoredString,
    // GetMinLimitStoredString) and of a table row (FormatStoredRow), each through its format. A field kept as
    // a file held it is written back as it was read, after the format's text up to its first conversion, for
    // whatever kind the variable now has.
    void WriteValue(const RandomVariable& variable, const std::string& format);
    void WriteMaxLimit(const RandomVariable& variable, const std::string& format);
    void WriteMinLimit(const RandomVariable& variable, const std::string& format);
    void WriteRow(const XYTable& table, int row, const std::string& format2, const std::string& format1);
    // The kept fields written so far, in file order.
    const std::vector<DamagedField>& DamagedFields() const { return damaged_; }

private:
    void WriteDamaged(const DamagedField& field, const std::string& format);

    std::string text_;
    std::vector<DamagedField> damaged_;
};

// The message that names a field kept as read: its file, line, key and text.
std::string DamagedFieldMessage(const DamagedField& field);

// A key padded with blanks to width characters; a key as long as the width or longer gets one blank.
std::string PadKey(const std::string& key, std::size_t width);

// Text with every "\n" turned into CR LF, as the case files are written.
std::string ToCrLf(const std::string& text);

}  // namespace vorlik
