/*
 * Keeps three settings, a partner, a unit of measure and a VAT rate, and offers them to two menu
 * modules. init creates the settings and the modules, start reads the stored values again, and the
 * settings dialog edits them, writing on OK and reading back on cancel. The partner is one string
 * with id and name parted by a colon, which two static helpers take apart for the getters.
 * get_plugin hands the host a new container.
 */
#include "QuickUIContainer.h"

#include "CatalogueEditorSupport.h"
#include "DBComboBox.h"
#include "FXPortableSetting.h"
#include "FXSmartCombo.h"
#include "FilteredPartnerListLoader.h"
#include "LookupTables.h"
#include "PluginSettingsDialogBox.h"
#include "QuickUIIcons.h"
#include "QuickUIModules.h"
#include "QuickUITexts.h"
#include "Tobrel.h"
#include "TobrelSettings.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

namespace Korvane {
namespace Plugin {
namespace QuickUI {

namespace {

// All three values are stored under this name; with another one the values saved so far would no
// longer be found.
const char* const SECTION = "QuickUI";

}

FXIMPLEMENT_ABSTRACT(QuickUIContainer, IconPluginContainer, nullptr, 0)

QuickUIContainer::QuickUIContainer(Tobrel* app)
    : IconPluginContainer(app, DOMAIN, N_("Gyors termék kiadás/bevételezés"), "2012.03.02",
                          N_("Termékek kiadása, bevételezése számla kiállítása nélkül.\nHasznos, ha pénztárgépet is "
                             "használunk.\n"),
                          QuickUIIcons::icon_quickui) {}

int QuickUIContainer::init() {
  // The store owns its settings; it writes them all whenever it saves, so
  // each holds its stored value from the start.
  invoicingPartner = new FXExt::FXPortableStringSetting(app->settings, SECTION, "InvoicingPartner", "0:");
  defaultMeasure = new FXExt::FXPortableIntSetting(app->settings, SECTION, "DefaultMeasure", 0);
  defaultVAT = new FXExt::FXPortableIntSetting(app->settings, SECTION, "DefaultVAT", 0);
  readSettings();
  // The modules ask the container for the settings when their command runs, so a change made in
  // the dialog counts from the next command on.
  modules.append(new OutgoingProductModule(this));
  modules.append(new IncomingProductModule(this));
  return 1;
}

int QuickUIContainer::start() {
  readSettings();
  return 1;
}

// Needs init to have run, as the three pointers are used without a check.
void QuickUIContainer::readSettings() {
  invoicingPartner->readValue();
  defaultMeasure->readValue();
  defaultVAT->readValue();
}

long QuickUIContainer::onHasSettings(FX::FXObject*, FX::FXSelector, void*) { return 1; }

long QuickUIContainer::onSettings(FX::FXObject*, FX::FXSelector, void*) {
  // Before init there is nothing to edit; the message still counts as handled.
  if (!invoicingPartner) return 1;
  TobrelDatabase* db = app->getDB();
  UI::PluginSettingsDialogBox dialog(this, app);
  dialog.setWidth(600);
  FX::FXMatrix* grid =
      new FX::FXMatrix(dialog.contentFrame, 2, FX::MATRIX_BY_COLUMNS | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  // Through these targets the two combo boxes change the settings' values while the dialog is
  // still open. This method owns the targets.
  std::unique_ptr<FX::FXDataTarget> measureTarget(defaultMeasure->getDataTarget());
  std::unique_ptr<FX::FXDataTarget> vatTarget(defaultVAT->getDataTarget());

  new FX::FXLabel(grid, translate("A számlázandó partner:"), nullptr, FX::JUSTIFY_LEFT | FX::LAYOUT_CENTER_Y);
  FilteredPartnerListLoader partners(db);
  FXExt::FXSmartCombo* partner =
      new FXExt::FXSmartCombo(grid, &partners, nullptr, 0, FX::FRAME_SUNKEN | FX::FRAME_THICK | FX::LAYOUT_FILL_X |
                                                              FX::LAYOUT_FILL_COLUMN);
  // The partner has no data target, because its setting joins two fields; the combo is filled by
  // hand here and read back after OK.
  partner->setText(getPartnerName());
  partner->loadItems(false);
  partner->setSelectedItemId(FX::FXStringVal(getPartnerId()));

  new FX::FXLabel(grid, translate("Alapértelmezett mennyiségi egység:"), nullptr, FX::JUSTIFY_LEFT | FX::LAYOUT_CENTER_Y);
  DBComboBox* measure = new DBComboBox(grid, "t_measure_1", 20, measureTarget.get(), FX::FXDataTarget::ID_VALUE,
                                       FX::COMBOBOX_STATIC | FX::FRAME_SUNKEN | FX::FRAME_THICK | FX::LAYOUT_FILL_X);
  CatalogueChoosers::fill(measure, db, Measure::getMap);

  new FX::FXLabel(grid, translate("Alapértelmezett ÁFA-kulcs:"), nullptr, FX::JUSTIFY_LEFT | FX::LAYOUT_CENTER_Y);
  DBComboBox* vat = new DBComboBox(grid, "t_vatrate_1", 20, vatTarget.get(), FX::FXDataTarget::ID_VALUE,
                                   FX::COMBOBOX_STATIC | FX::FRAME_SUNKEN | FX::FRAME_THICK | FX::LAYOUT_FILL_X);
  CatalogueChoosers::fill(vat, db, VATRate::getMap);

  if (dialog.execute(FX::PLACEMENT_OWNER)) {
    const FX::FXString record = partner->getSelectedRecord();
    // No partner picked: an empty record, id 0 and no name.
    const int id = partnerIdOf(record.section('\t', 0) + ":");
    // The record's fields are parted by tabs, id first and name second: "12", tab, "Shop" is
    // stored as "12:Shop". The colon added above is needed because partnerIdOf gives 0 for a text
    // without one.
    invoicingPartner->setValue(FX::FXStringFormat("%d:%s", id, record.section('\t', 1).text()));
    invoicingPartner->writeValue();
    defaultMeasure->writeValue();
    defaultVAT->writeValue();
    savePluginSettings();
  } else {
    // Cancelled: the combo boxes may have changed the values already, so the stored ones replace
    // them.
    readSettings();
  }
  return 1;
}

int QuickUIContainer::getPartnerId() const { return invoicingPartner ? partnerIdOf(invoicingPartner->getValue()) : 0; }

FX::FXString QuickUIContainer::getPartnerName() const {
  return invoicingPartner ? partnerNameOf(invoicingPartner->getValue()) : FX::FXString();
}

int QuickUIContainer::getMeasurementId() const { return defaultMeasure ? defaultMeasure->getValue() : 0; }

int QuickUIContainer::getVatRateId() const { return defaultVAT ? defaultVAT->getValue() : 0; }

// "12:Shop" gives 12; ":Shop" gives 0, since strtol finds no digits; a bare "12" gives 0 as well.
int QuickUIContainer::partnerIdOf(const FX::FXString& setting) {
  const FX::FXint colon = setting.find(':');
  if (colon < 0) return 0;
  const FX::FXString number = setting.left(colon);
  // strtol reports an overflow through errno but does not clear it, so an ERANGE left by an
  // earlier call would turn a good id into 0.
  errno = 0;
  const long id = strtol(number.text(), nullptr, 10);
  // A number no partner id can be names none.
  if (errno == ERANGE || id > INT_MAX || id < INT_MIN) return 0;
  return int(id);
}

// Only the first colon parts the text, so a name may hold colons: in "12:A:B" the colon is at 2
// and the length is 6, so mid(3, 3) gives "A:B".
FX::FXString QuickUIContainer::partnerNameOf(const FX::FXString& setting) {
  const FX::FXint colon = setting.find(':');
  return colon < 0 ? setting : setting.mid(colon + 1, setting.length() - colon - 1);
}

}
}
}

// C linkage keeps the exported name unmangled, so it can be looked up as plain get_plugin.
extern "C" Korvane::Plugin::PluginContainer* get_plugin(Korvane::Tobrel* app) {
  return new Korvane::Plugin::QuickUI::QuickUIContainer(app);
}
