#include "ProductDataTables.h"

#include "Model.h"
#include "TobrelDatabase.h"

#include <sqlite3.h>

namespace Korvane {
namespace Plugin {
namespace ProductData {
namespace Model {

using Korvane::Model::Column;

namespace {

// One variable: its name, type, print and XML flags and parameter.
const Korvane::Model::ColumnDeclaration VARIABLE[] = {
  {"name", Column::TEXT},
  {"type", Column::INTEGER},
  {"print", Column::FLAG},
  {"xml", Column::FLAG},
  {"args", Column::TEXT},
};

// One attachment of a variable to a product group, with its position.
const Korvane::Model::ColumnDeclaration ATTACHMENT[] = {
  {"t_productgroup_1", Column::INTEGER, 0, "t_productgroup", 1, "", Column::DELETE_CASCADE},
  {"t_productdata_1", Column::INTEGER, 0, "t_productdata", 1, "", Column::DELETE_CASCADE},
  {"position", Column::INTEGER},
};

// One recorded value of a catalogue item of one kind, through an attachment.
struct RecordedValues {
  Korvane::Model::ColumnDeclaration columns[3];
  constexpr RecordedValues(const char* owner, const char* ownerTable)
      : columns{{"t_productgroupproductdata_1", Column::INTEGER, 0, "t_productgroupproductdata", 1, "",
                 Column::DELETE_CASCADE},
                {owner, Column::INTEGER, 0, ownerTable, 1, "", Column::DELETE_CASCADE},
                {"value", Column::TEXT}} {}
};

const RecordedValues PRODUCT_VALUES("t_product_1", "t_product");
const RecordedValues SERVICE_VALUES("t_service_1", "t_service");
const RecordedValues SUITE_VALUES("t_suite_1", "t_suite");

}

void init(TobrelDatabase* db) {
  Korvane::Model::Schema schema;
  new Korvane::Model::DeclaredTable(&schema, "t_productdata", VARIABLE);
  new Korvane::Model::DeclaredTable(&schema, "t_productgroupproductdata", ATTACHMENT);
  new Korvane::Model::DeclaredTable(&schema, "t_productproductdata", PRODUCT_VALUES.columns);
  new Korvane::Model::DeclaredTable(&schema, "t_serviceproductdata", SERVICE_VALUES.columns);
  new Korvane::Model::DeclaredTable(&schema, "t_suiteproductdata", SUITE_VALUES.columns);
  schema.syncWithIndexes(db);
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
