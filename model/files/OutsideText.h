#pragma once
// Text files written by the outside programs (VFLAW tables, PASCAL and FAVOR fluence maps): one reader
// for their lines and fields, so that every such file is decoded and split the same way.
#include <string>
#include <vector>

namespace vorlik {

// Reads the lines of an outside program's text file, decoded to UTF-8: a leading UTF-8 byte-order mark
// marks a UTF-8 file, anything else is code page 932; CR before LF is removed. The path is taken as
// stored in a case (either separator, relative to the program's start folder). False when the file cannot
// be read, is no regular file or is larger than kMaxTextFileBytes; error then receives the cause.
bool ReadOutsideTextLines(const std::string& path, std::vector<std::string>& lines, std::string* error = nullptr);

// Whether a file exists at a path taken as ReadOutsideTextLines takes it. A file that is missing and one
// that is present but cannot be read are different faults to the PASCAL steps.
bool OutsideFileExists(const std::string& path);

// The start folder that relative paths and outside-file dialogs use: the text at folder (the application's
// WorkingDirectory, bound at its construction) when bound and not empty, else the process's current folder.
void BindStartFolder(const std::string* folder);

// The fields of a line split at one separator character; a run of separators counts as one and
// separators at the start of the line are skipped, so no field is empty.
std::vector<std::string> SplitOutsideFields(const std::string& line, char separator);

// The values of a line whose first field is a label to be ignored. The label may be empty: a line that
// begins with the separator has an empty label, and every field of it is a value.
std::vector<std::string> SplitLabelledFields(const std::string& line, char separator);

// A field of an outside file is a number only when the whole field is one: blanks around it are allowed,
// anything else inside it (a letter, a NUL byte, a second number) makes it no number, and the readers refuse
// the file. Reals as the C runtime's strtod reads them, integers decimal with an optional sign and within the
// range of int, whatever the process locale. False (value 0) when the field is no such number.
bool OutsideNumber(const std::string& field, double& value);
bool OutsideWholeInt(const std::string& field, int& value);

// Numbers as the C runtime's atoi and atof read them (leading blanks skipped, longest numeric prefix,
// 0 when there is none), whatever the process locale: for echoing a file that its reader has accepted.
int OutsideInt(const std::string& field);
double OutsideReal(const std::string& field);

// The folder every file dialog of the outside-file loaders opens in: DATA in the start folder.
std::string OutsideDialogFolder();

// The open-file dialog of the outside-file loaders, opening in OutsideDialogFolder(); false when cancelled.
bool ChooseOutsideFile(const std::string& filter, const std::string& defaultExtension, std::string& path);

// A message the user acknowledges, mirrored in the change log.
void ReportOutsideMessage(const std::string& text);

}  // namespace vorlik
