/*
 * Gives a table cells that bring their own editors: getControlFor builds a window filled from the
 * cell, and setFromControl later takes the result back. Between edits the state lives in the
 * cell's text or icon and in a record hung on the item's data pointer, which tableRecord reads and
 * setTableRecord replaces. The cell owns that record, so it must come from new, and the destructor
 * deletes it. Where setFromControl reads its window it casts without a check, so it must get the
 * one getControlFor made for the same cell.
 */
#include "DBTableItem.h"

#include "DBChkInput.h"
#include "DBChoiceInput.h"
#include "DBDateInput.h"
#include "FXComboBox.h"
#include "FXSmartCombo.h"

#include <cstdlib>

namespace Korvane {

FXIMPLEMENT(DBTableItem, FX::FXTableItem, nullptr, 0)

FXDEFMAP(DBComboTableItem) DBComboTableItemMap[] = {
  FXMAPTYPE(FX::SEL_CHANGED, DBComboTableItem::onChanged),
};
// This class has a message map of its own: any SEL_CHANGED sent to the cell is answered with 1,
// handled, and does nothing more.
FXIMPLEMENT(DBComboTableItem, FX::FXTableItem, DBComboTableItemMap, ARRAYNUMBER(DBComboTableItemMap))

FXIMPLEMENT(DBSmartComboTableItem, DBTableItem, nullptr, 0)
FXIMPLEMENT(DBDateTableItem, FX::FXTableItem, nullptr, 0)
FXIMPLEMENT(DBCheckBoxTableItem, FX::FXTableItem, nullptr, 0)
FXIMPLEMENT(DBChoiceTableItem, FX::FXTableItem, nullptr, 0)

namespace {

// The cell's justification for a text editor.
FXuint textJustify(FXuint cell) {
  // Cell flags and window flags are different constants, so each is carried over on its own; a
  // cell with none of the four set gives 0.
  FXuint justify = 0;
  if (cell & FX::FXTableItem::RIGHT) justify |= FX::JUSTIFY_RIGHT;
  if (cell & FX::FXTableItem::LEFT) justify |= FX::JUSTIFY_LEFT;
  if (cell & FX::FXTableItem::TOP) justify |= FX::JUSTIFY_TOP;
  if (cell & FX::FXTableItem::BOTTOM) justify |= FX::JUSTIFY_BOTTOM;
  return justify;
}

// The flag cells' editors stand right in a right-justified cell, else left.
FXuint sideJustify(FXuint cell) {
  FXuint justify = (cell & FX::FXTableItem::RIGHT) ? FX::JUSTIFY_RIGHT : FX::JUSTIFY_LEFT;
  if (cell & FX::FXTableItem::TOP) justify |= FX::JUSTIFY_TOP;
  if (cell & FX::FXTableItem::BOTTOM) justify |= FX::JUSTIFY_BOTTOM;
  return justify;
}

// Reads a leading number: "1", "2" and "-1" are set, while "0", an empty text and "abc" all read
// as 0 and are not.
bool isSet(const FX::FXString& text) {
  return strtol(text.text(), nullptr, 10) != 0;
}

// What a flag cell keeps and shows at construction.
void initFlag(FX::FXTableItem* cell, const FX::FXString& text, FX::FXIcon* checked, FX::FXIcon* unchecked) {
  if (checked) checked->create();
  if (unchecked) unchecked->create();
  cell->setIcon(isSet(text) ? checked : unchecked);
  // Loaded and value start out equal; setFlag later changes value alone, so loaded still tells
  // what came in.
  cell->setData(new DBTableDataItem(text, text, FX::FXString()));
  cell->setJustify(FX::FXTableItem::LEFT | FX::FXTableItem::CENTER_Y);
}

// A cell without a record counts as off.
bool flagValue(const FX::FXTableItem* cell) {
  const DBTableDataItem* record = tableRecord(cell);
  return record && record->value == "1";
}

// The label that stands in a read-only flag cell's editor.
FX::FXWindow* flagLabel(FX::FXTable* table, const FX::FXTableItem* cell, FX::FXIcon* checked,
                        FX::FXIcon* unchecked) {
  FX::FXLabel* label = new FX::FXLabel(table, FX::FXString(), flagValue(cell) ? checked : unchecked,
                                       sideJustify(cell->getJustify()), 0, 0, 0, 0, table->getMarginLeft(),
                                       table->getMarginRight(), table->getMarginTop(), table->getMarginBottom());
  // The parent table already exists on screen when an edit starts, so a child made now must be
  // created explicitly; the other editors here do the same.
  label->create();
  return label;
}

// Keeps icon and value in step. A cell loaded with "0" and switched on ends with loaded "0" and
// value "1".
void setFlag(FX::FXTableItem* cell, bool on, FX::FXIcon* checked, FX::FXIcon* unchecked) {
  cell->setIcon(on ? checked : unchecked);
  DBTableDataItem* record = tableRecord(cell);
  if (!record) setTableRecord(cell, record = new DBTableDataItem());
  record->value = on ? "1" : "0";
}

}

// The data pointer is untyped and cast unchecked, so nothing but a DBTableDataItem may be stored
// in these cells.
DBTableDataItem* tableRecord(const FX::FXTableItem* cell) {
  return cell ? static_cast<DBTableDataItem*>(cell->getData()) : nullptr;
}

// Setting the record the cell already has must return early, or the delete below would free the
// one still in use.
void setTableRecord(FX::FXTableItem* cell, DBTableDataItem* record) {
  DBTableDataItem* old = tableRecord(cell);
  if (old == record) return;
  cell->setData(record);
  delete old;
}

DBTableItem::DBTableItem(const FX::FXString& text, FX::FXIcon* icon, void* data) : FX::FXTableItem(text, icon, data) {}

// Also frees the record of the search combo cell, which derives from this class; the other cells
// derive from FXTableItem and each delete their own.
DBTableItem::~DBTableItem() {
  delete tableRecord(this);
}

// A null control means the table opens no edit, which is how a read-only cell stays closed.
FX::FXWindow* DBTableItem::getControlFor(FX::FXTable* table) {
  return editable ? FX::FXTableItem::getControlFor(table) : nullptr;
}

DBSmartComboTableItem::DBSmartComboTableItem(const FX::FXString&, FXExt::FXSmartListLoader* loader, int searchLength,
                                             FX::FXIcon* icon, DBTableDataItem* data)
    : DBTableItem(FX::FXString(), icon, data), loader(loader), searchLength(searchLength) {}

// An empty cell opens without loading items; otherwise the list is loaded for the text already
// shown.
FX::FXWindow* DBSmartComboTableItem::getControlFor(FX::FXTable* table) {
  if (!editable) return nullptr;
  FXExt::FXSmartCombo* combo =
      new FXExt::FXSmartCombo(table, loader, nullptr, 0, FX::FRAME_NORMAL | FX::LAYOUT_FILL_X);
  combo->create();
  combo->setObjectToFitList(table);
  combo->setText(getText());
  combo->minFilterLength = searchLength;
  if (!getText().empty()) combo->loadItems(false);
  // The id comes from loaded, not value, because setFromControl stores a picked id there;
  // reopening the cell thus starts from the last pick.
  if (const DBTableDataItem* record = tableRecord(this)) combo->setSelectedItemId(record->loaded);
  combo->silent = 1;
  return combo;
}

// Replaces the whole record: picking the row with id 17 leaves loaded "17", an empty value and the
// row's record, so the id loaded before is gone.
void DBSmartComboTableItem::setFromControl(FX::FXWindow* control) {
  FXExt::FXSmartCombo* combo = static_cast<FXExt::FXSmartCombo*>(control);
  setText(combo->getText());
  setTableRecord(this, new DBTableDataItem(combo->getSelectedItemId(), FX::FXString(), combo->getSelectedRecord()));
}

DBDateTableItem::DBDateTableItem(const FX::FXString& text, FX::FXIcon* icon, DBTableDataItem* data)
    : FX::FXTableItem(shownDate(text), icon, data) {}

// substitute changes the string it is called on, so it works on a copy: "2024-03-05" gives
// "2024.03.05" and the caller's text stays as it was.
FX::FXString DBDateTableItem::shownDate(const FX::FXString& stored) {
  return FX::FXString(stored).substitute('-', '.');
}

DBDateTableItem::~DBDateTableItem() {
  delete tableRecord(this);
}

FX::FXWindow* DBDateTableItem::getControlFor(FX::FXTable* table) {
  if (!editable) return nullptr;
  DBDateInput* input = new DBDateInput(table, "date", nullptr, nullptr, 0, 0);
  input->create();
  input->setDataValue(getText());
  return input;
}

void DBDateTableItem::setFromControl(FX::FXWindow* control) {
  const FX::FXString date = static_cast<DBDateInput*>(control)->getDataValue();
  setText(date);
  // An existing record keeps its loaded text and only value changes; a cell without one gets the
  // new date as both.
  DBTableDataItem* record = tableRecord(this);
  if (!record) setTableRecord(this, record = new DBTableDataItem(date));
  record->value = date;
}

// Fills two lists of equal length, matched by index. "1\tRed\n2\tBlue" has its first tab at 1 and
// line end at 5, giving "1" and "Red"; the next line starts at 6 and, having no line break, ends
// at the length, 12.
std::shared_ptr<const ComboChoices> ComboChoices::parse(const FX::FXString& values) {
  auto parsed = std::make_shared<ComboChoices>();
  for (FXint start = 0; start < values.length();) {
    FXint end = values.find('\n', start);
    if (end < 0) end = values.length();
    if (end == start) break;
    const FXint tab = values.find('\t', start);
    // The search for a tab can run on into a later line, so one beyond this line's end doesn't
    // count; such a line is all id, with an empty name.
    const bool named = tab >= 0 && tab < end;
    parsed->ids.push_back(values.mid(start, (named ? tab : end) - start));
    parsed->names.push_back(named ? values.mid(tab + 1, end - tab - 1) : FX::FXString());
    start = end + 1;
  }
  return parsed;
}

DBComboTableItem::DBComboTableItem(const FX::FXString& values, FX::FXIcon* icon, DBTableDataItem* data)
    : DBComboTableItem(ComboChoices::parse(values), icon, data) {}

// The list is shared between cells and never changed by them. It must not be null, since the
// methods below use it unchecked.
DBComboTableItem::DBComboTableItem(std::shared_ptr<const ComboChoices> choices, FX::FXIcon* icon, DBTableDataItem* data)
    : FX::FXTableItem(FX::FXString(), icon, data), choices(std::move(choices)) {}

DBComboTableItem::~DBComboTableItem() {
  delete tableRecord(this);
}

// Makes an empty record when there is none, so callers can write to the result directly.
DBTableDataItem* DBComboTableItem::record() {
  DBTableDataItem* kept = tableRecord(this);
  if (!kept) setTableRecord(this, kept = new DBTableDataItem());
  return kept;
}

// The search ends at the first empty name, so entries after it are not matched. A text that
// matches nothing is still shown, and the record's value stays as it was.
void DBComboTableItem::setText(const FX::FXString& text) {
  FX::FXTableItem::setText(text);
  const std::vector<FX::FXString>& names = choices->names;
  for (size_t i = 0; i < names.size() && !names[i].empty(); i++) {
    if (names[i] == text) {
      record()->value = choices->ids[i];
      return;
    }
  }
}

// An id that is not in the list is kept as loaded, while value stays empty and the shown text does
// not change.
void DBComboTableItem::setIdValue(FX::FXString id) {
  setTableRecord(this, new DBTableDataItem(id));
  const std::vector<FX::FXString>& ids = choices->ids;
  for (size_t i = 0; i < ids.size(); i++) {
    if (ids[i] == id) {
      setText(choices->names[i]);
      // Needed after setText, which takes the first entry of that name: with ids "1" and "2" both
      // named "Red", asking for "2" would otherwise leave "1".
      record()->value = id;
      return;
    }
  }
}

FX::FXWindow* DBComboTableItem::getControlFor(FX::FXTable* table) {
  if (!editable) return nullptr;
  FXExt::FXComboBox* combo =
      new FXExt::FXComboBox(table, 1, nullptr, 0, FX::COMBOBOX_STATIC, 0, 0, 0, 0, table->getMarginLeft(),
                         table->getMarginRight(), table->getMarginTop(), table->getMarginBottom());
  // The table ends the edit at its editor's first notification: typed keys
  // must all reach one editor, whose choice the table takes at the end.
  combo->setQuietLookup(true);
  combo->create();
  combo->setJustify(textJustify(getJustify()));
  combo->setFont(table->getFont());
  combo->setBackColor(table->getBackColor());
  combo->setTextColor(table->getTextColor());
  combo->setSelBackColor(table->getSelBackColor());
  combo->setSelTextColor(table->getSelTextColor());
  // Items go in by list order, because setFromControl uses the combo's index to look up the id.
  for (const FX::FXString& name : choices->names) combo->appendItem(name);
  // Goes through this class's setText again so that the record's value is the id of the name shown
  // before the edit starts.
  setText(getText());
  // A text that is not in the list is not found, which gives -1 and leaves no item current.
  combo->setCurrentItem(combo->findItem(getText(), -1, FX::SEARCH_FORWARD | FX::SEARCH_WRAP));
  // The drop-down shows at most 20 rows: 5 choices give 5, 35 give 20.
  combo->setNumVisible(combo->getNumItems() < 20 ? combo->getNumItems() : 20);
  return combo;
}

void DBComboTableItem::setFromControl(FX::FXWindow* control) {
  FX::FXComboBox* combo = static_cast<FX::FXComboBox*>(control);
  // The base method is called on purpose: the override would look the id up by name, whereas the
  // index below tells entries of the same name apart.
  FX::FXTableItem::setText(combo->getText());
  DBTableDataItem* kept = record();
  const FXint current = combo->getCurrentItem();
  // With no current item, or an index beyond the list, the earlier value is kept.
  if (current >= 0 && size_t(current) < choices->ids.size()) kept->value = choices->ids[size_t(current)];
}

// The base gets an empty text, so the cell shows only its icon; the loaded text goes into the
// record.
DBCheckBoxTableItem::DBCheckBoxTableItem(const FX::FXString& text, FX::FXIcon* checked, FX::FXIcon* unchecked,
                                         DBTableDataItem*)
    : FX::FXTableItem(FX::FXString()), checked(checked), unchecked(unchecked) {
  initFlag(this, text, checked, unchecked);
}

DBCheckBoxTableItem::~DBCheckBoxTableItem() {
  delete tableRecord(this);
}

// A read-only cell returns a label instead of null, so its icon stays visible while the cell is
// open.
FX::FXWindow* DBCheckBoxTableItem::getControlFor(FX::FXTable* table) {
  if (!editable) return flagLabel(table, this, checked, unchecked);
  DBChkInput* box = new DBChkInput(table, FX::FXString(), FX::FXString(), nullptr, 0,
                                   sideJustify(getJustify()) | FX::ICON_BEFORE_TEXT, 0, 0, 0, 0,
                                   table->getMarginLeft(), table->getMarginRight(), table->getMarginTop(),
                                   table->getMarginBottom());
  box->setBackColor(table->getBackColor());
  box->create();
  const FX::FXString value = tableRecord(this) ? tableRecord(this)->value : FX::FXString();
  box->setCheck(value == "1");
  box->setDataValue(value);
  return box;
}

void DBCheckBoxTableItem::setFromControl(FX::FXWindow* control) {
  // The editor of a read-only cell is a label, so the cast below would treat it as the wrong type.
  if (!editable) return;
  // Only TRUE counts as on; the toolkit's third, undecided check state is stored as "0".
  setFlag(this, static_cast<DBChkInput*>(control)->getCheck() == TRUE, checked, unchecked);
}

DBChoiceTableItem::DBChoiceTableItem(const FX::FXString& text, FX::FXIcon* checked, FX::FXIcon* unchecked,
                                     DBTableDataItem*)
    : FX::FXTableItem(FX::FXString()), checked(checked), unchecked(unchecked) {
  initFlag(this, text, checked, unchecked);
}

DBChoiceTableItem::~DBChoiceTableItem() {
  delete tableRecord(this);
}

FX::FXWindow* DBChoiceTableItem::getControlFor(FX::FXTable* table) {
  if (!editable) return flagLabel(table, this, checked, unchecked);
  DBChoiceInput* choice = new DBChoiceInput(table, FX::FXString(), FX::FXString(), nullptr, FX::FXString(),
                                            sideJustify(getJustify()));
  choice->setBackColor(table->getBackColor());
  choice->create();
  // The editor starts from the record's value, or from an empty text if the cell has no record.
  choice->setDataValue(tableRecord(this) ? tableRecord(this)->value : FX::FXString());
  return choice;
}

// The control is not read at all: accepting the edit turns "0" into "1" and leaves "1" as it is,
// and no edit brings the cell back to "0".
void DBChoiceTableItem::setFromControl(FX::FXWindow*) {
  if (editable) setFlag(this, true, checked, unchecked);
}

}
