#ifndef KORVANE_INVOICELISTQUERIES_H
#define KORVANE_INVOICELISTQUERIES_H

#include <fx.h>
#include <FXArray.h>

#include <vector>

class DataBaseValueLoader;
class Statement;
class TobrelDatabase;

namespace Korvane {

// What the document lists show of the documents and how they treat them,
// and the queries behind them. A list type is a document status or one of
// the combined list types (701, 720 ...).
namespace InvoiceLists {

// Whose name and address a list shows: the buyer ("to" fields) or the seller.
enum Party { BUYER, SELLER };

Party partyOf(unsigned listType);
// The statuses a list type shows.
std::vector<int> statusesOf(unsigned listType);

// What the New command of a list does.
enum NewDocument {
  NEW_NOTHING,
  NEW_AT_ONCE,
  // A storno or correction of a document kept outside the program.
  NEW_OUTSIDE_SYSTEM,
  // An advance invoice without an advance request.
  NEW_WITHOUT_REQUEST
};
NewDocument newDocument(unsigned listType);
bool isNewEnabled(unsigned listType);
// Whether Delete is offered, and whether it deletes anything (issued
// delivery notes are offered but kept).
bool isDeleteEnabled(unsigned listType);
bool deletes(unsigned listType);

bool isStatusClosed(unsigned status);
bool isStatusDepend(unsigned status);

// The list rows: id, "_status", reference, the party's name and address,
// issue date, net total, payable sum and currency name, where the party's
// name, the reference or the issue date contains `filter`; by reference.
int loadDocuments(TobrelDatabase* db, DataBaseValueLoader* loader, unsigned listType, Party party,
                  const FX::FXString& filter);
// The statement loadDocuments runs; the caller deletes it.
Statement* documentsStatement(TobrelDatabase* db, unsigned listType, Party party, const FX::FXString& filter);

// The unsettled documents of 151 (owed to the company) or 251 (owed by it):
// id, "_status", reference, seller, buyer, deadline with the days since it,
// payable, paid and outstanding amounts with their currency. `today`
// ("%04d.%02d.%02d") is the day the days are counted to.
int loadUnsettled(TobrelDatabase* db, DataBaseValueLoader* loader, unsigned listType, bool overdueOnly,
                  const FX::FXString& filter, const FX::FXString& today);
// The statement loadUnsettled runs (null for another list type); the caller deletes it.
Statement* unsettledStatement(TobrelDatabase* db, unsigned listType, bool overdueOnly, const FX::FXString& filter,
                              const FX::FXString& today);

// One row of the address export, cells in the order of `addressTitles`.
struct AddressRow {
  FX::FXString cells[12];
};
extern const char* const addressTitles[12];

// The address of each document: the buyer partner's mailing address when it
// has one, else the partner's own, and the document's buyer address when
// the document has no partner.
std::vector<AddressRow> loadAddresses(TobrelDatabase* db, const FX::FXArray<FX::FXint>& ids);

}

}

#endif
