#ifndef KORVANE_PLUGIN_EXPORT2RLBDBF_VATLOADER_H
#define KORVANE_PLUGIN_EXPORT2RLBDBF_VATLOADER_H

#include "DBFWriter.h"
#include "DataBaseValueLoader.h"

class TobrelDatabase;

namespace Korvane {
namespace Plugin {
namespace Export2RLBDBF {
namespace Util {

// Writes one invoice's VAT groups (rate, summed net, summed VAT) into the
// groups 1 to 4 of the current record, amounts times the currency rate.
class VATLoader : public DataBaseValueLoader, public DBFWriter {
  int group = 0;
  FXExt::FXDecimal rate;
  int groupsSeen = 0;
  bool amountTooLong = false;

public:
  VATLoader(CDBase* table, const FXExt::FXDecimal& rate);
  int processValue(int column, const char* name, const char* value) override;

  // Runs the VAT group query of the invoice; false when it fails.
  bool load(TobrelDatabase* db, int invoiceId);

  // Groups beyond the fourth are not written.
  int getGroupCount() const { return groupsSeen; }
  bool hasAmountTooLong() const { return amountTooLong; }

  // The VAT code of a rate text such as "27%" or "27.0".
  static int vatCode(const char* rate);
};

}
}
}
}

#endif
