#pragma once
// The x-y graph beside a table editor: frame, range labels, axis titles and the polyline of the complete
// rows. The toughness graph shares the frame and labels.
#include <QRect>
#include <string>

#include "figures/FigureCanvas.h"

namespace vorlik {

class XYTable;

// Axis ranges; GetTableRange starts them at 1e10 (minima) and -1e10 (maxima).
struct GraphRange {
    double XMin = 1e10;
    double XMax = -1e10;
    double YMin = 1e10;
    double YMax = -1e10;
};

// The plot rectangle: left, top, right, bottom lines of the frame (all drawn).
struct PlotFrame {
    int L = 0;
    int T = 0;
    int R = 0;
    int B = 0;
};

// Widens range over the rows whose x and y are both set and finite.
void GetTableRange(const XYTable& table, GraphRange& range);

// Labels, plot rectangle, white background, frame, titles and range labels inside rect; the plot frame.
PlotFrame DrawGraphFrame(FigureCanvas& canvas, const GraphRange& range, const std::string& xTitle,
                         const std::string& yTitle, const QRect& rect);

// Pixel of a value on each axis of the frame: x' = L + floor((x - xmin) / (xmax - xmin) (R - L)),
// y' = B - floor((y - ymin) / (ymax - ymin) (B - T)); clamped far outside the image, never undefined.
int MapX(const PlotFrame& frame, const GraphRange& range, double x);
int MapY(const PlotFrame& frame, const GraphRange& range, double y);

// Black 1-pixel lines joining consecutive complete rows (incomplete rows are skipped).
void DrawTablePolyline(FigureCanvas& canvas, const XYTable& table, const PlotFrame& frame,
                       const GraphRange& range);

// The whole graph in rect.
void DrawTableGraph(FigureCanvas& canvas, const XYTable& table, const std::string& xTitle,
                    const std::string& yTitle, const QRect& rect);

// The complete rows of a table in order: x and y of each row whose x and y are set and finite.
bool CompleteRowValues(const XYTable& table, int row, double& x, double& y);

}  // namespace vorlik
