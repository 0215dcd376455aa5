/*
 * Checks how follow-up documents are derived from an issued one. A test looks up the FollowUp of
 * an editor command with forCommand, builds a source document in memory, passes both to derive and
 * compares the result with literal expectations. No window or database is opened here; the editor
 * class only supplies the command ids. The source lines differ in origin and sign, so the names
 * left in the result show which of them were dropped.
 */
#include "FollowUps.h"
#include "Invoice.h"
#include "InvoiceDataWindow.h"
#include "InvoiceTestSupport.h"
#include "Partner.h"

#include <gtest/gtest.h>

#include <memory>

using Korvane::Invoice;
using Korvane::InvoiceDataWindow;
using Korvane::InvoiceItem;
using namespace Korvane::FollowUps;
using KorvaneTest::dec;
using KorvaneTest::str;

namespace {

// An issued document with a buyer, its three dates and four lines: one
// entered, one of a delivery note, one deducting an advance and one given
// back from a delivery note (negative quantity).
std::unique_ptr<Invoice> source(int status) {
  std::unique_ptr<Invoice> document(new Invoice(7));
  document->status = Invoice::STATUS_TYPE(status);
  document->created = "2024.03.01";
  document->compilance = "2024.02.28";
  document->deadline = "2024.03.09";
  document->buyer->setId(2);
  document->buyer->name = "Vevő Bt.";
  document->seller->name = "Saját Kft.";
  // The two delivery lines differ only in name and sign: an invoice made from status 151 drops
  // "Szállított" (1) but keeps "Visszavett" (-1).
  struct Line {
    const char* name;
    InvoiceItem::ITEM_SOURCE_TYPE source;
    const char* quantity;
  } lines[] = {
    {"Csavar", InvoiceItem::SOURCE_ENTERED, "2"},
    {"Szállított", InvoiceItem::SOURCE_DELIVERY, "1"},
    {"Előleg", InvoiceItem::SOURCE_ADVANCE, "1"},
    {"Visszavett", InvoiceItem::SOURCE_DELIVERY, "-1"},
  };
  for (const Line& l : lines) {
    InvoiceItem* line = new InvoiceItem(document.get());
    line->setName(l.name);
    line->sourceType = l.source;
    line->setQuantity(dec(l.quantity));
    document->addInvoiceItem(line);
  }
  return document;
}

// Joins the line names in document order with commas, so one comparison covers which lines remain
// and their order; no lines give an empty string.
std::string names(const Invoice& document) {
  std::string shown;
  for (FX::FXint i = 0; i < document.items.no(); i++) shown += (i ? "," : "") + str(document.items[i]->name);
  return shown;
}

// In each row an empty date means the field must come out blank. The storno row, 151 to 102, keeps
// the fulfilment date 2024.02.28 but neither the creation date nor the deadline.
TEST(FollowUps, EachCommandMakesItsStatusWithoutTheFieldsAndLinesItLeavesOut) {
  struct Case {
    FX::FXSelector command;
    int from;
    int status;
    const char* created;
    const char* fulfilment;
    const char* deadline;
    const char* lines;
  } cases[] = {
    {InvoiceDataWindow::ID_NEW_INVOICE, 151, 101, "", "", "", "Csavar,Visszavett"},
    {InvoiceDataWindow::ID_NEW_OFFER, 351, 301, "", "", "", "Csavar,Szállított,Előleg,Visszavett"},
    {InvoiceDataWindow::ID_NEW_CORRECTION, 151, 103, "", "2024.02.28", "", "Csavar,Szállított,Előleg,Visszavett"},
    {InvoiceDataWindow::ID_NEW_STORNO, 151, 102, "", "2024.02.28", "", "Csavar,Szállított,Előleg,Visszavett"},
    {InvoiceDataWindow::ID_NEW_INCOMING, 251, 201, "", "", "", "Csavar,Előleg,Visszavett"},
    {InvoiceDataWindow::ID_NEW_DELIVERY, 451, 401, "", "", "", "Csavar,Szállított,Előleg,Visszavett"},
    {InvoiceDataWindow::ID_NEW_INCOMING_DELIVERY, 252, 202, "", "", "", "Csavar,Szállított,Előleg,Visszavett"},
    {InvoiceDataWindow::ID_NEW_ORDER, 551, 501, "", "", "", "Csavar,Szállított,Előleg,Visszavett"},
    {InvoiceDataWindow::ID_NEW_ORDER_CONFIRMATION, 551, 502, "", "", "", "Csavar,Szállított,Előleg,Visszavett"},
    {InvoiceDataWindow::ID_NEW_PROFORMA, 352, 302, "", "", "", "Csavar,Szállított,Előleg,Visszavett"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    const FollowUp* followUp = forCommand(c.command);
    // A null here ends the whole test, so the later rows don't run; the EXPECT checks below let
    // the loop go on.
    ASSERT_NE(nullptr, followUp);
    EXPECT_EQ(c.status, followUp->status);
    std::unique_ptr<Invoice> from = source(c.from);
    std::unique_ptr<Invoice> made(derive(*from, *followUp));
    EXPECT_EQ(c.status, made->status);
    EXPECT_EQ(c.created, str(made->created));
    EXPECT_EQ(c.fulfilment, str(made->compilance));
    EXPECT_EQ(c.deadline, str(made->deadline));
    EXPECT_EQ(c.lines, names(*made));
    EXPECT_EQ("Vevő Bt.", str(made->buyer->name));
    // The source stays as its editor shows it.
    EXPECT_EQ("2024.03.01", str(from->created));
    // Must equal the number of lines source() adds: lines are left out of the derived document,
    // not removed from this one.
    EXPECT_EQ(4, from->items.no());
  }
  // A command that makes no follow-up answers null.
  EXPECT_EQ(nullptr, forCommand(InvoiceDataWindow::ID_PRINT_PREVIEW));
}

// The parties depend on the pair of source status and command: 352 loses them here, yet keeps its
// buyer when the first test makes a 302 of it.
TEST(FollowUps, AnOrderOfAProFormaStartsWithoutItsParties) {
  const FollowUp* order = forCommand(InvoiceDataWindow::ID_NEW_ORDER);
  ASSERT_NE(nullptr, order);
  for (int status : {352, 551}) {
    SCOPED_TRACE(status);
    std::unique_ptr<Invoice> from = source(status);
    std::unique_ptr<Invoice> made(derive(*from, *order));
    const bool empty = status == 352;
    EXPECT_EQ(empty ? "" : "Vevő Bt.", str(made->buyer->name));
    EXPECT_EQ(empty ? "" : "Saját Kft.", str(made->seller->name));
    // An emptied buyer has the id -1, not the 2 that source() set.
    EXPECT_EQ(empty ? -1 : 2, made->buyer->getId());
  }
}

}
