#pragma once
// The vessel wall cross-section of the plant page and the report, and the small drawing routines every
// figure and graph shares (gradient quadrilaterals, dimension arrows, centred and rotated text, label sizes,
// image export).
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>
#include <string>

#include "figures/FigureCanvas.h"

namespace vorlik {

class PlantData;

// Size of the figure in the report.
inline constexpr int GeometryFigureWidth = 500;
inline constexpr int GeometryFigureHeight = 300;

// Left, top, right, bottom with right and bottom exclusive, as the figure layouts count.
QRect RectFromEdges(int left, int top, int right, int bottom);

// Fills the quadrilateral as the triangles (p0, p1, p2) and (p0, p2, p3), each pixel coloured by its
// barycentric weights of the corner colours (a corner pixel has its corner's colour exactly). A pixel
// belongs to a triangle when the point just below and right of its corner lies inside, so that a rectangle
// [x0, x1) x [y0, y1) is filled like a block fill and neighbouring triangles neither overlap nor leave gaps.
void GradientFillQuad(FigureCanvas& canvas, const std::array<QPoint, 4>& points,
                      const std::array<QColor, 4>& colours);
void GradientFillTriangle(FigureCanvas& canvas, const std::array<QPoint, 3>& points,
                          const std::array<QColor, 3>& colours);

// A 1-pixel line with an arrowhead at p1 (and at p0 when arrowAtStart) and an optional 9-point text centred
// 10 pixels above the line's middle.
void DrawDimensionLine(FigureCanvas& canvas, QPoint p0, QPoint p1, bool arrowAtStart, const std::string& text);
// A vertical 1-pixel line with an arrowhead at p0 and a rotated 9-point text beside it.
void DrawVerticalDimension(FigureCanvas& canvas, QPoint p0, QPoint p1, const std::string& text);

// Centres the text in rect; rotated text runs upwards with its middle at the rect's centre. Empty text draws
// nothing. The painter's pen, font and background are restored afterwards.
void DrawTextInRect(FigureCanvas& canvas, const QRect& rect, const std::string& text, int tenthsOfPoint,
                    bool italic, bool rotated);
// The text centred on a point, black, transparent background.
void DrawTextCentredAt(FigureCanvas& canvas, QPoint centre, const std::string& text, int tenthsOfPoint,
                       bool italic = false);
// Extent of the text in the 9-point figure font; rotated: of the upward text (width and height exchanged).
// 0 x 0 for an empty text.
QSize MeasureLabel(const std::string& text, bool rotated);

// Writes the image to path in the format its extension names (".png" for the report); false when nothing
// was written (unknown extension, missing folder, empty path).
bool SaveBitmapAsImage(const std::string& path, const QImage& image);
// The image as PNG bytes, for pictures held in memory.
QByteArray EncodePng(const QImage& image);

// The figure in rect. The four inputs' texts decide validity, their values the drawing; values are read
// without touching any shared random engine.
void DrawGeometryFigure(FigureCanvas& canvas, const PlantData& plant, const QRect& rect);
// 500 x 300, saved with SaveBitmapAsImage; `image` (optional) receives the picture even when saving fails.
bool SaveGeometryFigure(const std::string& path, const PlantData& plant, QImage* image = nullptr);
QImage RenderGeometryFigure(const PlantData& plant);

}  // namespace vorlik
