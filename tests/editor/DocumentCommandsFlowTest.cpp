/*
 * Sends an open document's commands to the editor window and follows their effect in the database,
 * on disk and in the editor that is open afterwards. ScriptedAnswers replies to message boxes and
 * records what was asked, and InsideModal acts inside a dialog; both have to exist before the
 * command is sent, because the boxes appear while it runs. After a command, last tells whether the
 * editor stayed, closed or gave way to a follow-up. Several tests refuse or fail a command first
 * and then let it succeed, so they also show that the first attempt left the document usable.
 */
#include "DBComboBox.h"
#include "DBIconList.h"
#include "FXDateInput.h"
#include "InsideModal.h"
#include "InvoiceListWindow.h"
#include "PrintableInvoiceDialog.h"
#include "FlowTestSupport.h"
#include "InvoiceXMLTestSupport.h"
#include "SettlementListTable.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using Korvane::Invoice;
using Korvane::InvoiceDataWindow;
using namespace KorvaneTest;

namespace {

class DocumentCommandsFlowTest : public FlowTest {
public:
  // The condition goes into the statement as it is, and the number comes back as text, so it is
  // compared with "0" or "1".
  std::string count(const std::string& where) { return query("select count(*) from t_invoice where " + where + ";"); }
};

TEST_F(DocumentCommandsFlowTest, DeletingAsksAndRemovesTheOpenDocument) {
  startFlows();
  const int draft = stored(101);
  for (FX::FXuint answer : {FX::MBOX_CLICKED_CANCEL, FX::MBOX_CLICKED_OK}) {
    // The first turn opens the document. The second takes the editor that Cancel must have left
    // open, so the order of the answers matters.
    InvoiceDataWindow* editor = answer == FX::MBOX_CLICKED_CANCEL ? openStored(draft) : last<InvoiceDataWindow>();
    ASSERT_NE(nullptr, editor);
    EXPECT_TRUE(editor->getDeleteCommand()->isEnabled());
    ScriptedAnswers box({answer});
    send(editor, FX::SEL_COMMAND, InvoiceDataWindow::ID_DELETE_INVOICE);
    ASSERT_EQ(1u, box.asked.size());
    EXPECT_EQ("Biztosan törölni kívánja a megnyitott számlát?", box.asked[0].text);
    const bool deleted = answer == FX::MBOX_CLICKED_OK;
    EXPECT_EQ(deleted ? "0" : "1", count("t_invoice_id=" + std::to_string(draft)));
    // The editor must be gone exactly when the record is gone.
    EXPECT_EQ(deleted, last<InvoiceDataWindow>() == nullptr);
  }
}

TEST_F(DocumentCommandsFlowTest, RevokingADeliveryNoteChangesItsStatusInOneUnit) {
  startFlows();
  const int note = stored(451, 2);
  const std::string where = "t_invoice_id=" + std::to_string(note);
  // No closes the editor and leaves the note; Cancel stays.
  InvoiceDataWindow* editor = openStored(note);
  ASSERT_TRUE(editor->getRevokeCommand()->isEnabled());
  {
    // One answer for each of the two commands below: Cancel keeps the editor, then No closes it.
    ScriptedAnswers box({FX::MBOX_CLICKED_CANCEL, FX::MBOX_CLICKED_NO});
    send(editor, FX::SEL_COMMAND, InvoiceDataWindow::ID_REVOKE_DELIVERY);
    EXPECT_EQ(editor, last<InvoiceDataWindow>());
    send(editor, FX::SEL_COMMAND, InvoiceDataWindow::ID_REVOKE_DELIVERY);
    EXPECT_EQ("Szállítólevél visszavonása  (figyelmeztetés)", box.asked[0].caption);
  }
  EXPECT_EQ(nullptr, last<InvoiceDataWindow>());
  // Both refusals leave the note at status 451; a successful revocation turns it into 452.
  EXPECT_EQ("1", count(where + " and t_invoicestatus_1=451"));

  // A save that fails on the lines leaves the note as it was and the editor open.
  sql("create trigger refuse_lines before update on t_invoiceitem begin select raise(abort, 'kept'); end;");
  editor = openStored(note);
  {
    // Yes agrees to the revocation and OK dismisses the error box. The trigger aborts any update
    // of the lines, so the save breaks off partway through the document.
    ScriptedAnswers box({FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_OK});
    send(editor, FX::SEL_COMMAND, InvoiceDataWindow::ID_REVOKE_DELIVERY);
    EXPECT_EQ((std::vector<std::string>{"Szállítólevél visszavonása  (figyelmeztetés)", "Számla mentése (hiba)"}),
              box.captions());
  }
  EXPECT_EQ(editor, last<InvoiceDataWindow>());
  // The editor's own copy must be back at its old status too, not just the database, because the
  // same editor is used for the next attempt.
  EXPECT_EQ(Invoice::DELIVERY, editor->getInvoice()->status);
  EXPECT_EQ("1", count(where + " and t_invoicestatus_1=451"));
  // With the trigger gone, repeating the command in the same editor has to succeed.
  sql("drop trigger refuse_lines;");
  {
    ScriptedAnswers box({FX::MBOX_CLICKED_YES});
    send(editor, FX::SEL_COMMAND, InvoiceDataWindow::ID_REVOKE_DELIVERY);
  }
  EXPECT_EQ(nullptr, last<InvoiceDataWindow>());
  EXPECT_EQ("1", count(where + " and t_invoicestatus_1=452"));
}

TEST_F(DocumentCommandsFlowTest, TheXMLExportWritesTheDocumentOrSaysWhyNot) {
  startFlows();
  InvoiceDataWindow* editor = openStored(stored(151, 2));
  const std::string file = folder + "/szamla.xml";
  {
    ScriptedAnswers none;
    // Called directly with a path, so no file dialog is involved; on success it must not ask or
    // report anything.
    ASSERT_TRUE(editor->exportInvoiceXML(file.c_str()));
    EXPECT_TRUE(none.asked.empty());
  }
  std::string output;
  EXPECT_EQ(0, runCommand("xmllint --noout " + shellWord(file), output)) << output;
  // Emptied so that the comparison below sees the second command's output alone.
  output.clear();
  EXPECT_EQ(0, runCommand("xmllint --xpath 'name(/*)' " + shellWord(file), output)) << output;
  // Compares just the seven letters of the root element's name and ignores the line end that
  // follows.
  EXPECT_EQ("invoice", output.substr(0, 7));

  const std::string locked = TempEnvironment::work() + "/locked";
  makeFolders(locked);
  chmod(locked.c_str(), 0500);
  // The superuser may write despite the 0500 mode, so for that user the failure cannot be provoked
  // and this part is skipped.
  if (access(locked.c_str(), W_OK) != 0) {
    ScriptedAnswers box({FX::MBOX_CLICKED_OK});
    EXPECT_FALSE(editor->exportInvoiceXML((locked + "/szamla.xml").c_str()));
    ASSERT_EQ(1u, box.asked.size());
    EXPECT_EQ("Exportálás XML fájlba", box.asked[0].caption);
    EXPECT_NE(std::string::npos, box.asked[0].text.find(locked + "/szamla.xml"));
  }
  // Write permission is given back so that the folder can be used and removed again.
  chmod(locked.c_str(), 0700);
}

TEST_F(DocumentCommandsFlowTest, TheXMLExportAsksBeforeOverwritingAndThePreviewSavesNothing) {
  startFlows();
  const int id = stored(151);
  InvoiceDataWindow* editor = openStored(id);
  const std::string file = folder + "/meglevo.xml";
  writeFile(file, "régi");
  // Makes the action for one dialog. The name is captured by value because the action runs long
  // after choose has returned, when its reference argument may no longer exist.
  auto choose = [&](const std::string& name) {
    return [&, name](FX::FXTopWindow* dialog) {
      auto* files = dynamic_cast<FX::FXFileDialog*>(dialog);
      ASSERT_NE(nullptr, files);
      EXPECT_EQ("Exportálás XML fájlba", str(files->getTitle()));
      files->setFilename(name.c_str());
    };
  };
  {
    // No: the dialog comes again, and leaving it writes nothing.
    ScriptedAnswers boxes({FX::MBOX_CLICKED_NO});
    // The two are set up in the order the dialogs appear. The first is accepted with the existing
    // file, the refusal to overwrite brings the dialog back, and the second is left without
    // accepting.
    InsideModal first(&app(), true, choose(file));
    InsideModal second(&app(), false, choose(file));
    send(editor, FX::SEL_COMMAND, InvoiceDataWindow::ID_EXPORT_XML);
    EXPECT_TRUE(first.ran);
    EXPECT_TRUE(second.ran);
    ASSERT_EQ(1u, boxes.asked.size());
    EXPECT_EQ("A " + file + " fájl már létezik.\nFelülírjam?", boxes.asked[0].text);
    // The old content proves that the file was not opened for writing before the question was
    // answered.
    EXPECT_EQ("régi", readFile(file));
  }
  {
    ScriptedAnswers boxes({FX::MBOX_CLICKED_YES});
    InsideModal first(&app(), true, choose(file));
    send(editor, FX::SEL_COMMAND, InvoiceDataWindow::ID_EXPORT_XML);
    EXPECT_TRUE(first.ran);
  }
  EXPECT_NE(std::string::npos, readFile(file).find("<invoice"));

  // The preview offers printing, not OK, and changes nothing stored.
  InsideModal preview(&app(), false, [](FX::FXTopWindow* dialog) {
    auto* print = dynamic_cast<Korvane::PrintableInvoiceDialog*>(dialog);
    ASSERT_NE(nullptr, print);
    EXPECT_TRUE(print->getPrintButton()->shown());
    // Without the OK button the preview has no way to issue the document.
    EXPECT_FALSE(print->getOKButton()->shown());
  });
  send(editor, FX::SEL_COMMAND, InvoiceDataWindow::ID_PRINT_PREVIEW);
  EXPECT_TRUE(preview.ran);
  // The count kept with the document must not rise, since a preview is not a printed copy.
  EXPECT_EQ(2, editor->getInvoice()->origin);
  EXPECT_EQ("0", query("select count(*) from t_invoice where t_invoice_id<>" + std::to_string(id) + ";"));
  // grep -c prints 0 when nothing matches, so the output is compared and not the exit status,
  // which would signal failure.
  EXPECT_EQ("0\n", commandOutput("ls " + shellWord(folder) + " | grep -c 'pdf$'"));
}

TEST_F(DocumentCommandsFlowTest, ASettlementWhoseAmountIsNoNumberIsNotSaved) {
  startFlows();
  const int id = stored(151);
  InvoiceDataWindow* editor = openStored(id);
  Korvane::SettlementListTable* table = editor->getSettlementTable();
  ASSERT_NE(nullptr, table);
  send(table, FX::SEL_COMMAND, Korvane::DBTable::ID_NEWROW);
  // Ends the new row's cell input, so that the amounts below are set on the row itself.
  table->cancelInput();
  // Nothing, letters, a number followed by a letter, and a sign without digits. Each must be
  // refused as a whole; 12x may not pass as 12.
  for (const char* amount : {"", "abc", "12x", "-"}) {
    SCOPED_TRACE(amount);
    table->setItemText(0, Korvane::SettlementListTable::AMOUNT, amount);
    ScriptedAnswers box({FX::MBOX_CLICKED_OK});
    send(editor, FX::SEL_COMMAND, Korvane::DBForm::ID_OK);
    ASSERT_EQ(1u, box.asked.size());
    EXPECT_EQ("Kiegyenlítések (hiba)", box.asked[0].caption);
    // The refusal keeps the editor and its row, so the next amount can go into the same row.
    EXPECT_EQ(editor, last<InvoiceDataWindow>());
    EXPECT_EQ("0", query("select count(*) from t_settlement;"));
  }
  // An empty date is stored as it is; the amount reads with blanks and a comma.
  table->setItemText(0, Korvane::SettlementListTable::AMOUNT, "1 000,5");
  ScriptedAnswers none;
  send(editor, FX::SEL_COMMAND, Korvane::DBForm::ID_OK);
  EXPECT_TRUE(none.asked.empty());
  EXPECT_EQ(nullptr, last<InvoiceDataWindow>());
  // 1 000,5 loses its blank, and its comma becomes a point, which gives 1000.5. The part after the
  // bar is the date, with coalesce keeping a null from wiping out the string.
  EXPECT_EQ("1000.5|", query("select amount || '|' || coalesce(date, '') from t_settlement where t_invoice_1=" +
                             std::to_string(id) + ";"));
  // The invoice record carries the settled total as well, so saving must update both tables.
  EXPECT_EQ("1000.5", query("select settlement from t_invoice where t_invoice_id=" + std::to_string(id) + ";"));
}

TEST_F(DocumentCommandsFlowTest, APaidUpProFormaOffersItsInvoiceWithTheDatesOfItsPayment) {
  startFlows();
  // Today is 2024.03.15 and February 2024 has 29 days, so a payment on the 29th is exactly 15 days
  // old and keeps its date. One on the 28th is 16 days old: the question changes, and the
  // fulfilment moves up to 2024.02.29, the earliest day within the limit.
  struct Case {
    const char* what;
    const char* paid;
    bool invoiceExists;
    const char* question;  // null: none
    const char* fulfilment;
  } cases[] = {
    {"paid 15 days ago", "2024-02-29", false,
     "A pro forma számla kiegyenlítése megtörtént.\nKívánja most kiállítani a számlát?", "2024.02.29"},
    {"paid 16 days ago", "2024-02-28", false,
     "A pro forma számla kiegyenlítése több mint 15 napja megtörtént.\nKívánja most kiállítani a számlát "
     "\"2024.02.29\" teljesítéssel (\"2024.02.28\" helyett)?",
     "2024.02.29"},
    {"an invoice exists", "2024-03-10", true, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each turn has a pro forma of its own, so the settlement and the follow-up invoice of one
    // case cannot affect another. The 127 pays it in full.
    const int proforma = stored(352);
    sql("insert into t_settlement (date, amount, t_invoice_1) values ('" + std::string(c.paid) + "', 127, " +
        std::to_string(proforma) + ");");
    // An invoice already based on this pro forma must suppress the offer, even though the payment
    // is recent.
    if (c.invoiceExists) stored(151, 1, [proforma](Invoice& d) { d.baseInvoiceId = proforma; });
    InvoiceDataWindow* editor = openStored(proforma);
    ASSERT_NE(nullptr, editor->getSettlementTable());
    ScriptedAnswers box({FX::MBOX_CLICKED_YES});
    send(editor, FX::SEL_COMMAND, Korvane::DBForm::ID_OK);
    InvoiceDataWindow* invoice = last<InvoiceDataWindow>();
    if (!c.question) {
      EXPECT_TRUE(box.asked.empty());
      // OK has closed the editor and no follow-up took its place.
      EXPECT_EQ(nullptr, invoice);
      continue;
    }
    ASSERT_EQ(1u, box.asked.size());
    EXPECT_EQ("Számlakiállítás (figyelmeztetés)", box.asked[0].caption);
    EXPECT_EQ(c.question, box.asked[0].text);
    ASSERT_NE(nullptr, invoice);
    ASSERT_NE(editor, invoice);
    Invoice* made = invoice->getInvoice();
    // The offered invoice is still an open draft linked to the pro forma. Only the fulfilment date
    // looks back to the payment, while the deadline and the created date are today.
    EXPECT_EQ(Invoice::OPEN_INVOICE, made->status);
    EXPECT_EQ(proforma, made->baseInvoiceId);
    EXPECT_EQ(c.fulfilment, str(made->compilance));
    EXPECT_EQ("2024.03.15", str(made->deadline));
    EXPECT_EQ("2024.03.15", str(made->created));
    EXPECT_NE(std::string::npos, str(made->comment).find("A számla pénzügyi rendezést nem igényel."));
    // Dates, lines and payment mode are fixed by the payment already made, so these inputs are
    // locked.
    EXPECT_FALSE(invoice->getFulfilmentInput()->isEnabled());
    EXPECT_FALSE(invoice->getCreatedInput()->isEnabled());
    EXPECT_FALSE(invoice->getItemTable()->isEnabled());
    EXPECT_FALSE(invoice->getPaymentCombo()->isEnabled());
    ScriptedAnswers close({FX::MBOX_CLICKED_NO});
    invoice->onClose();
    runEvents();
  }
}

TEST_F(DocumentCommandsFlowTest, APaidUpAdvanceRequestOffersItsAdvanceInvoice) {
  startFlows();
  // Paid three days before today, so the fulfilment expected below is the day of payment,
  // 2024.03.12, without any adjustment.
  const int request = stored(353);
  sql("insert into t_settlement (date, amount, t_invoice_1) values ('2024-03-12', 127, " + std::to_string(request) +
      ");");
  InvoiceDataWindow* editor = openStored(request);
  ScriptedAnswers box({FX::MBOX_CLICKED_YES});
  send(editor, FX::SEL_COMMAND, Korvane::DBForm::ID_OK);
  ASSERT_EQ(1u, box.asked.size());
  EXPECT_EQ("Az előlegbekérő kiegyenlítése megtörtént.\nKívánja most kiállítani az előlegszámlát?", box.asked[0].text);
  InvoiceDataWindow* advance = last<InvoiceDataWindow>();
  ASSERT_NE(nullptr, advance);
  ASSERT_NE(editor, advance);
  Invoice* made = advance->getInvoice();
  EXPECT_EQ(Invoice::OPEN_ADVANCE, made->status);
  EXPECT_EQ(request, made->baseInvoiceId);
  EXPECT_EQ("2024.03.12", str(made->compilance));
  // The line break in front shows that the sentence is put on a line of its own in the comment.
  EXPECT_NE(std::string::npos, str(made->comment).find("\nA számla pénzügyi rendezést nem igényel."));
  // Unlike the invoice made from a pro forma, the advance invoice leaves the created date open to
  // change.
  EXPECT_TRUE(advance->getCreatedInput()->isEnabled());
  EXPECT_FALSE(advance->getDeadlineInput()->isEnabled());
  EXPECT_FALSE(advance->getCurrencyCombo()->isEnabled());
}

TEST_F(DocumentCommandsFlowTest, AFollowUpReplacesTheEditorByOneOverItsDocument) {
  startFlows();
  const int offer = stored(351);
  window->openInvoiceList(732);
  runEvents();
  auto* list = last<Korvane::InvoiceListWindow>();
  list->getList()->setCurrentItem(0);
  // Opened from the list and not by id, so that the editor has a list window to pass on to the
  // follow-up.
  send(list, FX::SEL_DOUBLECLICKED, Korvane::InvoiceListWindow::ID_LIST);
  InvoiceDataWindow* editor = last<InvoiceDataWindow>();
  ASSERT_NE(nullptr, editor);
  send(editor, FX::SEL_COMMAND, InvoiceDataWindow::ID_NEW_INVOICE);
  InvoiceDataWindow* invoice = last<InvoiceDataWindow>();
  ASSERT_NE(editor, invoice);
  EXPECT_EQ(101u, invoice->getStatus());
  // The follow-up takes over the offer's id as its collection value and keeps the list it was
  // opened from.
  EXPECT_EQ(offer, invoice->getCollectionValue());
  EXPECT_EQ(list, invoice->getListWindow());
  EXPECT_EQ(1, invoice->getInvoice()->items.no());
  EXPECT_EQ("2024.03.15", str(invoice->getInvoice()->created));
  // The new invoice exists only in its editor; nothing is stored until the user saves it.
  EXPECT_EQ("0", count("t_invoicestatus_1=101"));
}

}
