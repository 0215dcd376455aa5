#include "DBComboBox.h"
#include "FaultSweep.h"
#include "FlowTestSupport.h"

#include <gtest/gtest.h>

using Korvane::InvoiceDataWindow;
using Korvane::InvoiceItemListTable;
using namespace KorvaneTest;

namespace {

// The editor's OK over a new cash invoice: the document, its settlement,
// the print to a file and the commit, each statement failed in turn.
class EditorFaultSweepTest : public FlowTest {
protected:
  InvoiceDataWindow* editor = nullptr;

  void openCashInvoice() {
    if (InvoiceDataWindow* left = last<InvoiceDataWindow>()) {
      left->close(false);
      runEvents();
    }
    window->handle(window, FXSEL(FX::SEL_COMMAND, Korvane::TobrelWindow::ID_OUTGOING_ACCOUNT), nullptr);
    runEvents();
    editor = last<InvoiceDataWindow>();
    ASSERT_NE(nullptr, editor);
    pickPartner(editor->getBuyerPanel(), "Vevő", "2");
    InvoiceItemListTable* table = editor->getItemTable();
    const char* products[][3] = {{"Fúrógép", "114", "2"}, {"Fúrószár", "115", "1"}};
    for (int row = 0; row < 2; row++) {
      send(table, FX::SEL_COMMAND, Korvane::DBTable::ID_NEWROW);
      table->cancelInput();
      pickItem(table, row, products[row][0], products[row][1]);
      type(table, row, InvoiceItemListTable::QUANTITY, products[row][2]);
    }
    choose(editor->getPaymentCombo(), "Készpénz");
  }

  // Saved when the editor closed; a failed save keeps it open and says so.
  bool pressOk() {
    ScriptedAnswers boxes({FX::MBOX_CLICKED_YES});
    send(editor, FX::SEL_COMMAND, Korvane::DBForm::ID_OK);
    const bool closed = last<InvoiceDataWindow>() == nullptr;
    if (!closed) {
      EXPECT_EQ("Számla mentése (hiba)", boxes.asked.empty() ? "" : boxes.asked.back().caption);
    }
    return closed;
  }

  std::string state() {
    if (last<InvoiceDataWindow>() == nullptr) return "closed";
    const Korvane::Invoice* invoice = editor->getInvoice();
    std::string text = std::to_string(invoice->getId()) + "|" + std::to_string(invoice->isNew) + "|" +
                       std::to_string(invoice->status) + "|" + str(invoice->reference) + "|" + str(invoice->comment);
    for (FX::FXint i = 0; i < invoice->items.no(); i++) text += " " + std::to_string(invoice->items[i]->getId());
    return text;
  }
};

TEST_F(EditorFaultSweepTest, OkOverANewCashInvoice) {
  startFlows();
  sql("insert into t_product (t_product_id, active, name, vtsz, t_measure_1, t_vatrate_1, price, t_currency_1) "
      "values (14, 1, 'Fúrógép', '8467', 9, 15, 24990, 1), (15, 1, 'Fúrószár készlet', '8207', 13, 15, 3490, 1);");
  FaultSweep sweep(db(), 30);
  const FaultSweep::Result result =
      sweep.run({[this] { openCashInvoice(); }, [this] { return pressOk(); }, [this] { return state(); }, true});
  EXPECT_GT(result.fired, 20u);
  EXPECT_TRUE(exists(printed("2024/000001")));
}

}
