#ifndef KORVANE_INVOICEDATAWINDOW_H
#define KORVANE_INVOICEDATAWINDOW_H

#include "DBForm.h"
#include "FXDecimal.h"
#include "MemoryGuard.h"
#include "InvoiceItem.h"
#include "Message.h"

#include <FXArray.h>

class DataBaseValueLoader;
class TobrelDatabase;

namespace FXExt {
class FXDateInput;
class FXWindowHeader;
}

namespace Korvane {

class Checker;
class CollapsableInvoiceInfo;
class DBTablePersister;
class DBComboBox;
class DBInput;
class DBInputBox;
class Invoice;
class InvoiceItemListTable;
class InvoiceListWindow;
class Partner;
class PartnerCheckThread;
class PartnerPanel;
class PricingEnumerator;
class SettlementListTable;
class Tobrel;
class TobrelWindow;

namespace Plugin {
class InvoiceTranslator;
}

// The editor of one document of any kind. The opener sets `id` (-1 for a
// new document) and calls create() once; the window owns the document and
// lives until onClose closes it.
class InvoiceDataWindow : public DBForm {
  FXDECLARE(InvoiceDataWindow)
public:
  enum {
    ID_CHECK_PARTNER = DBForm::ID_LAST,
    ID_ITEM_CHANGE,
    ID_SETTLEMENT_CHANGE,
    ID_PRINT_PREVIEW = ID_CHECK_PARTNER + 7,
    ID_NEW_INVOICE,
    ID_NEW_OFFER,
    ID_NEW_CORRECTION,
    ID_NEW_STORNO,
    ID_NEW_INCOMING,
    ID_NEW_DELIVERY,
    ID_NEW_INCOMING_DELIVERY,
    ID_NEW_ORDER,
    ID_NEW_ORDER_CONFIRMATION,
    ID_NEW_PROFORMA,
    ID_DELETE_INVOICE,
    ID_ADD_DELIVERY_ITEMS = ID_DELETE_INVOICE + 2,
    ID_ADD_ITEM_COMMENT,
    ID_RESET_ITEM_PRICE,
    ID_ENABLE_ALLOWANCE,
    ID_SET_ITEM_ALLOWANCE,
    ID_REVOKE_DELIVERY,
    ID_ADD_ADVANCE_ITEMS,
    ID_SELLER_COUNTRY,
    ID_BUYER_COUNTRY,
    ID_CHANGE_TRANSLATOR = ID_BUYER_COUNTRY + 2,
    ID_SHOW_SELLER,
    ID_SHOW_BUYER,
    ID_SET_CURRENCY_RATE,
    ID_SET_REVERSE_VAT,
    ID_EXPORT_XML,
    ID_LAST
  };

  class PaymentTarget;
  class CurrencyTarget;
  class RoundTypeTarget;
  class CommentTarget;
  class BankComboTarget;

  InvoiceDataWindow(TobrelWindow* mainWindow, InvoiceListWindow* listWindow, unsigned int status, int baseId,
                    Invoice* invoice);
  ~InvoiceDataWindow() override;

  void create() override;
  // The document's check with the events of its messages: 0 no message,
  // 1 an error, 2 warnings only.
  int checkAll() override;

  // The document's label; also the text of the window header.
  FX::FXString getName();

  // The state tables and the read-only form of an issued document.
  void showOrHideButtons();
  void closedSettings();
  bool needTabbook() const;
  bool needBaseReference() const;
  bool getSettlementListEnable() const;
  bool closedInvoiceChanged() const;

  void loadInvoice();
  int loadInvoiceItems();
  void setInvoiceReference();
  void setInvoiceComment();

  // The one recalculation after any change.
  void calculateAll();
  void setnovat();
  void fillsummaMatrix();
  bool checksamenovatorigandnow() const;

  // The line table: filled once from the document, one row per line.
  void addInvoiceItems();
  // Appends the row of a line: its label, name, unit, VTSZ and VAT key.
  int addItemRow(InvoiceItem* line);
  // Recomputes line `row` and shows it.
  void calculate(int row);
  void setItemVisibility(int row);
  void setItemsVisibility();
  void setNewItem(int row, bool freeText);
  // Removes the row (not its line), keeping a stored line's id for the save.
  int removeFromList(unsigned row);
  bool getItemCommentEnable() const;
  bool hasDeliverySelection() const;
  bool hasAdvanceSelection() const;
  bool hasNormalSelection() const;
  // The comment's icon and tooltip on the name cell of `row`.
  void showItemComment(int row, const FX::FXString& comment);

  // Only while the language follows the partner.
  void setTranslatorIfNotSelected(const FX::FXString& code);

  // The sum and latest date of the settlements page; 0 and empty without one.
  FXExt::FXDecimal getSettlements() const;
  FX::FXString getLastSettlementDate() const;

  // Runs the settlements query into `loader`: this document's rows, or
  // unless `own` those of its base document.
  void loadSettlementList(DataBaseValueLoader* loader, bool own);
  // Writes the document id into every row; the caller deletes the persister.
  DBTablePersister* getSettlementPersister();
  // Every row becomes a new row of this document.
  void rewriteSettlement();

  // The seller and buyer panels, built once for the document's status.
  void setPartnerPanels();
  bool isPartnerCheckRunning() const;

  // Joins the partner check, withdraws this window's messages and closes.
  long onClose();
  void discard() override { onClose(); }

  long onCancelButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onOkButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onChange(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onAddItemComment(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long isAddItemCommentEnabled(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onSettlementChange(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onCountryChanged(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onCmdShowActorFrom(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onUpdShowActorFrom(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onCmdShowActorTo(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onUpdShowActorTo(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onCheckPartner(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onChangeTranslator(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onSetCurrencyRate(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onCheckInvoice(FX::FXObject* sender, FX::FXSelector selector, void* data);

  // Saving, issuing, printing, deleting and revoking.
  // Prints the document as the settings ask.
  void print();
  // Writes the document's entity XML; false, after an error box, when the
  // file cannot be written.
  bool exportInvoiceXML(const FX::FXString& fileName);
  long onPrintPreview(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onDeleteInvoiceButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onRevokeDeliveryButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onExportInvoiceXML(FX::FXObject* sender, FX::FXSelector selector, void* data);

  // Follow-up documents: a new editor over a document made from this one.
  long onNewButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onOfferButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onCorrectionButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onStornoButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onNewIncomingButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onDeliveryInvoiceButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onNewIncomingDeliveryButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onNewOrderButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onNewOrderConfirmButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onNewProFormaButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  // A paid-up issued pro forma or advance request offers its invoice.
  void callProforma();
  void callAdvanceRequest();

  // Lines taken over from other documents, and the line actions.
  bool deliveryMenuItemEnabled() const;
  // Appends rows for the lines of that source with a positive quantity.
  void addInvoiceItemsWithSourceType(InvoiceItem::ITEM_SOURCE_TYPE source);
  long onAddItemsFromDelivery(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long isAddItemsFromDeliveryEnabled(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onAddItemsFromAdvance(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long isAddItemsFromAdvanceEnabled(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onResetItemPriceClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long isResetItemPriceEnabled(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onEnableAllowanceClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long isEnableAllowanceEnabled(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onSetItemAllowance(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long isSetItemAllowanceEnabled(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onSetReverseVat(FX::FXObject* sender, FX::FXSelector selector, void* data);

  // What the opener and the tests read.
  TobrelWindow* getMainWindow() const { return mainWindow; }
  InvoiceListWindow* getListWindow() const { return listWindow; }
  unsigned int getStatus() const { return requestedStatus; }
  int getCollectionValue() const { return baseId; }
  Invoice* getInvoice() const { return invoice; }
  const FX::FXString& getMessageKey() const { return messageKey; }
  const FX::FXString& getBaseNote() const { return baseNote; }
  bool isKeptForEditing() const { return keepForEditing; }
  bool hasTabbook() const { return tabbook; }
  int getSelectedLanguage() const { return selectedLanguage; }
  bool isLanguageAutomatic() const { return automaticLanguage; }
  const FX::FXArray<Plugin::InvoiceTranslator*>& getLanguages() const { return languages; }
  bool isPartnerChanged() const { return partnerChanged; }
  void setPartnerChanged() { partnerChanged = true; }

  FXExt::FXWindowHeader* getWindowHeader() const { return windowHeader; }
  FX::FXButton* getPrintPreviewButton() const { return printPreviewButton; }
  FX::FXMenuButton* getFollowUpButton() const { return followUpButton; }
  FX::FXMenuPane* getFollowUpMenu() const { return followUpPane; }
  FX::FXMenuPane* getActionsMenu() const { return actionsPane; }
  FX::FXMenuPane* getSettingsMenu() const { return settingsPane; }
  FX::FXMenuPane* getLanguageMenu() const { return languagePane; }
  // The follow-up entry of a command id (ID_NEW_INVOICE ... ID_NEW_PROFORMA).
  FX::FXMenuCommand* getFollowUpEntry(FX::FXSelector id) const;
  FX::FXMenuCommand* getDeleteCommand() const { return deleteCommand; }
  FX::FXMenuCommand* getRevokeCommand() const { return revokeCommand; }
  FX::FXMenuCommand* getPartnerCheckCommand() const { return partnerCheckCommand; }
  FX::FXMenuCheck* getReverseChargeCheck() const { return reverseChargeCheck; }
  FX::FXMenuCommand* getCurrencyRateCommand() const { return currencyRateCommand; }
  CollapsableInvoiceInfo* getInfoPanel() const { return infoPanel; }
  DBInput* getReferenceInput() const { return referenceInput; }
  FXExt::FXDateInput* getCreatedInput() const { return createdInput; }
  FXExt::FXDateInput* getDeadlineInput() const { return deadlineInput; }
  FXExt::FXDateInput* getFulfilmentInput() const { return fulfilmentInput; }
  FX::FXLabel* getDeadlineLabel() const { return deadlineLabel; }
  FX::FXLabel* getFulfilmentLabel() const { return fulfilmentLabel; }
  DBInputBox* getCommentBox() const { return commentBox; }
  DBComboBox* getPaymentCombo() const { return paymentCombo; }
  DBComboBox* getCurrencyCombo() const { return currencyCombo; }
  FX::FXMatrix* getSummaryMatrix() const { return summaryMatrix; }
  FX::FXSwitcher* getSwitcher() const { return switcher; }
  FX::FXButton* getDataPageButton() const { return dataPageButton; }
  FX::FXButton* getSettlementPageButton() const { return settlementPageButton; }
  FXExt::FXWindowHeader* getSettlementHeader() const { return settlementHeader; }
  PricingEnumerator* getPricing() const { return pricing; }
  SettlementListTable* getSettlementTable() const { return settlementTable; }
  InvoiceItemListTable* getItemTable() const { return itemTable; }
  DBComboBox* getRoundCombo() const { return roundCombo; }
  PartnerPanel* getSellerPanel() const { return sellerPanel; }
  PartnerPanel* getBuyerPanel() const { return buyerPanel; }
  PartnerCheckThread* getPartnerCheck() const { return partnerCheck; }
  bool isIssuedByOwner() const { return issuedByOwner; }
  FX::FXMenuCheck* getAllowanceCheck() const { return allowanceCheck; }

  Tobrel* application() const;
  TobrelDatabase* database() const;

protected:
  InvoiceDataWindow();

private:
  // Steps of create.
  void buildWidgets();
  void buildCommandBar(FX::FXComposite* parent);
  void buildLanguageMenu();
  void buildHeader(FX::FXComposite* parent);
  void buildCommentColumn(FX::FXComposite* parent, int rows);
  void buildChoosers(FX::FXComposite* parent);
  void buildItemTable(FX::FXComposite* parent);
  void setupItemTable();
  void setupSettlements();
  // Applies the disabled controls of a state.
  void disableControls(unsigned controls);
  // The focus of a new window.
  void focusFirst(int focus);
  FX::FXDataTarget* keep(FX::FXDataTarget* target);
  // Each partner copy takes its first account kept in the document's currency.
  void bankAccountsFollowCurrency();
  PartnerPanel* buildPartnerPanel(Partner* copy, const FX::FXString& title, FX::FXSelector actor, FX::FXSelector country,
                                  bool buyerSide);
  Partner* copyOf(PartnerPanel* panel) const;
  // The bank-account choosers of an open document whose partner has other accounts.
  void enableBankChoosers();
  // The focus, repair and re-check events of one message of the check.
  void attachEvents(Message* message, bool sellerEnabled, bool buyerEnabled);
  MessageEvent* keepEvent(MessageEvent* event);
  // The OK flow's save inside its transaction; false when it must roll back.
  bool saveDocument();
  bool saveSettlements();
  // Opens the editor of a follow-up (one of the follow-up commands).
  long followUp(FX::FXSelector command);
  // Opens an invoice (101) or advance invoice (104) of this paid-up document.
  void offerSettledFollowUp(bool advanceRequest);
  // Removes the rows and lines of the lines that the document's removal answered.
  void removeRows(const FX::FXArray<int>& indexes);

  TobrelWindow* mainWindow = nullptr;
  InvoiceListWindow* listWindow = nullptr;
  unsigned int requestedStatus = 0;
  int baseId = -5;
  Invoice* invoice = nullptr;

  FXExt::FXWindowHeader* windowHeader = nullptr;
  FX::FXButton* printPreviewButton = nullptr;
  FX::FXMenuButton* followUpButton = nullptr;
  FX::FXMenuButton* actionsButton = nullptr;
  FX::FXMenuButton* settingsButton = nullptr;
  FX::FXMenuPane* followUpPane = nullptr;
  FX::FXMenuPane* actionsPane = nullptr;
  FX::FXMenuPane* settingsPane = nullptr;
  FX::FXMenuPane* languagePane = nullptr;
  FX::FXMenuCommand* followUpEntries[10] = {};
  FX::FXMenuCommand* deleteCommand = nullptr;
  FX::FXMenuCommand* revokeCommand = nullptr;
  FX::FXMenuCommand* checkCommand = nullptr;
  FX::FXMenuCommand* partnerCheckCommand = nullptr;
  FX::FXMenuCheck* reverseChargeCheck = nullptr;
  FX::FXMenuCommand* currencyRateCommand = nullptr;

  CollapsableInvoiceInfo* infoPanel = nullptr;
  FX::FXHorizontalFrame* partnerRow = nullptr;
  DBInput* referenceInput = nullptr;
  FXExt::FXDateInput* createdInput = nullptr;
  FXExt::FXDateInput* deadlineInput = nullptr;
  FXExt::FXDateInput* fulfilmentInput = nullptr;
  FX::FXLabel* deadlineLabel = nullptr;
  FX::FXLabel* fulfilmentLabel = nullptr;
  DBComboBox* paymentCombo = nullptr;
  DBComboBox* currencyCombo = nullptr;
  DBComboBox* roundCombo = nullptr;
  DBInputBox* commentBox = nullptr;

  InvoiceItemListTable* itemTable = nullptr;
  FX::FXMenuCheck* allowanceCheck = nullptr;
  SettlementListTable* settlementTable = nullptr;
  FX::FXMatrix* summaryMatrix = nullptr;
  FX::FXButton* dataPageButton = nullptr;
  FX::FXButton* settlementPageButton = nullptr;
  FX::FXSwitcher* switcher = nullptr;
  FXExt::FXWindowHeader* settlementHeader = nullptr;

  FX::FXint selectedLanguage = 0;
  FX::FXDataTarget* languageTarget = nullptr;
  FX::FXArray<Plugin::InvoiceTranslator*> languages;
  bool automaticLanguage = true;
  bool keepForEditing = false;
  FX::FXString baseNote;
  int ownerNovat = 0;
  bool tabbook = false;
  MemoryGuard<FX::FXDataTarget> dataTargets;
  PartnerCheckThread* partnerCheck = nullptr;
  PartnerPanel* sellerPanel = nullptr;
  PartnerPanel* buyerPanel = nullptr;
  bool issuedByOwner = true;
  PricingEnumerator* pricing = nullptr;
  FX::FXString messageKey;
  // The check's events live as long as the window.
  MemoryGuard<MessageEvent> checkEvents;
  FocusEvent::FocusEventPool focusEvents;
  Checker* checker = nullptr;
  bool partnerChanged = false;
  bool built = false;
};

}

#endif
