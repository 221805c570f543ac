#include "pages/DistributionEditor.h"

#include <QComboBox>
#include <QImage>
#include <QSignalBlocker>

#include "pages/FigurePanel.h"
#include "pages/TableEditor.h"
#include "pages/TemplateDlgPage.h"
#include "platform/NumberText.h"
#include "core/VorlikApp.h"
#include "model/KeywordFile.h"

namespace vorlik {

namespace {

namespace Id = DistributionEditorId;

const char kHeldKindProperty[] = "vorlikHeldKind";

struct KindRow {
    const char* keyword;
    const char* caption;
    const char* first;
    const char* second;
    const char* maximum;
    const char* minimum;
    bool firstOn;
    bool secondOn;
    bool limitsOn;
};

const KindRow kKinds[] = {
    {"nor", "正規分布", "算術平均", "標準偏差", "最大値", "最小値", true, true, true},
    {"log", "対数正規分布", "対数平均", "標準偏差", "最大値", "最小値", true, true, true},
    {"wei", "ワイブル分布", "尺度係数", "形状係数", "最大値", "最小値", true, true, true},
    {"exp", "指数分布", "母数", "", "最大値", "最小値", true, false, true},
    {"uni", "一様分布", "", "", "最大値", "最小値", false, false, true},
    {"fix", "固定値", "固定値", "", "", "", true, false, false},
    {"tab", "テーブル", "数値", "確率", "", "", true, true, false},
};

const KindRow* KindOfKeyword(const std::string& keyword) {
    for (const KindRow& row : kKinds)
        if (keyword == row.keyword) return &row;
    return nullptr;
}

const KindRow* KindOfCaption(const std::string& caption) {
    for (const KindRow& row : kKinds)
        if (caption == row.caption) return &row;
    return nullptr;
}

std::string Lower3(const std::string& token) {
    std::string keyword = token.substr(0, 3);
    for (char& c : keyword)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return keyword;
}

std::string OrDashes(const std::string& token) { return token.empty() ? "--" : token; }
// A token of a text form as a box shows it: "--" (not given) as an empty box.
std::string GivenToken(const std::string& token) { return token == "--" ? std::string() : token; }

// The exact texts of the values the variable holds for the four boxes; Held says which it holds. A
// variable left incomplete by a commit holds no parameters (its numbers are those of an older text), but
// it keeps its limits. A Uniform's maximum and minimum are its limits where they are set, otherwise its
// two parameters: the range it draws from.
struct ExactValues {
    std::string first, second, maximum, minimum;
    bool firstHeld = false, secondHeld = false, maximumHeld = false, minimumHeld = false;
};

ExactValues ExactOf(const RandomVariable* v) {
    ExactValues exact;
    if (!v) return exact;
    if (v->IsDefined()) {
        switch (v->Type) {
            case RandomVariableType::Normal:
            case RandomVariableType::Lognormal:
            case RandomVariableType::Weibull:
            case RandomVariableType::Uniform:
                exact.first = ExactNumberText(v->Param1);
                exact.second = ExactNumberText(v->Param2);
                exact.firstHeld = exact.secondHeld = true;
                break;
            case RandomVariableType::Exponential:
                exact.first = ExactNumberText(v->Param1);
                exact.second = "0.0";
                exact.firstHeld = exact.secondHeld = true;
                break;
            case RandomVariableType::Fixed:
                exact.first = ExactNumberText(v->Value);
                exact.second = "0.0";
                exact.firstHeld = exact.secondHeld = true;
                break;
            default:
                break;
        }
    }
    const bool distribution = v->Type >= RandomVariableType::Uniform && v->Type <= RandomVariableType::Exponential;
    const bool uniformRange = v->IsDefined() && v->Type == RandomVariableType::Uniform;
    if (distribution && (v->Flags & RandomVariableFlags::MaxLimitSet)) {
        exact.maximum = ExactNumberText(v->MaxLimit);
        exact.maximumHeld = true;
    } else if (uniformRange) {
        exact.maximum = exact.second;
        exact.maximumHeld = true;
    }
    if (distribution && (v->Flags & RandomVariableFlags::MinLimitSet)) {
        exact.minimum = ExactNumberText(v->MinLimit);
        exact.minimumHeld = true;
    } else if (uniformRange) {
        exact.minimum = exact.first;
        exact.minimumHeld = true;
    }
    return exact;
}

// The token a box gives at a commit: what was typed; else the variable's exact value where it holds one;
// else the text the box shows (while nothing is stored, that is while the box is disabled: nothing).
std::string Resolve(CTemplateDlgPage& page, int enable, bool whole, int id, const std::string& exact, bool held,
                    bool& anyTyped) {
    // Blanks around a token are no part of it; a blank box is an empty one.
    const std::string shown = TrimKeywordText(page.ExchangeControlText(0, enable, id, std::string()));
    const bool typed = BoxTyped(page, enable, id);
    if (enable && (whole || typed)) {
        anyTyped = true;
        return shown;
    }
    if (held) return exact;
    return enable ? shown : std::string();
}

void SetCell(RandomVariable& cell, double value) {
    cell.Type = RandomVariableType::Real;
    cell.Value = value;
    cell.Flags |= RandomVariableFlags::Defined;
}

void ClearCell(RandomVariable& cell) {
    cell.Reset(RandomVariableType::Real);
    cell.Flags = 0;
}

// One (value, probability) pair into the table: an absent value appends an empty row; a value within 1e-10
// of a row's lands on it; rows stay sorted.
void AddPair(XYTable& table, bool valueSet, double value, bool probabilitySet, double probability) {
    if (!valueSet) {
        table.InsertRow(table.Count);
        return;
    }
    const int row = table.FindRow(value, 1);
    SetCell(table.XValues[static_cast<size_t>(row)], value);
    if (probabilitySet)
        SetCell(table.YValues[static_cast<size_t>(row)], probability);
    else
        ClearCell(table.YValues[static_cast<size_t>(row)]);
}

bool IsTableText(const std::string& text) { return Lower3(Token(SplitAtBlanks(text), 0)) == "tab"; }

}  // namespace

const std::vector<std::string>& DistributionKindCaptions() {
    static const std::vector<std::string> captions = [] {
        std::vector<std::string> all;
        for (const KindRow& row : kKinds) all.push_back(row.caption);
        return all;
    }();
    return captions;
}

std::string KeywordOfCaption(const std::string& caption) {
    const KindRow* row = KindOfCaption(caption);
    return row ? row->keyword : "";
}

std::string CaptionOfKeyword(const std::string& keyword) {
    const KindRow* row = KindOfKeyword(keyword);
    return row ? row->caption : "";
}

std::string FirstParameterCaption(const std::string& caption) {
    const KindRow* row = KindOfCaption(caption);
    return row ? row->first : "";
}
std::string SecondParameterCaption(const std::string& caption) {
    const KindRow* row = KindOfCaption(caption);
    return row ? row->second : "";
}
std::string MaxCaption(const std::string& caption) {
    const KindRow* row = KindOfCaption(caption);
    return row ? row->maximum : "";
}
std::string MinCaption(const std::string& caption) {
    const KindRow* row = KindOfCaption(caption);
    return row ? row->minimum : "";
}

void AddDistributionEditor(CTemplateDlgPage& page, int x, int y) {
    page.AddGroup(Id::Group, "", x, y, 175, 160);
    page.AddCombo(Id::Kind, DistributionKindCaptions(), x + 8, y + 11, 90, 13);
    const int rows[] = {28, 44, 60, 76};
    const int captions[] = {Id::FirstCaption, Id::SecondCaption, Id::MaxCaption, Id::MinCaption};
    const int edits[] = {Id::First, Id::Second, Id::Maximum, Id::Minimum};
    for (int i = 0; i < 4; ++i) {
        page.AddLabel(captions[i], "", x + 8, y + rows[i] + 2, 50, 10);
        page.AddEdit(edits[i], x + 60, y + rows[i], 60, 12, Qt::AlignRight);
    }
    page.AddLabel(Id::FirstUnit, "", x + 124, y + 30, 48, 10);
    page.AddButton(Id::Delete, "削　除", x + 124, y + 43, 40, 14);
    page.AddLabel(Id::MaxUnit, "", x + 124, y + 62, 48, 10);
    page.AddLabel(Id::MinUnit, "", x + 124, y + 78, 48, 10);
    page.AddList(Id::List, x + 8, y + 94, 159, 60);
    page.SetupListColumns(Id::List, {{"数値", 100}, {"確率", 100}});
}

std::string ExchangeDistributionType(CTemplateDlgPage& page, int write, int enable, const std::string& token) {
    std::string keyword;
    if (write) {
        keyword = token.empty() ? "fix" : Lower3(token);
        const KindRow* row = KindOfKeyword(keyword);
        page.SelectComboString(enable, Id::Kind, row ? row->caption : "");
    } else {
        keyword = KeywordOfCaption(page.SelectComboString(enable, Id::Kind, ""));
    }
    // The kind the data holds now, for a kind choice that is refused.
    if (auto* combo = page.ControlAs<QComboBox>(Id::Kind)) combo->setProperty(kHeldKindProperty, combo->currentIndex());
    return keyword;
}

void ShowDistributionParameters(CTemplateDlgPage& page, int enable, const std::string& keyword,
                                const std::string& first, const std::string& second) {
    const KindRow* row = KindOfKeyword(keyword);
    const bool firstOn = row && row->firstOn;
    const bool secondOn = row && row->secondOn;
    page.ExchangeControlText(1, firstOn ? enable : 0, Id::First, firstOn ? first : "");
    page.ExchangeControlText(1, secondOn ? enable : 0, Id::Second, secondOn ? second : "");
}

void ShowDistributionLimits(CTemplateDlgPage& page, int enable, const std::string& keyword,
                            const std::string& maximum, const std::string& minimum) {
    const KindRow* row = KindOfKeyword(keyword);
    const bool on = row && row->limitsOn;
    page.ExchangeControlText(1, on ? enable : 0, Id::Maximum, on ? maximum : "");
    page.ExchangeControlText(1, on ? enable : 0, Id::Minimum, on ? minimum : "");
}

std::string FormDistributionText(const std::string& keyword, const std::string& first, const std::string& second,
                                 const std::string& maximum, const std::string& minimum) {
    if (keyword == "uni") return "uni " + OrDashes(minimum) + " " + OrDashes(maximum);
    if (keyword == "exp" || keyword == "fix") return keyword + " " + OrDashes(first) + " --";
    return keyword + " " + OrDashes(first) + " " + OrDashes(second);
}

void UpdateDistributionCaptions(CTemplateDlgPage& page, const std::string& unit) {
    const std::string caption = page.SelectComboString(page.Control(Id::Kind) ? page.Control(Id::Kind)->isEnabled() : 0,
                                                       Id::Kind, "");
    const std::string first = FirstParameterCaption(caption);
    const std::string maximum = MaxCaption(caption);
    const std::string minimum = MinCaption(caption);
    page.SetItemTextAndEnable(1, Id::FirstCaption, first);
    page.SetItemTextAndEnable(1, Id::SecondCaption, SecondParameterCaption(caption));
    page.SetItemTextAndEnable(1, Id::MaxCaption, maximum);
    page.SetItemTextAndEnable(1, Id::MinCaption, minimum);
    const std::string keyword = KeywordOfCaption(caption);
    if (keyword == "fix" || keyword == "tab") {
        page.SetItemTextAndEnable(1, Id::FirstUnit, first.empty() ? "" : unit);
        page.SetItemTextAndEnable(1, Id::MaxUnit, "");
        page.SetItemTextAndEnable(1, Id::MinUnit, "");
    } else {
        page.SetItemTextAndEnable(1, Id::FirstUnit, "");
        page.SetItemTextAndEnable(1, Id::MaxUnit, maximum.empty() ? "" : unit);
        page.SetItemTextAndEnable(1, Id::MinUnit, minimum.empty() ? "" : unit);
    }
}

void ParseDistributionTable(const std::string& text, XYTable& table) {
    table.ResetTable();
    const std::vector<std::string> tokens = SplitAtBlanks(text);
    // The count comes from text: never more rows than the pairs that follow it. A text a file held as read
    // shows the rows present, and only the entries that are numbers.
    const long long present = tokens.size() > 3 ? static_cast<long long>((tokens.size() - 3 + 1) / 2) : 0;
    int declared = 0;
    const long long n = std::max(0LL, CWholeInt(Token(tokens, 1), declared) ? std::min<long long>(declared, present)
                                                                              : present);
    for (long long i = 0; i < n; ++i) {
        double value = 0.0;
        double probability = 0.0;
        const bool valueSet = CWholeReal(Token(tokens, static_cast<size_t>(3 + 2 * i)), value);
        const bool probabilitySet = CWholeReal(Token(tokens, static_cast<size_t>(4 + 2 * i)), probability);
        AddPair(table, valueSet, value, probabilitySet, probability);
    }
}

void TableOfVariable(const RandomVariable& variable, XYTable& table) {
    table.ResetTable();
    for (int i = 0; i < variable.RowCount; ++i) {
        const size_t at = static_cast<size_t>(2 * i);
        if (at + 1 >= variable.TableMarks.size() || at + 1 >= variable.TableValues.size()) break;
        AddPair(table, variable.TableMarks[at] == 1, variable.TableValues[at], variable.TableMarks[at + 1] == 1,
                variable.TableValues[at + 1]);
    }
}

std::string FormDistributionTable(const XYTable& table) {
    std::string text = "Table " + std::to_string(table.Count) + " 0";
    for (int i = 0; i < table.Count; ++i) {
        for (const RandomVariable* cell : {&table.XValues[static_cast<size_t>(i)], &table.YValues[static_cast<size_t>(i)]})
            text += cell->IsDefined() ? " " + ExactNumberText(cell->Value) : std::string(" --");
    }
    return text;
}

DistributionTexts ExchangeDistribution(CTemplateDlgPage& page, int write, int enable, int& selectedRow,
                                       const RandomVariable* variable) {
    // One commit takes the editor's boxes together; a part a file held as read is shown as it was read.
    page.SetNumberRule(Id::Kind, NumberRule::None, Id::Group);
    page.SetNumberRule(Id::First, NumberRule::RealOrNotGiven, Id::Group);
    page.SetNumberRule(Id::Second, NumberRule::RealOrNotGiven, Id::Group);
    page.SetNumberRule(Id::Maximum, NumberRule::Real, Id::Group);
    page.SetNumberRule(Id::Minimum, NumberRule::Real, Id::Group);
    const DamagedField* keptValue = variable ? variable->DamagedPart(RandomVariablePart::Value) : nullptr;
    const DamagedField* keptMaximum = variable ? variable->DamagedPart(RandomVariablePart::MaxLimit) : nullptr;
    const DamagedField* keptMinimum = variable ? variable->DamagedPart(RandomVariablePart::MinLimit) : nullptr;
    const std::string text = variable ? ShownText(*variable, RandomVariablePart::Value, "%s %g %g") : std::string();
    const std::string maximumShown =
        variable ? ShownText(*variable, RandomVariablePart::MaxLimit, "") : std::string();
    const std::string minimumShown =
        variable ? ShownText(*variable, RandomVariablePart::MinLimit, "") : std::string();
    const std::vector<std::string> tokens = SplitAtBlanks(text);
    const bool whole = !write && page.StoresEdit(Id::Kind);
    // A Uniform without a limit shows its parameter there: the maximum and minimum boxes hold its range.
    const bool uniform = Lower3(Token(tokens, 0)) == "uni";
    const bool maximumOfValue = uniform && maximumShown.empty();
    const bool minimumOfValue = uniform && minimumShown.empty();
    const std::string maximumBox = maximumOfValue ? GivenToken(Token(tokens, 2)) : maximumShown;
    const std::string minimumBox = minimumOfValue ? GivenToken(Token(tokens, 1)) : minimumShown;
    if (write) {
        const bool tableKind = Lower3(Token(tokens, 0)) == "tab";
        page.MarkFileText(Id::First, keptValue && !tableKind);
        page.MarkFileText(Id::Second, keptValue && !tableKind);
        page.MarkFileText(Id::Maximum, keptMaximum != nullptr || (maximumOfValue && keptValue));
        page.MarkFileText(Id::Minimum, keptMinimum != nullptr || (minimumOfValue && keptValue));
    }

    DistributionTexts formed;
    const std::string keyword = ExchangeDistributionType(page, write, enable, Token(tokens, 0));
    if (auto* button = page.Control(Id::Delete)) button->setEnabled(enable && keyword == "tab");

    if (keyword != "tab") {
        page.DistributionTable.ResetTable();
        EditTableRows(page, 1, enable, Id::List, 0, 0, page.DistributionTable, selectedRow);
        if (write) {
            ShowDistributionParameters(page, enable, keyword, Token(tokens, 1), Token(tokens, 2));
            ShowDistributionLimits(page, enable, keyword, maximumBox, minimumBox);
            formed.Text = text;
            formed.Maximum = maximumShown;
            formed.Minimum = minimumShown;
            return formed;
        }
        const KindRow* row = KindOfKeyword(keyword);
        const ExactValues exact = ExactOf(variable);
        bool anyTyped = false;
        const std::string first =
            Resolve(page, enable && row && row->firstOn, whole, Id::First, exact.first, exact.firstHeld, anyTyped);
        const std::string second =
            Resolve(page, enable && row && row->secondOn, whole, Id::Second, exact.second, exact.secondHeld, anyTyped);
        std::string maximum =
            Resolve(page, enable && row && row->limitsOn, whole, Id::Maximum, exact.maximum, exact.maximumHeld, anyTyped);
        std::string minimum =
            Resolve(page, enable && row && row->limitsOn, whole, Id::Minimum, exact.minimum, exact.minimumHeld, anyTyped);
        if (!row || !row->limitsOn) maximum = minimum = "";
        // Boxes the kind does not use are emptied (they stay disabled).
        if (!row || !row->firstOn) page.ExchangeControlText(1, 0, Id::First, "");
        if (!row || !row->secondOn) page.ExchangeControlText(1, 0, Id::Second, "");
        if (!row || !row->limitsOn) ShowDistributionLimits(page, 0, "fix", "", "");
        formed.Text = FormDistributionText(keyword, first, second, maximum, minimum);
        formed.Maximum = maximum;
        formed.Minimum = minimum;
        // The same texts as the variable holds: nothing to store.
        const std::string heldMaximum = row && row->limitsOn ? exact.maximum : std::string();
        const std::string heldMinimum = row && row->limitsOn ? exact.minimum : std::string();
        // Nothing typed, nothing stored: a part a file held as read stays as read.
        const bool differs =
            formed.Text != FormDistributionText(keyword, exact.first, exact.second, heldMaximum, heldMinimum) ||
            formed.Maximum != heldMaximum || formed.Minimum != heldMinimum;
        formed.Changed = whole || (anyTyped && differs);
        return formed;
    }

    XYTable& table = page.DistributionTable;
    if (variable && variable->IsDefined() && variable->Type == RandomVariableType::Table)
        TableOfVariable(*variable, table);
    else
        ParseDistributionTable(IsTableText(text) ? text : std::string(), table);
    bool applied = false;
    if (whole) {
        // The kind was chosen: the values standing in the boxes count as typed.
        const std::string value = TrimKeywordText(page.ExchangeControlText(0, enable, Id::First, ""));
        const std::string probability = TrimKeywordText(page.ExchangeControlText(0, enable, Id::Second, ""));
        ClampSelectedRow(table, selectedRow);
        applied = ApplyTypedRow(table, selectedRow, TypedBox{true, value}, TypedBox{true, probability});
        EditTableRows(page, 1, enable, Id::List, Id::First, Id::Second, table, selectedRow);
    } else {
        EditTableRows(page, write, enable, Id::List, Id::First, Id::Second, table, selectedRow, &applied);
    }
    ShowDistributionLimits(page, enable, keyword, "", "");
    formed.Text = FormDistributionTable(table);
    formed.Changed = !write && (whole || applied);
    return formed;
}

bool StoreDistribution(RandomVariable& variable, const DistributionTexts& texts) {
    if (!texts.Changed) return false;
    variable.Set(texts.Text);
    variable.SetMaxLimit(texts.Maximum);
    variable.SetMinLimit(texts.Minimum);
    return true;
}

void OnDistributionKindChanged(CTemplateDlgPage& page, int& selectedRow) {
    if (const int refused = page.RefusedBox(Id::Kind)) {
        // A kind chosen commits every box as shown: while one is no number the kind stays the one held.
        if (auto* combo = page.ControlAs<QComboBox>(Id::Kind)) {
            const QSignalBlocker quiet(combo);
            combo->setCurrentIndex(combo->property(kHeldKindProperty).toInt());
        }
        page.RefuseTypedText(refused);
        return;
    }
    const std::string caption = page.SelectComboString(1, Id::Kind, "");
    page.AppendChangeLog(caption + "を選択しました。");
    selectedRow = 0;
    page.update();
    page.UpdateControlsCommitting(Id::Kind);
}

void OnDeleteDistributionRow(CTemplateDlgPage& page, RandomVariable* variable, int& selectedRow) {
    if (!variable || !variable->IsDefined() || variable->Type != RandomVariableType::Table) return;
    const int n = variable->RowCount;
    if (n <= 0 || selectedRow < 0 || selectedRow >= n) return;
    if (page.ResultsExist()) return;
    // The other rows' tokens as they stand: exact values, "--" for an entry not given.
    std::string text = CFormat("Table %d 0", n - 1);
    for (int i = 0; i < n; ++i) {
        if (i == selectedRow) continue;
        for (int k = 0; k < 2; ++k) {
            const size_t at = static_cast<size_t>(2 * i + k);
            const bool given = at < variable->TableMarks.size() && variable->TableMarks[at] == 1;
            text += given ? " " + ExactNumberText(variable->TableValues[at]) : std::string(" --");
        }
    }
    selectedRow = 0;
    variable->Set(text);
    page.AppendChangeLog("テーブルデータを削除しました。");
    page.update();
    page.UpdateControls(1);
}

void OnDistributionListClick(CTemplateDlgPage& page, RandomVariable* variable, int row, int& selectedRow) {
    if (!variable || !variable->IsDefined() || variable->Type != RandomVariableType::Table) return;
    if (page.ResultsExist()) return;
    XYTable table;
    TableOfVariable(*variable, table);
    HitTestListRow(&table, row, selectedRow);
    variable->Set(FormDistributionTable(table));
    page.AppendChangeLog("テーブルデータを変更しました。");
    page.UpdateControls(1);
}

DistributionPreviewResult PaintDistributionPreview(CTemplateDlgPage& page, const std::string& text,
                                                   const std::string& maximum, const std::string& minimum,
                                                   const std::string& message) {
    const QRect area = AreaRightOf(page, page.Control(Id::Group));
    DistributionPreviewResult result;
    if (area.width() <= 0 || area.height() <= 0) return result;
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(QColor(255, 255, 255));
    {
        FigureCanvas canvas(image);
        result = DrawDistributionPreview(canvas, text, maximum, minimum, message, image.rect(), theApp.LhsNotUsed == 0);
    }
    PanelAt(page, "preview", area).SetImage(image);
    return result;
}

}  // namespace vorlik
