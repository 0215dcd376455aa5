/*
 * Spells an amount in Hungarian words. number2text rounds to a whole number; _number2text then
 * splits off millions, thousands or hundreds and calls itself on both parts, until decimaltext and
 * num2text supply the words below a hundred. Zero gives an empty text, which lets a part without
 * remainder add nothing.
 */
#include "Invoice.h"

namespace Korvane {

namespace {

const long long THOUSAND = 1000;
const long long MILLION = 1000000;
const long long BILLION = 1000000000;

}

FX::FXString Invoice::number2text(FXExt::FXDecimal amount) { return _number2text(amount.round(0)); }

// Written together, with a hyphen after a million and after a thousand above
// two thousand: 2001 is kettőezer-egy, 1999 egyezerkilencszázkilencvenkilenc.
FX::FXString Invoice::_number2text(FXExt::FXDecimal number) {
  const long long n = number.toLong();
  FX::FXString text;
  if (n < 0) {
    text = "mínusz ";
    if (n > -BILLION) text.append(_number2text(FXExt::FXDecimal(-n, 0, 0)));
  } else if (n >= MILLION && n < BILLION) {
    // For 1500000 the quotient 1 gives "egymillió" and the remainder 500000 gives "ötszázezer",
    // joined by the hyphen.
    text = _number2text(FXExt::FXDecimal(n / MILLION, 0, 0)) + "millió";
    if (n % MILLION > 0) text.append("-" + _number2text(FXExt::FXDecimal(n % MILLION, 0, 0)));
  } else if (n >= THOUSAND && n < MILLION) {
    text = _number2text(FXExt::FXDecimal(n / THOUSAND, 0, 0)) + "ezer";
    if (n % THOUSAND > 0) {
      if (n > 2 * THOUSAND) text.append("-");
      text.append(_number2text(FXExt::FXDecimal(n % THOUSAND, 0, 0)));
    }
  } else if (n >= 100 && n < THOUSAND) {
    text = _number2text(FXExt::FXDecimal(n / 100, 0, 0)) + "száz";
    if (n % 100 > 0) text.append(_number2text(FXExt::FXDecimal(n % 100, 0, 0)));
  } else if (n >= 10 && n < 100) {
    // 25 is "huszon" and "öt"; for 20 num2text(0) is empty and "húsz" stands alone.
    text = decimaltext(int(n / 10), int(n % 10)) + num2text(FXExt::FXDecimal(n % 10, 0, 0));
  } else if (n > 0 && n < 10) {
    text = num2text(FXExt::FXDecimal(n, 0, 0));
  }
  return text;
}

FX::FXString Invoice::num2text(FXExt::FXDecimal digit) {
  static const char* const words[] = {"egy", "kettő", "három", "négy", "öt", "hat", "hét", "nyolc", "kilenc"};
  const long long n = digit.toLong();
  // A digit with a fraction differs from its whole part and gets no word, like anything outside 1
  // to 9.
  if (digit != FXExt::FXDecimal(n, 0, 0) || n < 1 || n > 9) return FX::FXString();
  return words[n - 1];
}

FX::FXString Invoice::decimaltext(int tens, int units) {
  static const char* const alone[] = {"tíz", "húsz", "harminc", "negyven", "ötven", "hatvan", "hetven", "nyolcvan", "kilencven"};
  if (tens < 1 || tens > 9) return FX::FXString();
  // Ten and twenty change their form before a unit; the other tens do not.
  if (units != 0 && tens == 1) return "tizen";
  if (units != 0 && tens == 2) return "huszon";
  return alone[tens - 1];
}

}
