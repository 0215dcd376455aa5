#ifndef KORVANE_PLUGIN_PARTNERGROUP_PARTNERGROUPPERSISTER_H
#define KORVANE_PLUGIN_PARTNERGROUP_PARTNERGROUPPERSISTER_H

#include "DBTable.h"

#include <memory>
#include <vector>

class DataBaseValueLoader;
class Statement;
class TobrelDatabase;

namespace Korvane {
namespace Plugin {
namespace PartnerGroup {
namespace Model {

// Creates the group and membership tables; on a database that has them
// the statements fail silently.
void initDB(TobrelDatabase* db);

// One row per group for the partner `partnerId` (0 or less: not stored yet):
// id, name, the partner's membership id twice (0 when none) and the number
// of other partners in the group. False when the query failed.
bool loadGroups(TobrelDatabase* db, int partnerId, DataBaseValueLoader* loader);

// A selected row of the page: the other members' count as shown and the
// current value of the partner's box.
struct SelectedGroup {
  FX::FXString others;
  FX::FXString box;
};
// Groups may be deleted from the page only while no other partner belongs
// to any of them and the shown partner's box is unticked in each.
bool isDeletable(const std::vector<SelectedGroup>& rows);

// Writes the page's rows: group names, the shown partner's memberships, and
// deleted groups with their memberships and discount rules. Every operation
// stops at its first failed statement and answers false.
class PartnerGroupPersister : public DBTablePersister {
public:
  PartnerGroupPersister(TobrelDatabase* db, int partnerId);
  ~PartnerGroupPersister() override;

  bool updateItem(int id, ValueMap values) override;
  bool deleteItem(int id) override;
  bool insertItem(ValueMap values) override;
  FX::FXString getColName(int column) override;

private:
  std::unique_ptr<Statement> updateGroup;
  std::unique_ptr<Statement> insertGroup;
  std::unique_ptr<Statement> insertMembership;
  std::unique_ptr<Statement> deleteGroup;
  std::unique_ptr<Statement> deleteMembership;
  std::unique_ptr<Statement> deleteMembershipsOfGroup;
  std::unique_ptr<Statement> deleteDiscountsOfGroup;
  TobrelDatabase* db;
  int partnerId;

  bool ran(Statement& statement);
  // Whether the discount plug-in's table is there; false also when the look-up failed.
  bool hasDiscounts(bool& failed);
};

}
}
}
}

#endif
