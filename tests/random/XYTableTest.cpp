/*
 * Tests XYTable, a list of x/y rows held as RandomVariable cells and kept sorted by x, whose
 * capacity grows in steps of ten. Rows come in through AddRow, ParseRow, InsertRow and SetRowX,
 * and go out through FormatRow, GetRowStrings and GetRowValues. InterpolateTable reads only the
 * rows that have both x and y, either linearly or through the polynomial that FitPolynomial
 * builds. The fixture binds its own random engine and a recording UI, so tests can assert that
 * calls stay silent.
 */
#include "random/XYTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/RecordingUi.h"
#include "tests/TestSupport.h"

namespace vorlik {
namespace {

class XYTableTest : public ::testing::Test {
protected:
    RandomEngine engine_;
    ScopedRandomEngine bind_{engine_};
    ScopedRecordingUi ui_;
};

// Collects the x of each row up to Count, ignoring the spare capacity slots, so that tests can
// compare the order of the rows.
std::vector<double> Xs(const XYTable& table) {
    std::vector<double> xs;
    for (int i = 0; i < table.Count; ++i) xs.push_back(table.XValues[static_cast<size_t>(i)].Value);
    return xs;
}

TEST_F(XYTableTest, NewTableIsEmptyAndUsable) {
    XYTable table;
    EXPECT_EQ(table.Count, 0);
    EXPECT_EQ(table.Capacity, 10);
    EXPECT_EQ(table.XValues.size(), 10u);
    // FormatRow with -1 prints the whole table as a count, then 0, then the pairs; an empty table
    // prints "0 0".
    EXPECT_EQ(table.FormatRow(-1, "", ""), "0 0");
    table.ParseRow("20 7857");
    EXPECT_EQ(table.Count, 1);
}

TEST_F(XYTableTest, AddRowGrowsByTen) {
    XYTable table;
    table.ResetTable();
    std::vector<int> capacities;
    for (int i = 0; i < 12; ++i) {
        table.AddRow(i, 2.0 * i);
        capacities.push_back(table.Capacity);
    }
    // After ResetTable, the capacity grows by ten on the 2nd and the 12th row added, and both
    // arrays follow the capacity up to 30.
    const std::vector<int> expected = {10, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 30};
    EXPECT_EQ(capacities, expected);
    EXPECT_EQ(table.XValues.size(), 30u);
    EXPECT_EQ(table.YValues.size(), 30u);
    // Cells created by AddRow are Real and Defined.
    EXPECT_TRUE(table.YValues[11].IsDefined());
    EXPECT_EQ(table.YValues[11].Type, RandomVariableType::Real);
}

TEST_F(XYTableTest, InsertRowGrowsWhenFull) {
    XYTable table;
    for (int i = 0; i < 9; ++i) table.InsertRow(table.Count);
    EXPECT_EQ(table.Capacity, 10);
    table.InsertRow(table.Count);
    EXPECT_EQ(table.Count, 10);
    EXPECT_EQ(table.Capacity, 20);
    // Indexes outside 0..Count, here -1 and Count+1, are ignored, so Count stays at 10.
    table.InsertRow(-1);
    table.InsertRow(table.Count + 1);
    EXPECT_EQ(table.Count, 10);
}

TEST_F(XYTableTest, RowsStaySortedAndPrint) {
    XYTable table;
    table.ParseRow("20 7857");
    table.ParseRow("60 7846");
    table.ParseRow("40 5");
    // Each parsed row is placed by its x, so 40 lands between 20 and 60.
    EXPECT_EQ(Xs(table), (std::vector<double>{20, 40, 60}));
    table.DeleteRow(1);
    table.ParseRow("100");
    // A row without a y prints "--" in the full form. With a row index, the two-value format is
    // used for a full row and the one-value format when y is missing, and an index past Count
    // gives an empty string.
    EXPECT_EQ(table.FormatRow(-1, "", ""), "3 0 20 7857 60 7846 100 --");
    EXPECT_EQ(table.FormatRow(2, "  temp_density %g %g\n", "  temp_density %g\n"), "  temp_density 100\n");
    EXPECT_EQ(table.FormatRow(0, "  temp_density %g %g\n", "  temp_density %g\n"),
              "  temp_density 20 7857\n");
    EXPECT_EQ(table.FormatRow(3, "%g %g", "%g"), "");
}

TEST_F(XYTableTest, ParseRowCases) {
    XYTable table;
    table.AddRow(20.00000000001, 1);
    // A parsed x within a tiny distance of an existing x replaces that row instead of adding one.
    // 20 matches 20.00000000001, and the row becomes 20 and 9.
    table.ParseRow("20 9");
    ASSERT_EQ(table.Count, 1);
    EXPECT_EQ(table.XValues[0].Value, 20.0);
    EXPECT_EQ(table.YValues[0].Value, 9.0);

    // "--" adds a row whose x is not Defined, and FormatRow prints that row as empty.
    table.ParseRow("--");
    EXPECT_EQ(table.Count, 2);
    EXPECT_FALSE(table.XValues[1].IsDefined());
    EXPECT_EQ(table.FormatRow(1, "%g %g", "%g"), "");

    table.ParseRow("");
    table.ParseRow("   ");
    EXPECT_EQ(table.Count, 2);

    XYTable other;
    // "5 --" gives a y that is Defined with value 0, while "30" alone leaves the y not Defined.
    other.ParseRow("5 --");
    EXPECT_TRUE(other.YValues[0].IsDefined());
    EXPECT_EQ(other.YValues[0].Value, 0.0);
    other.ParseRow("30");
    EXPECT_FALSE(other.YValues[1].IsDefined());
    EXPECT_EQ(other.FormatRow(1, "%g %g", "x=%g"), "x=30");
}

// A row of a file with a field that is no number: placed by its x when the x is one, else last; the cell at
// fault keeps the row, and no later row lands on it.
TEST_F(XYTableTest, ParseRowKeepsARowThatIsNoNumbers) {
    XYTable table;
    DamagedField where;
    where.Key = "time_temperature";
    EXPECT_TRUE(table.ParseRow("0 288", where));
    EXPECT_TRUE(table.ParseRow("3600 50", where));
    // A bad y keeps the row at its x of 600 with the whole text kept on the y cell. A bad x puts
    // the row last, with the text kept on the x cell.
    EXPECT_FALSE(table.ParseRow("600 1,5", where));
    EXPECT_FALSE(table.ParseRow("1,5e3 20", where));
    EXPECT_TRUE(table.ParseRow("0 290", where));     // replaces the row at 0, not the row without x
    EXPECT_TRUE(table.ParseRow("1800 100", where));
    ASSERT_EQ(table.Count, 5);
    EXPECT_EQ(table.XValues[0].Value, 0.0);
    EXPECT_EQ(table.YValues[0].Value, 290.0);
    EXPECT_EQ(table.XValues[1].Value, 600.0);
    EXPECT_FALSE(table.YValues[1].IsDefined());
    ASSERT_NE(table.YValues[1].DamagedPart(RandomVariablePart::Value), nullptr);
    EXPECT_EQ(table.YValues[1].DamagedPart(RandomVariablePart::Value)->Text, "600 1,5");
    EXPECT_EQ(table.XValues[2].Value, 1800.0);
    EXPECT_EQ(table.XValues[3].Value, 3600.0);
    EXPECT_FALSE(table.XValues[4].IsDefined());
    EXPECT_FALSE(table.YValues[4].IsDefined());
    ASSERT_NE(table.XValues[4].DamagedPart(RandomVariablePart::Value), nullptr);
    EXPECT_EQ(table.XValues[4].DamagedPart(RandomVariablePart::Value)->Text, "1,5e3 20");
    // Only the complete rows count: 0-290, 1800-100, 3600-50.
    EXPECT_DOUBLE_EQ(table.InterpolateTable(900, 0, 0), 290.0 + (100.0 - 290.0) * 900.0 / 1800.0);
    // A row typed later over the faulty cell replaces it.
    table.DeleteRow(4);
    EXPECT_TRUE(table.ParseRow("7200 20", where));
    EXPECT_EQ(table.XValues[4].DamagedPart(RandomVariablePart::Value), nullptr);
}

TEST_F(XYTableTest, RowEditing) {
    XYTable table;
    table.AddRow(1, 10);
    table.AddRow(2, 20);
    table.AddRow(3, 30);
    // InsertRow adds a blank Real row at the index and pushes later rows down; SetRowX then fills
    // its x. SwapRows and DeleteRow ignore indexes outside the rows.
    table.InsertRow(1);
    EXPECT_EQ(table.Count, 4);
    EXPECT_FALSE(table.XValues[1].IsDefined());
    EXPECT_EQ(table.XValues[1].Type, RandomVariableType::Real);
    EXPECT_EQ(table.XValues[2].Value, 2.0);
    table.SetRowX(1.5, 1);
    EXPECT_TRUE(table.XValues[1].IsDefined());
    EXPECT_FALSE(table.YValues[1].IsDefined());
    table.SwapRows(0, 3);
    EXPECT_EQ(table.XValues[0].Value, 3.0);
    EXPECT_EQ(table.YValues[0].Value, 30.0);
    table.SwapRows(0, 4);
    table.SwapRows(-1, 0);
    EXPECT_EQ(table.XValues[0].Value, 3.0);
    table.DeleteRow(0);
    table.DeleteRow(7);
    EXPECT_EQ(table.Count, 3);
    // FindRow returns the index of an exact x, or -1 when the x is absent.
    EXPECT_EQ(table.FindRow(2.0, 0), 1);
    EXPECT_EQ(table.FindRow(2.5, 0), -1);

    XYTable sorted;
    sorted.AddRow(10, 1);
    sorted.AddRow(30, 3);
    sorted.SetRowX(20, -1);
    EXPECT_EQ(Xs(sorted), (std::vector<double>{10, 20, 30}));
    // With 1 as its second argument, FindRow adds a row for an x it does not find, here at index
    // 3, which raises Count to 4.
    EXPECT_EQ(sorted.FindRow(40, 1), 3);
    EXPECT_EQ(sorted.Count, 4);
}

TEST_F(XYTableTest, RowStringsAndValues) {
    XYTable table;
    table.AddRow(1.5, 2.5);
    table.AddRow(2, 3);
    table.ParseRow("4");
    std::string x;
    std::string y;
    // Row strings are empty for a missing y and for an index past the rows. GetRowValues clamps
    // its index, taking 7 to the last row and -3 to the first, and yields zeros for an empty
    // table.
    table.GetRowStrings(0, x, y);
    EXPECT_EQ(x, "1.5");
    EXPECT_EQ(y, "2.5");
    table.GetRowStrings(2, x, y);
    EXPECT_EQ(x, "4");
    EXPECT_EQ(y, "");
    table.GetRowStrings(3, x, y);
    EXPECT_EQ(x, "");
    EXPECT_EQ(y, "");
    double vx = -1;
    double vy = -1;
    table.GetRowValues(7, vx, vy);
    EXPECT_EQ(vx, 4.0);
    EXPECT_EQ(vy, 0.0);
    table.GetRowValues(-3, vx, vy);
    EXPECT_EQ(vx, 1.5);
    XYTable empty;
    empty.GetRowValues(0, vx, vy);
    EXPECT_EQ(vx, 0.0);
    EXPECT_EQ(vy, 0.0);
    EXPECT_TRUE(ui_->Events().empty());
}

TEST_F(XYTableTest, LinearInterpolation) {
    XYTable table;
    table.AddRow(0, 0);
    table.AddRow(10, 100);
    const struct {
        double x;
        double y;
    } cases[] = {{5, 50}, {-1, 0}, {11, 100}, {10, 100}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_DOUBLE_EQ(table.InterpolateTable(c.x, 0, 0), c.y);
    }
}

TEST_F(XYTableTest, InterpolationUsesOnlyDefinedRows) {
    XYTable empty;
    // An empty table returns 0 with either 0 or 1 as the second argument.
    EXPECT_EQ(empty.InterpolateTable(3.0, 0, 0), 0.0);
    EXPECT_EQ(empty.InterpolateTable(3.0, 1, 0), 0.0);

    XYTable table;
    table.ParseRow("0 0");
    table.ParseRow("5");        // y not given
    table.ParseRow("10 100");
    table.InsertRow(table.Count);  // an empty row at the end
    // The x-only row and the empty row are skipped, so 5 interpolates between 0 and 10 to give 50.
    EXPECT_DOUBLE_EQ(table.InterpolateTable(5, 0, 0), 50.0);
    EXPECT_DOUBLE_EQ(table.InterpolateTable(20, 0, 0), 100.0);
    EXPECT_DOUBLE_EQ(table.InterpolateTable(-5, 0, 0), 0.0);
    EXPECT_NEAR(table.InterpolateTable(20, 1, 0), 100.0, 1e-9);
}

TEST_F(XYTableTest, PolynomialFits) {
    XYTable parabola;
    for (double x : {1.0, 2.0, 4.0}) parabola.AddRow(x, 2 * x * x - 3 * x + 1);
    // Coefficients hold the highest power first, so for 2x^2 - 3x + 1 the last three are 2, -3 and
    // 1 and the first two stay 0.
    parabola.FitPolynomial(5);
    EXPECT_NEAR(parabola.Coefficients[0], 0.0, 1e-9);
    EXPECT_NEAR(parabola.Coefficients[1], 0.0, 1e-9);
    EXPECT_NEAR(parabola.Coefficients[2], 2.0, 1e-9);
    EXPECT_NEAR(parabola.Coefficients[3], -3.0, 1e-9);
    EXPECT_NEAR(parabola.Coefficients[4], 1.0, 1e-9);

    XYTable single;
    single.AddRow(3, 7);
    single.FitPolynomial(5);
    // A single row gives the constant 7 in the last slot.
    EXPECT_EQ(single.Coefficients, (std::array<double, 5>{0, 0, 0, 0, 7}));

    XYTable line;
    for (int x = 0; x < 6; ++x) line.AddRow(x, x * x);
    line.FitPolynomial(1);  // the mean
    // FitPolynomial(1) fits the mean of 0, 1, 4, 9, 16 and 25, which is 55/6.
    EXPECT_NEAR(line.Coefficients[4], 55.0 / 6.0, 1e-9);
    EXPECT_EQ(line.Coefficients[3], 0.0);
    line.FitPolynomial(2);  // the least-squares line of x^2 over 0..5: 5x - 10/3
    EXPECT_NEAR(line.Coefficients[3], 5.0, 1e-9);
    EXPECT_NEAR(line.Coefficients[4], -10.0 / 3.0, 1e-9);
    EXPECT_EQ(line.Coefficients[2], 0.0);

    // Beyond the last row the clamped polynomial equals the polynomial at the last row.
    EXPECT_NEAR(parabola.InterpolateTable(10, 1, 0), 2 * 16 - 12 + 1, 1e-9);
    // With 1 as the third argument, the polynomial is evaluated at 10 itself: 200 - 30 + 1 = 171.
    EXPECT_NEAR(parabola.InterpolateTable(10, 1, 1), 200 - 30 + 1, 1e-6);
}

TEST_F(XYTableTest, DegenerateFitsStayFinite) {
    XYTable none;
    none.ParseRow("5");
    none.FitPolynomial(5);
    // A row without a y leaves no complete row, so every coefficient is 0.
    EXPECT_EQ(none.Coefficients, (std::array<double, 5>{0, 0, 0, 0, 0}));

    XYTable sameX;
    sameX.AddRow(2, 1);
    sameX.AddRow(2, 3);
    sameX.AddRow(2, 5);
    sameX.FitPolynomial(5);
    for (double c : sameX.Coefficients) EXPECT_TRUE(std::isfinite(c));
    // Three rows at the same x still give finite coefficients, and the fit at that x equals the
    // mean y of 1, 3 and 5, which is 3.
    EXPECT_NEAR(sameX.InterpolateTable(2, 1, 0), 3.0, 1e-12);
}

TEST_F(XYTableTest, DecimalCommaLocaleChangesNothing) {
    test::ScopedCommaLocale comma;
    ASSERT_TRUE(comma.Active());
    XYTable table;
    table.ParseRow("20.5 7857.25");
    table.ParseRow("0.5");
    // Under the comma locale the points survive both parsing and printing. The x-only row 0.5
    // sorts first and prints its y as "--".
    EXPECT_EQ(table.FormatRow(-1, "", ""), "2 0 0.5 -- 20.5 7857.25");
    EXPECT_EQ(table.FormatRow(1, "%g %g", "%g"), "20.5 7857.25");
}

}  // namespace
}  // namespace vorlik
