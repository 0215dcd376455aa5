#ifndef KORVANE_TEST_FLOWTESTSUPPORT_H
#define KORVANE_TEST_FLOWTESTSUPPORT_H

#include "DBComboBox.h"
#include "DBSmartCombo.h"
#include "EditorTestSupport.h"
#include "FXSmartCombo.h"
#include "FXSmartList.h"
#include "MessageList.h"
#include "PartnerPanel.h"
#include "PrintTestSupport.h"
#include "TempEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace KorvaneTest {

// The editor's flows under the started program: prints go to PDF files in
// a folder of the test (named by the document's reference), the prompts and
// the preview are off, and a recording script runs after printing.
class FlowTest : public EditorWindowTest {
public:
  std::string folder;
  std::unique_ptr<FakePrograms> fake;
  std::string recorded;

  void SetUp() override {
    EditorWindowTest::SetUp();
    if (IsSkipped()) return;
    folder = TempEnvironment::work() + "/prints";
    makeFolders(folder);
    fake.reset(new FakePrograms);
    recorded = fake->folder + "/utana.args";
  }
  void TearDown() override {
    EditorWindowTest::TearDown();
    fake.reset();
  }

  // `extra` is more of the Program section, then other sections.
  void startFlows(const std::string& extra = "") {
    // The files it is given are removed once it has ended: it keeps a copy of each.
    makeFolders(fake->folder + "/kept");
    const std::string script =
        fake->add("utana", "printf '%s\\n' \"$@\" >> " + shellWord(recorded) + "\nfor a in \"$@\"; do [ -f \"$a\" ] && cp -p \"$a\" " +
                               shellWord(fake->folder + "/kept") + "; done; true");
    start("DefaultPrinter=file:" + folder + "/%ID.pdf\n" + extra +
          "\n[Invoice]\nNrOfCopies=2\nConfirmNrOfCopies=0\nConfirmPrinter=0\nShowPreview=0\nExecuteCmdAfterPrint=" +
          script + "\nExecuteCmdAfterPrintCopy=0\n");
    app().settings->setPartnerCount();
  }

  // What the recording script was given, one argument a line.
  std::string recordedArguments() const {
    std::ifstream in(recorded);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The copy the recording script kept of a file it was given.
  std::string kept(const std::string& path) const {
    return fake->folder + "/kept/" + path.substr(path.rfind('/') + 1);
  }

  // The file a document of that reference printed to.
  std::string printed(const std::string& reference) const {
    std::string name = reference;
    for (char& c : name) {
      if (c == '/') c = '-';
      if (c == ':') c = '_';
    }
    return folder + "/" + name + ".pdf";
  }
  bool exists(const std::string& path) const {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
  }

  // The two catalogue products of the cash invoices.
  void cashProducts() {
    sql("insert or ignore into t_product (t_product_id, active, name, vtsz, t_measure_1, t_vatrate_1, price, "
        "t_currency_1) values (14, 1, 'Fúrógép', '8467', 9, 15, 24990, 1), (15, 1, 'Fúrószár készlet', '8207', 13, 15, "
        "3490, 1);");
  }
  // A new outgoing invoice from the main window's menu, with the buyer, the
  // two lines of cashProducts and cash payment.
  Korvane::InvoiceDataWindow* openCashInvoice() {
    window->handle(window, FXSEL(FX::SEL_COMMAND, Korvane::TobrelWindow::ID_OUTGOING_ACCOUNT), nullptr);
    runEvents();
    Korvane::InvoiceDataWindow* editor = last<Korvane::InvoiceDataWindow>();
    EXPECT_NE(nullptr, editor);
    if (!editor) return nullptr;
    pickPartner(editor->getBuyerPanel(), "Vevő", "2");
    Korvane::InvoiceItemListTable* table = editor->getItemTable();
    const char* products[][3] = {{"Fúrógép", "114", "2"}, {"Fúrószár", "115", "1"}};
    for (int row = 0; row < 2; row++) {
      send(table, FX::SEL_COMMAND, Korvane::DBTable::ID_NEWROW);
      table->cancelInput();
      pickItem(table, row, products[row][0], products[row][1]);
      type(table, row, Korvane::InvoiceItemListTable::QUANTITY, products[row][2]);
    }
    choose(editor->getPaymentCombo(), "Készpénz");
    return editor;
  }

  // A new line typed into the next row.
  void addTypedLine(Korvane::InvoiceDataWindow* editor, const char* name, const char* quantity, const char* price) {
    Korvane::InvoiceItemListTable* table = editor->getItemTable();
    send(table, FX::SEL_COMMAND, Korvane::DBTable::ID_NEWROW);
    table->cancelInput();
    const int row = table->getNumRows() - 1;
    type(table, row, Korvane::InvoiceItemListTable::NAME, name);
    type(table, row, Korvane::InvoiceItemListTable::QUANTITY, quantity);
    type(table, row, Korvane::InvoiceItemListTable::PRICE, price);
  }

  // The rows the message panel shows for the editor.
  std::vector<Korvane::MessageRow*> rowsOf(Korvane::InvoiceDataWindow* editor) {
    std::vector<Korvane::MessageRow*> rows;
    const auto* all = window->getMessageList()->rowsOf(editor);
    for (FX::FXint i = 0; all && i < all->no(); i++)
      if (!(*all)[i]->isMarkedForRemoval()) rows.push_back((*all)[i]);
    return rows;
  }
  // The shown message whose code ends in `code` (after the window key), or null.
  Korvane::Message* message(Korvane::InvoiceDataWindow* editor, const std::string& code) {
    for (Korvane::MessageRow* row : rowsOf(editor))
      if (str(row->getMessage()->code) == str(editor->getMessageKey()) + code) return row->getMessage();
    return nullptr;
  }
  std::vector<std::string> codes(Korvane::InvoiceDataWindow* editor) {
    std::vector<std::string> shown;
    const std::string key = str(editor->getMessageKey());
    for (Korvane::MessageRow* row : rowsOf(editor)) shown.push_back(str(row->getMessage()->code).substr(key.size()));
    return shown;
  }
};

}

#endif
