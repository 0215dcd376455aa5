#ifndef KORVANE_PLUGIN_PRODUCTGROUP_PRODUCTGROUPPERSISTER_H
#define KORVANE_PLUGIN_PRODUCTGROUP_PRODUCTGROUPPERSISTER_H

#include "Statement.h"

#include <fx.h>

class TobrelDatabase;

namespace Korvane {
namespace Plugin {
namespace ProductGroup {

namespace Model {
class ProductGroupTreeData;
}

namespace UI {

// The statements of one save of the group page, for one edited item. Every
// operation answers false when a statement failed.
class ProductGroupPersister {
public:
  ProductGroupPersister(TobrelDatabase* db, int itemId, const FX::FXString& itemColumn);
  ProductGroupPersister(const ProductGroupPersister&) = delete;
  ProductGroupPersister& operator=(const ProductGroupPersister&) = delete;

  // The group's row, its memberships and, where the discount table exists,
  // its discounts. Other plug-ins' rows of the group go by their own triggers.
  bool deleteGroup(int groupId);
  // Updates a stored group's row, or numbers and inserts a new one.
  bool writeGroup(Model::ProductGroupTreeData* group);
  bool deleteMembership(int membershipId);
  // The edited item's membership in the group.
  bool insertMembership(int groupId);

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
