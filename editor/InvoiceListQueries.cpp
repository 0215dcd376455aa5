/*
 * Derives from a list type's number which statuses a list shows, whose name it carries and what
 * New and Delete do, and builds the SQL behind the lists and the address export. A number found in
 * the table of combined lists takes its party and statuses from there; another number stands for
 * the status itself. The statement builders hand out a new Statement, which the load functions run
 * into the caller's loader and then free. The address export collects its rows in memory first,
 * because one of three addresses has to be picked for each document.
 */
#include "InvoiceListQueries.h"

#include "DataBaseValueLoader.h"
#include "Statement.h"

#include <algorithm>
#include <memory>

namespace Korvane {
namespace InvoiceLists {

namespace {

struct CombinedList {
  unsigned type;
  Party party;
  std::vector<int> statuses;
};

// Type 740, for example, shows the documents of statuses 401, 451 and 452 in one list. Each type
// may stand here once, since the search stops at the first match.
const CombinedList combinedLists[] = {
  {701, BUYER, {101, 102, 103, 104}}, {720, SELLER, {201, 251}},      {721, SELLER, {202, 252}},
  {730, BUYER, {301, 351}},           {731, BUYER, {301, 302}},       {732, BUYER, {351, 352}},
  {733, BUYER, {303, 353}},           {740, BUYER, {401, 451, 452}},  {750, BUYER, {151, 152, 153, 154}},
  {760, SELLER, {501, 551}},          {761, SELLER, {502, 552}},      {770, BUYER, {601, 651}},
};

// Null means that the number is not a combined type. The pointer leads into the constant table, so
// nobody frees it.
const CombinedList* combined(unsigned listType) {
  for (const CombinedList& list : combinedLists)
    if (list.type == listType) return &list;
  return nullptr;
}

bool among(unsigned value, std::initializer_list<unsigned> values) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

bool between(unsigned value, unsigned low, unsigned high) { return value >= low && value <= high; }

FX::FXArray<FX::FXint> asArray(const std::vector<int>& values) {
  FX::FXArray<FX::FXint> array;
  for (int value : values) array.append(value);
  return array;
}

// The cells of one query row by column, NULL as empty.
class RowCollector : public DataBaseValueLoader {
public:
  explicit RowCollector(int columns) : columns(columns) {}

  // Column 0 opens a new row of `columns` empty cells and the later columns fill it, so the cells
  // must come row by row with column 0 first. Columns beyond the expected width are dropped.
  int processValue(int column, const char* name, const char* value) override {
    DataBaseValueLoader::processValue(column, name, value);
    if (column == 0) rows.emplace_back(size_t(columns));
    if (!rows.empty() && column < columns) rows.back()[size_t(column)] = value ? value : "";
    return 0;
  }

  int columns;
  std::vector<std::vector<FX::FXString>> rows;
};

}

// The table goes first because the ranges below know nothing of the combined types: 720 is a
// seller list through the table, 301 a buyer list through its range. Numbers in neither place
// count as seller lists.
Party partyOf(unsigned listType) {
  if (const CombinedList* list = combined(listType)) return list->party;
  // The own-use purchases show their buyer, as their combined list does.
  if (between(listType, 100, 199) || between(listType, 300, 499) || between(listType, 600, 699)) return BUYER;
  return SELLER;
}

std::vector<int> statusesOf(unsigned listType) {
  if (const CombinedList* list = combined(listType)) return list->statuses;
  return {int(listType)};
}

// Of the combined types, 732, 750, 761 and 770 offer no new document.
bool isNewEnabled(unsigned t) {
  return between(t, 101, 104) || among(t, {201, 202, 301, 302, 303, 401, 501, 502, 601, 701, 720, 721, 730, 731,
                                           733, 740, 760});
}

// Type 701 starts a document at once although its list includes 102 to 104; the confirmations
// belong to the lists of those single statuses.
NewDocument newDocument(unsigned t) {
  if (!isNewEnabled(t)) return NEW_NOTHING;
  if (t == 102 || t == 103) return NEW_OUTSIDE_SYSTEM;
  if (t == 104) return NEW_WITHOUT_REQUEST;
  return NEW_AT_ONCE;
}

bool isDeleteEnabled(unsigned t) {
  return between(t, 101, 104) || among(t, {201, 202, 301, 302, 303, 401, 451, 501, 502, 601, 701});
}

bool deletes(unsigned t) { return t != 451 && isDeleteEnabled(t); }

// 750 is a combined list type, not a status. It is here because the list window also passes its
// list type, to choose the width of the first column.
bool isStatusClosed(unsigned s) {
  return between(s, 151, 154) || between(s, 351, 353) || among(s, {251, 451, 452, 551, 552, 651, 750});
}

bool isStatusDepend(unsigned s) { return between(s, 102, 104); }

// Name, reference and date are coalesced before the comparison, since a NULL matches no pattern.
// The place type is left joined, so documents without one stay in the list.
Statement* documentsStatement(TobrelDatabase* db, unsigned listType, Party party, const FX::FXString& filter) {
  // The same query for either party, on its own columns.
  FX::FXString sql =
      "select d.t_invoice_id, d.t_invoicestatus_1 as _status, d.reference, d.@name, "
      "d.@zip || ' ' || d.@city || ', ' || coalesce(d.@placename, '') || ' ' || coalesce(p.name, '') || ' ' || "
      "coalesce(d.@housenumber, '') || '.', d.created, d.sumnetto, d.sum, c.name "
      "from t_invoice d join t_currency c on c.t_currency_id = d.t_currency_1 "
      "left join t_placetype p on p.t_placetype_id = d.@placetype "
      "where (coalesce(d.@name, '') like %filter or coalesce(d.reference, '') like %filter "
      "or coalesce(d.created, '') like %filter) and d.t_invoicestatus_1 in %statuses order by d.reference;";
  // This must come before the bare "@": otherwise "d.@placetype" would become "d.toplacetype"
  // instead of "d.t_placetype_2". The second replacement then turns "d.@zip" into "d.tozip" or
  // "d.fromzip".
  sql.substitute("@placetype", party == BUYER ? "t_placetype_2" : "t_placetype_1");
  sql.substitute("@", party == BUYER ? "to" : "from");
  Statement* select = new Statement(db, sql);
  select->setLike("filter", filter);
  select->setIn("statuses", asArray(statusesOf(listType)));
  return select;
}

int loadDocuments(TobrelDatabase* db, DataBaseValueLoader* loader, unsigned listType, Party party,
                  const FX::FXString& filter) {
  std::unique_ptr<Statement> select(documentsStatement(db, listType, party, filter));
  return select->execute(loader, true);
}

// The day count loses its decimal part as text, so a difference of 12.0 is shown as (12). Amount
// cells carry the currency after a blank, which the list window's statistics split off again.
Statement* unsettledStatement(TobrelDatabase* db, unsigned listType, bool overdueOnly, const FX::FXString& filter,
                              const FX::FXString& today) {
  const char* columns =
      "select d.t_invoice_id, d.t_invoicestatus_1 as _status, d.reference, d.fromname, d.toname, "
      "d.deadline || ' (' || replace(julianday(%today) - julianday(d.deadline), '.0', '') || ')', "
      "d.sum || ' ' || c.name, coalesce(d.settlement, 0) || ' ' || c.name, "
      "(d.sum - coalesce(d.settlement, 0)) || ' ' || c.name "
      "from t_invoice d join t_currency c on c.t_currency_id = d.t_currency_1 ";
  const FX::FXString overdue = overdueOnly ? "and julianday(%today) > julianday(d.deadline) " : "";
  // S(d) is the settled amount of d, 0 when none.
  FX::FXString sql;
  // A 151 or 153 document drops out once a 152 document refers to it and their settlements add up
  // to zero or more: 0 and 0 hide it, 30 and -50 leave it in. The 152 document itself appears when
  // that sum is below zero.
  if (listType == 151) {
    sql = FX::FXString(columns) +
          "where d.sum > 0 and d.sum > coalesce(d.settlement, 0) and ("
          "(d.t_invoicestatus_1 in (151, 153) and not exists (select 1 from t_invoice s where "
          "s.t_invoicestatus_1 = 152 and s.t_invoice_1 = d.t_invoice_id and "
          "coalesce(d.settlement, 0) + coalesce(s.settlement, 0) >= 0)) "
          "or d.t_invoicestatus_1 in (352, 353) "
          "or (d.t_invoicestatus_1 = 152 and exists (select 1 from t_invoice b where b.t_invoice_id = d.t_invoice_1 "
          "and coalesce(d.settlement, 0) + coalesce(b.settlement, 0) < 0))) " +
          overdue + "and coalesce(d.toname, '') like %filter order by d.reference, d.deadline desc;";
  } else if (listType == 251) {
    // The second half adds documents with a negative sum, where the signs turn round: a sum of
    // -100 with -40 settled is listed with -60 outstanding. The name filter looks at the seller in
    // the first half and at the buyer in the second. A union is sorted by column position, here
    // reference and deadline text.
    sql = FX::FXString(columns) +
          "where d.t_invoicestatus_1 = 251 and d.sum > 0 and (d.settlement is null or d.settlement < d.sum) " +
          overdue + "and coalesce(d.fromname, '') like %filter union all " + columns +
          "where d.sum < 0 and d.sum < coalesce(d.settlement, 0) and ("
          "(d.t_invoicestatus_1 in (151, 153) and not exists (select 1 from t_invoice s where "
          "s.t_invoicestatus_1 = 152 and s.t_invoice_1 = d.t_invoice_id and "
          "coalesce(d.settlement, 0) + coalesce(s.settlement, 0) <= 0)) "
          "or (d.t_invoicestatus_1 = 152 and coalesce(d.settlement, 0) + coalesce((select b.settlement from t_invoice b "
          "where b.t_invoice_id = d.t_invoice_1), 0) > 0)) " +
          overdue + "and coalesce(d.toname, '') like %filter order by 3, 6 desc;";
  } else {
    // loadUnsettled turns this into a result of 0 without touching the loader.
    return nullptr;
  }
  Statement* select = new Statement(db, sql);
  select->setLike("filter", filter);
  select->setDate("today", today);
  return select;
}

int loadUnsettled(TobrelDatabase* db, DataBaseValueLoader* loader, unsigned listType, bool overdueOnly,
                  const FX::FXString& filter, const FX::FXString& today) {
  std::unique_ptr<Statement> select(unsettledStatement(db, listType, overdueOnly, filter, today));
  return select ? select->execute(loader, true) : 0;
}

// The order must match the cells filled in loadAddresses: three texts about the document and
// partner, then nine address parts.
const char* const addressTitles[12] = {"reference", "name",        "addressee", "city",     "zip",   "placename",
                                       "placetype", "housenumber", "building",  "stairway", "floor", "door"};

// The result follows the document ids, not the order in `ids`. An empty `ids` returns before a
// query is built.
std::vector<AddressRow> loadAddresses(TobrelDatabase* db, const FX::FXArray<FX::FXint>& ids) {
  std::vector<AddressRow> rows;
  if (ids.no() == 0) return rows;
  Statement select(db,
                   "select d.t_invoice_id, p.t_partner_id is not null, "
                   "coalesce(coalesce(p.lcity, p.lzip, p.lplacename, p.lhousenumber), '') <> '', "
                   "d.reference, d.toname, coalesce(p.lname, ''), "
                   "p.lcity, p.lzip, p.lplacename, lt.name, p.lhousenumber, p.lbuilding, p.lstairway, p.lfloor, p.ldoor, "
                   "p.city, p.zip, p.placename, pt.name, p.housenumber, p.building, p.stairway, p.floor, p.door, "
                   "d.tocity, d.tozip, d.toplacename, dt.name, d.tohousenumber, d.tobuilding, d.tostairway, d.tofloor, "
                   "d.todoor "
                   "from t_invoice d left join t_partner p on p.t_partner_id = d.t_partner_2 "
                   "left join t_placetype lt on lt.t_placetype_id = p.t_placetype_2 "
                   "left join t_placetype pt on pt.t_placetype_id = p.t_placetype_1 "
                   "left join t_placetype dt on dt.t_placetype_id = d.t_placetype_2 "
                   "where d.t_invoice_id in %ids order by d.t_invoice_id;");
  select.setIn("ids", ids);
  // The 33 columns are the id, two flags, three leading texts and three addresses of nine parts,
  // starting at 6, 15 and 24. A change in the select must be carried over to these numbers.
  RowCollector collector(33);
  // A failed query gives no rows at all, even if some had been collected.
  if (select.execute(&collector, true) != 0) return rows;
  for (const std::vector<FX::FXString>& cells : collector.rows) {
    const bool hasPartner = cells[1] == "1";
    const bool hasMailing = cells[2] == "1";
    // Mailing address, partner address and document address follow one another.
    const size_t address = hasPartner ? (hasMailing ? 6 : 15) : 24;
    AddressRow row;
    for (size_t i = 0; i < 3; i++) row.cells[i] = cells[3 + i];
    // For a partner without a mailing address `address` is 15, so cell 3, the city, comes from
    // column 15 and cell 11, the door, from column 23.
    for (size_t i = 0; i < 9; i++) row.cells[3 + i] = cells[address + i];
    rows.push_back(row);
  }
  return rows;
}

}
}
