#include "pages/FigurePanel.h"

#include <QPainter>

namespace vorlik {

FigurePanel::FigurePanel(QWidget* parent) : QWidget(parent) {
    // The picture covers the whole panel: no background to erase first, so no flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FigurePanel::SetImage(const QImage& image) {
    image_ = image;
    // A panel made while Qt had the page's updates switched off for a moment (sending a hidden page its
    // first resize during a render) keeps them off when the page gets them back, and would never paint.
    if (!updatesEnabled() && parentWidget() && parentWidget()->updatesEnabled())
        setAttribute(Qt::WA_UpdatesDisabled, false);
    update();
}

void FigurePanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
}

FigurePanel& PanelAt(QWidget& page, const std::string& name, const QRect& area) {
    FigurePanel* panel = FindPanel(page, name);
    if (!panel) {
        panel = new FigurePanel(&page);
        panel->setObjectName(QString::fromStdString(name));
        panel->show();
    }
    panel->setGeometry(area);
    return *panel;
}

FigurePanel* FindPanel(const QWidget& page, const std::string& name) {
    return page.findChild<FigurePanel*>(QString::fromStdString(name), Qt::FindDirectChildrenOnly);
}

QRect AreaRightOf(const QWidget& page, const QWidget* control) {
    if (!control) return QRect();
    const QRect box(control->mapTo(&page, QPoint(0, 0)), control->size());
    const int left = box.left() + box.width() + 8;
    const int right = page.width() - 8;
    return QRect(left, box.top(), std::max(0, right - left), box.height());
}

}  // namespace vorlik
