/*
 * Reads the text files of outside programs in one shared way. Paths are resolved against a start
 * folder that the application binds by pointer, the bytes are decoded to UTF-8 and cut into lines,
 * and lines are cut into fields for the number helpers. The bound string is read again at every
 * call, so a later change to it takes effect without binding again. Messages and file dialogs go
 * through the UI services.
 */
#include "model/files/OutsideText.h"

#include <filesystem>

#include "platform/Encoding.h"
#include "platform/FileIO.h"
#include "platform/NumberText.h"
#include "platform/UiServices.h"

namespace vorlik {

namespace {

// Not owned: the bound string must outlive every call that resolves a path or opens a dialog. It
// stays null until BindStartFolder is called.
const std::string* g_startFolder = nullptr;

// The start folder of the program; the process's own start folder until the application has set it.
std::string StartFolder() {
    return g_startFolder == nullptr || g_startFolder->empty() ? CurrentDirectory() : *g_startFolder;
}

}  // namespace

void BindStartFolder(const std::string* folder) { g_startFolder = folder; }

bool ReadOutsideTextLines(const std::string& path, std::vector<std::string>& lines, std::string* error) {
    lines.clear();
    if (path.empty()) {
        if (error) *error = "no file named";
        return false;
    }
    std::string bytes;
    // A relative path is resolved against the start folder as it stands at the moment of reading.
    if (!ReadWholeFile(ResolveStoredPath(path, StartFolder()), bytes, error, kMaxTextFileBytes)) return false;
    std::string text;
    // A leading byte-order mark means the rest is used as UTF-8 unchanged; any other file is
    // decoded as code page 932.
    if (StripUtf8Bom(bytes)) {
        text = std::move(bytes);
    } else {
        // Only digits, signs and separators matter to the readers; a byte that is not code page 932
        // becomes a replacement character and cannot form a number.
        Cp932ToUtf8(bytes, text);
    }
    lines = SplitLines(text);
    return true;
}

bool OutsideFileExists(const std::string& path) {
    if (path.empty()) return false;
    std::error_code error;
    return std::filesystem::exists(ResolveStoredPath(path, StartFolder()), error);
}

std::vector<std::string> SplitOutsideFields(const std::string& line, char separator) {
    std::vector<std::string> fields;
    size_t position = 0;
    // Runs of separators are skipped before each field, so ",,a,,b," split at ',' gives {"a",
    // "b"}: the scan skips to index 2, takes "a" up to the comma at 3, skips to 5, takes "b", then
    // skips past the end.
    while (position < line.size()) {
        while (position < line.size() && line[position] == separator) ++position;
        if (position >= line.size()) break;
        size_t end = line.find(separator, position);
        if (end == std::string::npos) end = line.size();
        fields.emplace_back(line, position, end - position);
        position = end;
    }
    return fields;
}

std::vector<std::string> SplitLabelledFields(const std::string& line, char separator) {
    std::vector<std::string> fields = SplitOutsideFields(line, separator);
    // "x,1,2" gives {"1", "2"} once the label "x" is dropped. ",1,2" also gives {"1", "2"},
    // because its empty label never became a field. A line holding only a label gives no values.
    bool emptyLabel = !line.empty() && line[0] == separator;
    if (!emptyLabel && !fields.empty()) fields.erase(fields.begin());
    return fields;
}

namespace {

// Space plus the C control blanks tab through carriage return (9 to 13).
bool IsFieldBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The field without the blanks around it; empty when nothing else is there.
std::string TrimField(const std::string& field) {
    size_t begin = 0;
    size_t end = field.size();
    while (begin < end && IsFieldBlank(field[begin])) ++begin;
    while (end > begin && IsFieldBlank(field[end - 1])) --end;
    return field.substr(begin, end - begin);
}

}  // namespace

// Trimming comes first, so blanks around a number pass, but anything else left in the field makes
// the whole-field parse fail.
bool OutsideNumber(const std::string& field, double& value) { return CWholeReal(TrimField(field), value); }

bool OutsideWholeInt(const std::string& field, int& value) { return CWholeInt(TrimField(field), value); }

// Not trimmed here, because the atoi-style reading skips leading blanks itself and stops at the
// first character that is not numeric.
int OutsideInt(const std::string& field) { return CAtoi(field); }

double OutsideReal(const std::string& field) { return CAtof(field); }

std::string OutsideDialogFolder() { return StartFolder() + "/DATA"; }

void ReportOutsideMessage(const std::string& text) {
    Ui().AppendChangeLogLine(text);
    Ui().ShowMessage(text);
}

bool ChooseOutsideFile(const std::string& filter, const std::string& defaultExtension, std::string& path) {
    FileDialogRequest request;
    request.open = true;
    request.filter = filter;
    request.defaultExtension = defaultExtension;
    request.initialFolder = OutsideDialogFolder();
    return Ui().ChooseFile(request, path);
}

}  // namespace vorlik
