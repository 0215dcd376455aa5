/*
 * Shows each adjustable message beside a combo cell for its level and writes a changed choice
 * straight into the caller's rows. The choices are one newline-separated text, used both to fill
 * the combos and to turn a chosen text back into a level. The rows must outlive the table, and
 * their number is taken once, at construction.
 */
#include "ErrorLevelTable.h"

#include <libintl.h>

namespace Korvane {

FXDEFMAP(ErrorLevelTable) ErrorLevelTableMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, FX::FXTable::ID_ACCEPT_INPUT, ErrorLevelTable::onChange),
  FXMAPFUNC(FX::SEL_QUERY_TIP, 0, ErrorLevelTable::onQueryTip),
};

FXIMPLEMENT(ErrorLevelTable, FX::FXTable, ErrorLevelTableMap, ARRAYNUMBER(ErrorLevelTableMap))

ErrorLevelTable::ErrorLevelTable(FX::FXComposite* parent, SettingsWindow* dialog, SettingsWindow::MessageLevels* rows,
                                 FX::FXuint opts)
    : FX::FXTable(parent, nullptr, 0, opts | FX::TABLE_NO_COLSELECT | FX::TABLE_NO_ROWSELECT),
      dialog(dialog),
      rows(rows),
      choices(gettext("Erdeti működés\nHagyja figyelmen kívül\nInformáció\nFigyelmeztetés\nHiba")) {
  setTableSize(rows->no(), 2);
  setRowHeaderWidth(0);
  setColumnHeaderHeight(0);
  getRowHeader()->hide();
  getColumnHeader()->hide();
  setColumnWidth(0, 350);
  setColumnWidth(1, 150);
  for (FX::FXint r = 0; r < rows->no(); r++) {
    SettingsWindow::MessageData* row = (*rows)[r];
    FX::FXTableItem* text = new FX::FXTableItem(row->text);
    text->setJustify(FX::FXTableItem::LEFT | FX::FXTableItem::CENTER_Y);
    // A disabled item cannot be edited, which keeps the message text fixed.
    text->setEnabled(false);
    setItem(r, 0, text);
    FX::FXComboTableItem* level = new FX::FXComboTableItem(FX::FXString());
    level->setSelections(choices);
    // Level -1 picks the first choice and level 3 the fifth.
    level->setText(choices.section('\n', row->level + 1));
    setItem(r, 1, level);
    const FX::FXint lines = row->text.contains('\n') + 1;
    // Leaves room for messages of several lines: two lines of 15 with margins of 2 and 2 give 40.
    setRowHeight(r, lines * getFont()->getFontHeight() + getMarginTop() + getMarginBottom() + 6);
  }
}

long ErrorLevelTable::onChange(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  // The base handler runs first, so that the cell already holds the new text when it is read
  // below.
  const long accepted = FX::FXTable::onCmdAcceptInput(sender, selector, data);
  const FX::FXint r = getCurrentRow();
  const FX::FXint c = getCurrentColumn();
  if (r < 0 || r >= rows->no() || c < 0) return accepted;
  const FX::FXString chosen = getItemText(r, c);
  for (FX::FXint i = 0;; i++) {
    const FX::FXString choice = choices.section('\n', i);
    // A section past the last choice is empty and ends the search; a text that matches no choice
    // leaves the level alone.
    if (choice.empty()) break;
    if (choice == chosen) {
      (*rows)[r]->level = i - 1;
      break;
    }
  }
  return accepted;
}

long ErrorLevelTable::onQueryTip(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  if (FX::FXTable::onQueryTip(sender, selector, data)) return 1;
  FX::FXint x, y;
  FX::FXuint buttons;
  getCursorPosition(x, y, buttons);
  const FX::FXint r = rowAtY(y);
  const FX::FXint c = colAtX(x);
  FX::FXString tip;
  // Outside the message column the tip stays empty.
  if (c == 0 && r >= 0 && r < rows->no()) tip = (*rows)[r]->text;
  sender->handle(this, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_SETSTRINGVALUE), &tip);
  return 1;
}

}
