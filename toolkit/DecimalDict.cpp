/*
 * Keeps decimals under text keys by wrapping the toolkit's dictionary and sharing it between
 * copies through a shared pointer. Reads go straight to the shared entries and answer with copies,
 * while insertions and replacements first pass through own(), so that no other dictionary sees
 * them. A null pointer stands for an empty dictionary, which is why the reading methods test for
 * it.
 */
#include "DecimalDict.h"

using FXExt::FXDecimal;

// The toolkit's dictionary, each entry with a decimal of its own.
class DecimalDict::Entries : public FX::FXDict {
public:
  Entries() {}
  // The toolkit's copy shares the data pointers; give every entry its own decimal.
  Entries(const Entries& other) : FX::FXDict(other) {
    for (FX::FXint slot = FX::FXDict::first(); slot < total; slot = FX::FXDict::next(slot)) {
      if (dict[slot].data) dict[slot].data = new FXDecimal(*static_cast<const FXDecimal*>(dict[slot].data));
    }
  }
  Entries& operator=(const Entries&) = delete;
  // The toolkit's destructor would not reach deleteData.
  ~Entries() override { clear(); }

protected:
  void* createData(const void* value) override {
    return value ? new FXDecimal(*static_cast<const FXDecimal*>(value)) : NULL;
  }
  void deleteData(void* value) override { delete static_cast<FXDecimal*>(value); }
};

FXIMPLEMENT(DecimalDict, FX::FXObject, NULL, 0)

DecimalDict::DecimalDict() {}

DecimalDict::DecimalDict(const DecimalDict& other) : FX::FXObject(), entries(other.entries) {}

DecimalDict& DecimalDict::operator=(const DecimalDict& other) {
  entries = other.entries;
  return *this;
}

DecimalDict::~DecimalDict() {}

DecimalDict::Entries& DecimalDict::own() {
  // With two dictionaries on the same entries the use count is 2: the copy made here becomes this
  // one's own, and the other keeps the old values.
  if (!entries)
    entries = std::make_shared<Entries>();
  else if (entries.use_count() > 1)
    entries = std::make_shared<Entries>(*entries);
  return *entries;
}

FXDecimal DecimalDict::find(const char* key) const {
  const void* value = entries ? entries->find(key) : NULL;
  return value ? *static_cast<const FXDecimal*>(value) : FXDecimal();
}

void DecimalDict::insert(const char* key, const FXDecimal& value, bool mark) { own().insert(key, &value, mark); }

void DecimalDict::replace(const char* key, const FXDecimal& value, bool mark) { own().replace(key, &value, mark); }

FX::FXint DecimalDict::size() const { return entries ? entries->size() : 0; }

FX::FXint DecimalDict::no() const { return entries ? entries->no() : 0; }

// Without entries this and size() are both 0, so a loop from first() while below size() does not
// run.
FX::FXint DecimalDict::first() const { return entries ? entries->first() : 0; }

FX::FXint DecimalDict::next(FX::FXint slot) const { return entries ? entries->next(slot) : 0; }

const char* DecimalDict::key(unsigned slot) const {
  // A negative slot turns into a huge unsigned number and gives null, like one past the end.
  return entries && slot < static_cast<unsigned>(entries->size()) ? entries->key(slot) : NULL;
}

FXDecimal DecimalDict::data(unsigned slot) const {
  const void* value = entries && slot < static_cast<unsigned>(entries->size()) ? entries->data(slot) : NULL;
  return value ? *static_cast<const FXDecimal*>(value) : FXDecimal();
}

// Gives up only this dictionary's hold; copies that share the entries keep them.
void DecimalDict::clear() { entries.reset(); }
