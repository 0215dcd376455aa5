/*
 * Drives whole editor sessions: a test calls startFlows(), opens an invoice, sends it OK or
 * cancel, and then reads the database, the printed PDF and the file at recorded to see what the
 * flow left behind. The message boxes are answered by a ScriptedAnswers object that has to exist
 * before the command is sent, and the captions it collected show which questions came up. A flow
 * that has finished closes its editor, so last<InvoiceDataWindow>() being null is the sign of
 * success, and a pointer still held to that editor must not be used any more. Numbers such as
 * 2024/000001 hold only because each test counts its own documents from the first.
 */
#include "DBComboBox.h"
#include "DBIconList.h"
#include "FlowTestSupport.h"
#include "InsideModal.h"
#include "InvoiceListWindow.h"
#include "InvoiceXMLTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using Korvane::Invoice;
using Korvane::InvoiceDataWindow;
using Korvane::InvoiceItemListTable;
using namespace KorvaneTest;

namespace {

class SavingFlowTest : public FlowTest {
public:
  // The products go into the database before the editor is opened on them. The document that
  // results is stored with two item lines, which the counts in the tests below rely on.
  InvoiceDataWindow* newCashInvoice() {
    cashProducts();
    return openCashInvoice();
  }
  // Reads the file whole. If it can't be opened the result is an empty string, so a command that
  // never ran shows up as a text not found rather than as a crash.
  std::string recordedArguments() {
    std::ifstream in(recorded);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // OK, answering its questions in turn.
  std::vector<std::string> ok(InvoiceDataWindow* editor, std::vector<FX::FXuint> answers = {}) {
    // Must be constructed before the send: the questions are asked while the command is being
    // handled, and the captions are complete when send() returns.
    ScriptedAnswers boxes(answers);
    send(editor, FX::SEL_COMMAND, Korvane::DBForm::ID_OK);
    return boxes.captions();
  }
};

TEST_F(SavingFlowTest, ANewInvoiceIsCheckedIssuedPrintedAndCommittedAtOnce) {
  startFlows();
  window->openInvoiceList(750);
  runEvents();
  auto* list = last<Korvane::InvoiceListWindow>();
  ASSERT_NE(nullptr, list);
  // The list starts empty, so the row found at the end of the test can come only from this save.
  EXPECT_EQ(0, list->getList()->getNumItems());

  InvoiceDataWindow* editor = newCashInvoice();
  ASSERT_NE(nullptr, editor);
  // Copied as text now, because the editor and its invoice are gone once OK has succeeded.
  const std::string payable = str(editor->getInvoice()->payable.toString());
  // The buyer's missing bank account is a warning: issued anyway.
  const std::vector<std::string> asked = ok(editor, {FX::MBOX_CLICKED_YES});
  EXPECT_EQ(std::vector<std::string>{"Számlaadatok (figyelmeztetés)"}, asked);
  EXPECT_EQ(nullptr, last<InvoiceDataWindow>());

  // Issuing turns the editing status 101 into 151. A document that was saved but stayed a draft
  // would not match this query.
  const std::string number = query("select reference from t_invoice where t_invoicestatus_1=151;");
  EXPECT_EQ("2024/000001", number);
  const std::string stored = query("select t_invoice_id from t_invoice where reference='2024/000001';");
  EXPECT_EQ("2", query("select count(*) from t_invoiceitem where t_invoice_1=" + stored + ";"));
  EXPECT_DEC(payable, dec(query("select sum from t_invoice where t_invoice_id=" + stored + ";").c_str()));
  // A cash invoice is stored together with its payment: the whole payable amount, dated
  // 2024-03-15.
  EXPECT_EQ("2024-03-15", query("select date from t_settlement where t_invoice_1=" + stored + ";"));
  EXPECT_DEC(payable, dec(query("select amount from t_settlement where t_invoice_1=" + stored + ";").c_str()));

  const std::string pdf = printed(number);
  ASSERT_TRUE(exists(pdf)) << pdf;
  EXPECT_EQ(2, pdfPages(pdf));  // two copies of one page
  EXPECT_NE(std::string::npos, pdfText(pdf, 1).find("2024/000001"));
  EXPECT_NE(std::string::npos, pdfText(pdf, 1).find("Eredeti"));
  // The command run after printing was given the name of an XML file among its arguments.
  EXPECT_NE(std::string::npos, recordedArguments().find(".xml"));

  // The list was filled before the invoice existed, so its window is told that it was selected
  // before the rows are counted.
  send(list, FX::SEL_SELECTED, 0);
  ASSERT_EQ(1, list->getList()->getNumItems());
  EXPECT_EQ("2024/000001", str(list->getList()->getCellText(0, 0)));
}

TEST_F(SavingFlowTest, DraftsAreKeptWithTheirEditingStatusAndCheckedAgain) {
  startFlows();
  // Both rows must leave the same kind of stored draft. They differ in the button pressed and so
  // in the question asked: OK complains about the errors, while cancel asks whether to keep the
  // data.
  struct Case {
    const char* what;
    bool cancel;  // Mégsem instead of OK
    std::vector<std::string> asked;
  } cases[] = {
    {"OK with errors, kept", false, {"Érvénytelen számlaadatok! (figyelmeztetés)"}},
    {"Mégsem, kept", true, {"Számla adatainak rögzítése"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InvoiceDataWindow* editor = openNew(101);
    addTypedLine(editor, "Egyedi munka", "1", "1000");  // no buyer: an error
    ScriptedAnswers boxes({FX::MBOX_CLICKED_YES});
    send(editor, FX::SEL_COMMAND, c.cancel ? Korvane::DBForm::ID_CANCEL : Korvane::DBForm::ID_OK);
    EXPECT_EQ(c.asked, boxes.captions());
    EXPECT_EQ(nullptr, last<InvoiceDataWindow>());
    // The highest id is the draft just saved; the second round finds the first round's draft in
    // the table as well.
    const std::string stored = query("select max(t_invoice_id) from t_invoice;");
    // In SQLite joining a null with || gives null, so without coalesce a draft that has no
    // reference would lose its status from the result too. The first four characters are the
    // status and the bar.
    EXPECT_EQ("101|", query("select t_invoicestatus_1 || '|' || coalesce(reference, '') from t_invoice where "
                            "t_invoice_id=" + stored + ";").substr(0, 4));
    EXPECT_EQ("1", query("select count(*) from t_invoiceitem where t_invoice_1=" + stored + ";"));

    // Opened again, OK checks it again: the same question, and No drops it.
    InvoiceDataWindow* again = openStored(std::stoi(stored));
    ASSERT_NE(nullptr, again);
    ScriptedAnswers second({FX::MBOX_CLICKED_NO});
    send(again, FX::SEL_COMMAND, Korvane::DBForm::ID_OK);
    EXPECT_EQ(std::vector<std::string>{"Érvénytelen számlaadatok! (figyelmeztetés)"}, second.captions());
    // No throws away the editor session, not the draft saved earlier: its row is still there with
    // status 101.
    EXPECT_EQ("101", query("select t_invoicestatus_1 from t_invoice where t_invoice_id=" + stored + ";"));
  }
  EXPECT_EQ("0", query("select count(*) from t_invoice where t_invoicestatus_1 <> 101;"));
  // For an empty folder ls prints nothing, so an output of size 0 means that neither round
  // produced a PDF.
  EXPECT_EQ(0, commandOutput("ls " + shellWord(folder)).size());
}

TEST_F(SavingFlowTest, AFailedSaveIsNotIssuedAndTheNextOkIssues) {
  startFlows();
  InvoiceDataWindow* editor = newCashInvoice();
  ASSERT_NE(nullptr, editor);
  // The save breaks at the item lines and not at the invoice row, so the checks below can tell
  // whether the invoice row is taken back with them.
  sql("create trigger refuse_lines before insert on t_invoiceitem begin select raise(abort, 'no lines'); end;");
  // SQLite keeps the last id given out for an AUTOINCREMENT table here. The same value after the
  // failure shows that the undone insert has used up no id.
  const std::string sequence = query("select seq from sqlite_sequence where name='t_invoice';");
  const std::string comment = str(editor->getInvoice()->comment);
  // YES accepts the warning about the buyer, OK acknowledges the error box of the failed save.
  const std::vector<std::string> asked = ok(editor, {FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_OK});
  EXPECT_EQ((std::vector<std::string>{"Számlaadatok (figyelmeztetés)", "Számla mentése (hiba)"}), asked);
  // The same window stays open, with its status back at or still on 101 and its comment unchanged,
  // so the user can simply press OK again.
  EXPECT_EQ(editor, last<InvoiceDataWindow>());
  EXPECT_EQ(101, editor->getInvoice()->status);
  EXPECT_EQ(comment, str(editor->getInvoice()->comment));
  // A document kept for editing is not checked on OK (see checkedOnOk in the rules test), so a
  // flag left set here would let the second OK pass without the check.
  EXPECT_FALSE(editor->isKeptForEditing());
  EXPECT_EQ("0", query("select count(*) from t_invoice;"));
  EXPECT_EQ(sequence, query("select seq from sqlite_sequence where name='t_invoice';"));
  EXPECT_EQ(0, commandOutput("ls " + shellWord(folder)).size());
  EXPECT_FALSE(exists(recorded));

  sql("drop trigger refuse_lines;");
  ok(editor, {FX::MBOX_CLICKED_YES});
  EXPECT_EQ(nullptr, last<InvoiceDataWindow>());
  // The number is still the first one of the year: the failed attempt has not consumed it, and the
  // two lines are stored once.
  EXPECT_EQ("2024/000001|2", query("select reference || '|' || (select count(*) from t_invoiceitem i where "
                                   "i.t_invoice_1=t_invoice_id) from t_invoice;"));
  EXPECT_TRUE(exists(printed("2024/000001")));
}

TEST_F(SavingFlowTest, AStornoAndACorrectionOfAListedInvoiceAreIssuedWithTheBaseNote) {
  startFlows();
  // Once either exists the invoice offers neither: one invoice for each.
  struct Case {
    FX::FXSelector command;
    const char* entry;
    int issued;
    // The two base invoices are stored while this table is being filled, before the loop starts,
    // so the follow-ups continue at 000003 and 000004 in the order of the rows.
    const char* number;
    int base;
  } cases[] = {
    {InvoiceDataWindow::ID_NEW_STORNO, "Sztornó", 152, "2024/000003", stored(151, 2)},
    {InvoiceDataWindow::ID_NEW_CORRECTION, "Helyesbítés", 153, "2024/000004", stored(151, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const int base = c.base;
    const std::string baseReference = query("select reference from t_invoice where t_invoice_id=" +
                                            std::to_string(base) + ";");
    window->openInvoiceList(151);
    runEvents();
    auto* list = last<Korvane::InvoiceListWindow>();
    ASSERT_NE(nullptr, list);
    // A double click opens the current item, so the base invoice has to be made current first. It
    // is found by the invoice id that each row's item data points to.
    for (FX::FXint row = 0; row < list->getList()->getNumItems(); row++)
      if (*static_cast<FX::FXint*>(list->getList()->getItemData(row)) == base) list->getList()->setCurrentItem(row);
    send(list, FX::SEL_DOUBLECLICKED, Korvane::InvoiceListWindow::ID_LIST);
    InvoiceDataWindow* issued = last<InvoiceDataWindow>();
    ASSERT_NE(nullptr, issued);
    EXPECT_TRUE(issued->getFollowUpEntry(c.command)->shown());
    send(issued, FX::SEL_COMMAND, c.command);
    InvoiceDataWindow* followUp = last<InvoiceDataWindow>();
    ASSERT_NE(nullptr, followUp);
    // If the command had opened nothing, last() would return the issued invoice's own window and
    // the null check above would still pass.
    ASSERT_NE(issued, followUp);
    EXPECT_EQ(list, followUp->getListWindow());
    EXPECT_EQ(base, followUp->getInvoice()->baseInvoiceId);
    // A follow-up is edited under a status 50 below its issued one: 102 becomes 152 and 103
    // becomes 153.
    EXPECT_EQ(c.issued - 50, followUp->getInvoice()->status);
    if (c.issued == 152) screenshot(window, "editor-storno");
    ok(followUp, {FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_YES});
    // No editor is left at all, so the window of the base invoice has closed as well, not just
    // that of the follow-up.
    EXPECT_EQ(nullptr, last<InvoiceDataWindow>());
    const std::string row = query("select t_invoicestatus_1 || '|' || reference || '|' || invoicecomment from t_invoice "
                                  "where t_invoice_1=" + std::to_string(base) + " and t_invoicestatus_1=" +
                                  std::to_string(c.issued) + ";");
    // Sixteen characters are three of status, a bar, eleven of number and another bar, as in
    // "152|2024/000003|"; the comment text starts after them.
    EXPECT_EQ(std::to_string(c.issued) + "|" + c.number + "|", row.substr(0, 16));
    // The follow-up's own number differs from the base's, so a match can come only from the
    // comment.
    EXPECT_NE(std::string::npos, row.find(baseReference)) << row;
    EXPECT_TRUE(exists(printed(c.number)));
    while (auto* child = dynamic_cast<FX::FXMDIChild*>(window->mdiClient->getFirst())) child->close(TRUE);
    // Pending events are run after the closing loop so that last() in the next round can't pick up
    // a window of this one.
    runEvents();
  }
}

TEST_F(SavingFlowTest, EachKindPrintsAsItsSettingsSayWithItsCopiesAndMark) {
  startFlows();
  // Both switches are set against the values that the table needs to show an exception: a pro
  // forma that is not printed and an incoming invoice that is.
  app().settings->PrintProForma->setValue(false);
  app().settings->PrintIncomingInvoice->setValue(true);
  struct Case {
    int status;
    int issued;
    int pages;  // 0: not printed
    const char* mark;
  } cases[] = {
    {301, 351, 1, "Eredeti"},  // an offer prints one copy
    {302, 352, 0, nullptr},     // PrintProForma off
    {201, 251, 2, "MÁSOLAT"},   // PrintIncomingInvoice on
    {401, 451, 2, "Eredeti"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    const int id = stored(c.status);
    InvoiceDataWindow* editor = openStored(id);
    ASSERT_NE(nullptr, editor);
    const std::vector<std::string> asked = ok(editor, {FX::MBOX_CLICKED_YES});
    EXPECT_EQ(nullptr, last<InvoiceDataWindow>()) << ::testing::PrintToString(asked);
    const std::string row = query("select t_invoicestatus_1 || '|' || reference from t_invoice where t_invoice_id=" +
                                  std::to_string(id) + ";");
    // The row reads status, bar, reference: characters 0 to 2 are the status, and from index 4 on
    // comes the reference that names the PDF. A wrong status stops the test, since the rest would
    // look for the wrong file.
    ASSERT_EQ(std::to_string(c.issued), row.substr(0, 3));
    const std::string pdf = printed(row.substr(4));
    // Works both ways: a missing PDF fails, and so does one printed for the pro forma although its
    // setting is off.
    EXPECT_EQ(c.pages > 0, exists(pdf)) << pdf << " " << ::testing::PrintToString(asked);
    // Without a PDF there are no pages to count, and mark is null here, which find() must not be
    // given.
    if (c.pages == 0) continue;
    EXPECT_EQ(c.pages, pdfPages(pdf));
    EXPECT_NE(std::string::npos, pdfText(pdf, 1).find(c.mark));
  }
  // The offer printed one copy without writing that 1 back into the setting.
  EXPECT_EQ(2, app().settings->NrOfCopies->getValue());
}

TEST_F(SavingFlowTest, APrinterOrPostPrintFailureLeavesTheInvoiceIssuedOnce) {
  startFlows();
  // The folder in the printer path and the program below don't exist, so printing and the command
  // after it both fail, each with its own error box.
  app().settings->DefaultPrinter->setValue(("file:" + folder + "/nincs/ilyen/mappa/%ID.pdf").c_str());
  app().settings->ExecuteCmdAfterPrint->setValue((folder + "/nincs-ilyen-program").c_str());
  InvoiceDataWindow* editor = newCashInvoice();
  ASSERT_NE(nullptr, editor);
  ScriptedAnswers boxes({FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_OK, FX::MBOX_CLICKED_OK});
  send(editor, FX::SEL_COMMAND, Korvane::DBForm::ID_OK);
  // A fatal check, because the next lines index the second and third question. The first is the
  // usual warning about the buyer.
  ASSERT_EQ(3u, boxes.asked.size()) << ::testing::PrintToString(boxes.captions());
  EXPECT_EQ(FXExt::FXPrompt::Error, boxes.asked[1].kind);
  EXPECT_EQ(FXExt::FXPrompt::Error, boxes.asked[2].kind);
  EXPECT_EQ(nullptr, last<InvoiceDataWindow>());
  // group_concat would join a second invoice to this text with a comma, so the equality also
  // proves that there is just one.
  EXPECT_EQ("151|2024/000001", query("select group_concat(t_invoicestatus_1 || '|' || reference) from t_invoice;"));
  EXPECT_EQ("1", query("select max(serialnumber) from t_invoice;"));
}

TEST_F(SavingFlowTest, TheCopyPromptCountsAnOffersCopiesApartFromTheSetting) {
  startFlows();
  app().settings->ConfirmNrOfCopies->setValue(true);
  struct Case {
    int status;
    int typed;
    // The 3 typed for the offer leaves the setting at 2, while the 4 typed for the invoice becomes
    // the new setting.
    int setting;  // NrOfCopies afterwards
  } cases[] = {{301, 3, 2}, {101, 4, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    const int id = stored(c.status);
    InvoiceDataWindow* editor = openStored(id);
    // Stays -1 if the dialog has no spinner, which then fails the comparison below.
    int shown = -1;
    // Has to be set up before ok(), which doesn't return until the copy dialog has been closed;
    // the function runs while that dialog is open.
    InsideModal copies(&app(), true, [&](FX::FXTopWindow* dialog) {
      // Brings the widgets up to date first, so that the spinner is read with its current value.
      dialog->forceRefresh();
      // A std::function, because the lambda calls itself to reach widgets nested at any depth.
      std::function<void(FX::FXWindow*)> walk = [&](FX::FXWindow* w) {
        for (FX::FXWindow* child = w->getFirst(); child; child = child->getNext()) {
          if (auto* spinner = dynamic_cast<FX::FXSpinner*>(child)) {
            shown = spinner->getValue();
            // TRUE makes the spinner notify its target as typing would; without it only the
            // displayed number would change.
            spinner->setValue(c.typed, TRUE);
          }
          walk(child);
        }
      };
      walk(dialog);
    });
    ok(editor, {FX::MBOX_CLICKED_YES});
    EXPECT_TRUE(copies.ran);
    // An offer starts from 1, the invoice from the setting, which is still 2 because the first
    // round didn't change it.
    EXPECT_EQ(c.status == 301 ? 1 : 2, shown);
    const std::string reference = query("select reference from t_invoice where t_invoice_id=" + std::to_string(id) + ";");
    EXPECT_EQ(c.typed, pdfPages(printed(reference)));
    EXPECT_EQ(c.setting, app().settings->NrOfCopies->getValue());
  }
}

}
