#include "pages/TableEditor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "pages/FigurePanel.h"
#include "pages/TemplateDlgPage.h"
#include "figures/TableGraph.h"
#include "model/KeywordFile.h"
#include "platform/NumberText.h"

namespace vorlik {

namespace {

void SetCell(RandomVariable& cell, double value) {
    cell.Type = RandomVariableType::Real;
    cell.Value = value;
    cell.Flags |= RandomVariableFlags::Defined;
}

// The x of a row as the sort compares it: its stored value (0 when it was never set).
double SortValue(const RandomVariable& cell) { return cell.Value; }

// An empty box, or "--" in a distribution's row: the number is not given.
bool NotGiven(const std::string& text) { return text.empty() || text == "--"; }

// The texts a row shows: its cells' texts, or, where a cell keeps the row of a file as read, that row's
// tokens.
struct RowTexts {
    std::string x, y;
    bool xFile = false, yFile = false;
};

RowTexts TextsOfRow(const XYTable& table, int row) {
    RowTexts texts;
    table.GetRowStrings(row, texts.x, texts.y);
    if (row < 0 || row >= table.Count) return texts;
    if (const DamagedField* kept = table.XValues[static_cast<size_t>(row)].DamagedPart(RandomVariablePart::Value)) {
        const std::vector<std::string> tokens = SplitAtBlanks(kept->Text);
        texts.x = Token(tokens, 0);
        texts.y = Token(tokens, 1);
        texts.xFile = texts.yFile = true;
    } else if (const DamagedField* keptY =
                   table.YValues[static_cast<size_t>(row)].DamagedPart(RandomVariablePart::Value)) {
        texts.y = Token(SplitAtBlanks(keptY->Text), 1);
        texts.yFile = true;
    }
    return texts;
}

}  // namespace

std::vector<std::string> SplitAtBlanks(const std::string& text) {
    std::vector<std::string> tokens;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ') ++at;
        if (at >= text.size()) break;
        const size_t begin = at;
        while (at < text.size() && text[at] != ' ') ++at;
        tokens.push_back(text.substr(begin, at - begin));
    }
    return tokens;
}

std::string Token(const std::vector<std::string>& tokens, std::size_t i) { return i < tokens.size() ? tokens[i] : ""; }

std::string ExactNumberText(double value) {
    const std::string shortest = FormatG(value);
    if (!std::isfinite(value) || CAtof(shortest) == value) return shortest;
    for (int digits = 7; digits <= 17; ++digits) {
        const std::string text = CFormat("%.*g", digits, value);
        if (CAtof(text) == value) return text;
    }
    return CFormat("%.17g", value);
}

void ClampSelectedRow(const XYTable& table, int& selectedRow) {
    if (table.Count > 0 && selectedRow >= table.Count - 1) selectedRow = table.Count - 1;
}

bool ApplyTypedRow(XYTable& table, int& selectedRow, const TypedBox& x, const TypedBox& y) {
    const bool selectionValid = selectedRow >= 0 && selectedRow < table.Count;
    if (x.Typed && !NotGiven(x.Text)) {
        const double xValue = CAtof(x.Text);
        // The y that goes with the typed x: the typed one, else what the y box showed, at full precision.
        bool ySet = !NotGiven(y.Text);
        double yValue = CAtof(y.Text);
        if (!y.Typed && selectionValid) {
            const RandomVariable& shown = table.YValues[static_cast<size_t>(selectedRow)];
            ySet = shown.IsDefined();
            yValue = shown.Value;
        }
        int row = table.FindRow(xValue, 0);
        if (row < 0) {
            row = table.Count;
            table.AddRow(xValue, yValue);
        }
        selectedRow = row;
        if (ySet) {
            SetCell(table.XValues[static_cast<size_t>(row)], xValue);
            SetCell(table.YValues[static_cast<size_t>(row)], yValue);
        } else {
            table.SetRowX(xValue, row);
        }
        for (int i = 0; i < table.Count; ++i) {
            for (int j = i + 1; j < table.Count; ++j) {
                if (!table.XValues[static_cast<size_t>(j)].IsDefined()) continue;
                if (SortValue(table.XValues[static_cast<size_t>(i)]) > SortValue(table.XValues[static_cast<size_t>(j)])) {
                    table.SwapRows(i, j);
                    if (selectedRow == i)
                        selectedRow = j;
                    else if (selectedRow == j)
                        selectedRow = i;
                }
            }
        }
        return true;
    }
    if (y.Typed && selectionValid) {
        RandomVariable& cell = table.YValues[static_cast<size_t>(selectedRow)];
        if (NotGiven(y.Text)) {
            cell.Reset(RandomVariableType::Real);
            cell.Flags = 0;
        } else {
            SetCell(cell, CAtof(y.Text));
        }
        return true;
    }
    return false;
}

bool BoxTyped(CTemplateDlgPage& page, int enable, int id) { return enable && page.StoresEdit(id); }

XYTable& EditTableRows(CTemplateDlgPage& page, int write, int enable, int listId, int xEditId, int yEditId,
                       XYTable& table, int& selectedRow, bool* applied) {
    if (applied) *applied = false;
    ClampSelectedRow(table, selectedRow);
    // The two boxes are one group: a commit of one takes the other where it shows a row of a file.
    for (int id : {xEditId, yEditId}) {
        if (id != 0 && !page.HasNumberRule(id)) page.SetNumberRule(id, NumberRule::Real, listId);
    }
    const RowTexts shown = TextsOfRow(table, selectedRow);
    // Blanks around a number are no part of it; a blank box is an empty one.
    const std::string xText = TrimKeywordText(page.ExchangeControlText(write, enable, xEditId, shown.x));
    const std::string yText = TrimKeywordText(page.ExchangeControlText(write, enable, yEditId, shown.y));
    const bool xTyped = BoxTyped(page, enable, xEditId);
    const bool yTyped = BoxTyped(page, enable, yEditId);
    if (write) {
        if (xEditId != 0) page.MarkFileText(xEditId, shown.xFile);
        if (yEditId != 0) page.MarkFileText(yEditId, shown.yFile);
    } else {
        const bool rowOfFile = shown.xFile && selectedRow >= 0 && selectedRow < table.Count;
        const bool replaced = rowOfFile && xTyped && !NotGiven(xText);
        if (replaced) {
            // A typed x replaces a row a file held as read, with the y its box shows.
            table.DeleteRow(selectedRow);
            selectedRow = -1;
        }
        const bool changed = ApplyTypedRow(table, selectedRow, TypedBox{xTyped, xText},
                                           TypedBox{yTyped || replaced, yText});
        if (applied) *applied = changed || replaced;
    }
    if (auto* list = page.ControlAs<QTreeWidget>(listId)) {
        list->setUpdatesEnabled(false);
        list->setEnabled(enable != 0);
        list->clear();
        for (int i = 0; i < table.Count; ++i) {
            const RowTexts row = TextsOfRow(table, i);
            page.SetListRow(listId, i, row.x.empty() ? "NO DATA" : row.x, row.y);
        }
        list->setCurrentItem(nullptr);
        list->clearSelection();
        if (selectedRow >= 0 && selectedRow < list->topLevelItemCount()) {
            list->setCurrentItem(list->topLevelItem(selectedRow));
        }
        list->setUpdatesEnabled(true);
    }
    return table;
}

void HitTestListRow(XYTable* table, int row, int& selectedRow) {
    if (!table) {
        selectedRow = -1;
        return;
    }
    selectedRow = row < 0 ? -1 : row;
    if (selectedRow >= 0 && selectedRow == table->Count) table->InsertRow(selectedRow);
}

std::string TableClipboardText(const XYTable& table) {
    std::string text;
    for (int i = 0; i < table.Count; ++i) {
        if (!table.XValues[static_cast<size_t>(i)].IsDefined() || !table.YValues[static_cast<size_t>(i)].IsDefined())
            continue;
        std::string x;
        std::string y;
        table.GetRowStrings(i, x, y);
        text += x + "\t" + y + "\n";
    }
    return text;
}

std::string CopyTableToClipboard(const XYTable* table) {
    if (!table) return std::string();
    const std::string text = TableClipboardText(*table);
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(QString::fromStdString(text));
    return text;
}

void OnCopyTableRows(CTemplateDlgPage& page, const XYTable* table) {
    if (!table) return;
    CopyTableToClipboard(table);
    page.AppendChangeLog("データをコピーしました。");
}

void OnDeleteTableRow(CTemplateDlgPage& page, XYTable* table, int& selectedRow) {
    const bool deletes = table && selectedRow >= 0 && selectedRow < table->Count;
    if (deletes) table->DeleteRow(selectedRow);
    selectedRow = -1;
    page.update();
    page.UpdateControls(1);
    if (deletes) page.AppendChangeLog("指定のデータを削除しました。");
}

void OnTableListClick(CTemplateDlgPage& page, XYTable* table, int row, int& selectedRow) {
    HitTestListRow(table, row, selectedRow);
    if (selectedRow >= 0) page.AppendChangeLog("選択中のデータを変更しました。");
    page.UpdateControls(1);
}

void PaintTableGraph(CTemplateDlgPage& page, int listId, const XYTable* table, const std::string& xTitle,
                     const std::string& yTitle) {
    const QRect area = AreaRightOf(page, page.Control(listId));
    if (area.width() <= 0 || area.height() <= 0) return;
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(QColor(255, 255, 255));
    {
        FigureCanvas canvas(image);
        const XYTable empty;
        DrawTableGraph(canvas, table ? *table : empty, xTitle, yTitle, image.rect());
    }
    PanelAt(page, "graph" + std::to_string(listId), area).SetImage(image);
}

}  // namespace vorlik
