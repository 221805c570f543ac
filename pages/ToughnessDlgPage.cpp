#include "pages/ToughnessDlgPage.h"

#include <QCheckBox>
#include <QPainter>
#include <span>

#include "analysis/Toughness.h"
#include "pages/FigurePanel.h"
#include "figures/FigureCanvas.h"
#include "figures/ToughnessGraph.h"
#include "core/VorlikApp.h"

namespace vorlik {

namespace {

struct ParameterEdit {
    int id;
    const char* label;
    int index;  // kic_param (2000-2008) or kia_param (2009-2012)
    int x;      // dialog units of the edit; its label stands 12 units to its left
    int y;
};

const ParameterEdit kKicEdits[] = {
    {2000, "A1", 0, 16, 12}, {2001, "A2", 1, 68, 12},  {2002, "A3", 2, 120, 12},
    {2003, "B1", 4, 16, 28}, {2004, "B2", 5, 68, 28},  {2005, "B3", 6, 120, 28},
    {2006, "C1", 8, 16, 44}, {2007, "C2", 9, 68, 44},  {2008, "C3", 10, 120, 44},
};

const ParameterEdit kKiaEdits[] = {
    {2009, "M1", 0, 16, 172}, {2010, "M2", 1, 68, 172}, {2011, "M3", 2, 120, 172}, {2012, "σ", 4, 16, 188},
};

// Parameters whose texts must all be given before a band is drawn.
constexpr int kKicRequired[] = {0, 1, 2, 4, 5, 6, 8};
constexpr int kKiaRequired[] = {0, 1, 2, 4};

const char kTemperatureTitle[] = "温度（℃）";

MaterialData& Base() { return theApp.InputDocument.materials.base; }
MaterialData& Weld() { return theApp.InputDocument.materials.weld; }

void ToggleFlag(int& flag) { flag = flag == 0 ? 1 : 0; }

}  // namespace

CToughnessDlgPage::CToughnessDlgPage(PageHost* host, QWidget* parent) : CTemplateDlgPage(kDialogId, host, parent) {
    // Both frames 4 units taller than 152, down to the page's bottom, so that the graphs drawn beside them
    // are tall enough for the KIa axis title between the range labels.
    AddGroup(1021, "破壊靭性", 0, 0, 160, 156);
    for (const ParameterEdit& edit : kKicEdits) {
        AddLabel(-1, edit.label, edit.x - 12, edit.y + 2, 12, 12);
        AddEdit(edit.id, edit.x, edit.y, 36, 12, Qt::AlignRight);
    }
    auto* wps = AddCheck(2014, " WPS を考慮しない。", 4, 80, 150, 16);
    auto* ace = AddCheck(2015, " ACE モデルを考慮しない。", 4, 96, 150, 16);
    auto* deepest = AddCheck(2016, " 内部亀裂の最深点を考慮しない", 4, 112, 150, 16);
    connect(wps, &QCheckBox::clicked, this, [this]() { ToggleWps(); });
    connect(ace, &QCheckBox::clicked, this, [this]() { ToggleAceModel(); });
    connect(deepest, &QCheckBox::clicked, this, [this]() { ToggleDeepestPoint(); });
    AddGroup(1022, "亀裂伝播停止破壊靭性", 0, 160, 160, 156);
    for (const ParameterEdit& edit : kKiaEdits) {
        AddLabel(-1, edit.label, edit.x - 12, edit.y + 2, 12, 12);
        AddEdit(edit.id, edit.x, edit.y, 36, 12, Qt::AlignRight);
    }
    EditingControlId = 0;
}

std::string CToughnessDlgPage::EditChangeLine(int id) const {
    if (id >= 2000 && id <= 2008) return "破壊靭性パラメータを変更しました。";
    if (id >= 2009 && id <= 2012) return "亀裂伝播停止破壊靭性パラメータを変更しました。";
    return std::string();
}

void CToughnessDlgPage::ExchangeControls(int revert) {
    ExchangeKicParameters(revert);
    ExchangeKiaParameters(revert);
    const MaterialData& base = Base();
    const int enable = InputEnabled();
    SetCheckAndEnable(revert, enable, 2014, base.WpsNotUsed);
    SetCheckAndEnable(revert, enable && base.WpsNotUsed == 0 ? 1 : 0, 2015, base.AceNotUsed);
    SetCheckAndEnable(revert, enable, 2016, base.Point2NotUsed);
    DrawKicGraph();
    DrawKiaGraph();
}

void CToughnessDlgPage::ExchangeKicParameters(int revert) {
    for (const ParameterEdit& edit : kKicEdits) {
        const std::string text = ExchangeNumberBox(revert, InputEnabled(), edit.id, Base().kic_param[edit.index], "%g");
        // Only the box typed into is stored: the others keep their exact values.
        if (revert == 0 && StoresEdit(edit.id)) {
            Base().SetKicParameter(edit.index, text);
            Weld().SetKicParameter(edit.index, text);
        }
    }
}

void CToughnessDlgPage::ExchangeKiaParameters(int revert) {
    for (const ParameterEdit& edit : kKiaEdits) {
        const std::string text = ExchangeNumberBox(revert, InputEnabled(), edit.id, Base().kia_param[edit.index], "%g");
        if (revert == 0 && StoresEdit(edit.id)) {
            Base().SetKiaParameter(edit.index, text);
            Weld().SetKiaParameter(edit.index, text);
        }
    }
}

void CToughnessDlgPage::DrawKicGraph() {
    KicMedian.ResetTable();
    KicLower.ResetTable();
    KicUpper.ResetTable();
    bool complete = true;
    for (int k : kKicRequired) complete = complete && !Base().kic_param[k].ToString("%g").empty();
    if (complete) {
        // The engine's own model: the curves are what a run computes with.
        BandToTables(KicBandCurves(std::span<const double, 12>(Base().KicValues)), KicMedian, KicLower, KicUpper);
    }
    kicGraph_ = ComposeGraph(1021, KicMedian, KicLower, KicUpper, "破壊靭性（MPa√m）");
    update(GraphArea(1021));
}

void CToughnessDlgPage::DrawKiaGraph() {
    KiaMedian.ResetTable();
    KiaLower.ResetTable();
    KiaUpper.ResetTable();
    bool complete = true;
    for (int k : kKiaRequired) complete = complete && !Base().kia_param[k].ToString("%g").empty();
    if (complete) {
        BandToTables(KiaBandCurves(std::span<const double, 12>(Base().KiaValues)), KiaMedian, KiaLower, KiaUpper);
    }
    kiaGraph_ = ComposeGraph(1022, KiaMedian, KiaLower, KiaUpper, "亀裂伝播停止破壊靭性（MPa√m）");
    update(GraphArea(1022));
}

QRect CToughnessDlgPage::GraphArea(int groupId) const { return AreaRightOf(*this, Control(groupId)); }

QImage CToughnessDlgPage::ComposeGraph(int groupId, const XYTable& central, const XYTable& lower,
                                       const XYTable& upper, const std::string& yTitle) const {
    const QRect area = GraphArea(groupId);
    if (area.width() <= 0 || area.height() <= 0) return QImage();
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(QColor(255, 255, 255));
    {
        FigureCanvas canvas(image);
        DrawToughnessGraph(canvas, &central, &lower, &upper, kTemperatureTitle, yTitle, image.rect());
        canvas.End();
    }
    return image;
}

void CToughnessDlgPage::paintEvent(QPaintEvent* event) {
    CTemplateDlgPage::paintEvent(event);
    // One paint context for both graphs; each picture was composed off-screen and is copied in one go.
    QPainter painter(this);
    if (!kicGraph_.isNull()) painter.drawImage(GraphArea(1021).topLeft(), kicGraph_);
    if (!kiaGraph_.isNull()) painter.drawImage(GraphArea(1022).topLeft(), kiaGraph_);
}

void CToughnessDlgPage::resizeEvent(QResizeEvent* event) {
    CTemplateDlgPage::resizeEvent(event);
    DrawKicGraph();
    DrawKiaGraph();
}

void CToughnessDlgPage::ToggleWps() {
    ToggleFlag(Base().WpsNotUsed);
    ToggleFlag(Weld().WpsNotUsed);
    AppendChangeLog("WPS 未使用フラグを変更しました。");
    UpdateControls(1);
}

void CToughnessDlgPage::ToggleAceModel() {
    ToggleFlag(Base().AceNotUsed);
    ToggleFlag(Weld().AceNotUsed);
    AppendChangeLog("ACE モデル未使用フラグを変更しました。");
    UpdateControls(1);
}

void CToughnessDlgPage::ToggleDeepestPoint() {
    ToggleFlag(Base().Point2NotUsed);
    ToggleFlag(Weld().Point2NotUsed);
    AppendChangeLog("内部亀裂最深点未考慮フラグを変更しました。");
    UpdateControls(1);
}

}  // namespace vorlik
