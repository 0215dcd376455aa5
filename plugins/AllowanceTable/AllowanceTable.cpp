/*
 * Shows the discount rules as an editable grid and tells the window what has changed and what
 * cannot be stored. reload() empties the grid, prepares headings, choice lists and group nodes,
 * then lets a loader fill in the rules, with a tree cell in the first column. hasUnsavedEdits()
 * and refusedRow() both read cells through getItemToSave(), so they judge the same text. The table
 * owns the group nodes, and the group cells made by the loader all point at that one list.
 */
#include "AllowanceTable.h"

#include "AllowanceTexts.h"
#include "DBTableItem.h"
#include "ProductGroupTreeData.h"
#include "Tobrel.h"

namespace Korvane {
namespace Plugin {
namespace Allowance {
namespace UI {

FXDEFMAP(AllowanceTable) AllowanceTableMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, AllowanceTable::ID_NEW_ALLOWANCE, AllowanceTable::onCmdNewAllowance),
  FXMAPFUNC(FX::SEL_UPDATE, AllowanceTable::ID_NEW_ALLOWANCE, AllowanceTable::isAlwaysEnabled),
  FXMAPFUNC(FX::SEL_COMMAND, AllowanceTable::ID_DELETE_ALLOWANCE, AllowanceTable::onCmdDeleteAllowance),
  FXMAPFUNC(FX::SEL_UPDATE, AllowanceTable::ID_DELETE_ALLOWANCE, AllowanceTable::isAlwaysEnabled),
};

FXIMPLEMENT(AllowanceTable, DBTable, AllowanceTableMap, ARRAYNUMBER(AllowanceTableMap))

static_assert(int(AllowanceTable::ID_NEW_ALLOWANCE) >= int(DBTable::ID_LAST), "the popup's ids follow the editable table's");

namespace {

// The editable table's cells, but a group tree cell for the product group.
class AllowanceTableLoader : public DBTable::DBTableLoader {
public:
  explicit AllowanceTableLoader(AllowanceTable* table) : DBTableLoader(table), table(table) {}

  // Query column 0 is the rule's id, so query column 1 is table column 0, the product group. That
  // column goes straight to DataBaseValueLoader, which skips the plain cell DBTableLoader would
  // handle. A NULL group becomes id 0, the node for all products.
  int processValue(int column, const char* name, const char* value) override {
    if (column != 1) return DBTableLoader::processValue(column, name, value);
    DataBaseValueLoader::processValue(column, name, value);
    if (table->getNumRows() == 0) return 0;
    const FX::FXString id = FX::FXStringVal(value ? FX::FXint(strtol(value, nullptr, 10)) : 0);
    // Giving the id twice makes the loaded and the current value equal, so a freshly loaded cell
    // does not count as an edit.
    table->setItem(table->getNumRows() - 1, AllowanceTable::PRODUCT_GROUP,
                   new ProductGroupTableItem(FX::FXString(), nullptr, new DBTableDataItem(id, id), &table->getNodes()),
                   FALSE);
    return 0;
  }

private:
  AllowanceTable* table;
};

}

AllowanceTable::AllowanceTable(FX::FXComposite* parent, FX::FXObject* target, FX::FXSelector selector,
                               FX::FXuint options)
    : DBTable(parent, target, selector, options) {
  Tobrel* app = static_cast<Tobrel*>(getApp());
  FX::FXMenuPane* menu = new FX::FXMenuPane(this);
  new FX::FXMenuCommand(menu, translate("Új &sor"), app->icon_add, this, ID_NEW_ALLOWANCE);
  new FX::FXMenuCommand(menu, translate("Törlés"), app->icon_delete, this, ID_DELETE_ALLOWANCE);
  replacePopupMenu(menu);
}

// The list holds bare pointers and does not delete them itself.
AllowanceTable::~AllowanceTable() {
  for (FX::FXint i = 0; i < nodes.no(); i++) delete nodes[i];
}

// The order matters: an open cell editor is cancelled before its cell disappears, and the old rows
// go before the nodes their cells point at are replaced. The nodes must be back before the rules
// are loaded.
void AllowanceTable::reload(TobrelDatabase* db) {
  if (editor) cancelInput();
  setTableSize(0, COLUMNS);
  // Ids left over from before would keep hasUnsavedEdits() true and block later reloads.
  forgetDeletedIds();
  setColumnText(PRODUCT_GROUP, translate("Árucsoport"));
  setColumnText(PARTNER_GROUP, translate("Partnercsoport"));
  setColumnText(VALUE, translate("Kedvezmény"));
  setColumnText(KIND, translate("Típus"));
  setColumnText(FROM, translate("tól-"));
  setColumnText(TO, translate("-ig"));
  setColumnType(FROM, DATE);
  setColumnType(TO, DATE);
  for (int column = PRODUCT_GROUP; column < COLUMNS; column++) setColumnCellJustify(column, FX::FXTableItem::LEFT);
  setColumnValues(PARTNER_GROUP, Model::loadPartnerGroupChoices(db), true);
  setColumnValues(KIND, Model::loadKindChoices(db), true);
  Model::loadProductGroupNodes(db, nodes);
  std::unique_ptr<DataBaseValueLoader> loader(getLoader());
  Model::loadRules(db, loader.get());
}

bool AllowanceTable::hasUnsavedEdits() {
  if (!getDeletedIds().empty()) return true;
  for (FX::FXint row = 0; row < getNumRows(); row++) {
    const FX::FXString label = getRowText(row);
    // A label starting with "-" marks a row that has no database id yet.
    if (!label.empty() && label[0] == '-') return true;
    for (FX::FXint column = 0; column < getNumColumns(); column++) {
      const DBTableDataItem* record = tableRecord(getItem(row, column));
      if (record && record->loaded != getItemToSave(row, column)) return true;
    }
  }
  return false;
}

// Cells are keyed by their stored column names; the + 1 skips the id, which comes first in the
// query. If row 0 is readable and row 1 holds "abc" as its value, the answer is 1 with VALUE in
// `field`.
FX::FXint AllowanceTable::refusedRow(Model::RuleField& field) {
  for (FX::FXint row = 0; row < getNumRows(); row++) {
    ValueMap values;
    for (FX::FXint column = 0; column < getNumColumns(); column++)
      values[Model::ruleColumnName(column + 1)] = getItemToSave(row, column);
    Model::RuleRow rule;
    field = Model::readRuleRow(values, rule);
    if (field != Model::RuleField::NONE) return row;
  }
  field = Model::RuleField::NONE;
  return -1;
}

DataBaseValueLoader* AllowanceTable::getLoader() { return new AllowanceTableLoader(this); }

// A group cell without a record counts as "0", which readRuleRow() takes as no group. Dates get
// dashes here, so callers never see the dotted form.
FX::FXString AllowanceTable::getItemToSave(int row, int column) {
  if (column == PRODUCT_GROUP) {
    const DBTableDataItem* record = tableRecord(getItem(row, column));
    return record ? record->value : FX::FXString("0");
  }
  FX::FXString saved = DBTable::getItemToSave(row, column);
  if (column == FROM || column == TO) saved.substitute('.', '-');
  return saved;
}

long AllowanceTable::onCmdNewAllowance(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  return onAddRow(sender, selector, data);
}

long AllowanceTable::onCmdDeleteAllowance(FX::FXObject*, FX::FXSelector, void*) {
  deleteSelectedRows();
  return 1;
}

long AllowanceTable::isAlwaysEnabled(FX::FXObject* sender, FX::FXSelector, void*) {
  sender->handle(this, FXSEL(FX::SEL_COMMAND, ID_ENABLE), nullptr);
  return 1;
}

}
}
}
}
