// The plant figure and the toughness graphs placed on a page: where they go and that they hold exactly
// what the drawing routines draw there.
#include <QTest>
#include <array>
#include <gtest/gtest.h>

#include "analysis/Toughness.h"
#include "model/PlantData.h"
#include "pages/FigurePanel.h"
#include "pages/PageFigures.h"
#include "pages/TemplateDlgPage.h"
#include "figures/ToughnessGraph.h"
#include "random/XYTable.h"

namespace vorlik {
namespace {

class FigurePage : public CTemplateDlgPage {
public:
    FigurePage() : CTemplateDlgPage(111) {
        AddGroup(1021, "", 5, 5, 150, 120);
        AddGroup(1022, "", 5, 150, 150, 120);
        resize(623, 474);
    }
};

QImage Drawn(const QSize& size, const std::function<void(FigureCanvas&, const QRect&)>& draw) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    FigureCanvas canvas(image);
    draw(canvas, image.rect());
    canvas.End();
    return image;
}

TEST(PageFigures, VesselFigureFillsTheAreaBelowItsGroup) {
    FigurePage page;
    PlantData plant;
    for (auto [variable, text] : {std::pair{&plant.body_radius, "2000"}, std::pair{&plant.base_thickness, "200"},
                                  std::pair{&plant.clad_thickness, "5"}, std::pair{&plant.body_height, "4000"}}) {
        variable->Reset(RandomVariableType::Real);
        variable->Set(text);
    }
    PaintGeometryFigure(page, 1021, plant);
    const FigurePanel* panel = FindPanel(page, "geometry");
    ASSERT_NE(panel, nullptr);
    const QRect group = page.Control(1021)->geometry();
    EXPECT_EQ(panel->geometry().left(), group.left() + 8);
    EXPECT_EQ(panel->geometry().width(), group.width() - 16);
    EXPECT_EQ(panel->geometry().top(), group.bottom() + 1 + 8);
    EXPECT_EQ(panel->geometry().bottom() + 1, page.height() - 8);
    EXPECT_TRUE(panel->Image() == Drawn(panel->size(), [&](FigureCanvas& c, const QRect& r) {
                    DrawGeometryFigure(c, plant, r);
                }));
}

TEST(PageFigures, ToughnessGraphsStandRightOfTheirGroups) {
    FigurePage page;
    const std::array<double, 12> kic{13.18, 6.71, 0.0337, 0, 15.88, 42.21, 0.0121, 0, 4, 0, 0, 0};
    XYTable central, lower, upper;
    BandToTables(KicBandCurves(kic), central, lower, upper);
    PaintToughnessGraph(page, 1021, &central, &lower, &upper, "温度（℃）", "破壊靭性（MPa√m）");
    PaintToughnessGraph(page, 1022, nullptr, nullptr, nullptr, "温度（℃）", "亀裂伝播停止破壊靭性（MPa√m）");
    for (int id : {1021, 1022}) {
        SCOPED_TRACE(id);
        const FigurePanel* panel = FindPanel(page, "toughness" + std::to_string(id));
        ASSERT_NE(panel, nullptr);
        const QRect group = page.Control(id)->geometry();
        EXPECT_EQ(panel->geometry().left(), group.right() + 1 + 8);
        EXPECT_EQ(panel->geometry().right() + 1, page.width() - 8);
        EXPECT_EQ(panel->geometry().top(), group.top());
        EXPECT_EQ(panel->geometry().height(), group.height());
    }
    const FigurePanel* kicPanel = FindPanel(page, "toughness1021");
    EXPECT_TRUE(kicPanel->Image() == Drawn(kicPanel->size(), [&](FigureCanvas& c, const QRect& r) {
                    DrawToughnessGraph(c, &central, &lower, &upper, "温度（℃）", "破壊靭性（MPa√m）", r);
                }));
    const FigurePanel* kiaPanel = FindPanel(page, "toughness1022");
    EXPECT_FALSE(kiaPanel->Image() == kicPanel->Image());
}

}  // namespace
}  // namespace vorlik
