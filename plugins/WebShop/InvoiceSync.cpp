/*
 * Downloads orders, parses them and stores them in one database transaction. The constructor runs
 * the whole sequence: a GET limited by the time kept from the last run, the parse of a 200 answer,
 * then saveInvoices, which also writes the new history row. That row has to commit together with
 * the orders, because its remote time decides what the next GET asks for. Duplicates are filtered
 * by shop id, and documents in a status the shop may not deliver are skipped and reported without
 * stopping the rest.
 */
#include "InvoiceSync.h"

#include "DBTransaction.h"
#include "ErrorListOfMessage.h"
#include "FXCURL.h"
#include "FXPrompt.h"
#include "Invoice.h"
#include "Invoice1Parser.h"
#include "Message.h"
#include "Partner.h"
#include "Statement.h"
#include "SteppingTokenSession.h"
#include "Tobrel.h"
#include "TobrelDatabase.h"
#include "WebShopId.h"
#include "WebShopTexts.h"

#include <memory>
#include <new>

namespace Korvane {
namespace Plugin {
namespace WebShop {
namespace API {

namespace {

// The documents of an answer: the reader's, deleted with it; the partners belong to them.
struct ReadOrders {
  FX::FXObjectListOf<Invoice> documents;
  FX::FXObjectListOf<Partner> partners;
  // Runs on the early return after a broken answer too, and covers the documents that saveInvoices
  // skips or refuses, since that method never deletes any.
  ~ReadOrders() {
    for (FX::FXint i = 0; i < documents.no(); i++) delete documents[i];
  }
};

}

InvoiceSync::InvoiceSync(SteppingTokenSession* session, FX::FXProgressDialog* progress)
    : SteppingTokenRequest(session, progress, "Order") {
  if (!supported()) return;
  Tobrel* app = session->getApp();
  sendMessage(translate("Megrendelések letöltése"), 0, 0);
  FX::FXStringDict headers;
  const FX::FXString since = getLastSyncRemoteTS();
  // This is the Date header kept from the last recorded answer, so it follows the shop's clock and
  // not this machine's. Without a kept time the header is left out and the request is
  // unconditional.
  if (!since.empty()) headers.insert("If-Modified-Since", since.text());
  std::unique_ptr<FX::FXCURL> answer(http_get("orders/", "", "", &headers));
  sendMessage(translate("Megrendelések beolvasása"), 33, 0);
  const FX::FXint answered = status();
  ReadOrders read;
  if (answered == 200) {
    const FX::FXString body = answer->getBuffer();
    bool wellFormed = false;
    try {
      // The length is passed along so that a NUL byte inside the body does not cut the text short
      // before the parser sees it.
      wellFormed = parseInvoice(std::string(body.text(), static_cast<std::size_t>(body.length())), &read.documents,
                                &read.partners, app);
    } catch (const XMLHelper::ParserException&) {
    } catch (const std::bad_alloc&) {
    }
    if (!wellFormed) {
      // What the reader made of a broken answer may be an order cut short: none is saved, and the
      // next download asks for the same orders again.
      session->log("Order", "The answer is not well-formed XML; nothing was saved");
      FXExt::FXPrompt::error(app, FX::MBOX_OK, translate("Megrendelések letöltése"), "%s",
                             translate("A webáruház válasza nem olvasható, egyetlen megrendelés sem került mentésre."));
      return;
    }
  }
  sendMessage(FX::FXStringFormat(translate("%d db megrendelés elmentése"), read.documents.no()), 66, 0);
  // Only an answer that says where the shop stands moves the history on.
  if (answered == 200 || answered == 304) saveInvoices(read.documents, read.partners, answer->getResponseHeader("Date"));
  sendMessage(translate("Megrendelések feldolgozása kész"), 100, 0);
}

bool InvoiceSync::isForEditing(const Invoice* document) {
  const FX::FXint status = document->status;
  if (status == Invoice::PRODUCT_ISSUE || document->isStatusClosed()) return false;
  // The hundreds give the kind and the rest the number: 312 splits into 3 and 12 and passes this
  // test, while 300 (number 0), 350 (number 50) and 712 (kind 7) are refused.
  const FX::FXint kind = status / 100, number = status % 100;
  return kind >= 1 && kind <= 6 && number >= 1 && number < 50;
}

FX::FXString InvoiceSync::shopIdOf(const Invoice* document) {
  const Entity::WebShopId* id = Entity::WebShopId::of(document);
  return id ? id->webshopId : FX::FXString();
}

bool InvoiceSync::isImported(const FX::FXString& shopId, bool& failed) const {
  Statement select(session->getApp()->getDB(), "select count(*) from t_webshopinvoice where webshopid=%id");
  select.setString("id", shopId);
  // The fallback 0 alone would make a failed query look like a new order, so the caller has to
  // look at failed as well as at the result.
  return select.queryInt(0, &failed) > 0;
}

bool InvoiceSync::saveInvoices(FX::FXObjectListOf<Invoice>& documents, FX::FXObjectListOf<Partner>& partners,
                               const FX::FXchar* remote) {
  Tobrel* app = session->getApp();
  TobrelDatabase* db = app->getDB();
  std::unique_ptr<DBTransaction> unit(db->tx(""));
  bool stored = unit->isStarted();
  FX::FXStringDict seen;
  FX::FXString refused;
  for (FX::FXint i = 0; stored && i < documents.no(); i++) {
    Invoice* document = documents[i];
    const FX::FXString shopId = shopIdOf(document);
    if (!shopId.empty()) {
      bool failed = false;
      // Each order once: one already imported, or met earlier in this answer, is left.
      const bool known = seen.find(shopId.text()) || isImported(shopId, failed);
      if (failed) stored = false;
      // A failed lookup has already cleared stored, so this continue ends the loop and leads to
      // the rollback; a known order just moves on to the next one.
      if (known || failed) continue;
      // Noted before the status check, so an order refused below and repeated in the same answer
      // is reported once.
      seen.insert(shopId.text(), "1");
    }
    if (!isForEditing(document)) {
      session->log("Order", FX::FXStringFormat("Not saved, status %d: %s", static_cast<int>(document->status),
                                               shopId.text()));
      refused += (refused.empty() ? "" : ", ") + (shopId.empty() ? FX::FXString("?") : shopId);
      continue;
    }
    Partner* partner = document->ownerIsSeller ? document->buyer : document->seller;
    // Only a partner that came with this answer is written; a document pointing to any other
    // partner, or to none, is stored without touching partner data.
    if (partner && partners.find(partner) >= 0) {
      partner->payment = document->payment;
      bool failed = false;
      partner->detectId(db, &failed);
      if (partner->getId() > 0) {
        // The partner already exists under the detected id, so its stored record is loaded and
        // merged in before the store below writes over it.
        std::unique_ptr<Partner> kept(new Partner(partner->getId()));
        kept->load(db);
        partner->merge(kept.get());
      }
      partner->buyer = 1;
      // A failed id detection counts as a failed store: going on could add a second record for a
      // partner that is already there.
      stored = !failed && partner->store(db);
    }
    if (!stored) break;
    ErrorListOfMessage errors;
    document->detectIds(db, errors, "WebShop");
    // Unresolved references do not stop an order.
    for (FX::FXint k = 0; k < errors.no(); k++) delete errors[k];
    // The entries were deleted just above, so the list must not keep their pointers until its own
    // destructor runs.
    errors.clear();
    document->bindTranslator(app);
    document->calculate();
    stored = document->store(db);
  }
  // The order matters: the history row is written inside the unit and only after every order went
  // through, so a rollback takes it back too and the next download starts from the old time.
  stored = stored && saveLastRun(remote) && unit->commit();
  if (!stored) {
    if (!unit->isRolledBack()) unit->rollback();
    FXExt::FXPrompt::error(app, FX::MBOX_OK, translate("Megrendelések letöltése"), "%s",
                           translate("A megrendeléseket nem sikerült menteni, egyik sem került mentésre."));
    return false;
  }
  if (!refused.empty())
    FXExt::FXPrompt::warning(app, FX::MBOX_OK, translate("Megrendelések letöltése"),
                             translate("Ezek a megrendelések nem szerkesztés alatti bizonylatként érkeztek, ezért nem "
                                       "kerültek mentésre: %s"),
                             refused.text());
  return true;
}

}
}
}
}
