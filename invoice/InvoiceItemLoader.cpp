/*
 * Turns the rows of the line query into InvoiceItem objects, cell by cell. Column 0 opens a line
 * in current, column 23 moves it to items, so cells must arrive in order and match the select list
 * in Invoice::loadInvoiceItems.
 */
#include "InvoiceItemLoader.h"

#include "FXDecimal.h"
#include "Invoice.h"
#include "InvoiceItem.h"

namespace Korvane {

namespace {

FXExt::FXDecimal decimal(const char* text) { return FXExt::FXDecimal(text, 4); }

}

InvoiceItemLoader::InvoiceItemLoader(Invoice* document) : document(document), current(nullptr), count(0) {}

InvoiceItemLoader::~InvoiceItemLoader() { delete current; }

int InvoiceItemLoader::processValue(int column, const char*, const char* cell) {
  const char* value = cell ? cell : "";
  if (column == 0) {
    delete current;
    current = new InvoiceItem(document);
    current->setId(FX::FXIntVal(value));
    // Stays when no service, product or suite is referenced; loadInvoiceItems later turns it into
    // ITEM_NONE for entered lines.
    current->itemType = InvoiceItem::ITEM_ADVANCE;
    return 0;
  }
  if (!current) return 0;
  InvoiceItem& line = *current;
  switch (column) {
    case 1:
    case 2:
    case 12:
      // An empty reference must not overwrite the type set by another column.
      if (*value) {
        line.itemType = column == 1 ? InvoiceItem::ITEM_SERVICE : column == 2 ? InvoiceItem::ITEM_PRODUCT : InvoiceItem::ITEM_SUITE;
        line.catalogueId = FX::FXIntVal(value);
      }
      break;
    case 3: line.name = value; break;
    case 4: line.itemPrice = decimal(value); break;
    case 5: line.quantity = decimal(value); break;
    case 6: line.measurement = value; break;
    case 7: line.vtsz = value; break;
    case 8: line.vatName = value; break;
    case 9: line.value = decimal(value); break;
    case 10: line.vatValue = decimal(value); break;
    case 11: line.grossValue = decimal(value); break;
    case 13: line.measurementId = FX::FXIntVal(value); break;
    case 14: line.vatId = FX::FXIntVal(value); break;
    case 15: line.basePrice = decimal(value); break;
    case 16: line.invoiceItem = FX::FXIntVal(value); break;
    case 17: line.groupName = value; break;
    case 18: line.itemComment = value; break;
    case 19: line.priceType = InvoiceItem::ITEM_PRICE_TYPE(FX::FXIntVal(value)); break;
    case 20: line.novat = FX::FXIntVal(value); break;
    case 21: line.basePriceCurrency = value; break;
    case 22: line.origPrice = decimal(value); break;
    // The last column completes the line. Clearing current keeps the destructor and the next row
    // from deleting a line that items now holds.
    case 23:
      line.origCurrency = value;
      items.append(current);
      current = nullptr;
      count++;
      break;
    default: break;
  }
  return 0;
}

}
