#ifndef KORVANE_PLUGIN_NAVREPORT_AUDITDATACHECK_H
#define KORVANE_PLUGIN_NAVREPORT_AUDITDATACHECK_H

#include "FXDecimal.h"
#include "NAVElements.h"

#include <fx.h>

#include <vector>

namespace Korvane {
class Invoice;

namespace Plugin {
namespace NAVReport {

// Names the values of one document that the 2013 audit-data schema refuses,
// taken as the writer writes them: one "number: what ..." line each.
class AuditDataCheck {
  FX::FXString document;
  std::vector<FX::FXString>& faults;

public:
  enum Presence { REQUIRED, OPTIONAL };

  AuditDataCheck(const Korvane::Invoice& invoice, std::vector<FX::FXString>& faults);

  // A text of `least` to `most` characters; an optional one is left out when empty.
  void text(const FX::FXString& what, const FX::FXString& value, Presence presence, FX::FXint least = 1,
            FX::FXint most = TEXT_LENGTH);
  // A date as written ("2024-03-15"); an optional one is left out when empty.
  void date(const FX::FXString& what, const FX::FXString& value, Presence presence);
  // An amount as written, rounded to two decimals: at most 12 digits in all.
  void amount(const FX::FXString& what, const FXExt::FXDecimal& value);
  // A value or element the document has none of.
  void lacking(const FX::FXString& what);

private:
  void fault(const FX::FXString& what, const FX::FXString& why);
};

}
}
}

#endif
