// The table graph and the toughness band graph, read back from the image and the texts drawn.
#include <QImage>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "FigureTestSupport.h"
#include "analysis/Toughness.h"
#include "figures/FigureCanvas.h"
#include "figures/TableGraph.h"
#include "figures/ToughnessGraph.h"
#include "random/XYTable.h"

namespace vorlik {
namespace {

using test::Describe;
using test::InkCount;
using test::Near;
using test::WhiteImage;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Rows of (x, y); NaN in y alone makes a row whose y is not set, "unset" rows by flag.
struct Row {
    double x;
    double y;
    bool ySet = true;
};

XYTable Table(std::initializer_list<Row> rows) {
    XYTable table;
    for (const Row& r : rows) {
        table.AddRow(r.x, r.y);
        if (!r.ySet) table.SetRowX(r.x, table.Count - 1);
    }
    return table;
}

struct Drawn {
    QImage image;
    std::vector<FigureText> texts;
    PlotFrame frame;
    GraphRange range;
    bool Has(const std::string& text) const {
        for (const FigureText& t : texts)
            if (t.Text == text) return true;
        return false;
    }
    // Ink strictly inside the frame, leaving out the texts drawn there.
    int InkInsidePlot() const {
        QImage copy = image;
        for (const FigureText& t : texts) {
            for (int y = t.Box.top(); y <= t.Box.bottom(); ++y)
                for (int x = t.Box.left(); x <= t.Box.right(); ++x)
                    if (copy.rect().contains(x, y)) copy.setPixelColor(x, y, QColor(255, 255, 255));
        }
        return InkCount(copy, QRect(QPoint(frame.L + 1, frame.T + 1), QPoint(frame.R - 1, frame.B - 1)));
    }
};

// The frame is found again from the image: the graph's layout is deterministic, so DrawGraphFrame on a scratch
// image with the same range gives the frame.
PlotFrame FrameOf(const GraphRange& range, const QRect& rect) {
    QImage scratch = WhiteImage(rect.right() + 1, rect.bottom() + 1);
    FigureCanvas canvas(scratch);
    return DrawGraphFrame(canvas, range, "x", "y", rect);
}

Drawn DrawTable(const XYTable& table) {
    Drawn d{WhiteImage(400, 300), {}, {}, {}};
    FigureCanvas canvas(d.image);
    DrawTableGraph(canvas, table, "温度（℃）", "熱伝導率", d.image.rect());
    canvas.End();
    d.texts = canvas.Texts();
    return d;
}

Drawn DrawToughness(const XYTable* central, const XYTable* lower, const XYTable* upper) {
    Drawn d{WhiteImage(420, 260), {}, {}, {}};
    FigureCanvas canvas(d.image);
    DrawToughnessGraph(canvas, central, lower, upper, "温度（℃）", "破壊靭性（MPa√m）", d.image.rect());
    canvas.End();
    d.texts = canvas.Texts();
    return d;
}

TEST(TableGraph, RangeCoversCompleteFiniteRowsOnly) {
    const XYTable table = Table({{5, 1}, {7, 0, false}, {9, kNaN}, {12, -3}, {std::numeric_limits<double>::infinity(), 4}});
    GraphRange range;
    GetTableRange(table, range);
    EXPECT_EQ(range.XMin, 5);
    EXPECT_EQ(range.XMax, 12);
    EXPECT_EQ(range.YMin, -3);
    EXPECT_EQ(range.YMax, 1);
    GraphRange empty;
    GetTableRange(XYTable(), empty);
    EXPECT_EQ(empty.XMin, 1e10);
    EXPECT_EQ(empty.XMax, -1e10);
}

TEST(TableGraph, OneRowWidensBothRangesByOneAndDrawsNoLine) {
    const Drawn d = DrawTable(Table({{150, 2.5}}));
    for (const char* label : {"149", "151", "1.5", "3.5", "温度（℃）", "熱伝導率"}) EXPECT_TRUE(d.Has(label)) << label;
    EXPECT_FALSE(d.Has("NO DATA"));
    GraphRange range{149, 151, 1.5, 3.5};
    Drawn framed = d;
    framed.frame = FrameOf(range, d.image.rect());
    EXPECT_EQ(framed.InkInsidePlot(), 0);
    // The frame itself is there.
    EXPECT_EQ(d.image.pixelColor(framed.frame.L, (framed.frame.T + framed.frame.B) / 2), QColor(0, 0, 0));
    EXPECT_EQ(d.image.pixelColor((framed.frame.L + framed.frame.R) / 2, framed.frame.B), QColor(0, 0, 0));
}

TEST(TableGraph, FlatTableDrawsAHorizontalLineInARangeWidenedByOne) {
    const Drawn d = DrawTable(Table({{0, 2}, {10, 2}, {20, 2}}));
    for (const char* label : {"0", "20", "1", "3"}) EXPECT_TRUE(d.Has(label)) << label;
    const PlotFrame frame = FrameOf(GraphRange{0, 20, 1, 3}, d.image.rect());
    const int y = frame.B - static_cast<int>(std::floor(0.5 * (frame.B - frame.T)));
    for (int x = frame.L; x <= frame.R; ++x) ASSERT_EQ(d.image.pixelColor(x, y), QColor(0, 0, 0)) << x;
    EXPECT_EQ(d.image.pixelColor((frame.L + frame.R) / 2, y - 1), QColor(255, 255, 255));
    EXPECT_EQ(d.image.pixelColor((frame.L + frame.R) / 2, y + 1), QColor(255, 255, 255));
}

TEST(TableGraph, LineRunsCornerToCornerThroughTheRowsPixels) {
    const Drawn d = DrawTable(Table({{0, 0}, {100, 50}}));
    const PlotFrame frame = FrameOf(GraphRange{0, 100, 0, 50}, d.image.rect());
    EXPECT_EQ(MapX(frame, GraphRange{0, 100, 0, 50}, 100), frame.R);
    EXPECT_EQ(MapY(frame, GraphRange{0, 100, 0, 50}, 50), frame.T);
    const int midX = (frame.L + frame.R) / 2;
    const int midY = (frame.T + frame.B) / 2;
    int black = 0;
    for (int dy = -1; dy <= 1; ++dy)
        if (d.image.pixelColor(midX, midY + dy) == QColor(0, 0, 0)) ++black;
    EXPECT_GE(black, 1);
}

// Rows without y, with a y or x that is not finite, are skipped: the picture is the one without them.
TEST(TableGraph, IncompleteAndNonFiniteRowsAreSkipped) {
    const QImage reference = DrawTable(Table({{0, 0}, {10, 10}, {20, 0}})).image;
    struct Case {
        const char* name;
        XYTable table;
    };
    const Case cases[] = {
        {"unset y", Table({{0, 0}, {5, 0, false}, {10, 10}, {20, 0}})},
        {"NaN y", Table({{0, 0}, {5, kNaN}, {10, 10}, {20, 0}})},
        {"infinite y", Table({{0, 0}, {10, 10}, {15, -std::numeric_limits<double>::infinity()}, {20, 0}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(DrawTable(c.table).image == reference);
    }
}

TEST(TableGraph, EmptyTableShowsNoData) {
    const Drawn d = DrawTable(XYTable());
    EXPECT_TRUE(d.Has("NO DATA"));
}

// Values far apart or huge never reach an integer conversion unclamped (the sanitizer build checks this).
TEST(TableGraph, ExtremeValuesDrawWithoutFault) {
    const XYTable cases[] = {
        Table({{-1e308, 1e308}, {1e308, -1e308}}),
        Table({{0, 0}, {1e-300, 1e300}}),
        Table({{0, 5e-33}, {1, 0}}),
    };
    for (const XYTable& table : cases) {
        const Drawn d = DrawTable(table);
        EXPECT_FALSE(d.Has("NO DATA"));
    }
}

TEST(MapToPixel, ClampsHugeAndNaNPositions) {
    const PlotFrame frame{10, 10, 110, 110};
    const GraphRange range{0, 1, 0, 1};
    EXPECT_EQ(MapX(frame, range, 0.5), 60);
    EXPECT_EQ(MapY(frame, range, 0.25), 85);
    EXPECT_EQ(MapX(frame, range, 1e300), 1000000);
    EXPECT_EQ(MapX(frame, range, -1e300), -1000000 + 10);
    EXPECT_EQ(MapY(frame, range, kNaN), 110);
    EXPECT_EQ(MapX(frame, GraphRange{0, 0, 0, 1}, 1), 1000000);  // division by a zero width
}

// Band tables: a central curve at 200 up to 100 degC (then rising to 400 at 150) between bounds at 100 and 300.
struct Band {
    XYTable central = Table({{0, 200}, {50, 200}, {100, 200}, {150, 400}});
    XYTable lower = Table({{0, 100}, {150, 100}});
    XYTable upper = Table({{0, 300}, {150, 300}});
};

TEST(ToughnessGraph, RidgeAndBoundsAreBlackAndTheBandFadesToGrey) {
    Band band;
    const Drawn d = DrawToughness(&band.central, &band.lower, &band.upper);
    // Range: x 0..150, y lowered to 0 and up to the central maximum 400.
    for (const char* label : {"0", "150", "400", "温度（℃）", "破壊靭性（MPa√m）"}) EXPECT_TRUE(d.Has(label)) << label;
    const GraphRange range{0, 150, 0, 400};
    const PlotFrame frame = FrameOf(range, d.image.rect());
    const int x = MapX(frame, range, 30);
    const int ridge = MapY(frame, range, 200);
    const int lowerY = MapY(frame, range, 100);
    const int upperY = MapY(frame, range, 300);
    ASSERT_GT(lowerY - ridge, 20);
    ASSERT_GT(ridge - upperY, 20);
    for (int y : {ridge, lowerY, upperY})
        EXPECT_EQ(d.image.pixelColor(x, y), QColor(0, 0, 0)) << y << " " << Describe(d.image.pixelColor(x, y));
    for (int y : {(ridge + lowerY) / 2, (ridge + upperY) / 2}) {
        const QColor middle = d.image.pixelColor(x, y);
        EXPECT_TRUE(Near(middle, QColor(128, 128, 128), 8)) << y << " " << Describe(middle);
    }
    // Next to the bounds the band is nearly white, beyond them nothing is shaded.
    EXPECT_GT(d.image.pixelColor(x, lowerY - 1).red(), 240);
    EXPECT_GT(d.image.pixelColor(x, upperY + 1).red(), 240);
    EXPECT_EQ(d.image.pixelColor(x, lowerY + 5), QColor(255, 255, 255));
    EXPECT_EQ(d.image.pixelColor(x, upperY - 5), QColor(255, 255, 255));
    // The left frame edge is drawn again over the shading.
    for (int y = upperY; y <= lowerY; ++y) ASSERT_EQ(d.image.pixelColor(frame.L, y), QColor(0, 0, 0)) << y;
    EXPECT_FALSE(d.Has("NO DATA"));
}

TEST(ToughnessGraph, AxisEndsAtFiveHundredAndStartsAtZero) {
    struct Case {
        const char* name;
        XYTable central;
        std::vector<std::string> labels;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {"rising above 500", Table({{0, 100}, {190, 800}}), {"0", "190", "500"}, {"800", "100"}},
        {"exactly 500", Table({{0, 100}, {190, 500}}), {"0", "190", "500"}, {"100"}},
        {"entirely above 0", Table({{0, 100}, {190, 300}}), {"0", "190", "300"}, {"100"}},
        {"below 0", Table({{0, -50}, {190, 300}}), {"-50", "300"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Band band;
        const Drawn d = DrawToughness(&c.central, &band.lower, &band.upper);
        for (const std::string& label : c.labels) EXPECT_TRUE(d.Has(label)) << label;
        for (const std::string& label : c.absent) EXPECT_FALSE(d.Has(label)) << label;
    }
}

TEST(ToughnessGraph, NoRowsOrMissingTablesShowNoDataAndNoShading) {
    Band band;
    const XYTable empty;
    const XYTable oneRow = Table({{50, 200}});
    struct Case {
        const char* name;
        const XYTable* central;
        const XYTable* lower;
        const XYTable* upper;
        bool noData;
    };
    const Case cases[] = {
        {"central without rows", &empty, &band.lower, &band.upper, true},
        {"empty lower bound", &band.central, &empty, &band.upper, true},
        {"missing upper bound", &band.central, &band.lower, nullptr, true},
        {"missing central", nullptr, &band.lower, &band.upper, true},
        {"one row", &oneRow, &band.lower, &band.upper, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drawn d = DrawToughness(c.central, c.lower, c.upper);
        EXPECT_EQ(d.Has("NO DATA"), c.noData);
        GraphRange range;
        if (c.central) GetTableRange(*c.central, range);
        if (range.YMax >= 500) range.YMax = 500;
        if (range.YMin >= 0) range.YMin = 0;
        if (std::fabs(range.XMax - range.XMin) < 1e-10) {
            range.XMin -= 1;
            range.XMax += 1;
        }
        if (std::fabs(range.YMax - range.YMin) < 1e-10) {
            range.YMin -= 1;
            range.YMax += 1;
        }
        d.frame = FrameOf(range, d.image.rect());
        EXPECT_EQ(d.InkInsidePlot(), 0);
    }
}

TEST(ToughnessGraph, NonFiniteRowsAreSkipped) {
    Band band;
    const QImage reference = DrawToughness(&band.central, &band.lower, &band.upper).image;
    XYTable central = Table({{0, 200}, {20, kNaN}, {50, 200}, {100, 200}, {150, 400}});
    XYTable lower = Table({{0, 100}, {40, kNaN}, {150, 100}});
    XYTable upper = Table({{0, 300}, {150, 300}, {kNaN, 7}});
    EXPECT_TRUE(DrawToughness(&central, &lower, &upper).image == reference);
    // Bounds with no usable row: no band, no fault.
    XYTable nanBound = Table({{0, kNaN}});
    const Drawn d = DrawToughness(&band.central, &nanBound, &band.upper);
    EXPECT_FALSE(d.Has("NO DATA"));
}

// The engine's sample parameters drawn as the page draws them: the median lies between the bounds.
TEST(ToughnessGraph, DrawsTheEnginesKicBand) {
    const std::array<double, 12> kic{13.18, 6.71, 0.0337, 0, 15.88, 42.21, 0.0121, 0, 4, 0, 0, 0};
    XYTable central, lower, upper;
    BandToTables(KicBandCurves(kic), central, lower, upper);
    ASSERT_EQ(central.Count, 20);
    ASSERT_EQ(lower.Count, 20);
    const Drawn d = DrawToughness(&central, &lower, &upper);
    EXPECT_TRUE(d.Has("500"));  // the median passes 500 before 190 degC
    EXPECT_TRUE(d.Has("0"));
    EXPECT_TRUE(d.Has("190"));
}

}  // namespace
}  // namespace vorlik
