#pragma once
// The drawing target of every figure and graph: an RGB32 image with a painter on it (no antialiasing), an
// optional clip rectangle that the per-pixel fills honour too, and the list of texts drawn, so that a test or
// a caller can read what a figure says without reading glyphs.
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <string>
#include <vector>

namespace vorlik {

// One text as drawn: its content and the rectangle it occupies (rotated texts: the rotated extent).
struct FigureText {
    std::string Text;
    QRect Box;
    bool Rotated = false;
};

class FigureCanvas {
public:
    // Paints on `image` (kept by reference; must be Format_RGB32 or Format_ARGB32 and outlive the canvas).
    explicit FigureCanvas(QImage& image);
    ~FigureCanvas();
    FigureCanvas(const FigureCanvas&) = delete;
    FigureCanvas& operator=(const FigureCanvas&) = delete;

    QPainter& Painter() { return painter_; }
    QImage& Image() { return image_; }

    // Limits all further drawing, per-pixel fills included, to `clip` (within the image).
    void SetClip(const QRect& clip);
    void ClearClip();
    // The region per-pixel fills may write: the clip within the image bounds.
    QRect WritableRect() const;

    // Texts in the order drawn.
    const std::vector<FigureText>& Texts() const { return texts_; }
    void RecordText(const std::string& text, const QRect& box, bool rotated);
    // True when a text equal to `text` was drawn.
    bool HasText(const std::string& text) const;
    void ClearTexts() { texts_.clear(); }

    // Finishes painting; the image is then complete. Called by the destructor when not called before.
    void End();

private:
    QImage& image_;
    QPainter painter_;
    QRect clip_;
    bool clipped_ = false;
    std::vector<FigureText> texts_;
};

// The figure face: "MS ゴシック" stands for the installed IPA Gothic; size in tenths of a point at 96 dpi
// (90 = 9 point = 12 pixels, 120 = 12 point = 16 pixels).
QFont FigureFont(int tenthsOfPoint, bool italic = false);

// Pixel position of a value on an axis, clamped in floating point first so that a huge, infinite or NaN
// position never reaches an integer conversion (NaN gives 0). Rounds down.
int ClampToPixel(double position);

}  // namespace vorlik
