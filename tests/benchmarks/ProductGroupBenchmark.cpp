// The group page's tree over 1,000 and 4,000 groups in five levels against
// its load query into a loader that keeps nothing: the tree should cost
// about four times as much for four times the groups, not sixteen.

#include "BenchmarkSupport.h"
#include "DataBaseValueLoader.h"
#include "ProductGroupPanel.h"
#include "ProductGroupTables.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using KorvaneBenchmark::Screen;

// The page's own query, for the edited product 0.
const char* QUERY =
    "select s1.t_productgroup_id as t_productgroup_id ,s1.name as name, s2.ptnppg as checked, s1.parent as parent, "
    "s2.ptnppg as _ppgid, s1.cntppgid as _cnt from (select t_productgroup_id, pg.name as name, count(t_product_1) as "
    "cntppgid, pg.t_productgroup_1 as parent from t_productgroup pg left join t_productproductgroup ppg on "
    "pg.t_productgroup_id=ppg.t_productgroup_1 and t_product_1!=0 group by t_productgroup_id)s1 join (select "
    "t_productgroup_id, coalesce(t_productproductgroup_id,0) ptnppg from t_productgroup pg left join "
    "t_productproductgroup ppg on pg.t_productgroup_id=ppg.t_productgroup_1 and t_product_1=0) s2 on "
    "s1.t_productgroup_id=s2.t_productgroup_id order by s1.parent, s1.name";

// Chains of five levels: every fifth group is at the top, each other one
// under the group before it; a member of a few groups besides.
struct Groups {
  KorvaneBenchmark::ScratchFolder folder;
  std::unique_ptr<TobrelDatabaseSQLLite> db;
  int count = 0;

  void fill(int groups) {
    if (groups == count) return;
    db = KorvaneBenchmark::openPreparedDatabase(folder.path + "/Korvane" + std::to_string(groups) + ".db");
    Korvane::Plugin::ProductGroup::Model::initDB(db.get());
    char sql[512];
    snprintf(sql, sizeof sql,
             "with recursive n(i) as (select 1 union all select i + 1 from n where i < %d) insert into t_productgroup "
             "select i, case when i %% 5 = 1 then null else i - 1 end, 'Csoport ' || i from n; insert into "
             "t_productproductgroup (t_productgroup_1, t_product_1) select t_productgroup_id, 7 from t_productgroup "
             "where t_productgroup_id %% 50 = 0;",
             groups);
    db->execute(nullptr, sql, true);
    count = groups;
  }
};

Groups& groups() {
  static Groups shared;
  return shared;
}

class KeepsNothing : public DataBaseValueLoader {
public:
  int processValue(int, const char*, const char*) override { return 1; }
};

void BM_GroupPageTree(benchmark::State& state) {
  if (!getenv("DISPLAY")) {
    state.SkipWithError("no display");
    return;
  }
  groups().fill(int(state.range(0)));
  Screen screen;
  for (auto _ : state) {
    auto* page = new Korvane::Plugin::ProductGroup::UI::ProductGroupPanel(screen.window, nullptr, groups().db.get(),
                                                                          "t_product_1");
    page->create();
    state.PauseTiming();
    delete page;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GroupPageTree)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_GroupQueryIntoNothing(benchmark::State& state) {
  groups().fill(int(state.range(0)));
  for (auto _ : state) {
    KeepsNothing loader;
    groups().db->execute(&loader, QUERY, true);
  }
}
BENCHMARK(BM_GroupQueryIntoNothing)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
