#include "ItemDataTables.h"

#include "Model.h"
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

// The variables a catalogue item of one kind asks for, per direction and in order.
struct AssignedVariables {
  Korvane::Model::ColumnDeclaration columns[4];
  constexpr AssignedVariables(const char* owner, const char* ownerTable)
      : columns{{owner, Column::INTEGER, 0, ownerTable, 1, "", Column::DELETE_CASCADE},
                {"t_itemvariable_1", Column::INTEGER, 0, "t_itemvariable", 1, "", Column::DELETE_CASCADE},
                {"position", Column::INTEGER},
                {"direction", Column::INTEGER}} {}
};

const AssignedVariables PRODUCT_ITEM_DATA("t_product_1", "t_product");
const AssignedVariables SUITE_ITEM_DATA("t_suite_1", "t_suite");
const AssignedVariables SERVICE_ITEM_DATA("t_service_1", "t_service");

}

void initDB(TobrelDatabase* db) {
  Korvane::Model::Schema schema;
  new Korvane::Model::DeclaredTable(&schema, "t_invoiceitemdata", INVOICE_ITEM_DATA);
  new Korvane::Model::DeclaredTable(&schema, "t_itemvariable", ITEM_VARIABLE);
  new Korvane::Model::DeclaredTable(&schema, "t_productitemdata", PRODUCT_ITEM_DATA.columns);
  new Korvane::Model::DeclaredTable(&schema, "t_suiteitemdata", SUITE_ITEM_DATA.columns);
  new Korvane::Model::DeclaredTable(&schema, "t_serviceitemdata", SERVICE_ITEM_DATA.columns);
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
