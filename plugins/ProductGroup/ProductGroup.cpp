/*
 * Reads a group and its ancestors row by row and turns the chain into a path. load() runs
 * loadRow() on one group after another; the query feeds processValue(), which creates the parent
 * that the loop then moves on to. Each group owns its parent, so deleting the lowest one frees the
 * whole chain.
 */
#include "ProductGroup.h"

#include "Statement.h"

#include <cstdlib>
#include <set>
#include <vector>

namespace Korvane {
namespace Plugin {
namespace ProductGroup {
namespace Entity {

ProductGroup::ProductGroup(int id) : id(id), parent(nullptr) {}

ProductGroup::~ProductGroup() { delete parent; }

void ProductGroup::loadRow(TobrelDatabase* db) {
  Statement statement(db, "select name, t_productgroup_1 from t_productgroup where t_productgroup_id=%id");
  statement.setInt("id", id);
  statement.execute(this, true);
}

void ProductGroup::load(TobrelDatabase* db) {
  std::set<int> met;
  for (ProductGroup* group = this; group; group = group->parent) {
    const bool again = !met.insert(group->id).second;
    group->loadRow(db);
    // With the ids 1, 2, 1 the second 1 is still read for its name, then loses its new parent 2,
    // which ends the loop.
    if (again) {
      delete group->parent;
      group->parent = nullptr;
    }
  }
}

int ProductGroup::processValue(int column, const char*, const char* value) {
  if (column == 0) {
    name = value ? value : "";
  } else if (column == 1 && value) {
    const int parentId = int(strtol(value, nullptr, 10));
    // A null or 0 parent id creates no parent.
    if (parentId != 0) {
      delete parent;
      parent = new ProductGroup(parentId);
    }
  }
  return 1;
}

FX::FXString ProductGroup::getName() const { return name; }

FX::FXString ProductGroup::getPath() const {
  std::vector<const ProductGroup*> chain;
  std::set<int> met;
  for (const ProductGroup* group = this; group; group = group->parent) {
    chain.push_back(group);
    // Stops after adding the repeated group, so for 1, 2, 1 the path holds three names.
    if (!met.insert(group->id).second) break;
  }
  FX::FXString path;
  for (auto group = chain.rbegin(); group != chain.rend(); ++group) {
    if (!path.empty()) path.append(" > ");
    path.append((*group)->name);
  }
  return path;
}

ProductGroup* ProductGroup::clone(Korvane::Entity*) const { return new ProductGroup(id); }

EntityMiscData* ProductGroupList::clone(Korvane::Entity* owner) const {
  ProductGroupList* copy = new ProductGroupList(owner);
  for (FX::FXint i = 0; i < no(); i++) copy->append((*this)[i]->clone(owner));
  return copy;
}

}
}
}
}
