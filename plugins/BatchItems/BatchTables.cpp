/*
 * Declares the t_batch table, brings the database into line with it and then adds the two batch
 * variables to t_itemvariable if it holds none of type 400.
 */
#include "BatchTables.h"

#include "Model.h"
#include "Statement.h"
#include "TobrelDatabase.h"

namespace Korvane {
namespace Plugin {
namespace BatchItems {
namespace Model {

using Korvane::Model::Column;

namespace {

// The cascades remove a batch row together with the invoice line or product it refers to.
const Korvane::Model::ColumnDeclaration BATCH[] = {
  {"reference", Column::TEXT},
  {"indate", Column::TEXT},
  {"incount", Column::DOUBLE},
  {"outcount", Column::DOUBLE},
  {"t_invoiceitem_1", Column::INTEGER, 0, "t_invoiceitem", 1, "", Column::DELETE_CASCADE},
  {"t_product_1", Column::INTEGER, 0, "t_product", 1, "", Column::DELETE_CASCADE},
};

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
  new Korvane::Model::DeclaredTable(&schema, "t_batch", BATCH);
  schema.syncWithIndexes(db);
  // A failed count (-1), as without the item-data tables, seeds nothing.
  if (db->queryInt("select count(0) from t_itemvariable where type=400", true, -1) != 0) return;
  // The test above looks at the type alone, so a renamed variable is not seeded a second time.
  seed(db, "Batch bevételezés", 400, 0);
  seed(db, "Batch kiadása", 401, 1);
}

}
}
}
}
