#pragma once
// Geometry and fonts shared by the main window and the pages: every rectangle is given in dialog units
// and scaled here (one unit is 1.5 pixels both ways), so the window and the pages agree to the pixel.
#include <QFont>
#include <QRect>

namespace vorlik {

constexpr double kPixelsPerDialogUnit = 1.5;

// One coordinate in dialog units to pixels, rounded half up (3 units are 4.5 -> 5 pixels).
int DialogUnitsToPixels(int units);
// A rectangle (x, y, width, height) in dialog units to pixels; its edges are scaled, not its size, so
// neighbouring rectangles stay adjacent.
QRect DialogRect(int x, int y, int width, int height);

// A page's 416 units are the page area's 623 pixels: a rectangle of a page that reaches the page's right
// edge ends at the area's last pixel (not one beyond it); any other is DialogRect.
constexpr int kPageWidthUnits = 416;
constexpr int kPageWidthPixels = 623;
QRect PageRect(int x, int y, int width, int height);

// "MS UI Gothic" 9 pt: the dialog font, IPAPGothic at 12 pixels.
QFont DialogFont();
// "MS ゴシック" at a point size: IPAGothic, 9 pt = 12 px, 12 pt = 16 px.
QFont GothicFont(int pointSize);

}  // namespace vorlik
