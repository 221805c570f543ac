// The distribution preview: its draws, statistics, labels and bars, and that it never touches the run's
// engine.
#include <QFile>
#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <numeric>

#include "../../TestSupport.h"
#include "FigureTestSupport.h"
#include "figures/DistributionPreview.h"
#include "random/RandomEngine.h"
#include "core/VorlikApp.h"

namespace vorlik {
namespace {

using test::Describe;
using test::Near;
using test::WhiteImage;

struct Preview {
    DistributionPreviewResult result;
    QImage image;
    std::vector<FigureText> texts;
};

Preview Draw(const std::string& text, const std::string& maximum = "", const std::string& minimum = "",
             const std::string& message = "", bool latinHypercube = false) {
    Preview p{{}, WhiteImage(350, 300), {}};
    FigureCanvas canvas(p.image);
    p.result = DrawDistributionPreview(canvas, text, maximum, minimum, message, p.image.rect(), latinHypercube);
    canvas.End();
    p.texts = canvas.Texts();
    return p;
}

std::vector<std::string> TextsOf(const Preview& p) {
    std::vector<std::string> texts;
    for (const FigureText& t : p.texts) texts.push_back(t.Text);
    return texts;
}

int BlueCount(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() == 0 && c.green() == 0 && c.blue() >= 192) ++count;
        }
    return count;
}

TEST(DistributionPreview, FixedValueFillsOneBinWithItsStatistics) {
    for (const char* text : {"fix 5 --", "Fixed  5 0.0", "fix 5"}) {
        SCOPED_TRACE(text);
        const Preview p = Draw(text);
        EXPECT_EQ(p.result.Shown, "");
        EXPECT_EQ(p.result.DrawCount, 100000);
        EXPECT_EQ(p.result.Accepted, 100000);
        const int middle = p.result.Bins[24] + p.result.Bins[25];
        EXPECT_EQ(middle, 100000);
        EXPECT_EQ(p.result.LargestBin, 100000);
        const std::vector<std::string> labels = {"平均値：5", "標準偏差：0", "最大値：5", "最小値：5",
                                                 "サンプリング成功率：100%"};
        EXPECT_EQ(p.result.Labels, labels);
        std::vector<std::string> drawn = TextsOf(p);
        std::sort(drawn.begin(), drawn.end());
        std::vector<std::string> sorted = labels;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(drawn, sorted);
    }
}

TEST(DistributionPreview, TallestBarRunsFromBlueAtItsFootToDarkBlueAtItsTop) {
    const Preview p = Draw("nor 10 2");
    const PlotFrame& f = p.result.Frame;
    ASSERT_GT(f.B - f.T, 100);
    const int k = static_cast<int>(std::max_element(p.result.Bins.begin(), p.result.Bins.end()) - p.result.Bins.begin());
    const double w = (f.R - f.L) / 50.0;
    const int x = f.L + static_cast<int>(std::floor(k * w)) + 1;
    const QColor foot = p.image.pixelColor(x, f.B - 1);
    const QColor top = p.image.pixelColor(x, f.T);
    EXPECT_TRUE(Near(foot, QColor(0, 0, 255), 2)) << Describe(foot);
    EXPECT_TRUE(Near(top, QColor(0, 0, 192), 2)) << Describe(top);
    // Each bar's height is its count against the largest, on the frame's scale.
    for (int bin : {k - 8, k - 4, k + 4}) {
        const int bx = f.L + static_cast<int>(std::floor(bin * w)) + 1;
        const int expectedTop =
            f.B - static_cast<int>(std::floor(static_cast<double>(p.result.Bins[bin]) / p.result.LargestBin * (f.B - f.T)));
        if (expectedTop < f.B) {
            EXPECT_NE(p.image.pixelColor(bx, expectedTop), QColor(255, 255, 255)) << bin;
        }
        EXPECT_EQ(p.image.pixelColor(bx, expectedTop - 1), QColor(255, 255, 255)) << bin;
    }
    EXPECT_EQ(std::accumulate(p.result.Bins.begin(), p.result.Bins.end(), 0), p.result.Accepted);
}

TEST(DistributionPreview, SuccessRateOfATruncatedNormal) {
    struct Case {
        const char* name;
        std::string maximum;
        bool latinHypercube;
        double low, high;
    };
    const Case cases[] = {
        {"plain, maximum at the mean", "0", false, 49.0, 51.0},
        {"Latin hypercube, maximum at the mean", "0", true, 99.9, 100.0},
        {"plain, no limit", "", false, 100.0, 100.0},
        {"Latin hypercube, six deviations below", "-6", true, 99.9, 100.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Preview p = Draw("nor 0 1", c.maximum, "", "", c.latinHypercube);
        EXPECT_EQ(p.result.Shown, "");
        EXPECT_GE(p.result.SuccessRate, c.low);
        EXPECT_LE(p.result.SuccessRate, c.high);
        EXPECT_EQ(p.result.SuccessRate, p.result.Accepted / 100000.0 * 100.0);
        EXPECT_LE(p.result.Maximum, c.maximum.empty() ? 10.0 : std::atof(c.maximum.c_str()));
    }
    const Preview failure = Draw("nor 0 1", "-6");
    EXPECT_EQ(failure.result.Shown, "SAMPLING FAILURE");
    EXPECT_EQ(TextsOf(failure), std::vector<std::string>{"SAMPLING FAILURE"});
    EXPECT_EQ(BlueCount(failure.image), 0);
}

// A table draws 25000 times; the engine applies no limits to a table, so every draw is kept.
TEST(DistributionPreview, TableDrawsTwentyFiveThousand) {
    const Preview p = Draw("Table 2 0 1 0.4 2 0.6", "1.5");
    EXPECT_EQ(p.result.DrawCount, 25000);
    EXPECT_EQ(p.result.Accepted, 25000);
    EXPECT_EQ(p.result.Bins[0] + p.result.Bins[49], 25000);
    EXPECT_NEAR(p.result.Bins[0], 10000, 400);
    EXPECT_EQ(p.result.Labels[2], "最大値：2");
    EXPECT_EQ(p.result.Labels[3], "最小値：1");
    EXPECT_EQ(p.result.Labels[4], "サンプリング成功率：100%");
}

TEST(DistributionPreview, MessageInvalidAndFailureAreShownAlone) {
    struct Case {
        const char* text;
        const char* maximum;
        const char* message;
        const char* shown;
    };
    const Case cases[] = {
        {"nor 0 1", "", "NOT USED", "NOT USED"},
        {"nor 1", "", "NOT USED", "NOT USED"},
        {"garbage", "", "READ FROM FILE", "READ FROM FILE"},
        {"nor 1", "", "", "INVALID"},
        {"", "", "", "INVALID"},
        {"nor 0 -1", "", "", "INVALID"},
        {"uni 2 1", "", "", "INVALID"},
        {"Table 1000000000 0", "", "", "INVALID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.message);
        const Preview p = Draw(c.text, c.maximum, "", c.message);
        EXPECT_EQ(p.result.Shown, c.shown);
        EXPECT_EQ(TextsOf(p), std::vector<std::string>{c.shown});
        EXPECT_EQ(p.result.DrawCount, 0);
        EXPECT_EQ(BlueCount(p.image), 0);
        // The text is centred in the whole picture.
        EXPECT_LE(std::abs(p.texts[0].Box.center().x() - 175), 1);
        EXPECT_LE(std::abs(p.texts[0].Box.center().y() - 150), 1);
    }
}

TEST(DistributionPreview, LognormalShowsTheCoefficientOfVariation) {
    const Preview p = Draw("log 10 0.1");
    EXPECT_NEAR(p.result.StandardDeviation, std::sqrt(std::exp(0.01) - 1.0), 0.002);
    EXPECT_NEAR(p.result.Mean, 10.0 * std::exp(0.005), 0.02);
}

// Values that are not finite or huge are binned in floating point first (the sanitizer build checks this).
TEST(DistributionPreview, NonFiniteAndHugeValuesBinWithoutFault) {
    for (const char* text : {"fix nan --", "fix inf --", "uni -1e308 1e308", "nor 0 1e300"}) {
        SCOPED_TRACE(text);
        const Preview p = Draw(text);
        EXPECT_EQ(std::accumulate(p.result.Bins.begin(), p.result.Bins.end(), 0), p.result.Accepted);
    }
}

TEST(DistributionPreview, NeverAdvancesTheRunsEngine) {
    const RandomEngine before = theApp.RandomEngine;
    const RandomEngine defaultBefore = DefaultRandomEngine();
    Draw("nor 0 1", "0", "", "", true);
    Draw("Table 2 0 1 0.4 2 0.6");
    Draw("wei 10 2");
    EXPECT_TRUE(theApp.RandomEngine == before);
    EXPECT_TRUE(DefaultRandomEngine() == defaultBefore);
}

// Each drawing starts a stream of its own: the histogram of a variable, and its picture, are the same
// whatever previews were drawn before and whatever the size of the area (the page's or the report's).
TEST(DistributionPreview, AVariableGivesTheSameHistogramWhateverWasDrawnBefore) {
    struct Case {
        const char* text;
        const char* maximum;
        bool latinHypercube;
    };
    const Case cases[] = {{"nor 7e-06 1e-06", "", false},
                          {"nor 0 1", "0.5", true},
                          {"Table 2 0 1 0.4 2 0.6", "", false},
                          {"log 10 0.5", "", true},
                          {"wei 10 2", "", false}};
    std::vector<Preview> alone;
    std::vector<QImage> pictures;
    for (const Case& c : cases) {
        alone.push_back(Draw(c.text, c.maximum, "", "", c.latinHypercube));
        pictures.push_back(RenderDistributionPreview(c.text, c.maximum, "", 250, "", c.latinHypercube));
    }
    // Again, after another preview and in the reverse order, and into a larger area.
    Draw("uni 0 1");
    for (size_t i = std::size(cases); i-- > 0;) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.text);
        const Preview again = Draw(c.text, c.maximum, "", "", c.latinHypercube);
        EXPECT_EQ(again.result.Bins, alone[i].result.Bins);
        EXPECT_EQ(again.result.Accepted, alone[i].result.Accepted);
        EXPECT_EQ(again.result.Labels, alone[i].result.Labels);
        EXPECT_TRUE(again.image == alone[i].image);
        EXPECT_TRUE(RenderDistributionPreview(c.text, c.maximum, "", 250, "", c.latinHypercube) == pictures[i]);

        QImage large = WhiteImage(520, 410);
        FigureCanvas canvas(large);
        const DistributionPreviewResult wide =
            DrawDistributionPreview(canvas, c.text, c.maximum, "", "", large.rect(), c.latinHypercube);
        canvas.End();
        EXPECT_EQ(wide.Bins, alone[i].result.Bins);
        EXPECT_EQ(wide.Labels, alone[i].result.Labels);
    }
    // Different variables still draw different histograms.
    EXPECT_NE(alone[0].result.Bins, alone[4].result.Bins);
}

TEST(DistributionPreview, SavesAPictureThreeHundredFiftyWide) {
    test::ScratchFolder folder;
    for (int height : {300, 250}) {
        SCOPED_TRACE(height);
        QImage image;
        const std::string path = folder.File("preview" + std::to_string(height) + ".png");
        ASSERT_TRUE(SaveDistributionPreview(path, "nor 0 1", "", "", height, "", false, &image));
        EXPECT_EQ(image.size(), QSize(350, height));
        QImage read(QString::fromStdString(path));
        EXPECT_EQ(read.size(), QSize(350, height));
        EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), image);
        EXPECT_GT(BlueCount(image), 1000);
    }
    QImage image;
    EXPECT_FALSE(SaveDistributionPreview(folder.File("none/p.png"), "nor 0 1", "", "", 300, "", false, &image));
    EXPECT_EQ(image.size(), QSize(350, 300));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder.File("none/p.png"))));
}

}  // namespace
}  // namespace vorlik
