#include "pages/PostDlgPage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "core/VorlikApp.h"
#include "pages/DialogUnits.h"
#include "model/KeywordFile.h"
#include "platform/NumberText.h"
#include "platform/UiServices.h"
#include "report/MakeReport.h"

namespace vorlik {

namespace {

constexpr int kStatic = -1;  // labels that nothing refers to

const char kEfpyChangedLine[] = "EFPY を変更しました。";
const char kCrackChangedLine[] = "亀裂番号を変更しました。";
const char kSelectedSuffix[] = " を選択しました。";
const char kReportFilter[] = "XLSX ファイル（*.xlsx)|*.xlsx|全て(*.*)|*.*||";

QString ToQ(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

CPostDlgPage::CPostDlgPage(PageHost* host, QWidget* parent) : CTemplateDlgPage(kDialogId, host, parent) {
    EditingHighlightMode = 1;
    // This page's template asks for the dialog font at 8 points (11 pixels) rather than 9.
    QFont font = DialogFont();
    font.setPixelSize(11);
    setFont(font);
    // Until the page is initialised nothing is chosen.
    Selections.EventIndex = -1;
    Selections.PositionIndex = -1;
    Selections.EvaluationEfpy = -1.0;

    const Qt::Alignment label = Qt::AlignLeft | Qt::AlignVCenter;
    AddLabel(kStatic, "事象名", 4, 4, 52, 12, label);
    AddCombo(kEventCombo, {}, 56, 4, 356, 13);
    AddLabel(kStatic, "温度／応力履歴の評価位置", 4, 20, 100, 12, label);
    AddCombo(kPositionCombo, {}, 104, 20, 120, 13);
    AddLabel(kStatic, "温度／応力分布の評価時間", 4, 36, 100, 12, label);
    AddCombo(kTimeCombo, {}, 104, 36, 120, 13);
    AddLabel(kStatic, "評価 EFPY（年）", 4, 52, 52, 12, label);
    AddEdit(kEfpyEdit, 60, 52, 44, 12, Qt::AlignRight);
    AddLabel(kStatic, "/ 48", 108, 52, 52, 12, label);
    AddLabel(kStatic, "亀裂番号", 4, 68, 52, 12, label);
    AddEdit(kCrackEdit, 60, 68, 44, 12, Qt::AlignRight);
    AddLabel(kCrackCountLabel, "", 108, 68, 52, 12, label);
    AddLabel(kStatic, "亀裂種類", 4, 84, 80, 12, label);
    AddLabel(kCrackKindLabel, "", 88, 84, 136, 12, label);
    AddLabel(kStatic, "材料サンプル番号", 4, 100, 80, 12, label);
    AddLabel(kSampleLabel, "", 88, 100, 136, 12, label);
    AddButton(kReportButton, "報告書作成", 164, 52, 60, 32);

    // A drop-down list of 248 dialog units shows about twenty entries and scrolls beyond.
    for (int id : {kEventCombo, kPositionCombo, kTimeCombo}) {
        auto* combo = ControlAs<QComboBox>(id);
        combo->setMaxVisibleItems(20);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    connect(ControlAs<QComboBox>(kEventCombo), &QComboBox::activated, this, [this] { OnCbnSelchangeEvent(); });
    connect(ControlAs<QComboBox>(kPositionCombo), &QComboBox::activated, this,
            [this] { OnCbnSelchangePosition(); });
    connect(ControlAs<QComboBox>(kTimeCombo), &QComboBox::activated, this, [this] { OnCbnSelchangeTime(); });
    connect(ControlAs<QPushButton>(kReportButton), &QPushButton::clicked, this, [this] { OnBnClickedReport(); });
    SetNumberRule(kCrackEdit, NumberRule::Count);
    SetNumberRule(kEfpyEdit, NumberRule::Real);

    resize(DialogRect(0, 0, 416, 316).size());
    OnInitDialog();
}

void CPostDlgPage::OnInitDialog() {
    EditingControlId = 0;
    Selections.EventIndex = 0;
    Selections.TimeIndex = 0;
    Selections.PositionIndex = 0;
    Selections.CrackNumber = 1;
    Selections.EvaluationEfpy = kLastEvaluationEfpy;
    for (int id : {kEventCombo, kPositionCombo, kTimeCombo}) {
        auto* combo = ControlAs<QComboBox>(id);
        const QSignalBlocker quiet(combo);
        combo->clear();
    }
    for (int id : {kCrackEdit, kEfpyEdit}) ExchangeControlText(1, 0, id, std::string());
    UpdateControls(1);
}

bool CPostDlgPage::PageEnabled() const { return ResultsExist() && !AnalysisRunning(); }

bool CPostDlgPage::EventChosen() const {
    return PageEnabled() && IsValidIndex(Selections.EventIndex, theApp.InputDocument.events.GetCount());
}

int CPostDlgPage::CrackCount() const { return theApp.InputDocument.cracks.InstanceCount; }

void CPostDlgPage::UpdateControls(int revert) {
    CTemplateDlgPage::UpdateControls(revert);
    // A refused text stays as typed for correction.
    if (CommitRefused()) return;
    // The correction settles in one step (with no cracks the crack number rests at 1), so one more
    // refresh shows the corrected values.
    if (EventChosen() && Selections.CorrectCrackAndEfpy(CrackCount())) CTemplateDlgPage::UpdateControls(1);
}

void CPostDlgPage::ExchangeControls(int revert) {
    ExchangeCrackAndEfpy(revert);
    UpdateCrackCaptions();
    FillEventCombo();
    FillPositionCombo();
    FillTimeCombo();
    ExchangeControlText(0, EventChosen() ? 1 : 0, kReportButton, std::string());
}

std::string CPostDlgPage::EditChangeLine(int id) const {
    if (id == kEfpyEdit) return kEfpyChangedLine;
    if (id == kCrackEdit) return kCrackChangedLine;
    return std::string();
}

bool CPostDlgPage::StoresWhileResults(int id) const { return id == kEfpyEdit || id == kCrackEdit; }

void CPostDlgPage::OnEditUpdate(int id) {
    EditingHighlightMode = 1;
    CTemplateDlgPage::OnEditUpdate(id);
}

void CPostDlgPage::ExchangeCrackAndEfpy(int revert) {
    if (!PageEnabled()) {
        // The fields keep their values; the boxes show nothing.
        for (int id : {kCrackEdit, kEfpyEdit}) ExchangeControlText(revert, 0, id, std::string());
        return;
    }
    const std::string crack = ExchangeControlText(revert, 1, kCrackEdit, CFormat("%d", Selections.CrackNumber));
    const std::string efpy =
        ExchangeControlText(revert, 1, kEfpyEdit, CFormat("%g", Selections.EvaluationEfpy));
    if (revert != 0) return;
    // Only whole numbers reach here; an empty box counts as 0, which the correction then moves into range.
    if (StoresEdit(kCrackEdit)) CWholeInt(TrimKeywordText(crack), Selections.CrackNumber);
    if (StoresEdit(kEfpyEdit)) CWholeReal(TrimKeywordText(efpy), Selections.EvaluationEfpy);
}

void CPostDlgPage::UpdateCrackCaptions() {
    const bool enabled = PageEnabled();
    ExchangeControlText(1, 1, kCrackCountLabel, enabled ? CrackCountCaption(CrackCount()) : std::string());
    if (!enabled) return;  // the captions keep what they showed
    std::string kind, sample;
    const bool chosen = CrackCaptions(theApp.InputDocument, Selections.CrackNumber, kind, sample);
    // With no cracks at all none can be chosen: the captions are emptied rather than left describing a
    // crack of earlier results. Otherwise they change only with a valid choice.
    if (chosen || CrackCount() == 0) {
        ExchangeControlText(1, 1, kCrackKindLabel, kind);
        ExchangeControlText(1, 1, kSampleLabel, sample);
    }
}

void CPostDlgPage::FillEventCombo() {
    const EventList& events = theApp.InputDocument.events;
    std::vector<std::string> entries;
    for (int i = 0; i < events.GetCount(); ++i) {
        const TransientEvent* event = events.GetEvent(i);
        entries.push_back(EventEntryText(event ? event->event_name : std::string()));
    }
    FillCombo(kEventCombo, entries, Selections.EventIndex, PageEnabled());
}

void CPostDlgPage::FillPositionCombo() {
    const bool enabled = EventChosen();
    FillCombo(kPositionCombo, enabled ? PositionEntryTexts(theApp.InputDocument, Selections) : std::vector<std::string>(),
              Selections.PositionIndex, enabled);
}

void CPostDlgPage::FillTimeCombo() {
    const bool enabled = EventChosen();
    FillCombo(kTimeCombo, enabled ? TimeEntryTexts(theApp.InputDocument, Selections) : std::vector<std::string>(),
              Selections.TimeIndex, enabled);
}

void CPostDlgPage::FillCombo(int id, const std::vector<std::string>& entries, int index, bool enable) {
    auto* combo = ControlAs<QComboBox>(id);
    {
        const QSignalBlocker quiet(combo);
        combo->clear();
        for (const std::string& entry : entries) combo->addItem(ToQ(entry));
        // The toolkit selects the first entry added; the page shows its own choice, or none.
        combo->setCurrentIndex(IsValidIndex(index, combo->count()) ? index : -1);
    }
    SelectComboItem(enable ? 1 : 0, id, index);
}

void CPostDlgPage::OnComboPick(int id, int& field) {
    auto* combo = ControlAs<QComboBox>(id);
    if (combo->count() == 0) {
        field = -1;
        return;
    }
    field = combo->currentIndex();
    if (field < 0) return;
    AppendChangeLog(combo->currentText().toStdString() + kSelectedSuffix);
    UpdateControls(1);
}

void CPostDlgPage::OnCbnSelchangeEvent() { OnComboPick(kEventCombo, Selections.EventIndex); }
void CPostDlgPage::OnCbnSelchangePosition() { OnComboPick(kPositionCombo, Selections.PositionIndex); }
void CPostDlgPage::OnCbnSelchangeTime() { OnComboPick(kTimeCombo, Selections.TimeIndex); }

void CPostDlgPage::OnBnClickedReport() {
    // The button is disabled otherwise; a report needs results that no run is writing.
    if (!EventChosen()) return;
    // The report shows what the boxes show: what is typed there is taken first, as Return would take it.
    if (!CommitTypedText()) return;
    FileDialogRequest request;
    request.open = false;
    request.filter = kReportFilter;
    request.defaultExtension = "xlsx";
    request.initialFolder = theApp.WorkingDirectory + "/DATA";
    std::string chosen;
    if (!Ui().ChooseFile(request, chosen)) return;
    AppendChangeLog(kReportStartedLine);
    bool made = false;
    // Off the window's thread where there is a window: it goes on painting, with the wait cursor, and shows the
    // sheets' lines.
    Ui().RunBusy([&] { made = MakeReport(ReportTargetPath(chosen), Selections); });
    AppendChangeLog(made ? kReportFinishedLine : kReportFailedLine);
}

}  // namespace vorlik
