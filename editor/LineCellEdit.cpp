/*
 * Carries one edited table cell over to the invoice line behind it. apply picks the line, or
 * creates one for the row just past the last, and runs the chain of stages belonging to the edited
 * column. The stages talk to each other through the cells: nameStage writes the catalogue values
 * into the row, and the later stages read them back from there. A new line joins the invoice only
 * after its chain has run, and the plug-in hooks, if there are any, frame the work.
 */
#include "LineCellEdit.h"

#include "CheckRoutines.h"
#include "EditorCalculation.h"
#include "EntityPluginProxy.h"
#include "Invoice.h"

#include <vector>

namespace Korvane {

namespace {

// The fields of a catalogue record of the name column.
enum { KIND_AND_ID, NAME_FIELD, DESCRIPTION, UNIT_ID = 7, PRICE_FIELD = 8, VAT_ID = 9, VTSZ_FIELD = 11, CURRENCY = 12,
       PRODUCT_NR = 13 };

// Record fields are separated by tabs and counted from 0.
FX::FXString field(const FX::FXString& record, int index) {
  return record.section('\t', index);
}

FXExt::FXDecimal decimalOf(const FX::FXString& text) {
  return FXExt::FXDecimal(text, 4);
}

}

LineCells::~LineCells() {}

LineCellEdit::LineCellEdit(Invoice* invoice, TobrelDatabase* db, const Plugin::EntityPluginProxy* hooks,
                           bool printDescription, bool printProductNr)
    : invoice(invoice), db(db), hooks(hooks), printDescription(printDescription), printProductNr(printProductNr) {}

bool LineCellEdit::apply(LineCells& cells, int row, int column) {
  // A row equal to the number of lines is valid: it is the empty row where a new line begins.
  if (invoice->isStatusClosed() || row < 0 || row > invoice->items.no()) return false;
  // The stages that follow each edited column, in order.
  enum Stage { NAME_STAGE, QUANTITY_STAGE, PRICE_STAGE, VAT_STAGE, UNIT_STAGE, VTSZ_STAGE, GROSS_STAGE };
  // Indexed by the column enum, so the order here must match it: NAME first, GROSS last. NET and
  // VAT_VALUE have empty chains because both are results and not input. A new column needs its
  // entry at the same position.
  static const std::vector<Stage> chains[] = {
    {NAME_STAGE, QUANTITY_STAGE, PRICE_STAGE, VAT_STAGE, UNIT_STAGE, VTSZ_STAGE},
    {PRICE_STAGE, VAT_STAGE, UNIT_STAGE, VTSZ_STAGE},
    {QUANTITY_STAGE, PRICE_STAGE, VAT_STAGE, UNIT_STAGE, VTSZ_STAGE},
    {UNIT_STAGE, VTSZ_STAGE},
    {VTSZ_STAGE},
    {VAT_STAGE, UNIT_STAGE, VTSZ_STAGE},
    {},
    {},
    {GROSS_STAGE},
  };
  const bool fresh = row == invoice->items.no();
  InvoiceItem* line = fresh ? new InvoiceItem(invoice) : invoice->items[row];
  if (fresh && hooks) hooks->beforeLoad(line);
  // For a column without a chain no stage runs, but a new line is still added below and the
  // afterLoad hook still called.
  if (column >= 0 && column < int(sizeof chains / sizeof *chains)) {
    for (Stage stage : chains[column]) {
      switch (stage) {
        case NAME_STAGE: nameStage(cells, line); break;
        case QUANTITY_STAGE: quantityStage(cells, line); break;
        case PRICE_STAGE: priceStage(cells, line, column == PRICE); break;
        case VAT_STAGE: vatStage(cells, line); break;
        case UNIT_STAGE: unitStage(cells, line); break;
        case VTSZ_STAGE: vtszStage(cells, line); break;
        case GROSS_STAGE: grossStage(cells, line); break;
      }
    }
  }
  // The new line is added even when a stage refused its text; it then keeps the value it had
  // before that stage.
  if (fresh) {
    invoice->addInvoiceItem(line);
    invoice->calculate();
  }
  if (hooks) hooks->afterLoad(line);
  return true;
}

void LineCellEdit::nameStage(LineCells& cells, InvoiceItem* line) {
  const FX::FXString record = cells.chosenRecord();
  // A typed name cuts the tie to the catalogue but leaves price, unit and VAT as they are; the
  // later stages take those from the cells.
  if (record.empty()) {
    line->itemType = InvoiceItem::ITEM_NONE;
    line->catalogueId = 0;
    line->setName(cells.text(NAME));
    cells.setNewItem(true);
    return;
  }
  const FX::FXString kindAndId = field(record, KIND_AND_ID);
  // The first character is the item type and the rest the id: "1482" gives type 1 and id 482.
  line->itemType = InvoiceItem::ITEM_TYPE(FX::FXIntVal(kindAndId.left(1)));
  line->catalogueId = FX::FXIntVal(kindAndId.mid(1, kindAndId.length()));
  line->sourceType = InvoiceItem::SOURCE_ENTERED;
  line->groupName = FX::FXString();
  line->clearMiscData();
  line->setName(cells.text(NAME));

  cells.setText(VTSZ, field(record, VTSZ_FIELD));
  line->setVtsz(cells.text(VTSZ));

  const int unitId = FX::FXIntVal(field(record, UNIT_ID));
  cells.selectId(UNIT, unitId);
  line->setMeasurement(cells.text(UNIT));
  line->setMeasurementId(unitId);

  const int vatId = FX::FXIntVal(field(record, VAT_ID));
  cells.selectId(VAT, vatId);
  invoice->setItemNovat(line, db);
  invoice->repairUndueNovat(line, db);
  // The document's VAT rules have just run and may have given the line another key than the
  // catalogue's. In that case the line's key wins, and the catalogue id only fills in for a
  // missing one. The cell must end up showing the final key, because vatStage reads it back later
  // in the same chain.
  if (line->getVATName(true) != cells.text(VAT)) {
    if (line->vatId <= 0) line->setVatId(vatId);
    cells.selectId(VAT, line->vatId);
  } else {
    line->setVATName(cells.text(VAT));
    line->setVatId(vatId);
    line->setVATRate(invoice->getVatRate2Name(line->getVATName(true)));
  }

  // Base price and currency have to be set before getBasePriceInCurrency is asked for the item
  // price. The same pair is kept as the original price, which later price changes leave alone.
  line->basePrice = decimalOf(field(record, PRICE_FIELD));
  line->basePriceCurrency = field(record, CURRENCY);
  line->setItemPrice(line->getBasePriceInCurrency());
  line->origPrice = line->basePrice;
  line->origCurrency = line->basePriceCurrency;
  // priceStage runs later in this chain and checks this cell, so it needs a valid number by then.
  cells.setText(PRICE, EditorCalculation::shownValue(line->itemPrice));

  FX::FXString comment;
  // The description takes precedence; the product number is used only when descriptions are not
  // printed.
  if (printDescription)
    comment = field(record, DESCRIPTION);
  else if (printProductNr)
    comment = field(record, PRODUCT_NR);
  comment.substitute('\r', '\n');
  line->itemComment = comment;
  cells.setNote(comment);

  line->setInvoiceItem(-1);
  line->calculate();
  cells.setNewItem(false);
}

void LineCellEdit::quantityStage(LineCells& cells, InvoiceItem* line) {
  const FX::FXString typed = cells.text(QUANTITY);
  FXExt::FXDecimal quantity = decimalOf(Invoice::unformatNumber(typed));
  // A number too long for a decimal is refused like a text that is none.
  if (!CheckRoutines::checkDouble(typed) || quantity.noValue) {
    // Refused input changes nothing on the line; the cell goes back to the quantity the line still
    // has.
    cells.setText(QUANTITY, EditorCalculation::shownValue(line->quantity));
    return;
  }
  // A limit of -1 means none. Otherwise the quantity is cut down to it: with a limit of 5, a typed
  // 8 becomes 5 in the line and in the cell.
  const FXExt::FXDecimal noLimit(-1, 0, 4);
  if (line->quantityLimit != noLimit && quantity > line->quantityLimit) {
    quantity = line->quantityLimit;
    cells.setText(QUANTITY, EditorCalculation::shownValue(quantity));
  }
  line->setQuantity(quantity);
  line->calculate();
}

// Runs after name and quantity edits too, but with `edited` false it only checks the cell and
// recalculates. Without that distinction, changing a quantity would fix the price against the
// providers.
void LineCellEdit::priceStage(LineCells& cells, InvoiceItem* line, bool edited) {
  const FX::FXString typed = Invoice::unformatNumber(cells.text(PRICE));
  FXExt::FXDecimal price = decimalOf(typed);
  if (!CheckRoutines::checkDouble(typed) || price.noValue) {
    cells.setText(PRICE, EditorCalculation::shownValue(line->itemPrice));
    return;
  }
  if (edited && line->repriceable) {
    // Entering the price the line already has opens it to the price providers again; any other
    // value fixes it.
    if (price == line->itemPrice) {
      line->priceType = InvoiceItem::PRICE_FOLLOWS_CATALOGUE;
    } else {
      line->priceType = InvoiceItem::PRICE_FIXED;
      const FXExt::FXDecimal zero(0, 0, 4);
      const FXExt::FXDecimal negate(-1, 0, 4);
      // The sign of an advance line depends on the document, whatever sign was typed: positive
      // where the advance itself is invoiced, negative where it is deducted. A typed 400 is stored
      // as -400 on an ordinary invoice.
      if (line->sourceType == InvoiceItem::SOURCE_ADVANCE) {
        if (invoice->status == Invoice::OPEN_ADVANCE || invoice->status == Invoice::OPEN_ADVANCE_REQUEST) {
          if (price < zero) price = price * negate;
        } else {
          if (price > zero) price = price * negate;
          // No deduction larger than the advance it comes from.
          if (price < line->basePrice) price = line->basePrice;
        }
      }
      line->setItemPrice(price);
      line->basePrice = price;
      line->basePriceCurrency = invoice->currency;
    }
  }
  line->calculate();
}

void LineCellEdit::vatStage(LineCells& cells, InvoiceItem* line) {
  line->setVATName(cells.text(VAT));
  // The rate is looked up by the name the line now has, so the name must be set first.
  line->setVATRate(invoice->getVatRate2Name(line->getVATName(true)));
  line->setVatId(cells.selectedId(VAT));
  invoice->repairUndueNovat(line, db);
  line->calculate();
}

void LineCellEdit::unitStage(LineCells& cells, InvoiceItem* line) {
  line->setMeasurement(cells.text(UNIT));
  line->setMeasurementId(cells.selectedId(UNIT));
  line->calculate();
}

void LineCellEdit::vtszStage(LineCells& cells, InvoiceItem* line) {
  // An unchanged code skips the recalculation; this stage closes most chains and often has nothing
  // to do.
  if (cells.text(VTSZ) == line->vtsz) return;
  line->setVtsz(cells.text(VTSZ));
  line->calculate();
}

// Works back from the gross value to the unit price. With gross 254, a VAT rate of 0.27 and
// quantity 2, net is 254 / 1.27 = 200 and the price 100. The price is then fixed, so that the
// providers don't replace it.
void LineCellEdit::grossStage(LineCells& cells, InvoiceItem* line) {
  const FXExt::FXDecimal gross = decimalOf(Invoice::unformatNumber(cells.text(GROSS)));
  const FXExt::FXDecimal zero(0, 0, 4);
  // A zero quantity would divide by zero below, and an unchanged gross value must not fix the
  // price.
  if (gross.noValue || gross == line->grossValue || line->quantity == zero) return;
  const FXExt::FXDecimal net = gross / (FXExt::FXDecimal(1, 0, 4) + line->vatRate);
  const FXExt::FXDecimal price = net / line->quantity;
  line->setItemPrice(price);
  line->basePrice = price;
  line->setGrossValue(gross);
  line->priceType = InvoiceItem::PRICE_FIXED;
  line->calculate();
}

}
