/*
 * Supplies three kinds of item data entry: free text (also used for quantities), dates and choices
 * from a list. The item variable type decides which kind is cloned from its prototype. The text in
 * value is the shared state: form editors reach it through data targets, and choice cells of the
 * table write to it themselves. The entry has to outlive both, since they hold a pointer to it or
 * to its text.
 */
#include "ItemDataEntries.h"

#include "FXComboBox.h"
#include "FXDateInput.h"
#include "InvoiceItem.h"

namespace Korvane {
namespace Plugin {
namespace ItemData {

FXIMPLEMENT(ItemDataStringEntry, ItemDataEntry, nullptr, 0)
FXIMPLEMENT(ItemDataDateEntry, ItemDataEntry, nullptr, 0)
FXIMPLEMENT(ItemDataComboEntry, ItemDataEntry, nullptr, 0)

namespace {

const FX::FXuint editorOptions = FX::FRAME_LINE | FX::LAYOUT_CENTER_Y | FX::LAYOUT_FILL_COLUMN | FX::LAYOUT_FILL_X;

// The target keeps a pointer to the string, not a copy, so typing changes the entry at once;
// targets takes over the new object because the widget does not delete its target.
FX::FXDataTarget* bind(FX::FXString& value, MemoryGuard<FX::FXDataTarget>& targets) {
  return targets.add(new FX::FXDataTarget(value));
}

}

ItemDataStringEntry::ItemDataStringEntry(Entity* owner) : ItemDataEntry(owner) {}

ItemDataEntry* ItemDataStringEntry::clone(Entity* owner) const { return copyInto(new ItemDataStringEntry(owner)); }

bool ItemDataStringEntry::canHandleType(int kind) const { return kind == TEXT || kind == QUANTITY; }

void ItemDataStringEntry::addWidget(FX::FXComposite* parent, MemoryGuard<FX::FXDataTarget>& targets) {
  new FX::FXTextField(parent, 2, bind(value, targets), FX::FXDataTarget::ID_VALUE, editorOptions, 0, 0, 0, 0, 2, 2, 2, 2);
}

FX::FXString ItemDataStringEntry::getPrintableText() const {
  if (type != QUANTITY) return value;
  // Compares text, not numbers: with the unit kg, "2" prints as "2 kg" and "1" prints nothing.
  if (value.empty() || value == "0" || value == "1") return FX::FXString();
  const InvoiceItem* item = line();
  return value + " " + (item ? item->measurement : FX::FXString());
}

ItemDataDateEntry::ItemDataDateEntry(Entity* owner) : ItemDataEntry(owner) {}

ItemDataEntry* ItemDataDateEntry::clone(Entity* owner) const { return copyInto(new ItemDataDateEntry(owner)); }

bool ItemDataDateEntry::canHandleType(int kind) const { return kind == DATE; }

void ItemDataDateEntry::addWidget(FX::FXComposite* parent, MemoryGuard<FX::FXDataTarget>& targets) {
  new FXExt::FXDateInput(parent, nullptr, bind(value, targets), FX::FXDataTarget::ID_VALUE, editorOptions, 0, 0, 0, 0, 2,
                         2, 2, 2);
}

ItemDataComboEntry::ItemDataComboEntry(Entity* owner) : ItemDataEntry(owner) {}

ItemDataEntry* ItemDataComboEntry::clone(Entity* owner) const { return copyInto(new ItemDataComboEntry(owner)); }

bool ItemDataComboEntry::canHandleType(int kind) const { return kind == LIST; }

void ItemDataComboEntry::addWidget(FX::FXComposite* parent, MemoryGuard<FX::FXDataTarget>& targets) {
  FX::FXHorizontalFrame* frame = new FX::FXHorizontalFrame(parent, editorOptions, 0, 0, 0, 0, 0, 0, 0, 0);
  FXExt::FXComboBox* combo = new FXExt::FXComboBox(frame, 2, bind(value, targets), FX::FXDataTarget::ID_VALUE,
                                                   FX::COMBOBOX_STATIC | FX::LAYOUT_FILL_X, 0, 0, 0, 0, 2, 2, 2, 2);
  combo->appendItem(" ");
  // There is one more option than there are commas: "a,b,c" has two, so i runs from 0 to 2 and the
  // list gets four items with the blank one.
  for (FX::FXint i = 0; i <= vvalue.contains(','); i++) {
    combo->appendItem(vvalue.section(',', i).trim());
    combo->setNumVisible(combo->getNumItems() <= 9 ? combo->getNumItems() : 10);
  }
}

FX::FXTableItem* ItemDataComboEntry::getTableItem() {
  ItemDataTableComboItem* cell = new ItemDataTableComboItem(this);
  FX::FXString options(vvalue);
  // Newlines separate the selections, so those already in the parameter become spaces before the
  // commas turn into newlines.
  options.substitute('\n', ' ');
  options.substitute(',', '\n');
  cell->setSelections(FX::FXString(" \n") + options);
  // The qualified call fills the cell without going through the override that writes to the entry.
  cell->FX::FXComboTableItem::setText(value);
  return cell;
}

// Turning the blank choice into an empty string makes check() report it as missing and save()
// store it as empty.
FX::FXString ItemDataComboEntry::getValue() const { return value == " " ? FX::FXString() : value; }

ItemDataComboEntry::ItemDataTableComboItem::ItemDataTableComboItem(ItemDataEntry* entry)
    : FX::FXComboTableItem(FX::FXString(), nullptr, entry) {
  setJustify(FX::FXTableItem::LEFT | FX::FXTableItem::CENTER_Y);
}

void ItemDataComboEntry::ItemDataTableComboItem::setText(const FX::FXString& text) {
  FX::FXComboTableItem::setText(text);
  if (ItemDataEntry* entry = static_cast<ItemDataEntry*>(getData())) entry->value = text;
}

}
}
}
