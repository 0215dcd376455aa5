#include "FaultSweep.h"
#include "FlowTestSupport.h"

#include <gtest/gtest.h>

using Korvane::InvoiceDataWindow;
using namespace KorvaneTest;

namespace {

// The editor's OK over a new cash invoice: the document, its settlement,
// the print to a file and the commit, each statement failed in turn.
class EditorFaultSweepTest : public FlowTest {
protected:
  InvoiceDataWindow* editor = nullptr;

  void openNext() {
    if (InvoiceDataWindow* left = last<InvoiceDataWindow>()) {
      left->close(false);
      runEvents();
    }
    editor = openCashInvoice();
    ASSERT_NE(nullptr, editor);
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
  cashProducts();
  FaultSweep sweep(db(), 30);
  const FaultSweep::Result result =
      sweep.run({[this] { openNext(); }, [this] { return pressOk(); }, [this] { return state(); }, true});
  EXPECT_GT(result.fired, 20u);
  EXPECT_TRUE(exists(printed("2024/000001")));
}

}
