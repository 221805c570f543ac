#pragma once
// The toughness band graph: a central curve and its lower and upper bounds over temperature, the region
// between them shaded from black at the centre to white at the bounds.
#include <QRect>
#include <string>

#include "figures/FigureCanvas.h"
#include "figures/TableGraph.h"

namespace vorlik {

class XYTable;
struct ToughnessBandCurves;

// The graph in rect. A missing bound (null) or a central curve without rows shows "NO DATA"; with a
// missing table nothing more is drawn.
void DrawToughnessGraph(FigureCanvas& canvas, const XYTable* central, const XYTable* lower, const XYTable* upper,
                        const std::string& xTitle, const std::string& yTitle, const QRect& rect);

// The shading and bound lines between consecutive complete rows of the central curve, then the left frame
// edge again. Bounds are read at the central curve's temperatures (linear, constant ends, complete and
// finite rows only).
void DrawToughnessBand(FigureCanvas& canvas, const XYTable& central, const XYTable& lower, const XYTable& upper,
                       const PlotFrame& frame, const GraphRange& range);

// The three curves of a band as the tables the graph takes.
void BandToTables(const ToughnessBandCurves& band, XYTable& central, XYTable& lower, XYTable& upper);

}  // namespace vorlik
