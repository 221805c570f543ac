#include "pages/PageFigures.h"

#include <QImage>
#include <functional>

#include "pages/FigurePanel.h"
#include "pages/TemplateDlgPage.h"
#include "figures/ToughnessGraph.h"

namespace vorlik {

namespace {

void Compose(CTemplateDlgPage& page, const std::string& panel, const QRect& area,
             const std::function<void(FigureCanvas&, const QRect&)>& draw) {
    if (area.width() <= 0 || area.height() <= 0) return;
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(QColor(255, 255, 255));
    {
        FigureCanvas canvas(image);
        draw(canvas, image.rect());
    }
    PanelAt(page, panel, area).SetImage(image);
}

}  // namespace

void PaintGeometryFigure(CTemplateDlgPage& page, int groupId, const PlantData& plant) {
    const QWidget* group = page.Control(groupId);
    if (!group) return;
    const QRect box(group->mapTo(&page, QPoint(0, 0)), group->size());
    const int top = box.top() + box.height() + 8;
    const QRect area(box.left() + 8, top, box.width() - 16, page.height() - 8 - top);
    Compose(page, "geometry", area,
            [&](FigureCanvas& canvas, const QRect& rect) { DrawGeometryFigure(canvas, plant, rect); });
}

void PaintToughnessGraph(CTemplateDlgPage& page, int groupId, const XYTable* central, const XYTable* lower,
                         const XYTable* upper, const std::string& xTitle, const std::string& yTitle) {
    Compose(page, "toughness" + std::to_string(groupId), AreaRightOf(page, page.Control(groupId)),
            [&](FigureCanvas& canvas, const QRect& rect) {
                DrawToughnessGraph(canvas, central, lower, upper, xTitle, yTitle, rect);
            });
}

}  // namespace vorlik
