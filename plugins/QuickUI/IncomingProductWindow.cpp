/*
 * Takes in goods from one partner as an incoming invoice that is edited in memory until OK. The
 * constructor sets the document's parties, reference and status and lays out the choosers, the
 * table and the total. Row i of the table stands for line i of the document: an edit reaches
 * onChange(), which carries name, quantity and purchase price into the line and recalculates. Sale
 * price and group stay in the table until onCmdButtonOk() checks the input, collects them and
 * hands everything to QuickIntake::store(). A failed store leaves the window open for another try.
 */
#include "IncomingProductWindow.h"

#include "CatalogueEditorSupport.h"
#include "DBComboBox.h"
#include "DBTableItem.h"
#include "EditorRules.h"
#include "FXPortableSetting.h"
#include "FXMDIClient.h"
#include "FXPrompt.h"
#include "FXWaitCursor.h"
#include "InvoiceItem.h"
#include "LookupTables.h"
#include "PSSItemLoader.h"
#include "Partner.h"
#include "QuickIncomingInvoiceTable.h"
#include "QuickIntake.h"
#include "QuickUITexts.h"
#include "Tobrel.h"
#include "TobrelSettings.h"
#include "TobrelWindow.h"

#include <cstdlib>
#include <vector>

namespace Korvane {
namespace Plugin {
namespace QuickUI {
namespace UI {

namespace {

// The fields of a catalogue record that the intake uses.
enum { KEY_FIELD = 0, UNIT_NAME_FIELD = 6, UNIT_ID_FIELD = 7, PRICE_FIELD = 8, VAT_ID_FIELD = 9 };

// Both arrays follow the order of the table's column enum, NAME first. N_ only marks the titles
// for translation, so they go through translate() where they are used: in the constructor for the
// headings and in unreadableCell() for its message.
const char* const HEADINGS[QuickIncomingInvoiceTable::COLUMNS] = {N_("Megnevezés"), N_("Mennyiség"),
                                                                   N_("Bevételezési ár"), N_("Eladási ár"),
                                                                   N_("Árucsoport")};
const FX::FXint WIDTHS[QuickIncomingInvoiceTable::COLUMNS] = {220, 80, 110, 110, 150};

}

FXDEFMAP(IncomingProductWindow) IncomingProductWindowMap[] = {
  FXMAPFUNC(FX::SEL_REPLACED, IncomingProductWindow::ID_TABLE, IncomingProductWindow::onChange),
  FXMAPFUNC(FX::SEL_UPDATE, IncomingProductWindow::ID_SUM, IncomingProductWindow::onUpdSum),
  FXMAPFUNC(FX::SEL_COMMAND, IncomingProductWindow::ID_OK, IncomingProductWindow::onCmdButtonOk),
  FXMAPFUNC(FX::SEL_COMMAND, IncomingProductWindow::ID_CANCEL_INTAKE, IncomingProductWindow::onCmdButtonCancel),
};

FXIMPLEMENT(IncomingProductWindow, FXExt::FXTDIChild, IncomingProductWindowMap, ARRAYNUMBER(IncomingProductWindowMap))

IncomingProductWindow::IncomingProductWindow(TobrelWindow* mainWindow, int partnerId, const FX::FXString& partnerName,
                                             int measureId, int vatRateId)
    : FXTDIChild(mainWindow->mdiClient, "IncomingProductWindow", translate("Termék bevételezése"), nullptr,
                 mainWindow->windowMenu, FX::MDI_TRACKING, 0, 0, 640, 480),
      measureId(measureId),
      vatRateId(vatRateId),
      measureTarget(this->measureId),
      vatTarget(this->vatRateId) {
  // The data targets in the initialiser list are tied to the members through this->, since the
  // parameters have the same names and are gone once the constructor returns. The choosers thus
  // write the picked ids into measureId and vatRateId, which OK reads.
  Tobrel* app = static_cast<Tobrel*>(getApp());
  TobrelDatabase* db = app->getDB();
  app->applyWindowSettings(this);

  FX::FXVerticalFrame* frame = new FX::FXVerticalFrame(this, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  FX::FXMatrix* grid = new FX::FXMatrix(frame, 2, FX::MATRIX_BY_COLUMNS | FX::LAYOUT_FILL_X);
  new FX::FXLabel(grid, translate("Hivatkozás:"), nullptr, FX::JUSTIFY_LEFT | FX::LAYOUT_CENTER_Y);
  new FX::FXTextField(grid, 30, &document.referenceTarget, FX::FXDataTarget::ID_VALUE,
                      FX::FRAME_SUNKEN | FX::FRAME_THICK | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_COLUMN);
  new FX::FXLabel(grid, translate("Mennyiségi egység:"), nullptr, FX::JUSTIFY_LEFT | FX::LAYOUT_CENTER_Y);
  FX::FXHorizontalFrame* choices = new FX::FXHorizontalFrame(grid, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  unitCombo = new DBComboBox(choices, "t_measure_1", 20, &measureTarget, FX::FXDataTarget::ID_VALUE,
                             FX::COMBOBOX_STATIC | FX::FRAME_SUNKEN | FX::FRAME_THICK | FX::LAYOUT_CENTER_Y);
  CatalogueChoosers::fill(unitCombo, db, Measure::getMap);
  new FX::FXLabel(choices, translate("ÁFA-kulcs:"), nullptr, FX::JUSTIFY_LEFT | FX::LAYOUT_CENTER_Y);
  vatCombo = new DBComboBox(choices, "t_vatrate_1", 20, &vatTarget, FX::FXDataTarget::ID_VALUE,
                            FX::COMBOBOX_STATIC | FX::FRAME_SUNKEN | FX::FRAME_THICK | FX::LAYOUT_CENTER_Y);
  CatalogueChoosers::fill(vatCombo, db, VATRate::getMap);

  // The bottom rows stack upwards from the frame's bottom edge.
  FX::FXHorizontalFrame* buttons = new FX::FXHorizontalFrame(frame, FX::LAYOUT_FILL_X | FX::LAYOUT_BOTTOM);
  // The first button on the right is the rightmost.
  new FX::FXButton(buttons, translate("&OK"), nullptr, this, ID_OK,
                   FX::BUTTON_DEFAULT | FX::BUTTON_INITIAL | FX::FRAME_RAISED | FX::FRAME_THICK | FX::LAYOUT_RIGHT, 0, 0,
                   0, 0, 20, 20, 3, 3);
  new FX::FXButton(buttons, translate("&Mégsem"), nullptr, this, ID_CANCEL_INTAKE,
                   FX::FRAME_RAISED | FX::FRAME_THICK | FX::LAYOUT_RIGHT, 0, 0, 0, 0, 12, 12, 3, 3);
  new FX::FXHorizontalSeparator(frame, FX::SEPARATOR_GROOVE | FX::LAYOUT_FILL_X | FX::LAYOUT_BOTTOM);
  sum = new FX::FXLabel(frame, FX::FXString(), nullptr, FX::JUSTIFY_RIGHT | FX::LAYOUT_FILL_X | FX::LAYOUT_BOTTOM);
  // A FOX label with a target sends it SEL_UPDATE during GUI updates, so the total reaches
  // onUpdSum() even when the document changed without a cell edit, as after a deleted row.
  sum->setTarget(this);
  sum->setSelector(ID_SUM);
  FX::FXFontDesc description;
  app->getNormalFont()->getFontDesc(description);
  description.weight = FX::FXFont::Bold;
  // FOX counts font sizes in tenths of a point, so this makes the total one point larger: 90
  // becomes 100.
  description.size += 10;
  sumFont = new FX::FXFont(app, description);
  sum->setFont(sumFont);
  sum->setBackColor(app->getSelbackColor());
  sum->setTextColor(app->getSelforeColor());

  // Made after the rows docked to the bottom, so that the table fills the space they leave.
  FX::FXHorizontalFrame* sunken =
      new FX::FXHorizontalFrame(frame, FX::FRAME_SUNKEN | FX::FRAME_THICK | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0,
                                0, 0, 0, 0, 0, 0);
  table = new QuickIncomingInvoiceTable(sunken, &document, this, ID_TABLE,
                                        FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y | FX::TABLE_COL_SIZABLE);
  table->setTableSize(0, QuickIncomingInvoiceTable::COLUMNS);
  for (int column = 0; column < QuickIncomingInvoiceTable::COLUMNS; column++) {
    table->setColumnText(column, translate(HEADINGS[column]));
    table->setColumnWidth(column, WIDTHS[column]);
    table->setColumnCellJustify(column, FX::FXTableItem::LEFT | FX::FXTableItem::CENTER_Y);
  }
  table->setColumnLoader(QuickIncomingInvoiceTable::NAME, new PSSItemLoader(db, -1));
  table->setColumnLoaderCharNum(QuickIncomingInvoiceTable::NAME,
                                EditorRules::catalogueSearchMinimum(app->settings ? app->settings->catalogueCount : 0));
  table->loadProductGroupItems(db);

  TobrelSettings* settings = app->settings;
  // Without settings the year is 0 and the proposed reference begins with "0000/".
  document.reference = QuickIntake::proposedReference(db, settings ? settings->year : 0);
  Partner* seller = new Partner(partnerId);
  seller->load(db);
  // The document holds its parties by pointer, so the old partner is deleted before the new one
  // takes its place; the buyer below is replaced in the same way.
  delete document.seller;
  document.seller = seller;
  // When loading yields no name, the one passed by the caller stands in.
  if (seller->name.empty() && !partnerName.empty()) seller->name = partnerName;
  Partner* owner = new Partner(settings ? settings->getOwnerId() : 0);
  owner->load(db);
  delete document.buyer;
  document.buyer = owner;
  // The document stays open while it is edited. QuickIntake::store() moves it to INCOMING and puts
  // this status back if the store fails.
  document.setStatus(Invoice::OPEN_INCOMING);
  document.setPayment(seller->payment);
  document.init(db);
  document.loadInvoice(db);
}

// The label does not own the font it was given, so the window deletes it.
IncomingProductWindow::~IncomingProductWindow() { delete sumFont; }

FX::FXString IncomingProductWindow::sumText() {
  return FX::FXStringFormat("%s %s", document.value.round(2).toString().text(), document.currency.text());
}

long IncomingProductWindow::onUpdSum(FX::FXObject* sender, FX::FXSelector, void*) {
  FX::FXLabel* label = static_cast<FX::FXLabel*>(sender);
  const FX::FXString text = sumText();
  // This runs with the GUI updates, so the label is touched only when the text differs.
  if (label->getText() != text) label->setText(text);
  return 1;
}

// Refills the line from the catalogue record behind the name cell. The record is one string of
// tab-separated fields; without a record each field reads as empty and each number as 0, which
// leaves the line as a typed name with no catalogue item. The source, group name, unit and VAT
// rate of an earlier choice are overwritten too, so they cannot linger under the new name.
void IncomingProductWindow::changeName(int row) {
  InvoiceItem* line = document.items[row];
  const DBTableDataItem* cell = tableRecord(table->getItem(row, QuickIncomingInvoiceTable::NAME));
  const FX::FXString record = cell ? cell->record : FX::FXString();
  const FX::FXString key = record.section('\t', KEY_FIELD);
  // The key is one digit for the type followed by the id: "057" gives type 0 and id 57. An empty
  // key gives type 0 and id 0, and the store makes a new product for a named line with id 0.
  line->itemType = InvoiceItem::ITEM_TYPE(key.empty() ? 0 : key[0] - '0');
  line->catalogueId = key.length() > 1 ? int(strtol(key.text() + 1, nullptr, 10)) : 0;
  line->sourceType = InvoiceItem::SOURCE_ENTERED;
  line->groupName.clear();
  line->clearMiscData();
  line->setName(table->getItemText(row, QuickIncomingInvoiceTable::NAME));
  line->setMeasurement(record.section('\t', UNIT_NAME_FIELD));
  line->setMeasurementId(int(strtol(record.section('\t', UNIT_ID_FIELD).text(), nullptr, 10)));
  // A catalogue item keeps its own rate; a typed name takes the window's on OK.
  const int vatId = int(strtol(record.section('\t', VAT_ID_FIELD).text(), nullptr, 10));
  // A rate that the chooser does not list becomes 0, and the store gives the window's rate to a
  // line whose rate id is below 1.
  const FX::FXint vatIndex = vatCombo->getItemIndexByDataValue(vatId);
  line->setVatId(vatIndex >= 0 ? vatId : 0);
  line->setVATName(vatIndex >= 0 ? vatCombo->getItemText(vatIndex) : FX::FXString());
  line->novat = document.novat;
  line->calculate();
  // The catalogue price as the other numbers show, "100" rather than "100.0".
  const FX::FXString price = record.section('\t', PRICE_FIELD);
  // FALSE keeps the table from reporting this as an edit, which would lead back into onChange().
  table->setItemText(row, QuickIncomingInvoiceTable::SALE_PRICE,
                     price.empty() ? price : FXExt::FXDecimal(price, 4).toString(), FALSE);
  // Only products have groups of their own.
  const bool product = line->itemType == InvoiceItem::ITEM_PRODUCT && line->catalogueId > 0;
  // The -1 set here, like the -1 of a product without a group, leads to no membership, since the
  // store adds one only for ids above 0.
  table->setGroup(row, product ? table->loadProductGroupForProduct(line->catalogueId) : -1);
}

// Finds the edited cell by the table's current row and column. Text that does not read as a number
// leaves the line at its last good value, and unreadableCell() refuses the OK until the cell is
// corrected; an emptied cell counts as 0.
long IncomingProductWindow::onChange(FX::FXObject*, FX::FXSelector, void*) {
  const FX::FXint row = table->getCurrentRow();
  const FX::FXint column = table->getCurrentColumn();
  if (row >= 0 && row < document.items.no()) {
    InvoiceItem* line = document.items[row];
    FXExt::FXDecimal number;
    const FX::FXString text = table->getItemText(row, column);
    switch (column) {
      case QuickIncomingInvoiceTable::QUANTITY:
        if (QuickIntake::readNumber(text, number)) line->setQuantity(number);
        break;
      case QuickIncomingInvoiceTable::PURCHASE_PRICE:
        if (QuickIntake::readNumber(text, number)) {
          // The base price is set first because the item price on the next line is taken from it.
          line->basePrice = number;
          line->setItemPrice(line->getBasePriceInCurrency());
        }
        break;
      case QuickIncomingInvoiceTable::NAME:
        changeName(row);
        break;
      default:
        break;
    }
    document.calculate();
  }
  // Shows the new total at once instead of waiting for the next GUI update.
  sum->setText(sumText());
  return 1;
}

FX::FXString IncomingProductWindow::unreadableCell() const {
  for (FX::FXint row = 0; row < table->getNumRows(); row++) {
    for (int column : {int(QuickIncomingInvoiceTable::QUANTITY), int(QuickIncomingInvoiceTable::PURCHASE_PRICE),
                       int(QuickIncomingInvoiceTable::SALE_PRICE)}) {
      FXExt::FXDecimal number;
      const FX::FXString text = table->getItemText(row, column);
      // An empty cell passes, because readNumber() takes it as 0.
      if (QuickIntake::readNumber(text, number)) continue;
      // The message counts rows from 1, so index 2 is named as row 3, and the quoted text is cut
      // to 40 bytes to keep the box small.
      return FX::FXStringFormat(translate("A(z) %d. sor „%s” oszlopában nem szám áll, vagy túl nagy: %s"), row + 1,
                                translate(HEADINGS[column]), text.left(40).text());
    }
  }
  return FX::FXString();
}

long IncomingProductWindow::onCmdButtonOk(FX::FXObject*, FX::FXSelector, void*) {
  // Ends a cell edit that is still open, so that its text is in the table and its line before the
  // checks and the store read them.
  table->acceptInput(TRUE);
  // Lines and new products without them could not be found by unit or VAT rate.
  FX::FXString refused;
  if (unitCombo->getCurrentItem() < 0 || vatCombo->getCurrentItem() < 0)
    refused = translate("Válasszon mennyiségi egységet és ÁFA-kulcsot a bevételezéshez.");
  else
    refused = unreadableCell();
  if (!refused.empty()) {
    FXExt::FXPrompt::error(this, FX::MBOX_OK, translate("Termék bevételezése"), "%s", refused.text());
    return 1;
  }
  std::vector<IntakeRow> rows;
  // Each table row gets an entry, blank ones included, because the store matches rows[i] with line
  // i of the document; skipping one would give later products the wrong price and group.
  for (FX::FXint row = 0; row < table->getNumRows(); row++) {
    IntakeRow intake;
    // The result can be ignored: unreadableCell() has already read the same cell, and an empty one
    // gives 0.
    QuickIntake::readNumber(table->getItemText(row, QuickIncomingInvoiceTable::SALE_PRICE), intake.salePrice);
    intake.groupId = table->getGroup(row);
    rows.push_back(intake);
  }
  const IntakeChoice unit = {measureId, CatalogueChoosers::currentText(unitCombo)};
  const IntakeChoice vat = {vatRateId, CatalogueChoosers::currentText(vatCombo)};
  Tobrel* app = static_cast<Tobrel*>(getApp());
  const FX::FXString currency = app->settings ? app->settings->Currency->getValue() : FX::FXString("HUF");
  FX::FXString failure;
  bool stored;
  {
    // The block takes the wait cursor away before an error box can open.
    FXExt::FXWaitCursor waiting(getApp());
    stored = QuickIntake::store(app->getDB(), document, rows, unit, vat, currency, failure);
  }
  if (!stored) {
    // By now the store has put the lines' catalogue ids and the status back, so OK can be pressed
    // again.
    FXExt::FXPrompt::error(this, FX::MBOX_OK, translate("Termék bevételezése"), "%s",
                           (failure + "\n" + translate("Semmi sem került mentésre; az ablak nyitva marad.")).text());
    return 1;
  }
  close(TRUE);
  return 1;
}

// QuickIntake::store() is called only from OK, so closing here drops what was typed.
long IncomingProductWindow::onCmdButtonCancel(FX::FXObject*, FX::FXSelector, void*) {
  close(TRUE);
  return 1;
}

}
}
}
}
