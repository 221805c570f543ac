#pragma once
// The x-y table editor the material, history and weld pages share (and the distribution editor for table
// distributions): the rows in a list, the selected row in an x and a y box, copy to the clipboard and the
// graph beside the list.
//
// A commit applies only what was typed: the page commits every box typed into since the last refresh (x and
// then y typed before one Return). Untyped rows and values keep their exact values; nothing is rounded
// through the "%g" texts the boxes show.
#include <cstddef>
#include <string>
#include <vector>

#include "random/XYTable.h"

namespace vorlik {

class CTemplateDlgPage;

// The tokens of a text form (a distribution, a table row), separated by runs of blanks; a tab is no separator.
std::vector<std::string> SplitAtBlanks(const std::string& text);
// Token i, or "" past the last.
std::string Token(const std::vector<std::string>& tokens, std::size_t i);

// "%g" when that reads back to the same double, otherwise the fewest significant digits that do.
std::string ExactNumberText(double value);

// One edit box at a commit: whether it was typed into, and its text.
struct TypedBox {
    bool Typed = false;
    std::string Text;
};

// The read step of the editor without widgets. A typed, non-empty x finds the row of that x (within
// 1e-10) or appends one and selects it; its y becomes the y box's value (a y not typed keeps the value the
// box showed, exactly; an empty y leaves the row's y unset); rows are then sorted by x, the selection
// following its row. A typed y alone goes to the selected row, its x kept. Nothing happens otherwise.
// True when the table changed.
bool ApplyTypedRow(XYTable& table, int& selectedRow, const TypedBox& x, const TypedBox& y);

// Clamps the selection to the last row (step 1 of the editor).
void ClampSelectedRow(const XYTable& table, int& selectedRow);

// Whether a box is to be stored now: enabled, and committed by the page (typed into since the last refresh).
bool BoxTyped(CTemplateDlgPage& page, int enable, int id);

// The editor: write 1 shows the selected row in the boxes; write 0 applies the typed boxes first. Both
// refill the list ("NO DATA" for a row without x) with the selected row marked, and enable list and boxes
// when enable is set. `applied` (optional) tells whether a commit changed the table. Returns the table.
XYTable& EditTableRows(CTemplateDlgPage& page, int write, int enable, int listId, int xEditId, int yEditId,
                       XYTable& table, int& selectedRow, bool* applied = nullptr);

// A list click at `row` (-1 below the rows): without a table the selection becomes -1; otherwise it
// becomes row, and an empty row is inserted when row equals the row count.
void HitTestListRow(XYTable* table, int row, int& selectedRow);

// One line "x<TAB>y<LF>" per complete row, in the cells' own text form.
std::string TableClipboardText(const XYTable& table);
// Puts TableClipboardText on the clipboard as plain text (an empty table: the empty text) and returns it.
// Nothing is placed when table is null.
std::string CopyTableToClipboard(const XYTable* table);

// Handler bodies of the table pages; each page passes its current table (null: none).
// Copy button 1031: copies and appends "データをコピーしました。"; without a current table neither.
void OnCopyTableRows(CTemplateDlgPage& page, const XYTable* table);
// Delete button 1032: deletes the selected row (when it is one), selection -1, repaint, UpdateControls(1),
// then "指定のデータを削除しました。" only when a row was deleted.
void OnDeleteTableRow(CTemplateDlgPage& page, XYTable* table, int& selectedRow);
// List click: the hit row becomes the selection; "選択中のデータを変更しました。" when a row was hit;
// UpdateControls(1).
void OnTableListClick(CTemplateDlgPage& page, XYTable* table, int row, int& selectedRow);

// The graph right of the list: from 8 pixels right of the list to 8 pixels left of the page's right edge,
// the list's height; composed at once into the page's figure panel `listId`.
void PaintTableGraph(CTemplateDlgPage& page, int listId, const XYTable* table, const std::string& xTitle,
                     const std::string& yTitle);

}  // namespace vorlik
