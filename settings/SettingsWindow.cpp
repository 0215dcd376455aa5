/*
 * Builds the settings dialog and binds its controls to the stored settings through FOX data
 * targets, so edits reach the settings objects while the dialog is still open. The constructor
 * loads the settings, prepares the message lists and then builds the pages that read them.
 * execute() settles the outcome: accepting stores the message levels, records a print command,
 * handles a changed home currency and saves, while cancelling loads the settings again. The level
 * table and the auto-repair checks work without data targets: the first edits a list held by the
 * window, the others send commands to it.
 */
#include "SettingsWindow.h"

#include "Currency.h"
#include "DataBaseValueLoader.h"
#include "ErrorLevelTable.h"
#include "FXComboBox.h"
#include "FXFileField.h"
#include "FXFontField.h"
#include "FXPortableSetting.h"
#include "FXPrinterList.h"
#include "FXWindowHeader.h"
#include "PluginContainer.h"
#include "SetupWizard.h"
#include "Tobrel.h"
#include "TobrelSettings.h"

#include <algorithm>
#include <cstring>
#include <libintl.h>

namespace Korvane {

// One handler serves the whole ID range of the auto-repair checks and tells them apart by their
// distance from its start.
FXDEFMAP(SettingsWindow) SettingsWindowMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, SettingsWindow::ID_WIZARD, SettingsWindow::onWizard),
  FXMAPFUNC(FX::SEL_COMMAND, SettingsWindow::ID_PRINT_TEST_PAGE, SettingsWindow::onPrintTestPage),
  FXMAPFUNC(FX::SEL_COMMAND, SettingsWindow::ID_PRINT_CMD_RESET, SettingsWindow::onPrintCmdReset),
  FXMAPFUNCS(FX::SEL_COMMAND, SettingsWindow::ID_WARNING_CHECKBOX, SettingsWindow::ID_WARNING_CHECKBOX_LAST,
             SettingsWindow::onWarningCheckboxCmd),
};

FXIMPLEMENT(SettingsWindow, FX::FXDialogBox, SettingsWindowMap, ARRAYNUMBER(SettingsWindowMap))

namespace {

const FX::FXuint FILL = FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y;
const FX::FXuint FIELD = FX::TEXTFIELD_NORMAL | FX::LAYOUT_FILL_X;
const FX::FXuint SPINNER = FX::SPIN_NORMAL | FX::FRAME_SUNKEN | FX::FRAME_THICK;
// Holds frame and layout bits only; the combo style is added where it is used.
const FX::FXuint COMBO = FX::FRAME_SUNKEN | FX::FRAME_THICK | FX::LAYOUT_FILL_X;

// Appends the name of every currency to the combo.
class CurrencyLoader : public DataBaseValueLoader {
public:
  explicit CurrencyLoader(FX::FXComboBox* combo) : combo(combo) {}
  int processValue(int, const char* name, const char* value) override {
    // Takes one name and value pair at a time. Other columns and null values are passed over, and
    // the null test on the name has to come before strcmp.
    if (name && strcmp(name, "name") == 0 && value) combo->appendItem(value);
    return 0;
  }

private:
  FX::FXComboBox* combo;
};

// Makes one page with a translated heading. The parent is a switcher, so the order of these calls
// decides which button opens the page.
FX::FXVerticalFrame* pageFrame(FX::FXComposite* parent, const char* caption) {
  FX::FXVerticalFrame* page = new FX::FXVerticalFrame(parent, FILL, 0, 0, 0, 0, 0, 0, 0, 0, 4, 6);
  new FXExt::FXWindowHeader(page, gettext(caption), nullptr);
  return page;
}

// A null title gives a group without a caption; other titles are translated here, so callers pass
// them untranslated.
FX::FXGroupBox* group(FX::FXComposite* parent, const char* title) {
  return new FX::FXGroupBox(parent, title ? gettext(title) : "", FX::GROUPBOX_NORMAL | FX::FRAME_GROOVE | FX::LAYOUT_FILL_X,
                            0, 0, 0, 0, 8, 8, 4, 6, 4, 4);
}

// The matrix fills two columns from left to right, so its children must come in pairs of label and
// cell. row() adds such a pair.
FX::FXMatrix* rows(FX::FXComposite* parent) {
  return new FX::FXMatrix(parent, 2, FX::MATRIX_BY_COLUMNS | FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 8, 4);
}

// A label (none for null) in the first column and the cell of the second
// one, for a control and what follows it.
FX::FXHorizontalFrame* row(FX::FXMatrix* matrix, const char* label) {
  // The label is made even when it has no text. Without it the cell would slip into the first
  // column and shift the rows after it.
  new FX::FXLabel(matrix, label ? gettext(label) : "", nullptr, FX::LABEL_NORMAL | FX::LAYOUT_CENTER_Y);
  return new FX::FXHorizontalFrame(matrix, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_COLUMN, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0);
}

FX::FXLabel* suffix(FX::FXComposite* cell, const char* text) {
  return new FX::FXLabel(cell, gettext(text), nullptr, FX::LABEL_NORMAL | FX::LAYOUT_CENTER_Y);
}

FX::FXSpinner* spinner(FX::FXComposite* parent, FX::FXint low, FX::FXint high) {
  FX::FXSpinner* made = new FX::FXSpinner(parent, 4, nullptr, 0, SPINNER);
  // Both ends belong to the range, and low must not be above high, which FOX treats as a fatal
  // error.
  made->setRange(low, high);
  return made;
}

// A plus/minus check button that shows and hides the frame below it; the
// frame starts hidden.
FX::FXVerticalFrame* expertSection(FX::FXComposite* parent) {
  FX::FXVerticalFrame* section = new FX::FXVerticalFrame(parent, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4);
  FX::FXCheckButton* toggle = new FX::FXCheckButton(section, gettext("Szakértő beállítások"), nullptr, 0,
                                                    FX::CHECKBUTTON_NORMAL | FX::CHECKBUTTON_PLUS);
  FX::FXVerticalFrame* content = new FX::FXVerticalFrame(section, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 16, 0, 0, 0, 0, 4);
  // The check button commands the frame directly, so the window needs no handler: each click flips
  // whether the frame is shown.
  toggle->setTarget(content);
  toggle->setSelector(FX::FXWindow::ID_TOGGLESHOWN);
  // Hidden to match the unchecked button. If only one of the two started the other way, the plus
  // sign and the frame would stay out of step.
  content->hide();
  return content;
}

FX::FXLabel* warningLabel(FX::FXComposite* parent, Tobrel* app, const char* text) {
  return new FX::FXLabel(parent, gettext(text), app->icon_warning,
                         FX::LABEL_NORMAL | FX::JUSTIFY_LEFT | FX::ICON_BEFORE_TEXT);
}

}

SettingsWindow::SettingsWindow(FX::FXWindow* owner)
    : FX::FXDialogBox(owner, gettext("Beállítások"), FX::DECOR_TITLE | FX::DECOR_BORDER | FX::DECOR_RESIZE, 50, 50,
                      650, 700, 10, 10, 10, 10, 4, 4) {
  Tobrel* app = application();
  TobrelSettings* settings = app->settings;
  setIcon(app->icon_settings);
  // Loading first makes the controls start from the stored values.
  settings->load();
  // Has to run before the pages are built, because createInvoiceDataPage() looks at
  // issuedInvoiceCount.
  settings->setInvoiceCount();
  // Both message lists must be ready before createMessagesPage(): it makes one check for each
  // auto-repair entry, and the level table sizes itself from the levels once.
  autoRepair = autoRepairTexts();
  loadLevels();
  // Keeps the currency as it was. The bound combo overwrites the setting during editing, so
  // execute() would otherwise have nothing to compare with.
  homeCurrencyAtOpen = settings->Currency->getValue();

  // Children docked at the bottom are packed in the order they are made: the buttons take the
  // lowest strip, the separator lies above them, and the body made later fills what is left.
  FX::FXHorizontalFrame* buttons =
      new FX::FXHorizontalFrame(this, FX::LAYOUT_SIDE_BOTTOM | FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0);
  new FX::FXButton(buttons, gettext("&Beállítás varázsló"), nullptr, this, ID_WIZARD,
                   FX::BUTTON_NORMAL | FX::LAYOUT_LEFT, 0, 0, 0, 0, 20, 20, 2, 2);
  new FX::FXButton(buttons, gettext("&Mégsem"), nullptr, this, ID_CANCEL, FX::BUTTON_NORMAL | FX::LAYOUT_RIGHT, 0, 0,
                   0, 0, 20, 20, 2, 2);
  new FX::FXButton(buttons, gettext("&OK"), nullptr, this, ID_ACCEPT,
                   FX::BUTTON_NORMAL | FX::BUTTON_INITIAL | FX::BUTTON_DEFAULT | FX::LAYOUT_RIGHT, 0, 0, 0, 0, 20, 20,
                   2, 2);
  new FX::FXHorizontalSeparator(this, FX::LAYOUT_SIDE_BOTTOM | FX::LAYOUT_FILL_X | FX::SEPARATOR_GROOVE);

  FX::FXHorizontalFrame* body = new FX::FXHorizontalFrame(this, FILL, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0);
  FX::FXVerticalFrame* choices = new FX::FXVerticalFrame(body, FX::LAYOUT_FILL_Y | FX::PACK_UNIFORM_WIDTH, 0, 0, 0, 0,
                                                         0, 0, 0, 0, 0, 4);
  new FX::FXVerticalSeparator(body, FX::LAYOUT_FILL_Y | FX::SEPARATOR_GROOVE);
  pages = new FX::FXSwitcher(body, FILL, 0, 0, 0, 0, 0, 0, 0, 0);
  // Button i opens child i of the switcher, so the titles must keep the order in which the pages
  // are added below: invoice, stock, program, plugins. A new page needs its title at the same
  // position, and the loop's count of 4 raised.
  const char* const titles[] = {"&Számla", "&Készlet", "&Program", "Kie&gészítők"};
  for (int i = 0; i < 4; i++) {
    new FX::FXButton(choices, gettext(titles[i]), nullptr, pages, FX::FXSwitcher::ID_OPEN_FIRST + i,
                     FX::BUTTON_NORMAL | FX::LAYOUT_FILL_X, 0, 0, 0, 0, 10, 10, 4, 4);
  }

  // This frame is a single child of the outer switcher. Its three pages live in a switcher of
  // their own, so they do not move the numbering of the outer buttons.
  FX::FXVerticalFrame* invoice = new FX::FXVerticalFrame(pages, FILL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4);
  // The titles here and the three pageFrame() calls below must stay in the same order.
  invoicePages = subPages(invoice, {"Számla adatok", "Számlakép", "Nyomtatás"});
  createInvoiceDataPage(pageFrame(invoicePages, "Számla adatok"));
  createInvoiceLookPage(pageFrame(invoicePages, "Számlakép"));
  createPrintingPage(pageFrame(invoicePages, "Nyomtatás"));
  createStockPage(pageFrame(pages, "Készlet beállításai"));
  FX::FXVerticalFrame* program = new FX::FXVerticalFrame(pages, FILL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4);
  programPages = subPages(program, {"Program beállításai", "Üzenetek"});
  createProgramPage(pageFrame(programPages, "Program beállításai"));
  createMessagesPage(pageFrame(programPages, "Üzenetek"));
  createPluginsPage(pageFrame(pages, "Kiegészítők kezelése"));
}

SettingsWindow::~SettingsWindow() {}

Tobrel* SettingsWindow::application() const {
  // The cast is not checked, so the window may be used only under a Tobrel application.
  return static_cast<Tobrel*>(getApp());
}

FX::FXDataTarget* SettingsWindow::own(FX::FXDataTarget* target) {
  return targets.add(target);
}

// Links a widget and a value both ways. With ID_VALUE the widget sends its changes to the target
// and takes the target's value during FOX's GUI updates, so most controls need no starting value
// set by hand.
void SettingsWindow::bind(FX::FXWindow* widget, FX::FXDataTarget* target) {
  own(target);
  widget->setTarget(target);
  widget->setSelector(FX::FXDataTarget::ID_VALUE);
}

// Adds a row of buttons with an empty switcher under it. The caller must then add one page for
// each title, in the same order, because button i opens child i.
FX::FXSwitcher* SettingsWindow::subPages(FX::FXComposite* page, const std::vector<const char*>& titles) {
  FX::FXHorizontalFrame* buttons = new FX::FXHorizontalFrame(page, FX::LAYOUT_FILL_X | FX::PACK_UNIFORM_WIDTH, 0, 0,
                                                             0, 0, 0, 0, 0, 0, 4, 0);
  FX::FXSwitcher* switcher = new FX::FXSwitcher(page, FILL, 0, 0, 0, 0, 0, 0, 0, 0);
  for (size_t i = 0; i < titles.size(); i++) {
    new FX::FXButton(buttons, gettext(titles[i]), nullptr, switcher, FX::FXSwitcher::ID_OPEN_FIRST + FX::FXSelector(i),
                     FX::BUTTON_NORMAL, 0, 0, 0, 0, 10, 10, 2, 2);
  }
  return switcher;
}

void SettingsWindow::createInvoiceDataPage(FX::FXComposite* page) {
  Tobrel* app = application();
  TobrelSettings* settings = app->settings;
  FX::FXMatrix* numbering = rows(group(page, "Sorszám"));
  // The suffix is a plain field and not a setting object, so a target is made for it here. That
  // target writes straight into the field, which therefore has to outlive the dialog's controls.
  bind(new FX::FXTextField(row(numbering, "Számlasorszám utótag:"), 10, nullptr, 0, FX::TEXTFIELD_NORMAL),
       new FX::FXDataTarget(settings->referenceSuffix));

  FX::FXMatrix* currency = rows(group(page, "Pénznem"));
  FXExt::FXComboBox* currencies = new FXExt::FXComboBox(row(currency, "Alapértelmezett pénznem:"), 10, nullptr, 0,
                                                        FX::COMBOBOX_NORMAL | FX::FRAME_SUNKEN | FX::FRAME_THICK);
  // The loader can live on the stack because it is needed only during the call below, which must
  // have filled the combo by the time its items are counted.
  CurrencyLoader loader(currencies);
  Currency::loadCurrencyList(app->getDB(), &loader);
  // Three currencies give three visible rows, twenty give seven.
  currencies->setNumVisible(std::min(currencies->getNumItems(), 7));
  bind(currencies, settings->Currency->getDataTarget());

  FX::FXGroupBox* content = group(page, "Tartalom");
  // Each entry pairs a caption with its setting. The loop translates the caption and binds the
  // check, so a further option needs only a further entry.
  const std::pair<const char*, FXExt::FXPortableBoolSetting*> checks[] = {
    {"Termék/szett/szolgáltatás leírása\nszerepeljen a számlán, mint megjegyzés.", settings->PrintItemDescription},
    {"Cikkszám szerepeljen a számlán, mint megjegyzés.", settings->PrintProductNr},
    {"Az ÁFA összesítő kerekítsen", settings->RoundVAT},
    {"A tétellista összegezzen csoportonként", settings->ItemGroupNameSum},
    {"A számlán ne jelenjen meg példányszám, eredeti/másolat felirat", settings->Invoice2013},
  };
  for (const auto& check : checks) {
    bind(new FX::FXCheckButton(content, gettext(check.first), nullptr, 0, FX::CHECKBUTTON_NORMAL | FX::JUSTIFY_LEFT),
         check.second->getDataTarget());
  }

  // The starting number can be set only while the count of issued invoices is 0; after that the
  // section is not built at all.
  if (settings->issuedInvoiceCount == 0) {
    FX::FXVerticalFrame* expert = expertSection(page);
    FX::FXMatrix* start = rows(expert);
    bind(spinner(row(start, "Kezdő sorszám:"), 1, 10000), new FX::FXDataTarget(settings->startInvoiceNumber));
    warningLabel(expert, app,
                 "A program készítője a rosszul megadott kezdő számlasorszámból\nadódó hibáért nem tud felelősséget "
                 "vállalni!");
  }
}

void SettingsWindow::createInvoiceLookPage(FX::FXComposite* page) {
  TobrelSettings* settings = application()->settings;
  FX::FXMatrix* fonts = rows(group(page, "Betűtípusok"));
  const std::pair<const char*, FXExt::FXPortableFontSetting*> fontSettings[] = {
    {"Számla felirat", settings->InvoiceTitleFont},       {"Vevő/eladó neve", settings->InvoiceNameFont},
    {"Egyéb fejléc", settings->InvoiceHeaderFont},        {"Tétellista fejléc", settings->InvoiceCellTitleFont},
    {"Tétellista", settings->InvoiceCellContentFont},
  };
  for (const auto& font : fontSettings) {
    // The font fields receive the value of their setting directly and do not go through bind(),
    // unlike the margin, logo and colour controls of this page.
    new FXExt::FXFontField(row(fonts, font.first), font.second->getValue(), FX::LAYOUT_FILL_X);
  }

  FX::FXMatrix* margins = rows(group(page, "Margók"));
  const std::pair<const char*, FXExt::FXPortableIntSetting*> marginSettings[] = {
    {"Felső:", settings->Top}, {"Alsó:", settings->Bottom}, {"Bal:", settings->Left}, {"Jobb:", settings->Right},
  };
  for (const auto& margin : marginSettings) {
    FX::FXHorizontalFrame* cell = row(margins, margin.first);
    // The spinner starts at 1, so a margin of 0 cannot be picked here, whereas the logo size below
    // may be 0.
    bind(spinner(cell, 1, 100), margin.second->getDataTarget());
    suffix(cell, "mm");
  }

  FX::FXMatrix* logo = rows(group(page, "Logó"));
  // Each line of the pattern text is one entry of the file filter, with its patterns in
  // parentheses.
  bind(new FXExt::FXFileField(row(logo, "A logó kiválasztása"),
                              gettext("Képek (*.gif,*.jpg,*.jpeg,*.png,*.bmp)\nMinden fájl (*.*)"), nullptr, 0,
                              FX::LAYOUT_FILL_X, FXExt::FXFileField::OPEN),
       settings->Logo->getDataTarget());
  FX::FXHorizontalFrame* size = row(logo, "A logó mérete:");
  bind(spinner(size, 0, 100), settings->LogoSize->getDataTarget());
  suffix(size, "%");

  FX::FXMatrix* footer = rows(group(page, "Lábléc szöveg"));
  FX::FXHorizontalFrame* footerCell = row(footer, "Szöveg tartalma:");
  // This frame gives the text control its sunken border and a fixed height of 48 pixels; the
  // control itself just fills it.
  FX::FXHorizontalFrame* sunken =
      new FX::FXHorizontalFrame(footerCell, FX::FRAME_SUNKEN | FX::FRAME_THICK | FX::LAYOUT_FILL_X |
                                                FX::LAYOUT_FIX_HEIGHT, 0, 0, 0, 48, 0, 0, 0, 0);
  bind(new FX::FXText(sunken, nullptr, 0, FX::TEXT_WORDWRAP | FILL), settings->FooterText->getDataTarget());

  FX::FXMatrix* other = rows(group(page, "Egyéb"));
  bind(new FX::FXCheckButton(row(other, nullptr), gettext("Rácsok megjelenítése a számlán")),
       settings->WithGrid->getDataTarget());
  bind(new FX::FXColorWell(row(other, "Számla háttérszíne:"), 0, nullptr, 0,
                           FX::COLORWELL_NORMAL | FX::LAYOUT_FIX_WIDTH | FX::LAYOUT_FIX_HEIGHT, 0, 0, 48, 24),
       settings->BackColor1->getDataTarget());

  new FX::FXButton(page, gettext("Tesztszámla megtekintése"), nullptr, this, ID_PRINT_TEST_PAGE,
                   FX::BUTTON_NORMAL | FX::LAYOUT_CENTER_X, 0, 0, 0, 0, 20, 20, 4, 4);
}

void SettingsWindow::createPrintingPage(FX::FXComposite* page) {
  TobrelSettings* settings = application()->settings;
  FX::FXMatrix* printing = rows(group(page, nullptr));
  printerCombo = new FXExt::FXPrinterList(row(printing, "Nyomtató:"), 25, nullptr, 0, FX::COMBOBOX_NORMAL | COMBO);
  // The history receives the "cmd:" targets accepted in execute(), so commands used before can be
  // picked again from the same list as the printers. It is sorted before the list is fetched, so
  // that the items are added in sorted order.
  settings->printerHistory->sort();
  const FX::FXObjectListOf<FXExt::FXPair<FX::FXString, int>> history = settings->printerHistory->getList();
  for (FX::FXint i = 0; i < history.no(); i++) printerCombo->appendItem(history[i]->key);
  bind(printerCombo, settings->DefaultPrinter->getDataTarget());
  bind(new FX::FXCheckButton(row(printing, nullptr), gettext("Rákérdezés nyomtatás előtt")),
       settings->ConfirmPrinter->getDataTarget());
  bind(new FX::FXCheckButton(row(printing, nullptr), gettext("Nyomtatási kép megjelenítése nyomtatás előtt")),
       settings->ShowPreview->getDataTarget());
  bind(spinner(row(printing, "Példányszám:"), 1, 10), settings->NrOfCopies->getDataTarget());
  bind(new FX::FXCheckButton(row(printing, nullptr), gettext("Rákérdezés nyomtatás előtt")),
       settings->ConfirmNrOfCopies->getDataTarget());
  bind(new FX::FXCheckButton(row(printing, nullptr), gettext("Bejövő számla nyomtatása")),
       settings->PrintIncomingInvoice->getDataTarget());

  FX::FXMatrix* script = rows(group(page, nullptr));
  bind(new FXExt::FXFileField(row(script, "Parancsfájl:"),
                              gettext("Minden fájl (*.*)\nParancsfájlok (*.sh)\nPython scriptek (*.py)\nRuby scriptek "
                                      "(*.rb)\nLua scriptek (*.lua)\nShell scriptek (*.sh)"),
                              nullptr, 0, FX::LAYOUT_FILL_X, FXExt::FXFileField::OPEN),
       settings->ExecuteCmdAfterPrint->getDataTarget());
  bind(new FX::FXCheckButton(row(script, nullptr), gettext("Számla xml átadása a scriptnek")),
       settings->ExecuteCmdAfterPrintXML->getDataTarget());
  // The check, the format combo and the closing label share one cell, so that they read as a
  // single sentence.
  FX::FXHorizontalFrame* copy = row(script, nullptr);
  bind(new FX::FXCheckButton(copy, gettext("Számla másolatának átadása"), nullptr, 0,
                             FX::CHECKBUTTON_NORMAL | FX::LAYOUT_CENTER_Y),
       settings->ExecuteCmdAfterPrintCopy->getDataTarget());
  // A static combo cannot be typed into, so the user can choose only one of the four names added
  // below.
  FXExt::FXComboBox* format = new FXExt::FXComboBox(copy, 4, nullptr, 0, FX::COMBOBOX_STATIC | FX::FRAME_SUNKEN |
                                                                              FX::FRAME_THICK);
  for (const char* name : {"PDF", "PS", "PNG", "SVG"}) format->appendItem(name);
  format->setNumVisible(4);
  bind(format, settings->ExecuteCmdAfterPrintFormat->getDataTarget());
  suffix(copy, " formátumban");

  FX::FXVerticalFrame* expert = expertSection(page);
  FX::FXMatrix* command = rows(expert);
  FX::FXHorizontalFrame* commandCell = row(command, "Nyomtatás parancsa:");
  bind(new FX::FXTextField(commandCell, 30, nullptr, 0, FIELD), settings->command->getDataTarget());
  // The command goes to onPrintCmdReset(), which changes the setting; the field beside the button
  // follows through its data target.
  new FX::FXButton(commandCell, gettext("Visszaállítás alapértelmezettre"), nullptr, this, ID_PRINT_CMD_RESET,
                   FX::BUTTON_NORMAL, 0, 0, 0, 0, 10, 10, 2, 2);
}

void SettingsWindow::createStockPage(FX::FXComposite* page) {
  FX::FXMatrix* colours = rows(group(page, "Színek"));
  bind(new FX::FXColorWell(row(colours, "Minimális alatti készlet:"), 0, nullptr, 0,
                           FX::COLORWELL_NORMAL | FX::LAYOUT_FIX_WIDTH | FX::LAYOUT_FIX_HEIGHT, 0, 0, 48, 24),
       application()->settings->LowColor->getDataTarget());
}

void SettingsWindow::createProgramPage(FX::FXComposite* page) {
  TobrelSettings* settings = application()->settings;
  FX::FXMatrix* database = rows(group(page, "Adatbázis"));
  bind(new FXExt::FXPathField(row(database, "Az adatbázis útvonala:"), nullptr, 0, FX::LAYOUT_FILL_X),
       settings->DBPath->getDataTarget());
  bind(new FX::FXCheckButton(row(database, nullptr), gettext("Zárolási fájl használata")),
       settings->UseLockFile->getDataTarget());

  FX::FXMatrix* environment = rows(group(page, "Környezet"));
  bind(new FXExt::FXFileField(row(environment, "Súgó útvonala:"), gettext("Korvane súgó (help.html)"), nullptr, 0,
                              FX::LAYOUT_FILL_X, FXExt::FXFileField::OPEN),
       settings->HTMLHelp->getDataTarget());
  // Unlike the format combo on the printing page, this one accepts typed text, so a browser
  // missing from the list can still be entered.
  FXExt::FXComboBox* browsers =
      new FXExt::FXComboBox(row(environment, "Böngésző:"), 25, nullptr, 0, FX::COMBOBOX_NORMAL | COMBO);
  FX::FXArray<FX::FXString> found;
  settings->getBrowsersList(found);
  for (FX::FXint i = 0; i < found.no(); i++) browsers->appendItem(found[i]);
  // Four browsers give four visible rows, fifteen give ten.
  browsers->setNumVisible(std::min(browsers->getNumItems(), 10));
  bind(browsers, settings->Browser->getDataTarget());

  FX::FXGroupBox* interfaceGroup = group(page, "Felhasználói felület");
  FX::FXMatrix* interface = rows(interfaceGroup);
  FX::FXHorizontalFrame* delay = row(interface, "Bezárás ikon megjelenésének késleltetése:");
  // The delay is in milliseconds, from 10 to 1000, while the message length below is in seconds,
  // from 0 to 120.
  bind(spinner(delay, 10, 1000), settings->CloseIconDelay->getDataTarget());
  suffix(delay, "ezredmásodpercig");
  FX::FXHorizontalFrame* passive = row(interface, "Passzív üzenetek megjelenítése:");
  bind(spinner(passive, 0, 120), settings->PassiveMessageLength->getDataTarget());
  suffix(passive, "másodpercig");
  bind(new FX::FXCheckButton(interfaceGroup,
                             gettext("Termék/szett/szolgáltatás listákban a netto egységár\nhelyett a brutto egységár "
                                     "szerepeljen."),
                             nullptr, 0, FX::CHECKBUTTON_NORMAL | FX::JUSTIFY_LEFT),
       settings->BruttoPriceInList->getDataTarget());

  FX::FXMatrix* start = rows(group(page, "Indításkor futtatandó folyamatok"));
  const std::pair<const char*, FXExt::FXPortableIntSetting*> intervals[] = {
    {"Árfolyamfrissítés:", settings->DownloadCurrenciesAtStart},
    {"Verziófrissítés:", settings->CheckVersionAtStart},
  };
  for (const auto& interval : intervals) {
    FX::FXHorizontalFrame* cell = row(start, interval.first);
    // The value is a number of days between runs: 7 stands for weekly, and 0 turns the task off,
    // as the tip tells the user.
    FX::FXSpinner* days = spinner(cell, 0, 30);
    days->setTipText(gettext("0=soha"));
    days->setValue(interval.second->getValue());
    bind(days, interval.second->getDataTarget());
    suffix(cell, "naponta");
  }

  FX::FXGroupBox* confirm = group(page, "Megerősítés");
  bind(new FX::FXCheckButton(confirm, gettext("Kilépéskor")), settings->ConfirmExit->getDataTarget());
}

void SettingsWindow::createMessagesPage(FX::FXComposite* page) {
  Tobrel* app = application();
  new FX::FXLabel(page, gettext("Az alábbi listában megváltoztathatja adott üzenetek súlyát:"), nullptr,
                  FX::LABEL_NORMAL | FX::JUSTIFY_LEFT);
  FX::FXHorizontalFrame* frame = new FX::FXHorizontalFrame(page, FX::FRAME_SUNKEN | FX::FRAME_THICK | FILL, 0, 0, 0, 0,
                                                           0, 0, 0, 0);
  // The table gets a pointer to the window's own list and edits the levels in it. They reach the
  // settings only through saveLevels() after the dialog is accepted, so cancelling needs no undo
  // here.
  levelTable = new ErrorLevelTable(frame, this, &levels, FILL);
  new FX::FXHorizontalSeparator(page, FX::LAYOUT_FILL_X | FX::SEPARATOR_GROOVE);
  new FX::FXLabel(page,
                  gettext("Jelölje ki, hogy mely üzenetek esetén szeretné,\nhogy a rendszer azonnal javítsa a hibát."),
                  nullptr, FX::LABEL_NORMAL | FX::JUSTIFY_LEFT);
  FX::FXScrollWindow* scroll = new FX::FXScrollWindow(page, FX::LAYOUT_FILL_X | FX::LAYOUT_FIX_HEIGHT |
                                                                FX::FRAME_SUNKEN | FX::FRAME_THICK,
                                                      0, 0, 0, 150);
  FX::FXVerticalFrame* checks = new FX::FXVerticalFrame(scroll, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4, 0, 6);
  const FX::FXString& repaired = app->settings->AutoRepairWarnings->getValue();
  for (size_t i = 0; i < autoRepair.size(); i++) {
    // The offset from ID_WARNING_CHECKBOX is the position in autoRepair, which
    // onWarningCheckboxCmd() works out again. The list must fit into the ID range of the message
    // map, or the checks beyond it would have no handler.
    FX::FXCheckButton* check = new FX::FXCheckButton(checks, autoRepair[i].second, this,
                                                     ID_WARNING_CHECKBOX + FX::FXSelector(i),
                                                     FX::CHECKBUTTON_NORMAL | FX::JUSTIFY_LEFT | FX::ICON_BEFORE_TEXT);
    // Codes are stored with a comma after each. Searching with the comma keeps a code "W1" from
    // being found in "W12,". A hit at position 0 counts, hence the comparison with >= 0.
    check->setCheck(repaired.find(autoRepair[i].first + ",") >= 0);
  }
}

void SettingsWindow::createPluginsPage(FX::FXComposite* page) {
  Tobrel* app = application();
  FX::FXScrollWindow* scroll = new FX::FXScrollWindow(page, FX::FRAME_SUNKEN | FX::FRAME_THICK | FILL);
  FX::FXVerticalFrame* list = new FX::FXVerticalFrame(scroll, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 6, 6, 6, 6, 0, 10);
  // Sorts a copy of the pointers, so the application's own plugin order stays as it is. Plugins
  // with equal titles keep their order among themselves.
  std::vector<Plugin::PluginContainer*> containers;
  for (FX::FXint i = 0; i < app->plugins.no(); i++) containers.push_back(app->plugins[i]);
  std::stable_sort(containers.begin(), containers.end(), [app](Plugin::PluginContainer* a, Plugin::PluginContainer* b) {
    return app->compare(a->title, b->title) < 0;
  });
  for (Plugin::PluginContainer* container : containers) {
    FX::FXVerticalFrame* entry = new FX::FXVerticalFrame(list, FX::LAYOUT_FILL_X | FX::FRAME_GROOVE, 0, 0, 0, 0, 6, 6,
                                                         4, 4, 0, 4);
    FX::FXHorizontalFrame* header = new FX::FXHorizontalFrame(entry, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0);
    new FX::FXLabel(header, container->title, container->getIcon16(), FX::LABEL_NORMAL | FX::ICON_BEFORE_TEXT);
    new FX::FXLabel(header, FX::FXStringFormat(gettext("Verzió: %s"), container->version.text()), nullptr,
                    FX::LABEL_NORMAL | FX::LAYOUT_RIGHT);
    FX::FXText* description = new FX::FXText(entry, nullptr, 0, FX::TEXT_READONLY | FX::TEXT_WORDWRAP |
                                                                    FX::LAYOUT_FILL_X | FX::LAYOUT_FIX_HEIGHT,
                                             0, 0, 0, 48);
    description->setText(container->description);
    description->setBackColor(getApp()->getBaseColor());
    new FX::FXHorizontalSeparator(entry, FX::LAYOUT_FILL_X | FX::SEPARATOR_GROOVE);
    FX::FXHorizontalFrame* actions = new FX::FXHorizontalFrame(entry, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0);
    // The container is the target, so the window takes no part in the command. The button hides
    // itself when the container does not answer its update message.
    new FX::FXButton(actions, gettext("Beállítás"), nullptr, container, Plugin::PluginContainer::ID_SETTINGS,
                     FX::BUTTON_NORMAL | FX::BUTTON_AUTOHIDE, 0, 0, 0, 0, 10, 10, 2, 2);
    // The label names what the next click does: the pressed state means disabled and shows the
    // second text, the one for enabling. The command goes straight to the container, outside the
    // accept and cancel handling of execute().
    FX::FXToggleButton* toggle =
        new FX::FXToggleButton(actions, gettext("Letiltás"), gettext("Engedélyezés"), nullptr, nullptr, container,
                               Plugin::PluginContainer::ID_DISABLE,
                               FX::TOGGLEBUTTON_NORMAL | FX::LAYOUT_RIGHT, 0, 0, 0, 0, 10, 10, 2, 2);
    toggle->setState(!container->isEnabled());
  }
}

void SettingsWindow::create() {
  FX::FXDialogBox::create();
  // Counts the items after the base class has created the child windows, history entries included.
  // Four items give four rows, twenty-five give ten.
  printerCombo->setNumVisible(std::min(printerCombo->getNumItems(), 10));
}

FX::FXuint SettingsWindow::execute(FX::FXuint placement) {
  // Blocks until the dialog is closed. By then the bound controls have already changed the
  // settings objects, so the two branches below only decide whether those changes are kept.
  const FX::FXuint accepted = FX::FXDialogBox::execute(placement);
  TobrelSettings* settings = application()->settings;
  if (accepted) {
    // The levels are still only in the window's list at this point and have to be handed over
    // before save().
    saveLevels();
    const FX::FXString& printer = settings->DefaultPrinter->getValue();
    // Only command targets are remembered: "cmd:lpr" is added, a plain printer name or a "file:"
    // target is not.
    if (printer.left(4) == "cmd:") settings->printerHistory->append(printer);
    // Compares the values and not the edits, so switching from EUR to HUF and back to EUR changes
    // nothing.
    if (settings->Currency->getValue() != homeCurrencyAtOpen) changeHomeCurrency();
    settings->save();
  } else {
    // Reads the stored values back over the edits that the controls, the reset button and the
    // auto-repair checks have made in memory.
    settings->load();
  }
  return accepted;
}

long SettingsWindow::onWizard(FX::FXObject*, FX::FXSelector, void*) {
  // The wizard runs as a modal dialog on top of this one. It belongs to this method and is deleted
  // once it closes; its result is not looked at.
  SetupWizard* wizard = new SetupWizard(this);
  wizard->execute(FX::PLACEMENT_SCREEN);
  delete wizard;
  return 0;
}

long SettingsWindow::onPrintCmdReset(FX::FXObject*, FX::FXSelector, void*) {
  // Changes only the value in memory. It becomes permanent when the dialog is accepted, and
  // cancelling brings the stored command back.
  application()->settings->command->reset();
  return 1;
}

long SettingsWindow::onWarningCheckboxCmd(FX::FXObject* sender, FX::FXSelector selector, void*) {
  // An ID below the start of the range would wrap round to a huge unsigned number, so the single
  // size check below catches both ends.
  const size_t position = FXSELID(selector) - ID_WARNING_CHECKBOX;
  // Gives null for a sender that is not a check button, and the command is then ignored.
  FX::FXCheckButton* check = dynamic_cast<FX::FXCheckButton*>(sender);
  if (position >= autoRepair.size() || !check) return 1;
  FXExt::FXPortableStringSetting* setting = application()->settings->AutoRepairWarnings;
  // Builds the new code list from the current one, the code at this position and the state of the
  // check. The result goes into the setting at once, so the next click starts from it, while
  // saving waits for execute().
  setting->setValue(toggleAutoRepair(setting->getValue(), autoRepair[position].first, check->getCheck() == TRUE));
  return 1;
}

}
