#include "pages/EventDlgPage.h"

#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>

#include "core/VorlikApp.h"
#include "pages/DistributionEditor.h"
#include "platform/UiServices.h"

namespace vorlik {

namespace {

const char kDuplicateName[] = "指定の事象名は登録済みです。";
const char kFrequencyUnit[] = "cycles/year";

}  // namespace

CEventDlgPage::CEventDlgPage(PageHost* host, QWidget* parent) : CTemplateDlgPage(kDialogId, host, parent) {
    AddLabel(-1, "事象名", 4, 6, 44, 12);
    AddEdit(1300, 52, 4, 308, 12, Qt::AlignLeft);
    auto* remove = AddButton(1302, "削　除", 364, 4, 48, 12);
    connect(remove, &QPushButton::clicked, this, [this]() { OnBnClickedDeleteEvent(); });

    // The distribution editor at this page's rectangles.
    AddGroup(1028, "発生頻度", 0, 20, 160, 156);
    AddLabel(-1, "分布タイプ", 8, 35, 40, 12);
    auto* kind = AddCombo(1033, DistributionKindCaptions(), 48, 33, kKindComboWidth, 12);
    connect(kind, &QComboBox::activated, this, [this]() { OnDistributionKindChanged(*this, SelectedRow); });
    const int captions[] = {1021, 1022, 1023, 1024};
    const int edits[] = {1034, 1035, 1036, 1037};
    for (int i = 0; i < 4; ++i) {
        AddLabel(captions[i], std::string(), 8, 51 + 16 * i, 36, 12);
        AddEdit(edits[i], 48, 49 + 16 * i, 60, 12, Qt::AlignRight);
    }
    // Units a little wider than the edits leave room for: "cycles/year" in full.
    AddLabel(1027, std::string(), 110, 51, 48, 12);
    AddLabel(1025, std::string(), 110, 83, 48, 12);
    AddLabel(1026, std::string(), 110, 99, 48, 12);
    auto* deleteRow = AddButton(1039, "削　除", 114, 64, 40, 12);
    connect(deleteRow, &QPushButton::clicked, this, [this]() {
        TransientEvent* event = CurrentEvent();
        OnDeleteDistributionRow(*this, event ? &event->event_frequency : nullptr, SelectedRow);
    });
    AddList(1038, 4, 112, 152, 60);
    AddList(1301, 4, 180, 408, 128);

    // What OnInitDialog does.
    EditingControlId = 0;
    SelectedEvent = 0;
    SetupListColumns(1038, {{"数値", 100}, {"確率", 100}});
    SetupListColumns(1301, {{"事象名", 250}, {"分布パラメータ", 140}, {"最大頻度", 100}, {"最小頻度", 100}});
    SelectComboItem(1, 1033, 0);
}

TransientEvent* CEventDlgPage::CurrentEvent() { return theApp.InputDocument.events.GetEvent(SelectedEvent); }

std::string CEventDlgPage::EditChangeLine(int id) const {
    if (id == 1300) return "事象名を変更しました。";
    const TransientEvent* event = theApp.InputDocument.events.GetEvent(SelectedEvent);
    if (!event) return std::string();
    const std::string name = event->FormatName("%s");
    switch (id) {
        case 1034:
        case 1035: return name + "の分布パラメータを変更しました。";
        case 1036: return name + "の最大頻度を変更しました。";
        case 1037: return name + "の最小頻度を変更しました。";
        default: return std::string();
    }
}

void CEventDlgPage::ExchangeControls(int revert) {
    Control(1302)->setEnabled(!ResultsExist());
    ExchangeEventName(revert);
    TransientEvent* event = CurrentEvent();
    // The name the event holds, not the one typed: a refused duplicate leaves the event unnamed.
    const int editable = !ResultsExist() && event && !event->event_name.empty() ? 1 : 0;
    RandomVariable* frequency = event ? &event->event_frequency : nullptr;
    const DistributionTexts texts = ExchangeDistribution(*this, revert, editable, SelectedRow, frequency);
    if (revert == 0 && editable && frequency) StoreDistribution(*frequency, texts);
    const std::string text = frequency ? frequency->ToString("%s %g %g") : std::string();
    const std::string maximum = frequency ? frequency->GetMaxLimitString("%g") : std::string();
    const std::string minimum = frequency ? frequency->GetMinLimitString("%g") : std::string();
    PaintDistributionPreview(*this, text, maximum, minimum, std::string());
    SelectComboItem(editable, 1033, -1);
    UpdateDistributionCaptions(*this, kFrequencyUnit);
    FillEventList();
}

std::string CEventDlgPage::ExchangeEventName(int revert) {
    TransientEvent* event = CurrentEvent();
    if (!event) {
        ExchangeControlText(1, 0, 1300, std::string());
        return std::string();
    }
    const std::string text = ExchangeControlText(revert, InputEnabled(), 1300, revert ? event->FormatName("%s") : "");
    if (revert == 0 && StoresEdit(1300) && !text.empty()) {
        // Compared in the form the name would be stored in, so "A B" meets an existing "A_B".
        const TransientEvent* found = theApp.InputDocument.events.FindEvent(MakeName(text));
        if (!found) {
            event->SetName(text);
        } else if (found != event) {
            AppendChangeLog(kDuplicateName);
            Ui().ShowMessage(kDuplicateName);
        }
    }
    return text;
}

void CEventDlgPage::FillEventList() {
    auto* list = ControlAs<QTreeWidget>(1301);
    if (!list) return;
    list->clear();
    const EventList& events = theApp.InputDocument.events;
    for (int i = 0; i < events.GetCount(); ++i) {
        const TransientEvent& event = *events.GetEvent(i);
        const std::string name = event.FormatName("%s");
        if (name.empty()) {
            SetListRow(1301, i, "NO DATA");
        } else {
            const RandomVariable& frequency = event.event_frequency;
            SetListRow(1301, i, name, ShownText(frequency, RandomVariablePart::Value, "%s %g %g"),
                       ShownText(frequency, RandomVariablePart::MaxLimit, "%g"),
                       ShownText(frequency, RandomVariablePart::MinLimit, "%g"));
        }
    }
    if (!ResultsExist()) SetListRow(1301, events.GetCount(), "ADD DATA");
    list->clearSelection();
    list->setCurrentItem(nullptr);
    if (SelectedEvent >= 0 && SelectedEvent < list->topLevelItemCount())
        list->setCurrentItem(list->topLevelItem(SelectedEvent));
}

void CEventDlgPage::OnListClick(int listId, int row) {
    if (listId == 1301) {
        OnNMClickEventList(row);
    } else if (listId == 1038 && Control(1038)->isEnabled()) {
        TransientEvent* event = CurrentEvent();
        OnDistributionListClick(*this, event ? &event->event_frequency : nullptr, row, SelectedRow);
    }
}

void CEventDlgPage::OnNMClickEventList(int row) {
    EventList& events = theApp.InputDocument.events;
    SelectedEvent = row;
    if (row >= 0 && row == events.GetCount() && !ResultsExist()) {
        events.InsertEvent(row);
        AppendChangeLog("新規事象を追加しました。");
    } else if (TransientEvent* event = CurrentEvent()) {
        const std::string name = event->FormatName("%s");
        AppendChangeLog(name.empty() ? std::string("名称未設定の事象を選択しました。") : name + "を選択しました。");
    }
    SelectedRow = 0;
    update();
    UpdateControls(1);
}

void CEventDlgPage::OnBnClickedDeleteEvent() {
    EventList& events = theApp.InputDocument.events;
    // Nothing selected, nothing deleted: no line claims otherwise.
    if (ResultsExist() || SelectedEvent < 0 || SelectedEvent >= events.GetCount()) return;
    events.RemoveEvent(SelectedEvent);
    if (events.GetCount() == SelectedEvent) --SelectedEvent;
    UpdateControls(1);
    AppendChangeLog("指定のデータを削除しました。");
}

}  // namespace vorlik
