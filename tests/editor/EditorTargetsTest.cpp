/*
 * Drives real editor windows by sending them the messages that typing, picking and choosing would
 * send, then compares the invoice behind the window with the widgets and the database. The fixture
 * starts the program, adds partners, bank accounts and a plugin offering two languages, and leaves
 * each test to open its own editors. Handlers may queue further work, so runEvents() comes between
 * an action and the checks that depend on it. Several tests change or delete catalogue rows while
 * an editor is open, to show which values the document keeps as its own copy.
 */
#include "Address.h"
#include "CollapsableInvoiceInfo.h"
#include "CatalogueWindows.h"
#include "DBComboBox.h"
#include "DBInput.h"
#include "DBInputBox.h"
#include "DBSmartCombo.h"
#include "EditorTestSupport.h"
#include "FXDateInput.h"
#include "FXSmartList.h"
#include "InvoiceTranslator.h"
#include "MessageList.h"
#include "PSSItemLoader.h"
#include "PartnerPanel.h"
#include "Taxnumber.h"

#include <gtest/gtest.h>

#include <fxkeys.h>

using Korvane::DBComboBox;
using Korvane::Invoice;
using Korvane::InvoiceDataWindow;
using Korvane::InvoiceItem;
using Korvane::PartnerPanel;
using namespace KorvaneTest;

namespace {

// Translations of the test: English and German.
class Languages : public Korvane::Plugin::InvoiceTranslatorProviderPlugin {
public:
  // Builds the translators once and keeps them in offered. The order of ids fixes their order in
  // the list, which the tests rely on when they compare the selected index.
  explicit Languages(Korvane::Plugin::PluginContainer* container) : InvoiceTranslatorProviderPlugin(container) {
    const char* ids[] = {"en", "de"};
    const char* titles[] = {"English", "Deutsch"};
    for (int i = 0; i < 2; i++) {
      Korvane::Plugin::InvoiceTranslator* translator = new Korvane::Plugin::InvoiceTranslator;
      translator->id = ids[i];
      translator->title = titles[i];
      translator->translations.insert("__TRANSLATION-SAVE-AS__", ids[i]);
      offered.append(translator);
    }
  }
  // The plugin owns its translators, and the list holds bare pointers, so they are deleted one by
  // one here.
  ~Languages() override {
    for (FX::FXint i = 0; i < offered.no(); i++) delete offered[i];
  }
  // Lends the pointers without giving them away: a caller must not delete them or use them after
  // the plugin is gone.
  void getSupportedLanguages(FX::FXObjectListOf<Korvane::Plugin::InvoiceTranslator>* list) override {
    for (FX::FXint i = 0; i < offered.no(); i++) list->append(offered[i]);
  }
  FX::FXObjectListOf<Korvane::Plugin::InvoiceTranslator> offered;
};

// Partner 2 is the well-equipped buyer of these tests, with a language and two accounts. Partner 3
// has neither, so picking it after partner 2 shows what is reset and what stays.
class EditorTargetsTest : public EditorWindowTest {
public:
  void SetUp() override {
    EditorWindowTest::SetUp();
    // A skip in the base SetUp returns only from that function, so without this check the rest
    // would run for a test that is already skipped.
    if (IsSkipped()) return;
    start();
    // The buyer pays in cash, reads English and keeps a forint and a euro account.
    sql("update t_partner set language='en', bankaccount='11773016-11111111' where t_partner_id=2;");
    // Currency 1 is the forint and 2 the euro, the same ids that invoice->currencyId carries. The
    // forint number repeats the one on the partner's own row.
    sql("insert into t_bankaccount (t_partner_1, bankaccount, t_currency_1, memo) values "
        "(2, '11773016-11111111', 1, 'Forint'), (2, '11773016-22222222', 2, 'Euró');");
    sql("insert into t_partner (t_partner_id, active, buyer, name, zip, city, placename, housenumber, t_placetype_1, "
        "taxnr, t_country_1) values (3, 1, 1, 'Másik Zrt.', '6720', 'Szeged', 'Tisza', '9', 1, '33333333-2-06', 1);");
    TestPlugin* plugin = new TestPlugin(&app(), "languages");
    // The module is in place before the plugin joins the application, so an editor opened later
    // finds both languages.
    plugin->modules.append(new Languages(plugin));
    app().plugins.append(plugin);
    // Comes after the inserts, so that a count of the partner rows includes partner 3.
    app().settings->setPartnerCount();
  }

  // One key typed into the name search: the field then holds `text`.
  void typeName(PartnerPanel* panel, const char* text) {
    // Replays a keystroke in the order the combo would see it: press, changed text, release. The
    // event always carries the letter a, whatever text is set, because the new content is put
    // straight into the field between the two messages.
    Korvane::DBSmartCombo* combo = panel->getnameInput();
    FX::FXEvent key{};
    key.code = KEY_a;
    key.text = "a";
    combo->handle(combo->getTextField(), FXSEL(FX::SEL_KEYPRESS, FXExt::FXSmartCombo::ID_TEXT), &key);
    combo->getTextField()->setText(text);
    combo->handle(combo->getTextField(), FXSEL(FX::SEL_KEYRELEASE, FXExt::FXSmartCombo::ID_TEXT), &key);
    runEvents();
  }
};

// Follows one buyer from the pick through payment, rounding, language, bank accounts and the
// folded header, then replaces it with a partner that has less data. The steps build on each
// other, so their order matters.
TEST_F(EditorTargetsTest, ABuyerPickedByNameIsCopiedFromItsRowWithItsPaymentAccountAndLanguage) {
  InvoiceDataWindow* editor = openNew(101);
  Invoice* invoice = editor->getInvoice();
  // The plugin supplies two of the three; the remaining one stands at index 0, which makes English
  // index 1 below.
  EXPECT_EQ(3, editor->getLanguages().no());
  pickPartner(editor->getBuyerPanel(), "Vevő", "2");
  const Korvane::Partner* buyer = invoice->buyer;
  EXPECT_EQ(2, buyer->getId());
  // The expected text is read from the row itself, so the check compares the copy with the
  // catalogue and not with literals that could drift from the test data.
  EXPECT_EQ(query("select name||'|'||zip||'|'||city||'|'||placename||'|'||housenumber||'|'||taxnr from t_partner "
                  "where t_partner_id=2"),
            str(buyer->name + "|" + buyer->zip + "|" + buyer->city + "|" + buyer->placename + "|" + buyer->housenumber +
                "|" + buyer->taxnr));
  EXPECT_EQ("Készpénz", str(invoice->payment));
  EXPECT_EQ(3, invoice->paymentId);
  EXPECT_EQ(Invoice::ROUND_FIVE, invoice->roundType);  // cash in forint
  EXPECT_EQ(0, invoice->paymentDelay);
  EXPECT_EQ(1, editor->getSelectedLanguage());  // English
  EXPECT_EQ("11773016-11111111", str(buyer->bankaccount));
  // Two accounts: the combo, with the forint account first.
  DBComboBox* accounts = editor->getBuyerPanel()->getbankaccountCombo();
  EXPECT_TRUE(accounts->shown());
  EXPECT_FALSE(editor->getBuyerPanel()->getbankaccountInput()->shown());
  // Entry 0 holds the bare number now in use, and the entries after it offer the accounts with
  // their memo in front. Choosing one of those therefore changes the text of entry 0 too, as
  // checked further down.
  EXPECT_EQ("11773016-11111111", str(accounts->getItemText(0)));
  EXPECT_EQ("Euró: 11773016-22222222", str(accounts->getItemText(2)));
  // The open-partner button shows once a stored partner is named.
  EXPECT_TRUE(editor->getBuyerPanel()->getActorButton()->shown());
  // The folded header shows the parties as they are when it folds.
  EXPECT_EQ(std::string::npos, str(editor->getInfoPanel()->getTitleLabel()->getText()).find("Vevő Bt."));
  // The second TRUE makes the button notify its target; without it the state would change but the
  // panel would not fold.
  editor->getInfoPanel()->getToggle()->setState(TRUE, TRUE);
  runEvents();
  EXPECT_EQ("Saját Kft. » Vevő Bt.", str(editor->getInfoPanel()->getTitleLabel()->getText()));
  EXPECT_EQ("Készpénz", str(editor->getInfoPanel()->getValueLabel(3)->getText()));
  // Relies on the order of the child windows: the toggle, then the full header, then the folded
  // title. Folding swaps which of the last two is shown.
  FX::FXWindow* header = editor->getInfoPanel()->getToggle()->getNext();
  EXPECT_FALSE(header->shown());
  EXPECT_TRUE(header->getNext()->shown());
  editor->getInfoPanel()->getToggle()->setState(FALSE, TRUE);
  runEvents();
  EXPECT_TRUE(header->shown());

  // Choosing the euro line puts only its number into the copy.
  accounts->setCurrentItem(2, TRUE);
  runEvents();
  EXPECT_EQ("11773016-22222222", str(buyer->bankaccount));
  EXPECT_EQ("11773016-22222222", str(accounts->getItemText(0)));
  // In euro the copy takes its euro account.
  choose(editor->getCurrencyCombo(), "EUR");
  EXPECT_EQ("EUR", str(invoice->currency));
  EXPECT_EQ("11773016-22222222", str(buyer->bankaccount));

  // After the user picked a language, a partner no longer changes it.
  editor->handle(nullptr, FXSEL(FX::SEL_COMMAND, InvoiceDataWindow::ID_CHANGE_TRANSLATOR), nullptr);
  // German is given to partner 3 after that choice, so index 1 surviving the next pick shows that
  // the partner's language was passed over.
  sql("update t_partner set language='de' where t_partner_id=3;");
  pickPartner(editor->getBuyerPanel(), "Másik", "3");
  EXPECT_EQ(3, invoice->buyer->getId());
  EXPECT_EQ(1, editor->getSelectedLanguage());
  // Partner 3 has no rows in t_bankaccount, so the plain input replaces the combo. The width check
  // makes sure it is laid out at a usable size and not merely marked as shown.
  EXPECT_TRUE(editor->getBuyerPanel()->getbankaccountInput()->shown());
  EXPECT_LT(300, editor->getBuyerPanel()->getbankaccountInput()->getWidth());
  screenshot(window, "editor-buyer-picked");
}

// Lines taken from delivery notes belong to one partner, so reloading the partner removes them
// while entered lines stay. Typing another name then cuts the link to the catalogue but keeps the
// address and tax number.
TEST_F(EditorTargetsTest, TypingOverAPickedBuyerMakesANewPartnerAndDropsItsDeliveryLines) {
  const int note = stored(451, 2);
  // The draft's second line must point at a real line of the delivery note, so the id of its first
  // stored line is looked up.
  const std::string noteLine = query("select min(t_invoiceitem_id) from t_invoiceitem where t_invoice_1=" +
                                     std::to_string(note));
  const int draft = stored(101, 1, [&](Invoice& invoice) {
    InvoiceItem* line = new InvoiceItem(&invoice);
    line->setName("Szállított");
    line->setQuantity(dec("1"));
    line->sourceType = InvoiceItem::SOURCE_DELIVERY;
    line->setInvoiceItem(FX::FXIntVal(noteLine.c_str()));
    invoice.addInvoiceItem(line);
  });
  InvoiceDataWindow* editor = openStored(draft);
  Invoice* invoice = editor->getInvoice();
  ASSERT_EQ(2, invoice->items.no());
  // Read before the partner is picked, because the row is gone afterwards and its id is what the
  // table must report as deleted.
  const int deliveryId = FX::FXIntVal(editor->getItemTable()->getRowText(1));

  // The same partner with the catalogue's own data: reloaded, its delivery lines go.
  pickPartner(editor->getBuyerPanel(), "Vevő", "2");
  EXPECT_EQ(1, invoice->items.no());
  EXPECT_EQ(std::vector<int>{deliveryId}, editor->getItemTable()->getDeletedLineIds());

  typeName(editor->getBuyerPanel(), "Vevő Bt. fióktelep");
  // Id 0 marks a buyer that is no longer a catalogue partner; the button that opens the partner
  // disappears with it.
  EXPECT_EQ(0, invoice->buyer->getId());
  EXPECT_EQ("Vevő Bt. fióktelep", str(invoice->buyer->name));
  EXPECT_EQ("Győr", str(invoice->buyer->city));
  EXPECT_EQ("22222222-1-08", str(invoice->buyer->taxnr));
  EXPECT_FALSE(editor->getBuyerPanel()->getActorButton()->shown());
  // Further keys reload nothing.
  typeName(editor->getBuyerPanel(), "Vevő Bt. fióktelepe");
  EXPECT_EQ("Győr", str(invoice->buyer->city));
  EXPECT_EQ(1, invoice->items.no());
  expectRowsShowLines(editor);
}

// The copy on a document is not silently refreshed. Once the catalogue row differs from it,
// picking the same partner again leaves the copy as it was.
TEST_F(EditorTargetsTest, APickedPartnerWhoseCatalogueDataChangedLeavesTheCopyAlone) {
  InvoiceDataWindow* editor = openNew(101);
  pickPartner(editor->getBuyerPanel(), "Vevő", "2");
  sql("update t_partner set zip='9001' where t_partner_id=2;");
  pickPartner(editor->getBuyerPanel(), "Vevő", "2");
  EXPECT_EQ("9000", str(editor->getInvoice()->buyer->zip));
  // A storno never takes the partner's payment mode.
  InvoiceDataWindow* storno = openNew(102);
  pickPartner(storno->getBuyerPanel(), "Vevő", "2");
  EXPECT_EQ(2, storno->getInvoice()->buyer->getId());
  EXPECT_NE("Készpénz", str(storno->getInvoice()->payment));
}

TEST_F(EditorTargetsTest, TheCurrencyIsConvertedOrHeldWhileLinesComeFromOtherDocuments) {
  // A row gives the currency after choosing euro, the wish kept in previousCurrency, and the price
  // of a line that began at 100 forints. 100 / 293 is 0.34129..., and the expected 0.3412 is cut
  // at four decimals, not rounded.
  struct Case { int status; bool deliveryLine; const char* currency; const char* wanted; const char* price; };
  const Case cases[] = {
    {101, false, "EUR", "", "0.3412"},  // 100 forints at 293 per euro
    {101, true, "HUF", "EUR", "100"},
    {104, true, "EUR", "", "0.3412"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    InvoiceDataWindow* editor = openNew(c.status);
    Invoice* invoice = editor->getInvoice();
    // A new document of some statuses may already have a line. That one is used if present, so the
    // price checked is that of the first line in either case.
    InvoiceItem* line = invoice->items.no() > 0 ? invoice->items[0] : new InvoiceItem(invoice);
    if (invoice->items.no() == 0) invoice->addInvoiceItem(line);
    line->setItemPrice(dec("100"));
    line->basePrice = dec("100");
    line->basePriceCurrency = "HUF";
    // The same delivery line has different effects: it holds a 101 in forint but does not stop a
    // 104 from being converted.
    if (c.deliveryLine) {
      InvoiceItem* delivered = new InvoiceItem(invoice);
      delivered->sourceType = InvoiceItem::SOURCE_DELIVERY;
      invoice->addInvoiceItem(delivered);
    }
    choose(editor->getCurrencyCombo(), "EUR");
    EXPECT_EQ(c.currency, str(invoice->currency));
    EXPECT_EQ(c.wanted, str(invoice->previousCurrency));
    EXPECT_DEC(c.price, line->itemPrice);
    if (c.deliveryLine && c.status == 101) {
      // The combo shows the kept currency again; choosing it clears the wish.
      EXPECT_EQ("HUF", str(editor->getCurrencyCombo()->getText()));
      choose(editor->getCurrencyCombo(), "HUF");
      EXPECT_EQ("", str(invoice->previousCurrency));
    } else {
      // A conversion must bring the rate and the currency id along with the name, or the three
      // would describe different currencies.
      EXPECT_DEC("293", invoice->currencyRate);
      EXPECT_EQ(2, invoice->currencyId);
    }
    // Closes this editor and lets the close run through before the next case opens its own.
    editor->onClose();
    runEvents();
  }
}

// Goes through the header inputs one after another on a single document: payment, rounding, date
// and comment. Later steps rely on the currency being set back to forint.
TEST_F(EditorTargetsTest, HeaderInputsChangeTheDocumentAndTheirChangesRecalculate) {
  InvoiceDataWindow* editor = openNew(101);
  Invoice* invoice = editor->getInvoice();
  // Payment without a currency: only the delay follows.
  invoice->currency = "";
  // Kept for comparison, since without a currency there is nothing to base a rounding on and the
  // type must stay as it was.
  const Invoice::ROUND_TYPE round = invoice->roundType;
  choose(editor->getPaymentCombo(), "Csekk");
  EXPECT_EQ("Csekk", str(invoice->payment));
  EXPECT_EQ(4, invoice->paymentId);
  EXPECT_EQ(5, invoice->paymentDelay);
  EXPECT_EQ(round, invoice->roundType);
  invoice->currency = "HUF";
  choose(editor->getPaymentCombo(), "Készpénz");
  EXPECT_EQ(Invoice::ROUND_FIVE, invoice->roundType);

  // The round type recalculates: 101.27 pays 100 rounded to five.
  InvoiceItem* line = new InvoiceItem(invoice);
  // 79.74 with 27% VAT is 101.2698, so 101.27 in all, and rounding to whole forints leaves 101 to
  // pay.
  line->setItemPrice(dec("79.74"));
  line->setQuantity(dec("1"));
  line->setVATName("27%");
  invoice->addInvoiceItem(line);
  choose(editor->getRoundCombo(), "egész számra");
  EXPECT_EQ(Invoice::ROUND_INT, invoice->roundType);
  EXPECT_DEC("101", invoice->payable);
  // The single space is the text of the entry for no rounding, not an empty choice.
  choose(editor->getRoundCombo(), " ");
  EXPECT_EQ(Invoice::ROUND_NONE, invoice->roundType);

  // A typed date reaches the document; the strip is rebuilt then.
  FXExt::FXDateInput* created = editor->getCreatedInput();
  FX::FXEvent key{};
  key.code = KEY_0;
  created->getTextField()->setText("2024.03.20");
  // Setting the text alone does not tell the document; the key release is what makes the date
  // input report it.
  created->handle(created->getTextField(), FXSEL(FX::SEL_KEYRELEASE, FXExt::FXDateInput::ID_TEXT), &key);
  runEvents();
  EXPECT_EQ("2024.03.20", str(invoice->created));
  // Letters are kept as typed; the check reports them.
  created->getTextField()->setText("tegnap");
  created->handle(created->getTextField(), FXSEL(FX::SEL_KEYRELEASE, FXExt::FXDateInput::ID_TEXT), &key);
  runEvents();
  EXPECT_EQ("tegnap", str(invoice->created));
  editor->checkAll();
  bool reported = false;
  // The list may hold no rows for this editor and answer null, so the loop tests the pointer on
  // each pass. Message codes begin with the editor's own key.
  const auto* rows = window->getMessageList()->rowsOf(editor);
  for (FX::FXint i = 0; rows && i < rows->no(); i++)
    reported = reported || (*rows)[i]->getMessage()->code == editor->getMessageKey() + "CREATEDATE_FORMATERROR";
  EXPECT_TRUE(reported);

  // Each change of the comment proposes the delayed check.
  app().removeTimeout(editor, Korvane::DBForm::ID_CHECK);
  // The message passes its text through an untyped, non-const pointer, hence the cast.
  editor->getCommentBox()->handle(nullptr, FXSEL(FX::SEL_COMMAND, FX::FXText::ID_INSERT_STRING),
                                  const_cast<char*>("Köszönjük!"));
  runEvents();
  EXPECT_EQ("Köszönjük!", str(invoice->comment));
  EXPECT_TRUE(app().hasTimeout(editor, Korvane::DBForm::ID_CHECK));
}

TEST_F(EditorTargetsTest, PanelsCarryTheirTitlesAndTheCountryAndButtonsWork) {
  // 401 is the telling row: the seller is titled as supplier, yet the document is issued by the
  // owner.
  struct Case { int status; const char* seller; bool ownerSells; };
  const Case cases[] = {{101, "Eladó adatai", true}, {201, "Szállító adatai", false}, {401, "Szállító adatai", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    InvoiceDataWindow* editor = openNew(c.status);
    EXPECT_EQ(c.seller, str(editor->getSellerPanel()->getText()));
    EXPECT_EQ("Vevő adatai", str(editor->getBuyerPanel()->getText()));
    EXPECT_EQ(c.ownerSells, editor->isIssuedByOwner());
    editor->onClose();
    runEvents();
  }
  InvoiceDataWindow* editor = openNew(101);
  Korvane::Partner* buyer = editor->getInvoice()->buyer;
  choose(editor->getBuyerPanel()->getcountryCombo(), "Németország");
  EXPECT_EQ("DE", str(buyer->countrycode).substr(0, 2));
  EXPECT_GT(buyer->t_country_1, 1);
  // Writing the name straight into the partner bypasses the combo, so the command is sent by hand.
  // An empty name falls back to country 1, while an unknown one gives -1 and clears the code.
  buyer->countryname = "";
  editor->handle(nullptr, FXSEL(FX::SEL_COMMAND, InvoiceDataWindow::ID_BUYER_COUNTRY), nullptr);
  EXPECT_EQ(1, buyer->t_country_1);
  buyer->countryname = "Atlantisz";
  editor->handle(nullptr, FXSEL(FX::SEL_COMMAND, InvoiceDataWindow::ID_BUYER_COUNTRY), nullptr);
  EXPECT_EQ(-1, buyer->t_country_1);
  EXPECT_EQ("", str(buyer->countrycode));

  // The seller's button opens the owner's partner editor in the main window.
  editor->handle(editor->getSellerPanel()->getActorButton(), FXSEL(FX::SEL_COMMAND, InvoiceDataWindow::ID_SHOW_SELLER),
                 nullptr);
  runEvents();
  Korvane::PartnerDataWindow* partner = last<Korvane::PartnerDataWindow>();
  ASSERT_NE(nullptr, partner);
  EXPECT_EQ(1, partner->id);
}

TEST_F(EditorTargetsTest, SearchTextsWithQuotesPercentAndUnderscoreMatchLiterally) {
  // The names come in pairs that tell literal text from wildcards. Typing A_B must find one
  // partner; as a pattern the underscore would also match AxB.
  sql("insert into t_partner (t_partner_id, active, name) values (11, 1, 'A_B Kft.'), (12, 1, 'AxB Kft.'), "
      "(13, 1, '100% Bt.'), (14, 1, 'O''Neil Kft.');");
  sql("insert into t_product (t_product_id, active, name, price, t_measure_1, t_vatrate_1, t_currency_1) values "
      "(21, 1, 'Csavar_M6', 1, 9, 15, 1), (22, 1, 'CsavarXM6', 1, 9, 15, 1);");
  InvoiceDataWindow* editor = openNew(101);
  Korvane::DBSmartCombo* name = editor->getBuyerPanel()->getnameInput();
  struct Case { const char* typed; int hits; };
  // A bare % must find just the name that contains one. x% must find nothing, though as a pattern
  // it would match AxB, and the apostrophe would end the SQL string early if it were not escaped.
  const Case partners[] = {{"A_B", 1}, {"%", 1}, {"O'Neil", 1}, {"x%", 0}};
  for (const Case& c : partners) {
    SCOPED_TRACE(c.typed);
    name->setText(c.typed);
    EXPECT_EQ(c.hits, name->loadItems(false));
  }
  Korvane::PSSItemLoader catalogue(db(), -1);
  const Case items[] = {{"Csavar_", 1}, {"%M7", 0}};
  for (const Case& c : items) {
    SCOPED_TRACE(c.typed);
    // The loader hands over items that the caller has to delete, which the loop below does.
    FX::FXObjectListOf<FXExt::FXSmartListItem> found = catalogue.loadData(c.typed);
    EXPECT_EQ(c.hits, found.no());
    for (FX::FXint i = 0; i < found.no(); i++) delete found[i];
  }
}

// The rows go away after the editor has loaded them, in the order of use: partner 2 and the euro
// first, then partner 3. The document must go on with its copied values.
TEST_F(EditorTargetsTest, RowsDeletedWhileTheEditorIsOpenLeaveTheDocumentItsValues) {
  InvoiceDataWindow* editor = openNew(101);
  Invoice* invoice = editor->getInvoice();
  pickPartner(editor->getBuyerPanel(), "Vevő", "2");
  choose(editor->getCurrencyCombo(), "EUR");
  sql("delete from t_partner where t_partner_id=2;");
  sql("delete from t_currency where t_currency_id=2;");
  pickPartner(editor->getBuyerPanel(), "Másik", "3");
  sql("delete from t_partner where t_partner_id=3;");
  // The list still offers the partner it loaded before; picking it loads nothing.
  Korvane::DBSmartCombo* name = editor->getBuyerPanel()->getnameInput();
  // Sends the list's command again without a new search, so the handler meets an entry whose row
  // no longer exists.
  name->handle(name->getList(), FXSEL(FX::SEL_COMMAND, FXExt::FXSmartCombo::ID_LIST), nullptr);
  runEvents();
  EXPECT_EQ("Másik Zrt.", str(invoice->buyer->name));
  EXPECT_EQ("Szeged", str(invoice->buyer->city));
  EXPECT_EQ("EUR", str(invoice->currency));
  // Switching away and back shows that the euro can still be chosen by name after its row was
  // deleted.
  choose(editor->getCurrencyCombo(), "HUF");
  choose(editor->getCurrencyCombo(), "EUR");
  EXPECT_EQ("EUR", str(invoice->currency));
  // Calculating and checking must both run to the end with the rows missing, and the check must
  // leave at least one message for this editor.
  editor->calculateAll();
  editor->checkAll();
  const auto* rows = window->getMessageList()->rowsOf(editor);
  ASSERT_NE(nullptr, rows);
  EXPECT_GT(rows->no(), 0);
}

}
