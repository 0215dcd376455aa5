/*
 * Reads and writes the groups and the memberships that link them to partners. loadGroups() feeds
 * the page with one row per group, and PartnerGroupPersister turns each changed, new or deleted
 * row back into statements. The box column carries two kinds of value: the membership id as
 * loaded, or "1" and "0" once the user has ticked or cleared it. updateItem() depends on that
 * difference.
 */
#include "PartnerGroupPersister.h"

#include "Statement.h"
#include "TobrelDatabase.h"

#include <sqlite3.h>

#include <cstdlib>

namespace Korvane {
namespace Plugin {
namespace PartnerGroup {
namespace Model {

void initDB(TobrelDatabase* db) {
  db->execute(nullptr, "create table t_partnergroup (  t_partnergroup_id INTEGER PRIMARY KEY AUTOINCREMENT, name text);",
              false);
  db->execute(nullptr,
              "create table t_partnerpartnergroup (  t_partnerpartnergroup_id INTEGER PRIMARY KEY AUTOINCREMENT, "
              "t_partnergroup_1 integer, t_partner_1 integer);",
              false);
}

// s1 counts the other members and s2 finds this partner's own membership. Both keep the partner
// condition in the join's "on" part, so groups without a match still give a row, with 0. If
// partner 7 has membership 12 in group 3 beside two others, the row is 3, name, 12, 12, 2.
bool loadGroups(TobrelDatabase* db, int partnerId, DataBaseValueLoader* loader) {
  Statement query(db,
                  "select s1.t_partnergroup_id as t_partnergroup_id ,s1.name as name, s2.ptnppg as checked, s2.ptnppg "
                  "as _ppgid, s1.cntppgid as _cnt from (select t_partnergroup_id, pg.name as name, count(t_partner_1) "
                  "as cntppgid from t_partnergroup pg left join t_partnerpartnergroup ppg on "
                  "pg.t_partnergroup_id=ppg.t_partnergroup_1 and t_partner_1!=%partnerid group by t_partnergroup_id)s1 "
                  "join (select t_partnergroup_id, coalesce(t_partnerpartnergroup_id,0) ptnppg from t_partnergroup left "
                  "join t_partnerpartnergroup on t_partnergroup_id=t_partnergroup_1 and t_partner_1=%partnerid) s2 on "
                  "s1.t_partnergroup_id=s2.t_partnergroup_id;");
  query.setInt("partnerid", partnerId);
  return query.execute(loader, true) == SQLITE_OK;
}

// An empty count passes like "0", but the box must be exactly "0": a loaded membership id such as
// "12" blocks deletion just as "1" does. An empty list is deletable.
bool isDeletable(const std::vector<SelectedGroup>& rows) {
  for (const SelectedGroup& row : rows) {
    if (!row.others.empty() && row.others != "0") return false;
    if (row.box != "0") return false;
  }
  return true;
}

// The statements are built once and given new values for each row. They use the parameter db, as
// the member of that name is declared after them and is not yet set here.
PartnerGroupPersister::PartnerGroupPersister(TobrelDatabase* db, int partnerId)
    : updateGroup(new UpdateStatement(db, "t_partnergroup", "t_partnergroup_id=%t_partnergroup_id")),
      insertGroup(new InsertStatement(db, "t_partnergroup")),
      insertMembership(new InsertStatement(db, "t_partnerpartnergroup")),
      deleteGroup(new DeleteStatement(db, "t_partnergroup")),
      deleteMembership(new DeleteStatement(db, "t_partnerpartnergroup")),
      deleteMembershipsOfGroup(new Statement(db, "delete from t_partnerpartnergroup where t_partnergroup_1=%id;")),
      deleteDiscountsOfGroup(new Statement(db, "delete from t_allowance where t_partnergroup_1=%id")),
      db(db),
      partnerId(partnerId) {}

PartnerGroupPersister::~PartnerGroupPersister() {}

bool PartnerGroupPersister::ran(Statement& statement) { return statement.execute(nullptr, true) == SQLITE_OK; }

// Deleting from a missing t_allowance would be an error and would fail the whole deletion, so
// sqlite_master is asked first.
bool PartnerGroupPersister::hasDiscounts(bool& failed) {
  Statement lookUp(db, "select count(*) from sqlite_master where type='table' and name='t_allowance'");
  failed = false;
  return lookUp.queryInt(0, &failed) > 0 && !failed;
}

// With the box at "1", an empty or "0" membership inserts a link, while "12" means it exists
// already. With the box at "0", membership "12" is deleted by that id, and an empty one reads as 0
// and needs nothing.
bool PartnerGroupPersister::updateItem(int id, ValueMap values) {
  updateGroup->setString("name", valueOf(values, "name"));
  updateGroup->setInt("t_partnergroup_id", id);
  if (!ran(*updateGroup)) return false;
  const FX::FXString checked = valueOf(values, "checked");
  const FX::FXString membership = valueOf(values, "_ppid");
  if (checked == "1") {
    if (!membership.empty() && membership != "0") return true;
    insertMembership->setInt("t_partnergroup_1", id);
    insertMembership->setInt("t_partner_1", partnerId);
    return ran(*insertMembership);
  }
  if (checked == "0") {
    const int membershipId = int(strtol(membership.text(), nullptr, 10));
    if (membershipId == 0) return true;
    deleteMembership->setInt("t_partnerpartnergroup_id", membershipId);
    return ran(*deleteMembership);
  }
  // A box still holding its loaded membership changes nothing.
  return true;
}

bool PartnerGroupPersister::deleteItem(int id) {
  deleteGroup->setInt("t_partnergroup_id", id);
  if (!ran(*deleteGroup)) return false;
  deleteMembershipsOfGroup->setInt("id", id);
  if (!ran(*deleteMembershipsOfGroup)) return false;
  bool failed = false;
  const bool discounts = hasDiscounts(failed);
  // Tested before the result, because hasDiscounts() answers false for a failed look-up too.
  if (failed) return false;
  if (!discounts) return true;
  deleteDiscountsOfGroup->setInt("id", id);
  return ran(*deleteDiscountsOfGroup);
}

// The id is fetched beforehand because the membership needs it as well. updateItem() then sets the
// same name again and, if the box is ticked, links the partner.
bool PartnerGroupPersister::insertItem(ValueMap values) {
  const int id = db->getNextSeqValue("t_partnergroup");
  if (id < 1) return false;
  insertGroup->setInt("t_partnergroup_id", id);
  insertGroup->setString("name", valueOf(values, "name"));
  if (!ran(*insertGroup)) return false;
  return updateItem(id, values);
}

// The numbers are one higher than the table's NAME, BOX and MEMBERSHIP. The names are the keys
// that updateItem() looks up, so both must change together.
FX::FXString PartnerGroupPersister::getColName(int column) {
  switch (column) {
    case 1: return "name";
    case 2: return "checked";
    case 3: return "_ppid";
    default: return FX::FXString();
  }
}

}
}
}
}
