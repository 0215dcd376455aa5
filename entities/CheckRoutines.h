#ifndef KORVANE_CHECKROUTINES_H
#define KORVANE_CHECKROUTINES_H

#include <fx.h>

namespace Korvane {

// The identifier checks: whole texts of bank accounts, IBANs, Hungarian tax
// numbers, EU VAT numbers, numbers and dates. Pure functions; nothing is
// trimmed or cleaned unless stated.
class CheckRoutines {
public:
  // A domestic account of 16 or 24 digits with valid check digits.
  static bool getGIROcheck(const FX::FXString& text);
  // The digits of an IBAN that the mod-97 test divides.
  static FX::FXString getNumeric(const FX::FXString& text);
  // The remainder modulo 97 of a digit string, going on from an earlier one.
  static int getMod97(const FX::FXString& digits, int remainder);
  // A valid domestic account or a valid IBAN.
  static bool checkBankAccount(const FX::FXString& text);
  // One valid account, or a comma-separated list of valid accounts.
  static bool checkBA(const FX::FXString& text);
  static bool getIBANcheck(const FX::FXString& text);
  // A Hungarian tax number aaaaaaaa-b-cc with a valid check digit.
  static bool checkVATNumber(const FX::FXString& text);
  // An EU VAT number of a member state; Hungarian ones with their check digit.
  static bool checkEUVATNumber(const FX::FXString& text);
  static bool checkDouble(const FX::FXString& text);
  static bool checkDate(const FX::FXString& text);
  // Every "-" becomes ".".
  static FX::FXString formatDate(const FX::FXString& text);
};

}

#endif
