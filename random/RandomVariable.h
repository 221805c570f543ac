#pragma once
// The value type behind every input quantity of a case: a plain number, a fixed value, a parametric
// distribution cut off at an optional maximum and minimum, or a discrete table of (value, probability) rows.
#include <cstdint>
#include <string>
#include <vector>

#include "random/RandomEngine.h"

namespace vorlik {

class CellSink;

// Codes of RandomVariable::Type.
struct RandomVariableType {
    enum : std::int32_t {
        Undefined = -1,
        Integer = 0,
        Real = 1,
        Uniform = 2,
        Normal = 3,
        Lognormal = 4,
        Weibull = 5,
        Exponential = 6,
        Table = 7,
        Fixed = 8,
    };
};

// Bits of RandomVariable::Flags.
struct RandomVariableFlags {
    enum : std::uint32_t {
        Defined = 1,
        MaxLimitSet = 2,
        MinLimitSet = 4,
    };
};

// Results of Set, SetDistribution, SetTable and Check (0: success).
struct RandomVariableStatus {
    enum : int {
        Ok = 0,
        SetOnUndefined = 9985,
        TableSumTooSmall = 9986,
        TableNegativeProbability = 9987,
        TableSizeInvalid = 9988,
        UniformRangeInvalid = 9989,
        Undefined = 9990,
        StandardDeviationInvalid = 9991,
        LogMeanInvalid = 9992,
        ScaleInvalid = 9993,
        ShapeInvalid = 9994,
        Incomplete = 9995,
        SamplingFailed = 9996,
        RateInvalid = 9997,
    };
};

// Attempts of Get before it gives up with its fatal message.
constexpr int kGetAttempts = 100;

// The parts of a variable a field of a file sets: the value (its text form), the maximum and the minimum.
struct RandomVariablePart {
    enum : int {
        Value = 0,
        MaxLimit = 1,
        MinLimit = 2,
    };
};

// A field of a file that holds something other than whole numbers where the text form needs them, kept as
// the file holds it, with where it was read (for the messages that name it).
struct DamagedField {
    int Part = RandomVariablePart::Value;
    std::string Text;  // the field as read (for a table row, the whole row)
    std::string Path;
    int Line = 0;      // 1-based
    std::string Key;
};

class RandomVariable {
public:
    // A new variable is Integer, not Defined, all numbers 0.
    RandomVariable() = default;

    // Text form.
    void Reset(int type);
    int Set(const std::string& text);
    int KeepIncompleteText(const std::string& keyword, const std::string& second, const std::string& third);
    int SetDistribution(const std::string& keyword, double a, double b);
    int SetTable(const std::string& keyword, int rowCount, const std::string& rows);
    // "%g" in a format is the C "%g" (what the pages show). The Stored forms write each plain "%g" with the
    // digits that read the number back exactly, for text that is stored and read again (the case file).
    std::string ToString(const std::string& format = std::string(), bool stored = false) const;
    std::string ToStoredString(const std::string& format = std::string()) const { return ToString(format, true); }
    std::string ToStringTable(const std::string& format = std::string(), bool stored = false) const;
    void SetMaxLimit(const std::string& text);
    void SetMinLimit(const std::string& text);
    std::string GetMaxLimitString(const std::string& format = std::string(), bool stored = false) const;
    std::string GetMinLimitString(const std::string& format = std::string(), bool stored = false) const;
    std::string GetMaxLimitStoredString(const std::string& format) const { return GetMaxLimitString(format, true); }
    std::string GetMinLimitStoredString(const std::string& format) const { return GetMinLimitString(format, true); }
    int GetInteger() const;
    double GetMaxLimit() const;
    double GetMinLimit() const;

    // A field of a file for Set, or for SetMaxLimit or SetMinLimit (part MaxLimit or MinLimit): read by that
    // setter when every number of the text is a whole number in the C locale (IsWholeText), else nothing of it
    // is taken as a number: the part is left unset (not Defined, or no limit; an Integer or Real value becomes
    // 0) and keeps the text with where it was read, and false is returned.
    bool SetFromFile(const std::string& text, const DamagedField& where);
    bool SetLimitFromFile(int part, const std::string& text, const DamagedField& where);
    // Whether each number of a text of the text form, for a variable of this type, is whole: an Integer's
    // value or a table's row count a decimal integer; a Real's value, a distribution's two parameters and a
    // table's entries real numbers; "--" a number not given. A keyword outside the text form reads no number.
    bool IsWholeText(const std::string& text) const;
    // Keeps a field of a file in place of a part (see SetFromFile).
    void KeepDamagedField(int part, const std::string& text, const DamagedField& where);
    // The field kept for a part while that part is unset; null when there is none.
    const DamagedField* DamagedPart(int part) const;

    // Checks and draws. The overloads without an engine draw from CurrentRandomEngine(); Integer, Real and
    // Fixed variables never draw.
    int Check(int report) const;
    int Check(RandomEngine& engine, int report) const;
    // p > -1e-100: the value at probability p (0 < p < 1); p = -1: a random draw inside the limits.
    double Get(double p, int useExtraSd = 0, double extraSd = 0.0) const;
    double Get(RandomEngine& engine, double p, int useExtraSd = 0, double extraSd = 0.0) const;
    // Get that says whether it drew: false (after Get's message, out 0) when every attempt fell outside the
    // limits or the variable is Undefined.
    bool TryGet(RandomEngine& engine, double p, double& out, int useExtraSd = 0, double extraSd = 0.0) const;
    // One attempt: 1 when out is accepted, 0 when it falls outside the limits or the variable is Undefined.
    int GetRandom(double& out, double p, int useExtraSd = 0, double extraSd = 0.0) const;
    int GetRandom(RandomEngine& engine, double& out, double p, int useExtraSd = 0,
                  double extraSd = 0.0) const;
    double GetCumulativeProbability(double x) const;
    double GetMaxLimitProbability() const;
    double GetMinLimitProbability() const;

    // One of the two lines of worksheet cells that show the variable: line 1 the captions, any other the
    // values. Nothing for a variable that is not Defined.
    void WriteCells(CellSink& sheet, int line) const;

    bool IsDefined() const { return (Flags & RandomVariableFlags::Defined) != 0; }
    // Whether every number the variable holds is finite: the value (Integer, Real, Fixed), the two
    // parameters (Uniform to Exponential), each table entry given; the limits that are set.
    bool NumbersFinite() const;
    bool LimitsFinite() const;
    // The smallest interval [low, high] that holds every value Get can give: the value of an Integer, Real or
    // Fixed variable, the values of a table's complete rows, a distribution's reach cut by the limits that
    // are set. A draw of a normal number never leaves 13 standard deviations, nor one of the Weibull and
    // exponential kinds 37 units of the exponential (the engine's uniform numbers stop 2^-53 short of 1).
    // False when the variable can give nothing (not Defined, no complete row).
    bool DrawRange(double& low, double& high) const;
    // Number of rows whose value and probability are both given.
    int CompleteRowCount() const;

    std::int32_t Type = RandomVariableType::Integer;
    std::uint32_t Flags = 0;
    // Integer, Real, Fixed. An Integer holds a whole number within the range of int.
    double Value = 0.0;
    // Uniform to Exponential, valid while the matching flag is set. Kept apart from Value and the table size
    // so that a limit never changes either.
    double MaxLimit = 0.0;
    double MinLimit = 0.0;
    // Table.
    std::int32_t RowCount = 0;
    std::int32_t RowCapacity = 0;
    double TableTotal = 0.0;  // sum of every probability given
    double Param1 = 0.0;
    double Param2 = 0.0;
    std::vector<double> TableValues;       // two per row: value, probability
    std::vector<std::int32_t> TableMarks;  // two per row: 1 when the entry was given
    std::string KeptText;                  // an incomplete distribution text
    // Fields of a file kept as read (at most one per part). A field counts only while its part is unset;
    // Reset drops them all, Set, SetMaxLimit and SetMinLimit the one of their part.
    std::vector<DamagedField> DamagedFields;

private:
    void DropDamagedPart(int part);
    bool CheckRange(double out) const;
    double SelectTableRow(double x) const;
};

// The inverse of the error function for -1 < y < 1.
double InverseErf(double y);

}  // namespace vorlik
