#include "WebShopTables.h"

namespace Korvane {
namespace Plugin {
namespace WebShop {
namespace Model {

using Korvane::Model::Column;

FXIMPLEMENT(WebShopState, Korvane::Model::Table, nullptr, 0)

WebShopState::WebShopState(Korvane::Model::Schema* schema) : Korvane::Model::Table(schema, "t_webshopstate") {}

void WebShopState::init() {
  addColumn("entity", Column::TEXT);
  addColumn("syncts", Column::TIMESTAMP);
  addColumn("remotets", Column::TIMESTAMP);
}

FXIMPLEMENT(WebShopProduct, Korvane::Model::Table, nullptr, 0)

WebShopProduct::WebShopProduct(Korvane::Model::Schema* schema) : Korvane::Model::Table(schema, "t_webshopproduct") {}

void WebShopProduct::init() {
  addColumn("webshopid", Column::TEXT);
  addReference("t_product_1", Column::INTEGER, 1, "t_product", 1, "", Column::DELETE_CASCADE);
  addReference("t_suite_1", Column::INTEGER, 1, "t_suite", 1, "", Column::DELETE_CASCADE);
  addReference("t_service_1", Column::INTEGER, 1, "t_service", 1, "", Column::DELETE_CASCADE);
}

FXIMPLEMENT(WebShopInvoice, Korvane::Model::Table, nullptr, 0)

WebShopInvoice::WebShopInvoice(Korvane::Model::Schema* schema) : Korvane::Model::Table(schema, "t_webshopinvoice") {}

void WebShopInvoice::init() {
  addColumn("webshopid", Column::TEXT);
  addReference("t_invoice_1", Column::INTEGER, 1, "t_invoice", 0, "", Column::DELETE_CASCADE);
}

FXIMPLEMENT(WebShopInvoiceItem, Korvane::Model::Table, nullptr, 0)

WebShopInvoiceItem::WebShopInvoiceItem(Korvane::Model::Schema* schema)
    : Korvane::Model::Table(schema, "t_webshopinvoiceitem") {}

void WebShopInvoiceItem::init() {
  addColumn("webshopid", Column::TEXT);
  addReference("t_invoiceitem_1", Column::INTEGER, 1, "t_invoiceitem", 0, "", Column::DELETE_CASCADE);
}

void init(TobrelDatabase* db) {
  Korvane::Model::Schema schema;
  new WebShopState(&schema);
  new WebShopProduct(&schema);
  new WebShopInvoice(&schema);
  new WebShopInvoiceItem(&schema);
  // A table created by a sync gets its indexes from the next one.
  schema.sync(db);
  schema.sync(db);
}

}
}
}
}
