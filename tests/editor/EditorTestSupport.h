#ifndef KORVANE_TEST_EDITORTESTSUPPORT_H
#define KORVANE_TEST_EDITORTESTSUPPORT_H

#include "DBChkInput.h"
#include "DBSmartCombo.h"
#include "DBTableItem.h"
#include "DocumentClock.h"
#include "FXMDIClient.h"
#include "FXSmartCombo.h"
#include "FXSmartList.h"
#include "GuiTestSupport.h"
#include "InProcessProgram.h"
#include "Invoice.h"
#include "Partner.h"
#include "PartnerPanel.h"
#include "InvoiceDataWindow.h"
#include "InvoiceItemListTable.h"
#include "SettlementListTable.h"
#include "InvoiceTestSupport.h"
#include "PluginContainer.h"
#include "ProgramWindowTest.h"
#include "ScriptedAnswers.h"
#include "TobrelDatabase.h"
#include "TobrelSettings.h"
#include "TobrelWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace KorvaneTest {

// A plug-in of the test itself, holding the modules a test gives it.
class TestPlugin : public Korvane::Plugin::PluginContainer {
public:
  TestPlugin(Korvane::Tobrel* app, const char* name) : PluginContainer(app, name, name, "1", "") {}
};

// The started program's main window on a fresh company database (the
// owning company is partner 1, a buyer partner 2), on the day 2024.03.15 of
// the year 2024; editors are opened through the main window's commands.
class EditorWindowTest : public ProgramWindowTest {
public:
  // Set before start(): the plug-in folder is loaded too.
  bool withPlugins = false;

  void SetUp() override {
    ProgramWindowTest::SetUp();
    if (IsSkipped()) return;
    Korvane::DocumentClock::fixToday(2024, 3, 15);
  }
  void TearDown() override {
    ProgramWindowTest::TearDown();
    Korvane::DocumentClock::followSystemClock();
  }

  Korvane::Tobrel& app() { return program.app(); }
  using ProgramWindowTest::db;
  using ProgramWindowTest::query;
  using ProgramWindowTest::sql;

  // Starts the program with its main window.
  void start(const std::string& settings = "") {
    // A narrow document tree leaves the editor the width of two partner panels.
    program.settings(std::string(InProcessProgram::QUIET_SETTINGS) + "HorizontalSplitter=170\nVerticalSplitter=90\n" +
                     settings);
    ProgramWindowTest::start(withPlugins);
    window->position(0, 0, 1280, 1000);
    runEvents();
    app().settings->year = 2024;
    sql("update t_settings set value='2024/.:N:.' where name='ReferenceFormat';");
    sql("insert into t_partner (t_partner_id, active, vendor, name, zip, city, placename, housenumber, t_placetype_1, "
        "taxnr, bankaccount, t_country_1, t_payment_1) values (1, 1, 1, 'Saját Kft.', '1111', 'Budapest', 'Fő', '1', 1, "
        "'11111111-2-41', '11111111-22222222', 1, 2);");
    sql("insert into t_partner (t_partner_id, active, buyer, name, zip, city, placename, housenumber, t_placetype_1, "
        "taxnr, t_country_1, t_payment_1) values (2, 1, 1, 'Vevő Bt.', '9000', 'Győr', 'Kossuth', '5', 1, "
        "'22222222-1-08', 1, 3);");
  }

  // A document of `status` saved by the model: the owner on its side,
  // partner 2 on the other, `lines` lines of one "Csavar" at 100 and 27%;
  // `adjust` may change it before the save. Answers its id.
  int stored(int status, int lines = 1, const std::function<void(Korvane::Invoice&)>& adjust = {}) {
    Korvane::Invoice document(0);
    document.setStatus(Korvane::Invoice::STATUS_TYPE(status));
    document.setPayment("Átutalás");
    document.init(db());
    document.loadInvoice(db());
    Korvane::Partner* other = document.ownerIsSeller ? document.buyer : document.seller;
    other->setId(2);
    other->load(db());
    for (int i = 0; i < lines; i++) {
      Korvane::InvoiceItem* line = new Korvane::InvoiceItem(&document);
      line->setName("Csavar");
      line->setItemPrice(dec("100"));
      line->setQuantity(dec("1"));
      line->setVATName("27%");
      line->setVatId(15);
      line->setMeasurement("db");
      line->setMeasurementId(9);
      document.addInvoiceItem(line);
    }
    if (adjust) adjust(document);
    document.calculate();
    EXPECT_TRUE(document.store(db()));
    return document.getId();
  }

  // The editor's many widgets take the toolkit several update passes to lay out.
  void runEvents() {
    for (int pass = 0; pass < 4; pass++) KorvaneTest::runEvents(&program.app());
  }

  // The newest child window of the main window's area.
  template <class T> T* last() const {
    T* found = nullptr;
    for (FX::FXWindow* w = window->mdiClient->getFirst(); w; w = w->getNext())
      if (T* child = dynamic_cast<T*>(w)) found = child;
    return found;
  }
  // An editor of a new document of `status`, opened by the main window.
  Korvane::InvoiceDataWindow* openNew(int status) {
    window->handle(window, FXSEL(FX::SEL_COMMAND, Korvane::TobrelWindow::ID_SHOW_INVOICE),
                   reinterpret_cast<void*>(FX::FXival(-status)));
    runEvents();
    return last<Korvane::InvoiceDataWindow>();
  }
  // An editor of the stored document `id`.
  Korvane::InvoiceDataWindow* openStored(int id) {
    window->handle(window, FXSEL(FX::SEL_COMMAND, Korvane::TobrelWindow::ID_SHOW_INVOICE),
                   reinterpret_cast<void*>(FX::FXival(id)));
    runEvents();
    return last<Korvane::InvoiceDataWindow>();
  }
  long send(FX::FXObject* target, FX::FXuint type, FX::FXSelector id, void* data = nullptr) {
    const long handled = target->handle(nullptr, FXSEL(type, id), data);
    runEvents();
    return handled;
  }
  // Row i shows line i: stored lines label their rows with their ids, new
  // ones with a minus sign; names and quantities agree.
  void expectRowsShowLines(Korvane::InvoiceDataWindow* editor) {
    Korvane::InvoiceItemListTable* table = editor->getItemTable();
    Korvane::Invoice* invoice = editor->getInvoice();
    ASSERT_EQ(invoice->items.no(), table->getNumRows());
    for (FX::FXint row = 0; row < table->getNumRows(); row++) {
      const Korvane::InvoiceItem* line = invoice->items[row];
      if (line->getId() > 0) {
        EXPECT_EQ(FX::FXStringVal(line->getId()).text(), str(table->getRowText(row))) << row;
      } else {
        EXPECT_EQ('-', table->getRowText(row)[0]) << row;
      }
      EXPECT_EQ(str(line->name), str(table->getItemText(row, Korvane::InvoiceItemListTable::NAME))) << row;
      EXPECT_EQ(str(Korvane::Invoice::formatNumber(line->quantity.round(2).toString())),
                str(table->getItemText(row, Korvane::InvoiceItemListTable::QUANTITY)))
          << row;
    }
  }

  // The editor the table opened on a cell: its text field, and the search
  // combo when the cell is a search cell; null for a cell that opens none.
  FX::FXTextField* startEditing(FX::FXTable* table, int row, int column, FXExt::FXSmartCombo** combo = nullptr) {
    table->setCurrentItem(row, column);
    table->startInput(row, column);
    for (FX::FXWindow* child = table->getFirst(); child; child = child->getNext()) {
      if (FXExt::FXButtonField* field = dynamic_cast<FXExt::FXButtonField*>(child)) {
        if (combo) *combo = dynamic_cast<FXExt::FXSmartCombo*>(field);
        return field->getTextField();
      }
      if (FX::FXTextField* edit = dynamic_cast<FX::FXTextField*>(child)) return edit;
    }
    return nullptr;
  }
  // Ticks a check-box cell as a click in it does.
  void tickCell(Korvane::DBTable* table, int row, int column) {
    table->setCurrentItem(row, column);
    table->startInput(row, column);
    for (FX::FXWindow* child = table->getFirst(); child; child = child->getNext())
      if (auto* box = dynamic_cast<Korvane::DBChkInput*>(child)) box->setCheck(TRUE);
    table->acceptInput(TRUE);
  }
  // Gives a choice cell the choice of that text.
  void chooseCell(Korvane::DBTable* table, int row, int column, const char* text) {
    auto* cell = dynamic_cast<Korvane::DBComboTableItem*>(table->getItem(row, column));
    ASSERT_NE(nullptr, cell);
    cell->setText(text);
  }
  // Types `text` into the cell as the user does and ends the edit with Enter.
  void type(FX::FXTable* table, int row, int column, const char* text) {
    FX::FXTextField* field = startEditing(table, row, column);
    ASSERT_NE(nullptr, field) << row << "," << column;
    field->setText(text);
    table->acceptInput(TRUE);
    runEvents();
  }
  // Picks the partner `id` found by `text` in a panel's name search, as a click in its list does.
  void pickPartner(Korvane::PartnerPanel* panel, const char* text, const char* id) {
    Korvane::DBSmartCombo* combo = panel->getnameInput();
    combo->setText(text);
    combo->loadItems(false);
    ASSERT_TRUE(combo->getList()->setSelectedItemId(id)) << text;
    combo->handle(combo->getList(), FXSEL(FX::SEL_COMMAND, FXExt::FXSmartCombo::ID_LIST), nullptr);
    runEvents();
  }
  // Picks the catalogue entry `id` ("1" and a product id, ...) found by `text` in a row's name cell.
  void pickItem(Korvane::InvoiceItemListTable* table, int row, const char* text, const char* id) {
    FXExt::FXSmartCombo* combo = nullptr;
    startEditing(table, row, Korvane::InvoiceItemListTable::NAME, &combo);
    ASSERT_NE(nullptr, combo);
    combo->setText(text);
    combo->loadItems(false);
    ASSERT_TRUE(combo->setSelectedItemId(id)) << text;
    combo->getTextField()->setText(combo->getList()->getSelectedItemText());
    table->acceptInput(TRUE);
    runEvents();
  }
  // Chooses the item showing `text` in a combo, as the user's pick does.
  void choose(FX::FXComboBox* combo, const char* text) {
    const FX::FXint index = combo->findItem(text);
    ASSERT_GE(index, 0) << text;
    combo->setCurrentItem(index, TRUE);
    runEvents();
  }
  void click(FX::FXWindow* widget) { leftClick(&program.app(), widget); }
  std::string screenshot(FX::FXWindow* shown, const std::string& name) {
    runEvents();
    return saveScreenshot(&program.app(), shown, name);
  }
};

}

#endif
