/*
 * Maps between lookup ids and combo box items. setItems hangs a heap copy of each id on its item,
 * and the searches, the value methods and the destructor reach it through idAt. Text from a form
 * and integers from a data target both end in setDataValue, which selects by id; getDataValue goes
 * the opposite way.
 */
#include "DBComboBox.h"

#include <cstdlib>
#include <libintl.h>

namespace Korvane {

FXDEFMAP(DBComboBox) DBComboBoxMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, FX::FXWindow::ID_SETINTVALUE, DBComboBox::onCmdSetIntValue),
  FXMAPFUNC(FX::SEL_COMMAND, FX::FXWindow::ID_GETINTVALUE, DBComboBox::onCmdGetIntValue),
};

FXIMPLEMENT(DBComboBox, FXExt::FXComboBox, DBComboBoxMap, ARRAYNUMBER(DBComboBoxMap))

DBComboBox::DBComboBox(FX::FXComposite* parent, FX::FXString fieldName, FXint columns, FX::FXObject* target,
                       FXSelector message, FXuint opts, FXint x, FXint y, FXint w, FXint h, FXint pl, FXint pr,
                       FXint pt, FXint pb)
    : FXExt::FXComboBox(parent, columns, target, message, opts, x, y, w, h, pl, pr, pt, pb) {
  registerWithForm(parent, fieldName);
}

DBComboBox::~DBComboBox() {
  // The ids were allocated in setItems and must be freed while the items that point to them still
  // exist. Deleting the null of an item without an id does nothing.
  for (FXint i = 0; i < getNumItems(); i++) delete idAt(i);
  clearItems();
}

const int* DBComboBox::idAt(FXint index) const {
  return static_cast<const int*>(getItemData(index));
}

void DBComboBox::setItems(const IdTextPairs* items) {
  if (items) {
    for (const auto& pair : *items)
      appendItem(FX::FXString(pair.second.c_str(), FXint(pair.second.size())),
                 pair.first ? new int(*pair.first) : nullptr);
  }
  setNumVisible(getNumItems() < 10 ? getNumItems() : 10);
  // The first item is compared with the translated text, so the pair has to carry the same
  // translation to be recognised.
  const bool noneFirst = getNumItems() > 0 && getItemText(0) == gettext("[nincs]");
  setCurrentItem(noneFirst ? 0 : -1, FALSE);
}

void DBComboBox::setDataValue(const FX::FXString& value) {
  int id = 0;
  const char* start = value.text();
  char* end = nullptr;
  if (!value.empty()) {
    id = int(strtol(start, &end, 10));
    // strtol leaves `end` at `start` when it finds no number, as in "abc"; "12x" still gives 12.
    if (end == start) return;
  }
  const FXint index = getItemIndexByDataValue(id);
  if (index >= 0) setCurrentItem(index, TRUE);
}

FX::FXString DBComboBox::getDataValue() {
  const FXint current = getCurrentItem();
  if (current < 0 || !idAt(current)) return FX::FXString();
  return FX::FXStringVal(*idAt(current));
}

void DBComboBox::setDataText(const FX::FXString& text) {
  const FXint index = getItemIndexByDataText(text);
  if (index >= 0) setCurrentItem(index, TRUE);
}

FXint DBComboBox::getItemIndexByDataValue(int id) const {
  for (FXint i = 0; i < getNumItems(); i++)
    if (idAt(i) && *idAt(i) == id) return i;
  return -1;
}

FXint DBComboBox::getItemIndexByDataText(FX::FXString text) const {
  for (FXint i = 0; i < getNumItems(); i++)
    if (getItemText(i) == text) return i;
  return -1;
}

long DBComboBox::onCmdSetIntValue(FX::FXObject*, FX::FXSelector, void* data) {
  if (data) setDataValue(FX::FXStringVal(*static_cast<FXint*>(data)));
  return 1;
}

long DBComboBox::onCmdGetIntValue(FX::FXObject*, FX::FXSelector, void* data) {
  // Without a current id the text is empty, strtol gives 0 and the target receives 0.
  if (data) *static_cast<FXint*>(data) = FXint(strtol(getDataValue().text(), nullptr, 10));
  return 1;
}

}
