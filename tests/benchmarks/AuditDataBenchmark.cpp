// The audit-data export of 5,000 and 10,000 issued five-line documents from
// a company database, with xmllint's streaming reader over the written file
// in the same run. Each run happens in a child process of its own, so that
// the growth of its peak memory belongs to that export alone.

#include "AuditExport.h"
#include "BenchmarkSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace KorvaneBenchmark;
namespace NAV = Korvane::Plugin::NAVReport;

// The documents with their lines, written straight into the tables; the
// numbering triggers are dropped, as the fixture brings its own numbers in
// the reference format of the year.
void fillDatabase(TobrelDatabaseSQLLite& db, int documents) {
  const std::string count = std::to_string(documents);
  const std::string script =
    "drop trigger TR_INV_REF_INS; drop trigger TR_INV_REF_UPD;"
    "update t_settings set value='2024/.:N:.' where name='ReferenceFormat';"
    "with recursive n(i) as (select 1 union all select i + 1 from n where i < " + count + ") "
    "insert into t_invoice (t_invoice_id, year, serialnumber, reference, t_invoicestatus_1, fromname, fromzip, fromcity, "
    "fromplacename, fromhousenumber, fromtax, fromaccount, t_partner_1, toname, tozip, tocity, toplacename, "
    "tohousenumber, totax, t_partner_2, created, deadline, compilance, t_payment_1, t_currency_1, novat) "
    "select i, 2024, i, printf('2024/%06d', i), 151, 'Saját Kft.', '1111', 'Budapest', 'Fő', '1', '11111111-2-41', "
    "'11111111-22222222', 1, printf('Vevő %d Bt.', i), '9000', 'Győr', 'Kossuth', '5', '22222222-1-08', 2, "
    "date('2024-01-01', '+' || (i % 365) || ' days'), date('2024-01-09', '+' || (i % 365) || ' days'), "
    "date('2024-01-01', '+' || (i % 365) || ' days'), 2, 1, 0 from n;"
    "with recursive n(i) as (select 1 union all select i + 1 from n where i < 5 * " + count + ") "
    "insert into t_invoiceitem (t_invoice_1, productname, vtsz_szj, quantity, measurement, itemprice, vatrate) "
    "select (i - 1) / 5 + 1, 'Tétel ' || i, '7318', 1 + i % 3, 'db', 100 + i % 50 + 0.25, "
    "case i % 3 when 0 then '27%' when 1 then '5%' else '18%' end from n;";
  std::unique_ptr<DBTransaction> transaction(db.tx(""));
  db.execute(nullptr, script.c_str(), true);
  transaction->commit();
}

// The peak resident memory of the calling process, taken from the VmHWM line of its status file,
// or -1 if there is no such line. strtol skips the blanks after the colon and stops at the unit.
long highWaterKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, 6, "VmHWM:") == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

// Crosses the pipe from child to parent as raw bytes, so it may hold plain values only: a string
// or pointer member would refer to the child's memory. The -1 defaults mark what has not been
// measured.
struct RunResult {
  double exportSeconds = 0;
  double xmllintSeconds = 0;
  long peakGrowthKiB = -1;
  int exported = -1;
  int xmllintStatus = -1;
};

// In the child: exports the database into the file and reads the file with xmllint.
RunResult exportOnce(const std::string& database, const std::string& file) {
  RunResult result;
  // Taken before the database is opened, so the growth includes what the connection needs, not
  // just the export.
  const long before = highWaterKiB();
  TobrelDatabaseSQLLite db(nullptr, database.c_str());
  db.init();
  NAV::ReportData data;
  data.file = file.c_str();
  const auto start = std::chrono::steady_clock::now();
  const NAV::ExportResult exported = NAV::exportAuditData(&db, data);
  const auto written = std::chrono::steady_clock::now();
  // A failed export becomes -1, which can't equal the number of documents and so fails the check
  // after the loop.
  result.exported = exported.done ? exported.count : -1;
  result.peakGrowthKiB = highWaterKiB() - before;
  result.xmllintStatus = std::system(("xmllint --stream --noout '" + file + "'").c_str());
  const auto read = std::chrono::steady_clock::now();
  result.exportSeconds = std::chrono::duration<double>(written - start).count();
  result.xmllintSeconds = std::chrono::duration<double>(read - written).count();
  return result;
}

bool runInChild(const std::string& database, const std::string& file, RunResult& result) {
  int channel[2];
  if (pipe(channel) != 0) return false;
  // Empties the stdio buffers before the fork; the child would otherwise inherit pending output
  // and could write it a second time.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    const RunResult measured = exportOnce(database, file);
    const bool sent = write(channel[1], &measured, sizeof measured) == ssize_t(sizeof measured);
    // Ends the child here without the exit handlers and static destructors it inherited. Returning
    // instead would carry it on into the caller's loop, and its copy of the ScratchFolder would
    // delete the folder the parent still uses.
    _exit(sent ? 0 : 1);
  }
  // The parent gives up its own writing end before it reads: if the child dies without a result,
  // read then meets the end of the pipe instead of waiting forever. A failed fork also comes
  // through here, skips the read and returns false.
  close(channel[1]);
  const bool received = child > 0 && read(channel[0], &result, sizeof result) == ssize_t(sizeof result);
  close(channel[0]);
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && received && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_AuditDataExport(benchmark::State& state) {
  const int documents = int(state.range(0));
  ScratchFolder folder;
  const std::string database = folder.path + "/Korvane.db";
  {
    // The inner scope destroys this connection before the first fork, because an SQLite connection
    // must not be carried into a child process; exportOnce opens its own.
    std::unique_ptr<TobrelDatabaseSQLLite> db = openPreparedDatabase(database);
    if (folder.path.empty() || !db) {
      state.SkipWithError("no scratch database");
      return;
    }
    fillDatabase(*db, documents);
  }
  const std::string file = folder.path + "/nav.xml";
  RunResult result;
  for (auto _ : state) {
    if (!runInChild(database, file, result)) {
      state.SkipWithError("the export run did not finish");
      return;
    }
    // Only the export and the xmllint reading count as time; the fork and the opening of the
    // database stay out of it.
    state.SetIterationTime(result.exportSeconds + result.xmllintSeconds);
  }
  if (result.exported != documents || result.xmllintStatus != 0) {
    state.SkipWithError("the export did not write every document as well-formed XML");
    return;
  }
  state.counters["exportSeconds"] = result.exportSeconds;
  state.counters["xmllintSeconds"] = result.xmllintSeconds;
  state.counters["peakGrowthMiB"] = double(result.peakGrowthKiB) / 1024.0;
}
BENCHMARK(BM_AuditDataExport)->Arg(5000)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}

BENCHMARK_MAIN();
