#ifndef FXMAP_H
#define FXMAP_H

#include "FXManagedObjectListOf.h"

namespace FXExt {

// A key and a value in an object that an owning list can delete.
template<class K, class V>
class FXPair : public FX::FXObject {
public:
  K key;
  V value;

  FXPair(const K& key, const V& value) : key(key), value(value) {}
};

// A small owning list of key-value pairs, searched in list order. A look-up
// of a missing key answers the map's default-constructed value.
template<class K, class V>
class FXMap : public FX::FXManagedObjectListOf<FXPair<K, V> > {
protected:
  V defaultValue;

public:
  FXMap() : defaultValue() {}

  // The first pair whose key is equal, or NULL.
  FXPair<K, V>* find(const K& key) const {
    for (FX::FXint i = 0; i < this->no(); i++) {
      if (this->at(i)->key == key) return this->at(i);
    }
    return NULL;
  }

  const V& get(const K& key) const {
    FXPair<K, V>* pair = find(key);
    return pair ? pair->value : defaultValue;
  }

  // Replaces the value of the first equal key, or appends a new pair.
  void set(const K& key, const V& value) {
    FXPair<K, V>* pair = find(key);
    if (pair) pair->value = value;
    else this->append(new FXPair<K, V>(key, value));
  }
};

}

#endif
