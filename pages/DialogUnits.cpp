#include "pages/DialogUnits.h"

namespace vorlik {

int DialogUnitsToPixels(int units) {
    // units * 1.5 rounded half away from zero, in integers.
    const int twice = units * 3;
    return twice >= 0 ? (twice + 1) / 2 : -((-twice + 1) / 2);
}

QRect DialogRect(int x, int y, int width, int height) {
    const int left = DialogUnitsToPixels(x);
    const int top = DialogUnitsToPixels(y);
    const int right = DialogUnitsToPixels(x + width);
    const int bottom = DialogUnitsToPixels(y + height);
    return QRect(left, top, right - left, bottom - top);
}

QRect PageRect(int x, int y, int width, int height) {
    QRect rect = DialogRect(x, y, width, height);
    if (x + width == kPageWidthUnits) rect.setRight(kPageWidthPixels - 1);
    return rect;
}

QFont DialogFont() {
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(12);
    return font;
}

QFont GothicFont(int pointSize) {
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize((pointSize * 4 + 1) / 3);
    return font;
}

}  // namespace vorlik
