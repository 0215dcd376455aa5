#include "ItemDataTables.h"

#include "Statement.h"
#include "TobrelDatabase.h"

namespace Korvane {
namespace Plugin {
namespace ItemData {
namespace Model {

using Korvane::Model::Column;

namespace {

// One recorded value of an item variable on a document line.
const Korvane::Model::ColumnDeclaration INVOICE_ITEM_DATA[] = {
  {"t_itemvariable_1", Column::INTEGER, 1, "t_itemvariable", 1, "", Column::DELETE_CASCADE},
  {"t_invoiceitem_1", Column::INTEGER, 0, "t_invoiceitem", 1, "", Column::DELETE_CASCADE},
  {"row", Column::INTEGER},
  {"value", Column::TEXT},
};

// One item variable: its label, type, recording mode, flag and parameter.
const Korvane::Model::ColumnDeclaration ITEM_VARIABLE[] = {
  {"name", Column::TEXT},
  {"type", Column::INTEGER},
  {"process", Column::INTEGER},
  {"mandatory", Column::INTEGER},
  {"vvalue", Column::TEXT},
};

}

FXIMPLEMENT(BaseItemData, Korvane::Model::Table, nullptr, 0)

BaseItemData::BaseItemData(Korvane::Model::Schema* schema, const FX::FXString& name, const FX::FXString& ownerTable)
    : Korvane::Model::Table(schema, name), ownerTable(ownerTable) {}

void BaseItemData::init() {
  addReference(ownerTable + "_1", Column::INTEGER, 0, ownerTable, 1, "", Column::DELETE_CASCADE);
  addReference("t_itemvariable_1", Column::INTEGER, 0, "t_itemvariable", 1, "", Column::DELETE_CASCADE);
  addColumn("position", Column::INTEGER);
  addColumn("direction", Column::INTEGER);
}

FXIMPLEMENT(ProductItemData, BaseItemData, nullptr, 0)
ProductItemData::ProductItemData(Korvane::Model::Schema* schema) : BaseItemData(schema, "t_productitemdata", "t_product") {}

FXIMPLEMENT(SuiteItemData, BaseItemData, nullptr, 0)
SuiteItemData::SuiteItemData(Korvane::Model::Schema* schema) : BaseItemData(schema, "t_suiteitemdata", "t_suite") {}

FXIMPLEMENT(ServiceItemData, BaseItemData, nullptr, 0)
ServiceItemData::ServiceItemData(Korvane::Model::Schema* schema) : BaseItemData(schema, "t_serviceitemdata", "t_service") {}

void initDB(TobrelDatabase* db) {
  Korvane::Model::Schema schema;
  new Korvane::Model::DeclaredTable(&schema, "t_invoiceitemdata", INVOICE_ITEM_DATA);
  new Korvane::Model::DeclaredTable(&schema, "t_itemvariable", ITEM_VARIABLE);
  new ProductItemData(&schema);
  new SuiteItemData(&schema);
  new ServiceItemData(&schema);
  schema.syncWithIndexes(db);
  // A failed count (-1) is not taken for a missing row.
  if (db->queryInt("select count(1) from t_itemvariable where t_itemvariable_id=-1", true, -1) != 0) return;
  InsertStatement seed(db, "t_itemvariable");
  seed.setInt("t_itemvariable_id", -1);
  seed.setString("name", "Mennyiség");
  seed.setInt("type", -1);
  seed.setInt("process", 1);
  seed.setInt("mandatory", 1);
  seed.setNULL("vvalue");
  seed.execute(nullptr, true);
}

}
}
}
}
