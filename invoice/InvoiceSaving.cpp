/*
 * Writes an invoice document with its lines and dependent rows to the SQLite database, deletes
 * documents, and turns a loaded one into a reversal draft. For a save, store() opens a
 * transaction, takes a SavedState snapshot and calls saveDocumentRow(), which resolves look-ups,
 * creates the row if needed, updates it, reads the reference back, saves the lines and, when the
 * status changed, runs the follow-ups. Steps report failure as false, and store() then rolls back
 * and restores the snapshot, so memory and database stay in step. remove() has the same shape,
 * with cleanAfter() clearing drafts that lost their purpose.
 */
#include "Invoice.h"

#include "DBTransaction.h"
#include "DocumentClock.h"
#include "EntityPluginProxy.h"
#include "Partner.h"
#include "Statement.h"
#include "TobrelDatabase.h"
#include "TobrelSettings.h"

#include <sqlite3.h>

#include <memory>
#include <string>

namespace Korvane {

namespace {

// The statuses that the schema's triggers act on: numbering on issue and
// the return of a revoked delivery note's lines.
bool statusFiresTriggers(int status) {
  // A status listed here has to reach the row through the update in saveDocumentRow(). One left
  // out of the list is written by the insert of a new document, and the update then omits the
  // column.
  switch (status) {
    case Invoice::INVOICE:
    case Invoice::STORNO:
    case Invoice::CORRECTION:
    case Invoice::ADVANCE:
    case Invoice::REVOKED_DELIVERY:
      return true;
    default:
      return false;
  }
}

// Reduces the SQLite result code to a bool for statements whose rows are not wanted, so that
// callers can stop at the first failure.
bool ran(Statement& statement) { return statement.execute(nullptr, true) == SQLITE_OK; }

// The text of a one-column query's last non-NULL cell.
class SingleText : public DataBaseValueLoader {
public:
  FX::FXString text;
  bool found = false;
  int processValue(int, const char*, const char* value) override {
    // A NULL cell changes nothing, so found tells a stored empty string from no value at all.
    if (value) {
      text = value;
      found = true;
    }
    return 0;
  }
};

// Binds the columns of one party, where side is the prefix of the parameter names: "from" and
// "zip" give fromzip. The update statement has to name its parameters by the same pattern, and
// partner must not be null.
void bindPartner(Statement& update, const char* side, const Partner* partner, int placeTypeId, int countryId) {
  // Each name is taken by its call before the next one is made.
  std::string name(side);
  const size_t stem = name.size();
  const auto field = [&](const char* column) {
    // Cutting the buffer back to the prefix removes the previous column, so "fromname" shrinks to
    // "from" before "zip" is added.
    name.resize(stem);
    name.append(column);
    return BoundName(name.c_str());
  };
  update.setString(field("name"), partner->name);
  update.setString(field("zip"), partner->zip);
  update.setString(field("city"), partner->city);
  update.setString(field("placename"), partner->placename);
  // A negative id goes in as NULL instead of pointing at a row that does not exist. Zero is
  // accepted here and for the country, but not for the partner id below.
  if (placeTypeId < 0)
    update.setNULL(field("placetype"));
  else
    update.setInt(field("placetype"), placeTypeId);
  update.setString(field("housenumber"), partner->housenumber);
  update.setString(field("building"), partner->building);
  update.setString(field("stairway"), partner->stairway);
  update.setString(field("floor"), partner->floor);
  update.setString(field("door"), partner->door);
  update.setString(field("tax"), partner->taxnr);
  update.setString(field("eutax"), partner->eutaxnr);
  update.setString(field("account"), partner->bankaccount);
  if (partner->getId() < 1)
    update.setNULL(field("pid"));
  else
    update.setInt(field("pid"), partner->getId());
  if (countryId < 0)
    update.setNULL(field("country"));
  else
    update.setInt(field("country"), countryId);
}

}

// Records the identifiers and status fields that a save assigns on the document, and the id of
// each line in order. It has to be built before saveDocumentRow() touches them.
Invoice::SavedState::SavedState(Invoice& document)
    : document(document),
      id(document.getId()),
      serialNumber(document.serialNumber),
      reference(document.reference),
      isNew(document.isNew),
      paymentId(document.paymentId),
      currencyId(document.currencyId),
      storedStatus(document.storedStatus) {
  for (FX::FXint i = 0; i < document.items.no(); i++) lineIds.append(document.items[i]->getId());
}

// Without this, a retry after a rollback would find an id and a cleared isNew, skip the insert and
// update a row that was never kept.
void Invoice::SavedState::restore() {
  document.setId(id);
  document.serialNumber = serialNumber;
  document.reference = reference;
  document.isNew = isNew;
  document.paymentId = paymentId;
  document.currencyId = currencyId;
  document.storedStatus = storedStatus;
  // Ids go back by position. The double bound keeps the loop inside both arrays should a hook have
  // changed the number of lines during the save.
  for (FX::FXint i = 0; i < lineIds.no() && i < document.items.no(); i++) document.items[i]->setId(lineIds[i]);
}

// Drops the result, so a caller that has to know whether the document was stored calls store()
// instead.
void Invoice::save(TobrelDatabase* db) { store(db); }

// True means that the transaction was committed. After a false, the fields held in the snapshot
// are back at their earlier values and the same document can be saved again.
bool Invoice::store(TobrelDatabase* db) {
  std::unique_ptr<DBTransaction> unit(db->tx("invoice_save"));
  if (!unit->isStarted()) return false;
  SavedState before(*this);
  // The document's after-save hooks (stock among them) belong to the same
  // unit: one that refuses undoes the whole save.
  const Plugin::EntityPluginProxy* hooks = hooksOf(db);
  // The order of the conditions matters: the hooks run once the rows are written but before the
  // commit, so a refusal can still undo them. A failed commit falls through to the same clean-up.
  if (saveDocumentRow(db) && (!hooks || hooks->afterSave(this, true)) && unit->commit()) return true;
  // A failure further down may already have rolled the transaction back, and it must not be rolled
  // back twice.
  if (!unit->isRolledBack()) unit->rollback();
  before.restore();
  return false;
}

// Has to run inside the transaction of store(): a false can come after rows were written and
// fields changed, and nothing is undone here.
bool Invoice::saveDocumentRow(TobrelDatabase* db) {
  // Each look-up stops the save when its statement failed: the row would
  // be stored without it, or its row created a second time.
  bool failed = false;
  const int sellerPlaceType = detectPlaceType(seller->placetype, db, &failed);
  // Once one look-up has failed, the rest are skipped with -1. That -1 is not stored, because the
  // check below ends the save first.
  const int buyerPlaceType = failed ? -1 : detectPlaceType(buyer->placetype, db, &failed);
  const int sellerCountry = failed ? -1 : detectCountry(seller->countryname, db, &failed);
  const int buyerCountry = failed ? -1 : detectCountry(buyer->countryname, db, &failed);
  if (failed) return false;
  if (!payment.empty()) {
    if (paymentId < 1) {
      setPaymentId(db, &failed);
      if (failed) return false;
      // A new payment is created only when the look-up ran properly and found none. A delay still
      // unknown at -1 is passed on as 0.
      if (paymentId < 1) paymentId = insertPayment(payment, db, paymentDelay < 0 ? 0 : paymentDelay, &failed);
    }
    // A draft opened again has not looked its delay up yet.
    if (!failed && paymentDelay == -1) setPaymentDelay(db, &failed);
  }
  if (!failed && currencyId < 1 && !currency.empty()) currencyId = detectCurrency(currency, db, &failed);
  if (failed) return false;

  const Plugin::EntityPluginProxy* hooks = hooksOf(db);
  // The hook runs before the first write, so its changes to plain fields go into the row. Place
  // types and countries have been resolved by then and are not looked up again.
  if (hooks) hooks->beforeSave(this);
  // A document without an id is new even when it was never loaded. A new
  // one of a status that no trigger acts on gets it with its row, so that
  // the update below need not run the status triggers for nothing.
  bool statusStored = false;
  if (isNew || getId() < 1) {
    const int id = db->getNextSeqValue("t_invoice");
    if (id < 1) return false;
    setId(id);
    // The negated id serves as a distinct serial number until a real one is given: id 42 yields
    // -42, which cannot clash with a positive number.
    serialNumber = -getId();
    // A new delivery note gets its status with the insert. A new invoice is inserted without one
    // and receives it in the update, where the triggers see the change.
    statusStored = !statusFiresTriggers(status);
    Statement insert(db, statusStored ? "insert into t_invoice (t_invoice_id, t_invoicestatus_1) values (%id, %status);"
                                      : "insert into t_invoice (t_invoice_id) values (%id);");
    insert.setInt("id", getId());
    if (statusStored) insert.setInt("status", status);
    if (!ran(insert)) return false;
    isNew = false;
    // Follow-ups belong to the save that issues the document, not to a later one.
    storedStatus = -1;
  } else {
    // The old status is read from the database, not from memory. Saving an issued invoice a second
    // time therefore finds the same status and does not repeat its settlement or advance entries.
    storedStatus = getStatusForId(db, getId(), &failed);
    if (failed) return false;
  }
  TobrelSettings* settings = settingsOf(db);
  // One statement serves new and existing rows. The status clause is left out when the insert has
  // stored it, and the binding of the status further down must follow the same condition.
  Statement update(db,
                   FX::FXString("update t_invoice set year=%year, serialnumber=%serialnumber, reference=%reference, ") +
                   (statusStored ? "" : "t_invoicestatus_1=%status, ") +
                   "fromname=%fromname, fromzip=%fromzip, fromcity=%fromcity, "
                   "fromplacename=%fromplacename, t_placetype_1=%fromplacetype, fromhousenumber=%fromhousenumber, "
                   "frombuilding=%frombuilding, fromstairway=%fromstairway, fromfloor=%fromfloor, fromdoor=%fromdoor, "
                   "fromtax=%fromtax, fromeutax=%fromeutax, fromaccount=%fromaccount, t_partner_1=%frompid, "
                   "toname=%toname, tozip=%tozip, tocity=%tocity, toplacename=%toplacename, t_placetype_2=%toplacetype, "
                   "tohousenumber=%tohousenumber, tobuilding=%tobuilding, tostairway=%tostairway, tofloor=%tofloor, "
                   "todoor=%todoor, totax=%totax, toeutax=%toeutax, toaccount=%toaccount, t_partner_2=%topid, "
                   "created=%create, deadline=%deadline, compilance=%compilance, invoicecomment=%invoicecomment, "
                   "t_payment_1=%payment, t_currency_1=%currency, sumnetto=%value, sum=%rndgrossvalue, "
                   "t_roundtype_1=%roundType, t_invoice_1=%baseinvoice, novat=%novat, t_country_1=%fromcountry, "
                   "t_country_2=%tocountry, currencyrate=%currate, language=%language where t_invoice_id=%id;");
  update.setInt("id", getId());
  // The year from the settings takes precedence, and the document's own year is used only when
  // there are no settings.
  update.setInt("year", settings ? settings->year : year);
  update.setInt("serialnumber", serialNumber);
  // An advance invoice issued under its provisional reference takes the next number of the year.
  const FX::FXString provisional = provisionalPrefix();
  // The comparison with the stored status limits this to the save that issues the advance invoice,
  // so later saves keep its number. A reference that does not start with the provisional prefix is
  // kept as well.
  if (status == ADVANCE && storedStatus != ADVANCE &&
      (reference.empty() || reference.left(provisional.length()) == provisional))
    update.setNULL("reference");
  else
    update.setString("reference", reference);
  if (!statusStored) update.setInt("status", status);
  bindPartner(update, "from", seller, sellerPlaceType, sellerCountry);
  bindPartner(update, "to", buyer, buyerPlaceType, buyerCountry);
  update.setDate("create", created);
  update.setDate("deadline", deadline);
  update.setDate("compilance", compilance);
  update.setString("invoicecomment", comment);
  // The id counts only together with a name: clearing the payment name unlinks the payment even
  // while paymentId still holds the old id.
  if (paymentId > 0 && !payment.empty())
    update.setInt("payment", paymentId);
  else
    update.setNULL("payment");
  if (currencyId < 1)
    update.setNULL("currency");
  else
    update.setInt("currency", currencyId);
  update.setString("value", value.toString());
  // The sum column takes the payable amount, not grossValue, and the settlements in runFollowUps()
  // are booked with the same figure.
  update.setString("rndgrossvalue", payable.toString());
  update.setInt("roundType", roundType);
  if (baseInvoiceId < 1)
    update.setNULL("baseinvoice");
  else
    update.setInt("baseinvoice", baseInvoiceId);
  update.setInt("novat", novat);
  update.setString("currate", currencyRate.toString());
  const char* saveAs = translator->tr(nullptr, "__TRANSLATION-SAVE-AS__", nullptr);
  if (saveAs)
    update.setString("language", saveAs);
  else
    update.setNULL("language");
  if (!ran(update)) return false;

  // The stored reference can differ from the one in memory, since NULL may have been bound or a
  // trigger may have numbered the document. Reading it back brings memory in line, and a NULL cell
  // leaves the old text.
  Statement number(db, "select reference from t_invoice where t_invoice_id=%id");
  number.setInt("id", getId());
  SingleText stored;
  if (number.execute(&stored, true) != SQLITE_OK) return false;
  if (stored.found) reference = stored.text;
  // Lines point at the document by its id, so they are written after its row exists. The
  // follow-ups come later still, as they use the ids and links of the lines.
  if (!saveItems(db)) return false;
  return storedStatus == status || runFollowUps(db);
}

// Performs the one-time effects of reaching a status. A false from here makes store() undo the
// whole save.
bool Invoice::runFollowUps(TobrelDatabase* db) {
  // Exactly 0 counts as settled at once. A delay still unknown at -1 creates no settlement.
  const bool noDelay = paymentDelay == 0;
  switch (status) {
    case INVOICE:
      // With no delay and 10000 payable, a settlement of 10000 dated today is booked.
      if (noDelay && !insertSettlement(db, DocumentClock::today(), payable)) return false;
      return databaseFixesAfterInvoiceSave(db);
    case STORNO:
    case CORRECTION:
      return databaseFixesAfterInvoiceSave(db);
    case ADVANCE:
      // The advance balance opens with the value of the first line alone. The settlement that
      // follows is dated with compilance, not today, and is left out when settlementsByCaller is
      // set.
      if (items.no() > 0 && !insertAdvance(db, getId(), items[0]->value)) return false;
      return settlementsByCaller || insertSettlement(db, compilance, payable);
    case INCOMING:
      if (noDelay && !insertSettlement(db, DocumentClock::today(), payable)) return false;
      return databaseFixesAfterInvoiceSave(db) && databaseCleanAfterInvoiceSave(db);
    case INCOMING_DELIVERY:
    case PROFORMA:
    case PRODUCT_ISSUE:
      return !noDelay || insertSettlement(db, DocumentClock::today(), payable);
    default:
      return true;
  }
}

bool Invoice::saveItems(TobrelDatabase* db) {
  // The list is not emptied here, so a retry after a rollback deletes the same lines again.
  for (FX::FXint i = 0; i < deletedItemIds.no(); i++) {
    DeleteStatement erase(db, "t_invoiceitem");
    erase.setInt("t_invoiceitem_id", deletedItemIds[i]);
    if (!ran(erase)) return false;
  }
  const Plugin::EntityPluginProxy* hooks = hooksOf(db);
  for (FX::FXint i = 0; i < items.no(); i++) {
    InvoiceItem* line = items[i];
    // The hook sees a new line before it has an id.
    if (hooks) hooks->beforeSave(line);
    // A new line first gets a bare row with its id, so that the single update below can fill new
    // and existing lines alike.
    if (line->getId() < 1) {
      const int id = db->getNextSeqValue("t_invoiceitem");
      if (id < 1) return false;
      line->setId(id);
      Statement insert(db, "insert into t_invoiceitem (t_invoiceitem_id) values (%id);");
      insert.setInt("id", line->getId());
      if (!ran(insert)) return false;
    }
    UpdateStatement update(db, "t_invoiceitem", "t_invoiceitem_id=%t_invoiceitem_id;");
    update.setInt("t_invoiceitem_id", line->getId());
    const char* catalogueColumns[] = {"t_product_1", "t_suite_1", "t_service_1"};
    const InvoiceItem::ITEM_TYPE catalogueTypes[] = {InvoiceItem::ITEM_PRODUCT, InvoiceItem::ITEM_SUITE,
                                                     InvoiceItem::ITEM_SERVICE};
    // At most one of the three links is filled and the others are cleared, so a line changed from
    // product to service loses its old link. A service with catalogue id 7 stores NULL, NULL, 7.
    // Both arrays must keep the same order.
    for (int k = 0; k < 3; k++) {
      if (line->itemType == catalogueTypes[k])
        update.setInt(catalogueColumns[k], line->catalogueId);
      else
        update.setNULL(catalogueColumns[k]);
    }
    update.setInt("t_invoice_1", getId());
    update.setString("productname", line->name);
    update.setString("vtsz_szj", line->vtsz);
    update.setString("quantity", line->quantity.toString());
    update.setString("measurement", line->measurement);
    update.setString("itemprice", line->itemPrice.toString());
    update.setString("value", line->value.toString());
    update.setString("vatrate", line->vatName);
    update.setString("vatvalue", line->vatValue.toString());
    update.setString("grossvalue", line->grossValue.toString());
    update.setInt("t_measurement_1", line->measurementId);
    update.setInt("t_vatrate_1", line->vatId);
    // Below 1 means that the line was not taken from another document's line.
    // databaseFixesAfterInvoiceSave() skips lines by the same test.
    if (line->invoiceItem < 1)
      update.setNULL("t_invoiceitem_1");
    else
      update.setInt("t_invoiceitem_1", line->invoiceItem);
    update.setString("groupname", line->groupName);
    update.setString("itemcomment", line->itemComment);
    update.setInt("pricetype", line->priceType);
    update.setInt("novat", line->novat);
    if (!ran(update)) return false;
    if (hooks && !hooks->afterSave(line, true)) return false;
  }
  return true;
}

// Books the amount against this document, which must already have its id.
bool Invoice::insertSettlement(TobrelDatabase* db, const FX::FXString& date, FXExt::FXDecimal amount) const {
  Statement insert(db, "insert into t_settlement (date, amount, t_invoice_1) values (%date,%amount, %invoiceId);");
  insert.setDate("date", date);
  insert.setString("amount", amount.toString());
  insert.setInt("invoiceId", getId());
  return ran(insert);
}

bool Invoice::insertAdvance(TobrelDatabase* db, int invoiceId, FXExt::FXDecimal amount) {
  Statement insert(db, "insert into t_advance (t_invoice_1, value) values (%invoiceid, %val);");
  insert.setInt("invoiceid", invoiceId);
  insert.setString("val", amount.toString());
  return ran(insert);
}

// Finds the document that holds the given line and adds the signed amount to its balance: 50000
// and an amount of -20000 leave 30000. Returns that document's id, or -1 when the line is unknown
// or the look-up failed, and only the failed flag, which may be null, tells these apart.
int Invoice::saveAdvance(TobrelDatabase* db, int itemId, FXExt::FXDecimal amount, bool* failed) {
  Statement holder(db, "select t_invoice_1 from t_invoiceitem where t_invoiceitem_id=%itemid;");
  holder.setInt("itemid", itemId);
  bool lookupFailed = false;
  const int advanceId = holder.queryInt(-1, &lookupFailed);
  if (lookupFailed) {
    if (failed) *failed = true;
    return -1;
  }
  Statement update(db, "update t_advance set value=value+%val where t_invoice_1=%ret;");
  update.setString("val", amount.toString());
  update.setInt("ret", advanceId);
  if (!ran(update) && failed) *failed = true;
  return advanceId;
}

bool Invoice::deleteFromAdvance(TobrelDatabase* db, int invoiceId) {
  Statement erase(db, "delete from t_advance where t_invoice_1=%invoiceid;");
  erase.setInt("invoiceid", invoiceId);
  return ran(erase);
}

// Carries the effect of this document's lines over to the documents they came from. Advance lines
// adjust a balance straight away, while delivery-note lines are collected and then taken out of
// competing drafts.
bool Invoice::databaseFixesAfterInvoiceSave(TobrelDatabase* db) {
  bool failed = false;
  FX::FXArray<int> deliveryLines;
  for (FX::FXint i = 0; i < items.no(); i++) {
    const InvoiceItem* line = items[i];
    if (line->invoiceItem < 1) continue;
    if (line->sourceType == InvoiceItem::SOURCE_ADVANCE) saveAdvance(db, line->invoiceItem, line->value, &failed);
    if (failed) return false;
    if (line->sourceType == InvoiceItem::SOURCE_DELIVERY) deliveryLines.append(line->invoiceItem);
  }
  // Other drafts holding the same delivery-note line lose it while marked.
  const char* steps[] = {
    "update t_invoice set t_invoicestatus_1=t_invoicestatus_1+1000 where t_invoice_id in ( select t_invoice_1 from "
    "t_invoiceitem where t_invoiceitem_1=%delivid ) and t_invoicestatus_1 in (%open, %opcorrection, %opstorno, "
    "%incomingopen);",
    "delete from t_invoiceitem where t_invoiceitem_1=%delivid and t_invoice_1 in ( select t_invoice_id from t_invoice where "
    "t_invoicestatus_1 in ( %opmoddel, %corrpremoddel, %stornopremoddel,%incomeopmoddel ) );",
    "delete from t_invoice where t_invoice_id in (select  t_invoice_id from t_invoice i left join t_invoiceitem ii on "
    "ii.t_invoice_1=i.t_invoice_id where t_invoicestatus_1 in ( %opmoddel, %corrpremoddel, %stornopremoddel, "
    "%incomeopmoddel ) and ii.t_invoice_1 is null);",
    "update t_invoice set t_invoicestatus_1=t_invoicestatus_1-1000 where t_invoicestatus_1 in ( %opmoddel, %corrpremoddel, "
    "%stornopremoddel, %incomeopmoddel )",
  };
  for (FX::FXint i = 0; i < deliveryLines.no(); i++) {
    // The order is fixed: mark the drafts by adding 1000 to their status, delete their copy of the
    // line, delete marked drafts left without lines, then take the 1000 off the rest. A draft with
    // status 5 would stand at 1005 in between. The document being saved already has its issued
    // status stored, so the first step passes it by.
    for (const char* sql : steps) {
      Statement step(db, sql);
      step.setInt("delivid", deliveryLines[i]);
      step.setInt("open", OPEN_INVOICE);
      step.setInt("opcorrection", OPEN_CORRECTION);
      step.setInt("opstorno", OPEN_STORNO);
      step.setInt("incomingopen", OPEN_INCOMING);
      // These offsets must equal the 1000 written out in the statements, or marked drafts would
      // keep their shifted status.
      step.setInt("opmoddel", OPEN_INVOICE + 1000);
      step.setInt("corrpremoddel", OPEN_CORRECTION + 1000);
      step.setInt("stornopremoddel", OPEN_STORNO + 1000);
      step.setInt("incomeopmoddel", OPEN_INCOMING + 1000);
      if (!ran(step)) return false;
    }
  }
  // Reversing an advance invoice removes its whole balance row.
  if (status == STORNO && baseStatus == ADVANCE) return deleteFromAdvance(db, baseInvoiceId);
  return true;
}

bool Invoice::databaseCleanAfterInvoiceSave(TobrelDatabase* db) { return cleanAfter(db, false); }

// Clears open invoice drafts tied to a pro forma, which may be the base of this document or the
// document itself. With keepSiblingDrafts the other drafts of the same base survive.
bool Invoice::cleanAfter(TobrelDatabase* db, bool keepSiblingDrafts) {
  bool failed = false;
  // A base id of 0 stands for no base document and is looked up as -1.
  const int baseKind = getStatusForId(db, baseInvoiceId == 0 ? -1 : baseInvoiceId, &failed);
  if (failed) return false;
  if (baseKind == PROFORMA) {
    if (!keepSiblingDrafts) {
      Statement siblings(db, "delete from t_invoice where t_invoicestatus_1=%status and t_invoice_1=%baseid");
      siblings.setInt("status", OPEN_INVOICE);
      siblings.setInt("baseid", baseInvoiceId);
      if (!ran(siblings)) return false;
    }
    // Runs after the drafts are gone, so that their settlements count as orphans too. It covers
    // the whole table, including settlements with no document id.
    Statement orphans(db,
                      "delete from t_settlement where t_settlement_id in (select t_settlement_id from  t_settlement s left "
                      "join t_invoice on t_invoice_id=s.t_invoice_1 where t_invoice_id is null)");
    if (!ran(orphans)) return false;
  }
  if (status == PROFORMA) {
    Statement drafts(db, "delete from t_invoice where t_invoicestatus_1=%status and t_invoice_1=%id");
    drafts.setInt("status", OPEN_INVOICE);
    drafts.setInt("id", getId());
    if (!ran(drafts)) return false;
  }
  return true;
}

void Invoice::del(TobrelDatabase* db) { remove(db); }

bool Invoice::remove(TobrelDatabase* db) {
  std::unique_ptr<DBTransaction> unit(db->tx("invoice_delete"));
  if (!unit->isStarted()) return false;
  const Plugin::EntityPluginProxy* hooks = hooksOf(db);
  // A refusing hook ends the walk of the others, not the deletion.
  if (hooks) hooks->beforeDelete(this);
  // Only the row goes: the object keeps its status and base id, which cleanAfter() still reads
  // afterwards.
  DeleteStatement erase(db, "t_invoice");
  erase.setInt("t_invoice_id", getId());
  // Deleting one draft leaves the user's other drafts of the same pro forma alone.
  if (ran(erase) && cleanAfter(db, !isStatusClosed()) && unit->commit()) {
    // Runs after the commit, so unlike the after-save hook it has no say in the outcome.
    if (hooks) hooks->afterDelete(this);
    return true;
  }
  if (!unit->isRolledBack()) unit->rollback();
  return false;
}

// Turns this loaded document into an unsaved reversal draft of itself. The lines lose their ids,
// so saveItems() will insert new rows and leave the original lines alone.
void Invoice::repairStornoPrepareInvoice(TobrelDatabase* db, const FX::FXString& text) {
  status = OPEN_STORNO;
  loadInvoiceItems(db);
  for (FX::FXint i = 0; i < items.no(); i++) items[i]->setId(-1);
  fitItems2Status(db);
  // The template comes from a translation: its two "%s" are filled by hand,
  // so a stray conversion in it cannot read past the arguments.
  comment = tr("[%s] sorszámú számla stornózása.\n%s", nullptr);
  FX::FXint first = comment.find("%s");
  if (first >= 0) comment.replace(first, 2, reference);
  // The search resumes behind the inserted reference, so a "%s" inside it is not taken for the
  // second placeholder. With the first at position 1 and a reference of 8 characters, it goes on
  // from 9.
  FX::FXint second = first >= 0 ? comment.find("%s", first + reference.length()) : -1;
  if (second >= 0) comment.replace(second, 2, text);
  // Dropping the id makes the next save create a new row instead of overwriting the original
  // document.
  setId(-1);
  created = DocumentClock::today();
  status = OPEN_STORNO;
  isNew = true;
}

}
