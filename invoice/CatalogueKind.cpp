/*
 * Finds the table word first by the entity's own class, then, for an invoice line, by its item
 * type. A null entity fails every cast and so gives the empty text, as do other item types.
 */
#include "CatalogueKind.h"

#include "InvoiceItem.h"
#include "Product.h"
#include "Service.h"
#include "Suite.h"

namespace Korvane {

FX::FXString catalogueKindOf(const Entity* entity) {
  if (dynamic_cast<const Product*>(entity)) return "product";
  if (dynamic_cast<const Service*>(entity)) return "service";
  if (dynamic_cast<const Suite*>(entity)) return "suite";
  if (const InvoiceItem* line = dynamic_cast<const InvoiceItem*>(entity)) {
    switch (line->itemType) {
      case InvoiceItem::ITEM_PRODUCT: return "product";
      case InvoiceItem::ITEM_SERVICE: return "service";
      case InvoiceItem::ITEM_SUITE: return "suite";
      default: break;
    }
  }
  return FX::FXString();
}

}
