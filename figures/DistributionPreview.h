#pragma once
// The sampled histogram beside the distribution editor and in the report: draws the variable (with its
// limits and the run's sampling scheme) from an engine of its own, started afresh at seed 5489 for every
// drawing, and shows 50 bars with the statistics of the accepted draws.
#include <QImage>
#include <QRect>
#include <array>
#include <string>
#include <vector>

#include "figures/FigureCanvas.h"
#include "figures/TableGraph.h"
#include "random/RandomEngine.h"

namespace vorlik {

inline constexpr int PreviewBinCount = 50;
inline constexpr int PreviewDrawCount = 100000;
inline constexpr int PreviewTableDrawCount = 25000;
inline constexpr int PreviewImageWidth = 350;

// What one drawing showed.
struct DistributionPreviewResult {
    // The text shown alone instead of the histogram (the message, "INVALID", "SAMPLING FAILURE"); empty
    // when the histogram was drawn.
    std::string Shown;
    int DrawCount = 0;  // draws made
    int Accepted = 0;   // draws inside the limits
    double Mean = 0.0;
    double StandardDeviation = 0.0;  // divided by the mean for a lognormal variable
    double Maximum = 0.0;
    double Minimum = 0.0;
    double SuccessRate = 0.0;  // percent
    std::array<int, PreviewBinCount> Bins{};
    int LargestBin = 0;
    // The five labels in the order mean, standard deviation, maximum, minimum, success rate.
    std::vector<std::string> Labels;
    PlotFrame Frame;  // the histogram's frame
};

// Draws into rect of canvas. latinHypercube: the run's sampling scheme (Latin hypercube when true).
DistributionPreviewResult DrawDistributionPreview(FigureCanvas& canvas, const std::string& text,
                                                  const std::string& maximum, const std::string& minimum,
                                                  const std::string& message, const QRect& rect,
                                                  bool latinHypercube);

// A 350 x height picture of the preview; `image` (optional) receives it even when saving fails. True when
// the file was written.
bool SaveDistributionPreview(const std::string& path, const std::string& text, const std::string& maximum,
                             const std::string& minimum, int height, const std::string& message,
                             bool latinHypercube, QImage* image = nullptr);
QImage RenderDistributionPreview(const std::string& text, const std::string& maximum, const std::string& minimum,
                                 int height, const std::string& message, bool latinHypercube);

}  // namespace vorlik
