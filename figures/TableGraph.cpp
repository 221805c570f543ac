/*
 * Plots an XY table as a polyline in a labelled frame. DrawTableGraph takes the range of the
 * complete rows and widens any degenerate axis. DrawGraphFrame then sizes the frame around the
 * measured range labels and titles. Finally the complete rows are joined in table order through
 * MapX and MapY. Rows that fail CompleteRowValues are skipped both in the range and in the line.
 */
#include "figures/TableGraph.h"

#include <QPen>
#include <algorithm>
#include <cmath>

#include "figures/GeometryFigure.h"
#include "platform/NumberText.h"
#include "random/XYTable.h"

namespace vorlik {

bool CompleteRowValues(const XYTable& table, int row, double& x, double& y) {
    // Rejects out-of-range rows and undefined cells; a defined cell holding an infinite or NaN
    // value also makes the row incomplete, though x and y have already been written.
    if (row < 0 || row >= table.Count) return false;
    const RandomVariable& xv = table.XValues[static_cast<size_t>(row)];
    const RandomVariable& yv = table.YValues[static_cast<size_t>(row)];
    if (!xv.IsDefined() || !yv.IsDefined()) return false;
    // Table cells are real or fixed: their value is stored, nothing is drawn.
    x = xv.Value;
    y = yv.Value;
    return std::isfinite(x) && std::isfinite(y);
}

// Only widens the range passed in, so the caller's initial values take part in the result.
void GetTableRange(const XYTable& table, GraphRange& range) {
    for (int i = 0; i < table.Count; ++i) {
        double x = 0.0;
        double y = 0.0;
        if (!CompleteRowValues(table, i, x, y)) continue;
        range.XMin = std::min(range.XMin, x);
        range.XMax = std::max(range.XMax, x);
        range.YMin = std::min(range.YMin, y);
        range.YMax = std::max(range.YMax, y);
    }
}

namespace {

int Scale(double fraction, int span) {
    // fraction may be huge or NaN for values far outside a narrow range; clamp before converting.
    return ClampToPixel(fraction * span);
}

}  // namespace

int MapX(const PlotFrame& frame, const GraphRange& range, double x) {
    // Linear map from range to frame: with XMin 0, XMax 10, L 40 and R 340, x = 2.5 gives 40 + 75
    // = 115. DrawTableGraph widens degenerate ranges, so the span is not zero there.
    return ClampToPixel(frame.L + static_cast<double>(Scale((x - range.XMin) / (range.XMax - range.XMin), frame.R - frame.L)));
}

int MapY(const PlotFrame& frame, const GraphRange& range, double y) {
    // Inverted: YMin maps to the bottom line B and YMax to the top line T.
    return ClampToPixel(frame.B - static_cast<double>(Scale((y - range.YMin) / (range.YMax - range.YMin), frame.B - frame.T)));
}

PlotFrame DrawGraphFrame(FigureCanvas& canvas, const GraphRange& range, const std::string& xTitle,
                         const std::string& yTitle, const QRect& rect) {
    const std::string xMinText = FormatG(range.XMin);
    const std::string xMaxText = FormatG(range.XMax);
    const std::string yMinText = FormatG(range.YMin);
    const std::string yMaxText = FormatG(range.YMax);
    const QSize xMinSize = MeasureLabel(xMinText, false);
    const QSize xMaxSize = MeasureLabel(xMaxText, false);
    const QSize yMinSize = MeasureLabel(yMinText, false);
    const QSize yMaxSize = MeasureLabel(yMaxText, false);
    const int yLabelHeight = std::max(yMinSize.height(), yMaxSize.height());
    const int yLabelWidth = std::max(yMinSize.width(), yMaxSize.width());
    const int xLabelHeight = std::max(xMinSize.height(), xMaxSize.height());
    const int xLabelWidth = std::max(xMinSize.width(), xMaxSize.width());

    const int left = rect.left();
    const int top = rect.top();
    const int right = rect.left() + rect.width();
    const int bottom = rect.top() + rect.height();
    PlotFrame frame;
    // T leaves half a label height because the YMax label is centred on T, and B leaves a whole
    // row for the x labels. L leaves the full y label width, while R leaves half the x label width
    // since XMax is centred on R.
    frame.T = top + yLabelHeight / 2 + 2;
    frame.B = bottom - xLabelHeight - 2;
    frame.L = left + yLabelWidth + 2;
    frame.R = right - xLabelWidth / 2 - 2;

    QPainter& painter = canvas.Painter();
    painter.fillRect(rect, QColor(255, 255, 255));
    painter.save();
    QPen pen(QColor(0, 0, 0));
    pen.setWidth(1);
    painter.setPen(pen);
    painter.drawLine(frame.L, frame.T, frame.R, frame.T);
    painter.drawLine(frame.L, frame.B, frame.R, frame.B);
    painter.drawLine(frame.L, frame.T, frame.L, frame.B);
    painter.drawLine(frame.R, frame.T, frame.R, frame.B);
    painter.restore();

    const QSize xTitleSize = MeasureLabel(xTitle, false);
    DrawTextInRect(canvas, RectFromEdges(frame.L, frame.B, frame.R, frame.B + xTitleSize.height()), xTitle, 90,
                   false, false);
    // The rotated title's band is as wide as the font is high, ending at the frame's left edge.
    const QSize yTitleSize = MeasureLabel(yTitle, true);
    DrawTextInRect(canvas, RectFromEdges(frame.L - yTitleSize.width(), frame.T, frame.L, frame.B), yTitle, 90,
                   false, true);

    // The x labels sit midway between the frame bottom and the rect bottom, centred under L and R.
    // The y labels' column is midway between the left margin and L, with YMin raised half a height
    // so its box ends on B.
    const int xLabelY = (frame.B + bottom - 2) / 2;
    DrawTextCentredAt(canvas, QPoint(frame.L, xLabelY), xMinText, 90);
    DrawTextCentredAt(canvas, QPoint(frame.R, xLabelY), xMaxText, 90);
    const int yLabelX = (left + 2 + frame.L) / 2;
    DrawTextCentredAt(canvas, QPoint(yLabelX, frame.T), yMaxText, 90);
    DrawTextCentredAt(canvas, QPoint(yLabelX, frame.B - yLabelHeight / 2), yMinText, 90);
    return frame;
}

void DrawTablePolyline(FigureCanvas& canvas, const XYTable& table, const PlotFrame& frame,
                       const GraphRange& range) {
    QPainter& painter = canvas.Painter();
    painter.save();
    QPen pen(QColor(0, 0, 0));
    pen.setWidth(1);
    painter.setPen(pen);
    bool havePrevious = false;
    QPoint previous;
    for (int i = 0; i < table.Count; ++i) {
        double x = 0.0;
        double y = 0.0;
        if (!CompleteRowValues(table, i, x, y)) continue;
        const QPoint point(MapX(frame, range, x), MapY(frame, range, y));
        // A skipped row does not break the line: its neighbours are joined directly.
        if (havePrevious) painter.drawLine(previous, point);
        previous = point;
        havePrevious = true;
    }
    painter.restore();
}

void DrawTableGraph(FigureCanvas& canvas, const XYTable& table, const std::string& xTitle,
                    const std::string& yTitle, const QRect& rect) {
    GraphRange range;
    GetTableRange(table, range);
    // A single row, or rows with identical values, would give a zero span; widening by 1 each side
    // turns one row at (3, 7) into x from 2 to 4 and y from 6 to 8, centring the point.
    if (std::fabs(range.XMax - range.XMin) < 1e-32) {
        range.XMin -= 1.0;
        range.XMax += 1.0;
    }
    if (std::fabs(range.YMax - range.YMin) < 1e-32) {
        range.YMin -= 1.0;
        range.YMax += 1.0;
    }
    const PlotFrame frame = DrawGraphFrame(canvas, range, xTitle, yTitle, rect);
    // Only an empty table shows NO DATA; a table whose rows are all incomplete draws the frame
    // with no line.
    if (table.Count == 0) {
        DrawTextCentredAt(canvas, QPoint((frame.L + frame.R) / 2, (frame.T + frame.B) / 2), "NO DATA", 90);
        return;
    }
    DrawTablePolyline(canvas, table, frame, range);
}

}  // namespace vorlik
