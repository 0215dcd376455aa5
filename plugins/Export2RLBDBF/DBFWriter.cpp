/*
 * Turns values into the text forms of table fields and writes them by field name. putDate and
 * putAmount format their value and hand it to put, which works on the table's current record.
 */
#include "DBFWriter.h"

#include "CDBase.h"

#include <cstdio>

namespace Korvane {
namespace Plugin {
namespace Export2RLBDBF {
namespace Util {

DBFWriter::DBFWriter(CDBase* table) : table(table) {}

DBFWriter::~DBFWriter() {}

bool DBFWriter::put(const char* field, const FX::FXString& text) {
  DBF_HANDLE handle = table->GetHandle();
  return handle && dbf_putfield(handle, dbf_getfieldptr_name(handle, field), text.text()) == 1;
}

bool DBFWriter::putDate(const char* field, const char* value) {
  int year = 0, month = 0, day = 0;
  if (!value || sscanf(value, "%d-%d-%d", &year, &month, &day) != 3) return false;
  // "2011-5-3" becomes "20110503"; text after the day, such as a time, is ignored.
  return put(field, FX::FXStringFormat("%04d%02d%02d", year, month, day));
}

bool DBFWriter::putAmount(const char* field, const FXExt::FXDecimal& amount) {
  const FX::FXString digits = FX::FXStringFormat("%lld", amount.toLong());
  put(field, digits);
  DBF_HANDLE handle = table->GetHandle();
  const DBF_FIELD* target = handle ? dbf_getfieldptr_name(handle, field) : nullptr;
  return target && digits.length() <= target->length;
}

}
}
}
}
