/*
 * Shows a document's lines as grid rows and carries out the add and delete commands on both sides
 * at once. A command comes in through the message map; adding appends a row and then an
 * InvoiceItem, deleting asks the user group by group and then drops row and item at the same
 * index. The prefix of a row's label tells new lines from stored ones, and deletedLineIds collects
 * the stored ones that went. After a change of lines the totals are calculated again.
 */
#include "InvoiceItemListTable.h"

#include "DBTableItem.h"
#include "EditorRules.h"
#include "EntityPluginProxy.h"
#include "FXPrompt.h"
#include "Invoice.h"
#include "InvoiceDataWindow.h"
#include "Tobrel.h"

#include <libintl.h>
#include <set>

namespace Korvane {

FXDEFMAP(InvoiceItemListTable) InvoiceItemListTableMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, DBTable::ID_DELETEROW, InvoiceItemListTable::onDeleteRow),
  FXMAPFUNC(FX::SEL_UPDATE, DBTable::ID_DELETEROW, InvoiceItemListTable::isDeleteItemEnabled),
  FXMAPFUNC(FX::SEL_CLICKED, 0, InvoiceItemListTable::onClicked),
  FXMAPFUNC(FX::SEL_LEFTBUTTONRELEASE, 0, InvoiceItemListTable::onLeftButtonRelease),
  FXMAPFUNC(FX::SEL_UPDATE, DBTable::ID_NEWROW, InvoiceItemListTable::isNewItemEnabled),
};

FXIMPLEMENT(InvoiceItemListTable, DBTable, InvoiceItemListTableMap, ARRAYNUMBER(InvoiceItemListTableMap))

InvoiceItemListTable::InvoiceItemListTable(InvoiceDataWindow* window, Invoice* invoice, FX::FXComposite* parent,
                                           FX::FXObject* target, FX::FXSelector selector, FX::FXuint options,
                                           FX::FXint x, FX::FXint y, FX::FXint width, FX::FXint height,
                                           FX::FXint padLeft, FX::FXint padRight, FX::FXint padTop,
                                           FX::FXint padBottom)
    : DBTable(parent, target, selector, options, x, y, width, height, padLeft, padRight, padTop, padBottom),
      window(window),
      invoice(invoice) {}

// A table without columns leaves fittedWidth as it was, so the fit still happens at the first
// layout after columns exist. The width is noted before fitting, so a layout call that arrives
// during the fit sees the same width and stops.
void InvoiceItemListTable::layout() {
  DBTable::layout();
  if (getWidth() == fittedWidth || getNumColumns() == 0) return;
  fittedWidth = getWidth();
  fitColumnsToCanvas();
  // The scroll bars follow the fitted widths.
  DBTable::layout();
}

// Both update handlers and onAddRow ask here, so the state of the buttons and the add command
// follow one rule.
bool InvoiceItemListTable::changeable() const {
  return EditorRules::linesChangeable(invoice->status, invoice->isStatusClosed());
}

// The loader takes the label as column 0, so cell 0 goes in as column 1 and so on. A non-null
// `cells` must hold at least getNumColumns() texts. The loader is deleted before the rows are
// counted, and the last row is taken as the new one.
int InvoiceItemListTable::appendRow(const FX::FXString& label, const FX::FXString* cells) {
  DataBaseValueLoader* loader = getLoader();
  loader->processValue(0, "", label.text());
  for (int column = 0; column < getNumColumns(); column++)
    loader->processValue(column + 1, "", cells ? cells[column].text() : nullptr);
  delete loader;
  return getNumRows() - 1;
}

// The random number merely tells new rows apart; the leading "-" is what storedId and deleteRow
// look at. A cast that turns negative gives a label such as "--5", which still begins with "-".
int InvoiceItemListTable::addRow() {
  return appendRow(FX::FXStringFormat("-%d", FX::FXint(FX::fxrandom(randomSeed))), nullptr);
}

// "42" gives 42, while "-1234" and an empty label give 0.
int InvoiceItemListTable::storedId(int row) const {
  const FX::FXString label = getRowText(row);
  return label.empty() || label[0] == '-' ? 0 : FX::FXIntVal(label);
}

// Answers 1 for a row out of range too, so the result does not tell whether a row went. The
// matching line stays in the invoice; removeLines takes it out right after.
int InvoiceItemListTable::deleteRow(unsigned row) {
  if (row >= unsigned(getNumRows())) return 1;
  const FX::FXString label = getRowText(FX::FXint(row));
  if (!label.empty() && label[0] != '-') deletedLineIds.push_back(FX::FXIntVal(label));
  // An open cell editor is closed first and its input dropped, as its cell may be in the row about
  // to go.
  if (editor) cancelInput();
  removeRows(FX::FXint(row), 1, FALSE);
  return 1;
}

// The edit flag belongs to the two cell classes tested here, so the class is checked before the
// cast; cells of another class are left as they are.
void InvoiceItemListTable::setItemEditable(int row, int column, bool editable) {
  if (column < 0 || column >= COLUMNS || row < 0 || row >= getNumRows()) return;
  FX::FXTableItem* cell = getItem(row, column);
  if (!cell) return;
  if (cell->isMemberOf(FXMETACLASS(DBTableItem)))
    static_cast<DBTableItem*>(cell)->setEdit(editable);
  else if (cell->isMemberOf(FXMETACLASS(DBComboTableItem)))
    static_cast<DBComboTableItem*>(cell)->setEdit(editable);
}

bool InvoiceItemListTable::isRowSelected(int row) const {
  const FX::FXint first = getSelStartRow();
  if (first < 0 || row < first || row > getSelEndRow()) return false;
  return isItemSelected(row, getSelStartColumn());
}

// The row comes first and the line second, both at the end, which keeps row and line numbers
// equal. A document that may not be changed gets neither, and the answer is 0.
long InvoiceItemListTable::onAddRow(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  if (!changeable()) return 0;
  const long row = DBTable::onAddRow(sender, selector, data);
  InvoiceItem* line = new InvoiceItem(invoice);
  // The source type decides later which question onDeleteRow asks for this line.
  line->sourceType = InvoiceItem::SOURCE_ENTERED;
  line->novat = invoice->novat;
  invoice->addInvoiceItem(line);
  Tobrel* app = static_cast<Tobrel*>(getApp());
  if (app->entityHooks) app->entityHooks->beforeLoad(line);
  invoice->calculate();
  return row;
}

long InvoiceItemListTable::onClicked(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  if (getNumRows() > 0) return 0;
  onAddRow(sender, selector, data);
  return 1;
}

// Emptiness is checked before and after the base handling: if that handling already added a row, a
// second one must not follow.
long InvoiceItemListTable::onLeftButtonRelease(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  const bool empty = getNumRows() == 0;
  const long handled = DBTable::onLeftBtnRelease(sender, selector, data);
  if (empty && isEnabled() && getNumRows() == 0) return onClicked(sender, FXSEL(FX::SEL_CLICKED, 0), data);
  return handled;
}

long InvoiceItemListTable::isNewItemEnabled(FX::FXObject* sender, FX::FXSelector, void*) {
  sender->handle(this, FXSEL(FX::SEL_COMMAND, changeable() ? ID_ENABLE : ID_DISABLE), nullptr);
  return 1;
}

long InvoiceItemListTable::isDeleteItemEnabled(FX::FXObject* sender, FX::FXSelector, void*) {
  sender->handle(this, FXSEL(FX::SEL_COMMAND, changeable() ? ID_ENABLE : ID_DISABLE), nullptr);
  return 1;
}

// The row numbers were taken before the first removal, and each removal moves the later rows up by
// one. Rows 1, 3 and 4 are therefore removed at 1, 2 and 2. A skipped row does not raise the
// count, or the rows after it would be missed by one.
int InvoiceItemListTable::removeLines(const std::vector<int>& rows) {
  int removed = 0;
  for (int row : rows) {
    const int at = row - removed;
    if (at < 0 || at >= getNumRows() || at >= invoice->items.no()) continue;
    deleteRow(unsigned(at));
    invoice->removeInvoiceItem(at);
    removed++;
  }
  return removed;
}

long InvoiceItemListTable::onDeleteRow(FX::FXObject*, FX::FXSelector, void*) {
  const int status = invoice->status;
  const bool deliveries = status == Invoice::OPEN_INVOICE || status == Invoice::OPEN_CORRECTION ||
                          status == Invoice::OPEN_INCOMING;
  const bool advances = status == Invoice::OPEN_INVOICE || status == Invoice::OPEN_CORRECTION;
  if (deliveries && invoice->items.no() == 0) return 1;

  // The lines selected when the command came; the questions remove them in turn.
  std::set<const InvoiceItem*> selected;
  // Lines are kept by pointer because row numbers shift between the questions. Pointers of removed
  // lines stay in the set but are merely compared, not followed.
  for (FX::FXint row = 0; row < getNumRows() && row < invoice->items.no(); row++) {
    if (isRowSelected(row)) selected.insert(invoice->items[row]);
  }
  // Searches the current list at the time of the call, so the numbers fit what earlier answers
  // left. They come out ascending, as removeLines needs.
  auto rowsOf = [this](const std::function<bool(const InvoiceItem*)>& wanted) {
    std::vector<int> rows;
    for (FX::FXint row = 0; row < invoice->items.no(); row++)
      if (wanted(invoice->items[row])) rows.push_back(row);
    return rows;
  };
  // Names each group once, in the order of its first selected line, so that a group with several
  // selected lines brings up one question.
  auto groupsOf = [&](InvoiceItem::ITEM_SOURCE_TYPE source) {
    std::vector<FX::FXString> groups;
    for (FX::FXint row = 0; row < invoice->items.no(); row++) {
      const InvoiceItem* line = invoice->items[row];
      if (!selected.count(line) || line->sourceType != source) continue;
      bool known = false;
      for (const FX::FXString& group : groups) known = known || group == line->groupName;
      if (!known) groups.push_back(line->groupName);
    }
    return groups;
  };

  if (deliveries) {
    for (const FX::FXString& group : groupsOf(InvoiceItem::SOURCE_DELIVERY)) {
      const FX::FXuint answer = FXExt::FXPrompt::question(
          this, FX::MBOX_YES_NO_CANCEL, gettext("Törlés a listából"),
          gettext("%s beillesztett tételek közül csak a kijelölteket kívánja törölni?\n\nAmennyiben \"Igen\"-t "
                  "válaszol, a szállítólevél további tételei számlázásra kerülnek, ennek következtében a tételeket "
                  "tartalmazó a szállítólevél már nem lesz visszavonható!\nIgen        : a szállítólevél kijelölt "
                  "tételeinek törlése a számlából\nNem       : a szállítólevél összes beillesztett tételének törlése a "
                  "számlából\nMégsem  : visszatérés a számla adataihoz "),
          group.text());
      if (answer != FX::MBOX_CLICKED_YES && answer != FX::MBOX_CLICKED_NO) continue;
      // With two of a delivery's five lines selected, Yes removes the two and No removes the five.
      // Cancel skips this group, and the next one is still asked about.
      const bool all = answer == FX::MBOX_CLICKED_NO;
      removeLines(rowsOf([&](const InvoiceItem* line) {
        return line->sourceType == InvoiceItem::SOURCE_DELIVERY && line->groupName == group &&
               (all || selected.count(line));
      }));
    }
  }
  if (advances) {
    for (const FX::FXString& group : groupsOf(InvoiceItem::SOURCE_ADVANCE)) {
      if (FXExt::FXPrompt::question(this, FX::MBOX_YES_NO, gettext("Törlés a listából"),
                                    gettext("Biztosan törli %s származó tételt?"), group.text()) != FX::MBOX_CLICKED_YES)
        continue;
      removeLines(rowsOf([&](const InvoiceItem* line) {
        return line->sourceType == InvoiceItem::SOURCE_ADVANCE && line->groupName == group && selected.count(line);
      }));
    }
  }
  // Typed lines without a group share one question whatever the status. Selected delivery or
  // advance lines are left alone where the status did not admit their question above.
  const std::vector<int> entered = rowsOf([&](const InvoiceItem* line) {
    return line->sourceType == InvoiceItem::SOURCE_ENTERED && line->groupName.empty() && selected.count(line);
  });
  if (!entered.empty() &&
      FXExt::FXPrompt::question(this, FX::MBOX_YES_NO, gettext("Törlés a listából (figyelmeztetés)"), "%s",
                                gettext("Biztos, hogy törli a kijelölt sorokat?")) == FX::MBOX_CLICKED_YES)
    removeLines(entered);
  // Runs after refused questions as well.
  window->calculateAll();
  return 1;
}

}
