#include "ProductGroupTables.h"

#include "TobrelDatabase.h"

namespace Korvane {
namespace Plugin {
namespace ProductGroup {
namespace Model {

void initDB(TobrelDatabase* db) {
  db->execute(nullptr,
              "create table t_productgroup (  t_productgroup_id INTEGER PRIMARY KEY AUTOINCREMENT, t_productgroup_1 "
              "integer, name text);",
              false);
  db->execute(nullptr,
              "create table t_productproductgroup (  t_productproductgroup_id INTEGER PRIMARY KEY AUTOINCREMENT, "
              "t_productgroup_1 integer, t_product_1 integer, t_service_1 integer, t_suite_1 integer);",
              false);
  // A group's members are read by the group; a database made before has it from its next start.
  db->execute(nullptr,
              "create index if not exists idx_t_productproductgroup_t_productgroup_1 on t_productproductgroup "
              "(t_productgroup_1);",
              false);
}

}
}
}
}
