/*
 * Copies the VAT groups of one invoice into the current DBF record. load runs the grouped query
 * with the object itself as row loader; in processValue the rate column opens the next group and
 * the two sums after it go into that group's fields. The counters are never reset, so an object
 * serves one invoice.
 */
#include "VATLoader.h"

#include "Statement.h"

#include <cstdlib>

namespace Korvane {
namespace Plugin {
namespace Export2RLBDBF {
namespace Util {

namespace {

const int MAX_GROUPS = 4;

}

VATLoader::VATLoader(CDBase* table, const FXExt::FXDecimal& rate) : DBFWriter(table), rate(rate) {}

bool VATLoader::load(TobrelDatabase* db, int invoiceId) {
  Statement select(db,
                   "select coalesce( vr.value, vatrate) as vrvalue, sum(ii.value) value, sum (vatvalue) vatvalue from "
                   "t_invoiceitem as ii left join t_vatrate vr on t_vatrate_1=t_vatrate_id where "
                   "t_invoice_1=%t_invoice_id group by vr.value");
  select.setInt("t_invoice_id", invoiceId);
  return select.execute(this, true) == 0;
}

// strtol stops at the first character that is no digit, so "27.0" gives 27 and code 11. Null or
// text without a number reads as 0 and gets code 5.
int VATLoader::vatCode(const char* rate) {
  FX::FXString text(rate ? rate : "");
  text.substitute("%", "", true);
  text.trim();
  switch (strtol(text.text(), nullptr, 10)) {
    case 0: return 5;
    case 5: return 3;
    case 12: return 6;
    case 15: return 2;
    case 18: return 10;
    case 20: return 9;
    case 25: return 1;
    case 27: return 11;
    default: return 0;
  }
}

int VATLoader::processValue(int column, const char* name, const char* value) {
  DataBaseValueLoader::processValue(column, name, value);
  if (column == 0) {
    groupsSeen++;
    // The extra group is counted before it is refused, so getGroupCount() tells the caller that
    // there were too many.
    if (groupsSeen > MAX_GROUPS) return -1;
    group = groupsSeen;
    put(FX::FXStringFormat("AFAKOD%d", group).text(), FX::FXStringVal(vatCode(value)));
    return 0;
  }
  const FXExt::FXDecimal amount = FXExt::FXDecimal(value ? value : "0", 4) * rate;
  const FX::FXString field = FX::FXStringFormat(column == 1 ? "NETTO%d" : "AFA%d", group);
  if (column <= 2 && !putAmount(field.text(), amount)) amountTooLong = true;
  return 0;
}

}
}
}
}
