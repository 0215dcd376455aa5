/*
 * Runs the editor window of one document from loading to closing. create() loads the document and
 * its lines, builds and realises the widgets, fills tables and panels, then calculates, sets the
 * button states and checks; later steps use what the earlier ones made. Input widgets reach the
 * document through data targets that refer to its fields, so the document must outlive them.
 * EditorRules decides what is shown or enabled and EditorCalculation derives values, while the
 * window applies their answers. calculateAll is the common path that brings prices, rows and
 * totals up to date.
 */
#include "InvoiceDataWindow.h"

#include "CollapsableInvoiceInfo.h"
#include "Currency.h"
#include "DBComboBox.h"
#include "DBInput.h"
#include "DBInputBox.h"
#include "DBSmartCombo.h"
#include "DocumentNotes.h"
#include "EditorCalculation.h"
#include "EditorRules.h"
#include "EditorTargets.h"
#include "FXDateInput.h"
#include "FXMDIClient.h"
#include "FXPrompt.h"
#include "FXWindowHeader.h"
#include "IconForStatus.h"
#include "Invoice.h"
#include "InvoiceDataWindowTargets.h"
#include "InvoiceItemListTable.h"
#include "InvoiceItemPriceProviderPlugin.h"
#include "InvoiceRepairs.h"
#include "InvoiceTranslator.h"
#include "ListOfMessage.h"
#include "LookupTables.h"
#include "MenuItemPlugin.h"
#include "Partner.h"
#include "PairLoader.h"
#include "PartnerCheckThread.h"
#include "PartnerPanel.h"
#include "PluginMenuItemEnumerator.h"
#include "PricingEnumerator.h"
#include "ReadSnapshot.h"
#include "Round.h"
#include "SettlementListTable.h"
#include "Tobrel.h"
#include "TobrelDatabase.h"
#include "TobrelSettings.h"
#include "TobrelWindow.h"

#include <cfloat>
#include <libintl.h>

namespace Korvane {

// Binds message type and ID to a handler. The window's close box and the Cancel button share one
// handler, so both take the same way out. The SEL_UPDATE entries are sent by FOX while the
// application is idle and set the state of their widget, so those handlers run often and should
// stay cheap.
FXDEFMAP(InvoiceDataWindow) InvoiceDataWindowMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, FX::FXMDIChild::ID_MDI_CLOSE, InvoiceDataWindow::onCancelButtonClicked),
  FXMAPFUNC(FX::SEL_COMMAND, DBForm::ID_OK, InvoiceDataWindow::onOkButtonClicked),
  FXMAPFUNC(FX::SEL_COMMAND, DBForm::ID_CANCEL, InvoiceDataWindow::onCancelButtonClicked),
  FXMAPFUNC(FX::SEL_REPLACED, InvoiceDataWindow::ID_ITEM_CHANGE, InvoiceDataWindow::onChange),
  FXMAPFUNC(FX::SEL_COMMAND, InvoiceDataWindow::ID_ADD_ITEM_COMMENT, InvoiceDataWindow::onAddItemComment),
  FXMAPFUNC(FX::SEL_UPDATE, InvoiceDataWindow::ID_ADD_ITEM_COMMENT, InvoiceDataWindow::isAddItemCommentEnabled),
  FXMAPFUNC(FX::SEL_REPLACED, InvoiceDataWindow::ID_SETTLEMENT_CHANGE, InvoiceDataWindow::onSettlementChange),
  FXMAPFUNC(FX::SEL_COMMAND, InvoiceDataWindow::ID_CHECK_PARTNER, InvoiceDataWindow::onCheckPartner),
  FXMAPFUNC(FX::SEL_COMMAND, InvoiceDataWindow::ID_SELLER_COUNTRY, InvoiceDataWindow::onCountryChanged),
  FXMAPFUNC(FX::SEL_COMMAND, InvoiceDataWindow::ID_BUYER_COUNTRY, InvoiceDataWindow::onCountryChanged),
  FXMAPFUNC(FX::SEL_COMMAND, InvoiceDataWindow::ID_SHOW_SELLER, InvoiceDataWindow::onCmdShowActorFrom),
  FXMAPFUNC(FX::SEL_UPDATE, InvoiceDataWindow::ID_SHOW_SELLER, InvoiceDataWindow::onUpdShowActorFrom),
  FXMAPFUNC(FX::SEL_COMMAND, InvoiceDataWindow::ID_SHOW_BUYER, InvoiceDataWindow::onCmdShowActorTo),
  FXMAPFUNC(FX::SEL_UPDATE, InvoiceDataWindow::ID_SHOW_BUYER, InvoiceDataWindow::onUpdShowActorTo),
  FXMAPFUNC(FX::SEL_COMMAND, InvoiceDataWindow::ID_CHANGE_TRANSLATOR, InvoiceDataWindow::onChangeTranslator),
  FXMAPFUNC(FX::SEL_COMMAND, InvoiceDataWindow::ID_SET_CURRENCY_RATE, InvoiceDataWindow::onSetCurrencyRate),
  // The check, saving, follow-ups, take-overs and line actions.
  FXMAPFUNC(FX::SEL_COMMAND, DBForm::ID_CHECK, InvoiceDataWindow::onCheckInvoice),
  FXMAPFUNC(FX::SEL_COMMAND, InvoiceDataWindow::ID_PRINT_PREVIEW, InvoiceDataWindow::onPrintPreview),
  FXMAPFUNC(FX::SEL_COMMAND, InvoiceDataWindow::ID_NEW_INVOICE, InvoiceDataWindow::onNewButtonClicked),
  FXMAPFUNC(FX::SEL_COMMAND, InvoiceDataWindow::ID_NEW_OFFER, InvoiceDataWindow::onOfferButtonClicked),
  FXMAPFUNC(FX::SEL_COMMAND, InvoiceDataWindow::ID_NEW_CORRECTION, InvoiceDataWindow::onCorrectionButtonClicked),
  FXMAPFUNC(FX::SEL_COMMAND, InvoiceDataWindow::ID_NEW_STORNO, InvoiceDataWindow::onStornoButtonClicked),
  FXMAPFUNC(FX::SEL_COMMAND, InvoiceDataWindow::ID_NEW_INCOMING, InvoiceDataWindow::onNewIncomingButtonClicked),
  FXMAPFUNC(FX::SEL_COMMAND, InvoiceDataWindow::ID_NEW_DELIVERY, InvoiceDataWindow::onDeliveryInvoiceButtonClicked),
  FXMAPFUNC(FX::SEL_COMMAND, InvoiceDataWindow::ID_NEW_INCOMING_DELIVERY,
            InvoiceDataWindow::onNewIncomingDeliveryButtonClicked),
  FXMAPFUNC(FX::SEL_COMMAND, InvoiceDataWindow::ID_NEW_ORDER, InvoiceDataWindow::onNewOrderButtonClicked),
  FXMAPFUNC(FX::SEL_COMMAND, InvoiceDataWindow::ID_NEW_ORDER_CONFIRMATION,
            InvoiceDataWindow::onNewOrderConfirmButtonClicked),
  FXMAPFUNC(FX::SEL_COMMAND, InvoiceDataWindow::ID_NEW_PROFORMA, InvoiceDataWindow::onNewProFormaButtonClicked),
  FXMAPFUNC(FX::SEL_COMMAND, InvoiceDataWindow::ID_DELETE_INVOICE, InvoiceDataWindow::onDeleteInvoiceButtonClicked),
  FXMAPFUNC(FX::SEL_COMMAND, InvoiceDataWindow::ID_ADD_DELIVERY_ITEMS, InvoiceDataWindow::onAddItemsFromDelivery),
  FXMAPFUNC(FX::SEL_UPDATE, InvoiceDataWindow::ID_ADD_DELIVERY_ITEMS, InvoiceDataWindow::isAddItemsFromDeliveryEnabled),
  FXMAPFUNC(FX::SEL_COMMAND, InvoiceDataWindow::ID_RESET_ITEM_PRICE, InvoiceDataWindow::onResetItemPriceClicked),
  FXMAPFUNC(FX::SEL_UPDATE, InvoiceDataWindow::ID_RESET_ITEM_PRICE, InvoiceDataWindow::isResetItemPriceEnabled),
  FXMAPFUNC(FX::SEL_COMMAND, InvoiceDataWindow::ID_ENABLE_ALLOWANCE, InvoiceDataWindow::onEnableAllowanceClicked),
  FXMAPFUNC(FX::SEL_UPDATE, InvoiceDataWindow::ID_ENABLE_ALLOWANCE, InvoiceDataWindow::isEnableAllowanceEnabled),
  FXMAPFUNC(FX::SEL_COMMAND, InvoiceDataWindow::ID_SET_ITEM_ALLOWANCE, InvoiceDataWindow::onSetItemAllowance),
  FXMAPFUNC(FX::SEL_UPDATE, InvoiceDataWindow::ID_SET_ITEM_ALLOWANCE, InvoiceDataWindow::isSetItemAllowanceEnabled),
  FXMAPFUNC(FX::SEL_COMMAND, InvoiceDataWindow::ID_REVOKE_DELIVERY, InvoiceDataWindow::onRevokeDeliveryButtonClicked),
  FXMAPFUNC(FX::SEL_COMMAND, InvoiceDataWindow::ID_ADD_ADVANCE_ITEMS, InvoiceDataWindow::onAddItemsFromAdvance),
  FXMAPFUNC(FX::SEL_UPDATE, InvoiceDataWindow::ID_ADD_ADVANCE_ITEMS, InvoiceDataWindow::isAddItemsFromAdvanceEnabled),
  FXMAPFUNC(FX::SEL_COMMAND, InvoiceDataWindow::ID_SET_REVERSE_VAT, InvoiceDataWindow::onSetReverseVat),
  FXMAPFUNC(FX::SEL_COMMAND, InvoiceDataWindow::ID_EXPORT_XML, InvoiceDataWindow::onExportInvoiceXML),
};

FXIMPLEMENT(InvoiceDataWindow, DBForm, InvoiceDataWindowMap, ARRAYNUMBER(InvoiceDataWindowMap))

namespace {

using EditorRules::DocumentFacts;
using EditorRules::EditorState;

// The follow-up entries in menu order: caption, command, icon, rule bit.
struct FollowUpEntry {
  // The untranslated text; it goes through gettext when the menu is built, because this table is
  // initialised before a language can be relied on.
  const char* caption;
  FX::FXSelector id;
  // A pointer to a member of Tobrel, not an icon: the table is static, and the icon is read from
  // the application object only when the menu is built.
  FX::FXIcon* Tobrel::*icon;
  unsigned bit;
};

// The position in this table is also the index into followUpEntries. buildCommandBar fills that
// array, and getFollowUpEntry and showOrHideButtons read it by the same index, so the array needs
// a slot for each row here, ten at present.
const FollowUpEntry followUps[] = {
  {"&Bejövő számla", InvoiceDataWindow::ID_NEW_INCOMING, &Tobrel::icon_incoming, EditorRules::NEW_INCOMING},
  {"&Megrendelés", InvoiceDataWindow::ID_NEW_ORDER, &Tobrel::icon_incoming, EditorRules::NEW_ORDER},
  {"Megrendelés &visszaigazolása", InvoiceDataWindow::ID_NEW_ORDER_CONFIRMATION, &Tobrel::icon_incoming,
   EditorRules::NEW_ORDER_CONFIRMATION},
  {"&Kimenő számla", InvoiceDataWindow::ID_NEW_INVOICE, &Tobrel::icon_outgoing, EditorRules::NEW_INVOICE},
  {"&Ajánlattétel", InvoiceDataWindow::ID_NEW_OFFER, &Tobrel::icon_outgoingoffer, EditorRules::NEW_OFFER},
  {"S&ztornó", InvoiceDataWindow::ID_NEW_STORNO, &Tobrel::icon_outgoingstorno, EditorRules::NEW_STORNO},
  {"&Helyesbítés", InvoiceDataWindow::ID_NEW_CORRECTION, &Tobrel::icon_outgoingmodify, EditorRules::NEW_CORRECTION},
  {"Szá&llítólevél", InvoiceDataWindow::ID_NEW_DELIVERY, &Tobrel::icon_transfer, EditorRules::NEW_DELIVERY},
  {"Be&jövő szállítólevél", InvoiceDataWindow::ID_NEW_INCOMING_DELIVERY, &Tobrel::icon_incomingtransfer,
   EditorRules::NEW_INCOMING_DELIVERY},
  {"&Pro-forma", InvoiceDataWindow::ID_NEW_PROFORMA, &Tobrel::icon_outgoingoffer, EditorRules::NEW_PROFORMA},
};

const FXuint buttonOptions = FX::FRAME_RAISED | FX::FRAME_THICK | FX::ICON_BEFORE_TEXT;
// Right-aligned and filling its cell, so that a caption ends beside the input in the next column
// of its grid.
const FXuint captionOptions = FX::LABEL_NORMAL | FX::JUSTIFY_RIGHT | FX::LAYOUT_FILL_X | FX::LAYOUT_CENTER_Y;
// The header's groups and grids keep little room between their rows, so
// that the line table shows its rows on a low screen.
const FXuint untitledGroup = FX::GROUPBOX_NORMAL | FX::FRAME_GROOVE | FX::LAYOUT_FILL_X;

// Walks the translator providers into the language menu.
class LanguageMenuEnumerator : public Plugin::PluginModuleEnumerator {
public:
  LanguageMenuEnumerator(FX::FXMenuPane* pane, FX::FXDataTarget* target, FX::FXArray<Plugin::InvoiceTranslator*>& list,
                         FX::FXint& selected, const FX::FXString& saveAs)
      : pane(pane), target(target), list(list), selected(selected), saveAs(saveAs) {}

  // Adds one radio entry for each language the module offers. The cast holds only because
  // buildLanguageMenu starts the walk with the metaclass of the translator provider plugin.
  int enumerate(Plugin::PluginModule* module) override {
    FX::FXObjectListOf<Plugin::InvoiceTranslator> offered;
    static_cast<Plugin::InvoiceTranslatorProviderPlugin*>(module)->getSupportedLanguages(&offered);
    for (FX::FXint i = 0; i < offered.no(); i++) {
      Plugin::InvoiceTranslator* translator = offered[i];
      // Counted before the append: the list already holds the null entry of the default language
      // in slot 0, so the first translator gets count 1, slot 1 and option ID_OPTION + 1. The
      // three must stay equal, since the selected number is later used as an index into the list.
      count++;
      list.append(translator);
      const char* key = translator->tr(nullptr, "__TRANSLATION-SAVE-AS__", nullptr);
      // A translator without the key is passed over. If several carry the document's key, the last
      // one walked is selected.
      if (key && saveAs == key) selected = count;
      new FX::FXMenuRadio(pane,
                          FX::FXStringFormat("&%x (%s) %s", unsigned(count), translator->id.text(), translator->title.text()),
                          target, FX::FXDataTarget::ID_OPTION + count);
    }
    return 1;
  }

private:
  FX::FXMenuPane* pane;
  FX::FXDataTarget* target;
  // Refers to the window's own list, as selected does to its selection, so the results remain
  // after this short-lived walker is gone.
  FX::FXArray<Plugin::InvoiceTranslator*>& list;
  FX::FXint& selected;
  // Held by value, because the constructor's argument can be a temporary that ends before
  // enumerate runs.
  FX::FXString saveAs;
  // Runs on across modules, so the languages of a second provider continue the numbering of the
  // first.
  int count = 0;
};

}

// Needed by FXIMPLEMENT, whose metaclass creates objects without arguments.
InvoiceDataWindow::InvoiceDataWindow() {}

// Only stores what create() needs; no data is read and no content is built here. The title stays
// empty until buildWidgets sets it. The window takes ownership of the document and deletes it in
// its destructor.
InvoiceDataWindow::InvoiceDataWindow(TobrelWindow* mainWindow, InvoiceListWindow* listWindow, unsigned int status,
                                     int baseId, Invoice* invoice)
    : DBForm(mainWindow->mdiClient, FX::FXString(), nullptr, mainWindow->windowMenu, FX::MDI_TRACKING, 50, 50, 500, 400),
      mainWindow(mainWindow),
      listWindow(listWindow),
      requestedStatus(status),
      baseId(baseId),
      invoice(invoice) {}

InvoiceDataWindow::~InvoiceDataWindow() {
  // Waits for the check thread before anything is torn down, since a running thread must not
  // outlive the object it belongs to. onClose nulls the pointer after doing the same, so the
  // thread is not joined twice.
  if (partnerCheck) partnerCheck->join();
  delete partnerCheck;
  delete pricing;
  // The widgets go before the document and the targets they point to.
  while (getFirst()) delete getFirst();
  delete invoice;
  delete checker;
  // Menu panes are shells of their own in FOX, with this window as owner and not as parent. The
  // loop over the children does not reach them, so they are deleted one by one.
  delete followUpPane;
  delete actionsPane;
  delete settingsPane;
  delete languagePane;
}

Tobrel* InvoiceDataWindow::application() const {
  return static_cast<Tobrel*>(getApp());
}

TobrelDatabase* InvoiceDataWindow::database() const {
  return application()->getDB();
}

// Hands a target over to dataTargets and gives it back, so that creating, keeping and using it fit
// in one expression.
FX::FXDataTarget* InvoiceDataWindow::keep(FX::FXDataTarget* target) {
  return dataTargets.add(target);
}

// Does the real construction when FOX realises the window. The document comes first, because the
// widgets are chosen by its status and bound to its fields; the widgets come before
// DBForm::create(), which realises them; tables and panels are filled after that.
void InvoiceDataWindow::create() {
  getApp()->beginWaitCursor();
  TobrelDatabase* db = database();
  // Loading, the first calculation and the first check read one state of
  // the books under one lock.
  ReadSnapshot snapshot(db);
  delete checker;
  checker = new Checker(this);
  keepForEditing = false;
  invoice->setStatus(Invoice::STATUS_TYPE(requestedStatus));
  invoice->baseInvoiceId = baseId;
  invoice->setStatus4Collection();
  TobrelSettings* settings = application()->settings;
  // Falls back to owner 0 without settings. The value is kept because setnovat and
  // showOrHideButtons need it again for as long as the window is open.
  ownerNovat = Partner::getPartnerNovat(db, settings ? settings->getOwnerId() : 0);
  loadInvoice();
  setInvoiceReference();
  setInvoiceComment();
  // Cleared before setnovat, which passes the flag on, so that loading the document does not count
  // as a change of partner.
  partnerChanged = false;
  setnovat();
  loadInvoiceItems();
  // The question waits for the user for an unknown time, so the snapshot is paused around it and
  // resumed before the answer goes back to the document. Another question added to this stretch of
  // create() needs the same bracket.
  invoice->checkAdvanceItems(db, [this, &snapshot](const FX::FXString& title, const FX::FXString& text) {
    snapshot.pause();
    const FX::FXuint answer = FXExt::FXPrompt::question(this, FX::MBOX_YES_NO, title.text(), "%s", text.text());
    snapshot.resume();
    return answer;
  });

  // The widgets have to exist before DBForm::create(), which makes the window-system resources for
  // the whole tree in one go.
  buildWidgets();
  DBForm::create();

  // Built once the document is loaded and before the first calculateAll, which uses it for
  // repricing. The enumeration then shows it the price provider plugins.
  pricing = new PricingEnumerator(invoice);
  application()->enumeratePluginModules(pricing, FXMETACLASS(Plugin::InvoiceItemPriceProviderPlugin));

  setupItemTable();
  setPartnerPanels();
  addInvoiceItems();
  if (!invoice->isStatusClosed()) {
    for (FX::FXint i = 0; i < invoice->items.no(); i++) setItemVisibility(i);
  }

  setupSettlements();
  // The page button and the settlement header exist only with the two-page layout, hence the null
  // tests.
  if (dataPageButton) dataPageButton->setIcon(application()->getInvoiceStatusIcons()->getIconForStatus(invoice->status));
  if (settlementHeader) settlementHeader->setText(FX::FXStringFormat(gettext("%s kiegyenlítései"), getName().text()));
  if (invoice->isStatusClosed()) {
    // An open document without a payment mode takes over that of its buyer. The name is set first,
    // and the ID, delay and rounding that go with it are then set from the database. A closed
    // document is left with its own mode, even if that is empty.
    closedSettings();
  } else if (invoice->payment.empty() && !invoice->buyer->payment.empty()) {
    invoice->setPayment(invoice->buyer->payment);
    invoice->setPaymentId(db);
    invoice->setPaymentDelay(db);
    invoice->setRoundType(db);
  }
  // Also covers the cases the branch above leaves out: closed documents and those that came with a
  // payment mode of their own.
  invoice->setPaymentDelay(db);
  built = true;
  // calculateAll needs the item table and, through the totals, the settlements, so it follows
  // their setup. The buttons come next, because their rules read the document as calculated.
  calculateAll();
  showOrHideButtons();
  // Set before checkAll, and used by onClose to take this document's messages away. For ID 42 it
  // is "INV-42-"; the final dash keeps the key of document 4, "INV-4-", from matching the start of
  // it.
  messageKey = FX::FXStringFormat("INV-%d-", invoice->getId());
  checkAll();
  // Ended by hand once the first check is through, so the snapshot does not last longer than the
  // steps that need one state of the books.
  snapshot.end();
  getApp()->endWaitCursor();
}

// The ID is set first, since init and loadInvoice receive only the database and take everything
// else from the document. The translator is loaded here too, well before buildLanguageMenu asks
// the document's tr for the key of its language.
void InvoiceDataWindow::loadInvoice() {
  TobrelDatabase* db = database();
  invoice->setId(id);
  invoice->init(db);
  invoice->loadInvoice(db);
  invoice->loadTranslator(application());
}

int InvoiceDataWindow::loadInvoiceItems() {
  return invoice->loadInvoiceItems(database());
}

// Passes year 0 when there are no settings.
void InvoiceDataWindow::setInvoiceReference() {
  TobrelSettings* settings = application()->settings;
  DocumentNotes::setInvoiceReference(*invoice, settings ? settings->year : 0);
}

void InvoiceDataWindow::setInvoiceComment() {
  baseNote = DocumentNotes::setInvoiceComment(*invoice);
}

// Has a side effect: besides returning the label it refreshes the window header. The header is
// null until buildWidgets has made it, and the call then only returns the text.
FX::FXString InvoiceDataWindow::getName() {
  const FX::FXString label = invoice->getInvoiceLabel();
  if (windowHeader) windowHeader->setText(label);
  return label;
}

// Builds the tree from top to bottom: title and commands, header, lines, the optional settlement
// page and the totals strip. It reads the document's status in several places, so the document has
// to be loaded.
void InvoiceDataWindow::buildWidgets() {
  Tobrel* app = application();
  tabbook = needTabbook();
  FX::FXComposite* dataParent = getContentFrame();
  // The switcher numbers its pages by the order of its children. The data page is created first
  // and the settlement page later, which is what ID_OPEN_FIRST and ID_OPEN_SECOND of the two page
  // buttons count on.
  if (tabbook) {
    switcher = new FX::FXSwitcher(getContentFrame(), FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
    dataParent = switcher;
  }
  FX::FXScrollWindow* scroll = new FX::FXScrollWindow(dataParent, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  scroll->setBackColor(app->getBaseColor());
  FX::FXVerticalFrame* data =
      new FX::FXVerticalFrame(scroll, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 2, 0, 4, 2);

  // The header and the commands share a row: a low screen keeps its height for the lines.
  FX::FXHorizontalFrame* titleRow = new FX::FXHorizontalFrame(data, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  windowHeader = new FXExt::FXWindowHeader(titleRow, gettext("Számla adatai"), nullptr);
  setTitle(getName());
  setIcon(app->getInvoiceStatusIcons()->getIconForStatus(invoice->status));
  buildCommandBar(titleRow);
  new FX::FXHorizontalSeparator(data, FX::SEPARATOR_GROOVE | FX::LAYOUT_FILL_X);

  infoPanel = new CollapsableInvoiceInfo(data, invoice, app->icon_up, app->icon_down, FX::LAYOUT_FILL_X);
  FX::FXVerticalFrame* header = new FX::FXVerticalFrame(infoPanel, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 2);
  buildHeader(header);
  // buildHeader leaves the comment out for this same status, so exactly one of the two places
  // builds it. The conditions have to be changed together.
  if (invoice->status == Invoice::PRODUCT_ISSUE) buildCommentColumn(data, 3);

  FX::FXGroupBox* items = new FX::FXGroupBox(data, FX::FXString(), untitledGroup | FX::LAYOUT_FILL_Y, 0, 0, 0, 0,
                                             4, 4, 2, 2, 4, 2);
  new FX::FXHorizontalSeparator(items, FX::SEPARATOR_GROOVE | FX::LAYOUT_FILL_X);
  buildItemTable(items);

  if (tabbook) {
    FX::FXVerticalFrame* page = new FX::FXVerticalFrame(switcher, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
    settlementHeader = new FXExt::FXWindowHeader(page, FX::FXString(), nullptr);
    settlementTable = new SettlementListTable(this, invoice, page, this, ID_SETTLEMENT_CHANGE,
                                              FX::TABLE_COL_SIZABLE | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
    dataPageButton = new FX::FXButton(getButtonRow(), gettext("Számla a&datai"), nullptr, switcher,
                                      FX::FXSwitcher::ID_OPEN_FIRST, buttonOptions | FX::LAYOUT_LEFT, 0, 0, 0, 0, 20, 20,
                                      2, 2);
    settlementPageButton = new FX::FXButton(getButtonRow(), gettext("Kie&gyenlítések"), app->icon_settlement, switcher,
                                            FX::FXSwitcher::ID_OPEN_SECOND, buttonOptions | FX::LAYOUT_LEFT, 0, 0, 0, 0,
                                            20, 20, 2, 2);
  }

  // The totals strip between the content and the buttons.
  FX::FXComposite* bottom = static_cast<FX::FXComposite*>(getButtonRow()->getParent());
  FX::FXGroupBox* totals = new FX::FXGroupBox(bottom, FX::FXString(), untitledGroup, 0, 0, 0, 0, 4, 4, 0, 0, 4, 2);
  // A new child is added at the end, which would put the strip below the buttons. Reparenting it
  // within the same parent moves it in front of the first child.
  totals->reparent(bottom, bottom->getFirst());
  FX::FXHorizontalFrame* strip = new FX::FXHorizontalFrame(totals, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 2, 2, 2, 2);
  strip->setBackColor(app->getSelbackColor());
  // A group of totals takes three cells (label, amount, currency) and a separator stands between
  // groups, so n groups need 4n - 1 columns. 19 columns hold five groups in one row; a sixth would
  // wrap into a second row.
  summaryMatrix = new FX::FXMatrix(strip, 19, FX::MATRIX_BY_COLUMNS | FX::LAYOUT_FILL_X, 0, 0, 0, 0, 2, 2, 2, 2);
  summaryMatrix->setBackColor(app->getSelbackColor());
}

// Creates the commands in their most restricted state: preview and follow-ups hidden, deletion and
// revoking disabled. showOrHideButtons then opens up what the rules allow, so a command is not
// offered before the document has been judged.
void InvoiceDataWindow::buildCommandBar(FX::FXComposite* parent) {
  Tobrel* app = application();
  FX::FXHorizontalFrame* bar = new FX::FXHorizontalFrame(parent, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 2, 2);
  printPreviewButton = new FX::FXButton(bar, gettext("&Nyomtatási előkép"), app->icon_printpreview, this,
                                        ID_PRINT_PREVIEW, buttonOptions);
  printPreviewButton->hide();

  followUpPane = new FX::FXMenuPane(this);
  for (size_t i = 0; i < sizeof followUps / sizeof *followUps; i++) {
    // Reads the icon out of the application object through the member pointer of the table row.
    followUpEntries[i] =
        new FX::FXMenuCommand(followUpPane, gettext(followUps[i].caption), app->*followUps[i].icon, this, followUps[i].id);
  }
  followUpButton = new FX::FXMenuButton(bar, gettext("&Új számla ez alapján..."), app->icon_newinvoice, followUpPane,
                                        buttonOptions | FX::MENUBUTTON_DOWN);
  followUpButton->hide();

  actionsPane = new FX::FXMenuPane(this);
  deleteCommand = new FX::FXMenuCommand(actionsPane, gettext("Számla &törlése"), app->icon_delete, this, ID_DELETE_INVOICE);
  revokeCommand = new FX::FXMenuCommand(actionsPane, gettext("&Visszavonás"), app->icon_transferstorno, this,
                                        ID_REVOKE_DELIVERY);
  checkCommand = new FX::FXMenuCommand(actionsPane, gettext("&Ellenőrzés"), app->icon_checkinvoice, this, ID_CHECK);
  partnerCheckCommand = new FX::FXMenuCommand(
      actionsPane, gettext("&Ügyfél NAV ellenőrzése\t\tÜgyfél adószámának ellenőrzése a különféle NAV listákon"),
      app->icon_checkpartner, this, ID_CHECK_PARTNER);
  // The enumerator is local and only collects the plugins' actions; the entries it appends belong
  // to the pane and stay there.
  Plugin::PluginMenuItemEnumerator actions(app, this);
  app->enumeratePluginModules(&actions, FXMETACLASS(Plugin::InvoiceActionPlugin));
  actions.appendMenuItems(actionsPane, true);
  deleteCommand->disable();
  revokeCommand->disable();
  partnerCheckCommand->disable();
  actionsButton = new FX::FXMenuButton(bar, gettext("Mű&veletek..."), nullptr, actionsPane,
                                       buttonOptions | FX::MENUBUTTON_DOWN);

  // Has to come before the settings menu, which looks at the number of entries in the language
  // pane.
  buildLanguageMenu();
  settingsPane = new FX::FXMenuPane(this);
  reverseChargeCheck = new FX::FXMenuCheck(settingsPane, gettext("&Fordított adózás"), this, ID_SET_REVERSE_VAT);
  // create() has already derived novat at this point, so the check mark shows the derived value
  // and not just the loaded one.
  reverseChargeCheck->setCheck(invoice->novat == Invoice::NOVAT_REVERSE_CHARGE);
  if (invoice->novat == Invoice::NOVAT_SUBJECTIVE) reverseChargeCheck->disable();
  currencyRateCommand =
      new FX::FXMenuCommand(settingsPane, gettext("&Árfolyam megadása"), app->icon_currency, this, ID_SET_CURRENCY_RATE);
  // The default language is always the first entry, so more than one child means that at least one
  // translator was found. Without one the submenu is left out.
  if (languagePane->numChildren() > 1) new FX::FXMenuCascade(settingsPane, gettext("A számla &nyelve..."), nullptr, languagePane);
  settingsButton = new FX::FXMenuButton(bar, gettext("&Beállítások..."), app->icon_settings, settingsPane,
                                        buttonOptions | FX::MENUBUTTON_DOWN);
}

void InvoiceDataWindow::buildLanguageMenu() {
  // Binds the radio entries to selectedLanguage: entry ID_OPTION + i writes i into it and shows
  // its mark while the value is i. Picking the third translator thus stores 3, and the target then
  // sends ID_CHANGE_TRANSLATOR to this window.
  languageTarget = keep(new FX::FXDataTarget(selectedLanguage, this, ID_CHANGE_TRANSLATOR));
  languagePane = new FX::FXMenuPane(this);
  new FX::FXMenuRadio(languagePane, gettext("&Alapértelmezett"), languageTarget, FX::FXDataTarget::ID_OPTION);
  // Null stands for the default language and keeps slot 0 in step with ID_OPTION + 0. It must be
  // appended before the walk.
  languages.append(nullptr);
  LanguageMenuEnumerator walk(languagePane, languageTarget, languages, selectedLanguage,
                              invoice->tr("__TRANSLATION-SAVE-AS__", nullptr));
  application()->enumeratePluginModules(&walk, FXMETACLASS(Plugin::InvoiceTranslatorProviderPlugin));
}

void InvoiceDataWindow::buildHeader(FX::FXComposite* parent) {
  FX::FXHorizontalFrame* referenceRow = new FX::FXHorizontalFrame(parent, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  FX::FXMatrix* referenceGrid = new FX::FXMatrix(referenceRow, 2, FX::MATRIX_BY_COLUMNS, 0, 0, 0, 0, 4, 4, 0, 0);
  new FX::FXLabel(referenceGrid, gettext("Sorszám:"), nullptr, captionOptions);
  FX::FXDataTarget* reference = keep(new FX::FXDataTarget(invoice->reference));
  referenceInput = new DBInput(referenceGrid, "reference", 30, reference, FX::FXDataTarget::ID_VALUE);

  // Left empty here; creating it now fixes its place between the reference and the dates.
  partnerRow = new FX::FXHorizontalFrame(parent, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);

  FX::FXGroupBox* group = new FX::FXGroupBox(parent, FX::FXString(), untitledGroup, 0, 0, 0, 0, 4, 4, 2, 2, 4, 2);
  new FX::FXHorizontalSeparator(group, FX::SEPARATOR_GROOVE | FX::LAYOUT_FILL_X);
  FX::FXHorizontalFrame* row = new FX::FXHorizontalFrame(group, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  FX::FXMatrix* dates = new FX::FXMatrix(row, 2, FX::MATRIX_BY_COLUMNS, 0, 0, 0, 0, 4, 4, 0, 0, 4, 2);
  // Pairs a date field with the members that receive its widgets. Only the deadline and fulfilment
  // captions are kept, because showOrHideButtons later rewords the first and hides the second.
  struct DateRow { const char* caption; FX::FXString* field; FXExt::FXDateInput** input; FX::FXLabel** label; };
  const DateRow dateRows[] = {
    {gettext("Kiállítás dátuma:"), &invoice->created, &createdInput, nullptr},
    {gettext("Fizetési határidő:"), &invoice->deadline, &deadlineInput, &deadlineLabel},
    {gettext("Teljesítés dátuma:"), &invoice->compilance, &fulfilmentInput, &fulfilmentLabel},
  };
  for (const DateRow& r : dateRows) {
    FX::FXLabel* caption = new FX::FXLabel(dates, r.caption, nullptr, captionOptions);
    if (r.label) *r.label = caption;
    // The target refers to the document's own date text, so input goes straight into the document,
    // and a changed date leads to a recalculation.
    FX::FXDataTarget* target = keep(new DateTarget(this, *r.field));
    *r.input = new FXExt::FXDateInput(dates, nullptr, target, FX::FXDataTarget::ID_VALUE, FX::FRAME_SUNKEN |
                                                                                          FX::FRAME_THICK);
  }
  buildChoosers(row);
  // Skipped for the status whose comment buildWidgets puts above the lines.
  if (invoice->status != Invoice::PRODUCT_ISSUE) buildCommentColumn(row, 2);
}

// Builds the payment, currency and rounding lists. Each one gets its target first and is then
// filled with pairs of ID and text from the database; picking an item writes the choice into the
// document through the target.
void InvoiceDataWindow::buildChoosers(FX::FXComposite* parent) {
  TobrelDatabase* db = database();
  FX::FXMatrix* grid = new FX::FXMatrix(parent, 2, FX::MATRIX_BY_COLUMNS, 0, 0, 0, 0, 4, 4, 0, 0, 4, 2);
  const FXuint comboOptions = FX::COMBOBOX_STATIC | FX::FRAME_SUNKEN | FX::FRAME_THICK;

  new FX::FXLabel(grid, gettext("Fizetési mód:"), nullptr, captionOptions);
  FX::FXDataTarget* payment = keep(new PaymentTarget(this, invoice->payment, invoice->paymentId));
  paymentCombo = new DBComboBox(grid, "t_payment_1", 20, payment, FX::FXDataTarget::ID_VALUE, comboOptions);
  PairLoader payments;
  PaymentMode::getMap(db, &payments);
  paymentCombo->setItems(payments.pairs);

  new FX::FXLabel(grid, gettext("Pénznem:"), nullptr, captionOptions);
  FX::FXDataTarget* currency = keep(new CurrencyTarget(this, invoice->currency, invoice->currencyId));
  currencyCombo = new DBComboBox(grid, "t_currency_1", 20, currency, FX::FXDataTarget::ID_VALUE, comboOptions);
  PairLoader currencies;
  Currency::viewCurrencypairs(db, &currencies);
  currencyCombo->setItems(currencies.pairs);
  // Selects the document's currency by its text at once, without waiting for the target's first
  // update.
  currencyCombo->setCurrentItem(currencyCombo->getItemIndexByDataText(invoice->currency));

  new FX::FXLabel(grid, gettext("Kerekítés:"), nullptr, captionOptions);
  FX::FXDataTarget* round = keep(new RoundTypeTarget(this, &invoice->roundType));
  roundCombo = new DBComboBox(grid, "t_roundtype_1", 20, round, FX::FXDataTarget::ID_VALUE, comboOptions);
  PairLoader rounds;
  Round::getMap(db, &rounds);
  // Puts an entry without an ID in front of the loaded ones, so that a choice of no rounding type
  // can be made. The loaded pairs follow in their own order.
  IdTextPairs roundItems{{nullptr, " "}};
  roundItems.insert(roundItems.end(), rounds.pairs->begin(), rounds.pairs->end());
  roundCombo->setItems(&roundItems);
}

// The row count also tells where the column stands: buildHeader passes 2 for the place beside the
// dates, buildWidgets 3 for the place above the lines. Changing a count in a caller therefore
// changes the stretching too.
void InvoiceDataWindow::buildCommentColumn(FX::FXComposite* parent, int rows) {
  // Beside the dates it takes the row's height; above the lines only its own.
  const FXuint fill = rows == 2 ? FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y : FX::LAYOUT_FILL_X;
  FX::FXVerticalFrame* column = new FX::FXVerticalFrame(parent, fill, 0, 0, 0, 0, 0, 0, 0, 0);
  new FX::FXLabel(column, gettext("Megjegyzés:"));
  FX::FXDataTarget* target = keep(new CommentTarget(this, invoice->comment));
  commentBox = new DBInputBox(column, "invoicecomment", target, FX::FXDataTarget::ID_VALUE,
                              FX::FRAME_SUNKEN | FX::FRAME_THICK | FX::LAYOUT_FILL_X | FX::TEXT_WORDWRAP);
  commentBox->setVisibleRows(rows);
}

// Finds the menu entry by its command through the shared index of the table and the widget array.
// Returns null for a command that is not a follow-up, so callers have to test the result.
FX::FXMenuCommand* InvoiceDataWindow::getFollowUpEntry(FX::FXSelector id) const {
  for (size_t i = 0; i < sizeof followUps / sizeof *followUps; i++) {
    if (followUps[i].id == id) return followUpEntries[i];
  }
  return nullptr;
}

bool InvoiceDataWindow::needTabbook() const {
  return EditorRules::needTabbook(invoice->status, invoice->baseStatus);
}

bool InvoiceDataWindow::needBaseReference() const {
  return EditorRules::needBaseReference(invoice->status, invoice->baseStatus);
}

// This and the next rule are asked with 0 in place of the seller's novat, which only
// showOrHideButtons works out first.
bool InvoiceDataWindow::getSettlementListEnable() const {
  return EditorRules::settlementListEnable(EditorRules::factsOf(*invoice, 0));
}

bool InvoiceDataWindow::closedInvoiceChanged() const {
  return EditorRules::closedInvoiceChanged(EditorRules::factsOf(*invoice, 0));
}

// Disables the widgets whose bits are set and leaves the others as they are. It never enables, so
// calls add up: create() can run it for a closed document and again through showOrHideButtons.
// Widgets that were not built, such as the settlement table of a single-page window, are null and
// skipped.
void InvoiceDataWindow::disableControls(unsigned controls) {
  using namespace EditorRules;
  struct Control { unsigned bit; FX::FXWindow* widget; };
  const Control widgets[] = {
    {REFERENCE, referenceInput},         {CREATED, createdInput},     {FULFILMENT, fulfilmentInput},
    {DEADLINE, deadlineInput},           {REVERSE_CHARGE, reverseChargeCheck},
    {CURRENCY_RATE, currencyRateCommand}, {LINE_TABLE, itemTable},    {ROUNDING, roundCombo},
    {PAYMENT, paymentCombo},             {CURRENCY, currencyCombo},        {SETTLEMENTS, settlementTable},
  };
  for (const Control& control : widgets) {
    if ((controls & control.bit) && control.widget) control.widget->disable();
  }
  // Made read-only and not disabled, so that a long comment can still be scrolled and copied.
  if ((controls & COMMENT) && commentBox) commentBox->setEditable(FALSE);
  if ((controls & SELLER_PANEL) && sellerPanel) sellerPanel->disable();
  if ((controls & BUYER_PANEL) && buyerPanel) buyerPanel->disable();
  // Blocks just the account choosers of both partners; the rest of each panel has its own bit.
  if (controls & BANK_ACCOUNTS) {
    for (PartnerPanel* panel : {sellerPanel, buyerPanel}) {
      if (panel) panel->getbankaccountCombo()->disable();
    }
  }
}

void InvoiceDataWindow::closedSettings() {
  disableControls(EditorRules::closedControls(EditorRules::factsOf(*invoice, 0)));
}

// Sets the focus to the field the rules name. An unknown value, or a panel that does not exist,
// leaves the focus where it is.
void InvoiceDataWindow::focusFirst(int focus) {
  FX::FXWindow* first = nullptr;
  switch (focus) {
    case EditorRules::FOCUS_COMMENT: first = commentBox; break;
    case EditorRules::FOCUS_BUYER_NAME: first = buyerPanel ? buyerPanel->getnameInput() : nullptr; break;
    case EditorRules::FOCUS_SELLER_NAME: first = sellerPanel ? sellerPanel->getnameInput() : nullptr; break;
    default: break;
  }
  if (!first) return;
  // A focused text field takes no more values from its target: the document's
  // value is shown first. A search combo asks its target through its text field.
  auto* field = dynamic_cast<FXExt::FXButtonField*>(first);
  FX::FXWindow* asking = field ? field->getTextField() : first;
  asking->handle(asking, FXSEL(FX::SEL_UPDATE, 0), nullptr);
  first->setFocus();
}

// Turns the rules' answer into widget states. Apart from the follow-up entries, which are set both
// ways, it only moves from the initial state: it shows or enables commands and disables or hides
// inputs, but does not take an earlier call back.
void InvoiceDataWindow::showOrHideButtons() {
  const int sellerNovat = EditorCalculation::sellerNovat(database(), *invoice, ownerNovat);
  const EditorState state = EditorRules::editorState(EditorRules::factsOf(*invoice, sellerNovat));
  if (state.printPreview) printPreviewButton->show();
  // Showing or hiding a widget changes the space its parent needs, so the layout is marked for a
  // new pass here and in the cases below.
  printPreviewButton->getParent()->recalc();
  if (state.followUp) {
    followUpButton->show();
    for (size_t i = 0; i < sizeof followUps / sizeof *followUps; i++) {
      if (state.followUpEntries & followUps[i].bit)
        followUpEntries[i]->show();
      else
        followUpEntries[i]->hide();
    }
  }
  if (state.deleteEnabled) deleteCommand->enable();
  if (state.revokeEnabled) revokeCommand->enable();
  // The order counts: the general locks come first, then the bank choosers get their usual state,
  // and last the seller's chooser may be opened as an exception. Locking after that would undo the
  // exception.
  disableControls(state.disabled);
  enableBankChoosers();
  if (state.sellerBankEnabled && sellerPanel) sellerPanel->getbankaccountCombo()->enable();
  if (state.fulfilmentHidden) {
    fulfilmentLabel->hide();
    fulfilmentInput->hide();
    // With no fulfilment date on show, the deadline input remains and is captioned as a validity
    // date.
    deadlineLabel->setText(gettext("Érvényesség:"));
    fulfilmentInput->getParent()->recalc();
  }
  if (state.infoPanelHidden) {
    infoPanel->hide();
    infoPanel->getParent()->recalc();
  }
  // Comes last, when it is settled which widgets are hidden or disabled.
  focusFirst(state.focus);
}

void InvoiceDataWindow::setnovat() {
  EditorCalculation::setnovat(*invoice, database(), ownerNovat, partnerChanged);
}

// Tells whether the document's novat still equals the one the database gives for its seller now.
// Reverse charge counts as equal without a lookup.
bool InvoiceDataWindow::checksamenovatorigandnow() const {
  if (invoice->novat == Invoice::NOVAT_REVERSE_CHARGE) return true;
  return Partner::getPartnerNovat(database(), invoice->seller->getId()) == invoice->novat;
}

// Goes from cause to effect: novat first, then prices, then the document's amounts, and only after
// these the rows and totals that display them. Repricing after calculate() would leave the amounts
// on the old prices. The item table must already exist.
void InvoiceDataWindow::calculateAll() {
  setnovat();
  // Prices are asked for again only if the rules call for it and the enumerator exists and still
  // has a document.
  if (EditorCalculation::repricing(*invoice) && pricing && pricing->getInvoice()) pricing->reprice();
  invoice->calculate();
  for (FX::FXint row = 0; row < itemTable->getNumRows(); row++) calculate(row);
  fillsummaMatrix();
  setItemsVisibility();
  proposeCheckAll();
}

// Rebuilds the strip from nothing, because the number of groups can change with each calculation.
// Does nothing until buildWidgets has made the matrix.
void InvoiceDataWindow::fillsummaMatrix() {
  if (!summaryMatrix) return;
  while (summaryMatrix->getFirst()) delete summaryMatrix->getFirst();
  Tobrel* app = application();
  const auto groups = EditorCalculation::summaryGroups(*invoice, settlementTable != nullptr, getSettlements());
  for (size_t i = 0; i < groups.size(); i++) {
    if (i > 0) new FX::FXVerticalSeparator(summaryMatrix, FX::SEPARATOR_GROOVE | FX::LAYOUT_FILL_Y);
    // The three cells are created in column order, since the matrix places its children in the
    // order of creation.
    FX::FXLabel* cells[] = {
      new FX::FXLabel(summaryMatrix, groups[i].label, groups[i].warning ? app->icon_warning : nullptr,
                      FX::LABEL_NORMAL | FX::ICON_BEFORE_TEXT),
      new FX::FXLabel(summaryMatrix, groups[i].value, nullptr, FX::LABEL_NORMAL | FX::JUSTIFY_RIGHT),
      new FX::FXLabel(summaryMatrix, invoice->currency),
    };
    cells[1]->setFont(app->boldFont);
    for (FX::FXLabel* cell : cells) {
      cell->setBackColor(app->getSelbackColor());
      cell->setTextColor(app->getSelforeColor());
    }
  }
  for (FX::FXWindow* child = summaryMatrix->getFirst(); child; child = child->getNext()) {
    child->setBackColor(app->getSelbackColor());
    // A widget added to a realised parent has to be realised by hand. During the first build the
    // matrix may not have a window yet, and its own create() then takes the children along.
    if (summaryMatrix->id()) child->create();
  }
  summaryMatrix->recalc();
}

// Follows a proposed language only while the user has not picked one. An empty code goes back to
// the default. An unknown code changes nothing, so an earlier proposal stays: with translators
// "de" and "en" in slots 1 and 2, "en" gives 2 and a following "fr" leaves 2.
void InvoiceDataWindow::setTranslatorIfNotSelected(const FX::FXString& code) {
  if (!automaticLanguage) return;
  if (code.empty()) {
    selectedLanguage = 0;
    return;
  }
  for (FX::FXint i = 1; i < languages.no(); i++) {
    if (languages[i] && languages[i]->id == code) selectedLanguage = i;
  }
}

// The target has already stored the number in selectedLanguage. What is left is to end the
// automatic choice, so that later proposals do not override the user's.
long InvoiceDataWindow::onChangeTranslator(FX::FXObject*, FX::FXSelector, void*) {
  automaticLanguage = false;
  return 1;
}

long InvoiceDataWindow::onSetCurrencyRate(FX::FXObject*, FX::FXSelector, void*) {
  FX::FXdouble rate = invoice->currencyRate.toDouble();
  const FX::FXString label =
      FX::FXStringFormat(gettext("Kérem, adja meg a használni kívánt (%s) árfolyamot:"), invoice->currency.text());
  // The input accepts the whole range of a double, so rateFromEntered has the last word on what is
  // stored. Cancelling the dialog leaves the rate as it was.
  if (FX::FXInputDialog::getReal(rate, this, gettext("Árfolyam beállítása"), label, nullptr, -DBL_MAX, DBL_MAX))
    invoice->currencyRate = EditorCalculation::rateFromEntered(rate);
  return 1;
}

// Waits for a running partner check, so closing can take as long as the check does. The pointer is
// nulled because the destructor joins and deletes whatever it still finds there.
long InvoiceDataWindow::onClose() {
  if (partnerCheck) {
    partnerCheck->join();
    delete partnerCheck;
    partnerCheck = nullptr;
  }
  // The messages are removed while the window and its document still exist. close() can delete the
  // window, so no member may be used after it.
  mainWindow->removeMessages(this, messageKey);
  PartnerCheckThread::clearErrors(this, mainWindow, "INVOICE", invoice->getId());
  close(TRUE);
  return 1;
}

}
