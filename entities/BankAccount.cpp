/*
 * Holds bank account records, loads a partner's accounts from a query and formats account numbers
 * for output. The loader collects one row column by column and appends an account when the last
 * column arrives.
 */
#include "BankAccount.h"

#include "Partner.h"

#include <cstdlib>

namespace Korvane {

FXIMPLEMENT(BankAccount, FX::FXObject, nullptr, 0)

BankAccount::BankAccount() : BankAccount(0, 0, FX::FXString(), FX::FXString(), 0, FX::FXString()) {}

BankAccount::BankAccount(int id) : BankAccount(id, 0, FX::FXString(), FX::FXString(), 0, FX::FXString()) {}

BankAccount::BankAccount(int id, int partnerId, const FX::FXString& bankaccount, const FX::FXString& info,
                         int currencyId, const FX::FXString& memo)
    : t_bankaccount_id(id),
      t_partner_1(partnerId),
      bankaccount(bankaccount),
      info(info),
      t_currency_1(currencyId),
      memo(memo),
      bankaccountChanged(false),
      infoChanged(false),
      currencyChanged(false),
      memoChanged(false) {}

BankAccountLoader::BankAccountLoader(Partner* partner)
    : partner(partner), id(0), partnerId(0), currencyId(0) {
  BankAccounts* accounts = partner->bankAccounts.get();
  for (FX::FXint i = 0; i < accounts->no(); i++) delete accounts->at(i);
  accounts->clear();
}

int BankAccountLoader::processValue(int column, const char* name, const char* value) {
  DataBaseValueLoader::processValue(column, name, value);
  switch (column) {
    case 0: id = FX::FXIntVal(value); break;
    case 1: partnerId = FX::FXIntVal(value); break;
    case 2: number = value ? value : ""; break;
    case 3: info = value ? value : ""; break;
    case 4: currencyId = FX::FXIntVal(value); break;
    // The memo must come last in the query: the account is built here from the values kept from
    // columns 0 to 4.
    case 5:
      partner->bankAccounts->append(new BankAccount(id, partnerId, number, info, currencyId, value ? value : ""));
      break;
  }
  return 1;
}

FX::FXString padBankAccount(const FX::FXString& number) {
  FX::FXString result(number);
  result.trim();
  // A capital letter at the start marks an IBAN: "HU12 3456-78" becomes "HU12345678".
  if (!result.empty() && result[0] >= 'A' && result[0] <= 'Z') {
    result.substitute(" ", "");
    result.substitute("-", "");
    return result;
  }
  // A number that already has a dash is only trimmed.
  if (result.find('-') >= 0) return result;
  // Groups written with blanks get dashes instead.
  if (result.find(' ') >= 0) {
    result.substitute(' ', '-');
    return result;
  }
  // The step is 9 because each inserted dash moves the rest by one: 16 digits get a dash at 8, and
  // the loop ends at 17, with none at the end.
  for (FX::FXint at = 8; at < result.length(); at += 9) result.insert(at, '-');
  return result;
}

}
