#include "BatchTables.h"

#include "Statement.h"
#include "TobrelDatabase.h"

namespace Korvane {
namespace Plugin {
namespace BatchItems {
namespace Model {

using Korvane::Model::Column;

FXIMPLEMENT(Batch, Korvane::Model::Table, nullptr, 0)

Batch::Batch(Korvane::Model::Schema* schema) : Korvane::Model::Table(schema, "t_batch") {}

void Batch::init() {
  addColumn("reference", Column::TEXT);
  addColumn("indate", Column::TEXT);
  addColumn("incount", Column::DOUBLE);
  addColumn("outcount", Column::DOUBLE);
  addReference("t_invoiceitem_1", Column::INTEGER, 0, "t_invoiceitem", 1, "", Column::DELETE_CASCADE);
  addReference("t_product_1", Column::INTEGER, 0, "t_product", 1, "", Column::DELETE_CASCADE);
}

namespace {

void seed(TobrelDatabase* db, const char* name, int type, int process) {
  InsertStatement insert(db, "t_itemvariable");
  insert.setString("name", name);
  insert.setInt("type", type);
  insert.setInt("process", process);
  insert.setInt("mandatory", 1);
  insert.execute(nullptr, true);
}

}

void initDb(TobrelDatabase* db) {
  Korvane::Model::Schema schema;
  new Batch(&schema);
  // A table created by a sync gets its indexes from the next one.
  schema.sync(db);
  schema.sync(db);
  // A failed count (-1), as without the item-data tables, seeds nothing.
  if (db->queryInt("select count(0) from t_itemvariable where type=400", true, -1) != 0) return;
  seed(db, "Batch bevételezés", 400, 0);
  seed(db, "Batch kiadása", 401, 1);
}

}
}
}
}
