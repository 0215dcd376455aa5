/*
 * Builds and runs the SQL for product groups and their memberships. The instance methods set
 * values on statements kept as members and leave the transaction to their caller. createGroup,
 * renameGroup and deleteGroups open a DBTransaction themselves and close it through committed;
 * deleteGroups builds a short-lived instance so that it can use deleteGroup's statements. The
 * other static calls run one statement and open no transaction. What the reads find goes to the
 * loader passed in.
 */
#include "ProductGroupPersister.h"

#include "DBTransaction.h"
#include "ProductGroupTreeData.h"
#include "TobrelDatabase.h"

#include <sqlite3.h>

#include <memory>

namespace Korvane {
namespace Plugin {
namespace ProductGroup {
namespace UI {

namespace {

// Pre-order by the path of zero-padded ids from the top-level group down.
const char* const TREE_QUERY =
    "with recursive tree(id, name, depth, parent, path) as (select t_productgroup_id, name, 1, 0, "
    "printf('%010d', t_productgroup_id) from t_productgroup where t_productgroup_1 IS NULL or t_productgroup_1=0 "
    "union all select g.t_productgroup_id, g.name, tree.depth + 1, tree.id, tree.path || printf('/%010d', "
    "g.t_productgroup_id) from t_productgroup g join tree on g.t_productgroup_1=tree.id) select id, name, depth, "
    "parent from tree order by path";

// The arguments are evaluated before the call, so the work is over by the time the unit is
// committed here. A failed commit falls through to the rollback just as failed work does; the
// three checks skip the rollback for a unit that never started or is already closed.
bool committed(std::unique_ptr<DBTransaction>& unit, bool done) {
  if (done && unit->commit()) return true;
  if (unit->isStarted() && !unit->isCommitted() && !unit->isRolledBack()) unit->rollback();
  return false;
}

}

// Each arm joins on its own item column, so a membership appears in the arm whose column it fills.
// Item ids repeat across kinds: product 5 and service 5 both give _id 5 and are told apart by
// _status 1 and 2.
const char* const ProductGroupPersister::MEMBERS_QUERY =
    "select ppg.t_productproductgroup_id as _groupid,p.name as name,pg.name,1 as _status, t_product_id as _id "
    "from t_product p join t_productproductgroup  ppg on t_product_1=t_product_id join t_productgroup pg on "
    "pg.t_productgroup_id=ppg.t_productgroup_1 where ppg.t_productgroup_1=%productgroup union all select "
    "ppg.t_productproductgroup_id as _groupid,s.name as name,pg.name, 2 as _status, t_service_id as _id from "
    "t_service s join t_productproductgroup ppg on t_service_1=t_service_id join t_productgroup pg on "
    "pg.t_productgroup_id=ppg.t_productgroup_1 where ppg.t_productgroup_1=%productgroup union all select "
    "ppg.t_productproductgroup_id as _groupid,s.name as name,pg.name, 3 as _status, t_suite_id as _id from "
    "t_suite s join t_productproductgroup ppg on t_suite_1=t_suite_id join t_productgroup pg on "
    "pg.t_productgroup_id=ppg.t_productgroup_1 where ppg.t_productgroup_1=%productgroup ";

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

// s1 counts the other items' memberships per group and s2 finds this item's own, 0 if it has none;
// the left joins keep groups without memberships. For item 7 in a group that holds 7, 8 and 9 in
// the same column, _cnt is 2 and _ppgid is the id of 7's row.
bool ProductGroupPersister::load(DataBaseValueLoader* loader) {
  FX::FXString sql;
  // The column name is spliced in as text because SQL cannot bind a name; %% leaves format as the
  // single % of the %productid placeholder.
  sql.format("select s1.t_productgroup_id as t_productgroup_id ,s1.name as name, s2.ptnppg as checked, s1.parent as "
             "parent, s2.ptnppg as _ppgid, s1.cntppgid as _cnt from (select t_productgroup_id, pg.name as name, "
             "count(%s) as cntppgid, pg.t_productgroup_1 as parent from t_productgroup pg left join "
             "t_productproductgroup ppg on pg.t_productgroup_id=ppg.t_productgroup_1 and %s!=%%productid group by "
             "t_productgroup_id)s1 join (select t_productgroup_id, coalesce(t_productproductgroup_id,0) ptnppg from "
             "t_productgroup pg left join t_productproductgroup ppg on pg.t_productgroup_id=ppg.t_productgroup_1 and "
             "%s=%%productid) s2 on s1.t_productgroup_id=s2.t_productgroup_id order by s1.parent, s1.name",
             itemColumn.text(), itemColumn.text(), itemColumn.text());
  Statement statement(db, sql);
  statement.setInt("productid", itemId);
  return statement.execute(loader, true) == SQLITE_OK;
}

int ProductGroupPersister::tableExists(const char* table) {
  bool failed = false;
  Statement exists(db, "select count(*) from sqlite_master where type='table' and name=%name");
  exists.setString("name", table);
  const int found = exists.queryInt(0, &failed);
  return failed ? -1 : found;
}

// Opens no transaction: && stops at the first failing statement, and the caller has to roll back
// what ran before it. The answer about t_allowance is kept for the object's life, but a failed
// look-up leaves -1, so the next call asks again.
bool ProductGroupPersister::deleteGroup(int groupId) {
  // The discount plug-in's table may be missing; that is no failure.
  if (discounts < 0 && (discounts = tableExists("t_allowance")) < 0) return false;
  removeGroup.setInt("t_productgroup_id", groupId);
  removeMembersOfGroup.setInt("id", groupId);
  removeDiscountsOfGroup.setInt("id", groupId);
  return removeGroup.execute(nullptr, true) == SQLITE_OK && removeMembersOfGroup.execute(nullptr, true) == SQLITE_OK &&
         (discounts == 0 || removeDiscountsOfGroup.execute(nullptr, true) == SQLITE_OK);
}

// A groupId of 0 marks a new group. parentId is stored as it stands, so a new parent has to be
// written, and its id copied to its children, before they are.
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

// Fills one item column and leaves the other two NULL, which puts the row in a single arm of
// MEMBERS_QUERY.
bool ProductGroupPersister::insertMembership(int groupId) {
  insertMember.setInt("t_productgroup_1", groupId);
  insertMember.setInt(itemColumn, itemId);
  return insertMember.execute(nullptr, true) == SQLITE_OK;
}


// Rows sort by text path, hence the padding: group 2 with child 10 gives 0000000002 and
// 0000000002/0000000010, both before 0000000003. A parent's path is a prefix of its children's, so
// the parent comes first.
bool ProductGroupPersister::loadTree(TobrelDatabase* db, DataBaseValueLoader* loader) {
  Statement tree(db, TREE_QUERY);
  return tree.execute(loader, true) == SQLITE_OK;
}

int ProductGroupPersister::createGroup(TobrelDatabase* db, const FX::FXString& name, int parentId) {
  std::unique_ptr<DBTransaction> unit(db->tx(""));
  const int id = unit->isStarted() ? db->getNextSeqValue("t_productgroup") : -1;
  InsertStatement insert(db, "t_productgroup");
  insert.setInt("t_productgroup_id", id);
  insert.setString("name", name);
  // Without a parent the column stays NULL, which TREE_QUERY accepts for a top-level group just
  // like 0.
  if (parentId > 0) insert.setInt("t_productgroup_1", parentId);
  return committed(unit, id > 0 && insert.execute(nullptr, true) == SQLITE_OK) ? id : 0;
}

bool ProductGroupPersister::renameGroup(TobrelDatabase* db, int groupId, const FX::FXString& name) {
  std::unique_ptr<DBTransaction> unit(db->tx(""));
  UpdateStatement update(db, "t_productgroup", "t_productgroup_id=%id");
  update.setString("name", name);
  update.setInt("id", groupId);
  return committed(unit, unit->isStarted() && update.execute(nullptr, true) == SQLITE_OK);
}

// Subgroups are not looked up here: the list must name them, or their rows stay behind with a
// parent that no longer exists. One instance serves the whole loop, so t_allowance is looked for
// once. Its item id and column are dummies that deleteGroup does not use.
bool ProductGroupPersister::deleteGroups(TobrelDatabase* db, const std::vector<int>& groupIds) {
  std::unique_ptr<DBTransaction> unit(db->tx(""));
  bool deleted = unit->isStarted();
  ProductGroupPersister persister(db, 0, FX::FXString());
  for (size_t i = 0; i < groupIds.size() && deleted; i++) deleted = persister.deleteGroup(groupIds[i]);
  return committed(unit, deleted);
}

bool ProductGroupPersister::loadMembers(TobrelDatabase* db, int groupId, DataBaseValueLoader* loader) {
  Statement statement(db, MEMBERS_QUERY);
  statement.setInt("productgroup", groupId);
  return statement.execute(loader, true) == SQLITE_OK;
}

bool ProductGroupPersister::addToGroup(TobrelDatabase* db, int groupId, const char* itemColumn, int itemId) {
  InsertStatement insert(db, "t_productproductgroup");
  insert.setInt("t_productgroup_1", groupId);
  insert.setInt(itemColumn, itemId);
  return insert.execute(nullptr, true) == SQLITE_OK;
}

bool ProductGroupPersister::removeFromGroup(TobrelDatabase* db, int groupId, const char* itemColumn, int itemId) {
  DeleteStatement remove(db, "t_productproductgroup");
  remove.setInt("t_productgroup_1", groupId);
  remove.setInt(itemColumn, itemId);
  return remove.execute(nullptr, true) == SQLITE_OK;
}
}
}
}
}
