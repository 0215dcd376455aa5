/*
 * Drives the document editor through the commands a user would give and checks what reaches the
 * document, the menus and the message panel. The tests call start(), load the plug-in modules they
 * need, then open an editor on a new or stored document and send it messages. Helpers that answer
 * modal dialogs are set up before the command that opens them, because it does not return until
 * the dialog closes. The partner check runs on its own thread, so its tests join it and run the
 * pending events before they look at the results.
 */
#include "DBSmartCombo.h"
#include "EditorTestSupport.h"
#include "FXSmartList.h"
#include "FXTextInputDialog.h"
#include "InsideModal.h"
#include "InvoiceItemPriceProviderPlugin.h"
#include "InvoiceTranslator.h"
#include "LocalHttpServer.h"
#include "MessageList.h"
#include "PartnerCheckThread.h"
#include "PartnerPanel.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>

using Korvane::Invoice;
using Korvane::InvoiceDataWindow;
using Korvane::InvoiceItem;
using Korvane::InvoiceItemListTable;
using namespace KorvaneTest;

namespace {

// A price provider of the test: one price for every line it is asked about.
class FixedPrice : public Korvane::Plugin::InvoiceItemPriceProviderPlugin {
public:
  // The price is kept as a bare pointer and converted at each call, so the text must outlive the
  // provider; the tests pass string literals.
  FixedPrice(Korvane::Plugin::PluginContainer* container, const char* price)
      : InvoiceItemPriceProviderPlugin(container), price(price) {}
  FXExt::FXDecimal getItemPriceForRow(const Invoice*, int row) override {
    asked.push_back(row);
    return dec(price);
  }
  const char* price;
  std::vector<int> asked;
};

// `count` translations whose ids are "l1", "l2", ...
class ManyLanguages : public Korvane::Plugin::InvoiceTranslatorProviderPlugin {
public:
  // The translators are created once here and belong to the plug-in. Lists filled from it hold the
  // same pointers, so they must not delete them or use them after the plug-in is gone.
  ManyLanguages(Korvane::Plugin::PluginContainer* container, int count) : InvoiceTranslatorProviderPlugin(container) {
    for (int i = 1; i <= count; i++) {
      Korvane::Plugin::InvoiceTranslator* translator = new Korvane::Plugin::InvoiceTranslator;
      translator->id = FX::FXStringFormat("l%d", i);
      translator->title = FX::FXStringFormat("Nyelv %d", i);
      translator->translations.insert("__TRANSLATION-SAVE-AS__", translator->id.text());
      offered.append(translator);
    }
  }
  ~ManyLanguages() override {
    for (FX::FXint i = 0; i < offered.no(); i++) delete offered[i];
  }
  void getSupportedLanguages(FX::FXObjectListOf<Korvane::Plugin::InvoiceTranslator>* list) override {
    for (FX::FXint i = 0; i < offered.no(); i++) list->append(offered[i]);
  }
  FX::FXObjectListOf<Korvane::Plugin::InvoiceTranslator> offered;
};

class EditorCommandsTest : public EditorWindowTest {
public:
  // Wraps the module in a plug-in of its own and appends that to the application, so the order of
  // calls is the load order. Call it after start() and before opening the editor that is to see
  // the module.
  template <class Module, class... Arguments> Module* module(Arguments... arguments) {
    TestPlugin* plugin = new TestPlugin(&app(), "test");
    Module* made = new Module(plugin, arguments...);
    plugin->modules.append(made);
    app().plugins.append(plugin);
    return made;
  }
  // Adds a line with quantity 1 and an original price equal to its price, in HUF. The returned
  // pointer is the invoice's own line, so a test can read it again after a recalculation.
  InvoiceItem* line(Invoice* invoice, const char* price) {
    InvoiceItem* added = new InvoiceItem(invoice);
    added->setName("Csavar");
    added->setItemPrice(dec(price));
    added->setQuantity(dec("1"));
    added->setVATName("27%");
    added->origPrice = dec(price);
    added->origCurrency = "HUF";
    invoice->addInvoiceItem(added);
    return added;
  }
  // The texts of a menu pane's entries, hot-key marks left out.
  std::vector<std::string> entries(FX::FXPopup* pane) {
    std::vector<std::string> texts;
    // Children that are not captions, such as separators, are skipped, so a position in the result
    // can differ from the child's index in the pane.
    for (FX::FXWindow* entry = pane->getFirst(); entry; entry = entry->getNext()) {
      if (FX::FXMenuCaption* caption = dynamic_cast<FX::FXMenuCaption*>(entry))
        texts.push_back(str(FX::FXString(caption->getText()).substitute("&", "")));
    }
    return texts;
  }
};

TEST_F(EditorCommandsTest, PriceProvidersRepriceOpenLinesTheLastAnswerStanding) {
  start();
  FixedPrice* first = module<FixedPrice>("90");
  FixedPrice* second = module<FixedPrice>("80");
  InvoiceDataWindow* editor = openNew(101);
  Invoice* invoice = editor->getInvoice();
  InvoiceItem* open = line(invoice, "100");
  InvoiceItem* fixed = line(invoice, "100");
  fixed->priceType = InvoiceItem::PRICE_FIXED;
  // The recalculation asks the providers: second answers 80, then first answers 90 and overwrites
  // it.
  editor->calculateAll();
  // The last-loaded plug-in is asked first, so the first one's answer stands.
  EXPECT_DEC("90", open->itemPrice);
  EXPECT_DEC("90", open->basePrice);
  EXPECT_EQ("HUF", str(open->basePriceCurrency));
  EXPECT_DEC("100", fixed->itemPrice);
  // Each provider is asked once and for row 0 only, so the fixed line is passed over before any
  // price is requested.
  EXPECT_EQ(std::vector<int>{0}, first->asked);
  EXPECT_EQ(std::vector<int>{0}, second->asked);
  editor->onClose();

  // An invoice made from a pro forma keeps the pro forma's prices.
  const int proforma = stored(352);
  // The two providers are still loaded and would answer 90 or 80, so an unchanged 100 shows that
  // they were not applied.
  const int id = stored(101, 1, [&](Invoice& d) { d.baseInvoiceId = proforma; });
  InvoiceDataWindow* fromProforma = openStored(id);
  EXPECT_DEC("100", fromProforma->getInvoice()->items[0]->itemPrice);
  // An issued document is never repriced.
  InvoiceDataWindow* issued = openStored(stored(151));
  EXPECT_DEC("100", issued->getInvoice()->items[0]->itemPrice);
}

TEST_F(EditorCommandsTest, TheLanguageMenuCountsItsTranslationsInHexadecimal) {
  start();
  // This editor is opened before any translation is loaded, so its menu holds the default entry
  // alone.
  InvoiceDataWindow* plain = openNew(101);
  EXPECT_EQ(std::vector<std::string>({"Alapértelmezett"}), entries(plain->getLanguageMenu()));
  EXPECT_EQ(2u, entries(plain->getSettingsMenu()).size());
  plain->onClose();

  module<ManyLanguages>(10);
  const int id = stored(101, 1, [](Invoice& d) { d.language = "l2"; });
  // The language is written straight into the stored row before the editor opens it.
  sql("update t_invoice set language='l2' where t_invoice_id=" + std::to_string(id));
  InvoiceDataWindow* editor = openStored(id);
  const std::vector<std::string> languages = entries(editor->getLanguageMenu());
  // The default entry takes position 0, so translation n stands at position n, and ten
  // translations make eleven entries. The count in front of the title is hexadecimal, hence "a"
  // for the tenth.
  ASSERT_EQ(11u, languages.size());
  EXPECT_EQ("1 (l1) Nyelv 1", languages[1]);
  EXPECT_EQ("9 (l9) Nyelv 9", languages[9]);
  EXPECT_EQ("a (l10) Nyelv 10", languages[10]);
  EXPECT_EQ("A számla nyelve...", entries(editor->getSettingsMenu()).back());
  // The stored language is preselected; a radio pick ends the automatic choice.
  EXPECT_EQ(2, editor->getSelectedLanguage());
  EXPECT_TRUE(editor->isLanguageAutomatic());
  // While the choice is automatic, an id selects its position in the menu and an empty id goes
  // back to the default at 0.
  editor->setTranslatorIfNotSelected("l7");
  EXPECT_EQ(7, editor->getSelectedLanguage());
  editor->setTranslatorIfNotSelected("");
  EXPECT_EQ(0, editor->getSelectedLanguage());
  FX::FXMenuRadio* radio = dynamic_cast<FX::FXMenuRadio*>(editor->getLanguageMenu()->childAtIndex(4));
  ASSERT_NE(nullptr, radio);
  // ID_CHECK only sets the radio mark, so the command a real click would send to the target has to
  // follow separately.
  radio->handle(nullptr, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_CHECK), nullptr);
  send(radio->getTarget(), FX::SEL_COMMAND, radio->getSelector());
  EXPECT_EQ(4, editor->getSelectedLanguage());
  EXPECT_FALSE(editor->isLanguageAutomatic());
  // After the pick at 4, a request for l1 must change nothing; otherwise loading a partner's or
  // document's language could undo the user's choice.
  editor->setTranslatorIfNotSelected("l1");
  EXPECT_EQ(4, editor->getSelectedLanguage());
}

// Searches depth first, starting with the window itself, and returns the first text field, or null
// if there is none.
FX::FXTextField* textFieldIn(FX::FXWindow* window) {
  if (FX::FXTextField* field = dynamic_cast<FX::FXTextField*>(window)) return field;
  for (FX::FXWindow* child = window->getFirst(); child; child = child->getNext())
    if (FX::FXTextField* field = textFieldIn(child)) return field;
  return nullptr;
}

// The real-number prompt: `typed` into its field, then OK or Cancel.
void enterRate(FX::FXApp* app, InvoiceDataWindow* editor, const char* typed, bool accept) {
  InsideModal answer(app, accept, [typed](FX::FXTopWindow* dialog) {
    EXPECT_EQ("Árfolyam beállítása", str(dialog->getTitle()));
    FX::FXTextField* field = textFieldIn(dialog);
    // Inside the lambda this assertion leaves only the lambda; the dialog is still answered and
    // enterRate goes on.
    ASSERT_NE(nullptr, field);
    field->setText(typed);
  });
  editor->handle(nullptr, FXSEL(FX::SEL_COMMAND, InvoiceDataWindow::ID_SET_CURRENCY_RATE), nullptr);
  // Without this check, a prompt that never opened would go unnoticed, since the expectations
  // above run only inside it.
  EXPECT_TRUE(answer.ran);
}

TEST_F(EditorCommandsTest, TheRatePromptKeepsSixSignificantDigitsAndCancelKeepsTheRate) {
  start();
  InvoiceDataWindow* editor = openNew(101);
  Invoice* invoice = editor->getInvoice();
  struct Case { const char* typed; bool accept; const char* rate; };
  // The rows share one editor, so each starts from the rate the previous one left: the cancelled
  // 400 still expects 312.123. A null rate means that the result is not compared.
  const Case cases[] = {
    {"312.123456", true, "312.123"}, {"400", false, "312.123"}, {"0", true, "0"}, {"-5", true, "-5"},
    {"1e300", true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    enterRate(&app(), editor, c.typed, c.accept);
    if (c.rate) {
      EXPECT_DEC(c.rate, invoice->currencyRate);
    }
  }
  // Whatever the prompt left, the document still calculates and checks.
  editor->calculateAll();
  editor->checkAll();
}

TEST_F(EditorCommandsTest, ALineCommentGoesToTheChosenRowsUnlessCancelled) {
  start();
  InvoiceDataWindow* editor = openStored(stored(101, 3));
  InvoiceItemListTable* table = editor->getItemTable();
  // Rows 0 and 1 are selected while the current cell is in row 2. The comment is expected on all
  // three, so the command covers the selection and the current row together.
  table->selectRange(0, 1, 0, 8, FALSE);
  table->setCurrentItem(2, 0);
  struct Case { bool accept; const char* typed; const char* expected; };
  const Case cases[] = {{false, "elvetve", ""}, {true, "Szállítás hétfőn", "Szállítás hétfőn"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    InsideModal answer(&app(), c.accept, [&](FX::FXTopWindow* dialog) {
      EXPECT_EQ("Tételhez tartozó megjegyzés", str(dialog->getTitle()));
      static_cast<FX::FXTextInputDialog*>(dialog)->setText(c.typed);
    });
    send(editor, FX::SEL_COMMAND, InvoiceDataWindow::ID_ADD_ITEM_COMMENT);
    EXPECT_TRUE(answer.ran);
    for (int row = 0; row < 3; row++) {
      EXPECT_EQ(c.expected, str(editor->getInvoice()->items[row]->itemComment)) << row;
      // The note icon has to follow the comment: an empty expected text means no icon, so the
      // cancelled round must not leave one behind.
      EXPECT_EQ(*c.expected ? app().icon_note : nullptr, table->getItemIcon(row, InvoiceItemListTable::NAME)) << row;
    }
  }
  // The next opening shows the preset comment.
  InsideModal preset(&app(), false, [](FX::FXTopWindow* dialog) {
    EXPECT_EQ("Szállítás hétfőn", str(static_cast<FX::FXTextInputDialog*>(dialog)->getText()));
  });
  send(editor, FX::SEL_COMMAND, InvoiceDataWindow::ID_ADD_ITEM_COMMENT);
  EXPECT_TRUE(preset.ran);
}

TEST_F(EditorCommandsTest, ClosingWithdrawsTheWindowsMessagesAndTheTabActsAsCancel) {
  start();
  InvoiceDataWindow* editor = openNew(101);
  const Korvane::MessageList* panel = window->getMessageList();
  ASSERT_NE(nullptr, panel->rowsOf(editor));
  EXPECT_GT(panel->rowsOf(editor)->no(), 0);
  // A find result of 0 means the code begins with the window's message key, which ties each row to
  // this editor.
  for (FX::FXint i = 0; i < panel->rowsOf(editor)->no(); i++)
    EXPECT_EQ(0, (*panel->rowsOf(editor))[i]->getMessage()->code.find(editor->getMessageKey()));
  // Closing an unsaved document asks a question, and No drops the document. The answer must be in
  // place before the close message is sent.
  ScriptedAnswers discard({FX::MBOX_CLICKED_NO});
  send(editor, FX::SEL_COMMAND, FX::FXMDIChild::ID_MDI_CLOSE);
  EXPECT_EQ(nullptr, last<InvoiceDataWindow>());
  const auto* left = panel->rowsOf(editor);
  // Withdrawn rows may still be listed until the panel removes them, so a row marked for removal
  // counts as gone.
  EXPECT_TRUE(!left || left->no() == 0 || (*left)[0]->isMarkedForRemoval());
}

// The public tax-number lists: the deleted list names the buyer; the
// server holds its answers until the test lets them go.
class PartnerCheckTest : public EditorCommandsTest {
public:
  std::mutex lock;
  std::condition_variable released;
  bool open = false;
  // The handler uses lock, released and open from the server's side, so the server is declared
  // after them: it is then built last and destroyed first.
  LocalHttpServer server{[this](const HttpRequest& request) {
    std::unique_lock<std::mutex> hold(lock);
    // The wait tests the flag as well as the signal, so a request that arrives after release() is
    // answered at once.
    released.wait(hold, [this] { return open; });
    HttpResponse answer;
    // Only the deleted list returns a row with the buyer's number; any other request gets a page
    // without a match, so exactly one finding is expected.
    const bool deleted = request.target.find("felfuggesztett_torolt") != std::string::npos;
    answer.body = deleted ? "<tr><td>22222222-1-08</td></tr>" : "<html><body><p>Nincs tal\xE1lat</p></body></html>";
    return answer;
  }};
  void release() {
    // The flag changes under the lock so that a waiting handler cannot miss it. Calling this twice
    // does no harm, which TearDown relies on.
    std::lock_guard<std::mutex> hold(lock);
    open = true;
    released.notify_all();
  }
  void TearDown() override {
    // If an assertion ends the test early, the handler would still be waiting; releasing it first
    // lets the check finish before the base class tears down.
    release();
    EditorCommandsTest::TearDown();
  }
};

TEST_F(PartnerCheckTest, OneCheckAtATimeItsFindingsReachThePanelAndCloseWaitsForIt) {
  ASSERT_TRUE(server.ok());
  start("TaxQueryAddress=" + server.url("") + "\nTaxDebtorAddress=" + server.url("") + "\n");
  InvoiceDataWindow* editor = openNew(101);
  Korvane::DBSmartCombo* name = editor->getBuyerPanel()->getnameInput();
  name->setText("Vevő");
  name->loadItems(false);
  ASSERT_TRUE(name->getList()->setSelectedItemId("2"));
  // Sends the message the combo gets when a list entry is picked, since selecting the item alone
  // does not load the partner into the document.
  name->handle(name->getList(), FXSEL(FX::SEL_COMMAND, FXExt::FXSmartCombo::ID_LIST), nullptr);
  runEvents();
  ASSERT_EQ(2, editor->getInvoice()->buyer->getId());

  send(editor, FX::SEL_COMMAND, InvoiceDataWindow::ID_CHECK_PARTNER);
  // The server holds its answers, so the check is sure to be running during the next steps. The
  // second command must return the same thread, and Cancel must leave the editor open.
  Korvane::PartnerCheckThread* running = editor->getPartnerCheck();
  ASSERT_NE(nullptr, running);
  EXPECT_TRUE(editor->isPartnerCheckRunning());
  send(editor, FX::SEL_COMMAND, InvoiceDataWindow::ID_CHECK_PARTNER);
  EXPECT_EQ(running, editor->getPartnerCheck());
  // OK and Cancel wait for the check.
  send(editor, FX::SEL_COMMAND, Korvane::DBForm::ID_CANCEL);
  EXPECT_EQ(editor, last<InvoiceDataWindow>());

  // The order matters: joining before the release would wait forever, and the findings reach the
  // panel only when the events are run after the thread has ended.
  release();
  running->join();
  runEvents();
  std::vector<std::string> found;
  const auto* rows = window->getMessageList()->rowsOf(editor);
  for (FX::FXint i = 0; rows && i < rows->no(); i++) {
    const Korvane::Message* message = (*rows)[i]->getMessage();
    // The panel also holds the editor's other messages, so only codes of the tax number check are
    // collected.
    if (message->code.find("TAXNRCHECK") >= 0) found.push_back(str(message->code + "|" + message->text));
  }
  const std::string code = "INVOICE_TAXNRCHECK_" + std::to_string(editor->getInvoice()->getId()) + "_DELETED";
  EXPECT_EQ(std::vector<std::string>{code + "|A vevő adószáma (22222222-1-08) szerepel a következő NAV adatbázisban: "
                                            "\n   Az adószámot törölték a felfüggesztést követően!"},
            found);
  ScriptedAnswers discard({FX::MBOX_CLICKED_NO});
  send(editor, FX::SEL_COMMAND, Korvane::DBForm::ID_CANCEL);
  EXPECT_EQ(nullptr, last<InvoiceDataWindow>());
}

TEST_F(EditorCommandsTest, AnUnreachableListEndsTheCheckWithoutHangingTheEditor) {
  // Both lists point at a local port where no server is expected, so the connection fails instead
  // of returning a page.
  start("TaxQueryAddress=http://127.0.0.1:1/\nTaxDebtorAddress=http://127.0.0.1:1/\n");
  InvoiceDataWindow* editor = openStored(stored(201));  // the supplier's number is checked
  ScriptedAnswers boxes({FX::MBOX_CLICKED_OK, FX::MBOX_CLICKED_OK, FX::MBOX_CLICKED_OK, FX::MBOX_CLICKED_OK});
  send(editor, FX::SEL_COMMAND, InvoiceDataWindow::ID_CHECK_PARTNER);
  // The pointer is used to join on the next line, so the test must stop here if no check was
  // started.
  ASSERT_NE(nullptr, editor->getPartnerCheck());
  editor->getPartnerCheck()->join();
  runEvents();
  // The check's question is answered by dropping the document.
  ScriptedAnswers discard({FX::MBOX_CLICKED_NO});
  send(editor, FX::SEL_COMMAND, Korvane::DBForm::ID_OK);
  EXPECT_EQ(nullptr, last<InvoiceDataWindow>());
}

}
