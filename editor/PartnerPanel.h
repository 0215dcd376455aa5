#ifndef KORVANE_PARTNERPANEL_H
#define KORVANE_PARTNERPANEL_H

#include <fx.h>

namespace FXExt {
class FXSmartListLoader;
}

namespace Korvane {

class Address1;
class Address2;
class DBBankAccount;
class DBComboBox;
class DBSmartCombo;
class InvoiceDataWindow;
class Partner;
class Taxnumber;

// One party of a document in the editor: the name search, the address and
// tax-number composites and the bank account, in a titled group box. The
// editor binds the inputs to its copy of the partner.
class PartnerPanel : public FX::FXGroupBox {
  FXDECLARE(PartnerPanel)
public:
  // The panel owns the loader; the partner only decides which bank-account
  // widget starts hidden.
  PartnerPanel(Partner* partner, FX::FXComposite* parent, const FX::FXString& title, FXExt::FXSmartListLoader* loader,
               InvoiceDataWindow* window);
  ~PartnerPanel() override;

  // The name, the composites and the bank-account widgets.
  void disable() override;

  DBSmartCombo* getnameInput() const { return nameInput; }
  FX::FXMatrix* getAddressMatrix() const { return addressMatrix; }
  FX::FXTextField* getzipcodeInput() const;
  FX::FXTextField* getcityInput() const;
  FX::FXComboBox* getcountryCombo() const;
  FX::FXTextField* getplacenameInput() const;
  FX::FXComboBox* getplacetypeCombo() const;
  FX::FXTextField* gethousenrInput() const;
  FX::FXTextField* getbuildingInput() const;
  FX::FXTextField* getstairwayInput() const;
  FX::FXTextField* getfloorInput() const;
  FX::FXTextField* getdoorInput() const;
  FX::FXTextField* gettaxnumberInput() const;
  FX::FXTextField* geteutaxnrInput() const;
  DBBankAccount* getbankaccountInput() const { return bankInput; }
  DBComboBox* getbankaccountCombo() const { return bankCombo; }
  Address1* getAddress1() const { return address1; }
  Address2* getAddress2() const { return address2; }
  Taxnumber* getTaxnumber() const { return taxnumber; }
  FX::FXButton* getActorButton() const { return actorButton; }

protected:
  PartnerPanel() {}

private:
  FXExt::FXSmartListLoader* loader = nullptr;
  FX::FXMatrix* addressMatrix = nullptr;
  DBSmartCombo* nameInput = nullptr;
  FX::FXButton* actorButton = nullptr;
  Address1* address1 = nullptr;
  Address2* address2 = nullptr;
  Taxnumber* taxnumber = nullptr;
  DBComboBox* bankCombo = nullptr;
  DBBankAccount* bankInput = nullptr;
};

}

#endif
