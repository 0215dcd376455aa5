#ifndef KORVANE_PLUGIN_BASEREPORTS_REPORTSTATEMENT_H
#define KORVANE_PLUGIN_BASEREPORTS_REPORTSTATEMENT_H

#include <fx.h>

class Statement;
class TobrelDatabase;

namespace Korvane {
namespace Plugin {
namespace BaseReports {

// The filter settings of a report as its panel holds them. Combo choices
// are positions (below 1: off); ids are those of the chosen data-combo
// items (0: off); dates as typed (empty: off).
struct ReportFilter {
  int currency = 0;
  int seller = 0;
  int buyer = 0;
  int product = 0;
  int documentType = -1;
  int paidState = -1;
  int related = -1;
  int paymentKind = -1;
  FX::FXString createdFrom, createdTo;
  FX::FXString deadlineFrom, deadlineTo;
  FX::FXString fulfilledFrom, fulfilledTo;
  FX::FXString settledFrom, settledTo;
};

// The twelve document-type choices after "Minden Típus", in their order.
constexpr int DOCUMENT_TYPE_CHOICES = 12;
extern const char* const DOCUMENT_TYPE_TEXTS[DOCUMENT_TYPE_CHOICES];

// The items of the chosen documents, one row per document and item name.
Statement* itemReportStatement(TobrelDatabase* db, const ReportFilter& filter);
// The chosen documents, one row each.
Statement* invoiceReportStatement(TobrelDatabase* db, const ReportFilter& filter);

}
}
}

#endif
