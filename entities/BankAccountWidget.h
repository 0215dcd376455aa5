#ifndef KORVANE_BANKACCOUNTWIDGET_H
#define KORVANE_BANKACCOUNTWIDGET_H

#include "BankAccount.h"
#include "DBTable.h"

#include <vector>

namespace Korvane {

class DBBankAccount;
class BankAccountDialog;

// A partner's accounts in the account dialog's table: rows are labelled
// with the account id, "0" for a row added here. Without the editable flag
// rows are neither added nor deleted.
class BankAccountList : public DBTable {
  FXDECLARE(BankAccountList)
public:
  BankAccountList(FX::FXComposite* parent, FX::FXObject* target, FX::FXSelector selector, bool editable,
                  const std::vector<int>& deletedIds, FX::FXuint options = 0);

  long onAddRow(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
  long onDeleteRow(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
  long isNewItemEnabled(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long isDeleteItemEnabled(FX::FXObject* sender, FX::FXSelector selector, void* data);

  // The stored accounts deleted here and in earlier runs of the dialog.
  const std::vector<int>& getDeletedAccounts() const { return deletedAccounts; }

protected:
  BankAccountList() {}

private:
  bool editable = false;
  std::vector<int> deletedAccounts;
};

// The account-number input of a partner with the button that opens the
// details of all its accounts. The edited list goes back into the partner's
// account list, which the partner's save stores.
class BankAccountWidget : public FX::FXHorizontalFrame {
  FXDECLARE(BankAccountWidget)
public:
  enum { ID_DETAILS = FX::FXHorizontalFrame::ID_LAST + 1, ID_ACCOUNT = ID_DETAILS + 2, ID_LAST };

  // The input's changes and the applied dialog reach `target` with `selector`.
  BankAccountWidget(FX::FXComposite* parent, unsigned char editable, FX::FXObject* target, FX::FXSelector selector,
                    FX::FXString& accountText);
  ~BankAccountWidget() override;

  // Binds the partner's list; an empty list with a text gets the record of
  // that text first.
  void initBankAccountList(FX::FXObjectListOf<BankAccount>* accounts, FX::FXString accountText);
  DBBankAccount* getbankaccountInput() const { return input; }
  FX::FXButton* getDetailsButton() const { return details; }
  void hideDetailsButton();
  // Disables only the account-number input.
  void disable() override;
  // Writes the last dialog's table back into the partner's list.
  void applyChanges();

  BankAccountDialog* getDialog() const { return dialog; }

  long onBankDetailsButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onBankAccountChanged(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  BankAccountWidget() {}

private:
  DBBankAccount* input = nullptr;
  FX::FXButton* details = nullptr;
  bool editable = false;
  FX::FXString accountText;
  FX::FXObjectListOf<BankAccount>* accounts = nullptr;
  std::vector<int> deletedIds;
  BankAccountDialog* dialog = nullptr;

  // The record an account text stands for while no account is stored.
  static BankAccount* firstAccount(const FX::FXString& text);
};

// The table of a partner's accounts: number, label, the text shown on
// documents and currency.
class BankAccountDialog : public FX::FXDialogBox {
  FXDECLARE(BankAccountDialog)
public:
  enum { ID_LIST = FX::FXDialogBox::ID_LAST + 1, ID_LAST };

  BankAccountDialog(FX::FXWindow* owner, FX::FXObjectListOf<BankAccount>* accounts, bool editable,
                    const std::vector<int>& deletedIds, const FX::FXString& accountText);

  // Fills the table from the partner's list (deletion marks left out).
  void create() override;
  // Always opens under the mouse pointer.
  FX::FXuint execute(FX::FXuint placement = FX::PLACEMENT_CURSOR) override;

  BankAccountList* getList() const { return list; }
  FX::FXButton* getOkButton() const { return okButton; }
  FX::FXButton* getCancelButton() const { return cancelButton; }

protected:
  BankAccountDialog() {}

private:
  BankAccountList* list = nullptr;
  FX::FXButton* okButton = nullptr;
  FX::FXButton* cancelButton = nullptr;
  FX::FXObjectListOf<BankAccount>* accounts = nullptr;
  bool editable = false;
  std::vector<int> deletedIds;
  FX::FXString accountText;
};

}

#endif
