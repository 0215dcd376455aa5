#ifndef KORVANE_TOBRELWINDOW_H
#define KORVANE_TOBRELWINDOW_H

#include "ListAction.h"
#include "MemoryGuard.h"
#include "Message.h"

#include <fx.h>

namespace FXExt {
class FXMDIClient;
class FXSplitter2;
class FXTDIButtonBar;
}

namespace Korvane {

class CurrencyCalculatorFrame;
class MNBThread;
class MessageList;
class Tobrel;

// The program's only top-level window: menus, the new-document button and
// the tab bar, the navigation shutter, the child-window area in which every
// document window lives, and the tab book with the message panel. It
// receives check messages and the commands that open windows.
class TobrelWindow : public FX::FXMainWindow, public MessageReceiver {
  FXDECLARE(TobrelWindow)
public:
  enum {
    ID_INCOMING_ACCOUNT = FX::FXMainWindow::ID_LAST + 1,
    ID_OUTGOING_ACCOUNT,
    ID_NEW_PARTNER,
    ID_NEW_PRODUCT,
    ID_NEW_SUITE,
    ID_NEW_SERVICE,
    ID_OFFER,
    ID_PRO_FORM,
    ID_ADVANCE_QUERY,
    ID_DELIVERY_LETTER,
    ID_QUIT,
    ID_PARTNER_DATA,
    ID_SHOW_PARTNER,
    ID_SHOW_INVOICE,
    ID_SHOW_PRODUCT,
    ID_SHOW_SERVICE,
    ID_SHOW_SUITE,
    ID_PAYMENT_DATA,
    ID_ROUND_DATA,
    ID_TAXRATE_DATA,
    ID_CURRENCY_DATA,
    ID_MEASURE_DATA,
    ID_PLACE_DATA,
    ID_COUNTRY_DATA,
    ID_PRODUCT_DATA,
    ID_SERVICE_DATA,
    ID_SUITE_DATA,
    ID_INVOICE_TREE,
    ID_DEBT_TREE,
    ID_SETTINGS,
    ID_MESSAGE_LIST,
    ID_HELP,
    ID_ABOUT,
    ID_REFRESH_CURRENCIES = ID_ABOUT + 2,
    ID_CHECK_NEW_VERSION,
    ID_WINDOW_CHANGED,
    ID_ERROR_MESSAGE,
    ID_SEND_MESSAGE,
    ID_TOOL_PLUGIN_FIRST,
    ID_TOOL_PLUGIN_LAST = ID_TOOL_PLUGIN_FIRST + 20,
    // The document lists: list type = id - ID_INVOICE_LIST_FIRST.
    ID_INVOICE_LIST_FIRST = ID_TOOL_PLUGIN_LAST + 43,
    ID_INVOICE_LIST_LAST = ID_INVOICE_LIST_FIRST + 1000,
    ID_LAST
  };

  // The tabbed child-window area and its window menu: every document window
  // is built in the one with the other as its menu.
  FXExt::FXMDIClient* mdiClient;
  FX::FXMDIMenu* windowMenu;

  explicit TobrelWindow(Tobrel* app);
  ~TobrelWindow() override;

  void create() override;
  // False when the start-up found no usable database and the program ends.
  bool isStarted() const { return started; }

  void sendMessage(FX::FXObject* source, Message* message) override;
  void removeMessages(FX::FXObject* source, const FX::FXString& prefix) override;

  // True when a window of that id is open (after the user chose to go to
  // it, which brings it to the front); false when none is or the user asked
  // for another one.
  bool hasWindow(const FX::FXString& windowId);
  // After the database was replaced under the open windows: every child
  // window goes without a question, so that none shows or saves what the
  // old database held, and the title names the owner of the new one.
  void discardChildWindows();
  // The menu-bar pane titled `title` (compared without the hot-key marker)
  // among the titles 1 to `position`, or a new one placed at `position`.
  FX::FXMenuPane* insertMenuPane(const FX::FXString& title, int position);

  // The " %d " pieces of the collapsed items from `item` on.
  FX::FXString saveTreeItemState(FX::FXTreeItem* item) const;
  // Expands the item unless ClosedInvoiceTreeNodes names its list type.
  void expandIfNotForbidden(FX::FXTreeItem* item);

  MessageList* getMessageList() const { return messageList; }
  FX::FXTreeList* getDocumentTree() const { return documentTree; }
  FX::FXTreeList* getDebtTree() const { return debtTree; }
  FX::FXMenuBar* getMenuBar() const { return menuBar; }
  FX::FXMenuPane* getNewDocumentPane() const { return newDocumentPane; }
  FXExt::FXTDIButtonBar* getTabBar() const { return tabBar; }
  FX::FXTabBook* getTabBook() const { return tabBook; }
  CurrencyCalculatorFrame* getCurrencyCalculator() const { return currencyCalculator; }
  FX::FXShutter* getShutter() const { return shutter; }
  FX::FXVerticalFrame* getReportButtons() const { return reportButtons; }
  MNBThread* getRateThread() const { return rateThread; }

  long onCmdIncomingAccount(FX::FXObject*, FX::FXSelector, void*);
  long onCmdOutgoingAccount(FX::FXObject*, FX::FXSelector, void*);
  long onCmdNewPartner(FX::FXObject*, FX::FXSelector, void*);
  long onCmdNewProduct(FX::FXObject*, FX::FXSelector, void*);
  long onCmdNewSuite(FX::FXObject*, FX::FXSelector, void*);
  long onCmdNewService(FX::FXObject*, FX::FXSelector, void*);
  long onCmdOffer(FX::FXObject*, FX::FXSelector, void*);
  long onCmdProForm(FX::FXObject*, FX::FXSelector, void*);
  long onCmdAdvanceQuery(FX::FXObject*, FX::FXSelector, void*);
  long onCmdDeliveryLetter(FX::FXObject*, FX::FXSelector, void*);
  long onCmdQuit(FX::FXObject*, FX::FXSelector, void*);
  long onCmdPartnerData(FX::FXObject*, FX::FXSelector, void*);
  long onShowPartner(FX::FXObject*, FX::FXSelector, void*);
  long onShowInvoice(FX::FXObject*, FX::FXSelector, void*);
  long onShowProduct(FX::FXObject*, FX::FXSelector, void*);
  long onShowService(FX::FXObject*, FX::FXSelector, void*);
  long onShowSuite(FX::FXObject*, FX::FXSelector, void*);
  long onCmdPaymentData(FX::FXObject*, FX::FXSelector, void*);
  long onCmdRoundData(FX::FXObject*, FX::FXSelector, void*);
  long onCmdTaxRateData(FX::FXObject*, FX::FXSelector, void*);
  long onCmdCurrencyData(FX::FXObject*, FX::FXSelector, void*);
  long onCmdMeasureData(FX::FXObject*, FX::FXSelector, void*);
  long onCmdPlaceData(FX::FXObject*, FX::FXSelector, void*);
  long onCmdCountryData(FX::FXObject*, FX::FXSelector, void*);
  long onCmdProductData(FX::FXObject*, FX::FXSelector, void*);
  long onCmdServiceData(FX::FXObject*, FX::FXSelector, void*);
  long onSuite(FX::FXObject*, FX::FXSelector, void*);
  long onDblClick(FX::FXObject*, FX::FXSelector, void*);
  long onSettings(FX::FXObject*, FX::FXSelector, void*);
  long onHelpClick(FX::FXObject*, FX::FXSelector, void*);
  long onAboutClick(FX::FXObject*, FX::FXSelector, void*);
  long onRefreshCurrencies(FX::FXObject*, FX::FXSelector, void*);
  long onCheckNewVersionClick(FX::FXObject*, FX::FXSelector, void*);
  long onWindowChanged(FX::FXObject*, FX::FXSelector, void*);
  long onErrorMsg(FX::FXObject*, FX::FXSelector, void*);
  long onSendMessage(FX::FXObject*, FX::FXSelector, void*);
  long onToolPlugin(FX::FXObject*, FX::FXSelector, void*);
  long onInvoiceListClick(FX::FXObject*, FX::FXSelector, void*);

  // Opens the document list of `listType` unless the user goes to an open one.
  void openInvoiceList(int listType);
  void openUnsettledInvoiceList(int listType, bool overdueOnly);
  // "Korvane - Számlázóprogram [owner]".
  void setTitleFromOwner();

protected:
  TobrelWindow() : mdiClient(nullptr), windowMenu(nullptr) {}

private:
  Tobrel* application() const;
  void buildMenus();
  void buildNavigation(FX::FXComposite* parent);
  void fillDocumentTree();
  void fillDebtTree();
  void fillDocumentListMenu(FX::FXMenuPane* pane);
  // A new editor of a new document of `status`.
  void newDocument(unsigned int status);
  // Opens a list window of class Window unless the user goes to an open
  // one of `windowId`.
  template <class Window> void openListWindow(const FX::FXString& windowId);
  // Creates a new document window and gives it the focus.
  void focusNew(FX::FXMDIChild* window);

  bool started = false;
  FXExt::FXTDIButtonBar* tabBar = nullptr;
  FXExt::FXSplitter2* mainSplitter = nullptr;
  FXExt::FXSplitter2* workSplitter = nullptr;
  FX::FXTabBook* tabBook = nullptr;
  FX::FXTabItem* messagesTab = nullptr;
  CurrencyCalculatorFrame* currencyCalculator = nullptr;
  MessageList* messageList = nullptr;
  FX::FXShutter* shutter = nullptr;
  FX::FXTreeList* documentTree = nullptr;
  FX::FXTreeList* debtTree = nullptr;
  FX::FXMenuBar* menuBar = nullptr;
  FX::FXMenuPane* invoicePane = nullptr;
  FX::FXMenuPane* toolsPane = nullptr;
  FX::FXMenuPane* helpPane = nullptr;
  FX::FXMenuPane* windowPane = nullptr;
  FX::FXMenuPane* settingsPane = nullptr;
  FX::FXMenuPane* quitPane = nullptr;
  FX::FXMenuPane* newDocumentPane = nullptr;
  FX::FXVerticalFrame* reportButtons = nullptr;
  FX::FXImage* backgroundImage = nullptr;
  FX::FXToolTip* tooltip = nullptr;
  MemoryGuard<FX::FXDataTarget> dataTargets;
  MemoryGuard<ListAction> listActions;
  MemoryGuard<FX::FXMenuPane> pluginPanes;
  MemoryGuard<FX::FXMenuPane> documentListPanes;
  MNBThread* rateThread = nullptr;
};

}

#endif
