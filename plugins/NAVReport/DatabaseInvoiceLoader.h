#ifndef KORVANE_PLUGIN_NAVREPORT_DATABASEINVOICELOADER_H
#define KORVANE_PLUGIN_NAVREPORT_DATABASEINVOICELOADER_H

#include "DecimalDict.h"
#include "InvoiceLoader.h"

class TobrelDatabase;

namespace Korvane {
namespace Plugin {
namespace NAVReport {

// Loads documents from the database with the currency and VAT rates read once.
class DatabaseInvoiceLoader : public InvoiceLoader {
  TobrelDatabase* db;
  DecimalDict currencyRates;
  DecimalDict vatRates;

public:
  explicit DatabaseInvoiceLoader(TobrelDatabase* db);
  Korvane::Invoice* load(int id) override;
  FX::FXString getReference(int id) override;
};

}
}
}

#endif
