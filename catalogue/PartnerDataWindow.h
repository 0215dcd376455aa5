#ifndef KORVANE_PARTNERDATAWINDOW_H
#define KORVANE_PARTNERDATAWINDOW_H

#include "CatalogueEditorSupport.h"
#include "FXClipboardText.h"
#include "MemoryGuard.h"
#include "PanelisedWindow.h"

#include <memory>
#include <vector>

namespace Korvane {

class Address1;
class Address2;
class BankAccountWidget;
class DBComboBox;
class Partner;
class PartnerCheckThread;
class PartnerDataWindow;
class PartnerListWindow;
class Taxnumber;
class TobrelWindow;

// A data target of a combo box whose items carry a text as their data: the
// bound text is the current item's data text.
class ItemDataTarget : public FX::FXDataTarget {
  FXDECLARE(ItemDataTarget)
public:
  ItemDataTarget(FX::FXString& value, FX::FXObject* target = nullptr, FX::FXSelector selector = 0);

  long onCmdValue(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onUpdValue(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  ItemDataTarget() {}
};

// A data target of a chooser of lookup rows that holds the row's name: the
// item of that name is current; an item without an id (the "none" entry)
// stands for the empty name.
class ChoiceTextTarget : public FX::FXDataTarget {
  FXDECLARE(ChoiceTextTarget)
public:
  ChoiceTextTarget(FX::FXString& value, FX::FXObject* target = nullptr, FX::FXSelector selector = 0);

  long onCmdValue(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onUpdValue(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  ChoiceTextTarget() {}
};

// The partner check's repairs.
class EntrepreneurCorrector : public RepairEvent {
public:
  // Kind 1 marks the partner a sole trader, kind 2 says so in its name.
  EntrepreneurCorrector(PartnerDataWindow* window, int kind) : window(window), kind(kind) {}
  void execute(Message* message, int choice) override;

private:
  PartnerDataWindow* window;
  int kind;
};

// Takes the seat country from the EU tax number.
class CountryCorrector : public RepairEvent {
public:
  explicit CountryCorrector(PartnerDataWindow* window) : window(window) {}
  void execute(Message* message, int choice) override;

private:
  PartnerDataWindow* window;
};

// The editor of one partner: every input is bound to a field of the edited
// partner, which saves itself on OK. The partner check runs after changes
// with focus actions and repairs; the tax number can be looked up in the
// tax authority's lists; the address or all data go to the clipboard.
class PartnerDataWindow : public PanelisedWindow {
  FXDECLARE(PartnerDataWindow)
public:
  enum {
    ID_BANKACCOUNT = PanelisedWindow::ID_LAST + 1,
    ID_NAME,
    ID_ZIP,
    ID_CITY,
    ID_COUNTRY,
    ID_PLACENAME,
    ID_PLACETYPE,
    ID_HOUSENUMBER,
    ID_TAXNUMBER,
    ID_EUTAXNUMBER,
    ID_CHECK_PARTNER,
    ID_INPUT,
    ID_ENTREPRENEUR,
    ID_COPY_TO_MAILING,
    ID_COPY_ADDRESS,
    ID_COPY_MAILING_ADDRESS,
    ID_COPY_ALL_CSV,
    ID_COPY_ALL_TEXT,
    ID_MAILING_COUNTRY,
    ID_LAST
  };

  PartnerDataWindow(TobrelWindow* mainWindow, PartnerListWindow* listWindow);
  // Waits for a running tax-number check before it goes.
  ~PartnerDataWindow() override;

  void create() override;
  void createGUI(FX::FXComposite* page) override;
  void loadData();

  // The check's findings replace the window's messages; 1 when one is an error.
  int checkAll() override;
  FX::FXString getName();
  void setEntrepreneurLabel();
  // The two composites' summaries on one line.
  FX::FXString getAddress(Address1* settlement, Address2* street);
  // Every known field, each followed by a tab, or labelled on a line of its own.
  FX::FXString getAllData(bool tabbed);
  void onClose();
  void discard() override { onClose(); }

  // What the repairs do.
  void markEntrepreneur();
  void nameEntrepreneur();
  void takeCountryFromEUTaxNumber();

  long onOkButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
  long onCancelButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
  long onCheckPartnerClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onBankAccountChanged(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onPartnerNameChanged(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onAddressChanged(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onTaxNumberChanged(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onEuTaxNumberChanged(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onInputChanged(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onEntrepreneurChanged(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onCopyButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onCopyAddressButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onCopylAddressButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onCopyAllCSVButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onCopyAllTextButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onClipboardRequest(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onClipboardLost(FX::FXObject* sender, FX::FXSelector selector, void* data);

  Partner* getPartner() const { return partner.get(); }
  PartnerListWindow* getListWindow() const { return listWindow; }
  const FX::FXString& getKey() const { return messages.getKey(); }
  const FX::FXString& getClipboardText() const { return clipboard.getText(); }
  PartnerCheckThread* getCheckThread() const { return checkThread.get(); }
  FX::FXCheckButton* getFlag(int which) const { return flags[which]; }
  FX::FXTextField* getNameInput() const { return name; }
  FX::FXTextField* getRegistrationInput() const { return registration; }
  FX::FXLabel* getRegistrationLabel() const { return registrationLabel; }
  Address1* getSeat() const { return seat; }
  Address2* getSeatStreet() const { return seatStreet; }
  Address1* getMailing() const { return mailing; }
  Address2* getMailingStreet() const { return mailingStreet; }
  FX::FXTextField* getMailingName() const { return mailingName; }
  Taxnumber* getTaxnumber() const { return taxnumber; }
  BankAccountWidget* getBankAccount() const { return bankAccount; }
  FX::FXTextField* getTextInput(int which) const { return texts[which]; }
  DBComboBox* getPaymentInput() const { return payment; }
  FX::FXComboBox* getLanguageInput() const { return language; }
  FX::FXButton* getCheckButton() const { return checkButton; }
  FX::FXMenuPane* getCopyMenu() const { return copyMenu.get(); }

  // The flags in their row's order.
  enum { ACTIVE, VENDOR, ENTREPRENEUR, NOVAT, BUYER, CONTRACTOR, FLAGS };
  // The further text inputs.
  enum { PHONE, EMAIL, CONTACT, COMMENT, TEXTS };

protected:
  PartnerDataWindow();

private:
  std::unique_ptr<Partner> partner;
  TobrelWindow* mainWindow = nullptr;
  PartnerListWindow* listWindow = nullptr;
  bool isNew = false;
  int ownCompanies = 0;
  // Offered in Windows-1250 as string and plain text.
  FXExt::FXClipboardText clipboard;
  std::unique_ptr<PartnerCheckThread> checkThread;
  std::unique_ptr<FX::FXMenuPane> copyMenu;
  std::unique_ptr<FX::FXMenuPane> copyAllMenu;
  MemoryGuard<FX::FXDataTarget> targets;
  std::vector<FX::FXWindow*> bound;
  EditorMessages messages;

  FX::FXCheckButton* flags[FLAGS] = {};
  FX::FXTextField* name = nullptr;
  FX::FXTextField* registration = nullptr;
  FX::FXLabel* registrationLabel = nullptr;
  Address1* seat = nullptr;
  Address2* seatStreet = nullptr;
  FX::FXTextField* mailingName = nullptr;
  Address1* mailing = nullptr;
  Address2* mailingStreet = nullptr;
  Taxnumber* taxnumber = nullptr;
  BankAccountWidget* bankAccount = nullptr;
  FX::FXTextField* texts[TEXTS] = {};
  DBComboBox* payment = nullptr;
  FX::FXComboBox* language = nullptr;
  FX::FXButton* checkButton = nullptr;

  TobrelDatabase* database() const;
  bool checkRunning() const;
  // Binds the widget's value to the field; its changes reach this window with `forward`.
  template <class Value> void bind(FX::FXWindow* widget, Value& field, FX::FXSelector forward);
  void bindChoice(FX::FXComboBox* combo, FX::FXString& field, FX::FXSelector forward);
  // Every bound input shows its field now.
  void showPartner();
  void buildAddress(FX::FXComposite* grid, bool seatAddress);
  void fillLanguages();
  void clearLanguages();
  // Offers `text` on the clipboard in the four text types.
  void offer(const FX::FXString& text);
};

}

#endif
