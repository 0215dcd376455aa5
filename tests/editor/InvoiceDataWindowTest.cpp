#include "CollapsableInvoiceInfo.h"
#include "DBInput.h"
#include "DBInputBox.h"
#include "EditorTestSupport.h"
#include "FXDateInput.h"
#include "FXWindowHeader.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using Korvane::Invoice;
using Korvane::InvoiceDataWindow;
using namespace KorvaneTest;

namespace {

class InvoiceDataWindowTest : public EditorWindowTest {};

TEST_F(InvoiceDataWindowTest, ANewOutgoingInvoiceOpensWithItsProvisionalReference) {
  start();
  InvoiceDataWindow* editor = openNew(101);
  ASSERT_NE(nullptr, editor);
  Invoice* invoice = editor->getInvoice();
  EXPECT_EQ(101, invoice->status);
  EXPECT_TRUE(invoice->isNew);
  EXPECT_EQ(FX::FXStringFormat("Előzetes-2024/%08d", invoice->getId()).text(), str(invoice->reference));
  EXPECT_EQ(FX::FXStringFormat("INV-%d-", invoice->getId()).text(), str(editor->getMessageKey()));
  EXPECT_TRUE(editor->getPrintPreviewButton()->shown());
  EXPECT_FALSE(editor->getFollowUpButton()->shown());
  EXPECT_FALSE(editor->getDeleteCommand()->isEnabled());
  EXPECT_FALSE(editor->getReferenceInput()->isEnabled());
  EXPECT_FALSE(editor->hasTabbook());
  EXPECT_EQ("2024.03.15", str(editor->getCreatedInput()->getValue()));
  screenshot(window, "editor-new-invoice");
}


// The opening reads under one transaction and ends it: another program writes at once.
TEST_F(InvoiceDataWindowTest, AnOpenedEditorLeavesTheBooksFreeForOtherWriters) {
  start();
  const int id = stored(101, 3);
  InvoiceDataWindow* editor = openStored(id);
  ASSERT_NE(nullptr, editor);
  EXPECT_EQ(3, editor->getItemTable()->getNumRows());
  sqlite3* other = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(program.databaseFile().c_str(), &other));
  sqlite3_busy_timeout(other, 0);
  EXPECT_EQ(SQLITE_OK, sqlite3_exec(other, "update t_invoice set invoicecomment='máshonnan';", nullptr,
                                    nullptr, nullptr))
      << sqlite3_errmsg(other);
  sqlite3_close(other);
}

// What a fixture document shows: the follow-up entries kept ("" for a hidden
// button), whether it can be deleted, and which inputs stay enabled.
struct OpenCase {
  const char* what;
  std::function<int(EditorWindowTest&)> make;
  const char* entries;
  bool deletable;
  bool tabbook;
  bool linesEnabled;
  bool datesEnabled;
  bool settlementsEnabled;
};

std::string shownEntries(InvoiceDataWindow* editor) {
  std::string shown;
  if (!editor->getFollowUpButton()->shown()) return shown;
  for (FX::FXWindow* entry = editor->getFollowUpMenu()->getFirst(); entry; entry = entry->getNext()) {
    if (!entry->shown()) continue;
    if (!shown.empty()) shown += ",";
    shown += str(static_cast<FX::FXMenuCommand*>(entry)->getText());
  }
  return shown;
}

TEST_F(InvoiceDataWindowTest, StoredDocumentsOpenInTheStateOfTheirKind) {
  start();
  const OpenCase cases[] = {
    {"draft invoice", [](EditorWindowTest& t) { return t.stored(101); }, "", true, false, true, true, false},
    {"issued invoice", [](EditorWindowTest& t) { return t.stored(151); },
     "Kimenő számla,Ajánlattétel,Sztornó,Helyesbítés", false, true, false, false, true},
    {"issued invoice with a storno",
     [](EditorWindowTest& t) {
       const int id = t.stored(151);
       t.stored(152, 1, [id](Invoice& storno) { storno.baseInvoiceId = id; });
       return id;
     },
     "Kimenő számla,Ajánlattétel", false, true, false, false, true},
    {"issued invoice in euro",
     [](EditorWindowTest& t) {
       return t.stored(151, 1, [](Invoice& d) {
         d.currency = "EUR";
         d.currencyId = 2;
       });
     },
     "Kimenő számla,Ajánlattétel,Sztornó", false, true, false, false, true},
    {"issued pro forma with an invoice",
     [](EditorWindowTest& t) {
       const int id = t.stored(352);
       t.stored(151, 1, [id](Invoice& invoice) { invoice.baseInvoiceId = id; });
       return id;
     },
     "Megrendelés,Pro-forma", false, true, false, false, false},
    {"issued pro forma", [](EditorWindowTest& t) { return t.stored(352); }, "Megrendelés,Pro-forma", true, true,
     false, false, true},
    {"invoice drafted from a pro forma",
     [](EditorWindowTest& t) {
       const int id = t.stored(352);
       return t.stored(101, 1, [id](Invoice& invoice) { invoice.baseInvoiceId = id; });
     },
     "", true, true, false, true, false},
    {"issued delivery note", [](EditorWindowTest& t) { return t.stored(451); }, "Szállítólevél", false, false, false,
     false, false},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.what);
    const int id = c.make(*this);
    InvoiceDataWindow* editor = openStored(id);
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ(id, editor->getInvoice()->getId());
    EXPECT_FALSE(editor->getInvoice()->isNew);
    EXPECT_TRUE(editor->getPrintPreviewButton()->shown());
    EXPECT_EQ(c.entries, shownEntries(editor));
    EXPECT_EQ(c.deletable, editor->getDeleteCommand()->isEnabled());
    EXPECT_EQ(c.tabbook, editor->hasTabbook());
    EXPECT_EQ(c.tabbook, editor->getSettlementTable() != nullptr);
    EXPECT_EQ(c.linesEnabled, editor->getItemTable()->isEnabled());
    EXPECT_EQ(c.datesEnabled, editor->getCreatedInput()->isEnabled());
    EXPECT_EQ(c.datesEnabled, editor->getCommentBox()->isEditable() == TRUE);
    if (editor->getSettlementTable()) {
      EXPECT_EQ(c.settlementsEnabled, editor->getSettlementTable()->isEnabled());
    }
    EXPECT_EQ(1, editor->getItemTable()->getNumRows());
    editor->onClose();
    runEvents();
  }
}

TEST_F(InvoiceDataWindowTest, OffersProductIssuesAndAdvanceInvoicesShapeTheirHeader) {
  start();
  InvoiceDataWindow* offer = openNew(301);
  EXPECT_FALSE(offer->getFulfilmentInput()->shown());
  EXPECT_FALSE(offer->getFulfilmentLabel()->shown());
  EXPECT_EQ("Érvényesség:", str(offer->getDeadlineLabel()->getText()));
  EXPECT_EQ(FX::FXStringFormat("AJ:2024/%08d", offer->getInvoice()->getId()).text(), str(offer->getInvoice()->reference));
  offer->onClose();

  InvoiceDataWindow* issue = openNew(801);
  EXPECT_FALSE(issue->getInfoPanel()->shown());
  EXPECT_EQ(3, issue->getCommentBox()->getVisibleRows());
  EXPECT_FALSE(issue->getCommentBox()->isChildOf(issue->getInfoPanel()));
  EXPECT_FALSE(issue->getDeleteCommand()->isEnabled());
  EXPECT_FALSE(issue->getReverseChargeCheck()->isEnabled());
  EXPECT_FALSE(issue->getCurrencyRateCommand()->isEnabled());
  screenshot(window, "editor-product-issue");
  issue->onClose();

  InvoiceDataWindow* advance = openNew(104);
  EXPECT_TRUE(advance->hasTabbook());
  EXPECT_TRUE(advance->getSettlementTable()->isEnabled());
  EXPECT_EQ(1, advance->getItemTable()->getNumRows());  // the advance line
  EXPECT_FALSE(advance->getReverseChargeCheck()->isEnabled());
  EXPECT_EQ(0, send(advance->getItemTable(), FX::SEL_COMMAND, Korvane::DBTable::ID_NEWROW));
  EXPECT_EQ(1, advance->getItemTable()->getNumRows());
}

}
