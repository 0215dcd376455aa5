/*
 * Tests the settlements page of the invoice editor: which documents show it, when it can be
 * edited, how the summary strip follows the cells, and what saving stores. Payments are put into
 * the database before an editor is opened, since the page is filled on opening. Edits stay in the
 * table until save() writes them as one unit.
 */
#include "DBTransaction.h"
#include "EditorTestSupport.h"
#include "FXWindowHeader.h"
#include "SettlementPersister.h"

#include <gtest/gtest.h>

#include <memory>

using Korvane::Invoice;
using Korvane::InvoiceDataWindow;
using Korvane::SettlementListTable;
using namespace KorvaneTest;

namespace {

class SettlementsTabTest : public EditorWindowTest {
public:
  // The amount is pasted in as a number and the date in the dashed form of the database; the page
  // shows it with dots.
  void pay(int invoice, const char* date, const char* amount) {
    sql(std::string("insert into t_settlement (date, amount, accountnr, t_invoice_1) values ('") + date + "', " + amount +
        ", '11773016-11111111', " + std::to_string(invoice) + ");");
  }
  // Joins the texts of the labels in the summary matrix, so a test can search for a caption
  // together with its amount. Other kinds of cells are skipped.
  std::string strip(InvoiceDataWindow* editor) {
    std::string texts;
    for (FX::FXWindow* cell = editor->getSummaryMatrix()->getFirst(); cell; cell = cell->getNext()) {
      if (FX::FXLabel* label = dynamic_cast<FX::FXLabel*>(cell)) texts += str(label->getText()) + " ";
    }
    return texts;
  }
  // Saves the page as the OK flow does, inside a savepoint; false and
  // nothing kept when a statement failed.
  bool save(InvoiceDataWindow* editor) {
    std::unique_ptr<DBTransaction> unit(db()->tx("settlements"));
    // The editor hands over a new persister that the caller has to delete, hence the unique_ptr.
    std::unique_ptr<Korvane::DBTablePersister> persister(editor->getSettlementPersister());
    // A save whose rows all went in can still fail at the commit, so that result is the one
    // returned.
    if (editor->getSettlementTable()->saveToDB(persister.get())) return unit->commit();
    unit->rollback();
    return false;
  }
  std::string settled(int id) { return query("select settlement from t_invoice where t_invoice_id=" + std::to_string(id)); }
};

TEST_F(SettlementsTabTest, AnIssuedInvoiceListsEditsAndSavesItsPayments) {
  start();
  const int id = stored(151, 3);  // 381 to pay
  pay(id, "2024-03-01", "100");
  pay(id, "2024-03-10", "50.5");
  InvoiceDataWindow* editor = openStored(id);
  SettlementListTable* table = editor->getSettlementTable();
  ASSERT_NE(nullptr, table);
  EXPECT_TRUE(table->isEnabled());
  ASSERT_EQ(2, table->getNumRows());
  EXPECT_EQ("2024.03.10", str(table->getItemText(1, SettlementListTable::DATE)));
  // The invoice column exists but has no width, so the user can't see it.
  EXPECT_EQ(0, table->getColumnWidth(SettlementListTable::INVOICE));
  EXPECT_DEC("150.5", editor->getSettlements());
  EXPECT_EQ("2024.03.10", str(editor->getLastSettlementDate()));
  EXPECT_NE(std::string::npos, strip(editor).find("Fizetve: 150.5 HUF")) << strip(editor);
  // 381 to pay less 150.5 paid.
  EXPECT_NE(std::string::npos, strip(editor).find("Hátralék: 230.5 HUF")) << strip(editor);
  EXPECT_EQ(FX::FXStringFormat("%s kiegyenlítései", editor->getInvoice()->getInvoiceLabel().text()).text(),
            str(editor->getSettlementHeader()->getText()));
  click(editor->getSettlementPageButton());
  EXPECT_EQ(1, editor->getSwitcher()->getCurrent());
  screenshot(window, "editor-issued-settlements");

  // A new payment: its cells and the strip at once.
  send(table, FX::SEL_COMMAND, Korvane::DBTable::ID_NEWROW);
  // Ends the cell input that a new row may have opened, before type() edits the cells itself.
  table->cancelInput();
  ASSERT_EQ(3, table->getNumRows());
  type(table, 2, SettlementListTable::DATE, "2024.03.14");
  type(table, 2, SettlementListTable::AMOUNT, "300");
  // 150.5 + 300 = 450.5, which is 69.5 over 381; the strip changes its caption as well as the
  // amount.
  EXPECT_NE(std::string::npos, strip(editor).find("Túlfizetés: 69.5 HUF")) << strip(editor);
  // Deleting the first asks, refreshes the strip and proposes the check.
  app().removeTimeout(editor, Korvane::DBForm::ID_CHECK);
  table->selectRow(0);
  table->setCurrentItem(0, 0);
  ScriptedAnswers yes({FX::MBOX_CLICKED_YES});
  send(table, FX::SEL_COMMAND, Korvane::DBTable::ID_DELETEROW);
  EXPECT_TRUE(yes.allAnswered());
  EXPECT_EQ(2, table->getNumRows());
  // Without the 100 just deleted, 350.5 is paid and 30.5 remains.
  EXPECT_NE(std::string::npos, strip(editor).find("Hátralék: 30.5 HUF")) << strip(editor);
  EXPECT_TRUE(app().hasTimeout(editor, Korvane::DBForm::ID_CHECK));

  ASSERT_TRUE(save(editor));
  EXPECT_EQ("2", query("select count(*) from t_settlement where t_invoice_1=" + std::to_string(id)));
  // The deletion and the new payment reach the database together here: 50.5 + 300.
  EXPECT_EQ("350.5", settled(id));
  EXPECT_EQ("2024-03-14", query("select max(date) from t_settlement"));
}

TEST_F(SettlementsTabTest, AFailingInsertLeavesNothingOfThePage) {
  start();
  const int id = stored(151);
  pay(id, "2024-03-01", "10");
  InvoiceDataWindow* editor = openStored(id);
  SettlementListTable* table = editor->getSettlementTable();
  send(table, FX::SEL_COMMAND, Korvane::DBTable::ID_NEWROW);
  table->cancelInput();
  type(table, 1, SettlementListTable::AMOUNT, "20");
  send(table, FX::SEL_COMMAND, Korvane::DBTable::ID_NEWROW);
  table->cancelInput();
  type(table, 2, SettlementListTable::AMOUNT, "5000");
  // The page now holds all three situations: a stored row changed from 10 to 15, a new row of 20
  // that is acceptable, and one of 5000 that the trigger will refuse.
  table->setItemText(0, SettlementListTable::AMOUNT, "15");
  sql("create trigger t_refuse before insert on t_settlement when new.amount > 1000 begin select raise(abort, 'too "
      "much'); end;");
  EXPECT_FALSE(save(editor));
  // Neither the change to 15 nor the new 20 may survive the refusal of the third row.
  EXPECT_EQ("10.0", query("select group_concat(amount) from t_settlement"));
  EXPECT_EQ("10.0", settled(id));
  sql("drop trigger t_refuse;");
  // The same page is saved again without retyping. 15 + 20 + 5000 = 5035 shows that the failed
  // attempt didn't mark any row as already stored.
  ASSERT_TRUE(save(editor));
  EXPECT_EQ("5035.0", settled(id));
}

TEST_F(SettlementsTabTest, DocumentsMadeFromAProFormaShowItsPaymentsDisabled) {
  start();
  const int proforma = stored(352);
  pay(proforma, "2024-03-02", "127");
  const int request = stored(353);
  pay(request, "2024-03-03", "60");
  // Status 0 means that the base document itself is opened; otherwise a new draft pointing to it
  // is stored first.
  struct Case { const char* what; int status; int base; int rows; bool enabled; };
  const Case cases[] = {
    {"invoice from the pro forma", 101, proforma, 1, false},
    {"advance invoice from the request", 104, request, 1, false},
    {"the pro forma itself", 0, proforma, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int id = c.status ? stored(c.status, 1, [&](Invoice& d) { d.baseInvoiceId = c.base; }) : c.base;
    InvoiceDataWindow* editor = openStored(id);
    SettlementListTable* table = editor->getSettlementTable();
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(c.rows, table->getNumRows());
    EXPECT_EQ(c.enabled, table->isEnabled());
    if (c.status == 101) {
      // Saved as the invoice's own payments.
      editor->rewriteSettlement();
      EXPECT_EQ("-1", str(table->getRowText(0)));
      ASSERT_TRUE(save(editor));
      EXPECT_EQ("127.0", settled(id));
      EXPECT_EQ("127.0", settled(proforma));
    }
    // The editor is closed before the next round opens one on the same base document.
    editor->onClose();
    runEvents();
  }
  // A pro forma of which an invoice was issued keeps its page shut.
  stored(151, 1, [&](Invoice& d) { d.baseInvoiceId = proforma; });
  // In the loop above the page was enabled although a 101 draft made from the pro forma existed;
  // it takes an issued invoice to shut it.
  InvoiceDataWindow* editor = openStored(proforma);
  EXPECT_FALSE(editor->getSettlementTable()->isEnabled());
}

TEST_F(SettlementsTabTest, WithoutPaymentsOrPageThereIsNothingPaid) {
  start();
  InvoiceDataWindow* advance = openNew(104);
  // An advance invoice has the page even when new, and its strip shows a paid amount of 0.
  ASSERT_NE(nullptr, advance->getSettlementTable());
  EXPECT_DEC("0", advance->getSettlements());
  EXPECT_EQ("", str(advance->getLastSettlementDate()));
  EXPECT_NE(std::string::npos, strip(advance).find("Fizetve: 0 HUF")) << strip(advance);
  advance->onClose();
  InvoiceDataWindow* invoice = openNew(101);
  // A plain new invoice has no page at all. Its paid sum must still read 0 without a table to add
  // up, and the strip leaves the paid amount out instead of showing a zero.
  EXPECT_EQ(nullptr, invoice->getSettlementTable());
  EXPECT_DEC("0", invoice->getSettlements());
  EXPECT_EQ(std::string::npos, strip(invoice).find("Fizetve")) << strip(invoice);
}

}
