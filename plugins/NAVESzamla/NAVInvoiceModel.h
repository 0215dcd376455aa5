#ifndef KORVANE_PLUGIN_NAVINVOICE_NAVINVOICEMODEL_H
#define KORVANE_PLUGIN_NAVINVOICE_NAVINVOICEMODEL_H

#include "DataBaseValueLoader.h"

#include <fx.h>

#include <utility>
#include <vector>

class TobrelDatabase;

namespace Korvane {
class Invoice;

namespace Plugin {
namespace NAVInvoice {
namespace Model {

// The sending statuses, the ids of t_navsyncstatus.
enum SendingStatus {
  STATUS_SENDING = 1,
  STATUS_SENT = 2,
  STATUS_ERROR = 3,
  STATUS_DONE = 4,
  STATUS_ABORTED = 5,
  STATUS_RECEIVED = 6,
  STATUS_PROCESSING = 7
};

// (invoice id, sending id)
typedef std::vector<std::pair<int, int>> SendingList;

// Collects a (t_invoice_1, t_navsync_id) pair per row of a repair query.
class Loader : public DataBaseValueLoader {
public:
  explicit Loader(SendingList* sendings);
  int processValue(int column, const char* name, const char* value) override;

private:
  SendingList* sendings;
  std::pair<int, int> current;
};

// Makes the tables, the statuses and the payment codes the plug-in needs, then repairs.
void initDb(TobrelDatabase* db);

// Rebuilds the stored XML of failed sendings that the current program may
// send right; each schema repair also marks its sendings for resending.
void fixInvoices(TobrelDatabase* db);
void fixInvoices503(TobrelDatabase* db);
void fixInvoicesInvalidSchemaSupplierInfo(TobrelDatabase* db);
void fixInvoicesInvalidSchemaIBAN(TobrelDatabase* db);
void fixInvoicesInvalidSchemaZIP(TobrelDatabase* db);
void fixInvoicesInvalidSchemaLineDescription(TobrelDatabase* db);
void fixInvoicesInvalidSchemaExchangeRate(TobrelDatabase* db);
void fixInvoicesInvalidTaxPayerId(TobrelDatabase* db);
void fixInvoicesInvalidPublicPlaceCategory(TobrelDatabase* db);
void fixInvoicesInvalidSchemaVATExemption(TobrelDatabase* db);

// The invoice data XML of the stored invoice; empty when no invoice has that
// id or a statement failed while it was loaded and written.
FX::FXString getXMLStringForInvoice(TobrelDatabase* db, int invoiceId);
// The invoice data XML of a loaded and calculated document, without an XML
// declaration; empty when one of its look-ups failed.
FX::FXString getXMLStringForInvoice(TobrelDatabase* db, Korvane::Invoice& invoice);

// Whether any sending of the invoice, latest or superseded, succeeded.
bool invoiceSentSuccessfully(TobrelDatabase* db, int invoiceId);

}
}
}
}

#endif
