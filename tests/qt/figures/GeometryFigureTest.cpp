// The vessel figure and the drawing routines every figure shares, read back from the image.
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <cmath>
#include <QImageReader>
#include <gtest/gtest.h>

#include "../../TestSupport.h"
#include "model/PlantData.h"
#include "figures/FigureCanvas.h"
#include "figures/GeometryFigure.h"
#include "FigureTestSupport.h"

namespace vorlik {
namespace {

using test::Describe;
using test::InkCount;
using test::Near;
using test::WhiteImage;

PlantData Plant(const std::string& radius, const std::string& base, const std::string& clad,
                const std::string& height) {
    PlantData plant;
    const std::pair<RandomVariable*, std::string> inputs[] = {
        {&plant.body_radius, radius}, {&plant.base_thickness, base}, {&plant.clad_thickness, clad},
        {&plant.body_height, height}};
    for (const auto& [variable, text] : inputs) {
        variable->Reset(RandomVariableType::Real);
        variable->Set(text);
    }
    return plant;
}

struct DrawnFigure {
    QImage image;
    std::vector<FigureText> texts;
};

DrawnFigure Draw(const PlantData& plant) {
    DrawnFigure figure{WhiteImage(500, 300), {}};
    FigureCanvas canvas(figure.image);
    DrawGeometryFigure(canvas, plant, figure.image.rect());
    canvas.End();
    figure.texts = canvas.Texts();
    return figure;
}

bool Has(const DrawnFigure& figure, const std::string& text) {
    for (const FigureText& t : figure.texts)
        if (t.Text == text) return true;
    return false;
}

TEST(FigureFont, NineAndTwelvePointAreTwelveAndSixteenPixelsOfIpaGothic) {
    EXPECT_EQ(FigureFont(90).pixelSize(), 12);
    EXPECT_EQ(FigureFont(120).pixelSize(), 16);
    EXPECT_EQ(QFontInfo(FigureFont(90)).family(), QString("IPAGothic"));
    EXPECT_TRUE(FigureFont(120, true).italic());
}

TEST(GeometryFigure, SampleGeometryShadesAndDimensionsTheWall) {
    const DrawnFigure figure = Draw(Plant("2000", "200", "5", "4000"));
    struct Probe {
        int x, y;
        QColor colour;
        int tolerance;
    };
    const Probe probes[] = {
        {135, 200, QColor(191, 191, 191), 2},  // coolant side, halfway along its gradient
        {247, 200, QColor(128, 128, 128), 0},  // cladding between CX 245 and IX 250
        {350, 200, QColor(64, 64, 64), 0},     // base metal
        {350, 150, QColor(0, 0, 0), 0},        // top outline at TY
        {100, 60, QColor(0, 0, 0), 0},         // inner-radius dimension line
        {350, 120, QColor(0, 0, 0), 0},        // reference line of the thicknesses
        {450, 250, QColor(0, 0, 0), 0},        // outer surface OX
        {250, 250, QColor(0, 0, 0), 0},        // interface IX
        {245, 250, QColor(0, 0, 0), 0},        // cladding surface CX
        {470, 100, QColor(255, 255, 255), 0},  // above the wall, right of the thickness labels
        {465, 250, QColor(255, 255, 255), 0},  // between the outer surface and the height label
        {26, 250, QColor(255, 255, 255), 2},   // the coolant gradient starts white
    };
    for (const Probe& p : probes) {
        const QColor actual = figure.image.pixelColor(p.x, p.y);
        EXPECT_TRUE(Near(actual, p.colour, p.tolerance))
            << "(" << p.x << "," << p.y << ") is " << Describe(actual) << ", expected " << Describe(p.colour);
    }
    for (const char* label : {"内径(2000×2)mm", "胴部高さ 4000mm", "クラッド厚さ 5mm", "母材厚さ 200mm", "C", "L"})
        EXPECT_TRUE(Has(figure, label)) << label;
    EXPECT_FALSE(Has(figure, "Invalid Geometry"));
    // The height runs upwards beside the outer surface.
    for (const FigureText& t : figure.texts)
        if (t.Text == "胴部高さ 4000mm") {
            EXPECT_TRUE(t.Rotated);
            EXPECT_GT(t.Box.height(), t.Box.width());
        }
}

// Only the thickness ratio is to scale: CX = IX - floor((OX - IX) clad / base).
TEST(GeometryFigure, CladdingSurfaceFollowsTheThicknessRatio) {
    struct Case {
        const char* clad;
        int cx;
    };
    const Case cases[] = {{"5", 245}, {"200", 50}, {"100", 150}, {"7", 243}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clad);
        const DrawnFigure figure = Draw(Plant("2000", "200", c.clad, "4000"));
        EXPECT_EQ(figure.image.pixelColor(c.cx, 250), QColor(0, 0, 0));
        // Two pixels right of the 3-pixel outline: cladding grey, unless that is already the interface.
        if (c.cx + 3 < 249) {
            EXPECT_EQ(figure.image.pixelColor(c.cx + 3, 250), QColor(128, 128, 128));
        }
        // Two pixels left: the coolant gradient has almost reached grey.
        EXPECT_TRUE(Near(figure.image.pixelColor(c.cx - 3, 250), QColor(128, 128, 128), 20))
            << Describe(figure.image.pixelColor(c.cx - 3, 250));
    }
}

TEST(GeometryFigure, IncompleteOrUndefinedGeometryShowsInvalidGeometry) {
    struct Case {
        const char* name;
        PlantData plant;
    };
    const Case cases[] = {
        {"empty height", Plant("2000", "200", "5", "")},
        {"empty radius", Plant("", "200", "5", "4000")},
        {"empty base", Plant("2000", "", "5", "4000")},
        {"empty cladding", Plant("2000", "200", "", "4000")},
        {"base 0", Plant("2000", "0", "5", "4000")},
        {"base and cladding 0", Plant("2000", "0", "0", "4000")},
        {"overflowing ratio", Plant("2000", "1e-300", "1e300", "4000")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DrawnFigure figure = Draw(c.plant);
        ASSERT_EQ(figure.texts.size(), 3u);
        EXPECT_EQ(figure.texts[0].Text, "C");
        EXPECT_EQ(figure.texts[1].Text, "L");
        EXPECT_EQ(figure.texts[2].Text, "Invalid Geometry");
        EXPECT_EQ(figure.image.pixelColor(135, 200), QColor(255, 255, 255));
        EXPECT_EQ(figure.image.pixelColor(350, 200), QColor(255, 255, 255));
        // The dash-dot axis is still drawn from y 30 down.
        EXPECT_GT(InkCount(figure.image, QRect(20, 30, 1, 270)), 100);
    }
}

TEST(GeometryFigure, SavesAPngOfFiveHundredByThreeHundredAndReportsFailure) {
    test::ScratchFolder folder;
    const PlantData plant = Plant("2000", "200", "5", "4000");
    QImage image;
    const std::string path = folder.File("plant.png");
    ASSERT_TRUE(SaveGeometryFigure(path, plant, &image));
    EXPECT_EQ(image.size(), QSize(500, 300));
    const std::string bytes = test::ReadFile(path);
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    QImageReader reader(QString::fromStdString(path));
    EXPECT_EQ(reader.format(), QByteArray("png"));
    const QImage read = reader.read();
    EXPECT_EQ(read.size(), QSize(500, 300));
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), image);
    EXPECT_EQ(image, Draw(plant).image);

    QImage failed;
    const struct {
        const char* name;
        std::string path;
    } failures[] = {{"missing folder", folder.File("missing/plant.png")},
                    {"unknown extension", folder.File("plant.unknownformat")},
                    {"no extension", folder.File("plant")},
                    {"empty path", ""}};
    for (const auto& f : failures) {
        SCOPED_TRACE(f.name);
        EXPECT_FALSE(SaveGeometryFigure(f.path, plant, &failed));
        EXPECT_EQ(failed.size(), QSize(500, 300));  // the picture is still there for the caller
        if (!f.path.empty()) {
            EXPECT_FALSE(QFile::exists(QString::fromStdString(f.path)));
        }
    }
}

// The format follows the extension, whatever its case; the PNG bytes in memory decode to the same picture.
TEST(SaveBitmapAsImage, FormatFollowsTheExtension) {
    test::ScratchFolder folder;
    const QImage image = RenderGeometryFigure(Plant("2000", "200", "5", "4000"));
    struct Case {
        const char* name;
        std::string magic;
    };
    const Case cases[] = {{"a.png", std::string("\x89PNG", 4)}, {"b.PNG", std::string("\x89PNG", 4)}, {"c.bmp", "BM"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SaveBitmapAsImage(folder.File(c.name), image));
        EXPECT_EQ(test::ReadFile(folder.File(c.name)).substr(0, c.magic.size()), c.magic);
        EXPECT_EQ(QImage(QString::fromStdString(folder.File(c.name))).convertToFormat(QImage::Format_RGB32), image);
    }
    const QByteArray png = EncodePng(image);
    EXPECT_TRUE(png.startsWith(QByteArray("\x89PNG", 4)));
    EXPECT_EQ(QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32), image);
}

TEST(GradientFill, CornersAreExactAndTheFillIsLinear) {
    QImage image = WhiteImage(120, 60);
    FigureCanvas canvas(image);
    // Horizontal gradient from white at x 10 to black at x 110.
    GradientFillQuad(canvas, {QPoint(10, 10), QPoint(110, 10), QPoint(110, 50), QPoint(10, 50)},
                     {QColor(255, 255, 255), QColor(0, 0, 0), QColor(0, 0, 0), QColor(255, 255, 255)});
    canvas.End();
    for (int x : {10, 11, 35, 60, 85, 109}) {
        for (int y : {10, 30, 49}) {
            const double value = 255.0 * (1.0 - (x - 10) / 100.0);
            const int expected = static_cast<int>(std::floor(value + 0.5));
            const QColor actual = image.pixelColor(x, y);
            EXPECT_TRUE(Near(actual, QColor(expected, expected, expected), 1))
                << x << "," << y << " " << Describe(actual) << " expected " << expected;
        }
    }
    // [x0, x1) x [y0, y1), as a block fill: nothing right of or below the far corners.
    EXPECT_EQ(InkCount(image, QRect(110, 0, 10, 60)), 0);
    EXPECT_EQ(InkCount(image, QRect(0, 50, 120, 10)), 0);
    EXPECT_EQ(InkCount(image, QRect(0, 0, 120, 10)), 0);

    QImage corners = WhiteImage(40, 40);
    FigureCanvas cornerCanvas(corners);
    GradientFillTriangle(cornerCanvas, {QPoint(2, 2), QPoint(30, 5), QPoint(8, 35)},
                         {QColor(200, 10, 30), QColor(0, 250, 0), QColor(0, 0, 255)});
    cornerCanvas.End();
    EXPECT_EQ(corners.pixelColor(2, 2), QColor(200, 10, 30));
}

// Two triangles of a quad cover each pixel of it, with no gap along the shared diagonal and nothing outside.
TEST(GradientFill, QuadsCoverTheirPixelsWithoutGaps) {
    struct Case {
        QPoint p0, p1, p2, p3;
        int expected;  // pixels inside
    };
    const Case cases[] = {
        {QPoint(3, 4), QPoint(40, 4), QPoint(40, 29), QPoint(3, 29), 37 * 25},
        {QPoint(0, 0), QPoint(1, 0), QPoint(1, 50), QPoint(0, 50), 50},
        {QPoint(5, 5), QPoint(5, 5), QPoint(5, 5), QPoint(5, 5), 0},
        {QPoint(10, 20), QPoint(10, 20), QPoint(30, 20), QPoint(30, 20), 0},
    };
    for (const Case& c : cases) {
        QImage image = WhiteImage(64, 64);
        FigureCanvas canvas(image);
        const QColor grey(100, 100, 100);
        GradientFillQuad(canvas, {c.p0, c.p1, c.p2, c.p3}, {grey, grey, grey, grey});
        canvas.End();
        EXPECT_EQ(InkCount(image, image.rect()), c.expected);
    }
}

TEST(GradientFill, HonoursTheClipAndHugeCoordinates) {
    QImage image = WhiteImage(50, 50);
    FigureCanvas canvas(image);
    canvas.SetClip(QRect(10, 10, 20, 20));
    const QColor red(255, 0, 0);
    GradientFillQuad(canvas, {QPoint(-1000000, -1000000), QPoint(1000000, -1000000), QPoint(1000000, 1000000),
                              QPoint(-1000000, 1000000)},
                     {red, red, red, red});
    canvas.End();
    EXPECT_EQ(InkCount(image, image.rect()), 400);
    EXPECT_EQ(image.pixelColor(10, 10), red);
    EXPECT_EQ(image.pixelColor(29, 29), red);
    EXPECT_EQ(image.pixelColor(30, 30), QColor(255, 255, 255));
}

TEST(FigureText, RotatedTextRunsUpwardsCentredInItsRectangle) {
    QImage image = WhiteImage(100, 200);
    FigureCanvas canvas(image);
    DrawTextInRect(canvas, QRect(20, 20, 60, 160), "胴部高さ 4000mm", 90, false, true);
    DrawTextInRect(canvas, QRect(0, 0, 100, 200), "", 90, false, true);
    canvas.End();
    ASSERT_EQ(canvas.Texts().size(), 1u);
    const FigureText& t = canvas.Texts()[0];
    const QSize measured = MeasureLabel("胴部高さ 4000mm", true);
    EXPECT_EQ(t.Box.size(), measured);
    EXPECT_GT(measured.height(), 3 * measured.width());
    EXPECT_EQ(measured.width(), QFontMetrics(FigureFont(90)).height());
    EXPECT_LE(std::abs(t.Box.center().x() - 50), 1);
    EXPECT_LE(std::abs(t.Box.center().y() - 100), 1);
    // All the ink lies in the recorded box.
    const int ink = InkCount(image, image.rect());
    EXPECT_GT(ink, 50);
    EXPECT_EQ(InkCount(image, t.Box.adjusted(-1, -1, 1, 1)), ink);
    EXPECT_EQ(MeasureLabel("", false), QSize(0, 0));
    EXPECT_EQ(MeasureLabel("", true), QSize(0, 0));
}

TEST(FigureText, DimensionLineLabelsSitTenPixelsAboveTheLine) {
    QImage image = WhiteImage(300, 100);
    FigureCanvas canvas(image);
    DrawDimensionLine(canvas, QPoint(40, 60), QPoint(240, 60), true, "母材厚さ 200mm");
    canvas.End();
    ASSERT_EQ(canvas.Texts().size(), 1u);
    const QRect box = canvas.Texts()[0].Box;
    EXPECT_LE(std::abs(box.center().x() - 140), 1);
    EXPECT_LE(std::abs(box.center().y() - 50), 1);
    // Arrowheads at both ends: strokes to (x1 - 10, y1 +- 5) and (x0 + 10, y0 +- 5).
    for (QPoint p : {QPoint(230, 55), QPoint(230, 65), QPoint(50, 55), QPoint(50, 65), QPoint(140, 60)})
        EXPECT_EQ(image.pixelColor(p), QColor(0, 0, 0)) << p.x() << "," << p.y();
}

}  // namespace
}  // namespace vorlik
