// Backup and restore of a company database against "gzip -c" and
// "gunzip -c" of the same file, in one run. The backup is the consistent
// copy and the archive written of it; the restore is the unpacking with its
// digest, the whole-database check and the file put in place; the unpacking
// alone is reported too. The database is 20 MB; with the environment
// variable KORVANE_BENCHMARK_LARGE set, 200 MB. Each benchmark's counters
// give the seconds of both sides and their ratio (ours / gzip's).

#include "BackupArchive.h"
#include "BenchmarkSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace {

using namespace KorvaneBenchmark;
using Korvane::Plugin::Backup::BackupArchive;
using Korvane::Plugin::Backup::Unpacked;

long long fileSize(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 ? (long long)info.st_size : -1;
}

double seconds(const std::function<bool()>& work, bool& done) {
  const auto start = std::chrono::steady_clock::now();
  done = work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A prepared company database filled with document lines up to the size
// asked for, open on the program's own connection, and an archive of it.
class Books {
public:
  ScratchFolder folder;
  const std::string database = folder.path + "/Korvane.db";
  const std::string archive = folder.path + "/Korvane.20240315101112.db.Z";
  std::unique_ptr<TobrelDatabaseSQLLite> db;
  long long bytes = 0;

  Books() {
    const long long wanted = (getenv("KORVANE_BENCHMARK_LARGE") ? 200LL : 20LL) << 20;
    db = openPreparedDatabase(database);
    db->execute(nullptr, "insert into t_invoice (t_invoice_id, t_invoicestatus_1, year, t_currency_1) values (1, 101, 2024, 1);",
                true);
    // Names, prices and quantities that vary as a year's lines do.
    while ((bytes = fileSize(database)) < wanted) {
      db->execute(nullptr,
                  "begin; with recursive n(i) as (select 1 union all select i+1 from n where i < 100000) "
                  "insert into t_invoiceitem (t_invoice_1, productname, quantity, itemprice, vatrate, measurement, value) "
                  "select 1, 'Termék ' || (abs(random()) % 7919) || ' ' || substr(hex(randomblob(8)), 1, i % 17), "
                  "1 + abs(random()) % 40, (abs(random()) % 100000) / 100.0, '27%', 'db', (abs(random()) % 1000000) / 100.0 "
                  "from n; commit;",
                  true);
    }
    FX::FXString error;
    const std::string copy = folder.path + "/first.copy";
    if (!db->copyTo(copy.c_str(), error) || !BackupArchive::write(copy.c_str(), archive.c_str(), error)) bytes = -1;
    unlink(copy.c_str());
  }

  bool shell(const std::string& command) { return std::system(command.c_str()) == 0; }
};

Books& books() {
  static Books shared;
  return shared;
}

// Each iteration runs our side, then gzip's; the iteration's time is ours.
void compare(benchmark::State& state, const std::function<bool()>& ours, const std::function<bool()>& theirs) {
  Books& shared = books();
  if (shared.bytes < 0) {
    state.SkipWithError("the books or their first archive could not be made");
    return;
  }
  double oursSeconds = 0, theirSeconds = 0;
  for (auto _ : state) {
    bool oursDone = false, theirsDone = false;
    oursSeconds = seconds(ours, oursDone);
    theirSeconds = seconds(theirs, theirsDone);
    if (!oursDone || !theirsDone) {
      state.SkipWithError("a run failed");
      break;
    }
    state.SetIterationTime(oursSeconds);
  }
  state.counters["ours_s"] = oursSeconds;
  state.counters["gzip_s"] = theirSeconds;
  state.counters["ratio"] = theirSeconds > 0 ? oursSeconds / theirSeconds : 0;
  state.counters["MB"] = double(shared.bytes) / (1 << 20);
}

void BM_BackupAgainstGzip(benchmark::State& state) {
  Books& shared = books();
  const std::string copy = shared.folder.path + "/backup.copy";
  const std::string archive = shared.folder.path + "/backup.db.Z";
  const std::string zipped = shared.folder.path + "/gzip.gz";
  compare(
      state,
      [&] {
        FX::FXString error;
        const bool written = shared.db->copyTo(copy.c_str(), error) && BackupArchive::write(copy.c_str(), archive.c_str(), error);
        unlink(copy.c_str());
        unlink(archive.c_str());
        return written;
      },
      [&] {
        const bool zippedWhole = shared.shell("gzip -c '" + shared.database + "' > '" + zipped + "'");
        unlink(zipped.c_str());
        return zippedWhole;
      });
}

// Argument: 0 the whole restore, 1 the unpacking alone.
void BM_RestoreAgainstGunzip(benchmark::State& state) {
  Books& shared = books();
  const bool whole = state.range(0) == 0;
  const std::string temporary = shared.database + ".tmp";
  const std::string unzipped = shared.folder.path + "/gunzip.db";
  compare(
      state,
      [&] {
        Korvane::Plugin::Backup::Findings found;
        if (whole)
          return BackupArchive::restoreInto(shared.db.get(), shared.archive.c_str(), temporary.c_str(), "", found) ==
                 Unpacked::Whole;
        const bool unpacked = BackupArchive::unpack(shared.archive.c_str(), temporary.c_str(), found) == Unpacked::Whole;
        unlink(temporary.c_str());
        return unpacked;
      },
      [&] {
        const bool unzippedWhole = shared.shell("gunzip -c < '" + shared.archive + "' > '" + unzipped + "'");
        unlink(unzipped.c_str());
        return unzippedWhole;
      });
}

BENCHMARK(BM_BackupAgainstGzip)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RestoreAgainstGunzip)->Arg(0)->Arg(1)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
