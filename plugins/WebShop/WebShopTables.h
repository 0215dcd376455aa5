#ifndef KORVANE_PLUGIN_WEBSHOP_WEBSHOPTABLES_H
#define KORVANE_PLUGIN_WEBSHOP_WEBSHOPTABLES_H

#include "Model.h"

class TobrelDatabase;

namespace Korvane {
namespace Plugin {
namespace WebShop {
namespace Model {

// One finished request run: its entity kind, local start and the shop's time.
class WebShopState : public Korvane::Model::Table {
  FXDECLARE(WebShopState)
protected:
  WebShopState() {}

public:
  explicit WebShopState(Korvane::Model::Schema* schema);
  void init() override;
};

// The shop's id of a catalogue item.
class WebShopProduct : public Korvane::Model::Table {
  FXDECLARE(WebShopProduct)
protected:
  WebShopProduct() {}

public:
  explicit WebShopProduct(Korvane::Model::Schema* schema);
  void init() override;
};

// The shop's id of an imported order.
class WebShopInvoice : public Korvane::Model::Table {
  FXDECLARE(WebShopInvoice)
protected:
  WebShopInvoice() {}

public:
  explicit WebShopInvoice(Korvane::Model::Schema* schema);
  void init() override;
};

// The shop's id of an order line; kept for the shop, not written here.
class WebShopInvoiceItem : public Korvane::Model::Table {
  FXDECLARE(WebShopInvoiceItem)
protected:
  WebShopInvoiceItem() {}

public:
  explicit WebShopInvoiceItem(Korvane::Model::Schema* schema);
  void init() override;
};

// Creates what the database lacks of the four tables.
void init(TobrelDatabase* db);

}
}
}
}

#endif
