/*
 * Decides which VAT exemption and VAT key each invoice line carries, from the document's exemption
 * mode, the kind of item and the buyer. setItemsNovat() walks the lines: setItemNovat() sets the
 * exemption and in some cases the key, then repairUndueNovat() swaps a key that the mode does not
 * justify for the catalogue item's own rate. The order matters, as the second step judges the key
 * left by the first. Both change keys through setVAT(), which keeps name, rate and id together.
 */
#include "Invoice.h"

#include "WatchedAnswers.h"
#include "Partner.h"
#include "Statement.h"

namespace Korvane {

namespace {

const char* const KEY_KBME = "KBMÉ";
const char* const KEY_THK = "THK";
const char* const KEY_FA = "FA";
const char* const DEFAULT_KEY = "27%";

bool isBuyerInEU(TobrelDatabase* db, const Partner* buyer) {
  Statement select(db, "select iseu from t_country where t_country_id=%cid;");
  select.setInt("cid", Invoice::detectCountry(buyer->countryname, db));
  // A country that is not found counts as outside the EU.
  return select.queryInt(0) != 0;
}

bool isVat46Service(TobrelDatabase* db, int serviceId) {
  Statement select(db, "select vat46 from t_service where t_service_id=%itemid;");
  select.setInt("itemid", serviceId);
  return select.queryInt(0) == 1;
}

}

FX::FXString Invoice::detectVAT2Item(InvoiceItem* line, TobrelDatabase* db) {
  const char* sql = nullptr;
  switch (line->itemType) {
    case InvoiceItem::ITEM_PRODUCT:
      sql = "select r.name from t_product p join t_vatrate r on p.t_vatrate_1=r.t_vatrate_id where t_product_id=%prid;";
      break;
    case InvoiceItem::ITEM_SERVICE:
      sql = "select r.name from t_service s join t_vatrate r on s.t_vatrate_1=r.t_vatrate_id where t_service_id=%prid;";
      break;
    case InvoiceItem::ITEM_SUITE:
      sql = "select r.name from t_suite s join t_vatrate r on s.t_vatrate_1=r.t_vatrate_id where t_suite_id=%prid;";
      break;
    default: break;
  }
  // Lines without a catalogue item have no rate to look up and get the default key.
  if (!sql || line->catalogueId < 1) return DEFAULT_KEY;
  Statement select(db, sql);
  select.setInt("prid", line->catalogueId);
  return select.queryString(DEFAULT_KEY, true);
}

int Invoice::vatRateId(TobrelDatabase* db, const FX::FXString& key, bool* failed) {
  thread_local WatchedAnswers<FX::FXString, int> ids({"t_vatrate"});
  return ids.of(db, key, failed, [&](bool* lookupFailed) {
    // The name is matched without regard to case, as given or with a percent sign added, so "27"
    // finds "27%". No match gives -1.
    Statement select(db,
                     "select t_vatrate_id from t_vatrate where lower( name )=lower( %vatvalue ) or lower( name )=lower( "
                     "%vatpct );");
    select.setString("vatvalue", key);
    select.setString("vatpct", key + "%");
    return select.queryInt(-1, lookupFailed);
  });
}

void Invoice::setVAT(InvoiceItem* line, const FX::FXString& key, TobrelDatabase* db) {
  line->setVATName(key);
  line->setVATRate(getVatRate2Name(key));
  line->setVatId(vatRateId(db, key));
}

int Invoice::setItemNovat(InvoiceItem* line, TobrelDatabase* db) {
  if (novat == NOVAT_SUBJECTIVE) {
    line->novat = InvoiceItem::NOVAT_AM;
    return InvoiceItem::NOVAT_AM;
  }
  // Clears a leftover subjective exemption, which would otherwise survive the branch below that
  // returns 0 without setting the field.
  if (line->novat == InvoiceItem::NOVAT_AM) line->novat = novat;
  switch (novat) {
    case NOVAT_NORMAL:
      if (line->itemType != InvoiceItem::ITEM_SERVICE || isBuyerInEU(db, buyer)) {
        line->novat = InvoiceItem::NOVAT_NORMAL;
        return InvoiceItem::NOVAT_NORMAL;
      }
      // A service to a buyer outside the EU falls outside the territorial scope.
      if (line->catalogueId >= 1 && (!buyer->taxnr.empty() || isVat46Service(db, line->catalogueId))) {
        line->novat = InvoiceItem::NOVAT_THK;
        setVAT(line, KEY_THK, db);
        return InvoiceItem::NOVAT_THK;
      }
      return 0;
    case NOVAT_INTRA_COMMUNITY:
      if (line->itemType == InvoiceItem::ITEM_PRODUCT) {
        line->novat = InvoiceItem::NOVAT_KBME;
        setVAT(line, KEY_KBME, db);
        return InvoiceItem::NOVAT_KBME;
      }
      if (line->itemType == InvoiceItem::ITEM_SERVICE) {
        line->novat = InvoiceItem::NOVAT_THK;
        setVAT(line, KEY_THK, db);
        return InvoiceItem::NOVAT_THK;
      }
      line->novat = InvoiceItem::NOVAT_NORMAL;
      return InvoiceItem::NOVAT_NORMAL;
    case NOVAT_REVERSE_CHARGE:
      line->novat = InvoiceItem::NOVAT_FA;
      return InvoiceItem::NOVAT_FA;
    default:
      line->novat = InvoiceItem::NOVAT_NORMAL;
      return InvoiceItem::NOVAT_NORMAL;
  }
}

void Invoice::repairUndueNovat(InvoiceItem* line, TobrelDatabase* db) {
  const FX::FXString key = line->getVATName(true);
  bool undue = false;
  if (key == KEY_KBME) undue = novat != NOVAT_INTRA_COMMUNITY;
  else if (key == KEY_THK) undue = novat != NOVAT_INTRA_COMMUNITY && buyer->countrycode == "HU";
  else if (key == KEY_FA) undue = novat != NOVAT_REVERSE_CHARGE;
  if (undue) setVAT(line, detectVAT2Item(line, db), db);
}

void Invoice::setItemsNovat(TobrelDatabase* db) {
  for (FX::FXint i = 0; i < items.no(); i++) {
    setItemNovat(items[i], db);
    repairUndueNovat(items[i], db);
  }
}

}
