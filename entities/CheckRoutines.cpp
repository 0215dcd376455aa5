/*
 * Accepts or refuses identifiers by shape first and, where check digits are tested, by arithmetic
 * afterwards. Domestic accounts and Hungarian tax numbers share one weighted digit sum; an IBAN is
 * turned into a digit string by getNumeric and divided piecewise by getMod97. The shape test has
 * to come first, since the arithmetic does not test its own input.
 */
#include "CheckRoutines.h"

#include "Expressions.h"

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

namespace Korvane {

namespace {

// The toolkit's "^" and "$" also match at line breaks, so a whole-text match
// must begin at the start and end at the end of the text.
bool wholeMatch(const FX::FXRex& rex, const FX::FXString& text) {
  FX::FXint begin = 0, end = 0;
  return rex.match(text, &begin, &end, FX::REX_FORWARD, 1) && begin == 0 && end == text.length();
}


// The weighted sum of the digits with 9, 7, 3, 1 repeated.
int weightedSum(const FX::FXString& digits) {
  static const int weights[] = {9, 7, 3, 1};
  int sum = 0;
  for (FX::FXint i = 0; i < digits.length(); i++) sum += (digits[i] - '0') * weights[i % 4];
  return sum;
}

// getMod97 passes at most nine digits, so the value fits a 32-bit int. The explicit base 10 keeps
// leading zeros from being read as octal.
int numberOf(const FX::FXString& digits) {
  return int(strtol(digits.text(), nullptr, 10));
}

// Mod 97 works on the digit string only; any other whitespace between the
// groups is refused rather than turned into meaningless digits.
bool blanksOnly(const FX::FXString& text) {
  for (FX::FXint i = 0; i < text.length(); i++) {
    if (text[i] != ' ' && FX::Ascii::isSpace(text[i])) return false;
  }
  return true;
}

bool validIBAN(const FX::FXString& text) {
  return wholeMatch(Expressions::ibanreg, text) && blanksOnly(text) &&
         CheckRoutines::getMod97(CheckRoutines::getNumeric(text), 0) == 1;
}

// The toolkit's engine lets a bounded repetition of a group, such as
// "(\d){8,9}", run one time too many, so the country patterns go through the
// standard engine, which honours their bounds.
const char* const euPatternTexts[] = {
  "^ATU(\\d){8}$",
  "^BE(\\d){10}$",
  "^BG(\\d){9}$",
  "^CY(\\d){8}[A-Z]{1}$",
  "^CZ(\\d){8,9}$",
  "^DK(\\d){8}$",
  "^(GB(GD|HA)(\\d){3}|GB(\\d){9}((\\d){3})?)$",
  "^EE(\\d){9}$",
  "^FI(\\d){8}$",
  "^FR[A-Z\\d]{2}(\\d){9}$",
  "^EL(\\d){9}$",
  "^NL(\\d){9}B(\\d){2}$",
  "^IE(\\d){1}[0-9A-Z+*]{1}(\\d){5}[A-Z]{1}$",
  "^PL(\\d){10}$",
  "^LV(\\d){11}$",
  "^LT((\\d){9}|(\\d){12})$",
  "^LU(\\d){8}$",
  "^MT(\\d){8}$",
  "^DE(\\d){9}$",
  "^IT(\\d){11}$",
  "^PT(\\d){9}$",
  "^RO(\\d){2,2}(\\d){0,8}$",
  "^ES[A-Z\\d]{1}(\\d){7}[A-Z\\d]{1}$",
  "^SE(\\d){12}$",
  "^SK(\\d){9}(\\d)?$",
  "^SI(\\d){8}$",
};

struct EUPatterns {
  std::regex hungarian{"^HU(\\d){8}$"};
  std::vector<std::regex> countries;
  EUPatterns() {
    for (const char* text : euPatternTexts) countries.emplace_back(text);
  }
};

// Built on the first call and then reused, so the patterns are compiled once rather than for each
// check.
const EUPatterns& euPatterns() {
  static const EUPatterns patterns;
  return patterns;
}

}

bool CheckRoutines::getGIROcheck(const FX::FXString& text) {
  if (!wholeMatch(Expressions::bankreg, text)) return false;
  FX::FXString digits;
  // Lengths 16 and 24 are taken as they stand; 17 has a separator at index 8, and 26 has them at 8
  // and 17, which the slices skip.
  switch (text.length()) {
    case 16:
    case 24:
      digits = text;
      break;
    case 17:
      digits = text.left(8) + text.right(8);
      break;
    case 26:
      digits = text.mid(0, 8) + text.mid(9, 8) + text.mid(18, 8);
      break;
    default:
      return false;
  }
  // The first eight digits and the rest must each pass: "12345676" sums to 9+14+9+4+45+42+21+6 =
  // 150, a multiple of 10.
  if (weightedSum(digits.left(8)) % 10 != 0) return false;
  return weightedSum(digits.mid(8, digits.length() - 8)) % 10 == 0;
}

FX::FXString CheckRoutines::getNumeric(const FX::FXString& text) {
  bool prefixed = text.left(6) == "IBAN: ";
  FX::FXString compact(text);
  compact.substitute(" ", "");
  // The prefix has six characters, but five once its blank is gone.
  FX::FXint start = prefixed ? 5 : 0;
  FX::FXString head = compact.mid(start, 4);
  // The first four characters move to the end, then letters become numbers from A = 10 to Z = 35:
  // "XY12 34" turns into "34XY12" and then "34333412".
  FX::FXString moved = compact.mid(start + 4, compact.length()) + head;
  FX::FXString digits;
  for (FX::FXint i = 0; i < moved.length(); i++) {
    FX::FXchar c = moved[i];
    if (FX::Ascii::isDigit(c)) digits.append(c);
    else digits.append(FX::FXStringVal(int(static_cast<unsigned char>(c)) - 55));
  }
  return digits;
}

int CheckRoutines::getMod97(const FX::FXString& digits, int remainder) {
  // A remainder is put in front of the next digits, and the piece is cut so that both make up at
  // most nine digits. "1234567890123" starts with 123456789 % 97 = 39, then 390123 % 97 = 86. A
  // remainder of 0 adds nothing, so the next piece is a full nine digits.
  if (remainder <= 0) {
    if (digits.length() <= 9) return numberOf(digits) % 97;
    return getMod97(digits.mid(9, digits.length()), numberOf(digits.left(9)) % 97);
  }
  FX::FXString prefix = FX::FXStringVal(remainder);
  FX::FXint take = remainder <= 9 ? 8 : 7;
  if (digits.length() <= take) return numberOf(prefix + digits) % 97;
  return getMod97(digits.mid(take, digits.length()), numberOf(prefix + digits.left(take)) % 97);
}

bool CheckRoutines::checkBankAccount(const FX::FXString& text) {
  return getGIROcheck(text) || validIBAN(text);
}

bool CheckRoutines::checkBA(const FX::FXString& text) {
  if (text.find(',') < 0) return checkBankAccount(text);
  // Doubled and trailing commas are refused before splitting. Blanks around a list's pieces are
  // trimmed, but a single account above is tested exactly as given.
  if (text.find(",,") >= 0 || text.right(1) == ",") return false;
  FX::FXint pieces = text.contains(',') + 1;
  for (FX::FXint i = 0; i < pieces; i++) {
    if (!checkBankAccount(text.section(',', i).trim())) return false;
  }
  return true;
}

bool CheckRoutines::getIBANcheck(const FX::FXString& text) {
  return validIBAN(text);
}

bool CheckRoutines::checkVATNumber(const FX::FXString& text) {
  return wholeMatch(Expressions::vatreg, text) && weightedSum(text.left(8)) % 10 == 0;
}

bool CheckRoutines::checkEUVATNumber(const FX::FXString& text) {
  const std::string number(text.text(), size_t(text.length()));
  // The fixed ending gives the eight digits the aaaaaaaa-b-cc shape checkVATNumber expects; it
  // does not enter the digit sum.
  if (std::regex_match(number, euPatterns().hungarian)) return checkVATNumber(text.mid(2, 8) + "-1-11");
  for (const std::regex& pattern : euPatterns().countries) {
    if (std::regex_match(number, pattern)) return true;
  }
  return false;
}

bool CheckRoutines::checkDouble(const FX::FXString& text) {
  return wholeMatch(Expressions::doublereg, text);
}

bool CheckRoutines::checkDate(const FX::FXString& text) {
  // A sound day as documents write it needs no pattern: "dddd.mm.dd", a month of 01 to 12, a day of 00 to 39.
  const char* c = text.text();
  const auto digit = [](char d) { return d >= '0' && d <= '9'; };
  if (text.length() == 10 && digit(c[0]) && digit(c[1]) && digit(c[2]) && digit(c[3]) && c[4] == '.' &&
      ((c[5] == '0' && c[6] >= '1' && c[6] <= '9') || (c[5] == '1' && c[6] >= '0' && c[6] <= '2')) && c[7] == '.' &&
      c[8] >= '0' && c[8] <= '3' && digit(c[9]))
    return true;
  // The test above can only accept; whatever misses it, such as another separator or length, is
  // still decided by the pattern.
  return wholeMatch(Expressions::date, text);
}

FX::FXString CheckRoutines::formatDate(const FX::FXString& text) {
  FX::FXString result(text);
  result.substitute('-', '.');
  return result;
}

}
