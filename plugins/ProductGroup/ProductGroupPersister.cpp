#include "ProductGroupPersister.h"

#include "ProductGroupTreeData.h"
#include "TobrelDatabase.h"

#include <sqlite3.h>

namespace Korvane {
namespace Plugin {
namespace ProductGroup {
namespace UI {

ProductGroupPersister::ProductGroupPersister(TobrelDatabase* db, int itemId, const FX::FXString& itemColumn)
    : db(db),
      itemId(itemId),
      itemColumn(itemColumn),
      discounts(-1),
      updateGroup(db, "t_productgroup", "t_productgroup_id=%t_productgroup_id"),
      insertGroup(db, "t_productgroup"),
      insertMember(db, "t_productproductgroup"),
      removeGroup(db, "t_productgroup"),
      removeMember(db, "t_productproductgroup"),
      removeMembersOfGroup(db, "delete from t_productproductgroup where t_productgroup_1=%id;"),
      removeDiscountsOfGroup(db, "delete from t_allowance where t_productgroup_1=%id") {}

int ProductGroupPersister::tableExists(const char* table) {
  bool failed = false;
  Statement exists(db, "select count(*) from sqlite_master where type='table' and name=%name");
  exists.setString("name", table);
  const int found = exists.queryInt(0, &failed);
  return failed ? -1 : found;
}

bool ProductGroupPersister::deleteGroup(int groupId) {
  // The discount plug-in's table may be missing; that is no failure.
  if (discounts < 0 && (discounts = tableExists("t_allowance")) < 0) return false;
  removeGroup.setInt("t_productgroup_id", groupId);
  removeMembersOfGroup.setInt("id", groupId);
  removeDiscountsOfGroup.setInt("id", groupId);
  return removeGroup.execute(nullptr, true) == SQLITE_OK && removeMembersOfGroup.execute(nullptr, true) == SQLITE_OK &&
         (discounts == 0 || removeDiscountsOfGroup.execute(nullptr, true) == SQLITE_OK);
}

bool ProductGroupPersister::writeGroup(Model::ProductGroupTreeData* group) {
  if (group->groupId != 0) {
    updateGroup.setInt("t_productgroup_id", group->groupId);
    updateGroup.setInt("t_productgroup_1", group->parentId);
    updateGroup.setString("name", group->name);
    return updateGroup.execute(nullptr, true) == SQLITE_OK;
  }
  const int id = db->getNextSeqValue("t_productgroup");
  if (id <= 0) return false;
  group->groupId = id;
  group->membershipId = 0;
  group->otherMemberCount = 0;
  insertGroup.setInt("t_productgroup_id", group->groupId);
  insertGroup.setInt("t_productgroup_1", group->parentId);
  insertGroup.setString("name", group->name);
  return insertGroup.execute(nullptr, true) == SQLITE_OK;
}

bool ProductGroupPersister::deleteMembership(int membershipId) {
  removeMember.setInt("t_productproductgroup_id", membershipId);
  return removeMember.execute(nullptr, true) == SQLITE_OK;
}

bool ProductGroupPersister::insertMembership(int groupId) {
  insertMember.setInt("t_productgroup_1", groupId);
  insertMember.setInt(itemColumn, itemId);
  return insertMember.execute(nullptr, true) == SQLITE_OK;
}

}
}
}
}
