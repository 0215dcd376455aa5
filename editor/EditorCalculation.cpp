/*
 * Derives the exemption class of a document, the figures of its totals strip and a manually
 * entered rate. setnovat() is the entry point for the class: it gets the seller's class from
 * sellerNovat(), checks both partners with intraCommunity(), and lets novatFor() decide. The lines
 * follow only when the partner has changed. The other functions keep no state and return their
 * result.
 */
#include "EditorCalculation.h"

#include "CheckRoutines.h"
#include "Invoice.h"
#include "Partner.h"

#include <libintl.h>

namespace Korvane {
namespace EditorCalculation {

bool repricing(const Invoice& document) {
  return !document.isStatusClosed() &&
         Invoice::isStatus4Pricing(document.status, Invoice::STATUS_TYPE(document.baseStatus));
}

bool intraCommunity(const Partner& seller, const Partner& buyer) {
  if (seller.eutaxnr.empty() || !CheckRoutines::checkEUVATNumber(seller.eutaxnr)) return false;
  if (buyer.eutaxnr.empty() || !CheckRoutines::checkEUVATNumber(buyer.eutaxnr)) return false;
  // The first two characters are compared without regard to case, so "HU" and "hu" count as the
  // same country.
  if (seller.eutaxnr.left(2).lower() == buyer.eutaxnr.left(2).lower()) return false;
  return seller.countryname != buyer.countryname;
}

int novatFor(int status, int current, int base, int seller, bool intraCommunity) {
  switch (status) {
    case Invoice::OPEN_INVOICE: case Invoice::OPEN_INCOMING: case Invoice::OPEN_INCOMING_DELIVERY:
      // The order decides: a subjective exemption of the seller beats reverse charge, which in
      // turn beats the intra-community class.
      if (seller == Invoice::NOVAT_SUBJECTIVE) return Invoice::NOVAT_SUBJECTIVE;
      if (current == Invoice::NOVAT_REVERSE_CHARGE) return current;
      return intraCommunity ? Invoice::NOVAT_INTRA_COMMUNITY : seller;
    case Invoice::OPEN_STORNO: return base;
    case Invoice::OPEN_CORRECTION:
      // The class in force stays here, whatever the seller's class is.
      if (base == Invoice::NOVAT_INTRA_COMMUNITY) return current;
      return base == Invoice::NOVAT_REVERSE_CHARGE ? Invoice::NOVAT_REVERSE_CHARGE : seller;
    case Invoice::OPEN_ADVANCE: case Invoice::OPEN_OFFER: case Invoice::OPEN_PROFORMA:
    case Invoice::OPEN_ADVANCE_REQUEST: case Invoice::OPEN_DELIVERY:
      if (current != Invoice::NOVAT_REVERSE_CHARGE) return seller;
      return seller == Invoice::NOVAT_SUBJECTIVE ? Invoice::NOVAT_SUBJECTIVE : current;
    default: return current;
  }
}

namespace {

// The statuses of the class table; the lines of other documents change
// only while they are open.
bool hasClassRule(int status) {
  switch (status) {
    case Invoice::OPEN_INVOICE: case Invoice::OPEN_STORNO: case Invoice::OPEN_CORRECTION: case Invoice::OPEN_ADVANCE:
    case Invoice::OPEN_INCOMING: case Invoice::OPEN_INCOMING_DELIVERY: case Invoice::OPEN_OFFER:
    case Invoice::OPEN_PROFORMA: case Invoice::OPEN_ADVANCE_REQUEST: case Invoice::OPEN_DELIVERY:
      return true;
    default: return false;
  }
}

// The kinds whose seller is the owner company while it is not stored.
bool ownerSells(int status) {
  // These are range tests, so they depend on the numeric order of the status values; a status
  // inserted between the ends would be included.
  return (status >= Invoice::OPEN_INVOICE && status <= Invoice::OPEN_ADVANCE) ||
         (status >= Invoice::OPEN_OFFER && status <= Invoice::OPEN_ADVANCE_REQUEST) || status == Invoice::OPEN_DELIVERY;
}

}

int sellerNovat(TobrelDatabase* db, const Invoice& document, int ownerNovat) {
  if (document.seller->getId() >= 1) return Partner::getPartnerNovat(db, document.seller->getId());
  return ownerSells(document.status) ? ownerNovat : 0;
}

void setnovat(Invoice& document, TobrelDatabase* db, int ownerNovat, bool& partnerChanged) {
  const bool changed = partnerChanged;
  // Cleared before the early return below, so a storno that already has its base's class uses up
  // the change without touching the lines.
  partnerChanged = false;
  if (document.status == Invoice::OPEN_STORNO && document.novat == document.baseNovat) return;
  document.novat = novatFor(document.status, document.novat, document.baseNovat, sellerNovat(db, document, ownerNovat),
                            intraCommunity(*document.seller, *document.buyer));
  if (changed && (hasClassRule(document.status) || !document.isStatusClosed())) document.setItemsNovat(db);
}

FX::FXString shownValue(FXExt::FXDecimal value) {
  return Invoice::formatNumber(value.round(2).toString());
}

std::vector<SummaryGroup> summaryGroups(const Invoice& document, bool withSettlements, FXExt::FXDecimal paid) {
  std::vector<SummaryGroup> groups = {
    {gettext("Számlaérték ÁFA nélkül:"), shownValue(document.value), false},
    {gettext("Végösszeg:"), shownValue(document.grossValue), false},
    {gettext("Fizetendő:"), shownValue(document.payable), false},
  };
  if (!withSettlements) return groups;
  groups.push_back({gettext("Fizetve:"), shownValue(paid), false});
  // Rounding comes before the comparison, so a tiny remainder gives no group: 100.004 payable and
  // 100 paid leaves 0.00. With 120 paid on 100 the result is -20, and the overpayment is shown as
  // a positive 20.
  const FXExt::FXDecimal outstanding = (document.payable - paid).round(2);
  const FXExt::FXDecimal zero(0, 0, 4);
  if (outstanding > zero)
    groups.push_back({gettext("Hátralék:"), shownValue(document.payable - paid), true});
  else if (outstanding < zero)
    groups.push_back({gettext("Túlfizetés:"), shownValue(paid - document.payable), true});
  return groups;
}

FXExt::FXDecimal rateFromEntered(double entered) {
  // Going through text drops binary noise: 398.1234567 is passed on as "398.123".
  return FXExt::FXDecimal(FX::FXStringFormat("%G", entered), 4);
}

}
}
