// Times the figures a page refresh draws, headless, at the sizes the pages give them: the distribution
// preview (100000 draws, plain and Latin hypercube; a table at 25000), the table graph, the vessel figure
// and the two toughness graphs. Each line: median and fastest of the repetitions, in milliseconds.
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "analysis/Toughness.h"
#include "model/PlantData.h"
#include "figures/DistributionPreview.h"
#include "figures/GeometryFigure.h"
#include "figures/TableGraph.h"
#include "figures/ToughnessGraph.h"
#include "random/XYTable.h"

using namespace vorlik;

namespace {

void Time(const char* name, int repetitions, const std::function<void()>& body) {
    body();  // warm-up: fonts, buffers
    std::vector<double> ms;
    for (int i = 0; i < repetitions; ++i) {
        const auto start = std::chrono::steady_clock::now();
        body();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-44s median %8.3f ms   fastest %8.3f ms   (%d runs)\n", name, ms[ms.size() / 2], ms.front(),
                repetitions);
}

QImage Blank(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;

    // The preview area of a distribution page: right of the editor's group box, its height.
    const QRect previewRect(0, 0, 330, 300);
    for (bool lhs : {false, true}) {
        Time(lhs ? "preview Normal 100000 draws, Latin hypercube" : "preview Normal 100000 draws, plain",
             repetitions, [&] {
                 QImage image = Blank(previewRect.width(), previewRect.height());
                 FigureCanvas canvas(image);
                 DrawDistributionPreview(canvas, "nor 0.1 0.01", "0.12", "", "", previewRect, lhs);
             });
    }
    Time("preview Weibull 100000 draws, plain", repetitions, [&] {
        QImage image = Blank(previewRect.width(), previewRect.height());
        FigureCanvas canvas(image);
        DrawDistributionPreview(canvas, "wei 10 2", "", "", "", previewRect, false);
    });
    Time("preview table 25000 draws, plain", repetitions, [&] {
        QImage image = Blank(previewRect.width(), previewRect.height());
        FigureCanvas canvas(image);
        DrawDistributionPreview(canvas, "Table 3 0 0.1 0.2 0.2 0.5 0.3 0.3", "", "", "", previewRect, false);
    });

    XYTable table;
    for (int i = 0; i < 60; ++i) table.AddRow(10.0 * i, 40.0 + 0.05 * i * i);
    Time("table graph, 60 rows, 400 x 330", repetitions, [&] {
        QImage image = Blank(400, 330);
        FigureCanvas canvas(image);
        DrawTableGraph(canvas, table, "温度（℃）", "熱伝導率", image.rect());
    });

    PlantData plant;
    const std::pair<RandomVariable*, const char*> inputs[] = {{&plant.body_radius, "2000"},
                                                              {&plant.base_thickness, "200"},
                                                              {&plant.clad_thickness, "5"},
                                                              {&plant.body_height, "4000"}};
    for (const auto& [variable, text] : inputs) {
        variable->Reset(RandomVariableType::Real);
        variable->Set(text);
    }
    Time("vessel figure, 600 x 330", repetitions, [&] {
        QImage image = Blank(600, 330);
        FigureCanvas canvas(image);
        DrawGeometryFigure(canvas, plant, image.rect());
    });

    const std::array<double, 12> kic{13.18, 6.71, 0.0337, 0, 15.88, 42.21, 0.0121, 0, 4, 0, 0, 0};
    const std::array<double, 12> kia{29.4, 24, 0.0261, 0, 0.18, 0, 0, 0, 0, 0, 0, 0};
    Time("toughness graphs, KIc and KIa, 2 x 420 x 230", repetitions, [&] {
        QImage image = Blank(420, 470);
        FigureCanvas canvas(image);
        XYTable central, lower, upper;
        BandToTables(KicBandCurves(kic), central, lower, upper);
        DrawToughnessGraph(canvas, &central, &lower, &upper, "温度（℃）", "破壊靭性（MPa√m）", QRect(0, 0, 420, 230));
        BandToTables(KiaBandCurves(kia), central, lower, upper);
        DrawToughnessGraph(canvas, &central, &lower, &upper, "温度（℃）", "亀裂伝播停止破壊靭性（MPa√m）",
                           QRect(0, 240, 420, 230));
    });
    return 0;
}
