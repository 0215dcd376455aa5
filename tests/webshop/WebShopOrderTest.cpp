#include "WebShopProgramSupport.h"

#include "EntityPlugin.h"
#include "EntityPluginProxy.h"
#include "FXCURL.h"
#include "Invoice.h"
#include "InvoiceSync.h"
#include "InvoiceXML.h"
#include "InvoiceXMLTestSupport.h"
#include "KilledChild.h"
#include "Invoice1Parser.h"
#include "NotificationWindow.h"
#include "Partner.h"
#include "SyncWithWebShopToolMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

using namespace KorvaneTest;
using Korvane::Invoice;
using Korvane::Plugin::WebShop::API::InvoiceSync;

namespace {

// One order as the program's XML writer writes a document, its shop id under
// "szamlainfo", the buyer named `buyer`.
std::string order(const std::string& shopId, const std::string& buyer, const std::string& kind = "normál") {
  // Built from a real document, so the orders follow the writer's format. The same content is used
  // each time; the id, the buyer and the kind tell orders apart.
  Invoice document(0);
  fillDocument(document);
  document.buyer->name = buyer.c_str();
  std::string xml = str(document.getXML());
  // Cuts off whatever precedes the document element, so that several orders can be joined in one
  // list. The space in the pattern keeps it from matching the list's own tag, <szamlak.
  xml = xml.substr(xml.find("<szamla "));
  // The namespace is declared on the element itself, so the insert does not depend on the
  // surrounding text. An empty shop id leaves the element out.
  if (!shopId.empty())
    xml.insert(xml.find("</szamlainfo>"), "<webshop:Id xmlns:webshop=\"urn:korvane:webshop\">" + shopId + "</webshop:Id>");
  // The +1 steps over the ">" of the match. The length is counted in bytes: "normál" takes 7, as á
  // has two in UTF-8. The written XML must contain >normál<.
  if (kind != "normál") xml.replace(xml.find(">normál<") + 1, std::string("normál").size(), kind);
  return xml;
}

// The answer of "orders/": the orders in one list whose partners are saved.
std::string orders(const std::vector<std::string>& each) {
  // The entries are joined as they stand, without a check, so a caller can also pass filler such
  // as a run of spaces.
  std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<szamlak xmlns=\"" +
                     std::string(Korvane::InvoiceXML::NAMESPACE) + "\" partnertment=\"1\">";
  for (const std::string& one : each) body += one;
  return body + "</szamlak>\n";
}

HttpResponse ordersAnswer(const std::vector<std::string>& each) { return answer(200, orders(each)); }

class WebShopOrderTest : public WebShopProgramTest {
protected:
  // As ASSERT_TRUE leaves only this helper, a test goes on after a failed login, with the failure
  // recorded.
  void startWithOrders() {
    startShop();
    shop->announce({"Order"});
    ASSERT_TRUE(login());
  }
  // The download and import as the tool menu runs it.
  void download() {
    // The constructor does the whole work, the request as well as the saving, so the object is
    // dropped right away.
    InvoiceSync sync(container()->getSession(), nullptr);
  }
  // One poll, as its timer fires; true once the poll has set the next timer (within 20 s).
  bool pollOnce() {
    // Hands the container the timeout message directly, so the test need not wait for the real
    // interval.
    container()->handle(container(), FXSEL(FX::SEL_TIMEOUT, ShopContainer::ID_CHECK_ORDER), nullptr);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // A new timer is the sign that the poll is finished. One still pending when the loop starts
    // would end it at once, which is why the tests remove the timer after each round.
    while (!program.app().hasTimeout(container(), ShopContainer::ID_CHECK_ORDER) &&
           std::chrono::steady_clock::now() < until)
      events();
    // Asked again, because the loop also ends at the deadline, and then the result is false.
    return program.app().hasTimeout(container(), ShopContainer::ID_CHECK_ORDER);
  }
  std::string savedOrders() {
    // Gives "id:buyer" pairs sorted by shop id, such as "W-1:Első Vevő,W-2:Második Vevő". The join
    // leaves out a shop row whose invoice is missing, so such a row shows as a gap.
    return query("select group_concat(w.webshopid || ':' || i.toname, ',') from (select * from t_webshopinvoice "
                 "order by webshopid) w join t_invoice i on i.t_invoice_id=w.t_invoice_1");
  }
  Korvane::NotificationWindow* notification() {
    // The cast is unchecked and relies on the name being used for this kind of window. A null
    // pointer stays null, which the tests read as "not shown".
    return static_cast<Korvane::NotificationWindow*>(program.app().notifications.find("WEBSHOP_NEW_ORDER"));
  }
  std::string history() {
    // The rows come in the order of their ids, joined by "|" because the dates contain commas.
    // group_concat skips NULL, so a missing time is written out as a word to keep its row visible.
    return query("select group_concat(coalesce(remotets, 'NULL'), '|') from (select remotets from t_webshopstate "
                 "where entity='Order' order by t_webshopstate_id)");
  }
};

}

// The first answer lists W-1 twice, so repeats are tested within one answer and, further down,
// across two.
TEST_F(WebShopOrderTest, OrdersOfA200AreSavedEachOnceWithTheirBuyersAndTheHistoryRow) {
  startWithOrders();
  // The shop's own time, which the import stores and sends back with the next request.
  shop->setDate("Thu, 17 Dec 2026 08:00:00 GMT");
  shop->answerNext("orders/", ordersAnswer({order("W-1", "Első Vevő"), order("W-2", "Második Vevő"),
                                            order("W-1", "Első Vevő")}));
  {
    ScriptedAnswers boxes;
    download();
    EXPECT_TRUE(boxes.asked.empty()) << boxes.asked[0].text;
  }
  EXPECT_EQ("W-1:Első Vevő,W-2:Második Vevő", savedOrders());
  // Counts the documents apart from their shop rows: a second copy of W-1 saved without its shop
  // row would not show in savedOrders.
  EXPECT_EQ("2", query("select count(*) from t_invoice"));
  EXPECT_EQ("Thu, 17 Dec 2026 08:00:00 GMT", history());
  // With no history yet there is no time to send, so the header is empty.
  EXPECT_EQ("", shop->exchangesFor("orders/").at(0).request.header("If-Modified-Since"));
  // The buyer stands in both copies of the order but becomes one partner, marked as a buyer.
  EXPECT_EQ("1", query("select count(*) from t_partner where name='Első Vevő' and buyer=1"));

  // The same orders again, with one new one: only the new one is saved; the shop's time travels back.
  shop->answerNext("orders/", ordersAnswer({order("W-2", "Második Vevő"), order("W-3", "Harmadik Vevő")}));
  download();
  // W-1 is not in this answer and stays: orders are added, and the list does not replace what is
  // stored.
  EXPECT_EQ("W-1:Első Vevő,W-2:Második Vevő,W-3:Harmadik Vevő", savedOrders());
  EXPECT_EQ("3", query("select count(*) from t_invoice"));
  EXPECT_EQ("Thu, 17 Dec 2026 08:00:00 GMT", shop->exchangesFor("orders/").at(1).request.header("If-Modified-Since"));
  // The buyer of the repeated order is not stored a second time either.
  EXPECT_EQ("1", query("select count(*) from t_partner where name='Második Vevő'"));
}

// Each case starts from the one history row "Régi" and states which rows and how many boxes must
// follow. In no case may a document be saved.
TEST_F(WebShopOrderTest, OnlyA200OrA304MovesTheHistoryAndOnlyA200IsRead) {
  startWithOrders();
  sql("insert into t_webshopstate (entity, syncts, remotets) values ('Order', '2026-12-01 10:00:00.000000', 'Régi')");
  // The limit is 65536 bytes; the 70000 spaces in the "over the cap" answer alone exceed it.
  ShopRequest::maxAnswerBytes = 64 * 1024;
  HttpResponse dropped = ordersAnswer({order("W-9", "Vevő")});
  dropped.closeWithoutAnswer = true;
  // The refused answers carry a readable order, so an import that ignored the status would leave
  // an invoice behind.
  HttpResponse failed = ordersAnswer({order("W-9", "Vevő")});
  failed.status = 500;
  HttpResponse huge = ordersAnswer({order("W-9", "Vevő"), std::string(70000, ' ')});
  huge.status = 500;  // the shop's chain stays where the program's does
  // A status of 200 is not enough to move the history: the malformed, doctype and empty answers
  // have it, yet keep "Régi" and bring one box. The 304 has no orders but adds a row with the
  // shop's time.
  const struct {
    const char* name;
    HttpResponse reply;
    const char* history;
    int boxes;
  } cases[] = {
      {"500 with a date", failed, "Régi", 0},
      {"dropped", dropped, "Régi", 1},
      {"over the cap", huge, "Régi", 1},
      {"malformed", answer(200, "<szamlak><szamla>"), "Régi", 1},
      {"a doctype naming a local file", answer(200, "<?xml version=\"1.0\"?><!DOCTYPE szamlak [<!ENTITY x SYSTEM "
                                                    "\"file:///etc/passwd\">]><szamlak xmlns=\"" +
                                                        std::string(Korvane::InvoiceXML::NAMESPACE) + "\">&x;</szamlak>"),
       "Régi", 1},
      {"304", answer(304), "Régi|Wed, 16 Dec 2026 10:00:00 GMT", 0},
      {"empty 200", answer(200, ""), "Régi", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the row that an earlier case added. Without this the "empty 200" case would send the
    // time of the 304 before it instead of "Régi".
    sql("delete from t_webshopstate where remotets <> 'Régi'");
    shop->answerNext("orders/", c.reply);
    ScriptedAnswers boxes;
    download();
    EXPECT_EQ(c.boxes, int(boxes.asked.size())) << (boxes.asked.empty() ? "" : boxes.asked[0].text);
    EXPECT_EQ(c.history, history());
    EXPECT_EQ("0", query("select count(*) from t_invoice"));
    // The stored time goes out whatever became of the previous answers.
    EXPECT_EQ("Régi", shop->exchangesFor("orders/").back().request.header("If-Modified-Since"));
  }
}

// Checks the refusal at three levels: a whole download, saveInvoices with a status set by hand,
// and the status test alone.
TEST_F(WebShopOrderTest, ADocumentThatIsNotBeingEditedIsNotSavedAndIsNamed) {
  startWithOrders();
  // The refused order comes first, so that W-6 shows that the import goes on after it.
  shop->answerNext("orders/", ordersAnswer({order("W-5", "Vevő", "számla"), order("W-6", "Jó Vevő")}));
  ScriptedAnswers boxes;
  download();
  ASSERT_EQ(1u, boxes.asked.size());
  EXPECT_NE(std::string::npos, boxes.asked[0].text.find("W-5"));
  EXPECT_EQ("W-6:Jó Vevő", savedOrders());
  // The refused order reached the import with status 0, and the log names both the status and the
  // shop id.
  EXPECT_NE(std::string::npos, readFile(shopLog).find("Not saved, status 0: W-5"));

  // An issued invoice or a product issue reaches the import only through a plug-in's reader,
  // which sets the status on the document read. The orders' seller is the owner here, so that
  // their lines resolve to stock-kept products.
  sql("insert into t_partner (active, vendor, contractor, buyer, name, zip, city, placename, taxnr) values (1, 1, 0, 0, "
      "'Saját Kft.', '1111', 'Budapest', 'Fő', '11111111-2-41');"
      "insert into t_product (t_product_id, active, name, vtsz, t_measure_1, t_vatrate_1, price, t_currency_1, inventory) "
      "select 11, 1, 'Csavar \"M6\"', '7318', t_measure_id, 15, 100, 1, 1 from t_measure where name='db' union all "
      "select 13, 1, 'Könyv', '4901', t_measure_id, 15, 100, 1, 1 from t_measure where name='db';"
      "insert into t_inventory (t_product_1, count) values (11, 10), (13, 10);");
  // Taken before the imports and compared afterwards as text, so neither a refused nor a kept
  // order may book any stock.
  const std::string stock = query("select group_concat(count) from t_inventory");
  // Each round pairs a document that must be refused with one that must still be saved. The shop
  // ids differ between the rounds, so that no order counts as already known.
  const struct {
    Invoice::STATUS_TYPE status;
    const char* refused;
    const char* kept;
  } closed[] = {{Invoice::INVOICE, "W-151", "W-61"}, {Invoice::PRODUCT_ISSUE, "W-801", "W-62"}};
  for (const auto& c : closed) {
    SCOPED_TRACE(c.refused);
    FX::FXObjectListOf<Invoice> documents;
    FX::FXObjectListOf<Korvane::Partner> partners;
    // Reads the list with the program's parser and passes the result to the import directly, which
    // gives a place to change a status in between.
    ASSERT_TRUE(Korvane::parseInvoice(orders({order(c.refused, "Lezárt Vevő"), order(c.kept, "Jó Vevő")}), &documents,
                                      &partners, &program.app()));
    ASSERT_EQ(2, documents.no());
    documents[0]->setStatus(c.status);
    // The constructor below downloads on its own. A 304 gives it no orders, so the saving under
    // test is left to the explicit call.
    shop->answerNext("orders/", answer(304));
    InvoiceSync sync(container()->getSession(), nullptr);
    // Set up after the constructor, so that it counts only the boxes of saveInvoices.
    ScriptedAnswers named;
    // Returns true although one document was refused: a refusal is reported in a box and does not
    // fail the rest.
    EXPECT_TRUE(sync.saveInvoices(documents, partners, "Thu, 17 Dec 2026 09:00:00 GMT\r\n"));
    // The documents are still the test's to delete. The checks that follow read the database and
    // need none of them.
    for (FX::FXint i = 0; i < documents.no(); i++) delete documents[i];
    ASSERT_EQ(1u, named.asked.size());
    EXPECT_NE(std::string::npos, named.asked[0].text.find(c.refused)) << named.asked[0].text;
    EXPECT_NE(std::string::npos, readFile(shopLog).find(FX::FXStringFormat("Not saved, status %d: %s", int(c.status),
                                                                            c.refused).text()));
    // Searches by status as well as by buyer, so the refused document would also be found if it
    // had been stored under another status.
    EXPECT_EQ("0", query("select count(*) from t_invoice where t_invoicestatus_1 in (151, 801) or toname='Lezárt Vevő'"));
    // The buyer of a refused order must not be left behind on its own.
    EXPECT_EQ("0", query("select count(*) from t_partner where name='Lezárt Vevő'"));
    EXPECT_EQ("0", query(std::string("select count(*) from t_webshopinvoice where webshopid='") + c.refused + "'"));
    EXPECT_EQ("1", query(std::string("select count(*) from t_webshopinvoice where webshopid='") + c.kept + "'"));
    EXPECT_EQ(stock, query("select group_concat(count) from t_inventory"));
  }
  // The kept orders' lines are those products.
  EXPECT_EQ("11,13", query("select group_concat(t_product_1) from (select distinct t_product_1 from t_invoiceitem "
                           "where t_product_1 > 0 order by 1)"));

  // The hundreds do not decide: 101 is open to editing and 151 is not, 301 is and 300 is not.
  // Values such as 0 and 99 count as not being edited.
  const struct {
    int status;
    bool editing;
  } statuses[] = {{101, true}, {104, true}, {201, true}, {301, true}, {401, true}, {501, true}, {601, true},
                  {151, false}, {154, false}, {251, false}, {300, false}, {452, false}, {651, false}, {701, false},
                  {760, false}, {801, false}, {0, false}, {99, false}};
  for (const auto& s : statuses) {
    Invoice document(0);
    // Written straight to the field with a cast, so that numbers outside the named statuses can be
    // tried too.
    document.status = Invoice::STATUS_TYPE(s.status);
    EXPECT_EQ(s.editing, InvoiceSync::isForEditing(&document)) << s.status;
  }
}

// There is no login beforehand: the menu command has to bring it about itself, and the two
// scripted answers are for its boxes.
TEST_F(WebShopOrderTest, TheToolMenuDownloadsWhenTheShopTakesOrders) {
  startShop();
  shop->announce({"Order"});
  shop->answerNext("orders/", ordersAnswer({order("W-7", "Menü Vevő")}));
  ScriptedAnswers boxes({FX::MBOX_CLICKED_OK, FX::MBOX_CLICKED_YES});
  container()->getToolMenu()->handle(nullptr, FXSEL(FX::SEL_COMMAND, Korvane::Plugin::MenuItemPlugin::ID_MENU_COMMAND),
                                     nullptr);
  // Both boxes must have come up. A command that skipped the login would leave an answer unused.
  EXPECT_TRUE(boxes.allAnswered());
  EXPECT_EQ("W-7:Menü Vevő", savedOrders());
}

// One round each for a 304, a 200 and a 401. In all of them the next poll must be armed and no
// message box shown; only the 200 brings up the notification.
TEST_F(WebShopOrderTest, ThePollShowsTheNotificationOnlyAfterA200AndArmsTheNextPoll) {
  startShop(shopSection("TimedRequests=1\n"));
  shop->announce({"Order"});
  // Without a session the poll does not run.
  EXPECT_FALSE(program.app().hasTimeout(container(), ShopContainer::ID_CHECK_ORDER));
  ASSERT_TRUE(login());
  sql("insert into t_webshopstate (entity, syncts, remotets) values ('Order', '2026-12-01 10:00:00.000000', 'Múlt')");
  // The same text as the stored time. The synchronisation in the 200 round stores the shop's time
  // again, and the header expected in the 401 round stays the same.
  shop->setDate("Múlt");
  HttpResponse refused = answer(401);
  const struct {
    const char* name;
    HttpResponse reply;
    bool notified;
  } cases[] = {{"304", answer(304), false}, {"200", answer(200), true}, {"401", refused, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Otherwise the notification of the 200 round would still be found in the 401 round.
    program.app().closeNotifications();
    shop->answerNext("orders/", c.reply);
    ScriptedAnswers boxes;
    // Counted afresh in each round, because the click in the 200 round sends a request of its own.
    const size_t before = shop->exchangesFor("orders/").size();
    EXPECT_TRUE(pollOnce());
    ASSERT_EQ(before + 1, shop->exchangesFor("orders/").size());
    // The poll asks for the headers only; the orders are fetched once the user agrees to it.
    EXPECT_EQ("HEAD", shop->exchangesFor("orders/").back().request.method);
    EXPECT_EQ("Múlt", shop->exchangesFor("orders/").back().request.header("If-Modified-Since"));
    EXPECT_TRUE(boxes.asked.empty());
    EXPECT_EQ(c.notified, notification() != nullptr);
    if (c.notified) {
      EXPECT_EQ("Új megrendelés érkezett a webáruházba, amint lehet, töltse le!", str(notification()->getText()));
      saveScreenshot(&program.app(), notification(), "webshop-new-order");
      // Its click asks, then runs the whole synchronisation.
      shop->answerNext("orders/", ordersAnswer({order("W-8", "Értesített Vevő")}));
      FX::FXButton* text = notification()->getMessageButton();
      // Declared here so that the question after the click is recorded apart from the poll's
      // boxes, which had to be none.
      ScriptedAnswers confirm({FX::MBOX_CLICKED_YES});
      // Sends the button's own command to its target, as a click does.
      text->getTarget()->handle(text, FXSEL(FX::SEL_COMMAND, text->getSelector()), nullptr);
      // Has to end the test if no box came, since the next lines read the first entry.
      ASSERT_LE(1u, confirm.asked.size());
      EXPECT_EQ("Megrendelések letöltése", confirm.asked[0].caption);
      EXPECT_EQ("Most kívánja letölteni a friss megrendeléseket?", confirm.asked[0].text);
      EXPECT_EQ("W-8:Értesített Vevő", savedOrders());
    }
    // Without this the next pollOnce would find the old timer and return before its poll is done.
    program.app().removeTimeout(container(), ShopContainer::ID_CHECK_ORDER);
  }
}

// The first part has a refused poll and one with nobody listening; the second closes the program
// during a request.
TEST_F(WebShopOrderTest, APollThatFailsShowsNoBoxAndClosingWaitsForAHeldPoll) {
  startShop(shopSection("TimedRequests=2\n"));
  shop->announce({"Order"});
  ASSERT_TRUE(login());
  int deadPort;
  {
    // Started only to get a port number from a server that really had it. At the end of the block
    // the server is gone and connections to the port should fail.
    LocalHttpServer gone([](const HttpRequest&) { return answer(200); });
    deadPort = gone.port();
  }
  // Kept from the start, as the second case points the session elsewhere and the last part needs
  // the working address again.
  const std::string root = shop->root();
  const struct {
    const char* name;
    std::string root;
  } cases[] = {{"refused", root}, {"dead port", "http://127.0.0.1:" + std::to_string(deadPort) + "/api/"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    container()->getSession()->setServiceRoot(c.root.c_str());
    // Queued only when the shop will be reached. On the dead port nobody would collect it, and a
    // later request would get it instead.
    if (c.root == root) shop->answerNext("orders/", answer(401));
    ScriptedAnswers boxes;
    // A failed poll must still arm the next one, or a short outage would end the polling for good.
    EXPECT_TRUE(pollOnce());
    EXPECT_TRUE(boxes.asked.empty());
    EXPECT_EQ(nullptr, notification());
    program.app().removeTimeout(container(), ShopContainer::ID_CHECK_ORDER);
  }

  // Closing while the shop holds the poll's request waits for it, within the request's limit.
  container()->getSession()->setServiceRoot(root.c_str());
  HttpResponse held = answer(304);
  held.delayMilliseconds = 1500;
  shop->answerNext("orders/", held);
  // pollOnce would wait for the answer; here the request has to be still open when the program is
  // closed.
  container()->handle(container(), FXSEL(FX::SEL_TIMEOUT, ShopContainer::ID_CHECK_ORDER), nullptr);
  const auto started = std::chrono::steady_clock::now();
  stop();
  // The answer is held for 1.5 s, so ten seconds leave room for a slow machine but catch a close
  // that hangs.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

namespace {

// Where the import is killed: in the first order after its shop row, in a
// line of the second, or after the last order, before the history row.
enum KillPoint { IN_THE_FIRST_ORDER, IN_A_LINE_OF_THE_SECOND, BEFORE_THE_HISTORY_ROW };

// The byte the child writes and the parent waits for; both sides use this constant.
const char STOPPED = 1;

// A hook that tells the parent through `signal` and waits to be killed when
// the import's save reaches its point.
class Tripwire : public Korvane::Plugin::EntityPlugin {
public:
  Tripwire(Korvane::Plugin::PluginContainer* container, KillPoint point, int signal)
      : EntityPlugin(container), point(point), signal(signal) {
    // Puts the hook behind the program's and the shop's, so their rows for the same entity are
    // already written when it stops.
    saveWeight = 150;
  }
  // Watches one class for each kill point, so that the counter in save counts either invoices or
  // lines and never a mixture.
  bool canHandle(const FX::FXMetaClass& entityClass) const override {
    return std::string(entityClass.getClassName()) == (point == IN_A_LINE_OF_THE_SECOND ? "InvoiceItem" : "Invoice");
  }
  bool save(Korvane::Entity*) const override {
    // The first order; the second line of the second (three lines each); the second order.
    const int at[] = {1, 3 + 2, 2};
    // The kill point is the index into the table, so the order of the enum matters. With three
    // lines to an order, 3 + 2 = 5 is the second line of the second order.
    if (++saves == at[point]) {
      // Waits only if the parent was really told. pause returns after a handled signal, hence the
      // endless loop.
      if (write(signal, &STOPPED, 1) == 1)
        for (;;) pause();
      // Ends the child at once, without the exit handlers or destructors of the program it was
      // copied from. The parent then has no STOPPED byte and the test fails.
      _exit(3);
    }
    // The saves before the chosen one go through, so the import runs on up to its point.
    return true;
  }

private:
  KillPoint point;
  int signal;
  // Mutable because save is const. It counts the saves of the watched class within the child.
  mutable int saves = 0;
};

// The order fixture with the kill point as a parameter; the one test body runs once for each
// point.
class WebShopOrderCrashTest : public WebShopOrderTest, public ::testing::WithParamInterface<KillPoint> {};

}

TEST_P(WebShopOrderCrashTest, AnImportKilledInItsSaveLeavesNothingAndTheNextDownloadSavesEachOrderOnce) {
  startWithOrders();
  const std::string feed = orders({order("K-1", "Első Vevő"), order("K-2", "Második Vevő")});
  // Five counts in one text, for the tables the import writes to: partners, invoices, lines, shop
  // rows and history rows. One comparison then covers them all.
  const char* const COUNTS = "select (select count(*) from t_partner) || '/' || (select count(*) from t_invoice) || '/' "
                             "|| (select count(*) from t_invoiceitem) || '/' || (select count(*) from t_webshopinvoice) "
                             "|| '/' || (select count(*) from t_webshopstate where entity='Order')";
  // Compared with the state before, not with zeros, as the tables need not be empty after the
  // start.
  const std::string before = query(COUNTS);
  // Queued before the child starts, since it is the child's import that fetches it.
  shop->answerNext("orders/", answer(200, feed));
  const KilledChild child(
      [&](int signal) {
        // The child's own hooks: the tripwire after the program's and the shop's.
        Korvane::Tobrel* app = &program.app();
        auto* wires = new Korvane::Plugin::PluginContainer(app, "Wires", "Wires", "1", "");
        wires->modules.append(new Tripwire(wires, GetParam(), signal));
        app->plugins.append(wires);
        // Made after the Wires plug-in is in the list. It replaces the hooks in the child only;
        // the parent goes on with its own.
        app->entityHooks = new Korvane::Plugin::EntityPluginProxy(app);
        InvoiceSync sync(container()->getSession(), nullptr);
      },
      STOPPED);
  // If the child never reached its point or ended in some other way, the checks below would say
  // nothing about an interrupted import.
  ASSERT_TRUE(child.stopped);
  ASSERT_TRUE(child.killed);

  // The first query after the kill. SQLite undoes an unfinished transaction from its journal when
  // the file is next read, and "ok" is its answer for an intact file.
  EXPECT_EQ("ok", query("PRAGMA integrity_check"));
  // Holds for the last kill point too, where both orders had already been saved: the orders and
  // the history row stand or fall together.
  EXPECT_EQ(before, query(COUNTS));
  // The shop took the child's request: its chain is a step ahead of this session's.
  ShopSession* session = container()->getSession();
  // The parent's session does not know of the child's request, so its token is moved on by one by
  // hand. The check for chain refusals below confirms that the two agree again.
  session->setToken(session->getNextToken());
  shop->answerNext("orders/", answer(200, feed));
  {
    ScriptedAnswers boxes;
    download();
    EXPECT_TRUE(boxes.asked.empty()) << boxes.asked[0].text;
  }
  // The same list a third time: after the successful import it must add nothing.
  shop->answerNext("orders/", answer(200, feed));
  download();
  EXPECT_EQ(0, shop->chainRefusals());
  EXPECT_EQ("K-1:Első Vevő,K-2:Második Vevő", savedOrders());
  // Two invoices with three lines each make 2|6. A leftover of the killed import or a second copy
  // would raise one of the numbers.
  EXPECT_EQ("2|6", query("select count(*) || '|' || (select count(*) from t_invoiceitem) from t_invoice"));
  EXPECT_EQ("1|1", query("select (select count(*) from t_partner where name='Első Vevő') || '|' || (select count(*) "
                         "from t_partner where name='Második Vevő')"));
}

std::string killPointName(const ::testing::TestParamInfo<KillPoint>& info) {
  // In the order of the enum, whose value is the index. The names hold only letters because they
  // become part of the test's name.
  const char* const names[] = {"InTheFirstOrder", "InALineOfTheSecond", "BeforeTheHistoryRow"};
  return names[info.param];
}

// A new kill point needs an entry here as well as in the name table and in the table of
// Tripwire::save.
INSTANTIATE_TEST_SUITE_P(AtSeveralPoints, WebShopOrderCrashTest,
                         ::testing::Values(IN_THE_FIRST_ORDER, IN_A_LINE_OF_THE_SECOND, BEFORE_THE_HISTORY_ROW),
                         killPointName);
