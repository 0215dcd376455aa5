#include "NavProgramSupport.h"

#include "Invoice.h"
#include "SocketClient.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

using namespace KorvaneTest;
using Korvane::Invoice;

namespace {

typedef std::chrono::steady_clock Clock;

double milliseconds(Clock::duration spent) { return std::chrono::duration<double, std::milli>(spent).count(); }

// CPU seconds of this process so far.
double cpuSeconds() {
  rusage used{};
  getrusage(RUSAGE_SELF, &used);
  return double(used.ru_utime.tv_sec + used.ru_stime.tv_sec) + double(used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e6;
}

// How long the stand-in holds each request: KORVANE_NAV_HOLD_MS, else 50 ms.
int holdMilliseconds() {
  const char* set = std::getenv("KORVANE_NAV_HOLD_MS");
  return set && std::atoi(set) > 0 ? std::atoi(set) : 50;
}

class NavReportingPace : public NavProgramTest {};

// An invoice issued over the socket interface is answered while the service
// still holds its report: the save does not wait for the network.
TEST_F(NavReportingPace, AnInvoiceIssuedOverTheSocketIsAnsweredWhileItsReportIsHeld) {
  program.deliveredPlugin("KorvanePluginSocketIntegration");
  const int port = freePort();
  startReporting(navSection() + "[SocketIntegration]\nPort=" + std::to_string(port) + "\nTimeout=1\n");
  // The request text: a draft's XML, which the socket issues as a new invoice.
  const int draft = stored(Invoice::OPEN_INVOICE);
  Invoice loaded(draft);
  loaded.loadInvoice(db());
  loaded.loadInvoiceItems(db());
  loaded.calculate();
  const std::string request = str(loaded.getXML());

  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  NavPlan held = NavPlan::usual();
  held.arrival = [released] { released.wait(); };
  service->plan(held);

  std::atomic<bool> done(false);
  std::string answer;
  Clock::duration roundTrip{};
  const double cpuBefore = cpuSeconds();
  std::thread client([&] {
    const int fd = connectTo(port);
    if (fd >= 0) {
      greeting(fd);
      ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
      // The input ends with an empty line of its own; the trip is timed from it.
      usleep(50000);
      const auto start = Clock::now();
      ::send(fd, "\n", 1, MSG_NOSIGNAL);
      answer = readAll(fd);
      roundTrip = Clock::now() - start;
      close(fd);
    }
    done = true;
  });
  while (!done) {
    KorvaneTest::runEvents(&program.app());
    usleep(500);
  }
  client.join();
  const double cpu = cpuSeconds() - cpuBefore;
  EXPECT_NE(std::string::npos, answer.find("InvoiceXML")) << answer.substr(0, 400);
  // Issued and answered while the service has not even answered its token exchange.
  EXPECT_EQ("1", query("select count(*) from t_invoice where t_invoicestatus_1=151"));
  EXPECT_TRUE(service->transactionIds().empty());
  RecordProperty("roundTripMilliseconds", std::to_string(milliseconds(roundTrip)));
  std::printf("socket round trip of an issued invoice: %.1f ms wall, %.1f ms CPU of the whole test process\n",
              milliseconds(roundTrip), cpu * 1000);
  release.set_value();
  settle();
  EXPECT_EQ("2", query("select t_navsyncstatus_1 from t_navsync"));
}

// Twenty invoices issued one after the other against a service that holds
// every request: all answered within 1.1 times the service's own time plus
// one cycle, each submitted once.
TEST_F(NavReportingPace, TwentyInvoicesAreAnsweredAtTheServicesPace) {
  startReporting();
  const int hold = holdMilliseconds();
  const int invoices = 20;
  // A token exchange and a submission each.
  for (int i = 0; i < 2 * invoices; i++) service->plan(NavPlan::usual(hold));
  const double cpuBefore = cpuSeconds();
  const auto start = Clock::now();
  // The saves run beside the passes that report the first of them.
  writtenBeside = true;
  for (int i = 0; i < invoices; i++) {
    stored(Invoice::INVOICE);
    KorvaneTest::runEvents(&program.app());
  }
  writtenBeside = false;
  const auto until = start + std::chrono::minutes(5);
  while (query("select count(*) from t_navsync where t_navsyncstatus_1=2") != std::to_string(invoices) &&
         Clock::now() < until) {
    KorvaneTest::runEvents(&program.app());
    usleep(2000);
  }
  const double spent = milliseconds(Clock::now() - start);
  const double cpu = (cpuSeconds() - cpuBefore) * 1000;
  const double own = 2.0 * invoices * hold;
  EXPECT_EQ(std::to_string(invoices), query("select count(*) from t_navsync where t_navsyncstatus_1=2"));
  EXPECT_EQ(size_t(invoices), submitted().size());
  EXPECT_LE(spent, 1.1 * own + NavContainer::cycleMilliseconds);
  std::printf("%d invoices against a %d ms stand-in: all answered in %.0f ms (the stand-in's own time %.0f ms, %.3fx); "
              "%.0f ms CPU of the whole test process, stand-in included\n",
              invoices, hold, spent, own, spent / own, cpu);
  settle();
}

}
