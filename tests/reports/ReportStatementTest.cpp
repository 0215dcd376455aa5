/*
 * Compares the SQL text of the item report and the invoice report with the expected text,
 * character by character. No query is run: both builders get a null database and only their text
 * is read. Each case sets up a filter and names the fragments it should add, and the loop puts
 * them between the fixed parts below. One filter feeds both reports, but the product condition
 * appears only in the item report, and the settlement dates and payment kind only in the invoice
 * report.
 */
#include "ReportStatement.h"
#include "Statement.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using Korvane::Plugin::BaseReports::ReportFilter;

namespace {

// Ends without a space, so whatever follows must start with one. The name falls back from product
// to service to suite and last to the name stored on the item.
const std::string ITEM_SELECT =
    "select i.t_invoice_id, coalesce(p.name,coalesce(s.name, coalesce(su.name,ii.productname))) as pname, "
    "sum(ii.quantity), m.name, sum(ii.value), sum(ii.grossvalue), c.name ,i.reference, st.name, "
    "replace(i.created,'-','.')||'.' created, i.fromname, i.toname, i.sumnetto, i.sum, "
    "replace(i.deadline,'-','.')||'.' deadline, replace(i.compilance,'-','.')||'.' compilance, "
    "st.t_invoicestatus_id _status from t_invoice i";
// Product, service and suite are left joins because an item need not refer to each of them; an
// inner join would lose the item.
const std::string ITEM_JOINS =
    " join t_currency c on i.t_currency_1=c.t_currency_id join t_invoicestatus st on "
    "i.t_invoicestatus_1=st.t_invoicestatus_id join t_invoiceitem ii on ii.t_invoice_1=i.t_invoice_id left join "
    "t_product p on ii.t_product_1=p.t_product_id left join t_service s on ii.t_service_1=s.t_service_id left join "
    "t_suite su on ii.t_suite_1=su.t_suite_id join t_measure m on ii.t_measurement_1=m.t_measure_id";
const std::string INVOICE_SELECT =
    "select i.t_invoice_id, i.reference, s.name, replace(i.created,'-','.')||'.' created, i.fromname, i.toname, "
    "i.sumnetto, i.sum, replace(i.deadline,'-','.')||'.' deadline, replace(i.compilance,'-','.')||'.' compilance, "
    "c.name, s.t_invoicestatus_id _status from t_invoice i ";
// The left join keeps invoices without a settlement. One with several settlements comes out
// several times, which the final grouping by invoice folds back into one row.
const std::string INVOICE_JOINS =
    " join t_currency c on i.t_currency_1=c.t_currency_id join t_invoicestatus s on "
    "i.t_invoicestatus_1=s.t_invoicestatus_id left join t_settlement stm on stm.t_invoice_1=i.t_invoice_id";
// Present whatever the filter says. A document type adds a second list after it and so can only
// narrow this one.
const std::string BASE = " where i.t_invoicestatus_1 in (151,152,153,154,251,252,351,352,353,451,452,551,801)";
// Left open so that a case can append its own where. The distinct matters when it is joined: an
// invoice with two related documents would otherwise match twice and double the summed quantities
// and values.
const std::string RELATED =
    "select distinct inv.t_invoice_id from t_invoice inv join t_invoice i2 on i2.t_invoice_1=inv.t_invoice_id";
// The sign of the sum turns the comparison round: -100 settled with -100 leaves 0 and is paid,
// while 100 settled with 40 leaves 60 and is not. A missing settlement counts as 0. A sum of zero
// with no settlement is paid, and the strict comparisons of the unpaid form leave it out.
const std::string PAID =
    " and ( (i.sum>=0 and i.sum - coalesce(i.settlement,0)<=0) or (i.sum<0 and i.sum-coalesce(i.settlement,0)>=0) )";
const std::string UNPAID =
    " and ( (i.sum>0 and i.sum- coalesce(i.settlement,0)>0) or ( i.sum<0 and i.sum-coalesce(i.settlement,0)<0) )";

struct Case {
  const char* what;
  std::function<void(ReportFilter&)> set;
  // The join after the select part and the conditions after the base condition, values substituted.
  std::string join;
  // Kept apart from the invoice conditions because some settings affect only one of the two
  // reports.
  std::string itemConditions;
  std::string invoiceConditions;
};

// Takes ownership of the statement and deletes it on return; the text is copied out first.
std::string text(Statement* statement) {
  std::unique_ptr<Statement> owned(statement);
  const FX::FXString sql = owned->getStatementSQL();
  return std::string(sql.text(), size_t(sql.length()));
}

TEST(ReportStatementTest, FilterSettingsGiveTheFragmentsInOrderWithTheirBoundValues) {
  // Seller, buyer, currency and product go into the SQL as the ids they are, while the other
  // numbers are combo positions that select a fragment. Position 0 adds nothing. The order of the
  // fragments is fixed by the builder and not by the order of assignment, as the case setting the
  // buyer first shows.
  const Case cases[] = {
      {"nothing set", [](ReportFilter&) {}, "", "", ""},
      {"item 0 of every combo and no current item of the plain ones",
       [](ReportFilter& f) { f.documentType = 0; f.paidState = 0; f.related = 0; f.paymentKind = 0; }, "", "", ""},
      {"seller and buyer, the seller first", [](ReportFilter& f) { f.buyer = 3; f.seller = 1; }, "",
       " and i.t_partner_1=1 and i.t_partner_2=3", " and i.t_partner_1=1 and i.t_partner_2=3"},
      {"currency, outgoing invoices, product",
       [](ReportFilter& f) { f.currency = 2; f.documentType = 3; f.product = 7; }, "",
       " and i.t_currency_1=2 and i.t_invoicestatus_1 in ( 151,152,153,154) and t_product_1=7",
       " and i.t_currency_1=2 and i.t_invoicestatus_1 in ( 151,152,153,154)"},
      {"incoming delivery notes are 252", [](ReportFilter& f) { f.documentType = 10; }, "",
       " and i.t_invoicestatus_1 in ( 252)", " and i.t_invoicestatus_1 in ( 252)"},
      {"outgoing documents", [](ReportFilter& f) { f.documentType = 1; }, "",
       " and i.t_invoicestatus_1 in ( 151,152,153,154,351,352,353,451,801)",
       " and i.t_invoicestatus_1 in ( 151,152,153,154,351,352,353,451,801)"},
      {"dates as typed, dots turned into dashes, quotes doubled",
       [](ReportFilter& f) {
         f.createdFrom = "2024.01.01";
         f.createdTo = "2024.01.31";
         // Neither this nor the month 13 below is rejected. The text is passed on as typed, with
         // only dots and quotes changed, so x'y becomes 'x''y'.
         f.deadlineFrom = "x'y";
         f.fulfilledTo = "2024.13.01";
         f.settledFrom = "2024.03.01";
         f.settledTo = "2024.03.31";
       },
       "", " and i.created>='2024-01-01' and i.created<='2024-01-31' and i.deadline>='x''y' and i.compilance<='2024-13-01'",
       " and i.created>='2024-01-01' and i.created<='2024-01-31' and i.deadline>='x''y' and i.compilance<='2024-13-01'"
       " and stm.date>='2024-03-01' and stm.date<='2024-03-31'"},
      {"paid", [](ReportFilter& f) { f.paidState = 1; }, "", PAID, PAID},
      {"unpaid, with no correction or storno", [](ReportFilter& f) { f.paidState = 2; f.related = 1; }, "",
       UNPAID + " and i.t_invoice_id not in (" + RELATED + " where i2.t_invoicestatus_1 in (152,153))",
       UNPAID + " and i.t_invoice_id not in (" + RELATED + " where i2.t_invoicestatus_1 in (152,153))"},
      {"with a storno or a correction", [](ReportFilter& f) { f.related = 2; },
       " join (" + RELATED + " where i2.t_invoicestatus_1 in (152,153) ) as f on f.t_invoice_id=i.t_invoice_id", "", ""},
      {"with a storno", [](ReportFilter& f) { f.related = 3; },
       " join (" + RELATED + " where i2.t_invoicestatus_1 in (152) ) as f on f.t_invoice_id=i.t_invoice_id", "", ""},
      {"with a correction", [](ReportFilter& f) { f.related = 4; },
       " join (" + RELATED + " where i2.t_invoicestatus_1 in (153) ) as f on f.t_invoice_id=i.t_invoice_id", "", ""},
      {"paid at once", [](ReportFilter& f) { f.paymentKind = 1; }, "", "",
       " and i.t_payment_1 in (select t_payment_id from t_payment where delay=0)"},
      {"with a delay, after the related documents",
       [](ReportFilter& f) { f.paymentKind = 2; f.related = 1; }, "",
       " and i.t_invoice_id not in (" + RELATED + " where i2.t_invoicestatus_1 in (152,153))",
       " and i.t_invoice_id not in (" + RELATED + " where i2.t_invoicestatus_1 in (152,153))"
       " and i.t_payment_1 in (select t_payment_id from t_payment where delay>0)"},
  };
  for (const Case& c : cases) {
    // Names the failing case, as all of them share the same two comparisons.
    SCOPED_TRACE(c.what);
    // A fresh filter for each case, so no setting carries over from the one before.
    ReportFilter filter;
    c.set(filter);
    // The extra join comes before the fixed joins, right after the invoice table it refers to.
    // Grouping by name as well gives one row for each product name on an invoice, where the
    // invoice report has one for each invoice.
    EXPECT_EQ(ITEM_SELECT + c.join + ITEM_JOINS + BASE + c.itemConditions + " group by i.t_invoice_id, pname;",
              text(Korvane::Plugin::BaseReports::itemReportStatement(nullptr, filter)));
    EXPECT_EQ(INVOICE_SELECT + c.join + INVOICE_JOINS + BASE + c.invoiceConditions + " group by i.t_invoice_id;",
              text(Korvane::Plugin::BaseReports::invoiceReportStatement(nullptr, filter)));
  }
}

}
