/*
 * Draws the vessel wall cross-section from four plant inputs and provides the drawing helpers the
 * figures share. Filled regions go through GradientFillTriangle, which writes pixels straight into
 * the canvas image, within its WritableRect, using barycentric colour interpolation. Lines and
 * text go through the canvas painter, and every text is recorded on the canvas. DrawGeometryFigure
 * reads the input values and turns the clad-to-base ratio into a pixel width, then paints the
 * layered wall, its outlines and the dimension arrows; RenderGeometryFigure and SaveGeometryFigure
 * wrap it in a fixed-size image and a file.
 */
#include "figures/GeometryFigure.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImageWriter>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "model/PlantData.h"
#include "platform/NumberText.h"
#include "random/RandomEngine.h"

namespace vorlik {

namespace {

// Converts a UTF-8 std::string to QString; every text handed to Qt in this file passes through it.
QString Q(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

void SetLinePen(QPainter& painter, int width, Qt::PenStyle style = Qt::SolidLine) {
    QPen pen(QColor(0, 0, 0));
    pen.setWidth(width);
    pen.setStyle(style);
    // Square caps extend each line by half its width at both ends, so the 3-pixel outlines meet at
    // corners without notches.
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
}

void Line(QPainter& painter, QPoint a, QPoint b) { painter.drawLine(a, b); }

// Edge function of the sample point (px, py) against the edge a -> b, doubled signed area.
double Edge(const QPoint& a, const QPoint& b, double px, double py) {
    // Example: a = (0, 0), b = (10, 0) and p = (0, 10) give 10 * 10 - 0 = 100. A point inside a
    // triangle oriented like (a, b, p) gives non-negative values for all three of its edges.
    return static_cast<double>(b.x() - a.x()) * (py - a.y()) - static_cast<double>(b.y() - a.y()) * (px - a.x());
}

int Channel(double value) {
    // NaN and non-positive values give 0, values from 255 up give 255, and the rest round half up,
    // e.g. 127.5 to 128.
    if (!(value > 0.0)) return 0;
    if (value >= 255.0) return 255;
    return static_cast<int>(std::floor(value + 0.5));
}

}  // namespace

QRect RectFromEdges(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}

void GradientFillTriangle(FigureCanvas& canvas, const std::array<QPoint, 3>& points,
                          const std::array<QColor, 3>& colours) {
    std::array<QPoint, 3> v = points;
    std::array<QColor, 3> c = colours;
    // Doubled signed area. A degenerate triangle fills nothing, and a negative one swaps two
    // corners with their colours, so the inside test below can require all three edge values to be
    // non-negative.
    double area = Edge(v[0], v[1], v[2].x(), v[2].y());
    if (area == 0.0) return;
    if (area < 0.0) {
        std::swap(v[1], v[2]);
        std::swap(c[1], c[2]);
        area = -area;
    }
    QImage& image = canvas.Image();
    // Only 32-bit formats are written, since each scan line is addressed as QRgb.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32) return;
    const QRect writable = canvas.WritableRect();
    // The bounding box is intersected with the writable region, so clipped or off-image triangles
    // cost nothing and never write outside the image.
    const int left = std::max(writable.left(), std::min({v[0].x(), v[1].x(), v[2].x()}));
    const int right = std::min(writable.right(), std::max({v[0].x(), v[1].x(), v[2].x()}));
    const int top = std::max(writable.top(), std::min({v[0].y(), v[1].y(), v[2].y()}));
    const int bottom = std::min(writable.bottom(), std::max({v[0].y(), v[1].y(), v[2].y()}));
    if (left > right || top > bottom) return;
    // Coverage is tested just inside the pixel's corner, so that a pixel on a shared edge goes to one
    // triangle in all but rare ties (which colour it alike).
    constexpr double kOffsetX = 0.000123;
    constexpr double kOffsetY = 0.000371;
    const double r[3] = {c[0].redF() * 255, c[1].redF() * 255, c[2].redF() * 255};
    const double g[3] = {c[0].greenF() * 255, c[1].greenF() * 255, c[2].greenF() * 255};
    const double b[3] = {c[0].blueF() * 255, c[1].blueF() * 255, c[2].blueF() * 255};
    for (int y = top; y <= bottom; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = left; x <= right; ++x) {
            const double sx = x + kOffsetX;
            const double sy = y + kOffsetY;
            // With the offset sample, a pixel whose x equals a right edge lies just outside it:
            // for a rectangle from x0 to x1, column x1 and row y1 stay unfilled, as with a
            // half-open block fill.
            if (Edge(v[1], v[2], sx, sy) < 0.0 || Edge(v[2], v[0], sx, sy) < 0.0 || Edge(v[0], v[1], sx, sy) < 0.0)
                continue;
            // The colour is taken at the pixel's own corner point, so that corner pixels are exact.
            const double w0 = Edge(v[1], v[2], x, y) / area;
            const double w1 = Edge(v[2], v[0], x, y) / area;
            const double w2 = 1.0 - w0 - w1;
            line[x] = qRgb(Channel(w0 * r[0] + w1 * r[1] + w2 * r[2]), Channel(w0 * g[0] + w1 * g[1] + w2 * g[2]),
                           Channel(w0 * b[0] + w1 * b[1] + w2 * b[2]));
        }
    }
}

void GradientFillQuad(FigureCanvas& canvas, const std::array<QPoint, 4>& p, const std::array<QColor, 4>& c) {
    // Both triangles share the diagonal p0-p2; the offset sample gives pixels on it to one of them
    // in all but rare ties.
    GradientFillTriangle(canvas, {p[0], p[1], p[2]}, {c[0], c[1], c[2]});
    GradientFillTriangle(canvas, {p[0], p[2], p[3]}, {c[0], c[2], c[3]});
}

void DrawTextCentredAt(FigureCanvas& canvas, QPoint centre, const std::string& text, int tenthsOfPoint,
                       bool italic) {
    if (text.empty()) return;
    QPainter& painter = canvas.Painter();
    painter.save();
    const QFont font = FigureFont(tenthsOfPoint, italic);
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 0));
    painter.setBackgroundMode(Qt::TransparentMode);
    const QFontMetrics metrics(font);
    const QString q = Q(text);
    const int width = metrics.horizontalAdvance(q);
    const int height = metrics.height();
    // The measured advance and line height are centred on the point; drawText takes a baseline,
    // hence the ascent added to the top.
    const QPoint topLeft(centre.x() - width / 2, centre.y() - height / 2);
    painter.drawText(QPoint(topLeft.x(), topLeft.y() + metrics.ascent()), q);
    painter.restore();
    // The recorded box is the measured extent, not the inked glyphs.
    canvas.RecordText(text, QRect(topLeft, QSize(width, height)), false);
}

void DrawTextInRect(FigureCanvas& canvas, const QRect& rect, const std::string& text, int tenthsOfPoint,
                    bool italic, bool rotated) {
    if (text.empty()) return;
    const int cx = rect.left() + rect.width() / 2;
    const int cy = rect.top() + rect.height() / 2;
    if (!rotated) {
        DrawTextCentredAt(canvas, QPoint(cx, cy), text, tenthsOfPoint, italic);
        return;
    }
    QPainter& painter = canvas.Painter();
    painter.save();
    const QFont font = FigureFont(tenthsOfPoint, italic);
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 0));
    painter.setBackgroundMode(Qt::TransparentMode);
    const QFontMetrics metrics(font);
    const QString q = Q(text);
    const int width = metrics.horizontalAdvance(q);
    const int height = metrics.height();
    painter.translate(cx, cy);
    // After translating to the rect's centre and rotating by -90 degrees the text runs upwards;
    // the recorded box swaps width and height around the same centre.
    painter.rotate(-90.0);
    painter.drawText(QPoint(-width / 2, -height / 2 + metrics.ascent()), q);
    painter.restore();
    canvas.RecordText(text, QRect(cx - height / 2, cy - width / 2, height, width), true);
}

QSize MeasureLabel(const std::string& text, bool rotated) {
    if (text.empty()) return QSize(0, 0);
    // Always measured in the 9-point font, the size the preview and graph labels are drawn in.
    const QFontMetrics metrics(FigureFont(90));
    const QSize size(metrics.horizontalAdvance(Q(text)), metrics.height());
    return rotated ? size.transposed() : size;
}

void DrawDimensionLine(FigureCanvas& canvas, QPoint p0, QPoint p1, bool arrowAtStart, const std::string& text) {
    QPainter& painter = canvas.Painter();
    painter.save();
    SetLinePen(painter, 1);
    Line(painter, p0, p1);
    // The arrowhead legs point back towards smaller x, so the head at p1 suits a line drawn left
    // to right.
    Line(painter, p1, QPoint(p1.x() - 10, p1.y() - 5));
    Line(painter, p1, QPoint(p1.x() - 10, p1.y() + 5));
    if (arrowAtStart) {
        Line(painter, p0, QPoint(p0.x() + 10, p0.y() - 5));
        Line(painter, p0, QPoint(p0.x() + 10, p0.y() + 5));
    }
    painter.restore();
    // Centres the text 10 pixels above the line's midpoint: (p1.y + p0.y - 20) / 2 is the average
    // y minus 10.
    DrawTextCentredAt(canvas, QPoint((p0.x() + p1.x()) / 2, (p1.y() + p0.y() - 20) / 2), text, 90);
}

void DrawVerticalDimension(FigureCanvas& canvas, QPoint p0, QPoint p1, const std::string& text) {
    QPainter& painter = canvas.Painter();
    painter.save();
    SetLinePen(painter, 1);
    Line(painter, p0, p1);
    Line(painter, p0, QPoint(p0.x() - 5, p0.y() + 10));
    Line(painter, p0, QPoint(p0.x() + 5, p0.y() + 10));
    painter.restore();
    // The text band runs from 20 pixels left of the line to the line itself, spanning p0 to p1
    // vertically, with the text rotated upwards inside it.
    DrawTextInRect(canvas, RectFromEdges(p0.x() - 20, p0.y(), p1.x(), p1.y()), text, 90, false, true);
}

bool SaveBitmapAsImage(const std::string& path, const QImage& image) {
    if (path.empty() || image.isNull()) return false;
    const QString file = Q(path);
    // The format is the lower-cased extension, so "out.PNG" writes PNG; a name with no extension,
    // or one the writer cannot encode, writes nothing.
    const QByteArray format = QFileInfo(file).suffix().toLower().toLatin1();
    if (format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format)) return false;
    QImageWriter writer(file, format);
    return writer.write(image);
}

QByteArray EncodePng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void DrawGeometryFigure(FigureCanvas& canvas, const PlantData& plant, const QRect& rect) {
    QPainter& painter = canvas.Painter();
    const int W = rect.width();
    const int H = rect.height();
    const int x0 = rect.left();
    const int y0 = rect.top();
    auto at = [&](int x, int y) { return QPoint(x0 + x, y0 + y); };

    painter.fillRect(rect, QColor(255, 255, 255));
    painter.save();
    SetLinePen(painter, 1, Qt::DashDotLine);
    Line(painter, at(20, 30), at(20, H));
    painter.restore();
    DrawTextCentredAt(canvas, at(19, 17), "C", 120, true);
    DrawTextCentredAt(canvas, at(20, 22), "L", 120, true);

    const RandomVariable* inputs[] = {&plant.body_radius, &plant.base_thickness, &plant.clad_thickness,
                                      &plant.body_height};
    bool complete = true;
    // Validity rests on each input having a printable text; values are read only when all four do.
    for (const RandomVariable* input : inputs) complete = complete && !input->ToString("%g").empty();
    // Values of fixed or real inputs never draw; an engine of our own keeps any other kind off the run's.
    RandomEngine engine(kDefaultRandomSeed);
    const double radius = complete ? plant.body_radius.Get(engine, -1.0) : 0.0;
    const double base = complete ? plant.base_thickness.Get(engine, -1.0) : 0.0;
    const double clad = complete ? plant.clad_thickness.Get(engine, -1.0) : 0.0;
    const double height = complete ? plant.body_height.Get(engine, -1.0) : 0.0;

    const int OX = W - 50;
    const int IX = W / 2;
    // The clad-to-base ratio scales the base's pixel span: with W = 500, OX - IX = 200, and clad 5
    // against base 100 gives 10 pixels, so CX = 240.
    const double cladWidth = std::floor((OX - IX) * clad / base);
    // A base thickness of 0 (or values that overflow) leaves the cladding nowhere: the geometry is invalid.
    if (!complete || !std::isfinite(cladWidth)) {
        DrawTextCentredAt(canvas, at(W / 2, H / 2), "Invalid Geometry", 120);
        return;
    }
    // ClampToPixel bounds a huge ratio before conversion; a CX far left of the figure is then cut
    // back by the fills to the writable region.
    const int CX = IX - ClampToPixel(cladWidth);
    const int TY = H / 2;

    // Left to right: a white-to-grey gradient from x = 25 to the cladding, flat grey cladding from
    // CX to IX, and darker base metal from IX to OX, all from mid-height TY down to the bottom.
    GradientFillQuad(canvas, {at(25, TY), at(CX, TY), at(CX, H), at(25, H)},
                     {QColor(255, 255, 255), QColor(128, 128, 128), QColor(128, 128, 128), QColor(255, 255, 255)});
    const QColor clad_grey(128, 128, 128);
    GradientFillQuad(canvas, {at(CX, TY), at(IX, TY), at(IX, H), at(CX, H)}, {clad_grey, clad_grey, clad_grey, clad_grey});
    const QColor base_grey(64, 64, 64);
    GradientFillQuad(canvas, {at(IX, TY), at(OX, TY), at(OX, H), at(IX, H)}, {base_grey, base_grey, base_grey, base_grey});

    painter.save();
    // The thick outlines are drawn after the fills so they sit on top of the region edges.
    SetLinePen(painter, 3);
    Line(painter, at(20, TY), at(OX, TY));
    Line(painter, at(OX, TY), at(OX, H));
    Line(painter, at(IX, TY), at(IX, H));
    Line(painter, at(CX, TY), at(CX, H));
    painter.restore();

    painter.save();
    SetLinePen(painter, 1);
    // Extension lines tie each dimension arrow to the wall edges it measures; the inner radius
    // arrow runs from the centre line at x = 20 to IX at y = 60.
    Line(painter, at(IX, TY), at(IX, 50));
    painter.restore();
    DrawDimensionLine(canvas, at(20, 60), at(IX, 60), false, CFormat("内径(%g×2)mm", radius));

    painter.save();
    SetLinePen(painter, 1);
    Line(painter, at(OX, TY), at(W - 10, TY));
    painter.restore();
    DrawVerticalDimension(canvas, at(W - 20, TY), at(W - 20, H), CFormat("胴部高さ %gmm", height));

    painter.save();
    SetLinePen(painter, 1);
    Line(painter, at(CX, TY), at(CX, 110));
    Line(painter, at(OX, TY), at(OX, 110));
    // A guide line at y = 120 runs from x = 40 to OX, under the cladding arrow (40 to CX) and the
    // base arrow (IX to OX, headed at both ends).
    Line(painter, at(40, 120), at(OX, 120));
    painter.restore();
    DrawDimensionLine(canvas, at(40, 120), at(CX, 120), false, CFormat("クラッド厚さ %gmm", clad));
    DrawDimensionLine(canvas, at(IX, 120), at(OX, 120), true, CFormat("母材厚さ %gmm", base));
}

QImage RenderGeometryFigure(const PlantData& plant) {
    QImage image(GeometryFigureWidth, GeometryFigureHeight, QImage::Format_RGB32);
    image.fill(QColor(255, 255, 255));
    FigureCanvas canvas(image);
    // End finishes painting before the image is returned.
    DrawGeometryFigure(canvas, plant, image.rect());
    canvas.End();
    return image;
}

bool SaveGeometryFigure(const std::string& path, const PlantData& plant, QImage* image) {
    const QImage figure = RenderGeometryFigure(plant);
    // Handed out before the write, so the caller gets the picture whatever the save returns.
    if (image) *image = figure;
    return SaveBitmapAsImage(path, figure);
}

}  // namespace vorlik
