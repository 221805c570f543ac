#include "random/XYTable.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/NumberText.h"
#include "random/PolynomialFit.h"

namespace vorlik {

namespace {

constexpr double kSameX = 1e-10;

void MakeDefinedReal(RandomVariable& cell, double value) {
    cell.Type = RandomVariableType::Real;
    cell.Value = value;
    cell.Flags |= RandomVariableFlags::Defined;
}

// Real with no flags, 0 and empty table arrays; the other fields stay as they were.
void MakeEmptyReal(RandomVariable& cell) {
    cell.Type = RandomVariableType::Real;
    cell.Flags = 0;
    cell.Value = 0.0;
    cell.TableValues.clear();
    cell.TableMarks.clear();
    cell.DamagedFields.clear();
}

double CellValue(const RandomVariable& cell) { return cell.Get(-1.0); }

}  // namespace

XYTable::XYTable() { ResetTable(); }

void XYTable::Grow(int capacity) {
    Capacity = capacity;
    XValues.resize(static_cast<size_t>(capacity));
    YValues.resize(static_cast<size_t>(capacity));
}

void XYTable::ResetTable() {
    XValues.clear();
    XValues.shrink_to_fit();
    YValues.clear();
    YValues.shrink_to_fit();
    Count = 0;
    Grow(10);
}

void XYTable::AddRow(double x, double y) {
    if (Capacity - Count < 10) Grow(Capacity + 10);
    MakeDefinedReal(XValues[static_cast<size_t>(Count)], x);
    MakeDefinedReal(YValues[static_cast<size_t>(Count)], y);
    ++Count;
}

void XYTable::InsertRow(int i) {
    if (i < 0 || i > Count) return;
    ++Count;
    if (Capacity == Count) Grow(Capacity + 10);
    for (int j = Count - 1; j > i; --j) {
        XValues[static_cast<size_t>(j)] = XValues[static_cast<size_t>(j - 1)];
        YValues[static_cast<size_t>(j)] = YValues[static_cast<size_t>(j - 1)];
    }
    MakeEmptyReal(XValues[static_cast<size_t>(i)]);
    MakeEmptyReal(YValues[static_cast<size_t>(i)]);
}

void XYTable::DeleteRow(int i) {
    if (i < 0 || i >= Count) return;
    for (int j = i; j < Count - 1; ++j) {
        XValues[static_cast<size_t>(j)] = XValues[static_cast<size_t>(j + 1)];
        YValues[static_cast<size_t>(j)] = YValues[static_cast<size_t>(j + 1)];
    }
    --Count;
}

void XYTable::SwapRows(int a, int b) {
    if (a < 0 || a >= Count || b < 0 || b >= Count || a == b) return;
    std::swap(XValues[static_cast<size_t>(a)], XValues[static_cast<size_t>(b)]);
    std::swap(YValues[static_cast<size_t>(a)], YValues[static_cast<size_t>(b)]);
}

int XYTable::FindRow(double x, int insert) {
    int i = 0;
    for (; i < Count; ++i) {
        const double xi = CellValue(XValues[static_cast<size_t>(i)]);
        if (std::fabs(x - xi) < kSameX) return i;
        if (xi > x) break;
    }
    if (!insert) return -1;
    InsertRow(i);
    return i;
}

void XYTable::SetRowX(double x, int i) {
    if (i < 0) i = FindRow(x, 1);
    if (i < 0 || i >= Count) return;
    MakeDefinedReal(XValues[static_cast<size_t>(i)], x);
    MakeEmptyReal(YValues[static_cast<size_t>(i)]);
}

bool XYTable::ParseRow(const std::string& text, const DamagedField& where) {
    std::vector<std::string> tokens;
    size_t at = 0;
    while (at < text.size() && tokens.size() < 2) {
        while (at < text.size() && text[at] == ' ') ++at;
        if (at >= text.size()) break;
        const size_t begin = at;
        while (at < text.size() && text[at] != ' ') ++at;
        tokens.push_back(text.substr(begin, at - begin));
    }
    if (tokens.empty()) return true;
    if (tokens[0] == "--") {
        InsertRow(Count);
        return true;
    }
    double x = 0.0;
    if (!CWholeReal(tokens[0], x)) {
        // No x to place the row by: it goes last, and nothing of it is taken as a number. Its x is NaN so that
        // no later row is ever found at it (a row of x 0 would land on a 0 and take its place).
        InsertRow(Count);
        RandomVariable& cell = XValues[static_cast<size_t>(Count - 1)];
        cell.KeepDamagedField(RandomVariablePart::Value, text, where);
        cell.Value = std::numeric_limits<double>::quiet_NaN();
        return false;
    }
    const int i = FindRow(x, 1);
    MakeDefinedReal(XValues[static_cast<size_t>(i)], x);
    RandomVariable& cell = YValues[static_cast<size_t>(i)];
    if (tokens.size() < 2) {
        MakeEmptyReal(cell);
        return true;
    }
    double y = 0.0;
    // A y of "--" reads as 0, as it always has.
    if (tokens[1] != "--" && !CWholeReal(tokens[1], y)) {
        MakeEmptyReal(cell);
        cell.KeepDamagedField(RandomVariablePart::Value, text, where);
        return false;
    }
    MakeDefinedReal(cell, y);
    return true;
}

std::string XYTable::FormatRow(int i, const std::string& format2, const std::string& format1, bool stored) const {
    const auto form = stored ? CFormatExact : CFormat;
    const auto number = stored ? FormatExact : FormatG;
    if (i < 0) {
        std::string text = CFormat("%d 0", Count);
        for (int j = 0; j < Count; ++j) {
            for (const RandomVariable* cell :
                 {&XValues[static_cast<size_t>(j)], &YValues[static_cast<size_t>(j)]}) {
                text += cell->IsDefined() ? " " + number(CellValue(*cell)) : std::string(" --");
            }
        }
        return text;
    }
    if (i >= Count) return std::string();
    const RandomVariable& x = XValues[static_cast<size_t>(i)];
    const RandomVariable& y = YValues[static_cast<size_t>(i)];
    if (!x.IsDefined()) return std::string();
    if (y.IsDefined()) return form(format2.c_str(), CellValue(x), CellValue(y));
    return form(format1.c_str(), CellValue(x));
}

void XYTable::GetRowStrings(int i, std::string& x, std::string& y) const {
    if (i < 0 || i >= Count) {
        x.clear();
        y.clear();
        return;
    }
    x = XValues[static_cast<size_t>(i)].ToString(std::string());
    y = YValues[static_cast<size_t>(i)].ToString(std::string());
}

void XYTable::GetRowValues(int i, double& x, double& y) const {
    x = 0.0;
    y = 0.0;
    if (Count <= 0) return;
    i = std::clamp(i, 0, Count - 1);
    x = CellValue(XValues[static_cast<size_t>(i)]);
    y = CellValue(YValues[static_cast<size_t>(i)]);
}

void XYTable::FitPolynomial(int m) {
    std::vector<double> xs;
    std::vector<double> ys;
    for (int i = 0; i < Count; ++i) {
        const RandomVariable& x = XValues[static_cast<size_t>(i)];
        const RandomVariable& y = YValues[static_cast<size_t>(i)];
        if (!x.IsDefined() || !y.IsDefined() || !x.NumbersFinite() || !y.NumbersFinite()) continue;
        xs.push_back(CellValue(x));
        ys.push_back(CellValue(y));
    }
    Coefficients = FitLeastSquaresPolynomial(xs, ys, m);
}

double XYTable::InterpolateTable(double x, int usePolynomial, int noClamp) {
    // Only rows whose x and y are both given (and finite) take part; a table without such rows gives 0.
    std::vector<double> xs;
    std::vector<double> ys;
    for (int i = 0; i < Count; ++i) {
        const RandomVariable& xi = XValues[static_cast<size_t>(i)];
        const RandomVariable& yi = YValues[static_cast<size_t>(i)];
        if (!xi.IsDefined() || !yi.IsDefined() || !xi.NumbersFinite() || !yi.NumbersFinite()) continue;
        xs.push_back(CellValue(xi));
        ys.push_back(CellValue(yi));
    }
    if (usePolynomial) {
        FitPolynomial(5);
        if (xs.empty()) return 0.0;
        if (!noClamp) x = std::clamp(x, std::min(xs.front(), xs.back()), std::max(xs.front(), xs.back()));
        return EvaluatePolynomial(Coefficients, x);
    }
    if (xs.empty()) return 0.0;
    const size_t last = xs.size() - 1;
    if (x < xs.front()) return ys.front();
    if (x > xs[last]) return ys[last];
    for (size_t i = 1; i <= last; ++i) {
        if (x < xs[i]) return ys[i - 1] + (ys[i] - ys[i - 1]) * (x - xs[i - 1]) / (xs[i] - xs[i - 1]);
    }
    return ys[last];
}

}  // namespace vorlik
