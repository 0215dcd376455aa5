/*
 * Finds the products to upload, sends them in batches and stores the shop's answers. The
 * constructor runs two queries through the same processValue: the first walks the group tree into
 * groups, the second uses that list to fill products, with mode telling them apart. sendBatch then
 * loads, posts and saves one slice at a time and sends its stock afterwards. The history row that
 * limits the next run is written at the end, and only if no batch failed.
 */
#include "ProductSync.h"

#include "DBTransaction.h"
#include "FXCURL.h"
#include "FXPrompt.h"
#include "InventorySync.h"
#include "ProductParser.h"
#include "Statement.h"
#include "SteppingTokenSession.h"
#include "Tobrel.h"
#include "TobrelDatabase.h"
#include "WebShopTexts.h"
#include "XMLBuilder.h"

#include <cstdlib>
#include <memory>
#include <new>

namespace Korvane {
namespace Plugin {
namespace WebShop {
namespace API {

ProductSync::ProductSync(SteppingTokenSession* session, FX::FXProgressDialog* progress)
    : SteppingTokenRequest(session, progress, "Product"), mode(0), failed(false) {
  if (!supported()) return;
  TobrelDatabase* db = session->getApp()->getDB();
  sendMessage(translate("Termékek listájának leválogatása..."), 0, 0);
  Statement top(db, "select t_productgroup_id from t_productgroup where name=%name");
  top.setString("name", "Webáruház");
  // The execute call stands first so that failed is read after the walk, when nested queries may
  // have set it.
  failed = top.execute(this, 1) != 0 || failed;
  mode = 1;
  // A product counts as due when it was updated at or after the start of the last recorded run, or
  // when it has no row in t_webshopproduct, however old it is. The distinct keeps a product that
  // sits in several groups from being sent more than once.
  Statement select(db, "select distinct t_product_1 from t_productproductgroup join t_product on "
                       "t_product_1=t_product_id where t_productgroup_1 in %groups and (updated>=%ts or t_product_id "
                       "not in (select t_product_1 from t_webshopproduct))");
  select.setIn("groups", groups);
  select.setTimeStamp("ts", static_cast<long>(getLastSyncLocalTS()));
  if (failed || select.execute(this, 1) != 0) {
    session->log("Product", "The products could not be read; nothing was sent");
    FXExt::FXPrompt::error(session->getApp(), FX::MBOX_OK, translate("Webáruház kapcsolat"), "%s",
                           translate("A termékek nem olvashatók, nem kerültek elküldésre."));
    return;
  }
  FX::FXString remote;
  bool complete = true;
  if (products.no() > 0) {
    const bool withStock = session->isEntitySupported("Inventory");
    // The total matches the steps in sendBatch, which advances by the batch size twice, or four
    // times with stock: 1200 products with stock make 4800.
    sendMessage(translate("Termékek listájának elküldése..."), 0, (withStock ? 4 : 2) * products.no());
    for (FX::FXint from = 0; from < products.no(); from += BATCH) {
      // The last batch takes what is left: 1200 products go out as 500, 500 and 200.
      const FX::FXint count = products.no() - from < BATCH ? products.no() - from : BATCH;
      // A failed batch does not stop the later ones, but it keeps the run from being recorded, so
      // the next run selects by the old time again.
      if (!sendBatch(from, count, withStock, remote)) complete = false;
    }
  }
  // Reached with nothing to send as well: the run is then recorded with an empty remote time.
  if (complete) saveLastRun(remote.text());
}

int ProductSync::processValue(int column, const char* name, const char* value) {
  DataBaseValueLoader::processValue(column, name, value);
  if (!value) return 1;
  const FX::FXint id = std::atoi(value);
  if (mode == 1) {
    products.append(new Product(id));
    return 1;
  }
  // A group met again closes a loop: it is not walked twice.
  for (FX::FXint i = 0; i < groups.no(); i++)
    if (groups[i] == id) return 1;
  // Added before the descent, because the check above can only stop a loop if the group is already
  // listed when its children are read.
  groups.append(id);
  Statement children(session->getApp()->getDB(),
                     "select t_productgroup_id from t_productgroup where t_productgroup_1=%pgid");
  children.setInt("pgid", id);
  // The error is kept in the member since the outer queries do not see the result of this nested
  // one.
  if (children.execute(this, 1) != 0) failed = true;
  return 1;
}

bool ProductSync::saveAnswer(TobrelDatabase* db, ProductList& answered) {
  std::unique_ptr<DBTransaction> unit(db->tx(""));
  bool saved = unit->isStarted();
  // Stops at the first product that cannot be stored; the commit is then skipped and the rollback
  // drops the ones before it.
  for (FX::FXint i = 0; saved && i < answered.no(); i++) saved = answered[i]->store(db);
  saved = saved && unit->commit();
  if (!saved && unit->isStarted() && !unit->isRolledBack()) unit->rollback();
  return saved;
}

bool ProductSync::sendBatch(FX::FXint from, FX::FXint count, bool withStock, FX::FXString& remote) {
  Tobrel* app = session->getApp();
  TobrelDatabase* db = app->getDB();
  ProductList batch;
  FX::FXArray<FX::FXint> ids;
  for (FX::FXint i = from; i < from + count; i++) {
    // The products list carries bare ids; the full data is loaded into fresh objects for this
    // batch only, so memory use follows the batch and not the whole upload.
    batch.append(new Product(products[i]->getId()));
    ids.append(products[i]->getId());
  }
  batch.load(db);
  XMLBuilder::Document document;
  batch.toXml(app, document.createDocumentElement("Products"));
  sendMessage(translate("Termékek listájának elküldése..."), count, 0);
  std::unique_ptr<FX::FXCURL> answer(http_post("products/", document.getXML(), "text/xml", nullptr));
  // Kept from the first batch that got an HTTP status and a Date, and not replaced by later ones.
  // A request that failed in transport has status 0 and is passed over.
  if (remote.empty() && status() > 0) remote = answer->getResponseHeader("Date") ? answer->getResponseHeader("Date") : "";
  bool saved = false;
  if (status() == 200) {
    sendMessage(translate("Termékek listájára érkezett válasz feldolgozása..."), count, 0);
    ProductList read;
    const FX::FXString body = answer->getBuffer();
    bool wellFormed = false;
    {
      // The inner block ends the parser's life before the list it came from is stored.
      std::unique_ptr<ProductListParser> parser(read.getParser(app));
      try {
        wellFormed = XMLHelper::parseWithSAX(std::string(body.text(), static_cast<std::size_t>(body.length())),
                                             parser.get());
      } catch (const XMLHelper::ParserException&) {
      } catch (const std::bad_alloc&) {
      }
    }
    if (!wellFormed) {
      session->log("Product", "The shop's answer could not be read");
    } else if (!(saved = saveAnswer(db, read))) {
      session->log("Product", "The shop ids of the answer could not be saved; none was kept");
      FXExt::FXPrompt::error(app, FX::MBOX_OK, translate("Webáruház kapcsolat"), "%s",
                             translate("A webáruház által adott termékazonosítókat nem sikerült menteni, a termékek a "
                                       "következő szinkronizáláskor újra elküldésre kerülnek."));
    }
  }
  // Comes after saveAnswer because the stock query joins t_webshopproduct: products that have just
  // received their shop ids are then included. It runs even when the batch itself failed, and
  // without a progress dialog, as the steps are counted here.
  if (withStock) {
    sendMessage(translate("Készletinformációk küldése..."), count, 0);
    InventorySync stock(session, &ids, nullptr);
    sendMessage(translate("Készletinformációkra érkezett válasz feldolgozása..."), count, 0);
  }
  return saved;
}

}
}
}
}
