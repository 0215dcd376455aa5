#include "NavProgramSupport.h"

#include "DBTransaction.h"
#include "EntityPlugin.h"
#include "FaultSweep.h"
#include "Invoice.h"
#include "NAVSendings.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

using namespace KorvaneTest;
using Korvane::Invoice;
namespace Store = Korvane::Plugin::NAVInvoice::Model;

namespace {

// A later after-save hook of documents that refuses every save.
class RefusingHook : public Korvane::Plugin::EntityPlugin {
public:
  // The weight is what makes this hook a later one: its refusal has to come when the sending is
  // already recorded, so that there is a row to undo.
  explicit RefusingHook(Korvane::Plugin::PluginContainer* container) : EntityPlugin(container) { saveWeight = 150; }
  // Classes derived from Invoice are taken too, while saves of other entities pass this hook by.
  bool canHandle(const FX::FXMetaClass& entityClass) const override { return entityClass.isSubClassOf(&Invoice::metaClass); }
  // A false here makes the document's store() return false, and the invoice and its sending have
  // to disappear together.
  bool save(Korvane::Entity*) const override { return false; }
};

class NavReporting : public NavStartedTest {
protected:
  // An issued document of `status` saved by the model, as the editor saves it.
  int issued(int status = Invoice::INVOICE) { return stored(status); }
};

TEST_F(NavReporting, AnInvoiceIssuedInTheEditorIsRecordedThenSentAfterTheCommitAndFollowedToItsVerdict) {
  // The item picker needs a product to find. Insert or replace gives row 14 this content whether
  // or not it is there already.
  sql("insert or replace into t_product (t_product_id, active, name, vtsz, t_measure_1, t_vatrate_1, price, "
      "t_currency_1, inventory) values (14, 1, 'Tükörfúrógép', '8467', 9, 15, 1500, 1, 0);");
  Korvane::InvoiceDataWindow* editor = openNew(Invoice::OPEN_INVOICE);
  ASSERT_NE(nullptr, editor);
  pickPartner(editor->getBuyerPanel(), "Vevő", "2");
  Korvane::InvoiceItemListTable* table = editor->getItemTable();
  send(table, FX::SEL_COMMAND, Korvane::DBTable::ID_NEWROW);
  // Closes a cell input the new row may have opened, so that pickItem and type begin on a table
  // that is not being edited.
  table->cancelInput();
  pickItem(table, 0, "Tükörfúrógép", "114");
  type(table, 0, Korvane::InvoiceItemListTable::QUANTITY, "2");
  // Answers the question that OK raises. The box is modal, so an unanswered one would hold the
  // test; its text is kept for the failure message below.
  ScriptedAnswers boxes({FX::MBOX_CLICKED_YES});
  editor->handle(nullptr, FXSEL(FX::SEL_COMMAND, Korvane::DBForm::ID_OK), nullptr);
  // Saved and printed; the sending waits for the event loop.
  const std::string id = query("select max(t_invoice_id) from t_invoice");
  ASSERT_EQ("151", query("select t_invoicestatus_1 from t_invoice where t_invoice_id=" + id))
      << (boxes.asked.empty() ? "" : boxes.asked[0].text);
  const std::string reference = query("select reference from t_invoice where t_invoice_id=" + id);
  EXPECT_TRUE(exists(printed(reference))) << printed(reference);
  const int sending = lastSending();
  // Status 1 and the closing dash mean recorded but not yet given a transaction. After the
  // submission the same row reads 2 and ends with the transaction id.
  EXPECT_EQ(std::to_string(sending) + "|1|-|CREATE|-", sendings());
  EXPECT_EQ(reference, sendingField("reference", sending));
  EXPECT_TRUE(service->requests().empty());

  settle();
  // A submission takes two requests, a token and then the invoice itself. Tests that plan answers
  // rely on this order.
  EXPECT_EQ((std::vector<std::string>{"tokenExchange", "manageInvoice"}), posted());
  const std::string transaction = service->transactionIds().at(0);
  EXPECT_EQ(std::to_string(sending) + "|2|-|CREATE|" + transaction, sendings());
  ASSERT_EQ(1u, submitted().size());
  // The posted text has to equal the one recorded at the save, and the submission must leave the
  // recorded one unchanged.
  EXPECT_EQ(storedXml(std::stoi(id)), submitted()[0].second);
  EXPECT_EQ(storedXml(std::stoi(id)), sendingField("invoicexml", sending));

  // The cycle: a resend pass (nothing is due), then status passes, each armed after the last.
  service->statuses({"RECEIVED", "PROCESSING", "DONE"});
  // Expected statuses in the order of the planned answers: RECEIVED gives 6, PROCESSING gives 7
  // and DONE gives 4.
  const char* const verdicts[] = {"6", "7", "4"};
  for (const char* verdict : verdicts) {
    // Each verdict takes two passes. The first is a resend pass and must post nothing, as the
    // sending is already submitted; the second asks for the status.
    const size_t before = posted().size();
    cycle();
    EXPECT_EQ(before, posted().size());
    cycle();
    EXPECT_EQ(verdict, sendingField("t_navsyncstatus_1", sending));
  }
  // Two requests for the submission and two for each of the three status passes: 2 + 3 * 2 = 8.
  EXPECT_EQ(8u, posted().size());
  EXPECT_EQ("queryTransactionStatus", posted().back());
  EXPECT_EQ(transaction, textOf(service->bodies().back(), "transactionId"));
  // The timer stays armed after the final verdict, so sendings made later are still followed.
  EXPECT_TRUE(app().hasTimeout(nav(), NavContainer::ID_SYNC));
  EXPECT_TRUE(service->rejections().empty());
}

// A correction issued from the editor of its base invoice is reported once,
// as a modification of that base, and the base is not sent again.
TEST_F(NavReporting, ACorrectionIssuedFromTheEditorIsSentOnce) {
  sql("insert or replace into t_product (t_product_id, active, name, vtsz, t_measure_1, t_vatrate_1, price, "
      "t_currency_1, inventory) values (14, 1, 'Tükörfúrógép', '8467', 9, 15, 1500, 1, 0);");
  // The base is issued and submitted before its correction exists, which fixes the order of the
  // submissions checked below: sent[0] is the base, sent[1] the correction.
  const int base = stored(Invoice::INVOICE);
  settle();
  Korvane::InvoiceDataWindow* issued = openStored(base);
  ASSERT_NE(nullptr, issued);
  send(issued, FX::SEL_COMMAND, Korvane::InvoiceDataWindow::ID_NEW_CORRECTION);
  Korvane::InvoiceDataWindow* correction = last<Korvane::InvoiceDataWindow>();
  // If no new window had opened, last() would give the base invoice's own editor and the steps
  // below would edit that.
  ASSERT_NE(issued, correction);
  Korvane::InvoiceItemListTable* table = correction->getItemTable();
  send(table, FX::SEL_COMMAND, Korvane::DBTable::ID_NEWROW);
  table->cancelInput();
  // The added row is the last one. Rows taken over from the base may stand before it, so its index
  // comes from the row count and is not assumed to be 0.
  pickItem(table, table->getNumRows() - 1, "Tükörfúrógép", "114");
  type(table, table->getNumRows() - 1, Korvane::InvoiceItemListTable::QUANTITY, "2");
  ScriptedAnswers boxes({FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_YES});
  correction->handle(nullptr, FXSEL(FX::SEL_COMMAND, Korvane::DBForm::ID_OK), nullptr);
  runEvents();
  const std::string id = query("select max(t_invoice_id) from t_invoice");
  // The texts of the boxes are collected to show which question stopped the issuing if the status
  // is not the expected one.
  std::string asked;
  for (const auto& box : boxes.asked) asked += box.caption + ": " + box.text + "\n";
  ASSERT_EQ("153", query("select t_invoicestatus_1 from t_invoice where t_invoice_id=" + id)) << asked;
  settle();
  const auto sent = submitted();
  // Two in all: one for the base and one for the correction. A third would mean that saving the
  // correction had reported the base again.
  ASSERT_EQ(2u, sent.size());
  EXPECT_EQ("CREATE", sent[0].first);
  EXPECT_EQ("MODIFY", sent[1].first);
  EXPECT_EQ(storedXml(std::stoi(id)), sent[1].second);
  EXPECT_EQ(query("select reference from t_invoice where t_invoice_id=" + std::to_string(base)),
            textOf(sent[1].second, "originalInvoiceNumber"));
  EXPECT_EQ("1", textOf(sent[1].second, "modificationIndex"));
  // Nothing is sent again in the passes that follow it to its verdict.
  cycle();
  // A resend pass and a status pass have now run, so both sendings have their verdict and neither
  // went out a second time.
  cycle();
  EXPECT_EQ(2u, submitted().size());
  EXPECT_EQ("4 4", query("select group_concat(t_navsyncstatus_1, ' ') from t_navsync"));
}

TEST_F(NavReporting, EachDocumentKindGoesWithItsOperationAndOthersSendNothing) {
  const struct {
    int status;
    const char* operation;  // null: not reported
  } cases[] = {
      {Invoice::INVOICE, "CREATE"}, {Invoice::STORNO, "STORNO"},  {Invoice::CORRECTION, "MODIFY"},
      {Invoice::ADVANCE, "CREATE"}, {Invoice::OPEN_INVOICE, nullptr}, {Invoice::DELIVERY, nullptr},
  };
  // Collects operation and text of the reported kinds in order of issue. Comparing the whole
  // vector checks order, content and number at once; four of the six cases get here.
  std::vector<std::pair<std::string, std::string>> expected;
  for (const auto& c : cases) {
    const int id = issued(c.status);
    // Settling after each document keeps the submissions in the order of the table.
    settle();
    if (c.operation) expected.emplace_back(c.operation, storedXml(id));
  }
  // A buyer without a tax number is not reported.
  sql("update t_partner set taxnr='' where t_partner_id=2;");
  issued();
  settle();
  EXPECT_EQ(expected, submitted());
  // Both counts have to be equal. The first shows that the reported documents were submitted, the
  // second that the others left no row at all, not even an unsent one.
  EXPECT_EQ(std::to_string(expected.size()), query("select count(*) from t_navsync where t_navsyncstatus_1=2"));
  EXPECT_EQ(std::to_string(expected.size()), query("select count(*) from t_navsync"));
}

TEST_F(NavReporting, ASaveUndoneLaterLeavesNothingToSend) {
  // An outer unit rolled back after a good save.
  {
    // The save runs inside this outer unit, so its own success is not yet final. The sending can
    // be seen within the unit and has to vanish with the rollback.
    std::unique_ptr<DBTransaction> outer(db()->tx(""));
    issued();
    EXPECT_EQ("1", query("select count(*) from t_navsync"));
    EXPECT_TRUE(outer->rollback());
  }
  // The save may have left a submission waiting for the event loop. When it runs, it must find
  // nothing to send.
  settle();
  // A later after-save hook refuses the save.
  TestPlugin* refusing = new TestPlugin(&app(), "refusing");
  refusing->modules.append(new RefusingHook(refusing));
  app().plugins.append(refusing);
  // The hook proxy is built anew after the plug-in was appended, so that the refusing hook takes
  // part in the save.
  delete app().entityHooks;
  app().entityHooks = new Korvane::Plugin::EntityPluginProxy(&app());
  // Built by hand because issued() hands back an id, while here the result of store() is what
  // matters.
  Invoice document(0);
  document.setStatus(Invoice::INVOICE);
  document.init(db());
  document.loadInvoice(db());
  document.buyer->setId(2);
  document.buyer->load(db());
  document.calculate();
  EXPECT_FALSE(document.store(db()));
  settle();
  // Empty tables cover both halves of the test, the rolled back unit and the refused save.
  EXPECT_EQ("0", query("select count(*) from t_navsync"));
  EXPECT_EQ("0", query("select count(*) from t_invoice"));
  EXPECT_TRUE(service->requests().empty());
}

TEST_F(NavReporting, ASendingThatCannotBeStoredUndoesTheSave) {
  // The trigger aborts every insert into the sendings table, so the failure comes from the
  // database while the invoice is being saved.
  sql("create trigger refuse before insert on t_navsync begin select raise(abort, 'refused'); end;");
  Invoice document(0);
  document.setStatus(Invoice::INVOICE);
  document.init(db());
  document.loadInvoice(db());
  document.buyer->setId(2);
  document.buyer->load(db());
  document.calculate();
  // The failed statement is expected to be reported on stderr; capturing it keeps the test output
  // readable.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(document.store(db()));
  testing::internal::GetCapturedStderr();
  settle();
  EXPECT_EQ("0", query("select count(*) from t_invoice"));
  EXPECT_TRUE(service->requests().empty());
  // With the trigger gone the next invoice must go through, which shows that the failed save left
  // no transaction open and no state behind. Its sending is the table's one row, so the query
  // needs no condition.
  sql("drop trigger refuse;");
  issued();
  settle();
  EXPECT_EQ("2", query("select t_navsyncstatus_1 from t_navsync"));
}

// Issuing with the plug-in loaded is one save: at every failed statement,
// its look-ups for the invoice data included, neither the invoice nor its
// sending is stored, and the clean save stores both.
TEST_F(NavReporting, IssuingStoresTheInvoiceAndItsSendingOrNeither) {
  // Gives the payment method a value that the look-up during the save can find, so that the clean
  // run can prove that the look-up took place.
  sql("update t_payment set nav='TRANSFER' where t_payment_id=2;");
  // The sending's time is the same in every run.
  NavContainer::now = [] { return 1710500000L; };
  // Shared by the three steps of the sweep: the first replaces it, so each run saves a fresh
  // document, and the other two use that same one.
  std::unique_ptr<Invoice> document;
  FaultSweep sweep(db(), 80);
  testing::internal::CaptureStderr();
  // The steps are the preparation, the save in which statements are made to fail, and the reading
  // of the stored state that is compared between runs.
  const FaultSweep::Result result = sweep.run({[&] {
                                                 document.reset(new Invoice(0));
                                                 document->setStatus(Invoice::INVOICE);
                                                 document->setPayment("Átutalás");
                                                 document->init(db());
                                                 document->loadInvoice(db());
                                                 document->buyer->setId(2);
                                                 document->buyer->load(db());
                                                 addLine(*document, 0, "Csavar", "", "db", "2", "100", "27%");
                                                 document->calculate();
                                               },
                                               [&] { return document->store(db()); },
                                               [&] { return savedState(*document); }});
  testing::internal::GetCapturedStderr();
  // Guards the sweep itself: with no or few faults fired, the test would pass without having tried
  // the statements inside the save.
  EXPECT_GT(result.fired, 10u);
  ASSERT_EQ(1u, result.clean.at("t_invoice").size());
  ASSERT_EQ(1u, result.clean.at("t_navsync").size());
  // The clean save's sending carries the payment method its look-up found.
  EXPECT_NE(std::string::npos, result.clean.at("t_navsync")[0].find("<paymentMethod>TRANSFER</paymentMethod>"));
  settle();
}

TEST_F(NavReporting, FailuresLeaveTheDocumentIssuedAndTheSendingWithItsAnswer) {
  int closedPort;
  {
    // The server is started just to be given a port and is gone at the end of the block, which
    // leaves a port where nobody listens.
    LocalHttpServer gone([](const HttpRequest&) { return HttpResponse(); });
    closedPort = gone.port();
  }
  const std::string refused = generalErrorAnswer("x", "OPERATION_FAILED", "Belső hiba");
  // An answer that arrived but is of no use gives status 3 and is stored as received, whatever its
  // HTTP code. When no answer arrived the status stays 1 and curl's own message is stored in
  // httpError. The cases that plan answers begin with a usual one for the token request, so that
  // the failure meets the invoice request.
  const struct {
    const char* name;
    std::function<void()> prepare;
    int status;
    std::string text;  // in responsexml
  } cases[] = {
      {"500", [&] { service->plan(NavPlan::usual()); service->plan(NavPlan::answer(500, refused)); }, 3, refused},
      {"a dropped connection", [&] { service->plan(NavPlan::usual()); service->plan(NavPlan::drop()); }, 1,
       curl_easy_strerror(CURLE_GOT_NOTHING)},
      {"a time-out",
       [&] {
         // One second against an answer held for 1500 ms, so the client gives up first.
         Korvane::NAV::BasicRequest::timeoutSeconds = 1;
         service->plan(NavPlan::usual());
         service->plan(NavPlan::usual(1500));
       },
       1, curl_easy_strerror(CURLE_OPERATION_TIMEDOUT)},
      {"200 that is not XML", [&] { service->plan(NavPlan::usual()); service->plan(NavPlan::answer(200, "Szolgáltatás rendben")); },
       3, "Szolgáltatás rendben"},
      {"200 cut short",
       [&] {
         service->plan(NavPlan::usual());
         // The body is 300 bytes of a good answer and 2000 spaces, 2300 in all. The expected text
         // has 300 + 700 bytes, so the stored answer is cut at 1000.
         service->plan(NavPlan::answer(200, manageInvoiceAnswer("x", "T9").substr(0, 300) + std::string(2000, ' ')));
       },
       3, manageInvoiceAnswer("x", "T9").substr(0, 300) + std::string(700, ' ')},
      {"200 without an id",
       [&] { service->plan(NavPlan::usual()); service->plan(NavPlan::answer(200, invoiceDataAnswer("x"))); }, 3,
       invoiceDataAnswer("x")},
      // Last: it leaves the client on the closed port.
      {"a closed port",
       [&] {
         // The new location takes effect with setClient(), which has to follow it.
         nav()->serviceLocation = fx("https://127.0.0.1:" + std::to_string(closedPort) + "/invoiceService/v2/");
         nav()->setClient();
       },
       1, curl_easy_strerror(CURLE_COULDNT_CONNECT)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    testing::internal::CaptureStderr();
    const int id = issued();
    settle();
    testing::internal::GetCapturedStderr();
    // The time-out is static. Without this reset the one second of the time-out case would also
    // rule the cases after it.
    Korvane::NAV::BasicRequest::timeoutSeconds = 5;
    // A failed report does not touch the invoice: it stays issued under each failure.
    EXPECT_EQ("151", query("select t_invoicestatus_1 from t_invoice where t_invoice_id=" + std::to_string(id)));
    const int sending = lastSending();
    EXPECT_EQ(std::to_string(c.status), sendingField("t_navsyncstatus_1", sending));
    // None of these failures yields a transaction id, the 200 answers included.
    EXPECT_EQ("", sendingField("transactionid", sending));
    const std::string response = sendingField("responsexml", sending);
    if (c.status == 3) {
      EXPECT_EQ(c.text, response);
    } else {
      EXPECT_EQ(c.text, textOf(response, "httpError")) << response;
    }
  }
}

TEST_F(NavReporting, UnfinishedSendingsAreResentAfterTheWindowAndSubmittedOnesOnlyPolled) {
  const long now = static_cast<long>(std::time(nullptr));
  const int invoice = issued();
  settle();
  const int sent = lastSending();
  // Makes the submitted row far older than the window. It still must not be resent, so age alone
  // does not decide.
  sql("update t_navsync set date='2000-01-01 00:00:00.000000' where t_navsync_id=" + std::to_string(sent) + ";");
  const Store::Sendings store(db());
  const std::string xml = storedXml(invoice);
  // The two ages lie on either side of the three minutes: 120 seconds is inside the window of 180,
  // 240 is past it.
  const int recent = store.record(xml.c_str(), "CREATE", "R-2", invoice, 0, now - 120);
  const int old = store.record(xml.c_str(), "CREATE", "R-4", invoice, 0, now - 240);
  // An answer of 500 without a transaction id leaves both rows failed, so their age is the one
  // thing that tells them apart for the resend pass.
  store.storeSubmission(recent, 500, "", "<e/>");
  store.storeSubmission(old, 500, "", "<e/>");
  const size_t before = submitted().size();

  // The resend pass: only the row older than three minutes is submitted again, superseded by its new row.
  cycle();
  const int resent = lastSending();
  // A resend makes a new row. If no row had been added, lastSending() would still give the old one
  // and the checks below would say nothing.
  ASSERT_GT(resent, old);
  EXPECT_EQ(std::to_string(resent), sendingField("t_navsync_1", old));
  EXPECT_EQ("R-4", sendingField("reference", resent));
  EXPECT_EQ("2", sendingField("t_navsyncstatus_1", resent));
  EXPECT_EQ("NULL", query("select coalesce(t_navsync_1, 'NULL') from t_navsync where t_navsync_id=" + std::to_string(recent)));
  EXPECT_EQ("NULL", query("select coalesce(t_navsync_1, 'NULL') from t_navsync where t_navsync_id=" + std::to_string(sent)));
  EXPECT_EQ(before + 1, submitted().size());

  // A failing status query leaves the submitted sendings at 2, and they are never submitted again.
  service->plan(NavPlan::usual());
  // Two pairs are planned because two sendings are at status 2, `sent` and `resent`. In each pair
  // the usual answer serves the token request and the 500 the status query.
  service->plan(NavPlan::answer(500, generalErrorAnswer("x", "OPERATION_FAILED", "")));
  service->plan(NavPlan::usual());
  service->plan(NavPlan::answer(500, generalErrorAnswer("x", "OPERATION_FAILED", "")));
  cycle();
  EXPECT_EQ("2", sendingField("t_navsyncstatus_1", sent));
  EXPECT_EQ("2", sendingField("t_navsyncstatus_1", resent));
  // A resend pass again. The row recorded as 120 seconds old is still within the window, provided
  // that the test has run for less than a minute, so nothing goes out.
  cycle();
  EXPECT_EQ(before + 1, submitted().size());
  EXPECT_EQ(resent, lastSending());
}

TEST_F(NavReporting, BackgroundSuccessesAreNotifiedAsTheSettingSays) {
  for (const FX::FXuchar notify : {FX::FXuchar(0), FX::FXuchar(1)}) {
    SCOPED_TRACE(int(notify));
    nav()->notificationOnBackgroundSending = notify;
    issued();
    settle();
    const int first = lastSending();
    // Notifications are kept under "NAV_" and the document's reference, which a resent sending
    // shares with the one it replaces.
    const std::string key = "NAV_" + sendingField("reference", first);
    // Turns the submitted row into an old failed one, so that the next resend pass takes it up in
    // the background.
    sql("update t_navsync set t_navsyncstatus_1=3, date='2000-01-01 00:00:00.000000' where t_navsync_id=" +
        std::to_string(first) + ";");
    // Removes what the first submission may have shown, as it would have the same key and pass for
    // the notification looked for below.
    app().closeNotifications();
    // The second round starts where the first ended, after a resend pass, so the status pass that
    // is due has to be run before the next resend pass.
    if (nav()->nextPassPolls()) cycle();
    cycle();
    ASSERT_LT(first, lastSending());
    EXPECT_EQ("2", sendingField("t_navsyncstatus_1", lastSending()));
    EXPECT_EQ(notify != 0, app().notifications.find(key.c_str()) != nullptr);
  }
}

TEST_F(NavReporting, PassesWaitedForKeepTheClientAliveAndLeaveTheDatabaseFree) {
  issued();
  settle();
  cycle();  // the resend pass; the next one polls
  service->plan(NavPlan::usual());
  // Holds the answer to the status query for 2.5 seconds, which is the time in which the pass can
  // be observed running.
  service->plan(NavPlan::usual(2500));
  // Fires the timer without waiting for the pass to end, as it has to be caught while it runs.
  ASSERT_TRUE(fireTimeout(&program.app(), nav(), NavContainer::ID_SYNC));
  ASSERT_TRUE(nav()->passRunning());
  // The status query is held: the GUI reads and saves meanwhile.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ("1", query("select count(*) from t_invoice"));
  writtenBeside = true;
  // An open invoice is not reported, so this save adds no sending and the table keeps the single
  // row that is queried below.
  const int another = stored(Invoice::OPEN_INVOICE);
  writtenBeside = false;
  EXPECT_LT(0, another);
  const auto spent = std::chrono::steady_clock::now() - start;
  // The limit is below the 2500 ms the answer is held. A read or a save that had to wait for the
  // pass would go beyond it.
  EXPECT_LT(spent, std::chrono::milliseconds(2000));
  EXPECT_TRUE(nav()->passRunning());
  // A new client waits for the pass that holds the old one.
  nav()->setClient();
  // setClient() returns after the pass has ended, so the client is not replaced while a request is
  // using it.
  EXPECT_FALSE(nav()->passRunning());
  // The limit is a little below 2500 ms because the clock was started after the pass, when some of
  // the holding time was already gone.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2400));
  EXPECT_EQ("queryTransactionStatus", posted().back());
  settle();
  EXPECT_EQ("4", query("select t_navsyncstatus_1 from t_navsync"));
  // The cycle goes on from the waited pass.
  EXPECT_TRUE(app().hasTimeout(nav(), NavContainer::ID_SYNC));
  cycle();
  // A resend and a status pass run once more, now on the new client.
  cycle();
}

TEST_F(NavReporting, OnlyHttpsIsPostedToAndOnlyWithACertificateTheCASigned) {
  // A plain-HTTP location: refused before anything is posted.
  LocalHttpServer plain([](const HttpRequest&) { return HttpResponse(); });
  nav()->serviceLocation = fx("http://127.0.0.1:" + std::to_string(plain.port()) + "/invoiceService/v2/");
  nav()->setClient();
  issued();
  settle();
  // No request reached the plain server, so the token request was held back as well and not just
  // the invoice.
  EXPECT_TRUE(plain.requests().empty());
  // The refusal counts like a missing answer: the sending stays at 1, with the reason stored as
  // its response.
  EXPECT_EQ("1", sendingField("t_navsyncstatus_1", lastSending()));
  EXPECT_NE(std::string::npos, sendingField("responsexml", lastSending()).find("https://"));

  // The stand-in's certificate is not signed by the CA the client trusts.
  NavStandIn other(account);
  ASSERT_TRUE(other.ok());
  FX::FXCURL::CA_PATH = fx(other.caFile());
  nav()->serviceLocation = fx(service->serviceLocation());
  nav()->setClient();
  issued();
  settle();
  // The connection fails while it is being secured, so the service sees no request at all.
  EXPECT_TRUE(service->requests().empty());
  EXPECT_EQ("1", sendingField("t_navsyncstatus_1", lastSending()));
  // rfind with position 0 tests for a prefix: the stored response has to begin with the httpError
  // element.
  EXPECT_EQ(0u, sendingField("responsexml", lastSending()).rfind("<httpError>", 0));

  // Without a bundle of its own the client trusts the system's store, which has not the stand-in's CA.
  FX::FXCURL::CA_PATH = "";
  issued();
  settle();
  EXPECT_TRUE(service->requests().empty());
  EXPECT_EQ(0u, sendingField("responsexml", lastSending()).rfind("<httpError>", 0));
  // The path is static and would otherwise leave later tests without the CA of their service.
  FX::FXCURL::CA_PATH = fx(service->caFile());
}

}

namespace {

TEST_F(NavReporting, ExitWaitsForAHeldPassWhileTheDatabaseIsStillOpen) {
  issued();
  settle();
  cycle();  // the resend pass; the next one polls
  service->plan(NavPlan::usual());
  service->plan(NavPlan::usual(1500));
  ASSERT_TRUE(fireTimeout(&program.app(), nav(), NavContainer::ID_SYNC));
  // Without a pass in progress, stop() would have nothing to wait for and the test would prove
  // nothing.
  ASSERT_TRUE(nav()->passRunning());
  // Called while the status answer is still held, so it has to wait for the pass to end and for
  // its verdict to be stored.
  stop();
  EXPECT_EQ("queryTransactionStatus", posted().back());
  // The verdict the pass brought was stored before the database closed.
  program.start(false);
  // The sending stood at 2 when stop() was called. Reading 4 from the reopened database shows that
  // the held pass's verdict was kept.
  EXPECT_EQ("4", query("select t_navsyncstatus_1 from t_navsync"));
}

}
