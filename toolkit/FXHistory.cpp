/*
 * Counts how often each text was used and stores the counts in a registry section as "Count" and
 * "Item_0", "Item_1" and so on. The constructor loads them, while append() and sort() work in
 * memory until save() writes them back in the current order.
 */
#include "FXHistory.h"

namespace FXExt {

namespace {

// Higher use count first; among equal counts the byte-wise later text first.
bool precedes(const FXPair<FX::FXString, int>* a, const FXPair<FX::FXString, int>* b) {
  if (a->value != b->value) return a->value > b->value;
  return b->key < a->key;
}

}

FXHistory::FXHistory(FX::FXApp* app, const FX::FXString& section) : app(app), section(section) {
  FX::FXRegistry& registry = app->reg();
  FX::FXint count = registry.readIntEntry(section.text(), "Count", 0);
  for (FX::FXint i = 0; i < count; i++) {
    // The split is at the first ';', so "3;a;b" is the text "a;b" used 3 times. A missing item
    // counts as an empty text with 0 uses.
    FX::FXString item = registry.readStringEntry(section.text(), FX::FXStringFormat("Item_%d", i).text(), "0;");
    entries.append(new FXPair<FX::FXString, int>(item.after(';'), FX::FXIntVal(item.before(';'), 10)));
  }
}

void FXHistory::append(const FX::FXString& text) {
  for (FX::FXint i = 0; i < entries.no(); i++) {
    if (entries[i]->key == text) {
      entries[i]->value++;
      return;
    }
  }
  entries.append(new FXPair<FX::FXString, int>(text, 1));
}

// Selection sort by precedes(): a with 1 use, b with 3 and c with 3 end up as c, b, a.
void FXHistory::sort() {
  for (FX::FXint i = 0; i < entries.no(); i++) {
    FX::FXint best = i;
    for (FX::FXint j = i + 1; j < entries.no(); j++) {
      if (!precedes(entries[best], entries[j])) best = j;
    }
    FXPair<FX::FXString, int>* moved = entries[best];
    entries[best] = entries[i];
    entries[i] = moved;
  }
}

FX::FXObjectListOf<FXPair<FX::FXString, int> > FXHistory::getList() const {
  FX::FXObjectListOf<FXPair<FX::FXString, int> > list;
  for (FX::FXint i = 0; i < entries.no(); i++) list.append(entries[i]);
  return list;
}

void FXHistory::save() {
  FX::FXRegistry& registry = app->reg();
  registry.writeIntEntry(section.text(), "Count", entries.no());
  for (FX::FXint i = 0; i < entries.no(); i++) {
    registry.writeStringEntry(section.text(), FX::FXStringFormat("Item_%d", i).text(),
                              FX::FXStringFormat("%d;%s", entries[i]->value, entries[i]->key.text()).text());
  }
}

}
