#include "ProductDataTables.h"

#include "TobrelDatabase.h"

#include <sqlite3.h>

namespace Korvane {
namespace Plugin {
namespace ProductData {
namespace Model {

using Korvane::Model::Column;

FXIMPLEMENT(ProductData, Korvane::Model::Table, nullptr, 0)

ProductData::ProductData(Korvane::Model::Schema* schema) : Korvane::Model::Table(schema, "t_productdata") {}

void ProductData::init() {
  addColumn("name", Column::TEXT);
  addColumn("type", Column::INTEGER);
  addColumn("print", Column::FLAG);
  addColumn("xml", Column::FLAG);
  addColumn("args", Column::TEXT);
}

FXIMPLEMENT(ProductGroupProductData, Korvane::Model::Table, nullptr, 0)

ProductGroupProductData::ProductGroupProductData(Korvane::Model::Schema* schema)
    : Korvane::Model::Table(schema, "t_productgroupproductdata") {}

void ProductGroupProductData::init() {
  addReference("t_productgroup_1", Column::INTEGER, 0, "t_productgroup", 1, "", Column::DELETE_CASCADE);
  addReference("t_productdata_1", Column::INTEGER, 0, "t_productdata", 1, "", Column::DELETE_CASCADE);
  addColumn("position", Column::INTEGER);
}

FXIMPLEMENT(ItemProductData, Korvane::Model::Table, nullptr, 0)

ItemProductData::ItemProductData(Korvane::Model::Schema* schema, const FX::FXString& name,
                                 const FX::FXString& ownerTable)
    : Korvane::Model::Table(schema, name), ownerTable(ownerTable) {}

void ItemProductData::init() {
  addReference("t_productgroupproductdata_1", Column::INTEGER, 0, "t_productgroupproductdata", 1, "",
               Column::DELETE_CASCADE);
  addReference(ownerTable + "_1", Column::INTEGER, 0, ownerTable, 1, "", Column::DELETE_CASCADE);
  addColumn("value", Column::TEXT);
}

FXIMPLEMENT(ProductProductData, ItemProductData, nullptr, 0)
ProductProductData::ProductProductData(Korvane::Model::Schema* schema)
    : ItemProductData(schema, "t_productproductdata", "t_product") {}

FXIMPLEMENT(ServiceProductData, ItemProductData, nullptr, 0)
ServiceProductData::ServiceProductData(Korvane::Model::Schema* schema)
    : ItemProductData(schema, "t_serviceproductdata", "t_service") {}

FXIMPLEMENT(SuiteProductData, ItemProductData, nullptr, 0)
SuiteProductData::SuiteProductData(Korvane::Model::Schema* schema)
    : ItemProductData(schema, "t_suiteproductdata", "t_suite") {}

void init(TobrelDatabase* db) {
  Korvane::Model::Schema schema;
  new ProductData(&schema);
  new ProductGroupProductData(&schema);
  new ProductProductData(&schema);
  new ServiceProductData(&schema);
  new SuiteProductData(&schema);
  // A table created by a sync gets its indexes from the next one.
  schema.sync(db);
  schema.sync(db);
  // A deleted group takes its attachments along inside its own delete,
  // whichever writer deletes it; those that deletes left behind before
  // go once the trigger is there. Without the group table there is neither.
  if (db->execute(nullptr,
                  "create trigger if not exists t_productgroupproductdata_groupdeleted after delete on t_productgroup "
                  "begin delete from t_productgroupproductdata where t_productgroup_1=old.t_productgroup_id; end;",
                  false) == SQLITE_OK)
    db->execute(nullptr,
                "delete from t_productgroupproductdata where t_productgroup_1 not in (select t_productgroup_id from "
                "t_productgroup);",
                false);
}

}
}
}
}
