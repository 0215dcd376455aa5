#ifndef KORVANE_PLUGIN_EXPORT2RLBDBF_LOADER_H
#define KORVANE_PLUGIN_EXPORT2RLBDBF_LOADER_H

#include "DBFWriter.h"
#include "DataBaseValueLoader.h"
#include "FXManagedObjectListOf.h"
#include "FXMap.h"

#include <FX88592Codec.h>

#include <vector>

class TobrelDatabase;

namespace Korvane {
namespace Plugin {
namespace Export2RLBDBF {
namespace Util {

// An invoice written to the file but not recorded as exported, and why.
struct UnrecordedInvoice {
  int id;
  FX::FXString reference;
  FX::FXString reason;
};

// The row loader of the export selection: one record per invoice.
class Loader : public DataBaseValueLoader, public DBFWriter {
  FX::FX88592Codec codec;
  int invoiceId = 0;
  FXExt::FXDecimal rate;
  TobrelDatabase* db;
  FX::FXString reference;
  bool tooManyGroups = false;
  bool amountTooLong = false;
  bool failed = false;

public:
  // The invoices to record, each with its latest settlement date ("" for none).
  FX::FXManagedObjectListOf<FXExt::FXPair<int, FX::FXString> > exported;
  std::vector<UnrecordedInvoice> unrecorded;

  Loader(CDBase* table, TobrelDatabase* db);
  int processValue(int column, const char* name, const char* value) override;

  // Whether a query of the VAT groups failed.
  bool hasFailed() const { return failed; }

  // The FIZMOD code and the PENZKOD letter of a payment mode's name.
  static int paymentCode(const FX::FXString& name);
  static const char* moneyCode(const FX::FXString& name);

private:
  void putText(const char* field, const char* value);
  void putGroups(const char* novat);
  void finishRecord(const char* settled);
};

}
}
}
}

#endif
