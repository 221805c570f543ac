/*
 * Wraps an image and a QPainter active on it, with antialiasing off, and tracks an optional clip
 * rectangle so per-pixel fills can honour it through WritableRect. It also keeps a list of the
 * texts drawn, and supplies the figure font and the pixel clamp used by the graph mappings.
 */
#include "figures/FigureCanvas.h"

#include <algorithm>
#include <cmath>

namespace vorlik {

FigureCanvas::FigureCanvas(QImage& image) : image_(image), painter_(&image) {
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, false);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

FigureCanvas::~FigureCanvas() { End(); }

void FigureCanvas::End() {
    // Guarded so that an explicit End followed by the destructor ends the painter only once.
    if (painter_.isActive()) painter_.end();
}

void FigureCanvas::SetClip(const QRect& clip) {
    clip_ = clip;
    // Stored as well as set on the painter, because per-pixel fills write the image directly and
    // ask WritableRect for their limit.
    clipped_ = true;
    painter_.setClipRect(clip);
}

void FigureCanvas::ClearClip() {
    clipped_ = false;
    painter_.setClipping(false);
}

QRect FigureCanvas::WritableRect() const {
    const QRect all = image_.rect();
    return clipped_ ? all.intersected(clip_) : all;
}

void FigureCanvas::RecordText(const std::string& text, const QRect& box, bool rotated) {
    texts_.push_back({text, box, rotated});
}

bool FigureCanvas::HasText(const std::string& text) const {
    for (const FigureText& t : texts_)
        if (t.Text == text) return true;
    return false;
}

QFont FigureFont(int tenthsOfPoint, bool italic) {
    QFont font(QStringLiteral("IPAGothic"));
    font.setStyleHint(QFont::TypeWriter);
    // Point size at 96 dots per inch, as the dialogs are laid out: 9 pt = 12 px.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(tenthsOfPoint / 10.0 * 96.0 / 72.0))));
    font.setItalic(italic);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

int ClampToPixel(double position) {
    // Far outside any image, yet safe to add image sizes to in int.
    constexpr double kLimit = 1.0e6;
    if (std::isnan(position)) return 0;
    if (position > kLimit) return static_cast<int>(kLimit);
    if (position < -kLimit) return static_cast<int>(-kLimit);
    // Rounds towards negative infinity: -0.5 gives -1, 2.9 gives 2.
    return static_cast<int>(std::floor(position));
}

}  // namespace vorlik
