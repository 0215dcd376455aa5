/*
 * Drives the socket plug-in of a running program over loopback connections, and tests its answer
 * encoding and settings dialog directly. A client connects, reads the greeting, sends XML and
 * reads until the connection ends; partsOf() then splits what came back. Requests are handed over
 * to the GUI thread, which is the test's own thread, so a client that needs an answer runs on
 * another thread while the test keeps serving events. The port and the plug-in must be in place
 * before start(), and requestLimitSeconds is static, so a changed value outlasts its test unless
 * put back.
 */
#include "../editor/FlowTestSupport.h"
#include "Eventually.h"
#include "FXGUIHandOver.h"
#include "FaultSweep.h"
#include "InsideModal.h"
#include "InvoiceXML.h"
#include "LocalHttpServer.h"
#include "SocketClient.h"
#include "SocketIntegrationContainer.h"
#include "SocketIntegrationData.h"
#include "SocketServerThread.h"
#include "StandIns.h"
#include "WidgetActions.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <fcntl.h>
#include <regex>
#include <set>
#include <thread>

using namespace KorvaneTest;
using Korvane::Plugin::SocketIntegration::SocketIntegrationContainer;
using Korvane::Plugin::SocketIntegration::SocketIntegrationData;
using Korvane::Plugin::SocketIntegration::SocketIntegrationMessagePart;
using Korvane::Plugin::SocketIntegration::SocketServerThread;

namespace {

const std::string NS = Korvane::InvoiceXML::NAMESPACE;

// Builds a one-item invoice. An empty reference leaves the sorszam element out altogether, as for
// a new invoice whose number the program assigns; a cancelling kind passes the number it refers
// to. The text ends in a line feed, which request() relies on to form the closing empty line.
std::string invoiceXml(const std::string& kind = "normál", const std::string& reference = "") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<szamla xmlns=\"" + NS + "\" xmlns:e=\"" +
         Korvane::InvoiceXML::EXTENSION_NAMESPACE +
         "\"><fejlec><elado><nev>Saját Kft.</nev><adoszam>11111111-2-41</adoszam><cim><telepules>Budapest</telepules>"
         "<irszam>1111</irszam><kozternev>Fő</kozternev><kozterjell>utca</kozterjell><hazszam>1</hazszam></cim>"
         "<e:bankszamlaszam>11111111-22222222</e:bankszamlaszam></elado><vevo><nev>Vevő Bt.</nev>"
         "<adoszam>22222222-1-08</adoszam><cim><telepules>Győr</telepules><irszam>9000</irszam><kozternev>Kossuth"
         "</kozternev><kozterjell>utca</kozterjell><hazszam>5</hazszam></cim></vevo><szamlainfo>" +
         (reference.empty() ? "" : "<sorszam>" + reference + "</sorszam>") +
         "<kialldatum>2024.03.15</kialldatum><teljdatum>2024.03.15</teljdatum><fizhatarido>2024.03.23</fizhatarido>"
         "<fizmod>Átutalás</fizmod><szamlatipusa>" + kind + "</szamlatipusa><penznem>HUF</penznem></szamlainfo></fejlec>"
         "<tetelek><tetel tipus=\"termék\"><termeknev>Csavar</termeknev><besorszam>7318</besorszam><mennyegys>db"
         "</mennyegys><menny>2</menny><nettoegysegar>100</nettoegysegar><afakulcs>27%</afakulcs></tetel></tetelek></szamla>\n";
}

// MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a SIGPIPE that
// would end the test process. The ASSERT leaves this function, not its caller.
void sendText(int fd, const std::string& text) { ASSERT_EQ(ssize_t(text.size()), ::send(fd, text.data(), text.size(), MSG_NOSIGNAL)); }

// The count includes the entries "." and ".." and the descriptor opendir() itself holds. That
// surplus is the same at each call, so two results can be compared, but one alone is not the
// number of open files.
int openDescriptors() {
  int n = 0;
  if (DIR* dir = opendir("/proc/self/fd")) {
    while (readdir(dir)) n++;
    closedir(dir);
  }
  return n;
}

// One decoded part. contentType holds everything between "Content-Type: " and the Subject line, so
// it can span several header lines, such as a following Content-Disposition.
struct Part {
  std::string contentType;
  std::string subject;
  std::string body;
};

// The parts of an answer; false when it is not laid out as the protocol says.
bool partsOf(const std::string& answer, std::vector<Part>& parts) {
  // The boundary is nine letters from A-X and a-x. It is captured from the header here, because
  // the delimiter that separates the parts is built from it.
  std::smatch head;
  if (!std::regex_search(answer, head, std::regex("^MIME-Version: 1\\.0\nContent-Type: multipart/alternative; "
                                                  "boundary=(boundary-[A-Xa-x]{9})\n")))
    return false;
  const std::string delimiter = "--" + head[1].str() + "\n";
  // Parsing starts right behind the matched header, where the first delimiter has to stand.
  size_t at = size_t(head.length(0));
  while (answer.compare(at, delimiter.size(), delimiter) == 0) {
    at += delimiter.size();
    const size_t headerEnd = answer.find("\n\n", at);
    if (headerEnd == std::string::npos) return false;
    const std::string header = answer.substr(at, headerEnd - at);
    at = headerEnd + 2;
    // The body runs up to the next delimiter, with no line feed required before it, so a binary
    // body keeps its exact bytes. A part without a delimiter behind it makes the answer invalid.
    const size_t next = answer.find(delimiter, at);
    if (next == std::string::npos) return false;
    Part part;
    const size_t subject = header.rfind("\nSubject: ");
    // Content-Type must come first and Subject last. The offsets 14 and 10 below are the lengths
    // of "Content-Type: " and of "\nSubject: " with its leading line feed.
    if (header.compare(0, 14, "Content-Type: ") != 0 || subject == std::string::npos) return false;
    part.contentType = header.substr(14, subject - 14);
    part.subject = header.substr(subject + 10);
    part.body = answer.substr(at, next - at);
    parts.push_back(part);
    at = next;
    // The same delimiter opens a part and closes the answer; it is the closing one when nothing
    // follows it. An answer without parts fails earlier, as no blank line is found, so true
    // implies at least one part.
    if (at + delimiter.size() == answer.size()) return true;
  }
  return false;
}

TEST(SocketAnswerTest, PartsFollowTheHeaderWithTheirBodiesAsTheyAre) {
  const std::string request = "x";
  SocketIntegrationData data(request);
  // With no parts appended, encode() gives an empty string rather than a bare header; this is how
  // a request can end without an answer.
  EXPECT_EQ("", data.encode("boundary-AbCdEfGhI"));
  data.answer.append(new SocketIntegrationMessagePart("text/xml\nContent-Disposition: inline", "Messages", "<a/>\n"));
  data.answer.append(new SocketIntegrationMessagePart("application/pdf", "1. copy", std::string("%PDF\0\n\x01", 7)));
  static const char expected[] =
      "MIME-Version: 1.0\nContent-Type: multipart/alternative; boundary=boundary-AbCdEfGhI\n"
      "--boundary-AbCdEfGhI\nContent-Type: text/xml\nContent-Disposition: inline\nSubject: Messages\n\n<a/>\n"
      "--boundary-AbCdEfGhI\nContent-Type: application/pdf\nSubject: 1. copy\n\n%PDF\0\n\x01"
      "--boundary-AbCdEfGhI\n";
  // The length is given explicitly because the second body contains a zero byte, at which a plain
  // C string would end. The subtracted one is the literal's own terminator.
  EXPECT_EQ(std::string(expected, sizeof expected - 1), data.encode("boundary-AbCdEfGhI"));
  std::set<std::string> seen;
  for (int i = 0; i < 50; i++) {
    const std::string boundary = str(SocketIntegrationData::newBoundary());
    EXPECT_TRUE(std::regex_match(boundary, std::regex("boundary-[A-Xa-x]{9}"))) << boundary;
    seen.insert(boundary);
  }
  // At least 46 of the 50 boundaries must differ, which leaves room for a chance repeat but fails
  // a generator that keeps returning the same text.
  EXPECT_GT(seen.size(), 45u);
}

// The program with the socket plug-in listening on a free port of 127.0.0.1.
class SocketTest : public EditorWindowTest {
public:
  int port = 0;
  SocketIntegrationContainer* container = nullptr;
  std::mutex lock;
  // Stands in for the central bank. The rate has a decimal comma, 399,5, and is expected in the
  // database as 399.5.
  LocalHttpServer bank{[](const HttpRequest&) {
    return ratesAnswer("&lt;Rate unit=\"1\" curr=\"EUR\"&gt;399,5&lt;/Rate&gt;");
  }};

  void SetUp() override {
    EditorWindowTest::SetUp();
    // A skip inside the base SetUp() only returns from that function, so it has to be checked here
    // before a program that was not set up is used.
    if (IsSkipped()) return;
    program.deliveredPlugin("KorvanePluginSocketIntegration");
    withPlugins = true;
    port = freePort();
    // The settings have to be there when the program starts. NrOfCopies=2 is what makes a
    // successful answer carry two PDF parts after its XML.
    start("\n[Invoice]\nNrOfCopies=2\n[SocketIntegration]\nPort=" + std::to_string(port) + "\nTimeout=1\n");
    for (FX::FXint i = 0; i < app().plugins.no(); i++)
      if (auto* found = dynamic_cast<SocketIntegrationContainer*>(app().plugins[i])) container = found;
    ASSERT_NE(nullptr, container);
    ASSERT_NE(nullptr, container->server);
    app().settings->MNBAddress->setValue(bank.url("").c_str());
  }
  void TearDown() override {
    // The limit is a static member that one test lowers to 3, so it is put back for those that
    // follow in the same process.
    SocketServerThread::requestLimitSeconds = 60;
    EditorWindowTest::TearDown();
  }

  // Runs `client` on a thread of its own while the GUI thread serves events.
  std::string exchange(const std::function<std::string()>& client) {
    // The worker writes answer before it sets done, and answer is read only after join(), so the
    // string itself needs no lock.
    std::atomic<bool> done(false);
    std::string answer;
    std::thread worker([&] {
      answer = client();
      done = true;
    });
    // Gives the client at least 30 seconds, as each round sleeps a millisecond. Without
    // runEvents() here a request handed to the GUI thread would stay unanswered and the client
    // would wait in vain.
    for (int i = 0; i < 30000 && !done; i++) {
      KorvaneTest::runEvents(&app());
      usleep(1000);
    }
    // After a timeout this still waits for the client to finish, now without events being served,
    // so a client must have an end of its own.
    worker.join();
    return answer;
  }
  // One request sent as the greeting asks: the text, then an empty line.
  std::string request(const std::string& text) {
    return exchange([&] {
      const int fd = connectTo(port);
      if (fd < 0) return std::string("no connection");
      greeting(fd);
      ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
      // The closing line feed is sent separately, after this wait. Behind invoiceXml(), which
      // already ends in one, it forms the empty line that the greeting asks for.
      readByServer(fd);
      ::send(fd, "\n", 1, MSG_NOSIGNAL);
      const std::string all = readAll(fd);
      close(fd);
      return all;
    });
  }
  int invoices() { return db()->queryInt("select count(*) from t_invoice;", true, -1); }
};

TEST_F(SocketTest, AValidInvoiceIsIssuedAndAnsweredWithItsXMLAndACopyPerPrint) {
  const std::string said = exchange([&] {
    const int fd = connectTo(port);
    const std::string text = greeting(fd);
    close(fd);
    return text;
  });
  EXPECT_EQ("[Zentrik Korvane 2020.06.30]\nInputs ends with <(CR)LF><(CR)LF>\n\n", said);

  const std::string answer = request(invoiceXml());
  std::vector<Part> parts;
  ASSERT_TRUE(partsOf(answer, parts)) << answer.substr(0, 400);
  // One XML part and two printed copies, following NrOfCopies=2 from SetUp().
  ASSERT_EQ(3u, parts.size());
  EXPECT_EQ("InvoiceXML", parts[0].subject);
  EXPECT_TRUE(std::regex_match(parts[0].contentType, std::regex("text/xml; encoding=\"utf-8\" name=\"Invoice.xml\"\n"
                                                                "Content-Disposition: inline; filename=\"Invoice-[0-9]{8}-[0-9]{6}\\.xml\"")))
      << parts[0].contentType;
  // The request carried no number, so the one in the answer must be the number the program gave
  // the invoice it stored.
  const std::string reference = query("select reference from t_invoice where t_invoicestatus_1=151;");
  ASSERT_FALSE(reference.empty());
  EXPECT_NE(std::string::npos, parts[0].body.find("<sorszam>" + reference + "</sorszam>")) << parts[0].body;
  for (int k = 1; k <= 2; k++) {
    SCOPED_TRACE(k);
    EXPECT_EQ(std::to_string(k) + ". copy", parts[size_t(k)].subject);
    EXPECT_NE(std::string::npos, parts[size_t(k)].contentType.find("application/pdf; name=\"Invoice" + std::to_string(k) + ".pdf\""));
    const std::string pdf = TempEnvironment::work() + "/copy" + std::to_string(k) + ".pdf";
    // The body is written out unchanged, so a PDF damaged by the encoding or by partsOf() would
    // show up when its pages are counted.
    writeFile(pdf, parts[size_t(k)].body);
    EXPECT_GE(pdfPages(pdf), 1);
  }
  EXPECT_EQ(1, invoices());
}

TEST_F(SocketTest, AFailingInvoiceGetsItsErrorsAndNothingIsSaved) {
  const std::string answer = request(invoiceXml("sztornó", "2023/999"));
  std::vector<Part> parts;
  ASSERT_TRUE(partsOf(answer, parts)) << answer.substr(0, 400);
  ASSERT_EQ(1u, parts.size());
  EXPECT_EQ("Messages", parts[0].subject);
  // A position of zero means that the body starts with this text, so the first message is an error
  // with a SOCKET_ code.
  EXPECT_EQ(0u, parts[0].body.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?><MessageList>\n<Message errorLevel=\"ERROR\" "
                                   "errorCode=\"SOCKET_"))
      << parts[0].body;
  EXPECT_NE(std::string::npos, parts[0].body.find("errorCode=\"SOCKET_INVALID_BASE_REFERENCE\"")) << parts[0].body;
  EXPECT_EQ(std::string::npos, parts[0].body.find("WARNING"));
  EXPECT_EQ(0, invoices());

  // Two invoices in one list, or no invoice: no answer after the greeting.
  const std::string two = "<szamlak xmlns=\"" + NS + "\">" + invoiceXml().substr(39) + invoiceXml().substr(39) + "</szamlak>";
  // substr(39) in the list above cuts the 38 characters of the XML declaration and its line feed
  // from each invoice, as a declaration may stand only at the start of a document.
  EXPECT_EQ("", request(two));
  EXPECT_EQ("", request("hello"));
  EXPECT_EQ(0, invoices());
}

// The answer to a received invoice, each statement failed in turn from the
// reading to the answer: the client gets "Messages" with the database's error
// (never a finding of what a failed look-up missed) and nothing is kept, or,
// once the invoice is committed, its own number; the same invoice sent again is issued.
TEST_F(SocketTest, AStatementFailingAnywhereRefusesTheInvoiceAndARetryIssuesIt) {
  const std::string received = invoiceXml();
  std::vector<std::string> refusals;
  FaultSweep sweep(db(), 40);
  const FaultSweep::Result result = sweep.run({[] {}, [&] {
                                                 SocketIntegrationData data(received);
                                                 // Calls the container directly, without socket or
                                                 // hand-over, so the database statements run on this
                                                 // thread. Returning true reports an issued invoice,
                                                 // false a refusal.
                                                 container->answer(received, data);
                                                 if (data.answer.no() > 0 && data.answer[0]->name == "InvoiceXML") {
                                                   EXPECT_TRUE(std::regex_search(data.answer[0]->body, std::regex("<sorszam>[^<]+</sorszam>")));
                                                   return true;
                                                 }
                                                 // Refusals are kept in encoded form and examined
                                                 // after the sweep, since data lives only for this
                                                 // one attempt.
                                                 refusals.push_back(data.encode("boundary-AbCdEfGhI"));
                                                 return false;
                                               },
                                               nullptr});
  // Guards against a sweep that hardly failed anything, in which case the checks on the refusals
  // would pass without proving much.
  EXPECT_GT(result.fired, 10u);
  EXPECT_EQ(1u, result.clean.at("t_invoice").size());
  for (const std::string& refusal : refusals) {
    EXPECT_NE(std::string::npos, refusal.find("Subject: Messages")) << refusal;
    // A failed look-up must not be reported as a finding about the invoice, such as
    // SOCKET_INVALID_BASE_REFERENCE, because the data itself was fine.
    EXPECT_EQ(std::string::npos, refusal.find("INVALID")) << refusal;
  }
}

TEST_F(SocketTest, ARateRefreshStoresTheCentralBanksRates) {
  const std::string answer = request("<ArfolyamFrissites/>");
  std::vector<Part> parts;
  ASSERT_TRUE(partsOf(answer, parts)) << answer;
  ASSERT_EQ(1u, parts.size());
  EXPECT_EQ("Messages", parts[0].subject);
  EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ArfolyamFrissites/>\n", parts[0].body);
  EXPECT_EQ("399.5", query("select rate from t_currency where name='EUR';"));
  EXPECT_FALSE(bank.requests().empty());
}

TEST_F(SocketTest, BadRequestsAreClosedAndTheServerServesOn) {
  // Shortened so that the client sending byte by byte is cut off within the test; TearDown()
  // restores the value.
  SocketServerThread::requestLimitSeconds = 3;
  // Taken before any client connects, so that a descriptor left open on either side, since both
  // run in this process, shows in the comparison at the end.
  const int descriptors = openDescriptors();
  std::atomic<int> timerFired(0);
  // Overrides handle() itself, so it counts whatever message reaches it and needs no message map.
  // It proves that the event loop still works after the bad requests.
  struct Tick : FX::FXObject {
    std::atomic<int>* fired = nullptr;
    long handle(FX::FXObject*, FX::FXSelector, void*) override {
      (*fired)++;
      return 1;
    }
  } tick;
  tick.fired = &timerFired;
  const std::string answers = exchange([&] {
    std::string all;
    // A thousand connections opened at once and dropped.
    std::vector<int> many;
    for (int i = 0; i < 1000; i++) {
      // Non-blocking, so connect() returns at once and the loop does not wait for the server to
      // accept. Its result is ignored, because these connections are meant to be dropped anyway.
      const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      sockaddr_in where{};
      where.sin_family = AF_INET;
      where.sin_port = htons(uint16_t(port));
      where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      connect(fd, reinterpret_cast<sockaddr*>(&where), sizeof where);
      many.push_back(fd);
    }
    for (int fd : many) close(fd);
    // Binary garbage, half an invoice then a half-close, a byte a second.
    auto closedWithout = [&](const std::function<void(int)>& talk) {
      const int fd = connectTo(port);
      if (fd < 0) return std::string("no connection");
      greeting(fd);
      talk(fd);
      const std::string rest = readAll(fd, 10);
      close(fd);
      return rest;
    };
    all += closedWithout([](int fd) {
      // The explicit length 7 keeps the leading zero byte, which would otherwise make the string
      // empty.
      std::string garbage("\x00\xff\x01\xfe\r\n\x02", 7);
      garbage.append(70000, '\x9c');
      ::send(fd, garbage.data(), garbage.size(), MSG_NOSIGNAL);
    });
    all += closedWithout([](int fd) {
      const std::string half = invoiceXml().substr(0, 700);
      ::send(fd, half.data(), half.size(), MSG_NOSIGNAL);
      // Closing just the sending side tells the server that no more will come, while this end can
      // still read what it answers.
      shutdown(fd, SHUT_WR);
    });
    all += closedWithout([](int fd) {
      const std::string slow = invoiceXml();
      for (size_t i = 0; i < slow.size(); i++) {
        if (::send(fd, &slow[i], 1, MSG_NOSIGNAL) != 1) break;
        pollfd watched{fd, POLLIN, 0};
        // Wakes early when the server answers or closes, as both make the socket readable. The
        // pause of 900 ms stays under the Timeout=1 of SetUp(), yet the whole invoice at this pace
        // takes far longer than the 3-second limit.
        if (poll(&watched, 1, 900) == 1) break;
      }
    });
    return all;
  });
  // A failed connection would have added "no connection", so an empty string also shows that all
  // three clients got through.
  EXPECT_EQ("", answers);
  EXPECT_EQ(0, invoices());
  app().addTimeout(&tick, 1, 1);
  runEvents();
  EXPECT_EQ(1, timerFired.load());
  // A valid invoice is answered afterwards.
  std::vector<Part> parts;
  ASSERT_TRUE(partsOf(request(invoiceXml()), parts));
  EXPECT_EQ("InvoiceXML", parts[0].subject);
  EXPECT_EQ(1, invoices());
  EXPECT_EQ(descriptors, openDescriptors());
}

// A till's or a shop's burst: 200 clients connect at once, each sends its
// invoice and half-closes. Served one after another, each is answered once
// with its own number.
TEST_F(SocketTest, ABurstOfClientsIsServedEachOnce) {
  constexpr int CLIENTS = 200;
  // Sized in advance, so the threads write to separate elements and no reallocation can move them;
  // no lock is needed.
  std::vector<std::string> answers(CLIENTS);
  std::atomic<int> finished(0);
  std::vector<std::thread> clients;
  const auto started = std::chrono::steady_clock::now();
  for (int i = 0; i < CLIENTS; i++) {
    clients.emplace_back([&, i] {
      const int fd = connectTo(port);
      if (fd >= 0) {
        pollfd watched{fd, POLLIN, 0};
        // The server greets a queued client once those before it are served.
        if (poll(&watched, 1, 600000) == 1 && !greeting(fd).empty()) {
          const std::string text = invoiceXml();
          ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
          // The half-close marks the end of the request here, in place of the closing empty line.
          shutdown(fd, SHUT_WR);
          answers[size_t(i)] = readAll(fd, 600);
        }
        close(fd);
      }
      // Counted even when the connection failed, so the loop below ends. Such a client leaves an
      // empty answer, which partsOf() rejects.
      finished++;
    });
  }
  for (int i = 0; i < 600000 && finished < CLIENTS; i++) {
    KorvaneTest::runEvents(&app());
    usleep(1000);
  }
  // Joining comes before the checks: the answers are complete only then, and an ASSERT that
  // returned with a joinable thread would terminate the process.
  for (std::thread& client : clients) client.join();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::set<std::string> numbers;
  for (const std::string& answer : answers) {
    std::vector<Part> parts;
    ASSERT_TRUE(partsOf(answer, parts)) << answer.substr(0, 200);
    ASSERT_EQ("InvoiceXML", parts[0].subject);
    std::smatch number;
    ASSERT_TRUE(std::regex_search(parts[0].body, number, std::regex("<sorszam>([^<]+)</sorszam>")));
    numbers.insert(number[1].str());
  }
  // The set drops duplicates, so 200 entries mean 200 different numbers; the row count then rules
  // out invoices issued twice for one client.
  EXPECT_EQ(size_t(CLIENTS), numbers.size());
  EXPECT_EQ(CLIENTS, invoices());
  std::cout << CLIENTS << " clients answered in " << seconds << " s" << std::endl;
}

TEST_F(SocketTest, ClosingTheProgramWhileAClientWaitsEndsIt) {
  const int fd = connectTo(port);
  ASSERT_GE(fd, 0);
  greeting(fd);
  sendText(fd, invoiceXml());
  ASSERT_TRUE(readByServer(fd));
  sendText(fd, "\n");
  // The request waits for the GUI thread, which ends the program instead:
  // it is stopped once the request is handed over (and put back as it was).
  std::vector<void*> waiting;
  eventually([&] { return !(waiting = container->handOver->takeUndelivered()).empty(); });
  // Exactly one request may be pending, as only waiting[0] is put back.
  ASSERT_EQ(1u, waiting.size());
  container->handOver->post(container, FXSEL(FX::SEL_IO_READ, SocketIntegrationContainer::ID_REQUEST), waiting[0]);
  stop();
  // The connection must end without an answer, so a client is not left hanging by the closing
  // program.
  EXPECT_EQ("", readAll(fd, 5));
  close(fd);
}

TEST_F(SocketTest, TheSettingsDialogEditsPortAddressAndTimeout) {
  EXPECT_EQ("127.0.0.1", str(container->address->getValue()));
  EXPECT_EQ(1, container->handle(nullptr, FXSEL(FX::SEL_UPDATE, Korvane::Plugin::PluginContainer::ID_SETTINGS), nullptr));
  // Typed into the open dialog, as the user fills it in.
  const auto fill = [](FX::FXTopWindow* dialog, const char* port, const char* address, const char* timeout) {
    const std::pair<const char*, const char*> fields[] = {{"Port szám:", port}, {"Cím:", address}, {"Timeout(s):", timeout}};
    for (const auto& field : fields) {
      FX::FXTextField* typed = controlAfter<FX::FXTextField>(dialog, field.first);
      ASSERT_NE(nullptr, typed) << field.first;
      retype(typed, field.second);
    }
  };
  {
    // Limited to this block, so the first modal helper is gone before the second is created.
    InsideModal cancelled(&app(), false, [&](FX::FXTopWindow* dialog) { fill(dialog, "6000", "0.0.0.0", "9"); });
    container->onSettings(nullptr, 0, nullptr);
    // Without this check the unchanged values below would also hold if the dialog had never
    // opened.
    EXPECT_TRUE(cancelled.ran);
  }
  EXPECT_EQ(port, container->port->getValue());
  EXPECT_EQ("127.0.0.1", str(container->address->getValue()));
  EXPECT_EQ(1, container->timeout->getValue());
  InsideModal accepted(&app(), true, [&](FX::FXTopWindow* dialog) {
    dialog->resize(dialog->getDefaultWidth(), dialog->getDefaultHeight());
    runEvents();
    saveScreenshot(&app(), dialog, "SocketIntegrationSettings");
    // A letter has no place in a number field.
    fill(dialog, "6x001", "0.0.0.0", "7");
  });
  container->onSettings(nullptr, 0, nullptr);
  EXPECT_TRUE(accepted.ran);
  // "6x001" was typed, and the x was dropped while the digits around it stayed.
  EXPECT_EQ(6001, container->port->getValue());
  EXPECT_EQ("0.0.0.0", str(container->address->getValue()));
  EXPECT_EQ(7, container->timeout->getValue());
}

}
