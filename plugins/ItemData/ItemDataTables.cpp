#include "ItemDataTables.h"

#include "Statement.h"
#include "TobrelDatabase.h"

namespace Korvane {
namespace Plugin {
namespace ItemData {
namespace Model {

using Korvane::Model::Column;

FXIMPLEMENT(InvoiceItemData, Korvane::Model::Table, nullptr, 0)

InvoiceItemData::InvoiceItemData(Korvane::Model::Schema* schema) : Korvane::Model::Table(schema, "t_invoiceitemdata") {}

void InvoiceItemData::init() {
  addReference("t_itemvariable_1", Column::INTEGER, 1, "t_itemvariable", 1, "", Column::DELETE_CASCADE);
  addReference("t_invoiceitem_1", Column::INTEGER, 0, "t_invoiceitem", 1, "", Column::DELETE_CASCADE);
  addColumn("row", Column::INTEGER);
  addColumn("value", Column::TEXT);
}

FXIMPLEMENT(ItemVariable, Korvane::Model::Table, nullptr, 0)

ItemVariable::ItemVariable(Korvane::Model::Schema* schema) : Korvane::Model::Table(schema, "t_itemvariable") {}

void ItemVariable::init() {
  addColumn("name", Column::TEXT);
  addColumn("type", Column::INTEGER);
  addColumn("process", Column::INTEGER);
  addColumn("mandatory", Column::INTEGER);
  addColumn("vvalue", Column::TEXT);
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
  new InvoiceItemData(&schema);
  new ItemVariable(&schema);
  new ProductItemData(&schema);
  new SuiteItemData(&schema);
  new ServiceItemData(&schema);
  // A table created by a sync gets its indexes from the next one.
  schema.sync(db);
  schema.sync(db);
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
