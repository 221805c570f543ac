/*
 * Draws the sampled histogram of a random variable, parsed from text with optional limit texts,
 * into a rectangle of a FigureCanvas, and reports what it drew in a DistributionPreviewResult.
 * DrawDistributionPreview builds and checks the variable, then makes n draws into one static
 * buffer from a freshly seeded engine, plain or Latin hypercube. It computes the mean, deviation
 * and range of the accepted draws, bins them into PreviewBinCount bins, and paints the frame,
 * labels and gradient bars. RenderDistributionPreview wraps this in a PreviewImageWidth-wide image
 * and ends the canvas; SaveDistributionPreview renders and then writes the file.
 */
#include "figures/DistributionPreview.h"

#include <QPen>
#include <algorithm>
#include <cmath>

#include "figures/GeometryFigure.h"
#include "platform/NumberText.h"
#include "random/LatinHypercube.h"
#include "random/RandomVariable.h"

namespace vorlik {

namespace {

// The one sampling buffer, reused by every drawing.
std::vector<double>& SampleBuffer() {
    // Sized for the largest draw count; a drawing never writes past index n - 1, because accepted
    // never exceeds n and n is at most PreviewDrawCount.
    static std::vector<double> buffer(PreviewDrawCount);
    return buffer;
}

// Records the text as the result's Shown text and centres it in rect at 9 points; the caller
// returns right after, so no statistics are filled in.
void ShowAlone(FigureCanvas& canvas, const QRect& rect, DistributionPreviewResult& result,
               const std::string& text) {
    result.Shown = text;
    DrawTextInRect(canvas, rect, text, 90, false, false);
}

}  // namespace

DistributionPreviewResult DrawDistributionPreview(FigureCanvas& canvas, const std::string& text,
                                                  const std::string& maximum, const std::string& minimum,
                                                  const std::string& message, const QRect& rect,
                                                  bool latinHypercube) {
    DistributionPreviewResult result;
    QPainter& painter = canvas.Painter();
    // The rectangle is cleared first, so every outcome, text-only ones included, replaces whatever
    // was drawn there before.
    painter.fillRect(rect, QColor(255, 255, 255));

    // Each drawing has a stream of its own from a fixed start: a picture depends on its variable and the
    // sampling scheme alone, never on the previews drawn before it, so the page, the preview and the report
    // show the same histogram. Anything inside that draws without an engine argument takes this stream too,
    // never the run's.
    RandomEngine engine(kDefaultRandomSeed);
    ScopedRandomEngine bound(engine);
    RandomVariable variable;
    variable.Reset(RandomVariableType::Normal);
    // An empty limit text explicitly clears the matching limit flag rather than leaving it as
    // Reset and Set left it.
    variable.Set(text);
    if (!maximum.empty())
        variable.SetMaxLimit(maximum);
    else
        variable.Flags &= ~static_cast<std::uint32_t>(RandomVariableFlags::MaxLimitSet);
    if (!minimum.empty())
        variable.SetMinLimit(minimum);
    else
        variable.Flags &= ~static_cast<std::uint32_t>(RandomVariableFlags::MinLimitSet);

    // A non-empty message takes precedence over the variable: it is shown alone even when the text
    // parses.
    if (!message.empty()) {
        ShowAlone(canvas, rect, result, message);
        return result;
    }
    // Limits that no random draw of Check reaches still leave a valid distribution: the preview's own draws
    // decide between a histogram (Latin hypercube draws are rescaled between the limits) and
    // "SAMPLING FAILURE".
    const int status = variable.Check(engine, 0);
    // A SamplingFailed status is let through, as explained above; any other non-Ok status, or a
    // variable that prints as empty, is shown as INVALID.
    if ((status != RandomVariableStatus::Ok && status != RandomVariableStatus::SamplingFailed) ||
        variable.ToString().empty()) {
        ShowAlone(canvas, rect, result, "INVALID");
        return result;
    }

    // Table variables get PreviewTableDrawCount draws, all others PreviewDrawCount; DrawCount
    // records the number attempted, not the number accepted.
    const int n = variable.Type == RandomVariableType::Table ? PreviewTableDrawCount : PreviewDrawCount;
    result.DrawCount = n;
    LatinHypercubeStrata strata;
    // Strata are set up only in Latin hypercube mode; otherwise p stays -1 for every draw.
    if (latinHypercube) SetupLatinHypercube(strata, n, 1, engine);

    std::vector<double>& buffer = SampleBuffer();
    int accepted = 0;
    double lowest = 1e10;
    double highest = -1e10;
    double sum = 0.0;
    for (int j = 0; j < n; ++j) {
        const double p = latinHypercube ? LatinHypercubeProbability(strata, 0, j, engine) : -1.0;
        // A rejected draw writes its slot but does not advance accepted, so the next draw
        // overwrites it and the first accepted entries of the buffer hold exactly the accepted
        // values.
        double& slot = buffer[static_cast<size_t>(accepted)];
        if (variable.GetRandom(engine, slot, p) != 1) continue;
        lowest = std::min(lowest, slot);
        highest = std::max(highest, slot);
        sum += slot;
        ++accepted;
    }
    // If all accepted values are equal, the width would be zero and binning would divide by zero;
    // widening by 1e-10 each side puts a constant 5 at (5 - (5 - 1e-10)) / 2e-10 * 50 = 25, the
    // middle bin.
    if (std::fabs(highest - lowest) < 1e-10) {
        lowest -= 1e-10;
        highest += 1e-10;
    }
    result.Accepted = accepted;
    if (accepted == 0) {
        ShowAlone(canvas, rect, result, "SAMPLING FAILURE");
        return result;
    }

    // Population statistics over the accepted draws only: the squares are divided by accepted, not
    // accepted - 1.
    const double mean = sum / accepted;
    double squares = 0.0;
    for (int i = 0; i < accepted; ++i) {
        const double d = buffer[static_cast<size_t>(i)] - mean;
        squares += d * d;
    }
    double deviation = std::sqrt(squares / accepted);
    if (variable.Type == RandomVariableType::Lognormal) deviation /= mean;
    result.Mean = mean;
    result.StandardDeviation = deviation;
    result.Maximum = highest;
    result.Minimum = lowest;
    // Percent of attempted draws that were accepted, e.g. 99000 of 100000 gives 99.
    result.SuccessRate = static_cast<double>(accepted) / n * 100.0;

    const double width = highest - lowest;
    for (int i = 0; i < accepted; ++i) {
        // In floating point first: a NaN or a value off the range never reaches the integer conversion.
        double k = (buffer[static_cast<size_t>(i)] - lowest) / width * PreviewBinCount;
        if (!(k >= 0.0)) k = 0.0;
        // Only the top edge reaches PreviewBinCount: with lowest 0 and highest 10, a value of 10
        // gives k = 50, clamped into bin 49, while 2.5 gives 12.5 and truncates to bin 12.
        if (k > PreviewBinCount - 1) k = PreviewBinCount - 1;
        ++result.Bins[static_cast<size_t>(k)];
    }
    // At least one bin is non-zero here because accepted > 0, so the bar heights below can divide
    // by LargestBin.
    result.LargestBin = *std::max_element(result.Bins.begin(), result.Bins.end());

    const std::string meanText = CFormat("平均値：%g", mean);
    const std::string deviationText = CFormat("標準偏差：%g", deviation);
    const std::string maximumText = CFormat("最大値：%g", highest);
    const std::string minimumText = CFormat("最小値：%g", lowest);
    const std::string rateText = CFormat("サンプリング成功率：%g%%", result.SuccessRate);
    result.Labels = {meanText, deviationText, maximumText, minimumText, rateText};

    // The label sizes set the frame's margins: T leaves room for the rate label above, and B for
    // the mean and deviation rows below. L and R leave half the minimum and maximum label widths,
    // since those labels are centred on the frame's left and right edges.
    const QSize meanSize = MeasureLabel(meanText, false);
    const QSize deviationSize = MeasureLabel(deviationText, false);
    const QSize maximumSize = MeasureLabel(maximumText, false);
    const QSize minimumSize = MeasureLabel(minimumText, false);
    const QSize rateSize = MeasureLabel(rateText, false);
    const int left = rect.left();
    const int top = rect.top();
    const int right = rect.left() + rect.width();
    const int bottom = rect.top() + rect.height();
    const int T = top + rateSize.height() + 2;
    const int B = bottom - meanSize.height() - deviationSize.height() - 4;
    const int L = left + minimumSize.width() / 2 + 2;
    const int R = right - maximumSize.width() / 2 - 2;
    result.Frame = PlotFrame{L, T, R, B};

    painter.save();
    QPen pen(QColor(0, 0, 0));
    pen.setWidth(1);
    painter.setPen(pen);
    painter.drawLine(L, T, R, T);
    painter.drawLine(L, B, R, B);
    painter.drawLine(L, T, L, B);
    painter.drawLine(R, T, R, B);
    painter.restore();

    const int middle = (L + R) / 2;
    // Rate centred above the frame; minimum, mean and maximum on the first row under it at L, the
    // middle and R; deviation on a second row below the mean.
    DrawTextCentredAt(canvas, QPoint(middle, T - rateSize.height() / 2), rateText, 90);
    const int firstLine = B + 2 + meanSize.height() / 2;
    DrawTextCentredAt(canvas, QPoint(L, firstLine), minimumText, 90);
    DrawTextCentredAt(canvas, QPoint(middle, firstLine), meanText, 90);
    DrawTextCentredAt(canvas, QPoint(R, firstLine), maximumText, 90);
    DrawTextCentredAt(canvas, QPoint(middle, B + 2 + meanSize.height() + deviationSize.height() / 2), deviationText,
                      90);

    // Bar edges are floored from k * barWidth, so neighbouring bars share an edge without gaps;
    // with R - L = 300 each bar spans 6 pixels.
    const double barWidth = (R - L) / static_cast<double>(PreviewBinCount);
    const QColor blue(0, 0, 255);
    const QColor darkBlue(0, 0, 192);
    for (int k = 0; k < PreviewBinCount; ++k) {
        const int x0 = L + static_cast<int>(std::floor(k * barWidth));
        const int x1 = L + static_cast<int>(std::floor((k + 1) * barWidth));
        // Heights are proportional to the largest bin: a bin of 200 against a largest of 400 with
        // B - T = 100 tops out at B - 50. An empty bin gives barTop = B, a flat quad that fills
        // nothing.
        const int barTop =
            B - static_cast<int>(std::floor(static_cast<double>(result.Bins[static_cast<size_t>(k)]) /
                                            result.LargestBin * (B - T)));
        // Blue at the base shades to darker blue at the bar top; GradientFillQuad leaves row B and
        // column x1 unfilled, so the bars stop inside the frame's bottom line.
        GradientFillQuad(canvas, {QPoint(x0, B), QPoint(x1, B), QPoint(x1, barTop), QPoint(x0, barTop)},
                         {blue, blue, darkBlue, darkBlue});
    }
    return result;
}

QImage RenderDistributionPreview(const std::string& text, const std::string& maximum, const std::string& minimum,
                                 int height, const std::string& message, bool latinHypercube) {
    // The height is at least 1, so a zero or negative request still yields a valid image; End is
    // called so painting is complete before the image is returned.
    QImage image(PreviewImageWidth, std::max(1, height), QImage::Format_RGB32);
    image.fill(QColor(255, 255, 255));
    FigureCanvas canvas(image);
    DrawDistributionPreview(canvas, text, maximum, minimum, message, image.rect(), latinHypercube);
    canvas.End();
    return image;
}

bool SaveDistributionPreview(const std::string& path, const std::string& text, const std::string& maximum,
                             const std::string& minimum, int height, const std::string& message,
                             bool latinHypercube, QImage* image) {
    // The picture is handed to the caller before saving, so `image` is set even when the write
    // fails.
    const QImage picture = RenderDistributionPreview(text, maximum, minimum, height, message, latinHypercube);
    if (image) *image = picture;
    return SaveBitmapAsImage(path, picture);
}

}  // namespace vorlik
