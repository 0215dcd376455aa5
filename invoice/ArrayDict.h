#ifndef KORVANE_ARRAYDICT_H
#define KORVANE_ARRAYDICT_H

#include <fx.h>
#include <FXArray.h>

namespace Korvane {

// Text key to an owned array of integers; removing or replacing an entry
// frees its array.
class ArrayDict : private FX::FXDict {
public:
  ArrayDict();
  ArrayDict(const ArrayDict&) = delete;
  ArrayDict& operator=(const ArrayDict&) = delete;
  ~ArrayDict() override;

  FX::FXArray<int>* find(const char* key) const;
  FX::FXArray<int>* data(FX::FXuint slot) const;
  // The dictionary owns `array` from now on.
  FX::FXArray<int>* replace(const char* key, FX::FXArray<int>* array);
  // An existing entry stays and `array` is freed.
  FX::FXArray<int>* insert(const char* key, FX::FXArray<int>* array);

  using FX::FXDict::no;
  using FX::FXDict::key;
  using FX::FXDict::size;
  using FX::FXDict::first;
  using FX::FXDict::next;

protected:
  void deleteData(void* data) override;
};

}

#endif
