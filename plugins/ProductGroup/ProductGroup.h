#ifndef KORVANE_PLUGIN_PRODUCTGROUP_PRODUCTGROUP_H
#define KORVANE_PLUGIN_PRODUCTGROUP_PRODUCTGROUP_H

#include "DataBaseValueLoader.h"
#include "Entity.h"

#include <fx.h>

class TobrelDatabase;

namespace Korvane {
namespace Plugin {
namespace ProductGroup {
namespace Entity {

// One product group as a loadable record, with the chain of its parents.
// Other plug-ins load groups and their paths with it.
class ProductGroup : public FX::FXObject, private DataBaseValueLoader {
public:
  explicit ProductGroup(int id);
  ProductGroup(const ProductGroup&) = delete;
  ProductGroup& operator=(const ProductGroup&) = delete;
  // Deletes the parent, and with it the chain above.
  ~ProductGroup() override;

  // Reads the name and the parent, then the parent's chain up to a top-level
  // group. A chain that comes back to a group already read ends at that
  // group: it keeps its name and gets no parent.
  void load(TobrelDatabase* db);
  FX::FXString getName() const;
  // The names from the top-level group down to this one, joined by " > ";
  // it ends at the first group met a second time.
  FX::FXString getPath() const;
  // An unloaded group of the same id.
  ProductGroup* clone(Korvane::Entity* owner) const;

  int getId() const { return id; }
  const ProductGroup* getParent() const { return parent; }

  int processValue(int column, const char* name, const char* value) override;

private:
  void loadRow(TobrelDatabase* db);

  int id;
  FX::FXString name;
  ProductGroup* parent;
};

// A product's groups, as it carries them under "ProductGroup"; owns them.
class ProductGroupList : public OwningListOfEntityMiscData<ProductGroup> {
public:
  explicit ProductGroupList(Korvane::Entity* owner) : OwningListOfEntityMiscData<ProductGroup>(owner) {}

  // A list of unloaded groups of the same ids.
  EntityMiscData* clone(Korvane::Entity* owner) const override;
};

}
}
}
}

#endif
