#pragma once
// The distribution editor five pages share: a kind combo, two parameter boxes, maximum and minimum boxes,
// their captions and units, and for a table distribution a list of (value, probability) rows with a
// delete button; with the routines that move a random variable into these controls and back, the three
// handler families each page binds to its variable, and the sampled preview beside the editor.
//
// A commit keeps every value a box shows: a box typed into gives its text; a box not typed into gives the
// variable's exact value where the variable holds one (nothing is rounded through the "%g" texts shown),
// else the text it shows (the other boxes of a distribution typed one box at a time). A kind chosen in the
// combo commits the whole editor as shown.
#include <string>
#include <vector>

#include "figures/DistributionPreview.h"
#include "random/RandomVariable.h"
#include "random/XYTable.h"

namespace vorlik {

class CTemplateDlgPage;

namespace DistributionEditorId {
enum : int {
    FirstCaption = 1021,
    SecondCaption = 1022,
    MaxCaption = 1023,
    MinCaption = 1024,
    MaxUnit = 1025,
    MinUnit = 1026,
    FirstUnit = 1027,
    Group = 1028,
    Kind = 1033,
    First = 1034,
    Second = 1035,
    Maximum = 1036,
    Minimum = 1037,
    List = 1038,
    Delete = 1039,
};
}

// The width of the kind combo on a page, in dialog units: wider than the edit boxes below it, so that
// "対数正規分布" shows whole beside the arrow.
constexpr int kKindComboWidth = 68;

// Combo captions in combo order: "正規分布" ... "テーブル".
const std::vector<std::string>& DistributionKindCaptions();
// The keyword (nor, log, wei, exp, uni, fix, tab) of a combo caption; "" for any other text.
std::string KeywordOfCaption(const std::string& caption);
// The combo caption of a keyword; "" for an unknown keyword.
std::string CaptionOfKeyword(const std::string& keyword);
std::string FirstParameterCaption(const std::string& caption);
std::string SecondParameterCaption(const std::string& caption);
std::string MaxCaption(const std::string& caption);
std::string MinCaption(const std::string& caption);

// Creates the editor's controls with the group box's top-left corner at (x, y) dialog units, and the
// list's two columns.
void AddDistributionEditor(CTemplateDlgPage& page, int x, int y);

// The texts a commit forms. Changed: a box was typed into or the kind was chosen; only then is anything
// to be stored.
struct DistributionTexts {
    std::string Text;
    std::string Maximum;
    std::string Minimum;
    bool Changed = false;
};

// write 1: shows the variable (null: an empty text) in the controls; write 0: forms the texts from the
// controls. enable: no results exist. The list of a table distribution is kept in page.DistributionTable.
// A Uniform's maximum and minimum boxes show its range: a limit where it is set, else its parameter.
DistributionTexts ExchangeDistribution(CTemplateDlgPage& page, int write, int enable, int& selectedRow,
                                       const RandomVariable* variable);
// Set and the limit setters with the texts formed, when they changed; true when stored.
bool StoreDistribution(RandomVariable& variable, const DistributionTexts& texts);

// write 1 selects the combo item of the token's keyword ("fix" for an empty token; an unknown keyword leaves
// the selection); write 0 reads it. Returns the keyword.
std::string ExchangeDistributionType(CTemplateDlgPage& page, int write, int enable, const std::string& token);
// Shows (write 1) the parameter boxes of a kind, emptying and disabling those it does not use.
void ShowDistributionParameters(CTemplateDlgPage& page, int enable, const std::string& keyword,
                                const std::string& first, const std::string& second);
void ShowDistributionLimits(CTemplateDlgPage& page, int enable, const std::string& keyword,
                            const std::string& maximum, const std::string& minimum);
// The text of a kind other than a table from its tokens ("--" for an empty one).
std::string FormDistributionText(const std::string& keyword, const std::string& first, const std::string& second,
                                 const std::string& maximum, const std::string& minimum);
// Captions 1021-1024 and units 1025-1027 from the combo's current item.
void UpdateDistributionCaptions(CTemplateDlgPage& page, const std::string& unit);

// The rows of a table text ("Table n 0 v p ..."); n is bounded by the pairs present.
void ParseDistributionTable(const std::string& text, XYTable& table);
// The rows of a table variable at their exact values.
void TableOfVariable(const RandomVariable& variable, XYTable& table);
// "Table n 0" and each row's value and probability, exactly ("--" for an entry not set).
std::string FormDistributionTable(const XYTable& table);

// Handler families; each page passes its variable (null: nothing happens) and its SelectedRow. Each ends
// with the page's UpdateControls.
// Kind combo 1033: "<caption>を選択しました。", selection 0, repaint, commit of the whole editor.
void OnDistributionKindChanged(CTemplateDlgPage& page, int& selectedRow);
// Delete button 1039: removes the selected row of a table variable, "テーブルデータを削除しました。".
void OnDeleteDistributionRow(CTemplateDlgPage& page, RandomVariable* variable, int& selectedRow);
// List 1038 click at row (-1 below the rows): selects it, stores the table again,
// "テーブルデータを変更しました。".
void OnDistributionListClick(CTemplateDlgPage& page, RandomVariable* variable, int row, int& selectedRow);

// The preview right of group box 1028, composed at once into the page's panel "preview"; the run's
// sampling scheme decides plain or Latin hypercube draws.
DistributionPreviewResult PaintDistributionPreview(CTemplateDlgPage& page, const std::string& text,
                                                   const std::string& maximum, const std::string& minimum,
                                                   const std::string& message);

}  // namespace vorlik
