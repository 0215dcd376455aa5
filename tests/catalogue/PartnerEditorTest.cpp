/*
 * Drives the partner editor through its widgets and judges it by what the user and the database
 * get to see: messages, message boxes, clipboard contents and stored rows. The fixture runs a
 * local HTTP server that plays the tax lists, and a gate in its handler can hold the answers back,
 * so that a test can act while a tax number check is still running. The handler reads the listed
 * path and the status from the fixture, so a test sets these before it presses the check button. A
 * small X client reads the clipboard from outside the toolkit.
 */
#include "Address.h"
#include "BankAccountWidget.h"
#include "CatalogueWindowTest.h"
#include "CatalogueWindows.h"
#include "DBComboBox.h"
#include "DBInput.h"
#include "Eventually.h"
#include "LocalHttpServer.h"
#include "Partner.h"
#include "PartnerCheckThread.h"
#include "Taxnumber.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <condition_variable>
#include <mutex>

using namespace KorvaneTest;
using Korvane::PartnerDataWindow;
using Korvane::TobrelWindow;

namespace {

const char* const VALID_PARTNER =
    "insert into t_partner (t_partner_id, name, zip, city, t_country_1, placename, t_placetype_1, housenumber, taxnr, "
    "bankaccount) values (12, 'Kiss Kft.', '1011', 'Budapest', 1, 'Fő', 1, '2', '12345676-1-41', '11773016-11111018');";

// A second X client reading the clipboard: what the editor hands over
// for `type`, as bytes.
class ClipboardReader {
public:
  // A null name makes Xlib take the display from the DISPLAY variable. If that fails the pointer
  // stays null, and read() uses it unchecked, so a caller asks ok() first.
  ClipboardReader() : display(XOpenDisplay(nullptr)) {
    // The answer to a selection request is an event sent to a window, so the reader needs one; it
    // is not mapped and stays invisible.
    if (display) window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  }
  ~ClipboardReader() {
    if (display) XCloseDisplay(display);
  }
  bool ok() const { return display != nullptr; }

  // `serve` lets the program answer; the loop ends with the answer's event.
  std::string read(const char* type, const std::function<void()>& serve) {
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom target = XInternAtom(display, type, False);
    // A property of its own per request, so that no answer is read for another.
    const Atom property = XInternAtom(display, ("KORVANE_TEST_" + std::to_string(++requests)).c_str(), False);
    // Asks the clipboard's owner to convert its contents to the target and to leave the result in
    // the property on this window. The owner is the program under test, in the same process, so
    // nothing comes back until serve() has run its events.
    XConvertSelection(display, clipboard, target, property, window, CurrentTime);
    XFlush(display);
    XEvent event;
    // Each round lets the program work and then looks for the answer without blocking; a blocking
    // wait would hold up the very code that has to answer.
    const bool answered = eventually([&] {
      serve();
      // A late answer to an earlier request for another type is taken off the queue and dropped,
      // since its target differs.
      return XCheckTypedWindowEvent(display, window, SelectionNotify, &event) && event.xselection.target == target;
    });
    if (!answered || event.xselection.property == None) return "<none>";
    Atom actual;
    int format;
    unsigned long count, after;
    unsigned char* bytes = nullptr;
    // Reads at most 1 << 20 units of 32 bits, that is 4 MiB; True deletes the property after a
    // complete read.
    XGetWindowProperty(display, window, property, 0, 1 << 20, True, AnyPropertyType, &actual, &format, &count, &after,
                       &bytes);
    // The count is in items of format bits, not in bytes: 3 items of format 16 make 6 bytes. The
    // explicit length keeps the zero bytes inside UTF-16 text.
    std::string content(reinterpret_cast<char*>(bytes), count * size_t(format / 8));
    XFree(bytes);
    return content;
  }

private:
  Display* display;
  Window window = 0;
  int requests = 0;
};

// Holds the stand-in's answers back until the test lets them go.
struct Gate {
  std::mutex lock;
  // Serves two waits, the handler's for open and the test's for arrived, so a change wakes all
  // waiters and each looks at its own predicate.
  std::condition_variable changed;
  bool open = true;
  int arrived = 0;

  // The arrival is counted before the wait, so a test learns of the request while its answer is
  // still held. With the gate open the wait returns at once, so close() has to come before the
  // request.
  void pass() {
    std::unique_lock<std::mutex> hold(lock);
    arrived++;
    changed.notify_all();
    changed.wait(hold, [this] { return open; });
  }
  void close() {
    std::lock_guard<std::mutex> hold(lock);
    open = false;
  }
  void release() {
    std::lock_guard<std::mutex> hold(lock);
    open = true;
    changed.notify_all();
  }
  // The count is not reset, so this returns at once if a request came earlier in the same test,
  // even one that passed an open gate.
  void waitForRequest() {
    std::unique_lock<std::mutex> hold(lock);
    changed.wait(hold, [this] { return arrived > 0; });
  }
};

// Partner editor tests with the tax lists answered locally. Members are built in order and
// destroyed in reverse: the gate, the path and the status stand before the server, whose handler
// uses them, and so outlive it.
class PartnerEditorTest : public CatalogueWindowTest {
protected:
  Gate gate;
  std::string listed;  // the list path that names the number
  int status = 200;
  LocalHttpServer lists{[this](const HttpRequest& request) {
    gate.pass();
    HttpResponse answer;
    answer.status = status;
    // An empty prefix would match every path, so until a test names a list the answers say that
    // nothing was found.
    if (!listed.empty() && request.target.compare(0, listed.size(), listed) == 0)
      answer.body = "found";
    else
      answer.body = "<html><body><p>Nincs tal\xE1lat</p></body></html>";
    return answer;
  }};

  // Both query addresses lead to the one server, which tells the lists apart by path. GoogleTest
  // builds the fixture before it calls SetUp(), so the settings are in place by then.
  PartnerEditorTest() {
    moreSettings = "TaxQueryAddress=" + lists.url("") + "\nTaxDebtorAddress=" + lists.url("") + "\n";
  }
  // A test that stops at a failed ASSERT may leave the gate closed with a request behind it.
  // Opening it first lets the handler finish before the base class tears down.
  void TearDown() override {
    gate.release();
    CatalogueWindowTest::TearDown();
  }

  PartnerDataWindow* openPartner(int id) { return openEditor<PartnerDataWindow>(TobrelWindow::ID_SHOW_PARTNER, id); }
  // TRUE as the second argument makes the box notify its target as a click would; without it the
  // editor would not hear of the change.
  void tick(FX::FXCheckButton* box, bool on) {
    box->setCheck(on, TRUE);
    runEvents();
  }
};

TEST_F(PartnerEditorTest, ANewPartnerStartsActiveWithoutRolesAndCannotBeSavedWithoutAName) {
  PartnerDataWindow* editor = openPartner(-1);
  // The key is made of the prefix PNR and the id, each followed by a dash, so id -1 gives
  // "PNR--1-". Message codes begin with it.
  EXPECT_EQ("PNR--1-", text(editor->getKey()));
  EXPECT_TRUE(editor->getFlag(PartnerDataWindow::ACTIVE)->getCheck());
  EXPECT_FALSE(editor->getFlag(PartnerDataWindow::BUYER)->getCheck());
  EXPECT_FALSE(editor->getFlag(PartnerDataWindow::CONTRACTOR)->getCheck());
  EXPECT_FALSE(editor->getFlag(PartnerDataWindow::VENDOR)->getCheck());
  EXPECT_TRUE(editor->getFlag(PartnerDataWindow::VENDOR)->shown());
  EXPECT_EQ("Cégjegyzékszám:", text(editor->getRegistrationLabel()->getText()));
  EXPECT_EQ("[nincs]", text(editor->getSeatStreet()->getPlaceType()->getText()));
  EXPECT_EQ("Alapértelmezett", text(editor->getLanguageInput()->getText()));
  const std::vector<std::string> found = messagesOf(editor);
  ASSERT_FALSE(found.empty());
  // Reads as code, level and text. Level 1 blocks the save, level 0 is a warning that does not.
  EXPECT_EQ("PNR--1-PARTNER_NAME|1|A Partner Neve üres!", found[0]);
  const std::vector<std::string> filed = codes(editor);
  EXPECT_NE(filed.end(), std::find(filed.begin(), filed.end(), "PNR--1-PARTNER_ZIPCODE"));
  screenshot(editor, "PartnerDataWindowNew");

  ScriptedAnswers cancel({FX::MBOX_CLICKED_CANCEL});
  press(editor->getOkButton());
  ASSERT_EQ(1u, cancel.asked.size());
  EXPECT_EQ("Érvénytelen Partneradatok! (figyelmeztetés)", cancel.asked[0].caption);
  EXPECT_EQ("\nÍgy a Partner nem menthető!", cancel.asked[0].text);
  EXPECT_TRUE(isOpen(editor));
  ScriptedAnswers quit({FX::MBOX_CLICKED_QUIT});
  press(editor->getOkButton());
  EXPECT_FALSE(isOpen(editor));
  EXPECT_TRUE(messagesOf(editor).empty());
  EXPECT_EQ("0", value("select count(*) from t_partner"));
}

TEST_F(PartnerEditorTest, APartnerWithABankAccountIsCreatedThenEdited) {
  PartnerDataWindow* editor = openPartner(-1);
  fillValidPartner(editor);
  type(editor->getTextInput(PartnerDataWindow::PHONE), "+36 1 234 5678");
  choose(editor->getPaymentInput(), "Átutalás");
  tick(editor->getFlag(PartnerDataWindow::BUYER), true);
  checkNow(editor);
  // The streamed part is evaluated only when the expectation fails, so index 0 is not read from an
  // empty list.
  EXPECT_TRUE(messagesOf(editor).empty()) << messagesOf(editor)[0];
  EXPECT_EQ("HU", text(editor->getPartner()->countrycode));
  screenshot(editor, "PartnerDataWindowFilled");
  press(editor->getOkButton());
  EXPECT_FALSE(isOpen(editor));
  const std::string user = text(FX::FXSystem::currentUserName());
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"Kiss Kft.", "1011", "Budapest", "1", "Fő", "1", "2",
                                                    PARTNER_TAX_NUMBER, PARTNER_ACCOUNT, "2", "1", "1", "0", user}}),
            rows("select name, zip, city, t_country_1, placename, t_placetype_1, housenumber, taxnr, bankaccount, "
                 "t_payment_1, buyer, active, contractor, user from t_partner"));
  const std::string id = value("select t_partner_id from t_partner");
  EXPECT_EQ((std::vector<std::vector<std::string>>{{id, PARTNER_ACCOUNT}}),
            rows("select t_partner_1, bankaccount from t_bankaccount"));

  PartnerDataWindow* stored = openPartner(std::stoi(id));
  EXPECT_EQ("Kiss Kft.", text(stored->getTitle()));
  EXPECT_EQ("Kiss Kft.", text(stored->getNameInput()->getText()));
  EXPECT_EQ("Magyarország", text(stored->getSeat()->getCountry()->getText()));
  EXPECT_EQ("utca", text(stored->getSeatStreet()->getPlaceType()->getText()));
  EXPECT_EQ("Átutalás", text(stored->getPaymentInput()->getText()));
  EXPECT_EQ(PARTNER_ACCOUNT, text(stored->getBankAccount()->getbankaccountInput()->getText()));
  EXPECT_TRUE(stored->getFlag(PartnerDataWindow::BUYER)->getCheck());
  type(stored->getTextInput(PartnerDataWindow::EMAIL), "iroda@kiss.hu");
  type(stored->getBankAccount()->getbankaccountInput(), "HU42117730161111101800000000");
  press(stored->getOkButton());
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"iroda@kiss.hu", "HU42117730161111101800000000"}}),
            rows("select email, bankaccount from t_partner"));
  // The edit replaces the account row: the whole table is compared, so an old row left beside the
  // new one would fail here.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"HU42117730161111101800000000"}}),
            rows("select bankaccount from t_bankaccount"));
}

TEST_F(PartnerEditorTest, TheChecksRepairsFocusTheirFieldsAndRepairAsAsked) {
  PartnerDataWindow* editor = openPartner(-1);
  fillValidPartner(editor);
  type(editor->getNameInput(), "Kovács János ev");
  checkNow(editor);
  Korvane::Message* sole = messageOf(editor, "PARTNER_ENTREPRENEUR");
  ASSERT_NE(nullptr, sole);
  EXPECT_EQ(0u, sole->level);
  sole->focusEvent->execute(sole, -1);
  // In FOX a parent knows which of its children has the focus, so the box is compared with its
  // parent's focus child.
  EXPECT_EQ(editor->getFlag(PartnerDataWindow::ENTREPRENEUR), editor->getFlag(PartnerDataWindow::ENTREPRENEUR)->getParent()->getFocus());
  sole->repairEvent->execute(sole, -1);
  runEvents();
  EXPECT_EQ(1, editor->getPartner()->entrepreneur);
  EXPECT_TRUE(editor->getFlag(PartnerDataWindow::ENTREPRENEUR)->getCheck());
  EXPECT_EQ("Nyilvántartási szám:", text(editor->getRegistrationLabel()->getText()));
  checkNow(editor);
  EXPECT_EQ(nullptr, messageOf(editor, "PARTNER_ENTREPRENEUR"));

  // The opposite case: the flag is on now but the name lacks the words. That is an error of level
  // 1, and the repair appends them to the name.
  type(editor->getNameInput(), "Kovács és Társa Kft.");
  checkNow(editor);
  Korvane::Message* company = messageOf(editor, "PARTNER_EPNAME");
  ASSERT_NE(nullptr, company);
  EXPECT_EQ(1u, company->level);
  company->repairEvent->execute(company, -1);
  runEvents();
  EXPECT_EQ("Kovács és Társa Kft. egyéni vállalkozó", text(editor->getNameInput()->getText()));

  // An EU number of another country brings that country in.
  type(editor->getTaxnumber()->getEUTaxnumber(), "DE123456789");
  checkNow(editor);
  Korvane::Message* country = messageOf(editor, "PARTNER_COUNTRYEUTAXNR");
  ASSERT_NE(nullptr, country);
  country->repairEvent->execute(country, -1);
  runEvents();
  EXPECT_EQ("DE", text(editor->getPartner()->countrycode));
  EXPECT_EQ(value("select t_country_id from t_country where countrycode='DE'"),
            std::to_string(editor->getPartner()->t_country_1));
  EXPECT_EQ("Németország", text(editor->getSeat()->getCountry()->getText()));
  checkNow(editor);
  EXPECT_EQ(nullptr, messageOf(editor, "PARTNER_COUNTRYEUTAXNR"));
  // A Greek number is "EL".
  choose(editor->getSeat()->getCountry(), "Görögország");
  type(editor->getTaxnumber()->getEUTaxnumber(), "EL123456789");
  checkNow(editor);
  // The tax prefix of Greece is EL but its country code is GR, so comparing the two as they stand
  // would raise a false message.
  EXPECT_EQ("GR", text(editor->getPartner()->countrycode));
  EXPECT_EQ(nullptr, messageOf(editor, "PARTNER_COUNTRYEUTAXNR"));
}

TEST_F(PartnerEditorTest, ASeatAddressChangeChecksAtOnceAndAStoredBankTextWithACommaBlocksTheSave) {
  PartnerDataWindow* editor = openPartner(-1);
  fillValidPartner(editor);
  checkNow(editor);
  EXPECT_TRUE(messagesOf(editor).empty());
  // No pause: the address summary changed.
  type(editor->getSeat()->getZip(), "101");
  EXPECT_EQ((std::vector<std::string>{"PNR--1-PARTNER_ZIPCODE"}), codes(editor));
  // The same 101 draws no message once the country is Austria, so the zip code rule depends on the
  // country chosen.
  choose(editor->getSeat()->getCountry(), "Ausztria");
  EXPECT_EQ("AT", text(editor->getPartner()->countrycode));
  EXPECT_EQ(value("select t_country_id from t_country where countrycode='AT'"), std::to_string(editor->getPartner()->t_country_1));
  EXPECT_EQ(std::vector<std::string>{}, codes(editor));

  type(editor->getBankAccount()->getbankaccountInput(), std::string(PARTNER_ACCOUNT) + "," + PARTNER_ACCOUNT);
  checkNow(editor);
  EXPECT_EQ(1u, messageOf(editor, "PARTNER_MULTIPLEBANKACCOUNT")->level);
  ScriptedAnswers cancel({FX::MBOX_CLICKED_CANCEL});
  press(editor->getOkButton());
  EXPECT_TRUE(cancel.allAnswered());
  EXPECT_TRUE(isOpen(editor));
  // Warnings alone never block.
  type(editor->getBankAccount()->getbankaccountInput(), "");
  checkNow(editor);
  EXPECT_EQ(0u, messageOf(editor, "PARTNER_BANKACCOUNT")->level);
  ScriptedAnswers none;
  press(editor->getOkButton());
  EXPECT_TRUE(none.asked.empty());
  EXPECT_FALSE(isOpen(editor));
  EXPECT_EQ("1", value("select count(*) from t_partner"));
}

TEST_F(PartnerEditorTest, TheAddressAndAllDataGoToTheClipboardForASecondClient) {
  PartnerDataWindow* editor = openPartner(-1);
  type(editor->getNameInput(), "Kiss Kft.");
  type(editor->getTextInput(PartnerDataWindow::PHONE), " 06 1 111 2222 ");
  // Name and phone are the sole entries in either form, the phone without its outer blanks. The
  // other fields give neither a line nor an empty column.
  struct Case { FX::FXSelector command; const char* copied; } cases[] = {
    {PartnerDataWindow::ID_COPY_ALL_TEXT, "Név: Kiss Kft.\nTelefonszám: 06 1 111 2222\n"},
    {PartnerDataWindow::ID_COPY_ALL_CSV, "Kiss Kft.\t06 1 111 2222\t"},
  };
  for (const Case& c : cases) {
    editor->handle(editor, FXSEL(FX::SEL_COMMAND, c.command), nullptr);
    EXPECT_EQ(c.copied, text(editor->getClipboardText()));
  }
  type(editor->getSeat()->getZip(), "1011");
  type(editor->getSeat()->getCity(), "Budapest");
  choose(editor->getSeat()->getCountry(), "Magyarország");
  type(editor->getSeatStreet()->getPlaceName(), "Árpád");
  choose(editor->getSeatStreet()->getPlaceType(), "út");
  type(editor->getSeatStreet()->getHouseNumber(), "5");
  // Without a mailing address the seat is copied.
  editor->handle(editor, FXSEL(FX::SEL_COMMAND, PartnerDataWindow::ID_COPY_MAILING_ADDRESS), nullptr);
  const std::string seat = text(editor->getClipboardText());
  EXPECT_EQ(0u, seat.find("1011 Budapest, Magyarország Árpád út 5")) << seat;
  editor->handle(editor, FXSEL(FX::SEL_COMMAND, PartnerDataWindow::ID_COPY_TO_MAILING), nullptr);
  runEvents();
  EXPECT_EQ("Kiss Kft.", text(editor->getMailingName()->getText()));
  EXPECT_EQ("Budapest", text(editor->getMailing()->getCity()->getText()));
  EXPECT_EQ("út", text(editor->getMailingStreet()->getPlaceType()->getText()));
  // The city alone is changed, so "Érd" in the next copy shows that a mailing address, once
  // filled, is taken in place of the seat.
  type(editor->getMailing()->getCity(), "Érd");
  editor->handle(editor, FXSEL(FX::SEL_COMMAND, PartnerDataWindow::ID_COPY_MAILING_ADDRESS), nullptr);
  EXPECT_EQ(0u, text(editor->getClipboardText()).find("1011 Érd, Magyarország Árpád út 5"));

  // A second client reads every offered type; text outside the code page still converts.
  type(editor->getNameInput(), "Tűzőgép 日本");
  type(editor->getTextInput(PartnerDataWindow::PHONE), "");
  editor->handle(editor, FXSEL(FX::SEL_COMMAND, PartnerDataWindow::ID_COPY_ALL_CSV), nullptr);
  const std::string all = text(editor->getClipboardText());
  ASSERT_EQ(0u, all.find("Tűzőgép 日本\t"));
  ClipboardReader reader;
  ASSERT_TRUE(reader.ok());
  auto serve = [this] { runEvents(); };
  EXPECT_EQ(all, reader.read("UTF8_STRING", serve));
  // In Latin-2 ű is FB, ő is F5 and é is E9. The two Japanese characters have no code there, so
  // the comparison stops at the blank before them.
  const std::string latin2 = reader.read("STRING", serve);
  EXPECT_EQ(0u, latin2.find("T\xFBz\xF5g\xE9p ")) << latin2;
  EXPECT_EQ(latin2, reader.read("text/plain", serve));
  const std::string wide = reader.read("text/utf16", serve);
  // UTF-16 with the low byte first: T is 54 00, ű (U+0171) is 71 01, written here as q and 01, and
  // z is 7A 00. The length is given because the literal holds zero bytes.
  EXPECT_EQ(std::string("T\0q\x01z\0", 6), wide.substr(0, 6));
  EXPECT_EQ("<none>", reader.read("image/png", serve));
}

TEST_F(PartnerEditorTest, TheTaxNumberCheckRunsAloneAndHoldsTheWindowUntilItEnds) {
  run(VALID_PARTNER);
  listed = "/nagy_adotartozas/";
  PartnerDataWindow* editor = openPartner(12);
  gate.close();
  press(editor->getCheckButton());
  Korvane::PartnerCheckThread* thread = editor->getCheckThread();
  ASSERT_NE(nullptr, thread);
  gate.waitForRequest();
  // Meanwhile a second press, OK, Mégsem and the close command do nothing.
  press(editor->getCheckButton());
  EXPECT_EQ(thread, editor->getCheckThread());
  press(editor->getOkButton());
  press(editor->getCancelButton());
  editor->handle(window->mdiClient, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_MDI_CLOSE), nullptr);
  runEvents();
  EXPECT_TRUE(isOpen(editor));
  gate.release();
  // The thread is joined before the events run, so that whatever it left for the window is there
  // to be handled in this pass.
  thread->join();
  runEvents();
  Korvane::Message* debtor = messageOf(editor, "PARTNER_TAXNRCHECK_12_DEBTOR");
  ASSERT_NE(nullptr, debtor);
  EXPECT_EQ(0u, debtor->level);
  EXPECT_EQ("A partner adószáma (12345676-1-41) szerepel a következő NAV adatbázisban: \n   A cég jelentős tartozással "
            "rendelkezik az NAV felé!",
            text(debtor->text));
  EXPECT_EQ("Partner adatai: Adószám\n12345676-1-41", text(debtor->location));
  // OK leaves the check's findings; the window's end takes them.
  press(editor->getOkButton());
  EXPECT_FALSE(isOpen(editor));
  EXPECT_TRUE(messagesOf(editor).empty());

  // A list that fails says so; the editor stays usable.
  status = 500;
  editor = openPartner(12);
  ScriptedAnswers boxes({FX::MBOX_CLICKED_OK, FX::MBOX_CLICKED_OK, FX::MBOX_CLICKED_OK, FX::MBOX_CLICKED_OK});
  press(editor->getCheckButton());
  editor->getCheckThread()->join();
  runEvents();
  EXPECT_EQ((std::vector<std::string>{"Törölt adószámok lekérése sikertelen", "Felfüggesztett adószámok lekérése sikertelen",
                                      "Végrehajtás alatt álló adószámok lekérése sikertelen",
                                      "Tartozással rendelkező cégek adószámának lekérése sikertelen"}),
            boxes.captions());
  EXPECT_EQ(editor, boxes.asked[0].owner);
  press(editor->getCancelButton());
  EXPECT_FALSE(isOpen(editor));
}

TEST_F(PartnerEditorTest, AnEditorDestroyedDuringTheCheckWaitsForItAndGetsNoLateMessage) {
  run(VALID_PARTNER);
  listed = "/nagy_adotartozas/";
  PartnerDataWindow* editor = openPartner(12);
  gate.close();
  press(editor->getCheckButton());
  gate.waitForRequest();
  ASSERT_TRUE(editor->getCheckThread()->running());
  // The order matters: the destructor waits for the thread and the thread waits for its answer, so
  // deleting with the gate closed would hang the test.
  gate.release();
  delete editor;
  runEvents();
  EXPECT_TRUE(messagesOf(editor).empty());
  EXPECT_EQ(nullptr, last<PartnerDataWindow>());
}

TEST_F(PartnerEditorTest, ARefusedSaveStoresNothingAndKeepsTheNewPartner) {
  PartnerDataWindow* editor = openPartner(-1);
  fillValidPartner(editor);
  // The trigger refuses the bank account, not the partner, so the empty t_partner below means that
  // no partner is kept without its account. SQLite's abort undoes just the failing statement; the
  // rest is for the save to roll back.
  run("create trigger refuse before insert on t_bankaccount begin select raise(abort, 'refused'); end;");
  EXPECT_EQ((std::vector<std::string>{"Mentési hiba"}), pressRefused(editor->getOkButton()));
  EXPECT_TRUE(isOpen(editor));
  // Id -1 still marks the partner as new, so the second OK inserts it instead of updating a row
  // that does not exist.
  EXPECT_EQ(-1, editor->getPartner()->getId());
  EXPECT_EQ("0", value("select count(*) from t_partner"));
  run("drop trigger refuse");
  press(editor->getOkButton());
  EXPECT_FALSE(isOpen(editor));
  EXPECT_EQ("1", value("select count(*) from t_partner"));
  EXPECT_EQ(value("select t_partner_id from t_partner"), value("select t_partner_1 from t_bankaccount"));
}

TEST_F(PartnerEditorTest, WithAnOwnCompanyTheSellerBoxShowsOnlyForIt) {
  run("insert into t_partner (t_partner_id, name, vendor, active) values (1, 'Saját Kft.', 1, 1), (2, 'Vevő Bt.', 0, 1), "
      "(3, 'Régi Saját Kft.', 1, 0);");
  // Partner 1 alone shows and ticks the box. Partner 3 is no longer active, so its box is hidden
  // and unticked although its stored vendor flag is 1.
  struct Case { int id; bool shown; bool ticked; } cases[] = {{1, true, true}, {2, false, false}, {3, false, false}, {-1, false, false}};
  for (const Case& c : cases) {
    PartnerDataWindow* editor = openPartner(c.id);
    EXPECT_EQ(c.shown, editor->getFlag(PartnerDataWindow::VENDOR)->shown()) << c.id;
    EXPECT_EQ(c.ticked, editor->getFlag(PartnerDataWindow::VENDOR)->getCheck() == TRUE) << c.id;
    press(editor->getCancelButton());
  }
  // The former own company keeps its flag when saved.
  PartnerDataWindow* former = openPartner(3);
  // An edit while the hidden box is unticked: vendor has to stay 1 rather than follow the box.
  type(former->getTextInput(PartnerDataWindow::PHONE), "1");
  EXPECT_EQ(1, former->getPartner()->vendor);
}

}
