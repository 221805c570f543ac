#include "pages/OperationDlgPage.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "core/VorlikApp.h"
#include "pages/FigurePanel.h"
#include "pages/TableEditor.h"

namespace vorlik {

namespace {

struct History {
    int radioId;
    const char* name;
    XYTable TransientEvent::*table;
    const char* unit;
    int y;      // dialog units
    int width;
};

const History kHistories[] = {
    {1400, "温度履歴", &TransientEvent::time_temperature, "℃", 24, 56},
    {1401, "熱伝達係数履歴", &TransientEvent::time_transfer, "W/m^2/K", 40, 80},
    {1402, "内圧履歴", &TransientEvent::time_pressure, "MPa", 56, 56},
};

}  // namespace

COperationDlgPage::COperationDlgPage(PageHost* host, QWidget* parent) : CTemplateDlgPage(kDialogId, host, parent) {
    AddLabel(-1, "事象名", 4, 6, 44, 12);
    AddLabel(1021, std::string(), 52, 6, 172, 12);
    AddList(1301, 228, 4, 184, 72);
    for (const History& history : kHistories) {
        auto* radio = AddRadio(history.radioId, history.name, 28, history.y, history.width, 12);
        const int id = history.radioId;
        connect(radio, &QRadioButton::clicked, this, [this, id]() { OnHistoryRadio(id); });
    }
    AddGroup(-1, "運転履歴", 0, 76, 416, 232);
    AddLabel(-1, "時間", 8, 91, 36, 12);
    AddEdit(1404, 80, 89, 52, 12, Qt::AlignRight);
    AddLabel(-1, "秒", 136, 91, 40, 12);
    AddLabel(1022, std::string(), 8, 107, 68, 12);
    AddEdit(1405, 80, 105, 52, 12, Qt::AlignRight);
    AddLabel(1023, std::string(), 136, 107, 40, 12);
    auto* remove = AddButton(1032, "削　除", 180, 89, 48, 12);
    connect(remove, &QPushButton::clicked, this,
            [this]() { OnDeleteTableRow(*this, CurrentTable(), SelectedRow); });
    auto* copy = AddButton(1031, "コピー", 180, 105, 48, 12);
    connect(copy, &QPushButton::clicked, this, [this]() { OnCopyTableRows(*this, CurrentTable()); });
    AddLabel(-1, "開始時刻", 244, 91, 36, 12);
    AddEdit(1406, 284, 89, 52, 12, Qt::AlignRight);
    AddLabel(-1, "秒", 340, 91, 40, 12);
    AddLabel(-1, "終了時刻", 244, 107, 36, 12);
    AddEdit(1407, 284, 105, 52, 12, Qt::AlignRight);
    AddLabel(-1, "秒", 340, 107, 40, 12);
    AddList(1403, 4, 121, 128, 183);

    // What OnInitDialog does.
    EditingControlId = 0;
    SelectHistory("温度履歴");
    SelectedEvent = 0;
    SelectedRow = 0;
    SetupListColumns(1301, {{"事象名", 250}});
    SetupListColumns(1403, {{"時間", 70}, {"NO PROFILE", 100}});
}

std::string COperationDlgPage::SelectHistory(const std::string& name) {
    int* flags[] = {&TemperatureSelected, &TransferSelected, &PressureSelected};
    if (!name.empty()) {
        for (int i = 0; i < 3; ++i) *flags[i] = name == kHistories[i].name ? 1 : 0;
        return name;
    }
    for (int i = 0; i < 3; ++i) {
        if (*flags[i]) return kHistories[i].name;
    }
    return std::string();
}

std::string COperationDlgPage::GetHistoryUnit(const std::string& name) {
    for (const History& history : kHistories) {
        if (name == history.name) return history.unit;
    }
    return std::string();
}

TransientEvent* COperationDlgPage::CurrentEvent() { return theApp.InputDocument.events.GetEvent(SelectedEvent); }

XYTable* COperationDlgPage::CurrentTable() {
    TransientEvent* event = CurrentEvent();
    if (!event) return nullptr;
    const int flags[] = {TemperatureSelected, TransferSelected, PressureSelected};
    for (int i = 0; i < 3; ++i) {
        if (flags[i]) return &(event->*kHistories[i].table);
    }
    return nullptr;
}

bool COperationDlgPage::Named() {
    TransientEvent* event = CurrentEvent();
    return event && !event->FormatName("%s").empty();
}

std::string COperationDlgPage::EditChangeLine(int id) const {
    switch (id) {
        case 1404: return "選択事象の時間を変更しました。";
        case 1405: return "選択事象の履歴値を変更しました。";
        case 1406: return "選択事象の開始時刻を変更しました。";
        case 1407: return "選択事象の終了時刻を変更しました。";
        default: return std::string();
    }
}

void COperationDlgPage::ExchangeControls(int revert) {
    const bool named = Named();
    const int editable = named && !ResultsExist() ? 1 : 0;
    XYTable* table = CurrentTable();
    const bool rowDeletable = editable && table && SelectedRow >= 0 && table->Count > 0;
    ExchangeEventTimes(revert, editable);
    const int flags[] = {TemperatureSelected, TransferSelected, PressureSelected};
    for (int i = 0; i < 3; ++i) ExchangeCheck(1, named ? 1 : 0, kHistories[i].radioId, flags[i]);
    TransientEvent* event = CurrentEvent();
    SetItemTextAndEnable(1, 1021, event ? event->FormatName("%s") : std::string());
    FillEventNameList();
    ExchangeHistoryTable(revert, editable);
    Control(1032)->setEnabled(rowDeletable);
    Control(1031)->setEnabled(true);
}

void COperationDlgPage::ExchangeEventTimes(int revert, int editable) {
    TransientEvent* event = CurrentEvent();
    if (!event) {
        ExchangeControlText(1, 0, 1406, std::string());
        ExchangeControlText(1, 0, 1407, std::string());
        return;
    }
    // An unnamed event is locked even though no results exist.
    RandomVariable* times[] = {&event->event_start_time, &event->event_end_time};
    const int ids[] = {1406, 1407};
    for (int i = 0; i < 2; ++i) ExchangeVariable(revert, editable, ids[i], *times[i], "%g");
}

void COperationDlgPage::FillEventNameList() {
    auto* list = ControlAs<QTreeWidget>(1301);
    if (!list) return;
    list->clear();
    const EventList& events = theApp.InputDocument.events;
    for (int i = 0; i < events.GetCount(); ++i) {
        const std::string name = events.GetEvent(i)->FormatName("%s");
        SetListRow(1301, i, name.empty() ? "INVALID DATA" : name);
    }
    list->clearSelection();
    list->setCurrentItem(nullptr);
    if (SelectedEvent >= 0 && SelectedEvent < list->topLevelItemCount())
        list->setCurrentItem(list->topLevelItem(SelectedEvent));
}

void COperationDlgPage::ExchangeHistoryTable(int revert, int editable) {
    XYTable* table = CurrentTable();
    const std::string name = SelectHistory("");
    const std::string unit = GetHistoryUnit(name);
    SetItemTextAndEnable(1, 1022, name);
    SetItemTextAndEnable(1, 1023, unit);
    SetupListColumns(1403, {{"時間", 70}, {name, 100}});
    if (!table) {
        ExchangeControlText(1, 0, 1404, std::string());
        ExchangeControlText(1, 0, 1405, std::string());
        Control(1403)->setEnabled(editable != 0);
        if (FigurePanel* panel = FindPanel(*this, "graph1403")) panel->hide();
        return;
    }
    EditTableRows(*this, revert, editable, 1403, 1404, 1405, *table, SelectedRow);
    PaintTableGraph(*this, 1403, table, "時間 [秒]", name + " [" + unit + "]");
    if (FigurePanel* panel = FindPanel(*this, "graph1403")) panel->show();
}

void COperationDlgPage::OnHistoryRadio(int id) {
    for (const History& history : kHistories) {
        if (history.radioId != id) continue;
        SelectHistory(history.name);
        AppendChangeLog(std::string(history.name) + "を選択しました。");
        update();
        UpdateControls(1);
        return;
    }
}

void COperationDlgPage::OnListClick(int listId, int row) {
    if (listId == 1301) {
        SelectedEvent = row;
        if (TransientEvent* event = CurrentEvent()) {
            const std::string name = event->FormatName("%s");
            AppendChangeLog(name.empty() ? std::string("無効な事象を選択しました。") : name + "を選択しました。");
        }
        update();
        UpdateControls(1);
    } else if (listId == 1403 && Control(1403)->isEnabled()) {
        OnTableListClick(*this, CurrentTable(), row, SelectedRow);
    }
}

}  // namespace vorlik
