// Importing one invoice XML file of 2,000 documents of 5 lines each into a
// fresh company database, against the same rows inserted with plain SQL in
// one transaction; the documents per second of both, their ratio and the
// peak memory of the process are reported as counters.

#include "BenchmarkSupport.h"
#include "DBTransaction.h"
#include "DatabasePreparation.h"
#include "InvoiceXML.h"
#include "InvoiceXMLImport.h"
#include "Tobrel.h"
#include "TobrelDatabase.h"
#include "TobrelSettings.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace KorvaneBenchmark;

const int DOCUMENTS = 2000;
const int LINES = 5;

std::string importFile() {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<szamlak xmlns=\"" +
                    std::string(Korvane::InvoiceXML::NAMESPACE) + "\">\n";
  for (int d = 0; d < DOCUMENTS; d++) {
    xml += "<szamla><fejlec><elado><nev>Saját Kft.</nev><adoszam>11111111-2-41</adoszam><cim><telepules>Budapest</telepules>"
           "<irszam>1111</irszam><kozternev>Fő</kozternev><kozterjell>utca</kozterjell><hazszam>1</hazszam></cim></elado>"
           "<vevo><nev>Vevő Bt.</nev><adoszam>22222222-1-08</adoszam><cim><telepules>Győr</telepules><irszam>9000</irszam>"
           "<kozternev>Kossuth</kozternev><kozterjell>utca</kozterjell><hazszam>5</hazszam></cim></vevo><szamlainfo>"
           "<sorszam>IMP-" + std::to_string(d) + "</sorszam><fizmod>Átutalás</fizmod><szamlatipusa>normál</szamlatipusa>"
           "<penznem>HUF</penznem></szamlainfo></fejlec><tetelek>";
    for (int l = 0; l < LINES; l++) {
      xml += "<tetel tipus=\"termék\"><termeknev>Termék " + std::to_string(l) + "</termeknev><besorszam>7318</besorszam>"
             "<mennyegys>db</mennyegys><menny>" + std::to_string(1 + (d + l) % 7) + "</menny><nettoegysegar>" +
             std::to_string(100 + 37 * l) + ".5</nettoegysegar><afakulcs>27%</afakulcs></tetel>";
    }
    xml += "</tetelek></szamla>\n";
  }
  return xml + "</szamlak>\n";
}

// One application with its settings in a scratch folder; each run gets a database of its own.
class Scratch {
public:
  ScratchFolder scratchFolder;
  const std::string folder = scratchFolder.path;
  Korvane::Tobrel app;
  std::unique_ptr<Korvane::TobrelSettings> settings;
  int runs = 0;

  Scratch() {
    if (folder.empty()) return;
    setenv("HOME", folder.c_str(), 1);
    for (const char* sub : {"/bin", "/etc"}) mkdir((folder + sub).c_str(), 0700);
    app.pathMarkers.setVariable("BINARY_DIR", (folder + "/bin").c_str());
    settings.reset(new Korvane::TobrelSettings(&app, &app.pathMarkers));
    app.settings = settings.get();
    app.dataFolder = dataFolder().c_str();
    const time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    settings->year = local.tm_year + 1900;
  }

  ~Scratch() {
    settings.reset();
    app.settings = nullptr;
  }

  // A fresh database with the schema, the upgrades, the owning company and the buyer.
  TobrelDatabase* freshDatabase() {
    settings->DBPath->setValue((folder + "/run" + std::to_string(++runs)).c_str());
    settings->reopenDB(false);
    Korvane::DatabasePreparation(&app).prepare();
    TobrelDatabase* db = app.getDB();
    db->execute(nullptr,
                "insert into t_partner (t_partner_id, active, vendor, name, zip, city, placename, housenumber, t_placetype_1, "
                "taxnr, t_country_1) values (1, 1, 1, 'Saját Kft.', '1111', 'Budapest', 'Fő', '1', 1, '11111111-2-41', 1);"
                "insert into t_partner (t_partner_id, active, buyer, name, zip, city, placename, housenumber, t_placetype_1, "
                "taxnr, t_country_1, t_payment_1) values (2, 1, 1, 'Vevő Bt.', '9000', 'Győr', 'Kossuth', '5', 1, "
                "'22222222-1-08', 1, 2);",
                true);
    return db;
  }
};

// The rows of the import written directly: one document row and its lines per document.
void insertPlainRows(TobrelDatabase* db) {
  std::unique_ptr<DBTransaction> transaction(db->tx(""));
  for (int d = 0; d < DOCUMENTS; d++) {
    const int id = d + 1;
    std::string sql = "insert into t_invoice (t_invoice_id, year, serialnumber, reference, t_invoicestatus_1, fromname, "
                      "fromzip, fromcity, fromplacename, t_placetype_1, fromhousenumber, fromtax, t_partner_1, toname, tozip, "
                      "tocity, toplacename, t_placetype_2, tohousenumber, totax, t_partner_2, created, deadline, compilance, "
                      "t_payment_1, t_currency_1, sumnetto, sum, t_roundtype_1, novat, currencyrate) values (" +
                      std::to_string(id) + ", 2024, -" + std::to_string(id) + ", 'IMP-" + std::to_string(d) +
                      "', 101, 'Saját Kft.', '1111', 'Budapest', 'Fő', 1, '1', '11111111-2-41', 1, 'Vevő Bt.', '9000', "
                      "'Győr', 'Kossuth', 1, '5', '22222222-1-08', 2, '2024-03-15', '2024-03-23', '2024-03-15', 2, 1, 1000, "
                      "1270, 1, 0, 1);";
    for (int l = 0; l < LINES; l++) {
      sql += "insert into t_invoiceitem (t_invoice_1, productname, vtsz_szj, quantity, measurement, itemprice, value, vatrate, "
             "vatvalue, grossvalue, t_measurement_1, t_vatrate_1, pricetype, novat) values (" +
             std::to_string(id) + ", 'Termék " + std::to_string(l) + "', '7318', 1, 'db', 100.5, 100.5, '27%', 27.135, "
             "127.635, 9, 15, 1, 0);";
    }
    db->execute(nullptr, sql.c_str(), true);
  }
  transaction->commit();
}

long peakMemoryKilobytes() {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void BM_ImportAgainstPlainSQL(benchmark::State& state) {
  Scratch scratch;
  if (scratch.folder.empty()) {
    state.SkipWithError("no scratch folder");
    return;
  }
  const std::string path = scratch.folder + "/invoices.xml";
  std::ofstream(path) << importFile();
  double importSeconds = 0, sqlSeconds = 0;
  for (auto _ : state) {
    scratch.freshDatabase();
    Korvane::InvoiceXMLImport import(&scratch.app);
    const auto start = std::chrono::steady_clock::now();
    const int code = import.run(path.c_str());
    const auto end = std::chrono::steady_clock::now();
    if (code != 0 || import.getSavedCount() != DOCUMENTS) {
      state.SkipWithError(("the import did not save every document: " + std::string(import.getReport().text())).c_str());
      return;
    }
    const double seconds = std::chrono::duration<double>(end - start).count();
    importSeconds += seconds;
    state.SetIterationTime(seconds);

    TobrelDatabase* db = scratch.freshDatabase();
    const auto sqlStart = std::chrono::steady_clock::now();
    insertPlainRows(db);
    sqlSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - sqlStart).count();
  }
  const double iterations = double(state.iterations());
  state.counters["importDocumentsPerSecond"] = DOCUMENTS * iterations / importSeconds;
  state.counters["plainSQLDocumentsPerSecond"] = DOCUMENTS * iterations / sqlSeconds;
  state.counters["importTimesPlainSQL"] = importSeconds / sqlSeconds;
  state.counters["peakMemoryMB"] = double(peakMemoryKilobytes()) / 1024.0;
}
BENCHMARK(BM_ImportAgainstPlainSQL)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}

BENCHMARK_MAIN();
