/*
 * Drives a bank account input and its details dialog with simulated keys and clicks, and checks
 * what reaches the partner's account list, the owner window and the database. The fixture stores
 * rows, loads a partner, and binds one widget to that partner's text and list. The tests then open
 * the modal dialog from the widget's button, edit its table, and compare the list as text before
 * and after the partner is saved. The partner has to be loaded before the widget is built on it.
 */
#include "BankAccountWidget.h"
#include "DBInput.h"
#include "InsideModal.h"
#include "Partner.h"
#include "ScriptedAnswers.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using KorvaneTest::text;
using Korvane::BankAccount;
using Korvane::BankAccountDialog;
using Korvane::BankAccountList;
using Korvane::BankAccountWidget;

// The partner window: it hears the widget's changes.
class PartnerWindow : public FX::FXObject {
public:
  // One entry per change message, as the widget's selector id, a colon and the text sent, so "7:-"
  // is a message from id 7 that carried no text.
  std::vector<std::string> changes;
  long handle(FX::FXObject*, FX::FXSelector selector, void* data) override {
    if (FXSELTYPE(selector) == FX::SEL_CHANGED)
      changes.push_back(std::to_string(FXSELID(selector)) + ":" + (data ? static_cast<const char*>(data) : "-"));
    return 1;
  }
};

// One line per account: id, number, memo, info and currency, then a letter for each changed flag
// (B, M, I, C). "15|...|1|M" is account 15 with currency 1 and only its memo changed.
std::string describe(const FX::FXObjectListOf<BankAccount>& list) {
  std::string all;
  for (FX::FXint i = 0; i < list.no(); i++) {
    const BankAccount* a = list[i];
    all += std::to_string(a->t_bankaccount_id) + "|" + text(a->bankaccount) + "|" + text(a->memo) + "|" +
           text(a->info) + "|" + std::to_string(a->t_currency_1) + "|" + (a->bankaccountChanged ? "B" : "") +
           (a->memoChanged ? "M" : "") + (a->infoChanged ? "I" : "") + (a->currencyChanged ? "C" : "") + "\n";
  }
  return all;
}

class BankAccountWidgetTest : public KorvaneTest::WidgetTest {
protected:
  PartnerWindow owner;
  std::unique_ptr<Korvane::Partner> partner;
  // The window is its parent and so frees it; a test that wants a second widget on other data
  // deletes this one first.
  BankAccountWidget* widget = nullptr;

  // Partner 5 with accounts 15 and 16, loaded as the partner window loads it.
  void makeStoredPartner(bool editable = true) {
    // The partner's own text equals the number of account 15, which makes that account the first
    // number. A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(0, db->execute(nullptr,
                             "insert into t_partner (t_partner_id, name, bankaccount) values (5, 'Kiss Kft.', "
                             "'11111111-22222222');"
                             "insert into t_bankaccount (t_bankaccount_id, t_partner_1, bankaccount, info, t_currency_1, "
                             "memo) values (15, 5, '11111111-22222222', 'OTP Bank', 1, 'Fő'), "
                             "(16, 5, '33333333-44444444', '', 2, 'Euró');",
                             true));
    makePartner(5, editable);
  }
  void makePartner(int id, bool editable) {
    partner.reset(new Korvane::Partner(id));
    // Id 0 or below skips the load and leaves a new partner. The load has to come before the next
    // lines, which hand the partner's text and list to the widget.
    if (id > 0) partner->load(db);
    widget = new BankAccountWidget(window, editable, &owner, 7, partner->bankaccount);
    widget->getbankaccountInput()->setText(partner->bankaccount);
    widget->initBankAccountList(partner->bankAccounts.get(), partner->bankaccount);
    show(500, 60);
  }
  // Runs the dialog from the details button; `act` works inside it.
  void openDetails(bool accept, std::function<void(BankAccountDialog*, BankAccountList*)> act) {
    // This must exist before the click, since the click returns only once the modal dialog has
    // ended. `accept` decides whether the dialog's edits are kept or dropped.
    KorvaneTest::InsideModal inside(&app, accept, [&](FX::FXTopWindow* shown) {
      BankAccountDialog* dialog = dynamic_cast<BankAccountDialog*>(shown);
      ASSERT_NE(nullptr, dialog);
      act(dialog, dialog->getList());
    });
    click(widget->getDetailsButton());
    // Without this a button that opened no dialog would pass, because none of the expectations
    // inside `act` would have run.
    EXPECT_TRUE(inside.ran);
  }
  void edit(BankAccountDialog* dialog, BankAccountList* list, int row, int column, const FX::FXString& typed) {
    list->setCurrentItem(row, column);
    list->startInput(row, column);
    // Control-A marks the old cell text, so the typed text replaces it instead of being added to
    // it.
    typeKey(dialog, KEY_a, "a", FX::CONTROLMASK);
    typeText(dialog, typed);
    typeKey(dialog, KEY_Return, "\r");
  }
  void selectRow(BankAccountList* list, int row) {
    // Column 0 has no width, so the current cell is put in column 1, while the selection still
    // spans every column of the row.
    list->setCurrentItem(row, 1);
    list->selectRange(row, row, 0, list->getNumColumns() - 1);
  }
  std::vector<std::vector<std::string>> stored() {
    // A NULL currency is read as the word NULL, which keeps it apart from a stored 0 or an empty
    // text.
    return rows("select t_bankaccount_id, t_partner_1, bankaccount, memo, info, ifnull(t_currency_1, 'NULL') "
                "from t_bankaccount order by t_bankaccount_id");
  }
};

TEST_F(BankAccountWidgetTest, TheDialogEditsALabelDeletesOneAccountAddsOneAndTheSaveWritesExactlyThat) {
  makeStoredPartner();
  openDetails(true, [&](BankAccountDialog* dialog, BankAccountList* list) {
    EXPECT_EQ("Számlaszámok részletei", text(dialog->getTitle()));
    ASSERT_EQ(2, list->getNumRows());
    EXPECT_EQ("15", text(list->getRowText(0)));
    EXPECT_EQ("11111111-22222222", text(list->getItemText(0, 1)));
    EXPECT_EQ("Fő", text(list->getItemText(0, 2)));
    EXPECT_EQ("OTP Bank", text(list->getItemText(0, 3)));
    EXPECT_EQ("HUF", text(list->getItemText(0, 4)));
    EXPECT_EQ("EUR", text(list->getItemText(1, 4)));
    EXPECT_EQ(0, list->getColumnWidth(0));
    EXPECT_EQ("Számlán megjelenítendő", text(list->getColumnText(3)));
    edit(dialog, list, 0, 2, "Főszámla");
    // Deleting a row asks for confirmation, so the Yes has to be queued before the key is pressed;
    // allAnswered() below shows that the question really came.
    KorvaneTest::ScriptedAnswers answers({FX::MBOX_CLICKED_YES});
    selectRow(list, 1);
    typeKey(list, KEY_Delete);
    EXPECT_EQ(1, list->getNumRows());
    list->setFocus();
    typeKey(list, KEY_Insert);
    ASSERT_EQ(2, list->getNumRows());
    // A new row has no database id yet and is labelled 0.
    EXPECT_EQ("0", text(list->getRowText(1)));
    // Insert has already opened the number cell for input, so the text is typed without calling
    // startInput first.
    typeText(dialog, "55555555-66666666");
    typeKey(dialog, KEY_Return, "\r");
    runEvents();
    saveScreenshot(dialog, "BankAccountDialog");
    EXPECT_TRUE(answers.allAnswered());
  });
  // The deleted account 16 stays in the list as id -16 with its fields emptied, which tells the
  // save what to remove. The edited account carries only M, and the new one has id 0 and no flags.
  EXPECT_EQ("-16||||0|\n"
            "15|11111111-22222222|Főszámla|OTP Bank|1|M\n"
            "0|55555555-66666666|||0|\n",
            describe(*partner->bankAccounts));
  // Accepting sends one message for all three edits together, and it carries no text.
  EXPECT_EQ(std::vector<std::string>{"7:-"}, owner.changes);
  EXPECT_EQ("11111111-22222222", text(widget->getbankaccountInput()->getText()));

  partner->save(db);
  // The save removed row 16, gave the new account id 17 and wrote its currency 0 as NULL.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"15", "5", "11111111-22222222", "Főszámla", "OTP Bank", "1"},
                                                   {"17", "5", "55555555-66666666", "", "", "NULL"}}),
            stored());

  // The deletion survives into the next run; an account added and deleted
  // there leaves no trace; a new first number reaches the input.
  owner.changes.clear();
  openDetails(true, [&](BankAccountDialog* dialog, BankAccountList* list) {
    // The list holds three entries now, but the one with id -16 gets no row.
    EXPECT_EQ(2, list->getNumRows());
    list->setFocus();
    typeKey(list, KEY_Insert);
    // Cancelling the input keeps the empty new row, which is why it can be selected as row 2 and
    // deleted.
    list->cancelInput();
    KorvaneTest::ScriptedAnswers answers({FX::MBOX_CLICKED_YES});
    selectRow(list, 2);
    typeKey(list, KEY_Delete);
    edit(dialog, list, 0, 1, "99999999-00000000");
  });
  // The M of the first run is gone after the save, so only the number edited now is flagged.
  // Account 17 has its real id, and the row added and deleted here left no entry.
  EXPECT_EQ("-16||||0|\n"
            "15|99999999-00000000|Főszámla|OTP Bank|1|B\n"
            "17|55555555-66666666|||0|\n",
            describe(*partner->bankAccounts));
  EXPECT_EQ("99999999-00000000", text(widget->getbankaccountInput()->getText()));
  EXPECT_EQ(std::vector<std::string>{"7:-"}, owner.changes);
}

TEST_F(BankAccountWidgetTest, CancelChangesNothingAndWithoutTheEditableFlagNothingIsAddedOrDeleted) {
  makeStoredPartner();
  // The text form includes the changed flags, so comparing it later also catches an account that
  // was only marked as changed.
  const std::string before = describe(*partner->bankAccounts);
  openDetails(false, [&](BankAccountDialog* dialog, BankAccountList* list) {
    edit(dialog, list, 0, 2, "eldobott");
    KorvaneTest::ScriptedAnswers answers({FX::MBOX_CLICKED_YES});
    selectRow(list, 1);
    typeKey(list, KEY_Delete);
  });
  EXPECT_EQ(before, describe(*partner->bankAccounts));
  EXPECT_TRUE(owner.changes.empty());
  // The cancelled deletion is not remembered either.
  openDetails(true, [&](BankAccountDialog*, BankAccountList* list) { EXPECT_EQ(2, list->getNumRows()); });
  EXPECT_EQ(before, describe(*partner->bankAccounts));

  // makePartner replaces the partner whose text and list this widget was bound to, so the widget
  // goes first.
  delete widget;
  makePartner(5, false);
  openDetails(true, [&](BankAccountDialog*, BankAccountList* list) {
    // No answer is queued: the empty `asked` below proves that Delete did not even put its
    // question.
    KorvaneTest::ScriptedAnswers answers;
    list->setFocus();
    typeKey(list, KEY_Insert);
    selectRow(list, 1);
    typeKey(list, KEY_Delete);
    EXPECT_EQ(2, list->getNumRows());
    EXPECT_TRUE(answers.asked.empty());
    for (FX::FXWindow* entry = list->getPopupMenu()->getFirst(); entry; entry = entry->getNext()) {
      // FOX widgets take their enabled state from update messages, so each menu entry is sent one
      // by hand before it is looked at.
      entry->handle(entry, FXSEL(FX::SEL_UPDATE, 0), nullptr);
      EXPECT_FALSE(entry->isEnabled());
    }
  });
  EXPECT_EQ(before, describe(*partner->bankAccounts));
}

// The partner has a number in its own row but nothing in t_bankaccount. Loading turns the text
// into one account with id 0, and the save then stores that account as a real row.
TEST_F(BankAccountWidgetTest, AnAccountTextWithoutStoredAccountsOpensAsOneRowLabelledZero) {
  ASSERT_EQ(0, db->execute(nullptr, "insert into t_partner (t_partner_id, name, bankaccount) values (6, 'Régi', "
                                    "'HU42 1177 3016 1111 1018 0000 0000');",
                           true));
  makePartner(6, true);
  openDetails(true, [&](BankAccountDialog*, BankAccountList* list) {
    ASSERT_EQ(1, list->getNumRows());
    EXPECT_EQ("0", text(list->getRowText(0)));
    EXPECT_EQ("HU42 1177 3016 1111 1018 0000 0000", text(list->getItemText(0, 1)));
  });
  partner->save(db);
  ASSERT_EQ(1u, stored().size());
  EXPECT_EQ("HU42 1177 3016 1111 1018 0000 0000", stored()[0][2]);
}

TEST_F(BankAccountWidgetTest, ANumberTypedForAPartnerWithoutAccountsBecomesItsFirstAccount) {
  ASSERT_EQ(0, db->execute(nullptr, "insert into t_partner (t_partner_id, name) values (8, 'Új');", true));
  makePartner(8, true);
  EXPECT_EQ(0, partner->bankAccounts->no());
  widget->getbankaccountInput()->setFocus();
  typeText(widget->getbankaccountInput(), "12345678-87654321");
  // The first two characters are the "7:" of the selector; the last message holds the whole number
  // typed.
  EXPECT_EQ("12345678-87654321", owner.changes.back().substr(2));
  partner->save(db);
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"1", "8", "12345678-87654321", "", "", "NULL"}}), stored());

  // Without a bound list the text is only passed on; without a target nothing happens.
  PartnerWindow other;
  FX::FXString none;
  BankAccountWidget* unbound = new BankAccountWidget(window, true, &other, 9, none);
  BankAccountWidget* deaf = new BankAccountWidget(window, true, nullptr, 0, none);
  // The window was created earlier, so children added now need this call before they can take
  // keys.
  window->create();
  typeText(unbound->getbankaccountInput(), "1");
  EXPECT_EQ(std::vector<std::string>{"9:1"}, other.changes);
  // Called directly with the input as sender, because the return value is what shows that a widget
  // without a target leaves the message unhandled.
  EXPECT_EQ(-1, deaf->handle(deaf->getbankaccountInput(), FXSEL(FX::SEL_CHANGED, BankAccountWidget::ID_ACCOUNT),
                             const_cast<char*>("2")));
  // Disabled, only the input greys; the button can still show the details.
  deaf->disable();
  EXPECT_FALSE(deaf->getbankaccountInput()->isEnabled());
  EXPECT_TRUE(deaf->getDetailsButton()->isEnabled());
  deaf->hideDetailsButton();
  EXPECT_FALSE(deaf->getDetailsButton()->shown());
}

}
