#include "pages/ControlPlacement.h"

#include "pages/DialogUnits.h"
#include "pages/TemplateDlgPage.h"

namespace vorlik {

void PlaceControls(CTemplateDlgPage& page, std::initializer_list<ControlRect> rects) {
    for (const ControlRect& rect : rects) {
        if (QWidget* control = page.Control(rect.id)) control->setGeometry(PageRect(rect.x, rect.y, rect.width, rect.height));
    }
}

}  // namespace vorlik
