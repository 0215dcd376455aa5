/*
 * Builds the program's main window and answers the messages sent to it. The constructor lays out
 * the widgets and menus; create() then corrects the split sizes, runs the splash dialog and, only
 * if that succeeds, starts the enabled plugins. After that FOX finds the handler for a command
 * through the message map, while check messages go through sendMessage() to the panel at the
 * bottom. The application's settings object is shared by these steps: layout, title, help path and
 * database folder come from it. The destructor stores the tree state and geometry, then waits for
 * the rate thread before it frees the widgets.
 */
#include "TobrelWindow.h"

#include "AboutDialog.h"
#include "CurrencyCalculatorFrame.h"
#include "FXMDIClient.h"
#include "FXPrompt.h"
#include "FXScreenFit.h"
#include "FXSplitter2.h"
#include "FXTDIButtonBar.h"
#include "ListAction.h"
#include "ListOfMessage.h"
#include "LoadImage.h"
#include "MNBThread.h"
#include "MenuItemPlugin.h"
#include "MessageList.h"
#include "PluginContainer.h"
#include "PluginMenuItemEnumerator.h"
#include "ReportPlugin.h"
#include "SettingsWindow.h"
#include "Splash.h"
#include "Tobrel.h"
#include "TobrelSettings.h"
#include "VersionCheck.h"

#include <libintl.h>

namespace Korvane {

// FOX looks for a row that matches both message type and id, and falls back to the base class map
// when none does. The FXMAPFUNCS rows cover a range including both ends, so the two tree ids must
// stay adjacent in the enum: an id put between them would also reach onDblClick. Three rows lead
// to onCmdQuit: the menu command, a signal, and the window manager's close request, which comes
// with id 0.
FXDEFMAP(TobrelWindow) TobrelWindowMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, TobrelWindow::ID_INCOMING_ACCOUNT, TobrelWindow::onCmdIncomingAccount),
  FXMAPFUNC(FX::SEL_COMMAND, TobrelWindow::ID_OUTGOING_ACCOUNT, TobrelWindow::onCmdOutgoingAccount),
  FXMAPFUNC(FX::SEL_COMMAND, TobrelWindow::ID_NEW_PARTNER, TobrelWindow::onCmdNewPartner),
  FXMAPFUNC(FX::SEL_COMMAND, TobrelWindow::ID_NEW_PRODUCT, TobrelWindow::onCmdNewProduct),
  FXMAPFUNC(FX::SEL_COMMAND, TobrelWindow::ID_NEW_SUITE, TobrelWindow::onCmdNewSuite),
  FXMAPFUNC(FX::SEL_COMMAND, TobrelWindow::ID_NEW_SERVICE, TobrelWindow::onCmdNewService),
  FXMAPFUNC(FX::SEL_COMMAND, TobrelWindow::ID_OFFER, TobrelWindow::onCmdOffer),
  FXMAPFUNC(FX::SEL_COMMAND, TobrelWindow::ID_PRO_FORM, TobrelWindow::onCmdProForm),
  FXMAPFUNC(FX::SEL_COMMAND, TobrelWindow::ID_ADVANCE_QUERY, TobrelWindow::onCmdAdvanceQuery),
  FXMAPFUNC(FX::SEL_COMMAND, TobrelWindow::ID_DELIVERY_LETTER, TobrelWindow::onCmdDeliveryLetter),
  FXMAPFUNC(FX::SEL_COMMAND, TobrelWindow::ID_QUIT, TobrelWindow::onCmdQuit),
  FXMAPFUNC(FX::SEL_SIGNAL, TobrelWindow::ID_QUIT, TobrelWindow::onCmdQuit),
  FXMAPFUNC(FX::SEL_CLOSE, 0, TobrelWindow::onCmdQuit),
  FXMAPFUNC(FX::SEL_COMMAND, TobrelWindow::ID_PARTNER_DATA, TobrelWindow::onCmdPartnerData),
  FXMAPFUNC(FX::SEL_COMMAND, TobrelWindow::ID_SHOW_PARTNER, TobrelWindow::onShowPartner),
  FXMAPFUNC(FX::SEL_COMMAND, TobrelWindow::ID_SHOW_INVOICE, TobrelWindow::onShowInvoice),
  FXMAPFUNC(FX::SEL_COMMAND, TobrelWindow::ID_SHOW_PRODUCT, TobrelWindow::onShowProduct),
  FXMAPFUNC(FX::SEL_COMMAND, TobrelWindow::ID_SHOW_SERVICE, TobrelWindow::onShowService),
  FXMAPFUNC(FX::SEL_COMMAND, TobrelWindow::ID_SHOW_SUITE, TobrelWindow::onShowSuite),
  FXMAPFUNC(FX::SEL_COMMAND, TobrelWindow::ID_PAYMENT_DATA, TobrelWindow::onCmdPaymentData),
  FXMAPFUNC(FX::SEL_COMMAND, TobrelWindow::ID_ROUND_DATA, TobrelWindow::onCmdRoundData),
  FXMAPFUNC(FX::SEL_COMMAND, TobrelWindow::ID_TAXRATE_DATA, TobrelWindow::onCmdTaxRateData),
  FXMAPFUNC(FX::SEL_COMMAND, TobrelWindow::ID_CURRENCY_DATA, TobrelWindow::onCmdCurrencyData),
  FXMAPFUNC(FX::SEL_COMMAND, TobrelWindow::ID_MEASURE_DATA, TobrelWindow::onCmdMeasureData),
  FXMAPFUNC(FX::SEL_COMMAND, TobrelWindow::ID_PLACE_DATA, TobrelWindow::onCmdPlaceData),
  FXMAPFUNC(FX::SEL_COMMAND, TobrelWindow::ID_COUNTRY_DATA, TobrelWindow::onCmdCountryData),
  FXMAPFUNC(FX::SEL_COMMAND, TobrelWindow::ID_PRODUCT_DATA, TobrelWindow::onCmdProductData),
  FXMAPFUNC(FX::SEL_COMMAND, TobrelWindow::ID_SERVICE_DATA, TobrelWindow::onCmdServiceData),
  FXMAPFUNC(FX::SEL_COMMAND, TobrelWindow::ID_SUITE_DATA, TobrelWindow::onSuite),
  FXMAPFUNCS(FX::SEL_DOUBLECLICKED, TobrelWindow::ID_INVOICE_TREE, TobrelWindow::ID_DEBT_TREE, TobrelWindow::onDblClick),
  FXMAPFUNC(FX::SEL_COMMAND, TobrelWindow::ID_SETTINGS, TobrelWindow::onSettings),
  FXMAPFUNC(FX::SEL_COMMAND, TobrelWindow::ID_HELP, TobrelWindow::onHelpClick),
  FXMAPFUNC(FX::SEL_COMMAND, TobrelWindow::ID_ABOUT, TobrelWindow::onAboutClick),
  FXMAPFUNC(FX::SEL_COMMAND, TobrelWindow::ID_REFRESH_CURRENCIES, TobrelWindow::onRefreshCurrencies),
  FXMAPFUNC(FX::SEL_COMMAND, TobrelWindow::ID_CHECK_NEW_VERSION, TobrelWindow::onCheckNewVersionClick),
  FXMAPFUNC(FX::SEL_COMMAND, TobrelWindow::ID_WINDOW_CHANGED, TobrelWindow::onWindowChanged),
  FXMAPFUNC(FX::SEL_COMMAND, TobrelWindow::ID_ERROR_MESSAGE, TobrelWindow::onErrorMsg),
  FXMAPFUNC(FX::SEL_IO_READ, TobrelWindow::ID_SEND_MESSAGE, TobrelWindow::onSendMessage),
  FXMAPFUNCS(FX::SEL_COMMAND, TobrelWindow::ID_TOOL_PLUGIN_FIRST, TobrelWindow::ID_TOOL_PLUGIN_LAST,
             TobrelWindow::onToolPlugin),
  FXMAPFUNCS(FX::SEL_COMMAND, TobrelWindow::ID_INVOICE_LIST_FIRST, TobrelWindow::ID_INVOICE_LIST_LAST,
             TobrelWindow::onInvoiceListClick),
};

FXIMPLEMENT(TobrelWindow, FX::FXMainWindow, TobrelWindowMap, ARRAYNUMBER(TobrelWindowMap))

namespace {

// The new item isn't stored because its pane is its parent and deletes it. The text may hold three
// parts divided by tabs: label, accelerator and status line help.
void command(FX::FXMenuPane* pane, const char* text, FX::FXIcon* icon, FX::FXObject* target, FX::FXSelector id) {
  new FX::FXMenuCommand(pane, text, icon, target, id);
}

}

// Needs app->settings to exist already, since the title, the splitters and the background are read
// from it. Later steps use earlier widgets: the tab bar must exist before it becomes the target of
// the client area, and the client area before the window menu and buildMenus(), whose commands
// point at it.
TobrelWindow::TobrelWindow(Tobrel* app)
    : FX::FXMainWindow(app, "", nullptr, nullptr, FX::DECOR_ALL, 0, 0, 800, 600),
      mdiClient(nullptr),
      windowMenu(nullptr) {
  setTitleFromOwner();
  tooltip = new FX::FXToolTip(app, 0, 100, 100);
  setIcon(app->icon_korvane);
  setMiniIcon(app->icon_korvane_mini);
  TobrelSettings* settings = app->settings;

  FX::FXVerticalFrame* frame =
      new FX::FXVerticalFrame(this, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  menuBar = new FX::FXMenuBar(frame, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 3, 3, 2, 2, 4, 4);
  FX::FXHorizontalFrame* toolBar = new FX::FXHorizontalFrame(frame, FX::FRAME_RAISED | FX::FRAME_THICK | FX::LAYOUT_FILL_X,
                                                             0, 0, 0, 0, 1, 1, 1, 1, 1, 1);
  new FX::FXStatusBar(frame, FX::LAYOUT_BOTTOM | FX::LAYOUT_FILL_X | FX::STATUSBAR_WITH_DRAGCORNER, 0, 0, 0, 0, 3, 3,
                      2, 2, 4, 0);

  newDocumentPane = new FX::FXMenuPane(this);
  command(newDocumentPane, gettext("&Bejövő számla"), app->icon_incoming, this, ID_INCOMING_ACCOUNT);
  command(newDocumentPane, gettext("&Kimenő számla"), app->icon_outgoing, this, ID_OUTGOING_ACCOUNT);
  command(newDocumentPane, gettext("&Termék"), app->icon_product, this, ID_NEW_PRODUCT);
  command(newDocumentPane, gettext("&Partner"), app->icon_partner, this, ID_NEW_PARTNER);
  command(newDocumentPane, gettext("&Szolgáltatás"), app->icon_service, this, ID_NEW_SERVICE);
  command(newDocumentPane, gettext("S&zett"), app->icon_suite, this, ID_NEW_SUITE);
  command(newDocumentPane, gettext("Kimenő szállítólevél"), app->icon_transfer, this, ID_DELIVERY_LETTER);
  command(newDocumentPane, gettext("Ajánlattétel"), app->icon_outgoingoffer, this, ID_OFFER);
  command(newDocumentPane, gettext("Pro-forma"), app->icon_outgoingoffer, this, ID_PRO_FORM);
  command(newDocumentPane, gettext("Előlegbekérő"), app->icon_advance, this, ID_ADVANCE_QUERY);
  {
    // The enumerator gathers the plugins of the class passed along with it, then adds their
    // entries behind the fixed ones. It is needed only while the pane is filled, so the block ends
    // its life there.
    Plugin::PluginMenuItemEnumerator plusModules(app, this);
    app->enumeratePluginModules(&plusModules, FXMETACLASS(Plugin::PlusMenuPlugin));
    plusModules.appendMenuItems(newDocumentPane, true);
  }
  // The leading tab leaves the label empty and makes the text the tooltip, so the button shows
  // just its icon. The FXString is needed because two plain character pointers can't be added.
  new FX::FXMenuButton(toolBar, FX::FXString("\t") + gettext("Új ablak"), app->icon_add, newDocumentPane,
                       FX::MENUBUTTON_DOWN | FX::FRAME_RAISED | FX::BUTTON_TOOLBAR | FX::LAYOUT_CENTER_Y);
  tabBar = new FXExt::FXTDIButtonBar(toolBar, app->icon_tabclose, this, ID_WINDOW_CHANGED, FX::LAYOUT_FILL_X);
  // This is a copy of the setting, which is why onSettings() assigns it again after the dialog is
  // accepted.
  tabBar->closeIconDelay = settings->CloseIconDelay->getValue();

  // The data target ties the splitter to the stored setting. create() relies on this when it
  // changes the horizontal split by writing the setting alone.
  FX::FXDataTarget* horizontal = dataTargets.add(settings->HorizontalSplitter->getDataTarget());
  mainSplitter = new FXExt::FXSplitter2(frame, horizontal, FX::FXDataTarget::ID_VALUE,
                                        FX::SPLITTER_HORIZONTAL | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0);
  // Child order decides the place in a horizontal splitter: the navigation is built first to stand
  // on the left, and the work area that follows takes the right.
  buildNavigation(mainSplitter);

  FX::FXDataTarget* vertical = dataTargets.add(settings->VerticalSplitter->getDataTarget());
  // Reversed, so the size belongs to the lower child, the tab book. VerticalSplitter is therefore
  // the height of the bottom pages and not of the document area, and create() compares it with the
  // tab book's default height.
  workSplitter = new FXExt::FXSplitter2(mainSplitter, vertical, FX::FXDataTarget::ID_VALUE,
                                        FX::SPLITTER_VERTICAL | FX::SPLITTER_REVERSED | FX::LAYOUT_FILL_X |
                                            FX::LAYOUT_FILL_Y,
                                        0, 0, 0, 0);
  mdiClient = new FXExt::FXMDIClient(workSplitter, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0);
  // With no image configured backgroundImage stays null, which the destructor can still pass to
  // delete.
  if (!settings->BackgroundImage->getValue().empty()) {
    backgroundImage = loadImage(app, settings->BackgroundImage->getValue());
    mdiClient->setBackImage(backgroundImage);
  }
  // Messages from the client area go to the tab bar, which in turn has this window as its target
  // with ID_WINDOW_CHANGED. That id ends in onWindowChanged(), where the message panel learns of
  // the change.
  mdiClient->setTarget(tabBar);
  mdiClient->setSelector(0);

  // No room above the pages: a low screen keeps it for the documents.
  tabBook = new FX::FXTabBook(workSplitter, nullptr, 0, FX::TABBOOK_BOTTOMTABS | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0,
                              0, 0, FXMAX(settings->VerticalSplitter->getValue(), 0), 4, 4, 0, 4);
  // A tab book takes its children in pairs, a tab item and then its page, so nothing may be
  // inserted between the two. This first pair is page 0, the index that sendMessage() selects;
  // moving another page ahead of it would bring up the wrong one.
  messagesTab = new FX::FXTabItem(tabBook, gettext("Üzenetek"), app->icon_messages);
  FX::FXHorizontalFrame* messagesFrame =
      new FX::FXHorizontalFrame(tabBook, FX::FRAME_RAISED | FX::FRAME_THICK | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  FX::FXHorizontalFrame* messagesInner =
      new FX::FXHorizontalFrame(messagesFrame, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2);
  FX::FXVerticalFrame* panelFrame = new FX::FXVerticalFrame(
      messagesInner, FX::FRAME_SUNKEN | FX::FRAME_THICK | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  messageList = new MessageList(panelFrame, this, ID_MESSAGE_LIST, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  // The button sends ID_REPAIR straight to the message list, without a handler in this window. The
  // F9 key named in its tip is bound separately in create().
  new FX::FXButton(messagesInner,
                   gettext("Hibák javítása\tHibák javítása (F9)\tKijavítja a listában található, feloldható hibákat."),
                   app->icon_repair, messageList, MessageList::ID_REPAIR,
                   FX::FRAME_RAISED | FX::FRAME_THICK | FX::LAYOUT_FILL_Y | FX::ICON_ABOVE_TEXT);
  new FX::FXTabItem(tabBook, gettext("Árfolyam kalkulátor"), nullptr);
  FX::FXHorizontalFrame* calculatorFrame = new FX::FXHorizontalFrame(
      tabBook, FX::FRAME_RAISED | FX::FRAME_THICK | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  currencyCalculator = new CurrencyCalculatorFrame(calculatorFrame);

  windowMenu = new FX::FXMDIMenu(this, mdiClient);
  buildMenus();
}

// Runs in a fixed order: state is read while the widgets still exist, the thread is joined, and
// only then are objects deleted. The menu panes and the tooltip need their own delete because FOX
// makes such popups children of the root window, so they don't go with this one.
TobrelWindow::~TobrelWindow() {
  Tobrel* app = application();
  // Skipped when there is no tree or the settings are already gone; the geometry below goes to the
  // registry in either case.
  if (documentTree && app->settings) app->settings->ClosedInvoiceTreeNodes->setValue(saveTreeItemState(documentTree->getFirstItem()));
  app->reg().writeIntEntry("Program", "Height", getHeight());
  app->reg().writeIntEntry("Program", "Width", getWidth());
  app->reg().writeIntEntry("Program", "X", getX());
  app->reg().writeIntEntry("Program", "Y", getY());
  // The thread was given a pointer to this window, so it has to finish before the widgets go.
  // Closing the program during a refresh therefore waits here.
  if (rateThread) rateThread->join();
  delete windowMenu;
  delete mdiClient;
  delete rateThread;
  delete tooltip;
  // Freed after the client area that was given it as its background.
  delete backgroundImage;
  delete newDocumentPane;
  delete quitPane;
  delete settingsPane;
  delete windowPane;
  delete helpPane;
  delete toolsPane;
  delete invoicePane;
}

// The cast holds because the public constructor accepts only a Tobrel and hands it to the base
// class as the application.
Tobrel* TobrelWindow::application() const {
  return static_cast<Tobrel*>(getApp());
}

// The owner name is read anew at each call and nothing updates the title by itself. It has to be
// called again whenever the settings or the database may have changed, as create() and
// onSettings() do.
void TobrelWindow::setTitleFromOwner() {
  setTitle(FX::FXStringFormat(gettext("Korvane - Számlázóprogram [%s]"), application()->settings->getOwnerName().text()));
}

// Called at the end of the constructor, because the window commands below take mdiClient as their
// target and the titles are added to menuBar.
void TobrelWindow::buildMenus() {
  Tobrel* app = application();

  invoicePane = new FX::FXMenuPane(this);
  // Here the label is "Kimenő számla" with K as its hot key, F3 is the accelerator and the rest is
  // help text. Where two tabs stand together, as in the entries further down, the accelerator is
  // empty.
  command(invoicePane, gettext("&Kimenő számla\tF3\tKimenő számlák "), app->icon_outgoing, this, ID_OUTGOING_ACCOUNT);
  command(invoicePane, gettext("&Bejövő számla\tF2\tBejövő számlák"), app->icon_incoming, this, ID_INCOMING_ACCOUNT);
  new FX::FXMenuSeparator(invoicePane);
  // A cascade entry only refers to its pane, so the pane is kept in documentListPanes.
  FX::FXMenuPane* documents = documentListPanes.add(new FX::FXMenuPane(this));
  fillDocumentListMenu(documents);
  new FX::FXMenuCascade(invoicePane, gettext("Bi&zonylatok\t\tSzámlák listázása állapot alapján"), app->icon_invoices,
                        documents);
  {
    Plugin::PluginMenuItemEnumerator reports(app, this);
    app->enumeratePluginModules(&reports, FXMETACLASS(Plugin::ReportPlugin));
    reports.createSubMenuItems(this, invoicePane, gettext("&Lekérdezések\t\tLekérdezések különböző szempontok alapján"));
  }

  toolsPane = new FX::FXMenuPane(this);
  command(toolsPane, gettext("Árfolyamok &frissítése\t\t"), nullptr, this, ID_REFRESH_CURRENCIES);
  {
    Plugin::PluginMenuItemEnumerator tools(app, this);
    app->enumeratePluginModules(&tools, FXMETACLASS(Plugin::ToolPlugin));
    tools.appendMenuItems(toolsPane, true);
  }

  settingsPane = new FX::FXMenuPane(this);
  command(settingsPane, gettext("&Partnerek\t\tPartnerek adatai"), app->icon_partner, this, ID_PARTNER_DATA);
  command(settingsPane, gettext("&Termékek\t\tTermékek adatai"), app->icon_product, this, ID_PRODUCT_DATA);
  command(settingsPane, gettext("&Szolgáltatások\t\tSzolgáltatások adatai"), app->icon_service, this, ID_SERVICE_DATA);
  command(settingsPane, gettext("Sz&ettek\t\tSzettek adatai"), app->icon_suite, this, ID_SUITE_DATA);
  new FX::FXMenuSeparator(settingsPane);
  command(settingsPane, gettext("&Fizetési módok\t\tFizetési módok beállítása"), app->icon_arrows, this, ID_PAYMENT_DATA);
  command(settingsPane, gettext("Pénz&nemek\t\tPénznemek adatai"), app->icon_currency, this, ID_CURRENCY_DATA);
  command(settingsPane, gettext("Ke&rekítési szabályok\t\tKerekítési szabályok"), app->icon_round, this, ID_ROUND_DATA);
  command(settingsPane, gettext("&Mennyiségi egységek\t\tMennyiségi egységek adatai"), app->icon_measurement, this,
          ID_MEASURE_DATA);
  command(settingsPane, gettext("ÁFA-&kulcsok\t\tÁfakulcsok beállítása"), app->icon_percent, this, ID_TAXRATE_DATA);
  command(settingsPane, gettext("K&özterülettípusok\t\tKözterülettípusok (utca, tér, HRSZ) adatai"), app->icon_placetype,
          this, ID_PLACE_DATA);
  command(settingsPane, gettext("&Országok\t\tOrszágok adatai"), app->icon_country, this, ID_COUNTRY_DATA);
  {
    Plugin::PluginMenuItemEnumerator settingsModules(app, this);
    app->enumeratePluginModules(&settingsModules, FXMETACLASS(Plugin::SettingsPlugin));
    settingsModules.appendMenuItems(settingsPane, true);
  }
  new FX::FXMenuSeparator(settingsPane);
  command(settingsPane, gettext("&Beállítások\t\tA rendszer Beállításai"), app->icon_settings, this, ID_SETTINGS);

  windowPane = new FX::FXMenuPane(this);
  // These commands go directly to the client area, which carries them out.
  command(windowPane, gettext("&Vízszintes  elrendezés"), nullptr, mdiClient, FX::FXMDIClient::ID_MDI_TILEHORIZONTAL);
  command(windowPane, gettext("&Függőleges elrendezés"), nullptr, mdiClient, FX::FXMDIClient::ID_MDI_TILEVERTICAL);
  command(windowPane, gettext("&Lépcsőzetesen"), nullptr, mdiClient, FX::FXMDIClient::ID_MDI_CASCADE);
  command(windowPane, gettext("Be&zár\tCtrl-W"), nullptr, mdiClient, FX::FXMDIClient::ID_MDI_CLOSE);
  // Shown only while a child window exists.
  FX::FXMenuSeparator* childSeparator = new FX::FXMenuSeparator(windowPane);
  childSeparator->setTarget(mdiClient);
  childSeparator->setSelector(FX::FXMDIClient::ID_MDI_ANY);
  // The texts are empty because the client area fills them in. i runs from 0 to 3, giving ID_MDI_1
  // to ID_MDI_4; with three windows open the fourth entry stays hidden. Further windows are
  // reached through the entry below.
  for (int i = 0; i < 4; i++) command(windowPane, "", nullptr, mdiClient, FX::FXSelector(FX::FXMDIClient::ID_MDI_1 + i));
  command(windowPane, gettext("&Többi ablak..."), nullptr, mdiClient, FX::FXMDIClient::ID_MDI_OVER_5);

  quitPane = new FX::FXMenuPane(this);
  command(quitPane, gettext("&Kilépés\tCtrl-X\tKilépés a programból"), app->icon_exit, this, ID_QUIT);

  helpPane = new FX::FXMenuPane(this);
  command(helpPane, gettext("&Kézikönyv\tF1"), app->icon_help, this, ID_HELP);
  command(helpPane, gettext("&Névjegy"), app->icon_invoices, this, ID_ABOUT);
  command(helpPane, gettext("Frissítés ellenőrzése"), nullptr, this, ID_CHECK_NEW_VERSION);

  // The order of these titles is their index in the menu bar, from 0 for the invoices to 5 for the
  // help. insertMenuPane() counts positions the same way, so reordering them moves the menus that
  // are placed by index.
  new FX::FXMenuTitle(menuBar, gettext("S&zámla\t\tKülönböző számlák kiállítása, listázása"), nullptr, invoicePane);
  new FX::FXMenuTitle(menuBar, gettext("&Eszközök\t\tHasznos eszközök"), nullptr, toolsPane);
  new FX::FXMenuTitle(menuBar, gettext("&Beállítások\t\tTörzsadatok"), nullptr, settingsPane);
  new FX::FXMenuTitle(menuBar, gettext("&Ablak"), nullptr, windowPane);
  new FX::FXMenuTitle(menuBar, gettext("&Kilépés\t\tKilépés a programból."), nullptr, quitPane);
  new FX::FXMenuTitle(menuBar, gettext("&Segítség"), nullptr, helpPane, FX::LAYOUT_RIGHT);
}

// Sizes are settled after the base class has created the windows and before the window is shown.
// The splash dialog then decides whether start-up goes on.
void TobrelWindow::create() {
  Tobrel* app = application();
  // Set before anything else, so that a plugin already has its window by the time start() is
  // called.
  for (FX::FXint i = app->plugins.no() - 1; i >= 0; i--) app->plugins[i]->mainWindow = this;
  FX::FXMainWindow::create();
  // Zero stands for a width not chosen yet. A content width of 196 gives 200, or 215 if the tree
  // is too low for its content and the scroll bar is 15 wide. The result is stored, so a later
  // start keeps it.
  if (app->settings->HorizontalSplitter->getValue() == 0) {
    // As wide as the document tree's content, and its scroll bar when needed.
    FX::FXint width = documentTree->getContentWidth() + 4;
    if (documentTree->getHeight() < documentTree->getContentHeight())
      width += documentTree->verticalScrollBar()->getDefaultWidth();
    app->settings->HorizontalSplitter->setValue(width);
  }
  // The bottom pages show whole: a split lower than they need is raised to it.
  if (app->settings->VerticalSplitter->getValue() < tabBook->getDefaultHeight()) {
    // Both the setting and the widget are changed: with 60 stored and 140 needed, each becomes
    // 140.
    app->settings->VerticalSplitter->setValue(tabBook->getDefaultHeight());
    tabBook->setHeight(tabBook->getDefaultHeight());
  }
  FXExt::fitOnScreen(this);
  show(FX::PLACEMENT_SCREEN);
  {
    // The block destroys the splash dialog before start-up continues. execute() returns only when
    // the dialog ends, and its result is what isStarted() reports.
    Splash splash(this);
    splash.create();
    started = splash.execute();
  }
  // The window has been shown by now, but no plugin was started and F9 isn't bound. The caller
  // must ask isStarted() before going on.
  if (!started) return;
  // The constructor set the title before the splash dialog ran, so the owner is read once more.
  setTitleFromOwner();
  const FX::FXString skipped = app->settings->skippedLinesText();
  if (!skipped.empty()) sendMessage(nullptr, new Message("SETTINGSLINES", Message::LEVEL_WARNING, skipped, gettext("Beállítások\n")));
  // An existing table is kept, since a new one would drop the accelerators already in it.
  if (!getAccelTable()) setAccelTable(new FX::FXAccelTable);
  getAccelTable()->addAccel(FX::parseAccel("F9"), messageList, FXSEL(FX::SEL_COMMAND, MessageList::ID_REPAIR));
  // Two passes, so that each enabled plugin has started before the first one asks anything.
  // isEnabled() is tested again in the second pass, so a plugin that was switched off meanwhile
  // isn't asked.
  for (FX::FXint i = 0; i < app->plugins.no(); i++) {
    if (app->plugins[i]->isEnabled()) app->plugins[i]->start();
  }
  maximize(false);
  for (FX::FXint i = 0; i < app->plugins.no(); i++) {
    if (app->plugins[i]->isEnabled()) app->plugins[i]->askAtStart();
  }
}

// A null message is ignored and leaves the current page alone. Otherwise the message page comes to
// the front; false keeps the tab book from notifying its target of the switch.
void TobrelWindow::sendMessage(FX::FXObject* source, Message* message) {
  if (!message) return;
  messageList->addMessage(source, message);
  tabBook->setCurrent(0, false);
}

void TobrelWindow::removeMessages(FX::FXObject* source, const FX::FXString& prefix) {
  messageList->removeMessages(source, prefix);
}

// Only the part before the first tab is compared, without hot-key markers: "&Eszközök\t\tHasznos
// eszközök" matches the title at index 1 and returns its pane. Child 0 is never compared. Call it
// after the window was created, because the new title is created at once and needs the menu bar's
// window to exist.
FX::FXMenuPane* TobrelWindow::insertMenuPane(const FX::FXString& title, int position) {
  const FX::FXString label = FX::stripHotKey(title.before('\t'));
  FX::FXWindow* at = menuBar->childAtIndex(1);
  for (int index = 1; at && index <= position; index++, at = at->getNext()) {
    FX::FXMenuTitle* existing = dynamic_cast<FX::FXMenuTitle*>(at);
    if (existing && FX::stripHotKey(existing->getText()) == label) return static_cast<FX::FXMenuPane*>(existing->getMenu());
  }
  FX::FXMenuPane* pane = pluginPanes.add(new FX::FXMenuPane(this));
  // A new title lands at the end of the bar. Since the bar already exists, FOX won't create late
  // children by itself, hence the two create() calls.
  FX::FXMenuTitle* added = new FX::FXMenuTitle(menuBar, title, nullptr, pane);
  pane->create();
  added->create();
  // With six titles and position 3, the new one moves before the title at index 3 and takes that
  // index. At position 6 the child found is the new title itself, and beyond that there is none,
  // so it stays last.
  FX::FXWindow* before = menuBar->childAtIndex(position);
  if (before && before != added) added->reparent(menuBar, before);
  menuBar->recalc();
  return pane;
}

// Handles the menu command, the signal and the closing of the window, so the question is asked for
// all three if ConfirmExit is set. Any answer but yes returns 0 and the program goes on.
long TobrelWindow::onCmdQuit(FX::FXObject*, FX::FXSelector, void*) {
  Tobrel* app = application();
  if (app->settings->ConfirmExit->getValue() &&
      FXExt::FXPrompt::question(this, FX::MBOX_YES_NO, gettext("Kilépés"), "%s",
                                gettext("Biztos, hogy kilép a programból?")) != FX::MBOX_CLICKED_YES) {
    return 0;
  }
  app->exit(0);
  return 1;
}

// Takes over the list passed as data: the sender must allocate it with new and not touch it
// afterwards. The messages are handed on in list order with the list's common source.
long TobrelWindow::onSendMessage(FX::FXObject*, FX::FXSelector, void* data) {
  ListOfMessage* messages = static_cast<ListOfMessage*>(data);
  for (FX::FXint i = 0; i < messages->no(); i++) sendMessage(messages->source, (*messages)[i]);
  delete messages;
  return 1;
}

// Also takes over its data, a string made with new. It is deleted only after the box was closed,
// and it is passed through "%s" so that a percent sign in it isn't read as a format.
long TobrelWindow::onErrorMsg(FX::FXObject*, FX::FXSelector, void* data) {
  FX::FXString* text = static_cast<FX::FXString*>(data);
  FXExt::FXPrompt::error(this, FX::MBOX_OK, gettext("Hiba történt"), "%s", text->text());
  delete text;
  return 1;
}

// The sender itself, not the data, tells the message list what is active now.
long TobrelWindow::onWindowChanged(FX::FXObject* sender, FX::FXSelector, void*) {
  messageList->setActive(sender);
  return 0;
}

long TobrelWindow::onToolPlugin(FX::FXObject*, FX::FXSelector, void*) {
  return 0;
}

long TobrelWindow::onHelpClick(FX::FXObject*, FX::FXSelector, void*) {
  Tobrel* app = application();
  if (!app->openBrowser("file://" + app->settings->HTMLHelp->getValue())) {
    FXExt::FXPrompt::error(this, FX::MBOX_OK, gettext("Súgó megnyitása"), "%s",
                           gettext("A böngésző elindítása sikertelen!\n Kérem, ellenőrizze, hogy a "
                                   "Beállítások->Beállítások->Program->Böngésző mező helyes értéket tartalmaz-e!"));
  }
  return 1;
}

long TobrelWindow::onAboutClick(FX::FXObject*, FX::FXSelector, void*) {
  AboutDialog about(this);
  about.create();
  about.execute(FX::PLACEMENT_CURSOR);
  return 1;
}

// Nothing changes here when the dialog is cancelled. When it is accepted the database is reopened,
// and a failure brings back the folder used before.
long TobrelWindow::onSettings(FX::FXObject*, FX::FXSelector, void*) {
  Tobrel* app = application();
  // Copied before the dialog opens, because the dialog may overwrite DBPath and the fallback below
  // needs the old value.
  const FX::FXString previousFolder = app->settings->DBPath->getValue();
  SettingsWindow dialog(this);
  dialog.create();
  if (dialog.execute(FX::PLACEMENT_OWNER)) {
    tabBar->closeIconDelay = app->settings->CloseIconDelay->getValue();
    if (!app->settings->reopenDB(false)) {
      // The books stay where they were.
      FXExt::FXPrompt::error(this, FX::MBOX_OK, gettext("Sérült adatbázis"), "%s",
                             app->settings->unusableDatabaseText(app->settings->openingFailure()).text());
      // The order matters: the old folder must be back in the setting before reopenDB() uses it,
      // and before save() writes it out.
      app->settings->DBPath->setValue(previousFolder);
      app->settings->reopenDB(true);
      app->settings->save();
    }
    setTitleFromOwner();
  }
  return 1;
}

// A request made while a refresh is running is dropped and still counts as handled, so at most one
// such thread works at a time. A finished thread stays in rateThread until the next refresh or the
// destructor removes it.
long TobrelWindow::onRefreshCurrencies(FX::FXObject*, FX::FXSelector, void*) {
  if (rateThread && rateThread->running()) return 1;
  Tobrel* app = application();
  MNBThread* thread = new MNBThread(app, app->getDB(), this);
  // The old thread has ended by now; the join completes it before its object is deleted. The new
  // one is started only once rateThread points to it, so getRateThread() already returns it while
  // it runs.
  if (rateThread) rateThread->join();
  delete rateThread;
  rateThread = thread;
  rateThread->start();
  return 1;
}

// The sender's data is passed on unchanged, so what checkVersion() receives depends on who sent
// the command.
long TobrelWindow::onCheckNewVersionClick(FX::FXObject*, FX::FXSelector, void* data) {
  checkVersion(application(), data);
  return 1;
}

}
