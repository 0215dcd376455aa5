// The group window's members tab for a top group whose 200 subgroups hold
// 20,000 and 40,000 members, against the same per-group queries into a
// loader that keeps nothing: the tab should cost a small multiple of its
// queries, and twice the members about twice the time.

#include "BenchmarkSupport.h"
#include "DataBaseValueLoader.h"
#include "FXManagedObjectListOf.h"
#include "PSSPanel.h"
#include "ProductGroupPersister.h"
#include "PluginContainer.h"
#include "ProductGroupTables.h"
#include "Statement.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using KorvaneBenchmark::Screen;
using Korvane::Plugin::ProductGroup::SettingsMenu::ProductTreeData;

// Sizes both the tree records built in the constructor and the rows written by fill(). Both count
// subgroup ids from 2, so the last is 201, and the two must stay in step or the tab would ask for
// groups the tables don't hold.
const int SUBGROUPS = 200;

// The top group 1 with the subgroups 2 to 201; every member in one subgroup,
// nine in ten of them products and the rest services.
struct Members {
  Screen screen;
  TobrelDatabase* db = nullptr;
  std::unique_ptr<Korvane::Plugin::PluginContainer> container;
  FX::FXManagedObjectListOf<ProductTreeData> records;
  // Member count of the last committed fill; 0 means the tables have not been filled yet.
  int count = 0;

  Members() {
    db = screen.app->getDB();
    db->init();
    // Scripts run in the order upgradeScripts() returns them, each committed in its own
    // transaction before the next begins.
    for (const std::string& script : KorvaneBenchmark::upgradeScripts()) {
      std::unique_ptr<DBTransaction> transaction(db->tx(""));
      db->execute(nullptr, KorvaneBenchmark::readAll(script).c_str(), true);
      transaction->commit();
    }
    Korvane::Plugin::ProductGroup::Model::initDB(db);
    // The main window creates these for the tab's rows and menu.
    for (FX::FXIcon* icon : {screen.app->icon_product, screen.app->icon_service, screen.app->icon_suite,
                             screen.app->icon_add, screen.app->icon_delete})
      icon->create();
    container.reset(new Korvane::Plugin::PluginContainer(screen.app, "Bench", "Bench", "1", ""));
    ProductTreeData* top = new ProductTreeData();
    top->id = 1;
    top->name = "Fő";
    top->depth = 1;
    records.append(top);
    for (int i = 0; i < SUBGROUPS; i++) {
      ProductTreeData* sub = new ProductTreeData();
      sub->parent = top;
      sub->id = i + 2;
      sub->name = FX::FXString("Alcsoport ") + FX::FXStringVal(i + 2);
      sub->depth = 2;
      records.append(sub);
    }
  }

  // Replaces the whole data set rather than adding to it, and returns at once when the size is
  // unchanged. The benchmark library may call a benchmark function several times with the same
  // argument while it settles on an iteration count, so those repeats reuse the rows.
  void fill(int members) {
    if (members == count) return;
    char sql[1024];
    // Ids 1 to `members` are shared out: multiples of 10 become services, the others products, and
    // the subgroup is 2 + id % 200. With 20,000 members, id 399 is a product in group 201 and id
    // 400 a service in group 2. Each subgroup gets 100 members of a single kind, as 200 is a
    // multiple of 10: 180 groups hold products and 20 hold services. Group 1 gets none of its own.
    // Percent signs are doubled because snprintf reads the text first.
    snprintf(sql, sizeof sql,
             "delete from t_productproductgroup; delete from t_product; delete from t_service; delete from "
             "t_productgroup; with recursive n(i) as (select 1 union all select i + 1 from n where i < %d) "
             "insert into t_productgroup select i, case when i = 1 then null else 1 end, case when i = 1 then 'Fő' "
             "else 'Alcsoport ' || i end from n; with recursive n(i) as (select 1 union all select i + 1 from n "
             "where i < %d) insert into t_product (t_product_id, active, name) select i, 1, 'Termék ' || i from n "
             "where i %% 10 <> 0; with recursive n(i) as (select 1 union all select i + 1 from n where i < %d) "
             "insert into t_service (t_service_id, active, name) select i, 1, 'Szolgáltatás ' || i from n where "
             "i %% 10 = 0; insert into t_productproductgroup (t_productgroup_1, t_product_1) select 2 + "
             "t_product_id %% %d, t_product_id from t_product; insert into t_productproductgroup "
             "(t_productgroup_1, t_service_1) select 2 + t_service_id %% %d, t_service_id from t_service;",
             SUBGROUPS + 1, members, members, SUBGROUPS, SUBGROUPS);
    std::unique_ptr<DBTransaction> transaction(db->tx(""));
    db->execute(nullptr, sql, true);
    transaction->commit();
    count = members;
  }
};

Members& members() {
  // Built on the first call, not at program start, and then shared by both benchmarks, so the
  // screen and the upgraded database are set up once.
  static Members shared;
  return shared;
}

// The settings window's part of the exchange: asked with ID_POST, it sends
// the tab the top group and then every subgroup.
class WindowStandIn : public FX::FXObject {
public:
  // Only the message id is compared, not its type. The records go back to the sender
  // synchronously, before this call returns.
  long handle(FX::FXObject* sender, FX::FXSelector selector, void*) override {
    if (FXSELID(selector) != FX::FXWindow::ID_POST) return 0;
    for (FX::FXint i = 0; i < members().records.no(); i++)
      sender->handle(this, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_POST), members().records[i]);
    return 1;
  }
};

class KeepsNothing : public DataBaseValueLoader {
public:
  int processValue(int, const char*, const char*) override { return 1; }
};

void BM_MembersTab(benchmark::State& state) {
  if (!getenv("DISPLAY")) {
    state.SkipWithError("no display");
    return;
  }
  members().fill(int(state.range(0)));
  Screen& screen = members().screen;
  auto* tab = new Korvane::Plugin::ProductGroup::SettingsMenu::PSSPanel(screen.window, members().container.get());
  tab->create();
  WindowStandIn window;
  for (auto _ : state) {
    tab->handle(&window, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_SETINTVALUE), members().records[0]);
    screen.settle();
  }
  // Read before the tab is deleted, since the list belongs to it.
  state.counters["rows"] = tab->getList()->getNumItems();
  delete tab;
}
BENCHMARK(BM_MembersTab)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_MembersQueriesIntoNothing(benchmark::State& state) {
  members().fill(int(state.range(0)));
  for (auto _ : state) {
    // One iteration runs 201 queries, the memberless top group's included, each with a fresh
    // statement and loader, so preparing and binding are part of the measured time.
    for (FX::FXint i = 0; i < members().records.no(); i++) {
      KeepsNothing loader;
      Statement statement(members().db, Korvane::Plugin::ProductGroup::UI::ProductGroupPersister::MEMBERS_QUERY);
      statement.setInt("productgroup", members().records[i]->id);
      statement.execute(&loader, true);
    }
  }
}
BENCHMARK(BM_MembersQueriesIntoNothing)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
