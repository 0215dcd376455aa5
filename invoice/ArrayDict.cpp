/*
 * Gives FOX's untyped dictionary a typed face for integer arrays that it owns. The casts hold
 * because private inheritance lets callers store nothing else.
 */
#include "ArrayDict.h"

namespace Korvane {

ArrayDict::ArrayDict() {}

// Must happen here: in the base destructor the virtual deleteData no longer reaches this class.
ArrayDict::~ArrayDict() { clear(); }

FX::FXArray<int>* ArrayDict::find(const char* key) const {
  return static_cast<FX::FXArray<int>*>(FX::FXDict::find(key));
}

FX::FXArray<int>* ArrayDict::data(FX::FXuint slot) const {
  return static_cast<FX::FXArray<int>*>(FX::FXDict::data(slot));
}

FX::FXArray<int>* ArrayDict::replace(const char* key, FX::FXArray<int>* array) {
  return static_cast<FX::FXArray<int>*>(FX::FXDict::replace(key, array));
}

FX::FXArray<int>* ArrayDict::insert(const char* key, FX::FXArray<int>* array) {
  FX::FXArray<int>* stored = static_cast<FX::FXArray<int>*>(FX::FXDict::insert(key, array));
  // Another pointer coming back means the key was taken, so callers must go on with the returned
  // array, not their own.
  if (stored != array) delete array;
  return stored;
}

void ArrayDict::deleteData(void* data) { delete static_cast<FX::FXArray<int>*>(data); }

}
