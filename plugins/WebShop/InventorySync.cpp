/*
 * Builds the stock document from a joined query and posts it, all while the object is being
 * constructed. The query hands its values to processValue, which turns a row into one Product
 * element, so the document is complete once execute returns. A failed read is logged and ends the
 * run before the request.
 */
#include "InventorySync.h"

#include "FXCURL.h"
#include "Statement.h"
#include "SteppingTokenSession.h"
#include "Tobrel.h"

#include <memory>

namespace Korvane {
namespace Plugin {
namespace WebShop {
namespace API {

InventorySync::InventorySync(SteppingTokenSession* session, const FX::FXArray<FX::FXint>* ids,
                             FX::FXProgressDialog* progress)
    : SteppingTokenRequest(session, progress, "Inventory"), current(nullptr) {
  if (!supported()) return;
  document.addNamespace("inventory", NAMESPACE);
  document.createDocumentElement("Inventory", NAMESPACE);
  FX::FXString sql = "select webshopid, count from t_webshopproduct w join t_inventory i on w.t_product_1=i.t_product_1";
  if (ids) sql += " where i.t_product_1 in %ids";
  Statement select(session->getApp()->getDB(), sql);
  if (ids) select.setIn("ids", *ids);
  if (select.execute(this, 1) != 0) {
    session->log("Inventory", "The stock could not be read; nothing was sent");
    return;
  }
  std::unique_ptr<FX::FXCURL> answer(http_post("inventory/", document.getXML(), "text/xml", nullptr));
}

int InventorySync::processValue(int column, const char* name, const char* value) {
  DataBaseValueLoader::processValue(column, name, value);
  // Column 0 opens the element that column 1 finishes, so the id must stay first in the select: a
  // row 17, 4 gives WebShopId="17" and Count="4". A NULL count is sent as "0".
  if (column == 0) {
    current = document.getDocumentElement()->createElement("Product", NAMESPACE);
    current->setAttribute("WebShopId", value ? value : "");
  } else if (column == 1 && current) {
    current->setAttribute("Count", value ? value : "0");
    current = nullptr;
  }
  return 1;
}

}
}
}
}
