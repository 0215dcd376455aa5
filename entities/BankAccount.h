#ifndef KORVANE_BANKACCOUNT_H
#define KORVANE_BANKACCOUNT_H

#include "DataBaseValueLoader.h"
#include "FXManagedObjectListOf.h"

#include <fx.h>

namespace Korvane {

class Partner;

// One bank account of a partner, a row of t_bankaccount. An id above 0 is a
// stored row, 0 an account not stored yet, below 0 asks the next save to
// delete the stored row whose id is the negated value. The change flags,
// set by the account editor, choose the columns an update writes.
class BankAccount : public FX::FXObject {
  FXDECLARE(BankAccount)
public:
  FX::FXint t_bankaccount_id;
  FX::FXint t_partner_1;
  FX::FXString bankaccount;
  FX::FXString info;
  FX::FXint t_currency_1;
  FX::FXString memo;
  bool bankaccountChanged;
  bool infoChanged;
  bool currencyChanged;
  bool memoChanged;

  BankAccount();
  explicit BankAccount(int id);
  BankAccount(int id, int partnerId, const FX::FXString& bankaccount, const FX::FXString& info, int currencyId,
              const FX::FXString& memo);
};

typedef FX::FXManagedObjectListOf<BankAccount> BankAccounts;

// Fills a partner's account list from the rows of
// "select t_bankaccount_id, t_partner_1, bankaccount, info, t_currency_1, memo".
class BankAccountLoader : public DataBaseValueLoader {
public:
  // Empties the partner's account list.
  explicit BankAccountLoader(Partner* partner);
  int processValue(int column, const char* name, const char* value) override;

private:
  Partner* partner;
  FX::FXint id;
  FX::FXint partnerId;
  FX::FXString number;
  FX::FXString info;
  FX::FXint currencyId;
};

// The output form of an account number: an IBAN without blanks and dashes,
// a number without separators in dash-joined groups of eight.
FX::FXString padBankAccount(const FX::FXString& number);

}

#endif
