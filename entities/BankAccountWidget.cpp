/*
 * Edits a partner's bank accounts: the widget shows one number in a field, and its button opens a
 * dialog with a table of all the accounts. The widget works directly on the account list it was
 * given by initBankAccountList(). The dialog copies that list into its table, and only after OK
 * does applyChanges() build a new list from the rows. The row labels carry the database ids
 * through the table, and deleted ids travel beside it until they return to the list as negative
 * ids. The target hears of changes from both the field and the dialog.
 */
#include "BankAccountWidget.h"

#include "ComboLoader.h"
#include "Currency.h"
#include "DBInput.h"
#include "Tobrel.h"

#include <cstdlib>
#include <libintl.h>
#include <memory>

namespace Korvane {

FXDEFMAP(BankAccountList) BankAccountListMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, DBTable::ID_DELETEROW, BankAccountList::onDeleteRow),
  FXMAPFUNC(FX::SEL_UPDATE, DBTable::ID_DELETEROW, BankAccountList::isDeleteItemEnabled),
  FXMAPFUNC(FX::SEL_UPDATE, DBTable::ID_NEWROW, BankAccountList::isNewItemEnabled),
};
FXIMPLEMENT(BankAccountList, DBTable, BankAccountListMap, ARRAYNUMBER(BankAccountListMap))

FXDEFMAP(BankAccountWidget) BankAccountWidgetMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, BankAccountWidget::ID_DETAILS, BankAccountWidget::onBankDetailsButtonClicked),
  FXMAPFUNC(FX::SEL_CHANGED, BankAccountWidget::ID_ACCOUNT, BankAccountWidget::onBankAccountChanged),
};
FXIMPLEMENT(BankAccountWidget, FX::FXHorizontalFrame, BankAccountWidgetMap, ARRAYNUMBER(BankAccountWidgetMap))

FXIMPLEMENT(BankAccountDialog, FX::FXDialogBox, nullptr, 0)

namespace {

// Table columns, with the memo before the info, unlike the order of the constructor's arguments.
// Column 0 has no name here because it is shown with a width of 0.
enum { NUMBER = 1, MEMO = 2, INFO = 3, CURRENCY = 4, COLUMNS = 5 };

int number(const FX::FXString& text) {
  // Text without leading digits gives 0, which as an id means an account not stored yet.
  return int(strtol(text.text(), nullptr, 10));
}

}

BankAccountList::BankAccountList(FX::FXComposite* parent, FX::FXObject* target, FX::FXSelector selector,
                                 bool editable, const std::vector<int>& deletedIds, FX::FXuint options)
    : DBTable(parent, target, selector, options), editable(editable), deletedAccounts(deletedIds) {}

long BankAccountList::onAddRow(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  if (!editable) return 0;
  const long row = DBTable::onAddRow(sender, selector, data);
  // The label 0 marks the row as not stored: onDeleteRow() then has no id to remember, and
  // applyChanges() reads it back as id 0.
  if (getCurrentRow() >= 0) setRowText(getCurrentRow(), "0");
  return row;
}

long BankAccountList::onDeleteRow(FX::FXObject*, FX::FXSelector, void*) {
  if (!editable || getSelStartRow() < 0) return 0;
  // The ids are read before the deletion, as the labels vanish with their rows. Of selected rows
  // labelled 7, 0 and 9, this keeps 7 and 9.
  std::vector<int> stored;
  for (FX::FXint row = getSelStartRow(); row <= getSelEndRow() && row < getNumRows(); row++) {
    const FX::FXString label = getRowText(row);
    if (label.empty() || label[0] != '0') stored.push_back(number(label));
  }
  const FX::FXint before = getNumRows();
  deleteSelectedRows();
  // When no row has gone, the collected ids are dropped, so that accounts still in the table are
  // not marked for deletion.
  if (getNumRows() >= before) return 0;
  deletedAccounts.insert(deletedAccounts.end(), stored.begin(), stored.end());
  return 1;
}

long BankAccountList::isNewItemEnabled(FX::FXObject* sender, FX::FXSelector, void*) {
  // An editable list leaves the sender's state as it is; otherwise the sender is told to disable
  // itself.
  if (editable) return 1;
  sender->handle(this, FXSEL(FX::SEL_COMMAND, ID_DISABLE), nullptr);
  return -1;
}

long BankAccountList::isDeleteItemEnabled(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  return isNewItemEnabled(sender, selector, data);
}

BankAccountWidget::BankAccountWidget(FX::FXComposite* parent, unsigned char editable, FX::FXObject* target,
                                     FX::FXSelector selector, FX::FXString& accountText)
    : FX::FXHorizontalFrame(parent, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
      editable(editable != 0),
      accountText(accountText) {
  // Kept in FXWindow's target and message, from which both change notices below are sent.
  setTarget(target);
  setSelector(selector);
  FX::FXSpring* spring = new FX::FXSpring(this, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  FX::FXHorizontalFrame* row = new FX::FXHorizontalFrame(spring, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0);
  input = new DBBankAccount(row, FX::FXString(), 1, this, ID_ACCOUNT, FX::TEXTFIELD_NORMAL | FX::LAYOUT_FILL_X);
  details = new FX::FXButton(row, gettext("...\tSzámlaszámok részletes adatai"), nullptr, this, ID_DETAILS,
                             FX::BUTTON_NORMAL | FX::LAYOUT_FILL_Y);
}

BankAccountWidget::~BankAccountWidget() {
  // The last dialog lives on after it closes, so it is freed here or before the next one opens.
  delete dialog;
}

BankAccount* BankAccountWidget::firstAccount(const FX::FXString& text) {
  // Id 0 makes it an account to be stored; -1 stands for the partner and the currency, which are
  // not known here.
  return new BankAccount(0, -1, text, FX::FXString(), -1, FX::FXString());
}

void BankAccountWidget::initBankAccountList(FX::FXObjectListOf<BankAccount>* list, FX::FXString text) {
  // The list is not copied: the caller's own list is changed and must outlive its use here. An
  // empty one gets an account for the text, so that the number appears in the dialog too.
  accounts = list;
  accountText = text;
  if (accounts && accounts->no() == 0 && !accountText.empty()) accounts->append(firstAccount(accountText));
}

void BankAccountWidget::hideDetailsButton() {
  details->hide();
  recalc();
}

void BankAccountWidget::disable() {
  // The details button stays usable, so the accounts can still be viewed; whether the dialog
  // allows edits depends on editable.
  input->disable();
}

long BankAccountWidget::onBankDetailsButtonClicked(FX::FXObject*, FX::FXSelector, void*) {
  // The former dialog is removed only now, because applyChanges() still reads its table after
  // execute() has returned.
  delete dialog;
  // Passing the ids deleted so far keeps deletions from an earlier OK when the dialog is opened
  // again.
  dialog = new BankAccountDialog(this, accounts, editable, deletedIds, accountText);
  dialog->create();
  const FX::FXuint result = dialog->execute();
  // Any result but 1 leaves the list and deletedIds untouched.
  if (result == 1) applyChanges();
  return result;
}

void BankAccountWidget::applyChanges() {
  if (!dialog || !accounts) return;
  BankAccountList* table = dialog->getList();
  deletedIds = table->getDeletedAccounts();
  FX::FXObjectListOf<BankAccount> edited;
  // A deleted account 7 returns as an entry with id -7, the request to delete it at the next save.
  // These entries are made anew each time from the full set of ids, since the old list is emptied
  // below.
  for (int id : deletedIds) edited.append(new BankAccount(-id));
  for (FX::FXint row = 0; row < table->getNumRows(); row++) {
    // The currency is taken from getItemToSave() because the account needs its id, not the text of
    // the cell.
    BankAccount* account = new BankAccount(number(table->getRowText(row)), -1, table->getItemText(row, NUMBER),
                                           table->getItemText(row, INFO), number(table->getItemToSave(row, CURRENCY)),
                                           table->getItemText(row, MEMO));
    for (FX::FXint i = 0; i < accounts->no(); i++) {
      const BankAccount* old = accounts->at(i);
      // Rows are matched with their former accounts by id, not by position. If only the memo of
      // account 7 differs, only memoChanged is set, and the update can leave the other columns
      // alone.
      if (old->t_bankaccount_id != account->t_bankaccount_id) continue;
      account->t_partner_1 = old->t_partner_1;
      account->bankaccountChanged = old->bankaccount != account->bankaccount;
      account->infoChanged = old->info != account->info;
      account->currencyChanged = old->t_currency_1 != account->t_currency_1;
      account->memoChanged = old->memo != account->memo;
      break;
    }
    edited.append(account);
    // The field outside the dialog follows the number in the first row, and is set only when that
    // number differs.
    if (row == 0 && account->bankaccount != accountText) {
      input->setDataValue(account->bankaccount);
      accountText = account->bankaccount;
    }
  }
  // The old accounts were needed for the comparison above, so they go only now. FXObjectListOf
  // keeps bare pointers: the accounts are deleted one by one, and the new ones pass to the list
  // without being copied.
  for (FX::FXint i = 0; i < accounts->no(); i++) delete accounts->at(i);
  accounts->clear();
  for (FX::FXint i = 0; i < edited.no(); i++) accounts->append(edited[i]);
  // Null data and this widget as sender tell the target that the whole list may have changed;
  // typing in the field sends the text with the field as sender.
  if (target) target->handle(this, FXSEL(FX::SEL_CHANGED, message), nullptr);
}

long BankAccountWidget::onBankAccountChanged(FX::FXObject*, FX::FXSelector, void* data) {
  if (!target) return -1;
  if (accounts) {
    // A typed number needs an account to go into, so an empty list gets one first.
    if (accounts->no() == 0) accounts->append(firstAccount(accountText));
    BankAccount* first = accounts->at(0);
    // Null data counts as an emptied number.
    first->bankaccount = data ? static_cast<const char*>(data) : "";
    first->bankaccountChanged = true;
  }
  return target->handle(input, FXSEL(FX::SEL_CHANGED, message), data);
}

BankAccountDialog::BankAccountDialog(FX::FXWindow* owner, FX::FXObjectListOf<BankAccount>* accounts, bool editable,
                                     const std::vector<int>& deletedIds, const FX::FXString& accountText)
    : FX::FXDialogBox(owner, gettext("Számlaszámok részletei"), FX::DECOR_ALL, 0, 0, 700, 400, 10, 10, 10, 10, 4, 4),
      accounts(accounts),
      editable(editable),
      deletedIds(deletedIds),
      accountText(accountText) {
  // Only the widgets are built here; create() fills the table.
  FX::FXVerticalFrame* frame =
      new FX::FXVerticalFrame(this, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  FX::FXHorizontalFrame* holder = new FX::FXHorizontalFrame(frame, FX::FRAME_SUNKEN | FX::FRAME_THICK |
                                                                      FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y,
                                                            0, 0, 0, 0, 0, 0, 0, 0);
  list = new BankAccountList(holder, this, ID_LIST, editable, deletedIds,
                             FX::TABLE_COL_SIZABLE | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  FX::FXHorizontalFrame* buttons =
      new FX::FXHorizontalFrame(frame, FX::LAYOUT_FILL_X | FX::PACK_UNIFORM_WIDTH, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  // With LAYOUT_RIGHT the button made first stands furthest right, so OK is to the right of
  // Mégsem.
  okButton = new FX::FXButton(buttons, gettext("&OK\tVáltoztatások rögzítése"), nullptr, this, ID_ACCEPT,
                              FX::BUTTON_NORMAL | FX::BUTTON_INITIAL | FX::BUTTON_DEFAULT | FX::LAYOUT_RIGHT, 0, 0, 0, 0,
                              20, 20, 2, 2);
  cancelButton = new FX::FXButton(buttons, gettext("&Mégsem\tVáltoztatások elvetése"), nullptr, this, ID_CANCEL,
                                  FX::BUTTON_NORMAL | FX::BUTTON_DEFAULT | FX::LAYOUT_RIGHT, 0, 0, 0, 0, 20, 20, 2, 2);
}

void BankAccountDialog::create() {
  list->setTableSize(0, COLUMNS);
  struct Column {
    const char* header;
    FX::FXint width;
    bool left;
  } columns[COLUMNS] = {{"", 0, false},
                        {"Számlaszám", 250, false},
                        {"Címke", 125, true},
                        {"Számlán megjelenítendő", 250, true},
                        {"Deviza", 75, true}};
  for (int column = 0; column < COLUMNS; column++) {
    list->setColumnText(column, columns[column].header[0] ? gettext(columns[column].header) : "");
    list->setColumnWidth(column, columns[column].width);
    if (columns[column].left) list->setColumnCellJustify(column, FX::FXTableItem::LEFT | FX::FXTableItem::CENTER_Y);
  }
  ComboLoader currencies;
  Currency::viewCurrencypairs(static_cast<Tobrel*>(getApp())->getDB(), &currencies);
  // The choices pair currency ids with their texts, so the rows below pass ids.
  list->setColumnValues(CURRENCY, currencies.choices, true);
  if (accounts) {
    std::unique_ptr<DataBaseValueLoader> loader(list->getLoader());
    for (FX::FXint i = 0; i < accounts->no(); i++) {
      const BankAccount* account = accounts->at(i);
      // Negative ids are accounts already marked for deletion; as rows they would come back as
      // existing accounts.
      if (account->t_bankaccount_id < 0) continue;
      // The values go in as if they came from a query: the id first, then table column n as loader
      // column n + 1, so the number in column 1 is passed as 2.
      loader->processValue(0, "", FX::FXStringVal(account->t_bankaccount_id).text());
      loader->processValue(1, "", nullptr);
      loader->processValue(NUMBER + 1, "", account->bankaccount.text());
      loader->processValue(MEMO + 1, "", account->memo.text());
      loader->processValue(INFO + 1, "", account->info.text());
      loader->processValue(CURRENCY + 1, "", FX::FXStringVal(account->t_currency_1).text());
    }
  }
  FX::FXDialogBox::create();
}

FX::FXuint BankAccountDialog::execute(FX::FXuint) {
  // The placement asked for is ignored; the dialog opens at the mouse cursor.
  return FX::FXDialogBox::execute(FX::PLACEMENT_CURSOR);
}

}
