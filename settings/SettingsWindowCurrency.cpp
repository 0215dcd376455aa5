/*
 * Moves the catalogue's prices to a new home currency when the settings dialog is closed with OK.
 * changeHomeCurrency compares the currency remembered at opening with the one now in the settings
 * object, asks the user, and calls refreshPrices to convert the records. Wherever it stops short,
 * it writes the old currency back into the setting. refreshPrices reports success when it finds
 * nothing it can convert, so the new currency then stays with the prices untouched.
 */
#include "SettingsWindow.h"

#include "Currency.h"
#include "DBTransaction.h"
#include "FXPortableSetting.h"
#include "FXPrompt.h"
#include "Statement.h"
#include "Tobrel.h"
#include "TobrelDatabase.h"
#include "TobrelSettings.h"

#include <libintl.h>
#include <memory>

namespace Korvane {

namespace {

// The rate is computed inside each statement, so that it reaches the prices
// at the engine's full precision.
const char* const RATE = "(select c1.rate/c2.rate from t_currency c1, t_currency c2 where c1.name=%from and "
                         "c2.name=%to)";

// Each statement picks its rows by the old currency id and gives them the new id along with the
// new price, so records priced in other currencies stay as they are. With a rate of 400 for `from`
// and 1 for `to`, a price of 2.5 becomes 1000. A missing cost counts as 0.
const char* const conversions[] = {
  "update t_product set price=round(price*%rate,2), t_currency_1=%tocid where t_currency_1=%fromcid;",
  "update t_service set price=round(price*%rate,2), cost=round(coalesce(cost,0)*%rate,2), t_currency_1=%tocid "
  "where t_currency_1=%fromcid;",
  "update t_suite set price=round(price*%rate,2), cost=round(coalesce(cost,0)*%rate,2) , t_currency_1=%tocid "
  "where t_currency_1=%fromcid;",
};

}

int SettingsWindow::getCurrencyId(TobrelDatabase* db, const FX::FXString& name) {
  return Currency::idOfCode(db, name, -1);
}

bool SettingsWindow::refreshPrices(TobrelDatabase* db, const FX::FXString& from, const FX::FXString& to,
                                   FX::FXString* error) {
  const int fromId = getCurrencyId(db, from);
  const int toId = getCurrencyId(db, to);
  Statement rate(db, FX::FXString("select ") + RATE + ";");
  rate.setString("from", from);
  rate.setString("to", to);
  // Written as a negated comparison so that a rate that is not a number also ends here, before a
  // transaction is opened.
  if (!(rate.queryDouble(-1) > 0) || fromId <= 0 || toId <= 0) return true;

  std::unique_ptr<DBTransaction> transaction(db->tx(""));
  FX::FXString failure;
  if (!transaction->isStarted()) failure = gettext("az adatbázis nem kezdett tranzakciót");
  for (const char* conversion : conversions) {
    if (!failure.empty()) break;
    // The rate text has to go in before the parameters are set, because it brings %from and %to
    // with it.
    Statement update(db, FX::FXString(conversion).substitute("%rate", RATE));
    update.setString("from", from);
    update.setString("to", to);
    update.setInt("tocid", toId);
    update.setInt("fromcid", fromId);
    FX::FXString statementError;
    if (db->runScript(update.getStatementSQL(), true, statementError) != 0) failure = statementError;
  }
  // A refused commit counts as a failure like a refused statement, and both lead to the rollback
  // below.
  if (failure.empty() && !transaction->commit()) failure = gettext("az adatbázis nem fogadta el a módosításokat");
  if (failure.empty()) return true;
  transaction->rollback();
  if (error) *error = failure;
  return false;
}

void SettingsWindow::changeHomeCurrency() {
  Tobrel* app = application();
  FXExt::FXPortableStringSetting* currency = app->settings->Currency;
  const FX::FXString from = homeCurrencyAtOpen;
  const FX::FXString to = currency->getValue();
  const char* caption = gettext("Alapértelmezett pénznem megváltoztatása");
  if (getCurrencyId(app->getDB(), to) < 0) {
    FXExt::FXPrompt::error(this, FX::MBOX_OK, caption,
                           gettext("A(z) \"%s\" pénznem nem szerepel a pénznemek között, ezért nem lehet "
                                   "alapértelmezett pénznem.\nAz alapértelmezett pénznem \"%s\" marad."),
                           to.text(), from.text());
    // The dialog's control has already put the new name into the setting, so it must be put back
    // explicitly.
    currency->setValue(from);
    return;
  }
  const FX::FXuint answer = FXExt::FXPrompt::question(
      this, FX::MBOX_OK_CANCEL, caption,
      gettext("Biztosan meg kívánja változtatni az alapértelmezett pénznemet %s-ról %s-ra?\n\nOK           : a "
              "termékek, szolgáltatások, szettek netto egységára a beállított árfolyamok alapján átváltásra kerül a "
              "rendszerben\nMégsem  : az alapértelmezett pénznem változatlan marad, a többi beállítás rögzítésre "
              "kerül"),
      from.text(), to.text());
  if (answer != FX::MBOX_CLICKED_OK) {
    currency->setValue(from);
    return;
  }
  FX::FXString error;
  if (!refreshPrices(app->getDB(), from, to, &error)) {
    FXExt::FXPrompt::error(this, FX::MBOX_OK, caption,
                           gettext("Az árak átváltása nem sikerült, az alapértelmezett pénznem \"%s\" marad.\n"
                                   "Az adatbázis hibaüzenete: %s"),
                           from.text(), error.text());
    currency->setValue(from);
  }
}

}
