#include "model/KeywordFile.h"

#include <utility>

#include "platform/FileIO.h"
#include "platform/NumberText.h"

namespace vorlik {

namespace {

bool IsWhite(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

std::string TrimKeywordText(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsWhite(text[begin])) ++begin;
    while (end > begin && IsWhite(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

bool SplitKeywordLine(const std::string& raw, KeywordLine& line) {
    const std::string trimmed = TrimKeywordText(raw);
    line.key.clear();
    line.value.clear();
    if (trimmed.empty()) return false;
    const std::size_t blank = trimmed.find(' ');
    if (blank == std::string::npos) {
        line.key = trimmed;
    } else {
        line.key = trimmed.substr(0, blank);
        line.value = TrimKeywordText(trimmed.substr(blank + 1));
    }
    return true;
}

KeywordReader::KeywordReader(std::vector<std::string> lines, std::string path)
    : lines_(std::move(lines)), path_(std::move(path)) {}

KeywordReader KeywordReader::FromText(const std::string& text, const std::string& path) {
    return KeywordReader(SplitLines(text), path);
}

bool KeywordReader::Next(KeywordLine& line) {
    while (next_ < lines_.size()) {
        if (SplitKeywordLine(lines_[next_++], line)) {
            line.number = static_cast<int>(next_);
            return true;
        }
    }
    line.key.clear();
    line.value.clear();
    line.number = 0;
    return false;
}

DamagedField KeywordReader::Where(const KeywordLine& line) const {
    DamagedField where;
    where.Path = path_;
    where.Line = line.number;
    where.Key = line.key;
    return where;
}

void KeywordReader::Note(const KeywordLine& line) {
    // One line may set two variables (weld_width): it is one field of the file.
    if (!damaged_.empty() && damaged_.back().Line == line.number) return;
    DamagedField field = Where(line);
    field.Text = line.value;
    damaged_.push_back(std::move(field));
}

void KeywordReader::Read(const KeywordLine& line, RandomVariable& variable) {
    if (!variable.SetFromFile(line.value, Where(line))) Note(line);
}

void KeywordReader::ReadMaxLimit(const KeywordLine& line, RandomVariable& variable) {
    if (!variable.SetLimitFromFile(RandomVariablePart::MaxLimit, line.value, Where(line))) Note(line);
}

void KeywordReader::ReadMinLimit(const KeywordLine& line, RandomVariable& variable) {
    if (!variable.SetLimitFromFile(RandomVariablePart::MinLimit, line.value, Where(line))) Note(line);
}

void KeywordReader::ReadRow(const KeywordLine& line, XYTable& table) {
    if (!table.ParseRow(line.value, Where(line))) Note(line);
}

void KeywordWriter::WriteDamaged(const DamagedField& field, const std::string& format) {
    const std::size_t conversion = format.find('%');
    std::string line = format.substr(0, conversion) + field.Text;
    if (!format.empty() && format.back() == '\n') line += "\n";
    text_ += line;
    damaged_.push_back(field);
}

void KeywordWriter::WriteValue(const RandomVariable& variable, const std::string& format) {
    if (const DamagedField* field = variable.DamagedPart(RandomVariablePart::Value))
        WriteDamaged(*field, format);
    else
        text_ += variable.ToStoredString(format);
}

void KeywordWriter::WriteMaxLimit(const RandomVariable& variable, const std::string& format) {
    if (const DamagedField* field = variable.DamagedPart(RandomVariablePart::MaxLimit))
        WriteDamaged(*field, format);
    else
        text_ += variable.GetMaxLimitStoredString(format);
}

void KeywordWriter::WriteMinLimit(const RandomVariable& variable, const std::string& format) {
    if (const DamagedField* field = variable.DamagedPart(RandomVariablePart::MinLimit))
        WriteDamaged(*field, format);
    else
        text_ += variable.GetMinLimitStoredString(format);
}

void KeywordWriter::WriteRow(const XYTable& table, int row, const std::string& format2, const std::string& format1) {
    if (row >= 0 && row < table.Count) {
        for (const RandomVariable* cell : {&table.XValues[static_cast<std::size_t>(row)],
                                           &table.YValues[static_cast<std::size_t>(row)]}) {
            if (const DamagedField* field = cell->DamagedPart(RandomVariablePart::Value)) {
                // A row of one field is written at the column of a row without y.
                WriteDamaged(*field, field->Text.find(' ') == std::string::npos ? format1 : format2);
                return;
            }
        }
    }
    text_ += table.FormatStoredRow(row, format2, format1);
}

std::string DamagedFieldMessage(const DamagedField& field) {
    return CFormat("入力データファイル %s の %d 行目の数値が不正です：%s %s", field.Path.c_str(), field.Line,
                   field.Key.c_str(), field.Text.c_str());
}

bool KeywordReader::AtEnd() const {
    return next_ >= lines_.size();
}

std::string PadKey(const std::string& key, std::size_t width) {
    if (key.size() >= width) return key + " ";
    return key + std::string(width - key.size(), ' ');
}

std::string ToCrLf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

}  // namespace vorlik
