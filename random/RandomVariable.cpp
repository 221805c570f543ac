/*
 * Holds a random variable that is a plain integer or real, a fixed value, one of five parametric
 * distributions, or a table of value and probability rows, and moves it to and from a
 * blank-separated text form. Set parses text into Type, Param1/Param2, Value or the table vectors;
 * text missing a number goes to KeptText, and complete text goes through Check. Check tests the
 * parameters and then needs one of up to kCheckAttempts draws to pass the optional max and min
 * limits. Draws run Get, TryGet, GetRandom and CheckRange: GetRandom either inverts the cumulative
 * distribution at a given probability p or samples from a RandomEngine. File reading first tests
 * text with IsWholeText and keeps rejected text as a DamagedField per part until that part is set
 * again. The Defined, MaxLimitSet and MinLimitSet bits in Flags control what is printed, checked
 * and drawn.
 */
#include "random/RandomVariable.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <random>

#include "platform/NumberText.h"
#include "platform/UiServices.h"

namespace vorlik {

namespace {

// Threshold below which a standard deviation, log mean, shape, rate, uniform width or table
// probability sum counts as zero in SetDistribution and Check.
constexpr double kTiny = 1e-20;
// Number of random draws Check makes before it gives up with SamplingFailed; one draw that passes
// CheckRange is enough.
constexpr int kCheckAttempts = 1000;

// A half-open span into the string that was split, so a token must be read back with TokenText
// against that same string.
struct Token {
    size_t begin;
    size_t end;  // one past the last character
};

// Tokens separated by runs of blanks; a tab is not a separator.
std::vector<Token> SplitAtBlanks(const std::string& text) {
    // Example: "  nor\t0  1" gives two spans, "nor\t0" and "1", because only spaces split.
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        if (i >= text.size()) break;
        size_t begin = i;
        while (i < text.size() && text[i] != ' ') ++i;
        tokens.push_back({begin, i});
    }
    return tokens;
}

std::string TokenText(const std::string& text, const Token& token) {
    return text.substr(token.begin, token.end - token.begin);
}

// The first three characters, lower-cased as ASCII whatever the locale.
std::string KeywordOf(const std::string& text) {
    // substr clips to the text's length, so a one- or two-character token gives a shorter keyword
    // that matches none of the three-letter ones; "Normal" gives "nor".
    std::string keyword = text.substr(0, 3);
    for (char& c : keyword) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return keyword;
}

// A range test on the numeric type value; GetMaxLimit, GetMinLimit, their string forms and
// LimitsFinite ignore the limits of any type outside it.
bool IsDistribution(std::int32_t type) {
    return type >= RandomVariableType::Uniform && type <= RandomVariableType::Exponential;
}

// A message box whose text is also appended to the change log.
void ReportToUser(const std::string& text) {
    Ui().AppendChangeLogLine(text);
    Ui().ShowMessage(text);
}

// Maps a Check status to its user message; Ok and any status without a case give nullptr, so Check
// reports nothing for them.
const char* CheckMessage(int status) {
    switch (status) {
        case RandomVariableStatus::TableSumTooSmall:
            return "確率の総和が不適切です。";
        case RandomVariableStatus::TableNegativeProbability:
            return "確率の値が不適切です。";
        case RandomVariableStatus::TableSizeInvalid:
            return "テーブルサイズが不適切です。";
        case RandomVariableStatus::UniformRangeInvalid:
            return "確率分布の最大／最小関係が不適切です。";
        case RandomVariableStatus::Undefined:
            return "致命：確率変数が未定義です (Check)";
        case RandomVariableStatus::StandardDeviationInvalid:
            return "標準偏差の値が不適切です。";
        case RandomVariableStatus::LogMeanInvalid:
            return "対数平均の値が不適切です。";
        case RandomVariableStatus::ScaleInvalid:
            return "尺度係数の値が不適切です。";
        case RandomVariableStatus::ShapeInvalid:
            return "形状係数の値が不適切です。";
        case RandomVariableStatus::SamplingFailed:
            return "サンプリングの成功率が 0.1% 未満です。";
        case RandomVariableStatus::RateInvalid:
            return "母数の値が不適切です。";
        default:
            return nullptr;
    }
}

// The header of a table text: the caller's format without its trailing line ends and with every "%g"
// turned into "%d", applied to ("Table", row count, 0).
std::string TableHeader(const std::string& format, int rowCount, bool& endsWithNewline) {
    // Example: format "%s %g %g\n" sets endsWithNewline, loses the newline, becomes "%s %d %d" and
    // yields "Table 3 0" for three rows, the layout Set reads back as keyword, count and a
    // placeholder third token.
    endsWithNewline = !format.empty() && format.back() == '\n';
    std::string header = format;
    while (!header.empty() && header.back() == '\n') header.pop_back();
    std::string converted;
    for (size_t i = 0; i < header.size(); ++i) {
        // Looks one character ahead, so a '%' at the very end is copied as it is.
        if (header[i] == '%' && i + 1 < header.size() && header[i + 1] == 'g') {
            converted += "%d";
            ++i;
        } else {
            converted += header[i];
        }
    }
    return CFormat(converted.c_str(), "Table", rowCount, 0);
}

// Normal draws: one standard normal number from a fresh distribution object, so that the second value of the
// pair the method makes is never used and every draw starts from fresh engine output.
double StandardNormal(RandomEngine& engine) {
    std::normal_distribution<double> distribution;
    return distribution(engine);
}

}  // namespace

// ---- text form ------------------------------------------------------------------------------------------

void RandomVariable::Reset(int type) {
    // Every flag is zeroed here, so Defined and both limit flags go together with any damaged
    // fields, and the table vectors give up their memory before a table type refills them.
    if (type == RandomVariableType::Undefined) Ui().ShowMessage("警告：確率変数タイプが不適切です (Reset)");
    Type = type;
    Flags = 0;
    DamagedFields.clear();
    TableValues.clear();
    TableValues.shrink_to_fit();
    TableMarks.clear();
    TableMarks.shrink_to_fit();
    switch (type) {
        case RandomVariableType::Integer:
        case RandomVariableType::Real:
            Value = 0.0;
            break;
        case RandomVariableType::Uniform:
        case RandomVariableType::Normal:
        case RandomVariableType::Lognormal:
        case RandomVariableType::Weibull:
        case RandomVariableType::Exponential:
        case RandomVariableType::Fixed:
            Value = 0.0;
            MaxLimit = 0.0;
            MinLimit = 0.0;
            RowCount = 0;
            RowCapacity = 0;
            TableTotal = 0.0;
            Param1 = 0.0;
            Param2 = 0.0;
            break;
        // A new table has no rows and room for four, and its vectors hold 2 * RowCapacity entries
        // (a value and a probability per row), the same sizing SetTable uses; only this case
        // clears KeptText.
        case RandomVariableType::Table:
            RowCount = 0;
            RowCapacity = 4;
            TableTotal = 0.0;
            TableValues.assign(8, 0.0);
            TableMarks.assign(8, 0);
            KeptText.clear();
            break;
        default:
            break;
    }
}

int RandomVariable::Set(const std::string& text) {
    // Any damaged value text kept from a file is dropped first, so a later set always replaces it.
    DropDamagedPart(RandomVariablePart::Value);
    if (text.empty()) {
        // Reset zeroes Flags, so empty text also drops the max and min limits, not only the value.
        Reset(Type);
        return RandomVariableStatus::Ok;
    }
    if (Type == RandomVariableType::Undefined) {
        Ui().ShowMessage("致命：確率変数が未定義です (Set)");
        return RandomVariableStatus::SetOnUndefined;
    }
    if (Type == RandomVariableType::Integer) {
        // An integer is held in the double Value; ToString and GetInteger turn it back into an
        // int.
        Value = CAtoi(text);
        Flags |= RandomVariableFlags::Defined;
        return RandomVariableStatus::Ok;
    }
    if (Type == RandomVariableType::Real) {
        Value = CAtof(text);
        Flags |= RandomVariableFlags::Defined;
        return RandomVariableStatus::Ok;
    }

    // From here the text reads "keyword second third [rest]", with "--" for a number not given.
    // Example: "nor 0" has two tokens, so third stays "--" and the text is kept as "nor 0 --" with
    // status Incomplete.
    const std::vector<Token> tokens = SplitAtBlanks(text);
    const std::string keyword = tokens.empty() ? std::string() : KeywordOf(TokenText(text, tokens[0]));
    // Fewer than two tokens, including an all-blank text, keep only the keyword: "uni" becomes
    // "uni -- --".
    if (tokens.size() < 2) return KeepIncompleteText(keyword, "--", "--");
    const std::string second = TokenText(text, tokens[1]);
    std::string third = "--";
    std::string rest;
    if (tokens.size() >= 3) {
        third = TokenText(text, tokens[2]);
        // rest starts one character past the third token, skipping the single blank after it; "tab
        // 2 0 1 0.5 2 0.5" gives rest "1 0.5 2 0.5".
        if (tokens[2].end < text.size()) rest = text.substr(tokens[2].end + 1);
    }

    const bool secondMissing = second == "--";
    const bool eitherMissing = secondMissing || third == "--";
    // Two-parameter distributions need both numbers; exponential and fixed types need only the
    // second, and a table needs only its row count.
    if ((keyword == "nor" || keyword == "log" || keyword == "wei" || keyword == "uni") && eitherMissing)
        return KeepIncompleteText(keyword, second, third);
    if (keyword == "exp" && secondMissing) return KeepIncompleteText(keyword, second, third);
    if (keyword == "tab" && secondMissing) return KeepIncompleteText(keyword, second, rest);
    if (keyword == "fix" && secondMissing) return KeepIncompleteText(keyword, second, third);

    // Every keyword other than "tab" goes to SetDistribution, which leaves Type unchanged for an
    // unknown keyword.
    if (keyword == "tab") return SetTable(keyword, CAtoi(second), rest);
    return SetDistribution(keyword, CAtof(second), CAtof(third));
}

int RandomVariable::KeepIncompleteText(const std::string& keyword, const std::string& second,
                                       const std::string& third) {
    // A table's kept text puts the placeholder 0 back between the count and the rows, the layout
    // that ToStringTable writes and Set reads.
    if (keyword == "tab")
        KeptText = keyword + " " + second + " 0 " + third;
    else
        KeptText = keyword + " " + second + " " + third;
    // With Defined cleared, ToString returns an empty string, while ToStringTable called directly
    // returns KeptText.
    Flags &= ~static_cast<std::uint32_t>(RandomVariableFlags::Defined);
    return RandomVariableStatus::Incomplete;
}

int RandomVariable::SetDistribution(const std::string& keywordText, double a, double b) {
    // KeywordOf is applied again, so a caller may pass a full word such as "Normal".
    const std::string keyword = KeywordOf(keywordText);
    int status = RandomVariableStatus::Ok;
    if (keyword == "nor") {
        Type = RandomVariableType::Normal;
        Param1 = a;
        Param2 = b;
        if (b < kTiny) status = RandomVariableStatus::StandardDeviationInvalid;
    } else if (keyword == "log") {
        Type = RandomVariableType::Lognormal;
        Param1 = a;
        Param2 = b;
        // GetRandom and GetCumulativeProbability use Param1 through log, so it must be positive.
        if (a < kTiny)
            status = RandomVariableStatus::LogMeanInvalid;
        else if (b < kTiny)
            status = RandomVariableStatus::StandardDeviationInvalid;
    } else if (keyword == "wei") {
        Type = RandomVariableType::Weibull;
        Param1 = a;
        Param2 = b;
        // The Weibull scale must be at least 1, not just positive.
        if (a < 1.0)
            status = RandomVariableStatus::ScaleInvalid;
        else if (b < kTiny)
            status = RandomVariableStatus::ShapeInvalid;
    } else if (keyword == "uni") {
        Type = RandomVariableType::Uniform;
        Param1 = a;
        Param2 = b;
        // The first number is the low end: "uni 5 2" fails with UniformRangeInvalid and the
        // numbers are not swapped.
        if (b - a < kTiny) status = RandomVariableStatus::UniformRangeInvalid;
    } else if (keyword == "exp") {
        Type = RandomVariableType::Exponential;
        Param1 = a;
        Param2 = 0.0;
        if (a < kTiny) status = RandomVariableStatus::RateInvalid;
    } else if (keyword == "fix") {
        Type = RandomVariableType::Fixed;
        Value = a;
    } else {
        // For an unknown keyword, type, parameters and flags stay as they were, and Check judges
        // the existing state.
        return Check(0);
    }
    // A complete text is given even when a parameter fails its check: it is shown, saved and read back as it
    // stands, and the check names the failure (as for a table).
    Flags |= RandomVariableFlags::Defined;
    // When the parameter test passes, Check still runs its sampling test, so limits set earlier
    // that exclude every draw give SamplingFailed.
    return status != RandomVariableStatus::Ok ? status : Check(0);
}

int RandomVariable::SetTable(const std::string& keywordText, int rowCount, const std::string& rows) {
    // Returns Undefined and changes nothing when the keyword is not a table.
    if (KeywordOf(keywordText) != "tab") return RandomVariableStatus::Undefined;

    const std::vector<Token> tokens = SplitAtBlanks(rows);
    // The count comes from text: never size anything by more rows than the text holds.
    const int present = static_cast<int>((tokens.size() + 1) / 2);
    int n = rowCount < 0 ? 0 : rowCount;
    if (n > present) n = present;

    Type = RandomVariableType::Table;
    Flags |= RandomVariableFlags::Defined;
    RowCount = n;
    RowCapacity = n + 4;
    TableTotal = 0.0;
    // resize keeps older entries that lie beyond the rows rewritten below; every reader stops at 2
    // * RowCount entries and tests the marks.
    TableValues.resize(static_cast<size_t>(2 * n + 8), 0.0);
    TableMarks.resize(static_cast<size_t>(2 * n + 8), 0);

    size_t next = 0;
    for (int i = 0; i < n; ++i) {
        if (next >= tokens.size()) {
            RowCount = i;
            break;
        }
        const std::string value = TokenText(rows, tokens[next++]);
        // A value of "--" is left unmarked; its old number stays in TableValues, but every reader
        // checks the mark first.
        if (value == "--") {
            TableMarks[2 * i] = 0;
        } else {
            TableValues[2 * i] = CAtof(value);
            TableMarks[2 * i] = 1;
        }
        const bool textEnded = next >= tokens.size();
        const std::string probability = textEnded ? std::string() : TokenText(rows, tokens[next++]);
        if (textEnded || probability == "--") {
            TableMarks[2 * i + 1] = 0;
        } else {
            TableValues[2 * i + 1] = CAtof(probability);
            TableMarks[2 * i + 1] = 1;
            // TableTotal sums every marked probability, and GetRandom scales p or a uniform draw
            // by it before calling SelectTableRow.
            TableTotal += TableValues[2 * i + 1];
        }
        // In the example "1 0.5 2", the second row reads value 2, finds no probability token,
        // marks it missing and stops with RowCount 2.
        if (textEnded) {
            RowCount = i + 1;
            break;
        }
    }
    // A negative count reads no rows and so fails the check with the table-size status.
    return Check(0);
}

std::string RandomVariable::ToString(const std::string& format, bool stored) const {
    if (!IsDefined()) return std::string();
    const char* f = format.c_str();
    // stored picks CFormatExact and FormatExact instead of CFormat and FormatG for every number
    // except an integer value.
    const auto form = stored ? CFormatExact : CFormat;
    switch (Type) {
        case RandomVariableType::Integer:
            // Value is truncated to int for the default "%d" and for the caller's format alike.
            return CFormat(format.empty() ? "%d" : f, static_cast<int>(Value));
        case RandomVariableType::Real:
            return form(format.empty() ? "%g" : f, Value);
        case RandomVariableType::Uniform:
        case RandomVariableType::Normal:
        case RandomVariableType::Lognormal:
        case RandomVariableType::Weibull: {
            const char* name = Type == RandomVariableType::Uniform     ? "Uniform"
                               : Type == RandomVariableType::Normal    ? "Normal"
                               : Type == RandomVariableType::Lognormal ? "Lognormal"
                                                                       : "Weibull";
            return form(format.empty() ? "%s %g %g" : f, name, Param1, Param2);
        }
        case RandomVariableType::Exponential:
            if (format.empty()) return form("Exponential %g 0.0", Param1);
            // Exponential and fixed types pass 0.0 as a second number, so one caller format with a
            // name and two numbers fits every non-table type.
            return form(f, "Exponential", Param1, 0.0);
        case RandomVariableType::Fixed:
            if (format.empty()) return form("Fixed  %g 0.0", Value);
            return form(f, "Fixed", Value, 0.0);
        case RandomVariableType::Table:
            return ToStringTable(format, stored);
        case RandomVariableType::Undefined:
            Ui().ShowMessage("致命：確率変数が未定義です (ToString)");
            return std::string();
        default:
            return std::string();
    }
}

std::string RandomVariable::ToStringTable(const std::string& format, bool stored) const {
    if (Type != RandomVariableType::Table) {
        Ui().ShowMessage("警告：テーブルではありません (ToStringTable)");
        return KeptText;
    }
    // Through ToString this path is never reached, because ToString returns empty for an undefined
    // variable first.
    if (!IsDefined()) return KeptText;
    bool endsWithNewline = false;
    std::string text = TableHeader(format, RowCount, endsWithNewline);
    for (int i = 0; i < RowCount; ++i) {
        for (int k = 0; k < 2; ++k) {
            const size_t at = static_cast<size_t>(2 * i + k);
            // Each row writes its value and then its probability, with an unmarked entry as "--".
            // "Table 2 0 1 0.5 2 --" goes back through Set to the same two rows, the second
            // without a probability.
            if (at < TableMarks.size() && TableMarks[at] == 1)
                text += " " + (stored ? FormatExact(TableValues[at]) : FormatG(TableValues[at]));
            else
                text += " --";
        }
    }
    if (endsWithNewline) text += "\n";
    return text;
}

void RandomVariable::SetMaxLimit(const std::string& text) {
    // As in Set, a new limit discards any damaged text kept for the same part.
    DropDamagedPart(RandomVariablePart::MaxLimit);
    // Empty text only clears the flag and leaves the old number in MaxLimit; every reader tests
    // MaxLimitSet first.
    if (text.empty()) {
        Flags &= ~static_cast<std::uint32_t>(RandomVariableFlags::MaxLimitSet);
        return;
    }
    Flags |= RandomVariableFlags::MaxLimitSet;
    MaxLimit = CAtof(text);
}

void RandomVariable::SetMinLimit(const std::string& text) {
    DropDamagedPart(RandomVariablePart::MinLimit);
    if (text.empty()) {
        Flags &= ~static_cast<std::uint32_t>(RandomVariableFlags::MinLimitSet);
        return;
    }
    Flags |= RandomVariableFlags::MinLimitSet;
    MinLimit = CAtof(text);
}

// ---- fields of a file --------------------------------------------------------------------------------------

bool RandomVariable::IsWholeText(const std::string& text) const {
    // Returns true whenever Set would read no number from the text (empty text, undefined type,
    // blank text, unknown keyword), so only a malformed number counts as damage.
    if (text.empty() || Type == RandomVariableType::Undefined) return true;
    int integer = 0;
    double real = 0.0;
    if (Type == RandomVariableType::Integer) return CWholeInt(text, integer);
    if (Type == RandomVariableType::Real) return CWholeReal(text, real);

    const std::vector<Token> tokens = SplitAtBlanks(text);
    if (tokens.empty()) return true;
    const std::string keyword = KeywordOf(TokenText(text, tokens[0]));
    static const char* const kKeywords[] = {"nor", "log", "wei", "uni", "exp", "fix", "tab"};
    if (std::find(std::begin(kKeywords), std::end(kKeywords), keyword) == std::end(kKeywords)) return true;
    const bool table = keyword == "tab";
    // "--" is a number not given; Set reads the rest after a table's "--" as text.
    const auto whole = [&](size_t i, bool asInteger) {
        const std::string token = TokenText(text, tokens[i]);
        // integer and real are captured by reference, so whole(1, true) leaves a table's row count
        // in integer for the loop below.
        return token == "--" || (asInteger ? CWholeInt(token, integer) : CWholeReal(token, real));
    };
    if (tokens.size() < 2) return true;
    if (!whole(1, table)) return false;
    if (tokens.size() < 3) return true;
    if (!whole(2, false)) return false;
    // A non-table text stops here, because Set ignores tokens after the third; a table whose count
    // is "--" is kept as incomplete text and its rows are not read.
    if (!table || TokenText(text, tokens[1]) == "--") return true;
    // The entries SetTable reads: a value and a probability for each of the rows counted.
    const long long entries = 2LL * std::max(integer, 0);
    for (size_t i = 3; i < tokens.size() && static_cast<long long>(i - 3) < entries; ++i) {
        if (!whole(i, false)) return false;
    }
    return true;
}

void RandomVariable::KeepDamagedField(int part, const std::string& text, const DamagedField& where) {
    // Only one damaged field is kept per part: the old one is dropped before the new one is added.
    DropDamagedPart(part);
    DamagedField field = where;
    field.Part = part;
    field.Text = text;
    DamagedFields.push_back(std::move(field));
    switch (part) {
        case RandomVariablePart::Value:
            Flags &= ~static_cast<std::uint32_t>(RandomVariableFlags::Defined);
            // Only an integer or real value is zeroed; distribution parameters and table rows keep
            // their numbers, but Defined is cleared.
            if (Type == RandomVariableType::Integer || Type == RandomVariableType::Real) Value = 0.0;
            break;
        case RandomVariablePart::MaxLimit:
            Flags &= ~static_cast<std::uint32_t>(RandomVariableFlags::MaxLimitSet);
            break;
        // Every part other than Value and MaxLimit is treated as MinLimit.
        default:
            Flags &= ~static_cast<std::uint32_t>(RandomVariableFlags::MinLimitSet);
            break;
    }
}

const DamagedField* RandomVariable::DamagedPart(int part) const {
    // A part that was set since (a page, a copy of a set value) no longer shows the field.
    const std::uint32_t setFlag = part == RandomVariablePart::Value      ? RandomVariableFlags::Defined
                                  : part == RandomVariablePart::MaxLimit ? RandomVariableFlags::MaxLimitSet
                                                                         : RandomVariableFlags::MinLimitSet;
    if (Flags & setFlag) return nullptr;
    for (const DamagedField& field : DamagedFields) {
        if (field.Part == part) return &field;
    }
    return nullptr;
}

void RandomVariable::DropDamagedPart(int part) {
    // Erase-remove drops every entry for the part and keeps the others in their order.
    DamagedFields.erase(std::remove_if(DamagedFields.begin(), DamagedFields.end(),
                                       [part](const DamagedField& field) { return field.Part == part; }),
                        DamagedFields.end());
}

bool RandomVariable::SetFromFile(const std::string& text, const DamagedField& where) {
    // Rejected text changes the variable only by clearing Defined (and zeroing an integer or
    // real), and the call returns false.
    if (!IsWholeText(text)) {
        KeepDamagedField(RandomVariablePart::Value, text, where);
        return false;
    }
    // Set's status is ignored: text that is incomplete or fails Check still counts as read.
    Set(text);
    return true;
}

bool RandomVariable::SetLimitFromFile(int part, const std::string& text, const DamagedField& where) {
    double limit = 0.0;
    // An empty limit is valid and unsets the limit; only non-empty text that CWholeReal rejects is
    // kept as damage.
    if (!text.empty() && !CWholeReal(text, limit)) {
        KeepDamagedField(part, text, where);
        return false;
    }
    if (part == RandomVariablePart::MaxLimit)
        SetMaxLimit(text);
    else
        SetMinLimit(text);
    return true;
}

std::string RandomVariable::GetMaxLimitString(const std::string& format, bool stored) const {
    if (Type == RandomVariableType::Undefined) {
        Ui().ShowMessage("致命：確率変数が未定義です（GetMaxLimitString）");
        return std::string();
    }
    // A limit is printed only for a distribution type with the matching flag set; otherwise the
    // result is an empty string.
    if (!IsDistribution(Type) || !(Flags & RandomVariableFlags::MaxLimitSet)) return std::string();
    return (stored ? CFormatExact : CFormat)(format.empty() ? "%g" : format.c_str(), MaxLimit);
}

std::string RandomVariable::GetMinLimitString(const std::string& format, bool stored) const {
    if (Type == RandomVariableType::Undefined) {
        Ui().ShowMessage("致命：確率変数が未定義です（GetMinLimitString）");
        return std::string();
    }
    if (!IsDistribution(Type) || !(Flags & RandomVariableFlags::MinLimitSet)) return std::string();
    return (stored ? CFormatExact : CFormat)(format.empty() ? "%g" : format.c_str(), MinLimit);
}

bool RandomVariable::NumbersFinite() const {
    // Only the numbers the type uses are tested; for a table, only marked entries in the first
    // RowCount rows.
    switch (Type) {
        case RandomVariableType::Integer:
        case RandomVariableType::Real:
        case RandomVariableType::Fixed:
            return std::isfinite(Value);
        case RandomVariableType::Uniform:
        case RandomVariableType::Normal:
        case RandomVariableType::Lognormal:
        case RandomVariableType::Weibull:
        case RandomVariableType::Exponential:
            return std::isfinite(Param1) && std::isfinite(Param2);
        case RandomVariableType::Table:
            for (size_t i = 0; i < TableValues.size() && i < TableMarks.size(); ++i) {
                if (static_cast<int>(i) >= 2 * RowCount) break;
                if (TableMarks[i] == 1 && !std::isfinite(TableValues[i])) return false;
            }
            return true;
        default:
            return true;
    }
}

bool RandomVariable::LimitsFinite() const {
    // Limits count only for distribution types, as in GetMaxLimit and GetMinLimit.
    if (!IsDistribution(Type)) return true;
    if ((Flags & RandomVariableFlags::MaxLimitSet) && !std::isfinite(MaxLimit)) return false;
    if ((Flags & RandomVariableFlags::MinLimitSet) && !std::isfinite(MinLimit)) return false;
    return true;
}

bool RandomVariable::DrawRange(double& low, double& high) const {
    // Both outputs are zeroed first, so they hold 0 whenever false is returned.
    low = high = 0.0;
    if (!IsDefined()) return false;
    // Reach of the draws in units of the standard normal and of the standard exponential.
    constexpr double kNormalReach = 13.0;
    constexpr double kExponentialReach = 37.0;
    switch (Type) {
        case RandomVariableType::Integer:
        case RandomVariableType::Real:
        case RandomVariableType::Fixed:
            low = high = Value;
            return true;
        // Tables and plain values return before the limit clipping below, so their range ignores
        // MaxLimit and MinLimit.
        case RandomVariableType::Table: {
            bool any = false;
            for (int i = 0; i < RowCount; ++i) {
                const size_t at = static_cast<size_t>(2 * i);
                if (at + 1 >= TableMarks.size() || TableMarks[at] != 1 || TableMarks[at + 1] != 1) continue;
                const double value = TableValues[at];
                low = any ? std::min(low, value) : value;
                high = any ? std::max(high, value) : value;
                any = true;
            }
            return any;
        }
        case RandomVariableType::Uniform:
            low = std::min(Param1, Param2);
            high = std::max(Param1, Param2);
            break;
        case RandomVariableType::Normal:
            // Example: mean 10 and standard deviation 2 give low -16 and high 36.
            low = Param1 - kNormalReach * std::fabs(Param2);
            high = Param1 + kNormalReach * std::fabs(Param2);
            break;
        case RandomVariableType::Lognormal:
            low = std::exp(std::log(Param1) - kNormalReach * std::fabs(Param2));
            high = std::exp(std::log(Param1) + kNormalReach * std::fabs(Param2));
            break;
        case RandomVariableType::Weibull:
            low = 0.0;
            // Example: scale 2 and shape 1 give high 74; an exponential with rate 2 gives high
            // 18.5.
            high = Param1 * std::pow(kExponentialReach, 1.0 / Param2);
            break;
        case RandomVariableType::Exponential:
            low = 0.0;
            high = kExponentialReach / Param1;
            break;
        default:
            return false;
    }
    // A limit cuts the reach; a value outside it is drawn again.
    if ((Flags & RandomVariableFlags::MaxLimitSet) && !(high <= MaxLimit)) high = MaxLimit;
    if ((Flags & RandomVariableFlags::MinLimitSet) && !(low >= MinLimit)) low = MinLimit;
    return true;
}

int RandomVariable::GetInteger() const {
    if (Type == RandomVariableType::Undefined) {
        Ui().ShowMessage("致命：確率変数が未定義です (GetInteger)");
        return 0;
    }
    if (Type == RandomVariableType::Integer) return static_cast<int>(Value);
    Ui().ShowMessage("警告：型変換（double->int）が生じました (GetInteger)");
    // Every other type makes a random draw with p = -1, not an inverse at a probability; a plain
    // real returns its Value.
    const double value = std::trunc(Get(-1.0));
    // Truncation toward zero, kept inside the range of int.
    if (!(value >= static_cast<double>(std::numeric_limits<int>::min())))
        return std::numeric_limits<int>::min();
    // A NaN has already failed the test against the minimum and given INT_MIN. Examples: 2.9 gives
    // 2, -2.9 gives -2, 3e9 gives INT_MAX.
    if (value > static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

double RandomVariable::GetMaxLimit() const {
    if (Type == RandomVariableType::Undefined) {
        Ui().ShowMessage("致命：確率変数が未定義です（GetMaxLimit）");
        return 0.0;
    }
    // A result of 0.0 can mean no limit or a limit of 0; only the flag tells them apart.
    if (!IsDistribution(Type) || !(Flags & RandomVariableFlags::MaxLimitSet)) return 0.0;
    return MaxLimit;
}

double RandomVariable::GetMinLimit() const {
    if (Type == RandomVariableType::Undefined) {
        Ui().ShowMessage("致命：確率変数が未定義です（GetMinLimit）");
        return 0.0;
    }
    if (!IsDistribution(Type) || !(Flags & RandomVariableFlags::MinLimitSet)) return 0.0;
    return MinLimit;
}

int RandomVariable::CompleteRowCount() const {
    int complete = 0;
    for (int i = 0; i < RowCount; ++i) {
        const size_t at = static_cast<size_t>(2 * i);
        // Counts rows with both entries marked, the same rule DrawRange, Check, SelectTableRow and
        // GetCumulativeProbability use to skip rows.
        if (at + 1 < TableMarks.size() && TableMarks[at] == 1 && TableMarks[at + 1] == 1) ++complete;
    }
    return complete;
}

// ---- checks and draws -----------------------------------------------------------------------------------

int RandomVariable::Check(int report) const { return Check(CurrentRandomEngine(), report); }

int RandomVariable::Check(RandomEngine& engine, int report) const {
    // Parameter tests come first. Only when they pass does the sampling test draw from engine,
    // which moves the engine on.
    int status = RandomVariableStatus::Ok;
    switch (Type) {
        case RandomVariableType::Undefined:
            status = RandomVariableStatus::Undefined;
            break;
        case RandomVariableType::Integer:
        case RandomVariableType::Real:
        case RandomVariableType::Fixed:
            // Plain and fixed values return Ok at once, without drawing or reporting.
            return RandomVariableStatus::Ok;
        case RandomVariableType::Uniform:
            if (Param2 - Param1 < kTiny) status = RandomVariableStatus::UniformRangeInvalid;
            break;
        case RandomVariableType::Normal:
            if (Param2 < kTiny) status = RandomVariableStatus::StandardDeviationInvalid;
            break;
        case RandomVariableType::Lognormal:
            if (Param1 < kTiny)
                status = RandomVariableStatus::LogMeanInvalid;
            else if (Param2 < kTiny)
                status = RandomVariableStatus::StandardDeviationInvalid;
            break;
        case RandomVariableType::Weibull:
            if (Param1 < 1.0)
                status = RandomVariableStatus::ScaleInvalid;
            else if (Param2 < kTiny)
                status = RandomVariableStatus::ShapeInvalid;
            break;
        case RandomVariableType::Exponential:
            if (Param1 < kTiny) status = RandomVariableStatus::RateInvalid;
            break;
        case RandomVariableType::Table: {
            // A table needs at least one row; among complete rows a negative probability stops the
            // scan, and probabilities written "--" are skipped.
            if (RowCount < 1) {
                status = RandomVariableStatus::TableSizeInvalid;
                break;
            }
            double sum = 0.0;
            for (int i = 0; i < RowCount; ++i) {
                const size_t at = static_cast<size_t>(2 * i);
                if (at + 1 >= TableMarks.size() || TableMarks[at] != 1 || TableMarks[at + 1] != 1) continue;
                if (TableValues[at + 1] < 0.0) {
                    status = RandomVariableStatus::TableNegativeProbability;
                    break;
                }
                sum += TableValues[at + 1];
            }
            // Example: rows (1, 0) and (2, 0) sum to 0 and give TableSumTooSmall, while a row (3,
            // -0.1) gives TableNegativeProbability before the sum is tested.
            if (status == RandomVariableStatus::Ok && std::fabs(sum) < kTiny)
                status = RandomVariableStatus::TableSumTooSmall;
            break;
        }
        default:
            break;
    }
    if (status == RandomVariableStatus::Ok) {
        double out = 0.0;
        status = RandomVariableStatus::SamplingFailed;
        for (int attempt = 0; attempt < kCheckAttempts; ++attempt) {
            // p = -1 asks GetRandom for a random draw rather than an inverse.
            if (GetRandom(engine, out, -1.0)) {
                status = RandomVariableStatus::Ok;
                break;
            }
        }
    }
    // A nonzero report shows the message and also appends it to the change log; a status with no
    // message stays silent.
    if (status != RandomVariableStatus::Ok && report) {
        if (const char* message = CheckMessage(status)) ReportToUser(message);
    }
    return status;
}

double RandomVariable::Get(double p, int useExtraSd, double extraSd) const {
    // A value that draws nothing leaves the thread's engine alone (it may not be seeded yet).
    switch (Type) {
        case RandomVariableType::Undefined:
        case RandomVariableType::Integer:
        case RandomVariableType::Real:
        case RandomVariableType::Fixed:
            return Get(DefaultRandomEngine(), p, useExtraSd, extraSd);
        default:
            return Get(CurrentRandomEngine(), p, useExtraSd, extraSd);
    }
}

double RandomVariable::Get(RandomEngine& engine, double p, int useExtraSd, double extraSd) const {
    double out = 0.0;
    // On failure TryGet leaves out at 0.0, so Get then returns 0.0.
    TryGet(engine, p, out, useExtraSd, extraSd);
    return out;
}

bool RandomVariable::TryGet(RandomEngine& engine, double p, double& out, int useExtraSd, double extraSd) const {
    out = 0.0;
    switch (Type) {
        case RandomVariableType::Undefined:
            Ui().ShowMessage("致命：確率変数が未定義です (Get)");
            return false;
        case RandomVariableType::Integer:
            Ui().ShowMessage("警告：型変換（int->double）が生じました (Get)");
            out = Value;
            return true;
        case RandomVariableType::Real:
        case RandomVariableType::Fixed:
            out = Value;
            return true;
        default:
            break;
    }
    // Only the first attempt uses the caller's p, since a p-based value that CheckRange rejects
    // would come out the same again; later attempts draw at random.
    for (int attempt = 0; attempt < kGetAttempts; ++attempt) {
        if (GetRandom(engine, out, attempt == 0 ? p : -1.0, useExtraSd, extraSd)) return true;
    }
    Ui().ShowMessage("致命：乱数値を正しく取得できません (Get)");
    out = 0.0;
    return false;
}

int RandomVariable::GetRandom(double& out, double p, int useExtraSd, double extraSd) const {
    return GetRandom(CurrentRandomEngine(), out, p, useExtraSd, extraSd);
}

int RandomVariable::GetRandom(RandomEngine& engine, double& out, double p, int useExtraSd,
                              double extraSd) const {
    // With useExtraSd, a normal's spread is sqrt(Param2² + extraSd²), so 3 and 4 give 5; every
    // other type ignores extraSd.
    const double sigma =
        (Type == RandomVariableType::Normal && useExtraSd) ? std::hypot(Param2, extraSd) : Param2;
    const double sqrt2 = std::sqrt(2.0);

    // A p of 0 or more takes the inverse path; -1, as passed by Check, TryGet and GetInteger,
    // samples instead.
    if (p > -1e-100) {
        const bool byProbability = IsDistribution(Type) || Type == RandomVariableType::Table;
        if (byProbability) {
            if (Type == RandomVariableType::Table) {
                // Example: with rows (1, 0.2) and (2, 0.8), p 0.5 gives x 0.5 and selects 2.
                out = SelectTableRow(p * TableTotal);
                return std::isfinite(out) ? 1 : 0;
            }
            // The cumulative probabilities at the limits bound h, so p = 0 lands on the min limit
            // and p = 1 on the max. Uniform and table report 0 and 1 and leave their limits to
            // CheckRange.
            const double fmax = GetMaxLimitProbability();
            const double fmin = GetMinLimitProbability();
            // Example: normal with mean 0 and sd 1, no limits: p 0.5 gives h 0.5, InverseErf(0) =
            // 0 and out 0. With a max limit of 0, fmax is 0.5 and p 1 also lands on 0.
            const double h = fmin + p * (fmax - fmin);
            switch (Type) {
                case RandomVariableType::Uniform:
                    out = Param1 + h * (Param2 - Param1);
                    break;
                case RandomVariableType::Normal:
                    out = Param1 + sigma * sqrt2 * InverseErf(2.0 * h - 1.0);
                    break;
                case RandomVariableType::Lognormal:
                    out = std::exp(std::log(Param1) + sqrt2 * Param2 * InverseErf(2.0 * h - 1.0));
                    break;
                case RandomVariableType::Weibull:
                    out = Param1 * std::pow(-std::log(1.0 - h), 1.0 / Param2);
                    break;
                default:  // Exponential
                    out = -std::log(1.0 - h) / Param1;
                    break;
            }
            return CheckRange(out) ? 1 : 0;
        }
    }

    switch (Type) {
        case RandomVariableType::Undefined:
            Ui().ShowMessage("致命：確率変数が未定義です (GetRandom)");
            out = 0.0;
            return 0;
        case RandomVariableType::Integer:
            Ui().ShowMessage("警告：型変換（int->double）が生じました (GetRandom)");
            out = Value;
            return 1;
        case RandomVariableType::Real:
        case RandomVariableType::Fixed:
            out = Value;
            return 1;
        case RandomVariableType::Uniform:
            out = Param1 + GenerateUniform(engine) * (Param2 - Param1);
            break;
        case RandomVariableType::Normal:
            out = StandardNormal(engine) * sigma + Param1;
            break;
        case RandomVariableType::Lognormal:
            out = std::exp(StandardNormal(engine) * Param2 + std::log(Param1));
            break;
        case RandomVariableType::Weibull:
            // Weibull and exponential invert their cumulative functions at a uniform draw u:
            // scale·(−ln(1−u))^(1/shape) and −ln(1−u)/rate.
            out = Param1 * std::pow(-std::log(1.0 - GenerateUniform(engine)), 1.0 / Param2);
            break;
        case RandomVariableType::Exponential:
            out = -std::log(1.0 - GenerateUniform(engine)) / Param1;
            break;
        case RandomVariableType::Table:
            // A table value is tested only for being finite, never against the limits.
            out = SelectTableRow(GenerateUniform(engine) * TableTotal);
            return std::isfinite(out) ? 1 : 0;
        default:
            out = 0.0;
            return 0;
    }
    return CheckRange(out) ? 1 : 0;
}

bool RandomVariable::CheckRange(double out) const {
    // A value that is not finite is never accepted, so that Get cannot hand NaN or infinity on.
    if (!std::isfinite(out)) return false;
    // Limits are inclusive: a value equal to MaxLimit or MinLimit passes.
    if ((Flags & RandomVariableFlags::MaxLimitSet) && out > MaxLimit) return false;
    if ((Flags & RandomVariableFlags::MinLimitSet) && out < MinLimit) return false;
    return true;
}

// Walks complete rows adding up probabilities and returns the value of the first row whose running
// sum exceeds x. If no row does, it returns the last complete row's value, or 0 when no row is
// complete. Example: rows (1, 0.2), (2, 0.8) give 1 for x 0.1 and 2 for x 0.5.
double RandomVariable::SelectTableRow(double x) const {
    double out = 0.0;
    double sum = 0.0;
    for (int i = 0; i < RowCount; ++i) {
        const size_t at = static_cast<size_t>(2 * i);
        if (at + 1 >= TableMarks.size() || TableMarks[at] != 1 || TableMarks[at + 1] != 1) continue;
        out = TableValues[at];
        sum += TableValues[at + 1];
        if (sum > x) break;
    }
    return out;
}

// For a table this is the sum of the probabilities of complete rows whose values lie strictly
// below x, not divided by TableTotal.
double RandomVariable::GetCumulativeProbability(double x) const {
    const double sqrt2 = std::sqrt(2.0);
    switch (Type) {
        case RandomVariableType::Integer:
        case RandomVariableType::Real:
        case RandomVariableType::Fixed:
            ReportToUser("警告：確率変数ではありません（GetCumulativeProbability）");
            return -1.0;
        case RandomVariableType::Uniform:
            // Uniform gives 0 below its range and 1 above it.
            if (x < Param1) return 0.0;
            if (x > Param2) return 1.0;
            return (x - Param1) / (Param2 - Param1);
        case RandomVariableType::Normal:
            return 0.5 + 0.5 * std::erf((x - Param1) / (sqrt2 * Param2));
        case RandomVariableType::Lognormal:
            if (x <= 0.0) return 0.0;
            // A lognormal or Weibull gives 0 at or below zero, where log and pow would fail.
            return 0.5 + 0.5 * std::erf((std::log(x) - std::log(Param1)) / (sqrt2 * Param2));
        case RandomVariableType::Weibull:
            if (x <= 0.0) return 0.0;
            return 1.0 - std::exp(-std::pow(x / Param1, Param2));
        case RandomVariableType::Exponential:
            return 1.0 - std::exp(-Param1 * x);
        case RandomVariableType::Table: {
            double sum = 0.0;
            for (int i = 0; i < RowCount; ++i) {
                const size_t at = static_cast<size_t>(2 * i);
                if (at + 1 >= TableMarks.size() || TableMarks[at] != 1 || TableMarks[at + 1] != 1) continue;
                if (TableValues[at] < x) sum += TableValues[at + 1];
            }
            return sum;
        }
        default:
            ReportToUser("致命：確率変数が未定義です (GetCumulativeProbability)");
            return -1.0;
    }
}

double RandomVariable::GetMaxLimitProbability() const {
    // Without a max limit the result is 1, the top of the range GetRandom scales p into.
    if (!(Flags & RandomVariableFlags::MaxLimitSet)) return 1.0;
    switch (Type) {
        case RandomVariableType::Normal:
        case RandomVariableType::Lognormal:
        case RandomVariableType::Weibull:
        case RandomVariableType::Exponential:
            return GetCumulativeProbability(MaxLimit);
        case RandomVariableType::Uniform:
        case RandomVariableType::Table:
            // Uniform and table keep 1 even with a limit set; GetRandom then relies on CheckRange
            // to reject values above it.
            return 1.0;
        case RandomVariableType::Integer:
        case RandomVariableType::Real:
        case RandomVariableType::Fixed:
            ReportToUser("警告：確率変数ではありません（GetCumulativeProbability）");
            return 1.0;
        default:
            ReportToUser("致命：確率変数が未定義です (GetCumulativeProbability)");
            return 1.0;
    }
}

double RandomVariable::GetMinLimitProbability() const {
    // Mirrors GetMaxLimitProbability for the lower end, with 0 as the default.
    if (!(Flags & RandomVariableFlags::MinLimitSet)) return 0.0;
    switch (Type) {
        case RandomVariableType::Normal:
        case RandomVariableType::Lognormal:
        case RandomVariableType::Weibull:
        case RandomVariableType::Exponential:
            return GetCumulativeProbability(MinLimit);
        case RandomVariableType::Uniform:
        case RandomVariableType::Table:
            return 0.0;
        case RandomVariableType::Integer:
        case RandomVariableType::Real:
        case RandomVariableType::Fixed:
            ReportToUser("警告：確率変数ではありません（GetCumulativeProbability）");
            return 0.0;
        default:
            ReportToUser("致命：確率変数が未定義です (GetCumulativeProbability)");
            return 0.0;
    }
}

// First guess from the low-order rational approximations of J. M. Blair, C. A. Edwards and J. H. Johnson,
// "Rational Chebyshev approximations for the inverse of the error function", Mathematics of Computation 30
// (1976), refined by two Newton steps on erf(x) = y.
double InverseErf(double y) {
    const double magnitude = std::fabs(y);
    // A y smaller than 1e-16 in size returns 0. erf is odd, so the approximation works on |y| and
    // the sign is restored afterwards.
    if (magnitude < 1e-16) return 0.0;
    double numerator;
    double denominator;
    // Two rational forms: one in z = y² for |y| up to 0.7, the other in w = sqrt(−ln((1−|y|)/2))
    // for the tails.
    if (magnitude <= 0.7) {
        const double z = y * y;
        numerator = (((0.914624893 - 0.140543331 * z) * z - 1.645349621) * z + 0.886226899) * magnitude;
        denominator = (((0.012229801 * z - 0.329097515) * z + 1.442710462) * z - 2.118377725) * z + 1.0;
    } else {
        const double w = std::sqrt(-std::log((1.0 - magnitude) * 0.5));
        numerator = ((1.641345311 * w + 3.429567803) * w - 1.62490649) * w - 1.970840454;
        denominator = (1.6370678 * w + 3.5438892) * w + 1.0;
    }
    double x = numerator / denominator;
    if (y < 0.0) x = -x;
    const double slope = 2.0 / std::sqrt(M_PI);
    // Each Newton step divides the residual erf(x) − y by erf's derivative, 2/√π · e^(−x²).
    for (int step = 0; step < 2; ++step) x -= (std::erf(x) - y) / (slope * std::exp(-x * x));
    return x;
}

}  // namespace vorlik
