/*
 * Turns a ReportFilter into a prepared SQL statement for the item report or the invoice report.
 * Each builder joins a fixed select, an optional join on related documents, the fixed joins, the
 * base status condition and the conditions of the filters that are on. Values enter through named
 * placeholders, which are bound afterwards under the same tests that added them. A new filter
 * therefore needs both its condition and its binding.
 */
#include "ReportStatement.h"

#include "ReportTexts.h"
#include "Statement.h"

#include <vector>

namespace Korvane {
namespace Plugin {
namespace BaseReports {

// Runs parallel to DOCUMENT_TYPE_CODES: entry n here is the text for the codes at entry n there,
// so both must be changed together.
const char* const DOCUMENT_TYPE_TEXTS[DOCUMENT_TYPE_CHOICES] = {
  N_("Kimenő bizonylatok (számlák, előlegbekérők, ajánlatok/pro formák, szállítólevelek, termék kiadások)"),
  N_("Bejövő bizonylatok (számlák, szállítólevelek, megrendelések)"),
  N_("Kimenő számlák (számlák, sztornók, helyesbítők, előlegszámlák)"),
  N_("Kimenő számlák"),
  N_("Sztornó számlák"),
  N_("Helyesbítő számlák"),
  N_("Előlegszámlák"),
  N_("Ajánlatok/Pro Formák"),
  N_("Szállítólevelek (kimenő)"),
  N_("Szállítólevelek (bejövő)"),
  N_("Megrendelések"),
  N_("Termék kiadások"),
};

namespace {

// The status codes of each document-type choice; an incoming delivery note is 252.
const std::vector<int> DOCUMENT_TYPE_CODES[DOCUMENT_TYPE_CHOICES] = {
  {151, 152, 153, 154, 351, 352, 353, 451, 801},
  {251, 252, 551},
  {151, 152, 153, 154},
  {151},
  {152},
  {153},
  {154},
  {351, 352},
  {451},
  {252},
  {551},
  {801},
};

// Left open before its "where", so that each user appends the status codes of the referring
// document i2. "distinct" lists a document once even if two others refer to it; otherwise the join
// would double the item sums.
const char* const RELATED =
  "select distinct inv.t_invoice_id from t_invoice inv join t_invoice i2 on i2.t_invoice_1=inv.t_invoice_id";

// Present in both statements, which lets every later condition start with " and". Status 452 is
// accepted here but belongs to no document-type choice, so it appears only while that filter is
// off.
const char* const BASE_CODES = " where i.t_invoicestatus_1 in (151,152,153,154,251,252,351,352,353,451,452,551,801)";

// The item name is the first one found among product, service, suite and the line's own text.
// Dates get dots and a closing dot: 2024-03-05 becomes 2024.03.05.
const char* const ITEM_SELECT =
  "select i.t_invoice_id, coalesce(p.name,coalesce(s.name, coalesce(su.name,ii.productname))) as pname, "
  "sum(ii.quantity), m.name, sum(ii.value), sum(ii.grossvalue), c.name ,i.reference, st.name, "
  "replace(i.created,'-','.')||'.' created, i.fromname, i.toname, i.sumnetto, i.sum, "
  "replace(i.deadline,'-','.')||'.' deadline, replace(i.compilance,'-','.')||'.' compilance, "
  "st.t_invoicestatus_id _status from t_invoice i";

// Product, service and suite are left joins because a line may lack any of them; the inner join on
// t_invoiceitem drops documents without lines.
const char* const ITEM_JOINS =
  " join t_currency c on i.t_currency_1=c.t_currency_id join t_invoicestatus st on "
  "i.t_invoicestatus_1=st.t_invoicestatus_id join t_invoiceitem ii on ii.t_invoice_1=i.t_invoice_id left join "
  "t_product p on ii.t_product_1=p.t_product_id left join t_service s on ii.t_service_1=s.t_service_id left join "
  "t_suite su on ii.t_suite_1=su.t_suite_id join t_measure m on ii.t_measurement_1=m.t_measure_id";

const char* const INVOICE_SELECT =
  "select i.t_invoice_id, i.reference, s.name, replace(i.created,'-','.')||'.' created, i.fromname, i.toname, "
  "i.sumnetto, i.sum, replace(i.deadline,'-','.')||'.' deadline, replace(i.compilance,'-','.')||'.' compilance, "
  "c.name, s.t_invoicestatus_id _status from t_invoice i ";

// The left join keeps documents without a settlement. A document with several settlements gives
// several rows, which the final "group by" folds into one.
const char* const INVOICE_JOINS =
  " join t_currency c on i.t_currency_1=c.t_currency_id join t_invoicestatus s on "
  "i.t_invoicestatus_1=s.t_invoicestatus_id left join t_settlement stm on stm.t_invoice_1=i.t_invoice_id";

// The comparison turns with the sign of the sum, and a missing settlement counts as 0. A sum of
// 100 settled with 100 is paid, and so is -50 settled with -50.
const char* const PAID =
  " ( (i.sum>=0 and i.sum - coalesce(i.settlement,0)<=0) or (i.sum<0 and i.sum-coalesce(i.settlement,0)>=0) )";
// Strict on both sides, so a zero sum never counts as unpaid.
const char* const UNPAID =
  " ( (i.sum>0 and i.sum- coalesce(i.settlement,0)>0) or ( i.sum<0 and i.sum-coalesce(i.settlement,0)<0) )";

// Gives the codes in brackets, for example "(152,153)".
FX::FXString codeList(const std::vector<int>& codes) {
  FX::FXString list("(");
  for (size_t i = 0; i < codes.size(); i++) {
    if (i > 0) list += ",";
    list += FX::FXStringFormat("%d", codes[i]);
  }
  return list + ")";
}

// The documents a storno or a correction (choice 2), a storno (3) or a correction (4) refers to.
FX::FXString relatedJoin(int related) {
  static const std::vector<int> codes[] = {{152, 153}, {152}, {153}};
  // Choice 1 is handled as a condition in addStateConditions; for it and for no choice the join is
  // left out.
  if (related < 2 || related > 4) return FX::FXString();
  return FX::FXString(" join (") + RELATED + " where" + " i2.t_invoicestatus_1 in " + codeList(codes[related - 2]) +
         " ) as f on f.t_invoice_id=i.t_invoice_id";
}

// `choice` counts from 1 and isn't checked here, so the caller must keep it within 1 to
// DOCUMENT_TYPE_CHOICES. Choice 2 gives " i.t_invoicestatus_1 in ( 251,252,551)".
FX::FXString typeCondition(int choice) {
  FX::FXString codes;
  const std::vector<int>& chosen = DOCUMENT_TYPE_CODES[choice - 1];
  for (size_t i = 0; i < chosen.size(); i++) codes += FX::FXStringFormat(i ? ",%d" : " %d", chosen[i]);
  return " i.t_invoicestatus_1 in (" + codes + ")";
}

// The conditions both reports share, in their order up to the paid state.
class Conditions {
public:
  FX::FXString sql;

  // Fragments must begin with a space, as nothing is put between "and" and the text.
  void add(bool set, const char* fragment) {
    if (set) sql += FX::FXString(" and") + fragment;
  }
  void add(bool set, const FX::FXString& fragment) { add(set, fragment.text()); }
};

void addPartyConditions(Conditions& where, const ReportFilter& filter) {
  where.add(filter.currency > 0, " i.t_currency_1=%cy");
  where.add(filter.seller > 0, " i.t_partner_1=%pr");
  where.add(filter.buyer > 0, " i.t_partner_2=%p2");
  // Guards the table index in typeCondition; -1 and 0 mean no type filter.
  if (filter.documentType >= 1 && filter.documentType <= DOCUMENT_TYPE_CHOICES)
    where.add(true, typeCondition(filter.documentType));
}

// Both ends of each range are inclusive, and either end can be used alone.
void addDateConditions(Conditions& where, const ReportFilter& filter) {
  where.add(!filter.createdFrom.empty(), " i.created>=%crs");
  where.add(!filter.createdTo.empty(), " i.created<=%cre");
  where.add(!filter.deadlineFrom.empty(), " i.deadline>=%dls");
  where.add(!filter.deadlineTo.empty(), " i.deadline<=%dle");
  where.add(!filter.fulfilledFrom.empty(), " i.compilance>=%cps");
  where.add(!filter.fulfilledTo.empty(), " i.compilance<=%cpe");
}

void addStateConditions(Conditions& where, const ReportFilter& filter) {
  where.add(filter.paidState == 1, PAID);
  where.add(filter.paidState == 2, UNPAID);
  where.add(filter.related == 1, FX::FXString(" i.t_invoice_id not in (") + RELATED + " where" +
                                     " i2.t_invoicestatus_1 in " + codeList({152, 153}) + ")");
}

// Repeats the tests of addPartyConditions, so a value is bound just when its placeholder is in the
// SQL.
void bindParties(Statement* statement, const ReportFilter& filter) {
  if (filter.currency > 0) statement->setInt("cy", filter.currency);
  if (filter.seller > 0) statement->setInt("pr", filter.seller);
  if (filter.buyer > 0) statement->setInt("p2", filter.buyer);
}

void bindDates(Statement* statement, const ReportFilter& filter) {
  // The entries hold references into `filter`, so no date is copied; the names must match the
  // placeholders in addDateConditions.
  const struct {
    const char* name;
    const FX::FXString& value;
  } dates[] = {{"crs", filter.createdFrom},   {"cre", filter.createdTo},   {"dls", filter.deadlineFrom},
               {"dle", filter.deadlineTo},    {"cps", filter.fulfilledFrom}, {"cpe", filter.fulfilledTo}};
  for (const auto& date : dates)
    if (!date.value.empty()) statement->setDate(date.name, date.value);
}

}

Statement* itemReportStatement(TobrelDatabase* db, const ReportFilter& filter) {
  Conditions where;
  addPartyConditions(where, filter);
  where.add(filter.product > 0, " t_product_1=%pd");
  addDateConditions(where, filter);
  addStateConditions(where, filter);
  // Grouping by document and name adds up equal items: two lines of one product with quantities 2
  // and 3 become one row with 5.
  Statement* statement = new Statement(db, ITEM_SELECT + relatedJoin(filter.related) + ITEM_JOINS + BASE_CODES +
                                               where.sql + " group by i.t_invoice_id, pname" + ";");
  bindParties(statement, filter);
  bindDates(statement, filter);
  if (filter.product > 0) statement->setInt("pd", filter.product);
  return statement;
}

// Settlement dates test single t_settlement rows, so with both ends set one settlement must lie
// within the range. Payment kind 1 takes payment modes with a delay of 0, kind 2 those with a
// longer one.
Statement* invoiceReportStatement(TobrelDatabase* db, const ReportFilter& filter) {
  Conditions where;
  addPartyConditions(where, filter);
  addDateConditions(where, filter);
  where.add(!filter.settledFrom.empty(), " stm.date>=%sts");
  where.add(!filter.settledTo.empty(), " stm.date<=%ste");
  addStateConditions(where, filter);
  where.add(filter.paymentKind == 1, " i.t_payment_1 in (select t_payment_id from t_payment where delay=0)");
  where.add(filter.paymentKind == 2, " i.t_payment_1 in (select t_payment_id from t_payment where delay>0)");
  Statement* statement = new Statement(db, INVOICE_SELECT + relatedJoin(filter.related) + INVOICE_JOINS + BASE_CODES +
                                               where.sql + " group by i.t_invoice_id" + ";");
  bindParties(statement, filter);
  bindDates(statement, filter);
  // These two belong to this report alone, so bindDates doesn't cover them.
  if (!filter.settledFrom.empty()) statement->setDate("sts", filter.settledFrom);
  if (!filter.settledTo.empty()) statement->setDate("ste", filter.settledTo);
  return statement;
}

}
}
}
