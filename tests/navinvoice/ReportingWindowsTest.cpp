#include "NavProgramSupport.h"

#include "DBIconList.h"
#include "GuiTestSupport.h"
#include "InsideModal.h"
#include "Invoice.h"
#include "InvoiceDataWindow.h"
#include "ListNAVSendingsWindow.h"
#include "MenuItemPlugin.h"
#include "NAVInvoiceIcons.h"
#include "NAVInvoiceWindow.h"
#include "NAVSendings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace KorvaneTest;
using Korvane::Invoice;
namespace NAVInvoice = Korvane::Plugin::NAVInvoice;
namespace Store = Korvane::Plugin::NAVInvoice::Model;

namespace {

// The menu command of any menu of the main window's bar with that text.
FX::FXMenuCommand* menuEntry(Korvane::TobrelWindow* window, const std::string& text) {
  // Looks at the direct entries of each menu and does not go into submenus. The label has to match
  // exactly, and null means that no entry has it.
  for (FX::FXWindow* w = window->getMenuBar()->getFirst(); w; w = w->getNext()) {
    auto* title = dynamic_cast<FX::FXMenuTitle*>(w);
    if (!title || !title->getMenu()) continue;
    for (FX::FXWindow* e = title->getMenu()->getFirst(); e; e = e->getNext()) {
      auto* entry = dynamic_cast<FX::FXMenuCommand*>(e);
      if (entry && str(entry->getText()) == text) return entry;
    }
  }
  return nullptr;
}

// The menu commands of a pane whose target is `target`.
std::vector<FX::FXMenuCommand*> entriesFor(FX::FXWindow* pane, FX::FXObject* target) {
  std::vector<FX::FXMenuCommand*> found;
  // A null pane gives an empty result. The entries still belong to the pane.
  for (FX::FXWindow* e = pane ? pane->getFirst() : nullptr; e; e = e->getNext()) {
    auto* entry = dynamic_cast<FX::FXMenuCommand*>(e);
    if (entry && entry->getTarget() == target) found.push_back(entry);
  }
  return found;
}

class NavWindows : public NavStartedTest {
protected:
  NAVInvoice::ListNAVSendingsWindow* openList() {
    FX::FXMenuCommand* entry = menuEntry(window, "NAV e-számla küldések listája");
    // A fatal assertion cannot be used in a function that returns a value, so the failure is
    // recorded here and null is handed back for the caller to assert on.
    EXPECT_NE(nullptr, entry);
    if (!entry) return nullptr;
    // Uses the entry's own target and selector, so the wiring of the menu is tested along with the
    // window.
    entry->getTarget()->handle(entry, FXSEL(FX::SEL_COMMAND, entry->getSelector()), nullptr);
    runEvents();
    return last<NAVInvoice::ListNAVSendingsWindow>();
  }

  // The rows of the list as shown: the visible cells joined by "|".
  std::vector<std::string> shownRows(NAVInvoice::ListNAVSendingsWindow* list) {
    std::vector<std::string> rows;
    DBIconList* view = list->getList();
    for (FX::FXint i = 0; i < view->getNumItems(); i++) {
      std::string row;
      // The columns are reference, transaction, time and status. An empty cell keeps its
      // separators, as in "2024/000099||2020.06.30 14:05:09|Hiba" for a sending without a
      // transaction.
      for (int column = 0; column < 4; column++) row += (column ? "|" : "") + str(view->getCellText(i, column));
      rows.push_back(row);
    }
    return rows;
  }

  // Finds the row by the sending's id, as the order of the list is not fixed, and opens it with a
  // double click. Gives null if the list does not show that sending.
  NAVInvoice::NAVInvoiceWindow* openSending(NAVInvoice::ListNAVSendingsWindow* list, int sendingId) {
    DBIconList* view = list->getList();
    for (FX::FXint i = 0; i < view->getNumItems(); i++) {
      if (static_cast<DBIconItem*>(view->getItem(i))->getId() != sendingId) continue;
      // The double click below carries no data, so the row it is meant for has to be made the
      // current one first.
      view->setCurrentItem(i);
      list->handle(view, FXSEL(FX::SEL_DOUBLECLICKED, NAVInvoice::ListNAVSendingsWindow::ID_LIST), nullptr);
      runEvents();
      return last<NAVInvoice::NAVInvoiceWindow>();
    }
    return nullptr;
  }
};

TEST_F(NavWindows, TheListShowsTheLatestSendingOfEveryChainAndRefreshesTheirStatuses) {
  const Store::Sendings store(db());
  const int invoice = stored(Invoice::INVOICE);
  settle();
  const int submitted = lastSending();  // status 2, its verdict comes with the list
  // A chain of three sendings of another reference: the latest is shown.
  const int first = store.record("<a/>", "CREATE", "2024/000099", invoice, 0, 1593518709L);
  const int second = store.record("<a/>", "CREATE", "2024/000099", invoice, first, 1593518709L);
  const int third = store.record("<a/>", "CREATE", "2024/000099", invoice, second, 1593518709L);
  // An answer of 500 without a transaction id is what makes the row show as "Hiba" with an empty
  // transaction cell.
  store.storeSubmission(third, 500, "", "<e/>");
  // The time is written as text, so that the cell expected below does not depend on the time zone
  // of the machine.
  sql("update t_navsync set date='2020-06-30 14:05:09.000000' where t_navsync_id=" + std::to_string(third) + ";");
  const std::string submittedReference = sendingField("reference", submitted);
  const std::string transaction = sendingField("transactionid", submitted);

  NAVInvoice::ListNAVSendingsWindow* list = openList();
  ASSERT_NE(nullptr, list);
  EXPECT_EQ("NAV számlaküldések listája", str(list->getTitle()));
  EXPECT_EQ(nav()->getIcon16(), list->getIcon());
  // Opening it asked the status of the submitted sending.
  EXPECT_EQ("queryTransactionStatus", posted().back());
  std::vector<std::string> rows = shownRows(list);
  // Four sendings are stored, but the chain of three counts as one row.
  ASSERT_EQ(2u, rows.size());
  // Finds out which of the two rows is the chain, so that the test does not rest on the order of
  // the list.
  const int chain = rows[0].rfind("2024/000099", 0) == 0 ? 0 : 1;
  EXPECT_EQ("2024/000099||2020.06.30 14:05:09|Hiba", rows[chain]);
  const std::string other = rows[1 - chain];
  // The 2 stands for the two separators. The time that follows is that of the test run, so it is
  // left out and the last cell is checked by itself.
  EXPECT_EQ(submittedReference + "|" + transaction + "|", other.substr(0, submittedReference.size() + transaction.size() + 2));
  EXPECT_EQ("|Sikeres", other.substr(other.rfind('|')));
  EXPECT_EQ(NAVInvoice::errorIcn.get(), static_cast<DBIconItem*>(list->getList()->getItem(chain))->getMiniIcon());
  EXPECT_EQ(NAVInvoice::doneIcn.get(), static_cast<DBIconItem*>(list->getList()->getItem(1 - chain))->getMiniIcon());
  // Sendings are neither made nor deleted here.
  list->getList()->selectItem(0);
  // With a row selected and current, a delete command that is not available cannot be put down to
  // nothing being chosen.
  list->getList()->setCurrentItem(0);
  for (FX::FXSelector id : {DBIconList::ID_NEW, DBIconList::ID_DELETE}) {
    EXPECT_EQ(-1, list->handle(nullptr, FXSEL(FX::SEL_UPDATE, id), nullptr));
    EXPECT_EQ(0, list->getList()->handle(nullptr, FXSEL(FX::SEL_UPDATE, id), nullptr)) << id;
  }
  saveScreenshot(&program.app(), list, "NavSendingsList");

  // Frissítés polls again; a new verdict shows.
  sql("update t_navsync set t_navsyncstatus_1=2 where t_navsync_id=" + std::to_string(submitted) + ";");
  // The row was set back to 2 just before because a sending with its final verdict would not be
  // asked about again.
  service->statuses({"PROCESSING"});
  const size_t asked = posted().size();
  list->handle(nullptr, FXSEL(FX::SEL_COMMAND, NAVInvoice::ListNAVSendingsWindow::ID_RELOAD), nullptr);
  // One sending is asked about, which takes a token request and the status query.
  EXPECT_EQ(asked + 2, posted().size());
  rows = shownRows(list);
  // The time cell is taken from the row read earlier: "2020.06.30 14:05:09" has 19 characters, and
  // a status query must not change it.
  EXPECT_NE(rows.end(), std::find(rows.begin(), rows.end(), submittedReference + "|" + transaction + "|" +
                                                                  other.substr(submittedReference.size() + transaction.size() + 2,
                                                                               19) + "|Feldolgozás alatt"))
      << ::testing::PrintToString(rows);
}

TEST_F(NavWindows, TheSendingWindowShowsItsTextsAndResendsWhatTheServiceHasNotTaken) {
  const int invoice = stored(Invoice::INVOICE);
  settle();
  const int done = lastSending();
  // Set to done by hand, so that opening the list does not ask about it and its window opens in a
  // final state.
  sql("update t_navsync set t_navsyncstatus_1=4 where t_navsync_id=" + std::to_string(done) + ";");
  const Store::Sendings store(db());
  const std::string xml = storedXml(invoice);
  // A failed sending with a real invoice text, so that the resent text can be compared with it.
  const int failed = store.record(xml.c_str(), "CREATE", "2024/000042", invoice, 0, 1593518709L);
  store.storeSubmission(failed, 500, "", "<error>Hiba</error>");
  // Failed as well, but with no text. It differs from the one above in having nothing to submit.
  const int empty = store.record("", "CREATE", "2024/000043", invoice, 0, 1593518709L);
  store.storeSubmission(empty, 500, "", "<error/>");

  NAVInvoice::ListNAVSendingsWindow* list = openList();
  ASSERT_NE(nullptr, list);
  NAVInvoice::NAVInvoiceWindow* sending = openSending(list, done);
  ASSERT_NE(nullptr, sending);
  // What the service has accepted cannot be resent from here.
  EXPECT_FALSE(sending->getResendButton()->isEnabled());
  EXPECT_EQ(xml, str(sending->getInvoiceXml()));
  // Closes this window, so that last() finds the next one opened and not this one.
  sending->handle(nullptr, FXSEL(FX::SEL_COMMAND, Korvane::DBForm::ID_OK), nullptr);
  runEvents();

  sending = openSending(list, failed);
  ASSERT_NE(nullptr, sending);
  EXPECT_EQ("2024/000042", str(sending->getTitle()));
  EXPECT_EQ(NAVInvoice::errorIcn.get(), sending->getIcon());
  EXPECT_TRUE(sending->getResendButton()->isEnabled());
  EXPECT_EQ("<error>Hiba</error>", str(sending->getResponseXml()));
  saveScreenshot(&program.app(), sending, "NavSendingWindow");
  // Clears earlier notifications, so that the one found after the resend must come from it.
  app().closeNotifications();
  // From the window a success is always notified.
  nav()->notificationOnBackgroundSending = 0;
  const size_t before = submitted().size();
  sending->handle(sending->getResendButton(), FXSEL(FX::SEL_COMMAND, NAVInvoice::NAVInvoiceWindow::ID_RESEND), nullptr);
  runEvents();
  // The open window follows the result: once the resend succeeded, its button is off without
  // reopening.
  EXPECT_FALSE(sending->getResendButton()->isEnabled());
  const int resent = lastSending();
  // The failed row stays and points to the one that replaced it.
  EXPECT_EQ(std::to_string(resent), sendingField("t_navsync_1", failed));
  EXPECT_EQ("2", sendingField("t_navsyncstatus_1", resent));
  ASSERT_EQ(before + 1, submitted().size());
  EXPECT_EQ(xml, submitted().back().second);
  EXPECT_NE(nullptr, app().notifications.find("NAV_2024/000042"));

  // Nothing empty is submitted.
  sending = openSending(list, empty);
  ASSERT_NE(nullptr, sending);
  EXPECT_FALSE(sending->getResendButton()->isEnabled());
  // The command is sent although the button is disabled, so the handler itself has to turn down an
  // empty text.
  sending->handle(sending->getResendButton(), FXSEL(FX::SEL_COMMAND, NAVInvoice::NAVInvoiceWindow::ID_RESEND), nullptr);
  EXPECT_EQ(before + 1, submitted().size());
  // A sending row that is gone opens empty, with nothing to resend.
  sql("delete from t_navsync where t_navsync_id=" + std::to_string(empty) + ";");
  // Built directly with the id of the deleted row, as the window has to cope with a sending that
  // vanished after it was listed.
  NAVInvoice::NAVInvoiceWindow* gone = new NAVInvoice::NAVInvoiceWindow(window, nav(), empty, "2024/000043", nullptr);
  gone->create();
  EXPECT_EQ("", str(gone->getInvoiceXml()));
  EXPECT_FALSE(gone->getResendButton()->isEnabled());
}

TEST_F(NavWindows, TheEditorActionIsOfferedUntilASuccessAndEachEntrySubmitsOnce) {
  // An advance is not offered the action, although issuing one reports it as CREATE.
  const struct {
    int status;
    bool offered;
  } cases[] = {{Invoice::INVOICE, true}, {Invoice::STORNO, true}, {Invoice::CORRECTION, true},
               {Invoice::ADVANCE, false}, {Invoice::OPEN_INVOICE, false}};
  Korvane::Plugin::PluginModule* action = nullptr;
  // The action is found by its class among the plug-in's modules, so its position there does not
  // matter.
  for (FX::FXint i = 0; i < nav()->modules.no(); i++)
    if (nav()->modules[i]->isMemberOf(FXMETACLASS(Korvane::Plugin::InvoiceActionPlugin))) action = nav()->modules[i];
  ASSERT_NE(nullptr, action);
  int issuedId = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    const int id = stored(c.status);
    settle();
    // Keeps the plain invoice for the second half of the test. As the first case, its report is
    // also the service's first transaction.
    if (c.status == Invoice::INVOICE) issuedId = id;
    Korvane::InvoiceDataWindow* editor = openStored(id);
    ASSERT_NE(nullptr, editor);
    // The documents are submitted at this point but have no verdict yet, so a reported invoice
    // still offers the action.
    EXPECT_EQ(c.offered, static_cast<Korvane::Plugin::MenuItemPlugin*>(action)->isDisplayable(editor));
    editor->close(TRUE);
    runEvents();
  }
  Korvane::InvoiceDataWindow* editor = openStored(issuedId);
  ASSERT_NE(nullptr, editor);
  FX::FXMenuCommand* entry = nullptr;
  // The action's entry lives in the editor's actions pane, which the editor owns.
  for (FX::FXWindow* w = program.app().getRootWindow()->getFirst(); w && !entry; w = w->getNext()) {
    // Popup panes hang directly under the root window, where those of other windows are too; the
    // owner tells which belong to this editor.
    if (w->getOwner() != editor) continue;
    std::vector<FX::FXMenuCommand*> entries = entriesFor(w, action);
    if (!entries.empty()) entry = entries[0];
  }
  ASSERT_NE(nullptr, entry);
  EXPECT_EQ("NAV E-Számla", str(entry->getText()));
  const size_t before = submitted().size();
  entry->getTarget()->handle(entry, FXSEL(FX::SEL_COMMAND, entry->getSelector()), nullptr);
  // The command submits before it returns, so no settle() is needed here.
  EXPECT_EQ(before + 1, submitted().size());
  EXPECT_EQ(storedXml(issuedId), submitted().back().second);
  // The update is sent with the entry as its sender, which is how the action reaches the entry to
  // disable it. A second click can then not report the invoice again.
  action->handle(entry, FXSEL(FX::SEL_UPDATE, Korvane::Plugin::MenuItemPlugin::ID_MENU_COMMAND), nullptr);
  EXPECT_FALSE(entry->isEnabled());

  // The service refuses the second report of its number: the sending takes
  // the first report's transaction, and once a status pass has found that
  // done, the action is no longer offered.
  if (!nav()->nextPassPolls()) cycle();
  // This is the status pass: the line above runs a resend pass first if that is the one due.
  cycle();
  const std::string first = service->transactionIds().at(0);
  // A null t_navsync_1 picks the latest row of the chain, the one that nothing has replaced.
  EXPECT_EQ(first, query("select transactionid from t_navsync where t_navsync_1 is null and reference=(select reference "
                         "from t_invoice where t_invoice_id=" + std::to_string(issuedId) + ")"));
  // Taking over the transaction is not yet a success, so the action stays on offer until the next
  // status pass.
  EXPECT_TRUE(static_cast<Korvane::Plugin::MenuItemPlugin*>(action)->isDisplayable(editor));
  cycle();
  // The first of these two passes is for resending; the second asks about the transaction taken
  // over and stores that it is done.
  cycle();
  EXPECT_TRUE(Store::invoiceSentSuccessfully(db(), issuedId));
  EXPECT_FALSE(static_cast<Korvane::Plugin::MenuItemPlugin*>(action)->isDisplayable(editor));
}

}
