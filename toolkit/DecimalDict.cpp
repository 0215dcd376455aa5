#include "DecimalDict.h"

using FXExt::FXDecimal;

FXIMPLEMENT(DecimalDict, FX::FXDict, NULL, 0)

DecimalDict::DecimalDict() {}

DecimalDict::DecimalDict(const DecimalDict& other) : FX::FXDict(other) { copyValues(); }

DecimalDict& DecimalDict::operator=(const DecimalDict& other) {
  if (this != &other) {
    FX::FXDict::operator=(other);
    copyValues();
  }
  return *this;
}

DecimalDict::~DecimalDict() { clear(); }

// The toolkit's copy shares the data pointers; give every entry its own decimal.
void DecimalDict::copyValues() {
  for (FX::FXint slot = FX::FXDict::first(); slot < total; slot = FX::FXDict::next(slot)) {
    if (dict[slot].data) dict[slot].data = new FXDecimal(*static_cast<const FXDecimal*>(dict[slot].data));
  }
}

void* DecimalDict::createData(const void* value) {
  return value ? new FXDecimal(*static_cast<const FXDecimal*>(value)) : NULL;
}

void DecimalDict::deleteData(void* value) { delete static_cast<FXDecimal*>(value); }

FXDecimal DecimalDict::find(const char* key) const {
  const void* value = FX::FXDict::find(key);
  return value ? *static_cast<const FXDecimal*>(value) : FXDecimal();
}

void DecimalDict::insert(const char* key, const FXDecimal& value, bool mark) { FX::FXDict::insert(key, &value, mark); }

void DecimalDict::replace(const char* key, const FXDecimal& value, bool mark) {
  FX::FXDict::replace(key, &value, mark);
}

FX::FXint DecimalDict::size() const { return FX::FXDict::size(); }

FX::FXint DecimalDict::no() const { return FX::FXDict::no(); }

FX::FXint DecimalDict::first() const { return FX::FXDict::first(); }

FX::FXint DecimalDict::next(FX::FXint slot) const { return FX::FXDict::next(slot); }

const char* DecimalDict::key(unsigned slot) const {
  return slot < static_cast<unsigned>(total) ? FX::FXDict::key(slot) : NULL;
}

FXDecimal DecimalDict::data(unsigned slot) const {
  const void* value = slot < static_cast<unsigned>(total) ? FX::FXDict::data(slot) : NULL;
  return value ? *static_cast<const FXDecimal*>(value) : FXDecimal();
}

void DecimalDict::clear() { FX::FXDict::clear(); }
