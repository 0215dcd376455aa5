/*
 * Opens invoice editor windows on new and on stored documents and checks what the user finds
 * there: the reference, the visible buttons, the follow-up menu entries and which inputs are
 * enabled. Each test calls start() first, then gets an editor through openNew with a status, or
 * writes a row with stored and opens it by its id. Two tests also write through a second SQLite
 * connection to the same file, which shows whether the editor still holds the database. One of
 * them does so while a question box is waiting, through an answer object that looks before it
 * replies.
 */
#include "CollapsableInvoiceInfo.h"
#include "DBInput.h"
#include "DBInputBox.h"
#include "EditorTestSupport.h"
#include "FXDateInput.h"
#include "FXWindowHeader.h"
#include "TobrelDatabaseSQLLite.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <utility>
#include <vector>

using Korvane::Invoice;
using Korvane::InvoiceDataWindow;
using namespace KorvaneTest;

namespace {

// Adds nothing to its base class; it gives these tests a suite name of their own.
class InvoiceDataWindowTest : public EditorWindowTest {};

TEST_F(InvoiceDataWindowTest, ANewOutgoingInvoiceOpensWithItsProvisionalReference) {
  start();
  InvoiceDataWindow* editor = openNew(101);
  ASSERT_NE(nullptr, editor);
  Invoice* invoice = editor->getInvoice();
  EXPECT_EQ(101, invoice->status);
  EXPECT_TRUE(invoice->isNew);
  // The reference pads the id to eight digits and the message key does not: id 7 gives
  // "Előzetes-2024/00000007" and "INV-7-".
  EXPECT_EQ(FX::FXStringFormat("Előzetes-2024/%08d", invoice->getId()).text(), str(invoice->reference));
  EXPECT_EQ(FX::FXStringFormat("INV-%d-", invoice->getId()).text(), str(editor->getMessageKey()));
  EXPECT_TRUE(editor->getPrintPreviewButton()->shown());
  EXPECT_FALSE(editor->getFollowUpButton()->shown());
  // Delete is off for a new document; the stored draft of the same status 101 in the table further
  // down has it enabled.
  EXPECT_FALSE(editor->getDeleteCommand()->isEnabled());
  EXPECT_FALSE(editor->getReferenceInput()->isEnabled());
  EXPECT_FALSE(editor->hasTabbook());
  EXPECT_EQ("2024.03.15", str(editor->getCreatedInput()->getValue()));
  screenshot(window, "editor-new-invoice");
}


// The opening reads under one transaction and ends it: another program writes at once.
TEST_F(InvoiceDataWindowTest, AnOpenedEditorLeavesTheBooksFreeForOtherWriters) {
  start();
  // The second argument is the number of lines, which the editor's item table has to show again.
  const int id = stored(101, 3);
  InvoiceDataWindow* editor = openStored(id);
  ASSERT_NE(nullptr, editor);
  EXPECT_EQ(3, editor->getItemTable()->getNumRows());
  sqlite3* other = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(program.databaseFile().c_str(), &other));
  // A zero timeout makes SQLite report a held lock at once instead of retrying, so a lock that is
  // released late fails the test too.
  sqlite3_busy_timeout(other, 0);
  // EXPECT rather than ASSERT, so that a refused update still reaches the sqlite3_close below. In
  // rollback-journal mode a read transaction left open by the editor would make this commit fail
  // with SQLITE_BUSY.
  EXPECT_EQ(SQLITE_OK, sqlite3_exec(other, "update t_invoice set invoicecomment='máshonnan';", nullptr,
                                    nullptr, nullptr))
      << sqlite3_errmsg(other);
  sqlite3_close(other);
}

// Whether another program can write the books at once, without waiting.
bool anotherWriterGetsThrough(const std::string& file) {
  sqlite3* other = nullptr;
  // sqlite3_open normally hands out a handle even when it fails, so the close below has to run on
  // both paths.
  bool written = sqlite3_open(file.c_str(), &other) == SQLITE_OK;
  sqlite3_busy_timeout(other, 0);
  // The && keeps the update from running on a file that did not open. SQLITE_OK tells that the
  // statement got through, not that a row was changed.
  written = written && sqlite3_exec(other, "update t_partner set comment='máshonnan' where t_partner_id=2;", nullptr,
                                    nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(other);
  return written;
}

// Answers the advance question after looking whether the opening's read
// transaction is paused meanwhile.
class AnswersWithTheBooksFree : public ScriptedAnswers {
public:
  // The script holds a single "No", so this object serves one question. The database pointer is
  // borrowed and must outlive the object.
  AnswersWithTheBooksFree(TobrelDatabaseSQLLite* db, std::string file)
      : ScriptedAnswers({FX::MBOX_CLICKED_NO}), db(db), file(std::move(file)) {}

  // Both flags start as false, so the test also fails when the question is never asked.
  bool pausedWhileAsked = false;
  bool writtenWhileAsked = false;

  // Samples the state first and hands over to the scripted answer afterwards: once the base has
  // replied, the opening goes on and may read again. sqlite3_get_autocommit is zero between BEGIN
  // and COMMIT, so non-zero here means that the program's connection has no transaction open.
  FX::FXuint answer(FXExt::FXPrompt::Kind kind, FX::FXuint buttons, const FX::FXString& caption,
                    const FX::FXString& text, FX::FXWindow* owner) override {
    pausedWhileAsked = sqlite3_get_autocommit(db->handle()) != 0;
    writtenWhileAsked = anotherWriterGetsThrough(file);
    return ScriptedAnswers::answer(kind, buttons, caption, text, owner);
  }

private:
  TobrelDatabaseSQLLite* db;
  std::string file;
};

// A draft deducting more of an advance than is left asks whether to refresh
// the deduction: while the question is open, and once the editor waits for
// the user, other programs write the books.
TEST_F(InvoiceDataWindowTest, TheAdvanceQuestionAndTheOpenedEditorLeaveTheBooksFree) {
  start();
  // Item 500 of advance invoice 50 is worth 100, while t_advance records 70 for that invoice.
  sql("insert into t_invoice (t_invoice_id, t_invoicestatus_1, year, t_currency_1, t_partner_2, novat, reference, "
      "created) values (50, 154, 2024, 1, 2, 0, 'E-50', '2024-02-01');"
      "insert into t_invoiceitem (t_invoiceitem_id, t_invoice_1, productname, quantity, vatrate, t_vatrate_1, itemprice, "
      "value) values (500, 50, 'Előleg', 1, '27%', 15, 100, 100);"
      "insert into t_advance (t_invoice_1, value) values (50, 70);");
  const int id = stored(101, 1);
  // The draft's second line deducts -100 and points at item 500 through t_invoiceitem_1. That is
  // more than the 70 recorded above, which is what raises the question.
  sql("insert into t_invoiceitem (t_invoiceitem_id, t_invoice_1, productname, quantity, vatrate, t_vatrate_1, itemprice, "
      "value, t_invoiceitem_1) values (900, " + std::to_string(id) + ", 'Előleg', 1, '27%', 15, -100, -100, 500);");
  // The raw SQLite handle is needed for the autocommit check, hence the cast to the SQLite class.
  TobrelDatabaseSQLLite* books = dynamic_cast<TobrelDatabaseSQLLite*>(db());
  ASSERT_NE(nullptr, books);
  // Has to exist before the editor is opened, because the question comes up during the opening.
  AnswersWithTheBooksFree answers(books, program.databaseFile());
  InvoiceDataWindow* editor = openStored(id);
  ASSERT_NE(nullptr, editor);
  // Comparing the whole vector also proves that no second question was asked.
  EXPECT_EQ(std::vector<std::string>{"Előlegek változása (figyelmeztetés)!"}, answers.captions());
  EXPECT_TRUE(answers.pausedWhileAsked);
  EXPECT_TRUE(answers.writtenWhileAsked);
  // "No" takes the deduction out of the draft.
  EXPECT_EQ(1, editor->getItemTable()->getNumRows());
  EXPECT_NE(0, sqlite3_get_autocommit(books->handle()));
  EXPECT_TRUE(anotherWriterGetsThrough(program.databaseFile()));
}

// What a fixture document shows: the follow-up entries kept ("" for a hidden
// button), whether it can be deleted, and which inputs stay enabled.
struct OpenCase {
  const char* what;
  // Writes the rows of the case and returns the id of the document to open, which need not be the
  // last one written. The fixture comes in as a parameter, so the lambdas in the table capture
  // nothing.
  std::function<int(EditorWindowTest&)> make;
  const char* entries;
  bool deletable;
  // Also tells whether a settlement table exists; without the tabbook the editor returns null for
  // it.
  bool tabbook;
  bool linesEnabled;
  // Stands for the comment box as well: it must be editable exactly when the created date is
  // enabled.
  bool datesEnabled;
  // Compared only when there is a settlement table, so its value means nothing in the cases
  // without a tabbook.
  bool settlementsEnabled;
};

// Joins the captions of the visible menu entries with commas, in menu order. A hidden button and a
// menu without visible entries both give an empty string.
std::string shownEntries(InvoiceDataWindow* editor) {
  std::string shown;
  if (!editor->getFollowUpButton()->shown()) return shown;
  for (FX::FXWindow* entry = editor->getFollowUpMenu()->getFirst(); entry; entry = entry->getNext()) {
    if (!entry->shown()) continue;
    if (!shown.empty()) shown += ",";
    // The cast is unchecked: each visible child of the menu must be an FXMenuCommand, so a visible
    // separator would break this helper.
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
       // With a storno pointing at it, the invoice loses both "Sztornó" and "Helyesbítés" from its
       // menu; the euro case below loses only "Helyesbítés".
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
       // The invoice based on the pro forma takes away its deletion and locks its settlements; the
       // next case shows the same status without one.
       const int id = t.stored(352);
       t.stored(151, 1, [id](Invoice& invoice) { invoice.baseInvoiceId = id; });
       return id;
     },
     "Megrendelés,Pro-forma", false, true, false, false, false},
    {"issued pro forma", [](EditorWindowTest& t) { return t.stored(352); }, "Megrendelés,Pro-forma", true, true,
     false, false, true},
    {"invoice drafted from a pro forma",
     [](EditorWindowTest& t) {
       // Unlike a plain draft, this one has the tabbook and its lines are locked, while dates and
       // comment stay open.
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
    // stored writes one line when no count is given.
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
  // Offers use another prefix with the same eight-digit padding: id 7 gives "AJ:2024/00000007".
  EXPECT_EQ(FX::FXStringFormat("AJ:2024/%08d", offer->getInvoice()->getId()).text(), str(offer->getInvoice()->reference));
  offer->onClose();

  InvoiceDataWindow* issue = openNew(801);
  EXPECT_FALSE(issue->getInfoPanel()->shown());
  EXPECT_EQ(3, issue->getCommentBox()->getVisibleRows());
  // The info panel is hidden for this kind, so a comment box left inside it would vanish with the
  // panel.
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
  // Sent straight to the table, past any disabled button. The result 0 means that the command was
  // not handled, and the row count below confirms that the advance line stays alone.
  EXPECT_EQ(0, send(advance->getItemTable(), FX::SEL_COMMAND, Korvane::DBTable::ID_NEWROW));
  EXPECT_EQ(1, advance->getItemTable()->getNumRows());
}

}
