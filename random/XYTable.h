#pragma once
// A table of (x, y) rows of random variables kept sorted by x: property tables, residual-stress profiles,
// time histories.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "random/RandomVariable.h"

namespace vorlik {

class XYTable {
public:
    // A new table is empty and usable (as after ResetTable).
    XYTable();

    void ResetTable();
    void AddRow(double x, double y);
    void InsertRow(int i);
    void DeleteRow(int i);
    void SwapRows(int a, int b);
    int FindRow(double x, int insert);
    void SetRowX(double x, int i);
    // One row of a file, x then y, each a whole number (C locale). A first field "--" appends an empty row; a
    // row without y leaves the y unset, a y of "--" is 0. A row whose x is no number goes last with both cells
    // unset; one whose y is no number is placed by its x with the y unset; either keeps the row as read in the
    // cell at fault (the caller says where it was read), and false is returned.
    bool ParseRow(const std::string& text, const DamagedField& where = DamagedField());
    // "%g" as the C "%g"; the Stored form with the digits that read each number back (the case file).
    std::string FormatRow(int i, const std::string& format2, const std::string& format1, bool stored = false) const;
    std::string FormatStoredRow(int i, const std::string& format2, const std::string& format1) const {
        return FormatRow(i, format2, format1, true);
    }
    void GetRowStrings(int i, std::string& x, std::string& y) const;
    void GetRowValues(int i, double& x, double& y) const;
    void FitPolynomial(int m);
    double InterpolateTable(double x, int usePolynomial, int noClamp);

    std::int32_t Count = 0;
    std::int32_t Capacity = 0;
    std::vector<RandomVariable> XValues;
    std::vector<RandomVariable> YValues;
    std::array<double, 5> Coefficients{};  // c4, c3, c2, c1, c0 of the last fit

private:
    void Grow(int capacity);
};

}  // namespace vorlik
