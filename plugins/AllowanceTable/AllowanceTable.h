#ifndef KORVANE_PLUGIN_ALLOWANCETABLE_ALLOWANCETABLE_H
#define KORVANE_PLUGIN_ALLOWANCETABLE_ALLOWANCETABLE_H

#include "AllowanceRules.h"
#include "DBTable.h"

#include <map>
#include <vector>

namespace Korvane {
namespace Plugin {
namespace Allowance {
namespace UI {

// The rules of the discount window, one a row (row label: the rule id):
// product group, partner group, value, kind and the two dates. The product
// group is chosen in a tree of the groups under "Összes termék".
class AllowanceTable : public DBTable {
  FXDECLARE(AllowanceTable)
public:
  enum { ID_NEW_ALLOWANCE = 93, ID_DELETE_ALLOWANCE = 94 };
  enum { PRODUCT_GROUP, PARTNER_GROUP, VALUE, KIND, FROM, TO, COLUMNS };

  AllowanceTable(FX::FXComposite* parent, FX::FXObject* target, FX::FXSelector selector, FX::FXuint options);
  ~AllowanceTable() override;

  // The rows afresh, with the choice lists and the group tree; forgets the
  // rows deleted since the last load.
  void reload(TobrelDatabase* db);
  // Whether a row was added, deleted or changed since the last load.
  bool hasUnsavedEdits();
  // The first row (from 0) that cannot be saved, with the cell that stops
  // it; -1 when every row can be.
  FX::FXint refusedRow(Model::RuleField& field);

  DataBaseValueLoader* getLoader() override;
  // The group cell's id; dates with dashes, as they are stored.
  FX::FXString getItemToSave(int row, int column) override;
  Model::ProductGroupNodes& getNodes() { return nodes; }

  long onCmdNewAllowance(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onCmdDeleteAllowance(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long isAlwaysEnabled(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  AllowanceTable() {}

private:
  Model::ProductGroupNodes nodes;
};

}
}
}
}

#endif
