// The command-line import of 1,800 documents with 3,000 lines, the whole
// program's run, against inserting the same rows into the same prepared
// database with prepared statements in one transaction. Reported: the best
// of three of each, their ratio and the program's peak memory. With the environment
// variable KORVANE_BENCHMARK_LARGE set, a file of 100 MB is imported too and
// the program's peak memory on it reported.

#include "BenchmarkSupport.h"
#include "InvoiceXML.h"
#include "TobrelDatabaseFunctions.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace KorvaneBenchmark;

// 1800 / 3 * 5 = 3000 lines; the check after the import relies on that number, so the two change
// together.
const int DOCUMENTS = 1800;

// Two lines in two documents of three, one in the third: 3,000 lines. A
// comment of `padding` characters makes the file as large as asked.
std::string importFile(int documents, size_t padding) {
  // Built once and repeated in each document, so the file grows by documents * padding bytes.
  const std::string comment(padding, 'x');
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<szamlak xmlns=\"" +
                    std::string(Korvane::InvoiceXML::NAMESPACE) + "\" xmlns:e=\"" +
                    Korvane::InvoiceXML::EXTENSION_NAMESPACE + "\">\n";
  for (int d = 0; d < documents; d++) {
    xml += "<szamla><fejlec><elado><nev>Saját Kft.</nev><adoszam>11111111-2-41</adoszam><cim><telepules>Budapest</telepules>"
           "<irszam>1111</irszam><kozternev>Fő</kozternev><kozterjell>utca</kozterjell><hazszam>1</hazszam></cim></elado>"
           "<vevo><nev>Vevő Bt.</nev><adoszam>22222222-1-08</adoszam><cim><telepules>Győr</telepules><irszam>9000</irszam>"
           "<kozternev>Kossuth</kozternev><kozterjell>utca</kozterjell><hazszam>5</hazszam></cim></vevo><szamlainfo>"
           "<sorszam>IMP-" + std::to_string(d) + "</sorszam><fizmod>Átutalás</fizmod><szamlatipusa>normál</szamlatipusa>"
           "<penznem>HUF</penznem><e:megjegyzes>" + comment + "</e:megjegyzes></szamlainfo></fejlec><tetelek>";
    // Documents 0 and 1 get two lines, document 2 one, and so on in threes.
    for (int l = 0; l < (d % 3 == 2 ? 1 : 2); l++) {
      xml += "<tetel tipus=\"termék\"><termeknev>Termék " + std::to_string((d + l) % 10) + "</termeknev><besorszam>7318"
             "</besorszam><mennyegys>db</mennyegys><menny>" + std::to_string(1 + (d + l) % 7) + "</menny><nettoegysegar>" +
             std::to_string(100 + 37 * l) + ".5</nettoegysegar><afakulcs>27%</afakulcs></tetel>";
    }
    xml += "</tetelek></szamla>\n";
  }
  return xml + "</szamlak>\n";
}

struct ProgramRun {
  // Stays -1 when the program could not be started or waited for, or was ended by a signal.
  int exitCode = -1;
  double seconds = 0;
  double cpuSeconds = 0;
  long peakKilobytes = 0;
};

// The program of this build, run from a folder of its own so that its settings stay there.
class Installation {
public:
  // An empty path is the mark of failure that ok() tests. The constructor clears it when a link
  // cannot be made.
  ScratchFolder scratch;
  const std::string prefix = scratch.path + "/inst";

  Installation() {
    if (scratch.path.empty()) return;
    for (const char* sub : {"/inst", "/inst/bin", "/inst/etc", "/home"}) mkdir((scratch.path + sub).c_str(), 0700);
    // Cuts the data folder at its last "/korvane/", then takes the parent as the build folder:
    // /b/share/korvane/ gives /b/share and /b, so the program is /b/bin/korvane.
    const std::string share = dataFolder().substr(0, dataFolder().rfind("/korvane/"));
    const std::string build = share.substr(0, share.rfind('/'));
    if (symlink((build + "/bin/korvane").c_str(), (prefix + "/bin/korvane").c_str()) != 0 ||
        symlink(share.c_str(), (prefix + "/share").c_str()) != 0)
      scratch.path.clear();
  }

  bool ok() const { return !scratch.path.empty(); }

  // Runs the program as a child process and waits for it. The time covers the fork, the start of
  // the program, the import and its exit.
  ProgramRun import(const std::string& folder, const std::string& file) const {
    ProgramRun result;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
      // Set in the child, so the environment of the benchmark itself does not change.
      setenv("HOME", (scratch.path + "/home").c_str(), 1);
      if (!freopen("/dev/null", "w", stderr)) _exit(126);
      const std::string program = prefix + "/bin/korvane";
      // The list ends with a typed null pointer, because execl takes a variable number of
      // arguments.
      execl(program.c_str(), program.c_str(), "-d", folder.c_str(), "--invoice-xml", file.c_str(), static_cast<char*>(nullptr));
      // Reached when execl fails. _exit leaves out the exit handlers and stream buffers that the
      // child copied from the benchmark.
      _exit(127);
    }
    int status = 0;
    struct rusage usage;
    // wait4 reports the usage of this one child, so the peak memory of an earlier run does not mix
    // into it.
    if (child < 0 || wait4(child, &status, 0, &usage) != child) return result;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Linux gives this value in kilobytes.
    result.peakKilobytes = usage.ru_maxrss;
    // User and system time together.
    result.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return result;
  }
};

// Takes several statements in one text; the first that fails ends the run and gives false.
bool run(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

long long count(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  // A failed query leaves -1, which cannot equal an expected number of rows.
  long long n = -1;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
    n = sqlite3_column_int64(statement, 0);
  sqlite3_finalize(statement);
  return n;
}

// A folder whose database the program has prepared, with the owning company and the buyer.
bool preparedFolder(const Installation& installation, const std::string& folder) {
  // Importing a single document makes the program set up its own database. The document's rows are
  // then deleted and the two partners added under the names and tax numbers that importFile
  // writes.
  const std::string one = installation.scratch.path + "/one.xml";
  std::ofstream(one) << importFile(1, 0);
  // The exit code is not looked at: if the tables are not there, the statements below fail and the
  // result is false.
  installation.import(folder, one);
  sqlite3* db = nullptr;
  const bool ok = sqlite3_open((folder + "/Korvane.db").c_str(), &db) == SQLITE_OK &&
                  run(db, "delete from t_invoiceitem; delete from t_invoice; delete from t_settlement;"
                          "insert into t_partner (t_partner_id, active, vendor, name, zip, city, placename, housenumber, "
                          "t_placetype_1, taxnr, t_country_1) values (1, 1, 1, 'Saját Kft.', '1111', 'Budapest', 'Fő', '1', 1, "
                          "'11111111-2-41', 1);"
                          "insert into t_partner (t_partner_id, active, buyer, name, zip, city, placename, housenumber, "
                          "t_placetype_1, taxnr, t_country_1, t_payment_1) values (2, 1, 1, 'Vevő Bt.', '9000', 'Győr', "
                          "'Kossuth', '5', 1, '22222222-1-08', 1, 2);");
  // The handle has to be closed even when opening it reported an error.
  sqlite3_close(db);
  return ok;
}

// The rows of a table as the import stored them.
std::vector<std::vector<sqlite3_value*>> rowsOf(sqlite3* db, const std::string& table, std::string& columns, int& width) {
  std::vector<std::vector<sqlite3_value*>> rows;
  sqlite3_stmt* statement = nullptr;
  // On failure the result is empty and the caller's columns and width stay as they were.
  if (sqlite3_prepare_v2(db, ("select * from " + table).c_str(), -1, &statement, nullptr) != SQLITE_OK) return rows;
  width = sqlite3_column_count(statement);
  columns.clear();
  // Joins the names with ", " for use in an insert statement, in the same order as the values of
  // each row.
  for (int c = 0; c < width; c++) columns += std::string(c ? ", " : "") + sqlite3_column_name(statement, c);
  while (sqlite3_step(statement) == SQLITE_ROW) {
    rows.emplace_back();
    // A column's value holds only until the next step, so each is duplicated. The caller must free
    // the copies with sqlite3_value_free.
    for (int c = 0; c < width; c++) rows.back().push_back(sqlite3_value_dup(sqlite3_column_value(statement, c)));
  }
  sqlite3_finalize(statement);
  return rows;
}

// Inserts the imported rows into `target` with prepared statements in one
// transaction, on a connection with the program's own functions (the
// triggers call them); the seconds it took, or -1 when a row was refused.
double insertPrepared(const std::string& imported, const std::string& target) {
  sqlite3* source = nullptr;
  sqlite3* db = nullptr;
  sqlite3_open(imported.c_str(), &source);
  struct Table {
    std::string name, columns;
    int width = 0;
    std::vector<std::vector<sqlite3_value*>> rows;
  } tables[] = {{"t_invoice", "", 0, {}}, {"t_invoiceitem", "", 0, {}}};
  // Reading happens before the clock starts. The documents come before their lines in tables, and
  // are inserted in that order too.
  for (Table& table : tables) table.rows = rowsOf(source, table.name, table.columns, table.width);
  sqlite3_close(source);

  const auto start = std::chrono::steady_clock::now();
  sqlite3_open(target.c_str(), &db);
  // Each step runs only if the earlier ones succeeded, and stored carries the first failure
  // through to the result.
  bool stored = Korvane::registerPaddingFunctions(db) == SQLITE_OK && Korvane::registerICUFunctions(db) == SQLITE_OK &&
                run(db, "select icu_load_collation('hu_HU', 'hu')") && run(db, "BEGIN TRANSACTION;");
  for (const Table& table : tables) {
    std::string marks;
    // One mark per column: a width of 3 gives "?, ?, ?".
    for (int c = 0; c < table.width; c++) marks += c ? ", ?" : "?";
    sqlite3_stmt* insert = nullptr;
    stored = stored && sqlite3_prepare_v2(db, ("insert into " + table.name + " (" + table.columns + ") values (" + marks +
                                               ")").c_str(), -1, &insert, nullptr) == SQLITE_OK;
    for (const auto& row : table.rows) {
      if (!stored) break;
      // Parameters are numbered from 1, columns of the row from 0.
      for (int c = 0; c < table.width; c++) sqlite3_bind_value(insert, c + 1, row[size_t(c)]);
      stored = sqlite3_step(insert) == SQLITE_DONE;
      // A statement must be reset before the next row can be bound to it.
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
  }
  // Skipped after a refused row; closing the connection then rolls the open transaction back.
  stored = stored && run(db, "COMMIT TRANSACTION;");
  sqlite3_close(db);
  // Taken after the commit and the close, so both count, while freeing the copied values does not.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (Table& table : tables) {
    for (auto& row : table.rows) {
      for (sqlite3_value* value : row) sqlite3_value_free(value);
    }
  }
  return stored ? seconds : -1;
}

bool copyFile(const std::string& from, const std::string& to) {
  // Returns false for a missing source and for an empty one, because streaming no characters marks
  // out as failed.
  std::ifstream in(from, std::ios::binary);
  std::ofstream out(to, std::ios::binary);
  out << in.rdbuf();
  return bool(in) && bool(out);
}

void BM_ImportAgainstPreparedInserts(benchmark::State& state) {
  Installation installation;
  if (!installation.ok()) {
    state.SkipWithError("no scratch folder for the program");
    return;
  }
  const std::string file = installation.scratch.path + "/invoices.xml";
  std::ofstream(file) << importFile(DOCUMENTS, 0);
  const int TRIES = 3;
  // Each try prepares a folder, keeps a copy of the still empty database, imports, checks the
  // counts, and then inserts the imported rows into another copy.
  for (auto _ : state) {
    double importSeconds = 1e9, importCPUSeconds = 1e9, preparedSeconds = 1e9;
    long peak = 0;
    for (int run = 1; run <= TRIES; run++) {
      const std::string folder = installation.scratch.path + "/books" + std::to_string(run);
      const std::string empty = folder + "/empty.db";
      // The copy is made before the import, so the prepared inserts later start from the same
      // state as the program did. preparedFolder has closed the database by then.
      if (!preparedFolder(installation, folder) || !copyFile(folder + "/Korvane.db", empty)) {
        state.SkipWithError("the program did not prepare its database");
        return;
      }
      const ProgramRun imported = installation.import(folder, file);
      sqlite3* db = nullptr;
      sqlite3_open((folder + "/Korvane.db").c_str(), &db);
      const long long documents = count(db, "select count(*) from t_invoice");
      const long long lines = count(db, "select count(*) from t_invoiceitem");
      sqlite3_close(db);
      // A run that failed or lost rows is not measured; the benchmark stops with an error.
      if (imported.exitCode != 0 || documents != DOCUMENTS || lines != 3000) {
        state.SkipWithError("the import did not save every document");
        return;
      }
      // The best time of the tries is kept, but the highest memory use.
      importSeconds = std::min(importSeconds, imported.seconds);
      importCPUSeconds = std::min(importCPUSeconds, imported.cpuSeconds);
      peak = std::max(peak, imported.peakKilobytes);
      // Each try inserts into a fresh copy of the prepared database.
      const std::string target = folder + "/prepared.db";
      if (!copyFile(empty, target)) {
        state.SkipWithError("no copy of the prepared database");
        return;
      }
      // The rows come from the database the program has just filled, so both sides store the same
      // data.
      const double prepared = insertPrepared(folder + "/Korvane.db", target);
      if (prepared < 0) {
        state.SkipWithError("the prepared inserts did not store every row");
        return;
      }
      preparedSeconds = std::min(preparedSeconds, prepared);
    }
    state.SetIterationTime(importSeconds);
    state.counters["importSeconds"] = importSeconds;
    state.counters["importCPUSeconds"] = importCPUSeconds;
    state.counters["preparedInsertSeconds"] = preparedSeconds;
    // Both are elapsed times; the program's includes starting up and parsing the XML, which the
    // inserts do not have.
    state.counters["importTimesPreparedInserts"] = importSeconds / preparedSeconds;
    state.counters["programPeakMemoryMB"] = double(peak) / 1024.0;
  }
}
// One iteration is enough, as it already holds the three tries.
BENCHMARK(BM_ImportAgainstPreparedInserts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ImportOf100Megabytes(benchmark::State& state) {
  Installation installation;
  if (!installation.ok()) {
    state.SkipWithError("no scratch folder for the program");
    return;
  }
  const std::string file = installation.scratch.path + "/large.xml";
  // Documents of about 10 kB each.
  std::ofstream(file) << importFile(10240, 9200);
  struct stat info;
  // The writing stream was a temporary and is closed by now, so the size is the final one.
  stat(file.c_str(), &info);
  for (auto _ : state) {
    const std::string folder = installation.scratch.path + "/large";
    if (!preparedFolder(installation, folder)) {
      state.SkipWithError("the program did not prepare its database");
      return;
    }
    const ProgramRun imported = installation.import(folder, file);
    if (imported.exitCode != 0) {
      state.SkipWithError("the import did not save every document");
      return;
    }
    // Preparing the folder is left out of the reported time.
    state.SetIterationTime(imported.seconds);
    state.counters["fileMB"] = double(info.st_size) / (1024.0 * 1024.0);
    state.counters["programPeakMemoryMB"] = double(imported.peakKilobytes) / 1024.0;
  }
}

// Initialised before main runs, which puts the benchmark on the list in time for BENCHMARK_MAIN.
// It is enough that the variable exists, whatever its value; without it nothing is registered.
const bool largeRegistered = getenv("KORVANE_BENCHMARK_LARGE") &&
                             benchmark::RegisterBenchmark("BM_ImportOf100Megabytes", BM_ImportOf100Megabytes)
                                 ->UseManualTime()
                                 ->Unit(benchmark::kMillisecond)
                                 ->Iterations(1);

}

BENCHMARK_MAIN();
