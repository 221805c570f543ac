#include "figures/ToughnessGraph.h"

#include <QPen>
#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/Toughness.h"
#include "figures/GeometryFigure.h"
#include "random/XYTable.h"

namespace vorlik {

namespace {

// Linear interpolation over the complete, finite rows with constant ends; NaN when there are none.
double InterpolateCompleteRows(const XYTable& table, double x) {
    std::vector<double> xs;
    std::vector<double> ys;
    for (int i = 0; i < table.Count; ++i) {
        double xi = 0.0;
        double yi = 0.0;
        if (!CompleteRowValues(table, i, xi, yi)) continue;
        xs.push_back(xi);
        ys.push_back(yi);
    }
    if (xs.empty()) return std::nan("");
    const size_t last = xs.size() - 1;
    if (x < xs.front()) return ys.front();
    if (x > xs[last]) return ys[last];
    for (size_t i = 1; i <= last; ++i) {
        if (x < xs[i]) return ys[i - 1] + (ys[i] - ys[i - 1]) * (x - xs[i - 1]) / (xs[i] - xs[i - 1]);
    }
    return ys[last];
}

}  // namespace

void DrawToughnessBand(FigureCanvas& canvas, const XYTable& central, const XYTable& lower, const XYTable& upper,
                       const PlotFrame& frame, const GraphRange& range) {
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    QPainter& painter = canvas.Painter();
    struct Column {
        QPoint centre;
        QPoint low;
        QPoint high;
    };
    bool havePrevious = false;
    Column previous;
    for (int row = 0; row < central.Count; ++row) {
        double t = 0.0;
        double k = 0.0;
        if (!CompleteRowValues(central, row, t, k)) continue;
        const double lowK = InterpolateCompleteRows(lower, t);
        const double highK = InterpolateCompleteRows(upper, t);
        if (!std::isfinite(lowK) || !std::isfinite(highK)) continue;
        const int x = MapX(frame, range, t);
        const Column column{QPoint(x, MapY(frame, range, k)), QPoint(x, MapY(frame, range, lowK)),
                            QPoint(x, MapY(frame, range, highK))};
        if (havePrevious) {
            GradientFillTriangle(canvas, {previous.centre, previous.low, column.low}, {black, white, white});
            GradientFillTriangle(canvas, {previous.centre, column.centre, column.low}, {black, black, white});
            GradientFillTriangle(canvas, {previous.centre, previous.high, column.high}, {black, white, white});
            GradientFillTriangle(canvas, {previous.centre, column.centre, column.high}, {black, black, white});
            painter.save();
            QPen pen(black);
            pen.setWidth(1);
            painter.setPen(pen);
            painter.drawLine(previous.low, column.low);
            painter.drawLine(previous.high, column.high);
            painter.restore();
        }
        previous = column;
        havePrevious = true;
    }
    painter.save();
    QPen pen(black);
    pen.setWidth(1);
    painter.setPen(pen);
    painter.drawLine(frame.L, frame.T, frame.L, frame.B);
    painter.restore();
}

void DrawToughnessGraph(FigureCanvas& canvas, const XYTable* central, const XYTable* lower, const XYTable* upper,
                        const std::string& xTitle, const std::string& yTitle, const QRect& rect) {
    GraphRange range;
    if (central) GetTableRange(*central, range);
    if (range.YMax >= 500.0) range.YMax = 500.0;
    if (range.YMin >= 0.0) range.YMin = 0.0;
    if (std::fabs(range.XMax - range.XMin) < 1e-10) {
        range.XMin -= 1.0;
        range.XMax += 1.0;
    }
    if (std::fabs(range.YMax - range.YMin) < 1e-10) {
        range.YMin -= 1.0;
        range.YMax += 1.0;
    }
    const PlotFrame frame = DrawGraphFrame(canvas, range, xTitle, yTitle, rect);
    const bool missing = !central || !lower || !upper;
    if (missing || central->Count == 0 || lower->Count == 0 || upper->Count == 0) {
        DrawTextCentredAt(canvas, QPoint((frame.L + frame.R) / 2, (frame.T + frame.B) / 2), "NO DATA", 90);
        if (missing) return;
    }
    canvas.SetClip(rect);
    DrawToughnessBand(canvas, *central, *lower, *upper, frame, range);
    canvas.ClearClip();
}

void BandToTables(const ToughnessBandCurves& band, XYTable& central, XYTable& lower, XYTable& upper) {
    const std::pair<const std::vector<ToughnessBandCurves::Point>*, XYTable*> pairs[] = {
        {&band.Median, &central}, {&band.Lower, &lower}, {&band.Upper, &upper}};
    for (const auto& [points, table] : pairs) {
        table->ResetTable();
        for (const ToughnessBandCurves::Point& p : *points) table->AddRow(p.T, p.K);
    }
}

}  // namespace vorlik
