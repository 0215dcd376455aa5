#include "WebShopTables.h"

#include "Model.h"

namespace Korvane {
namespace Plugin {
namespace WebShop {
namespace Model {

using Korvane::Model::Column;

namespace {

// One finished request run: its entity kind, local start and the shop's time.
const Korvane::Model::ColumnDeclaration STATE[] = {
  {"entity", Column::TEXT},
  {"syncts", Column::TIMESTAMP},
  {"remotets", Column::TIMESTAMP},
};

// The shop's id of a catalogue item (only products are ever filed).
const Korvane::Model::ColumnDeclaration PRODUCT[] = {
  {"webshopid", Column::TEXT},
  {"t_product_1", Column::INTEGER, 1, "t_product", 1, "", Column::DELETE_CASCADE},
  {"t_suite_1", Column::INTEGER, 1, "t_suite", 1, "", Column::DELETE_CASCADE},
  {"t_service_1", Column::INTEGER, 1, "t_service", 1, "", Column::DELETE_CASCADE},
};

// The shop's id of an imported order.
const Korvane::Model::ColumnDeclaration INVOICE[] = {
  {"webshopid", Column::TEXT},
  {"t_invoice_1", Column::INTEGER, 1, "t_invoice", 0, "", Column::DELETE_CASCADE},
};

// The shop's id of an order's line; declared only.
const Korvane::Model::ColumnDeclaration INVOICE_ITEM[] = {
  {"webshopid", Column::TEXT},
  {"t_invoiceitem_1", Column::INTEGER, 1, "t_invoiceitem", 0, "", Column::DELETE_CASCADE},
};

}

void init(TobrelDatabase* db) {
  Korvane::Model::Schema schema;
  new Korvane::Model::DeclaredTable(&schema, "t_webshopstate", STATE);
  new Korvane::Model::DeclaredTable(&schema, "t_webshopproduct", PRODUCT);
  new Korvane::Model::DeclaredTable(&schema, "t_webshopinvoice", INVOICE);
  new Korvane::Model::DeclaredTable(&schema, "t_webshopinvoiceitem", INVOICE_ITEM);
  schema.syncWithIndexes(db);
}

}
}
}
}
