/*
 * Checks the values of one invoice against the limits of the audit-data schema and collects a
 * readable line for each that breaks them. text(), date() and amount() each test one value and
 * pass a failure to fault() or lacking(), which append to the caller's list under the document's
 * label. Nothing stops at the first fault, so a single run can report several.
 */
#include "AuditDataCheck.h"

#include "Invoice.h"
#include "NAVReportTexts.h"
#include "UTF8Text.h"

namespace Korvane {
namespace Plugin {
namespace NAVReport {

namespace {

const FX::FXint SHOWN_CHARACTERS = 40;
const FX::FXint AMOUNT_DIGITS = 12;

// The text as the XML builder writes it: without the control bytes XML 1.0 cannot carry.
FX::FXString visible(const FX::FXString& text) {
  FX::FXString result;
  for (FX::FXint i = 0; i < text.length(); i++) {
    // Without the unsigned cast, bytes of multi-byte characters could be negative and would be
    // dropped as control bytes.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 || c == '\t' || c == '\n' || c == '\r') result.append(text[i]);
  }
  return result;
}

// UTF-8 of XML characters only: U+FFFE and U+FFFF are none.
bool writable(const FX::FXString& text) {
  // The text counts as valid UTF-8 when validUtf8() gives it back unchanged.
  return FXExt::validUtf8(text) == text && text.find("\xEF\xBF\xBE") < 0 && text.find("\xEF\xBF\xBF") < 0;
}

FX::FXString shown(const FX::FXString& text) {
  const FX::FXString readable = FXExt::validUtf8(visible(text));
  if (readable.count() <= SHOWN_CHARACTERS) return readable;
  // offset() turns the character count into a byte position, so the cut falls between characters.
  return readable.left(readable.offset(SHOWN_CHARACTERS)) + "…";
}

bool digit(FX::FXchar c) { return c >= '0' && c <= '9'; }

// Gives -1 at the first character that is no digit; the caller must make sure the range lies
// within the text.
FX::FXint digitsAt(const FX::FXString& text, FX::FXint from, FX::FXint count) {
  FX::FXint value = 0;
  for (FX::FXint i = from; i < from + count; i++) {
    if (!digit(text[i])) return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// An xs:date without a time zone: a year of four digits or more (no leading
// zero past four, not 0000), then "-MM-DD" of a day that exists.
bool schemaDate(const FX::FXString& text) {
  FX::FXint yearDigits = 0;
  while (yearDigits < text.length() && digit(text[yearDigits])) yearDigits++;
  // At most nine digits keep the year within a 32-bit integer.
  if (yearDigits < 4 || yearDigits > 9 || (yearDigits > 4 && text[0] == '0')) return false;
  // The length check comes before digitsAt() reads month and day. "2024-03-15" has 4 + 6
  // characters, with dashes at 4 and 7.
  if (text.length() != yearDigits + 6 || text[yearDigits] != '-' || text[yearDigits + 3] != '-') return false;
  const FX::FXint year = digitsAt(text, 0, yearDigits);
  const FX::FXint month = digitsAt(text, yearDigits + 1, 2);
  const FX::FXint day = digitsAt(text, yearDigits + 4, 2);
  // A month or day that is not numeric arrives as -1 and fails here too.
  if (year == 0 || month < 1 || month > 12 || day < 1) return false;
  static const FX::FXint days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // So 2024-02-29 passes, while 1900-02-29 fails because 1900 is not a leap year.
  return day <= days[month - 1] + (month == 2 && leap ? 1 : 0);
}

// The digits an xs:decimal's totalDigits counts: without leading zeros and
// without trailing zeros of the fraction.
FX::FXint significantDigits(const FX::FXString& written) {
  const FX::FXint point = written.find('.') < 0 ? written.length() : written.find('.');
  FX::FXint first = 0;
  while (first < point && (written[first] == '-' || written[first] == '0')) first++;
  FX::FXint last = written.length();
  while (last > point + 1 && written[last - 1] == '0') last--;
  // For "-1200.50", point is 5, first is 1 and last is 7, which gives 4 + 1 = 5 digits.
  return (point - first) + (last > point + 1 ? last - point - 1 : 0);
}

}

// The invoice is read only here for its label, its id standing in for an empty reference. The
// faults list is held by reference and must outlive the check.
AuditDataCheck::AuditDataCheck(const Korvane::Invoice& invoice, std::vector<FX::FXString>& faults)
    : document(invoice.reference.empty()
                 ? FX::FXStringFormat(translate("a(z) %d. azonosítójú számla"), invoice.getId())
                 : shown(invoice.reference)),
      faults(faults) {}

void AuditDataCheck::text(const FX::FXString& what, const FX::FXString& value, Presence presence, FX::FXint least,
                          FX::FXint most) {
  if (value.empty()) {
    if (presence == REQUIRED) lacking(what);
    return;
  }
  const FX::FXString written = visible(value);
  // A value made up of control bytes alone is not empty but would be written as nothing, so it is
  // a fault even when optional.
  if (written.empty() || !writable(written)) {
    fault(what, FX::FXStringFormat(translate("XML-ben nem írható karaktert tartalmaz: \"%s\""), shown(value).text()));
    return;
  }
  // Counts characters, not bytes, of the text as it will be written.
  const FX::FXint length = written.count();
  if (length < least)
    fault(what, FX::FXStringFormat(translate("túl rövid (%d karakter, legalább %d kell): \"%s\""), length, least,
                                   shown(value).text()));
  else if (length > most)
    fault(what, FX::FXStringFormat(translate("túl hosszú (%d karakter, legfeljebb %d lehet): \"%s\""), length, most,
                                   shown(value).text()));
}

void AuditDataCheck::date(const FX::FXString& what, const FX::FXString& value, Presence presence) {
  if (value.empty()) {
    if (presence == REQUIRED) lacking(what);
  } else if (!schemaDate(value)) {
    fault(what, FX::FXStringFormat(translate("nem érvényes dátum: \"%s\""), shown(value).text()));
  }
}

void AuditDataCheck::amount(const FX::FXString& what, const FXExt::FXDecimal& value) {
  const FX::FXString written = NAVDecimal::written(value);
  const FX::FXint digits = significantDigits(written);
  // "12345678901.25" has 13 digits and is reported; "1234567890.50" has 11 and passes.
  if (digits > AMOUNT_DIGITS)
    fault(what, FX::FXStringFormat(translate("túl sok számjegyű (%d jegy, legfeljebb %d lehet): %s"), digits,
                                   AMOUNT_DIGITS, written.text()));
}

void AuditDataCheck::lacking(const FX::FXString& what) { faults.push_back(document + ": " + what); }

void AuditDataCheck::fault(const FX::FXString& what, const FX::FXString& why) {
  faults.push_back(document + ": " + what + " " + why);
}

}
}
}
