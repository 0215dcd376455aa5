// The document editor's costs: opening a stored document of many lines
// (building the window up to its first calculation, and its first check)
// against the model loading and calculating the same document, and one
// quantity edit through the window against the model's calculation alone.
// The second argument, when 1, gives every line a product of its own.

#include "BenchmarkSupport.h"
#include "FXPrompt.h"
#include "Invoice.h"
#include "InvoiceDataWindow.h"
#include "InvoiceItemListTable.h"
#include "Tobrel.h"
#include "TobrelDatabase.h"
#include "TobrelWindow.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>

namespace {

using KorvaneBenchmark::noDisplay;

// Every box of the start-up is answered with its first button.
class Yes : public FXExt::FXPrompt::Answerer {
public:
  FX::FXuint answer(FXExt::FXPrompt::Kind, FX::FXuint buttons, const FX::FXString&, const FX::FXString&,
                    FX::FXWindow*) override {
    // A box with any other set of buttons is answered with OK.
    return buttons == FX::MBOX_YES_NO || buttons == FX::MBOX_YES_NO_CANCEL ? FX::MBOX_CLICKED_YES : FX::MBOX_CLICKED_OK;
  }
};

// The program's main window over a throw-away installation whose database
// holds one draft invoice (id 1) of `lines` lines, of one product or of one
// product each.
struct Program {
  // The order of the members matters: program is built from folder, and arguments[0] points into
  // program's own buffer. Changing program later, or copying this object, would leave that pointer
  // wrong.
  KorvaneBenchmark::ScratchFolder folder;
  std::string program = folder.path + "/bin/korvane";
  char* arguments[2] = {&program[0], nullptr};
  int count = 1;
  Yes yes;
  Korvane::Tobrel* app = nullptr;
  Korvane::TobrelWindow* window = nullptr;

  // Lays out the folders, the settings file and HOME before the application is initialised, then
  // starts the program and fills its database with SQL. Stored lines have a quantity of 1 + i % 7,
  // so 1 to 7.
  explicit Program(int lines, bool distinct = false) {
    mkdir((folder.path + "/bin").c_str(), 0700);
    mkdir((folder.path + "/etc").c_str(), 0700);
    const std::string data = KorvaneBenchmark::dataFolder();
    // Cuts nine characters off the end, the length of "/korvane/": /usr/share/korvane/ becomes
    // /usr/share, and the link share points there.
    symlink(data.substr(0, data.size() - 9).c_str(), (folder.path + "/share").c_str());
    // The temporary stream is closed at the end of this statement, so the settings are on disk
    // before init() runs.
    std::ofstream(folder.path + "/etc/Korvane.ini")
        << "[Program]\nRunWizard=false\nDownloadCurrenciesAtStart=0\nCheckVersionAtStart=0\nConfirmExit=false\n"
           "DBPath=" << folder.path << "/etc\n";
    // Changes HOME for the whole process, and stays in force after this object is gone.
    setenv("HOME", folder.path.c_str(), 1);
    // Set before the application exists, so that a box shown during the start-up does not wait for
    // a user.
    FXExt::FXPrompt::setAnswerer(&yes);
    app = new Korvane::Tobrel;
    app->init(count, arguments);
    app->create();
    window = new Korvane::TobrelWindow(app);
    // The application gets its main window before that window is created.
    app->mainWindow = window;
    window->create();
    TobrelDatabase* db = app->getDB();
    db->execute(nullptr,
                "insert into t_partner (t_partner_id, active, vendor, name, zip, city) values (1, 1, 1, 'Saját', '1111', "
                "'Budapest'); insert into t_product (t_product_id, active, name, vtsz, t_measure_1, t_vatrate_1, price, "
                "t_currency_1) values (1, 1, 'Tétel', '8467', 9, 15, 100, 1); insert into t_inventory (t_product_1, count) "
                "values (1, 100000000); insert into t_partner (t_partner_id, active, buyer, name, zip, city) values (2, 1, 1, "
                "'Vevő', '9000', 'Győr'); insert into t_invoice (t_invoice_id, t_invoicestatus_1, year, t_currency_1, "
                "t_partner_1, t_partner_2, t_payment_1) values (1, 101, 2024, 1, 1, 2, 2);",
                true);
    db->execute(nullptr,
                ("with recursive n(i) as (select 1 union all select i + 1 from n where i < " + std::to_string(lines) +
                 ") insert into t_invoiceitem (t_invoice_1, productname, itemprice, quantity, measurement, vatrate, "
                 "t_vatrate_1, t_measurement_1, vtsz_szj, t_product_1) select 1, 'Tétel ' || i, 100, 1 + i % 7, 'db', "
                 "'27%', 15, 9, '8467', " + (distinct ? "i" : "1") + " from n;")
                    .c_str(),
                true);
    // Without distinct products each line refers to product 1, which is already stored with its
    // stock.
    if (!distinct) return;
    // Counts from 2 because product 1 exists; the stock rows skip it for the same reason. With
    // 1,000 lines this adds products 2 to 1,000, matching the product ids of the lines.
    db->execute(nullptr,
                ("with recursive n(i) as (select 2 union all select i + 1 from n where i < " + std::to_string(lines) +
                 ") insert into t_product (t_product_id, active, name, vtsz, t_measure_1, t_vatrate_1, price, t_currency_1) "
                 "select i, 1, 'Tétel ' || i, '8467', 9, 15, 100, 1 from n; insert into t_inventory (t_product_1, count) "
                 "select t_product_id, 100000000 from t_product where t_product_id > 1;")
                    .c_str(),
                true);
  }
  ~Program() {
    // The window goes before the application it belongs to. The answerer is taken away last, so a
    // box raised during the shutdown is still answered, and before the member yes is destroyed.
    delete window;
    delete app;
    FXExt::FXPrompt::setAnswerer(nullptr);
  }

  Korvane::InvoiceDataWindow* open() {
    // The editor starts with an empty Invoice(0); the id of the stored draft has to be set before
    // create(). Callers end the editor with onClose().
    Korvane::InvoiceDataWindow* editor = new Korvane::InvoiceDataWindow(window, nullptr, 0, -5, new Korvane::Invoice(0));
    editor->id = 1;
    editor->create();
    return editor;
  }
};

// Seconds on a clock that is not moved by changes of the system time.
double since(std::chrono::steady_clock::time_point started) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

// The model's load and calculation of the document, outside any transaction as a caller runs it.
void modelLoad(TobrelDatabase* db) {
  Korvane::Invoice invoice(1);
  invoice.init(db);
  invoice.loadInvoice(db);
  invoice.loadInvoiceItems(db);
  invoice.calculate();
  benchmark::DoNotOptimize(invoice.grossValue);
}

// Reported beside the time: the best opening against the best model load, measured in turn.
void BM_EditorOpensDocument(benchmark::State& state) {
  if (noDisplay(state)) return;
  // The library may call this function more than once while it looks for an iteration count, and
  // each call sets up a new installation. None of that is measured.
  Program program(int(state.range(0)), state.range(1) != 0);
  // In seconds, larger than a real measurement, so the first one replaces it.
  double bestOpening = 1e9, bestLoad = 1e9;
  for (auto _ : state) {
    auto started = std::chrono::steady_clock::now();
    modelLoad(program.app->getDB());
    bestLoad = std::min(bestLoad, since(started));
    started = std::chrono::steady_clock::now();
    Korvane::InvoiceDataWindow* editor = program.open();
    const double opening = since(started);
    bestOpening = std::min(bestOpening, opening);
    // Hands over the opening alone; the model's load before it and the closing after it are left
    // out of the reported time.
    state.SetIterationTime(opening);
    editor->onClose();
    // Handles the events left by the closing, so that they do not run into the next opening.
    program.app->runWhileEvents();
  }
  state.counters["modelLoadMs"] = bestLoad * 1000;
  // Both are minima over the iterations, which keeps a single slow pass from distorting the ratio.
  state.counters["openingTimesModelLoad"] = bestOpening / bestLoad;
}
// UseManualTime makes the library take the value given to SetIterationTime in place of its own
// clock.
BENCHMARK(BM_EditorOpensDocument)->Args({1000, 0})->Args({4000, 0})->Args({1000, 1})->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ModelLoadsDocument(benchmark::State& state) {
  if (noDisplay(state)) return;
  Program program(int(state.range(0)), state.range(1) != 0);
  TobrelDatabase* db = program.app->getDB();
  for (auto _ : state) modelLoad(db);
}
BENCHMARK(BM_ModelLoadsDocument)->Args({1000, 0})->Args({4000, 0})->Args({1000, 1})->Unit(benchmark::kMillisecond);

// The model's own check of the same document, part of the editor's opening.
void BM_ModelChecksDocument(benchmark::State& state) {
  if (noDisplay(state)) return;
  Program program(int(state.range(0)), state.range(1) != 0);
  // One editor stays open for the whole loop, so checkAll() runs repeatedly on an unchanged
  // document.
  Korvane::InvoiceDataWindow* editor = program.open();
  for (auto _ : state) editor->checkAll();
  editor->onClose();
}
BENCHMARK(BM_ModelChecksDocument)->Args({1000, 0})->Args({4000, 0})->Args({1000, 1})->Unit(benchmark::kMillisecond);

void BM_EditorQuantityEdit(benchmark::State& state) {
  if (noDisplay(state)) return;
  Program program(int(state.range(0)), state.range(1) != 0);
  Korvane::InvoiceDataWindow* editor = program.open();
  Korvane::InvoiceItemListTable* table = editor->getItemTable();
  // The cell gets quantity % 9 + 1, so 3, 4 and so on to 9, then 1, 2, 3. Two edits in a row never
  // write the same value, so each pass is a real change.
  int quantity = 2;
  for (auto _ : state) {
    table->setCurrentItem(0, Korvane::InvoiceItemListTable::QUANTITY);
    table->setItemText(0, Korvane::InvoiceItemListTable::QUANTITY, FX::FXStringVal(quantity++ % 9 + 1));
    // The change message is delivered directly, so its handler has finished before the iteration
    // ends and no event loop is involved.
    editor->handle(table, FXSEL(FX::SEL_REPLACED, Korvane::InvoiceDataWindow::ID_ITEM_CHANGE), nullptr);
  }
  // Cancels a check that the edits may have left waiting, before its target closes.
  program.app->removeTimeout(editor, Korvane::DBForm::ID_CHECK);
  editor->onClose();
}
BENCHMARK(BM_EditorQuantityEdit)->Args({1000, 0})->Args({4000, 0})->Unit(benchmark::kMillisecond);

void BM_ModelCalculates(benchmark::State& state) {
  if (noDisplay(state)) return;
  Program program(int(state.range(0)), state.range(1) != 0);
  TobrelDatabase* db = program.app->getDB();
  Korvane::Invoice invoice(1);
  invoice.init(db);
  invoice.loadInvoice(db);
  invoice.loadInvoiceItems(db);
  // The document is loaded once outside the loop, which leaves the calculation alone to compare
  // with BM_EditorQuantityEdit.
  for (auto _ : state) {
    invoice.calculate();
    benchmark::DoNotOptimize(invoice.grossValue);
  }
}
BENCHMARK(BM_ModelCalculates)->Args({1000, 0})->Args({4000, 0})->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
