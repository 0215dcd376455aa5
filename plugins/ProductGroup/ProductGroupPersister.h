#ifndef KORVANE_PLUGIN_PRODUCTGROUP_PRODUCTGROUPPERSISTER_H
#define KORVANE_PLUGIN_PRODUCTGROUP_PRODUCTGROUPPERSISTER_H

#include "Statement.h"

#include <fx.h>

#include <vector>

class DataBaseValueLoader;
class TobrelDatabase;

namespace Korvane {
namespace Plugin {
namespace ProductGroup {

namespace Model {
class ProductGroupTreeData;
}

namespace UI {

// The statements of the group plug-in's windows: the group page of one
// edited item (its load, and the writes of its save, which runs in the
// editor's unit), the settings window's tree and its edits of one group
// (each in a unit of its own), and the members tab. Every operation answers
// false when a statement failed.
class ProductGroupPersister {
public:
  // The members of one group (%productgroup): membership, name, group name, kind, item id.
  static const char* const MEMBERS_QUERY;

  ProductGroupPersister(TobrelDatabase* db, int itemId, const FX::FXString& itemColumn);
  ProductGroupPersister(const ProductGroupPersister&) = delete;
  ProductGroupPersister& operator=(const ProductGroupPersister&) = delete;

  // Every group for the page, by parent and name: id, name, the item's
  // membership (0: none), parent, membership again, the other members' count.
  bool load(DataBaseValueLoader* loader);

  // The group's row, its memberships and, where the discount table exists,
  // its discounts. Other plug-ins' rows of the group go by their own triggers.
  bool deleteGroup(int groupId);
  // Updates a stored group's row, or numbers and inserts a new one.
  bool writeGroup(Model::ProductGroupTreeData* group);
  bool deleteMembership(int membershipId);
  // The edited item's membership in the group.
  bool insertMembership(int groupId);

  // The tree in one statement, depth first, siblings by id: id, name, depth
  // (1 at the top), parent id. Groups whose parents lead to no top-level
  // group are left out.
  static bool loadTree(TobrelDatabase* db, DataBaseValueLoader* loader);
  // A new group under `parentId` (0: at the top); its id, 0 when nothing was stored.
  static int createGroup(TobrelDatabase* db, const FX::FXString& name, int parentId);
  static bool renameGroup(TobrelDatabase* db, int groupId, const FX::FXString& name);
  // The groups, their memberships and discounts, all or none.
  static bool deleteGroups(TobrelDatabase* db, const std::vector<int>& groupIds);

  static bool loadMembers(TobrelDatabase* db, int groupId, DataBaseValueLoader* loader);
  // One membership of an item (`itemColumn` names its kind), alone.
  static bool addToGroup(TobrelDatabase* db, int groupId, const char* itemColumn, int itemId);
  static bool removeFromGroup(TobrelDatabase* db, int groupId, const char* itemColumn, int itemId);

private:
  TobrelDatabase* db;
  int itemId;
  FX::FXString itemColumn;
  // -1 until asked, then whether the discount table exists.
  int discounts;
  UpdateStatement updateGroup;
  InsertStatement insertGroup;
  InsertStatement insertMember;
  DeleteStatement removeGroup;
  DeleteStatement removeMember;
  Statement removeMembersOfGroup;
  Statement removeDiscountsOfGroup;

  // Whether the table exists: -1 when that could not be read.
  int tableExists(const char* table);
};

}
}
}
}

#endif
