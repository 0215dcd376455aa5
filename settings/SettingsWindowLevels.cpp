/*
 * Translates between the stored message lists and one level per message row. loadLevels builds the
 * rows and asks levelOf for each code; saveLevels has writeLevels turn the rows back into lists
 * and puts these into the settings object. Each list is a text with a comma after every code, the
 * same form toggleAutoRepair edits.
 */
#include "SettingsWindow.h"

#include "FXPortableSetting.h"
#include "Tobrel.h"
#include "TobrelSettings.h"

#include <libintl.h>

namespace Korvane {

SettingsWindow::MessageData::MessageData(const FX::FXString& code, const FX::FXString& text, int level)
    : code(code), text(text), level(level) {}

SettingsWindow::MessageData::~MessageData() {}

void SettingsWindow::buildLevelRows(MessageLevels& rows) {
  static const char* const messages[][2] = {
    {"TO_TAXNR", "A(z) %s adószáma nem helyes!"},
    {"TO_BANKACCOUNT", "A(z) vevő  bankszámlaszáma nem helyes!"},
    {"TO_NO_BANKACCOUNT", "A(z) vevő bankszámlaszáma üres!"},
    {"ZERO_QUANTITY", "A tételek listája 0 mennyiséget tartalmaz a(z) %d. sorban!"},
    {"MUCH_ITEM", "A tételek listája készleten felül tartalmaz terméket a(z) %d. sorban!\n   - %s: összesen igényelt: "
                  "%.1lf aktuális készlet: %.1lf"},
    {"CREATEDATECOMPILANCE_DIFFERENCE", "A Teljesítési határidő dátuma ( \"%s\" ) és a Kiállítás dátuma ( \"%s\" ) "
                                        "\nközötti különbség meghaladja a 15 napot! ( legkorábbi dátum: "
                                        "\"%04d.%02d.%02d\" )"},
    {"NEGATIVE_ERROR", "A számla végösszege negatív!"},
    {"NEW_ITEM", "A tételek listája új tételt tartalmaz a(z) %d. sorban!"},
  };
  // The table keeps the untranslated texts, and gettext looks them up each time rows are built.
  // Rows are added behind those already in the list.
  for (const auto& message : messages) rows.append(new MessageData(message[0], gettext(message[1])));
}

SettingsWindow::AutoRepairTexts SettingsWindow::autoRepairTexts() {
  return {
    {"DEADLINE_WARNING", gettext("A kiválasztott fizetési mód, valamint a kiállítás dátuma miatt szükség lehet a "
                                 "fizetési határidő átállítására\n\"%s\" dátumról \"%s\" dátumra.")},
    {"CREATEDATE_WARNING", gettext("A Kiállítás dátuma eltér az aktuális dátumtól, ezért szükség lehet a kiállítási "
                                   "dátum átállítására\n\"%s\" dátumról \"%s\" dátumra.")},
    {"COMPILANCE_WARNING", gettext("A Teljesítési határidő dátumának az eredeti számlán szereplő\nTeljesítési "
                                   "határidő dátumával azonosnak kell lennie!")},
  };
}

int SettingsWindow::levelOf(const FX::FXString& code, const FX::FXString& drop, const FX::FXString& warnings,
                            const FX::FXString& errors) {
  // This is a plain substring search, so no adjustable code may be contained in another; the eight
  // in buildLevelRows meet this.
  if (drop.find(code) >= 0) return 0;
  if (warnings.find(code) >= 0) return 2;
  if (errors.find(code) >= 0) return 3;
  return -1;
}

void SettingsWindow::writeLevels(const MessageLevels& rows, FX::FXString& drop, FX::FXString& warnings,
                                 FX::FXString& errors) {
  drop = FX::FXString();
  warnings = FX::FXString();
  errors = FX::FXString();
  for (FX::FXint i = 0; i < rows.no(); i++) {
    FX::FXString* list = nullptr;
    if (rows[i]->level == 0) list = &drop;
    else if (rows[i]->level == 2) list = &warnings;
    else if (rows[i]->level == 3) list = &errors;
    // Levels 0, -1 and 2 on the first three rows give drop "TO_TAXNR," and warnings
    // "TO_NO_BANKACCOUNT,", with nothing for the second row.
    if (list) list->append(rows[i]->code + ",");
  }
}

FX::FXString SettingsWindow::toggleAutoRepair(const FX::FXString& list, const FX::FXString& code, bool ticked) {
  const FX::FXString entry = code + ",";
  FX::FXString result(list);
  // Ticking appends without looking for an earlier entry, which is why unticking has to remove all
  // of them. Unticking DEADLINE_WARNING in "DEADLINE_WARNING,CREATEDATE_WARNING," leaves
  // "CREATEDATE_WARNING,".
  if (ticked) return result.append(entry);
  return result.substitute(entry, "", TRUE);
}

void SettingsWindow::loadLevels() {
  TobrelSettings* settings = application()->settings;
  // The rows are appended, so levels has to be empty here or the messages would appear twice.
  buildLevelRows(levels);
  for (FX::FXint i = 0; i < levels.no(); i++) {
    levels[i]->level = levelOf(levels[i]->code, settings->DropMessages->getValue(),
                               settings->WarningMessages->getValue(), settings->ErrorMessages->getValue());
  }
}

void SettingsWindow::saveLevels() {
  TobrelSettings* settings = application()->settings;
  FX::FXString drop, warnings, errors;
  writeLevels(levels, drop, warnings, errors);
  settings->DropMessages->setValue(drop);
  settings->WarningMessages->setValue(warnings);
  settings->ErrorMessages->setValue(errors);
}

}
