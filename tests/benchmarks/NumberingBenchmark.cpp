// Cost of numbering issued documents through the database triggers, at the
// start and at the end of a year of 20,000 documents, against the same rows
// written without numbering.

#include "DBTransaction.h"
#include "TobrelDatabaseSQLLite.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const int documents = 20000;
const int batch = 1000;

// The upgrade scripts of the data folder beside the built program.
std::vector<std::string> upgradeScripts() {
  char self[4096];
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string folder = length > 0 ? std::string(self, size_t(length)) : std::string();
  folder = folder.substr(0, folder.rfind('/'));
  folder = folder.substr(0, folder.rfind('/')) + "/share/korvane/dbpatch";
  std::vector<std::string> scripts;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".sql") == 0) scripts.push_back(folder + "/" + name);
    }
    closedir(dir);
  }
  std::sort(scripts.begin(), scripts.end());
  return scripts;
}

std::string readAll(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

class ScratchFolder {
public:
  std::string path;
  ScratchFolder() {
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : P_tmpdir) + "/korvane-bench-XXXXXX";
    if (mkdtemp(&pattern[0])) path = pattern;
  }
  ~ScratchFolder() {
    for (const char* name : {"/numbered.db", "/plain.db", "/numbered.db.lck", "/plain.db.lck"}) unlink((path + name).c_str());
    rmdir(path.c_str());
  }
};

std::unique_ptr<TobrelDatabaseSQLLite> prepare(const std::string& path) {
  std::unique_ptr<TobrelDatabaseSQLLite> db(new TobrelDatabaseSQLLite(nullptr, path.c_str()));
  db->init();
  for (const std::string& script : upgradeScripts()) {
    std::unique_ptr<DBTransaction> transaction(db->tx(""));
    db->execute(nullptr, readAll(script).c_str(), true);
    transaction->commit();
  }
  return db;
}

// Seconds spent on each batch of documents, written in one transaction per batch.
std::vector<double> write(TobrelDatabase* db, bool numbered) {
  std::vector<double> seconds;
  for (int first = 1; first <= documents; first += batch) {
    auto start = std::chrono::steady_clock::now();
    std::unique_ptr<DBTransaction> transaction(db->tx(""));
    for (int id = first; id < first + batch; id++) {
      std::string row = std::to_string(id);
      std::string sql = numbered
        ? "insert into t_invoice (t_invoice_id, year, t_invoicestatus_1, sum) values (" + row + ", 2015, 151, 1000);"
        : "insert into t_invoice (t_invoice_id, year, t_invoicestatus_1, sum, serialnumber, reference) values (" + row + ", 2015, 101, 1000, " + row +
            ", '2015/' || lpad(" + row + ", 6, '0'));";
      db->execute(nullptr, sql.c_str(), true);
    }
    transaction->commit();
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return seconds;
}

void NumberingAYearOfDocuments(benchmark::State& state) {
  ScratchFolder folder;
  if (folder.path.empty()) {
    state.SkipWithError("no scratch folder");
    return;
  }
  for (auto _ : state) {
    std::unique_ptr<TobrelDatabaseSQLLite> numbered = prepare(folder.path + "/numbered.db");
    std::unique_ptr<TobrelDatabaseSQLLite> plain = prepare(folder.path + "/plain.db");
    std::vector<double> withTriggers = write(numbered.get(), true);
    std::vector<double> withoutTriggers = write(plain.get(), false);
    if (numbered->queryInt("select count(distinct reference) from t_invoice", true, 0) != documents) {
      state.SkipWithError("the documents were not numbered one by one");
      return;
    }
    double plainTotal = 0;
    for (double s : withoutTriggers) plainTotal += s;
    const double perDocument = 1e6 / batch;
    state.counters["first1000_us_per_doc"] = withTriggers.front() * perDocument;
    state.counters["last1000_us_per_doc"] = withTriggers.back() * perDocument;
    state.counters["last_over_first"] = withTriggers.back() / withTriggers.front();
    state.counters["plain_us_per_doc"] = plainTotal * 1e6 / documents;
    state.counters["last1000_over_plain"] = withTriggers.back() * perDocument / (plainTotal * 1e6 / documents);
  }
}

}

BENCHMARK(NumberingAYearOfDocuments)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
