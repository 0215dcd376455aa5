#ifndef FXMANAGEDOBJECTLISTOF_H
#define FXMANAGEDOBJECTLISTOF_H

#include <fx.h>

namespace FX {

// A typed object list that owns its members: destroying the list deletes
// every member, the first one first. Removing an entry does not delete it.
template<class TYPE>
class FXManagedObjectListOf : public FXObjectListOf<TYPE> {
public:
  FXManagedObjectListOf() {}
  FXManagedObjectListOf(const FXManagedObjectListOf&) = delete;
  FXManagedObjectListOf& operator=(const FXManagedObjectListOf&) = delete;

  virtual ~FXManagedObjectListOf() {
    for (FXint i = 0; i < this->no(); i++) delete this->at(i);
    this->clear();
  }
};

}

#endif
