/*
 * Builds the export dialog and runs it from input to written file. The controls are tied to one
 * ReportData through data targets, so what the user types is already in it when execute() passes
 * it to exportMonth(). The constructor loads the owning company first, because loadPlace() falls
 * back to its address when no place is stored. OK stays disabled until onDateChanged() sees a
 * usable month. The place goes back to the plug-in settings only after a successful export, so a
 * cancelled or failed run leaves them as they were.
 */
#include "PtgszlahWindow.h"

#include "Address.h"
#include "CatalogueEditorSupport.h"
#include "DBComboBox.h"
#include "FXDateInput.h"
#include "FXFileField.h"
#include "FXPrompt.h"
#include "FXWaitCursor.h"
#include "LookupTables.h"
#include "Partner.h"
#include "PartnerDataWindow.h"
#include "PluginContainer.h"
#include "PtgszlahExport.h"
#include "PtgszlahTexts.h"
#include "Tobrel.h"

#include <ctime>

namespace Korvane {
namespace Plugin {
namespace Ptgszlah {

FXDEFMAP(Window) WindowMap[] = {
  FXMAPFUNC(FX::SEL_CHANGED, Window::ID_MONTH, Window::onDateChanged),
};

FXIMPLEMENT(Window, FX::FXDialogBox, WindowMap, ARRAYNUMBER(WindowMap))

const char* const Window::PLACE_KEYS[11] = {"LocationName", "Country",  "Zip",      "City",  "PlaceName", "PlaceType",
                                            "HouseNr",      "Building", "Stairway", "Floor", "Door"};

namespace {

// The text is translated here, so callers only mark theirs with N_.
FX::FXLabel* caption(FX::FXComposite* parent, const char* text) {
  return new FX::FXLabel(parent, translate(text), nullptr, FX::JUSTIFY_LEFT | FX::LAYOUT_FILL_X);
}

// The item showing `text` is current; none for an empty text.
void showChoice(FX::FXComboBox* combo, const FX::FXString& text) {
  // FALSE keeps the combo from notifying its target. A text that is not among the items also
  // leaves none current, as findItem then gives -1.
  combo->setCurrentItem(text.empty() ? -1 : combo->findItem(text), FALSE);
}

// Text fields are FXFrames, while combo boxes are FXPackers, which do not derive from FXFrame.
// Each kind has its own setFrameStyle, hence the two casts.
void sunken(FX::FXWindow* field) {
  if (auto* frame = dynamic_cast<FX::FXFrame*>(field)) frame->setFrameStyle(FX::FRAME_SUNKEN | FX::FRAME_THICK);
  if (auto* packer = dynamic_cast<FX::FXPacker*>(field)) packer->setFrameStyle(FX::FRAME_SUNKEN | FX::FRAME_THICK);
}

}

Window::Window(FX::FXApp* app, PluginContainer* container)
    : FX::FXDialogBox(app, translate("PTGSZLAH export"), FX::DECOR_TITLE | FX::DECOR_BORDER, 0, 0, 500, 0, 10, 10, 10,
                      10, 4, 4),
      container(container),
      monthShape("\\d\\d\\d\\d\\.\\d\\d") {
  TobrelDatabase* db = container->app->getDB();
  // The name takes 28 characters, as in PTGSZLAH-20110531-142507.xml, so the buffer has ample
  // room.
  char name[64];
  const time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  strftime(name, sizeof name, "PTGSZLAH-%Y%m%d-%H%M%S.xml", &local);
  // Made absolute against the current directory, so the field shows the user the full destination.
  data.file = FX::FXPath::absolute(name);

  // The packer gives space to its children in order of creation. The button row and the separator
  // claim the bottom edge first, and the frame made after them fills the rest.
  FX::FXHorizontalFrame* buttons =
      new FX::FXHorizontalFrame(this, FX::LAYOUT_SIDE_BOTTOM | FX::LAYOUT_FILL_X | FX::PACK_UNIFORM_WIDTH, 0, 0, 0, 0, 0,
                                0, 0, 0);
  // With LAYOUT_RIGHT the first button created is the rightmost, so OK lands to the left of this
  // one.
  new FX::FXButton(buttons, translate("&Mégsem"), nullptr, this, ID_CANCEL, FX::BUTTON_NORMAL | FX::LAYOUT_RIGHT);
  ok = new FX::FXButton(buttons, translate("&OK"), nullptr, this, ID_ACCEPT,
                        FX::BUTTON_NORMAL | FX::BUTTON_INITIAL | FX::BUTTON_DEFAULT | FX::LAYOUT_RIGHT);
  // The month starts empty, so OK waits for onDateChanged().
  ok->disable();
  new FX::FXHorizontalSeparator(this, FX::SEPARATOR_GROOVE | FX::LAYOUT_SIDE_BOTTOM | FX::LAYOUT_FILL_X);

  FX::FXVerticalFrame* frame = new FX::FXVerticalFrame(this, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  caption(frame, N_("Hónap:"));
  // This is the one binding that forwards its messages: the target stores the text in data.month,
  // then sends ID_MONTH to the window.
  month = new FXExt::FXDateInput(frame, nullptr, bind(data.month, this, ID_MONTH), FX::FXDataTarget::ID_VALUE,
                                 FX::FRAME_SUNKEN | FX::FRAME_THICK);
  caption(frame, N_("Pénzbeszedési hely megnevezése:"));
  locationName = new FX::FXTextField(frame, 20, bind(data.locationName), FX::FXDataTarget::ID_VALUE,
                                     FX::FRAME_SUNKEN | FX::FRAME_THICK);

  caption(frame, N_("Irányítószám, Város:"));
  settlement = new Address1(frame);
  // The address widgets create their own fields, so these are bound afterwards instead of through
  // constructor arguments.
  auto bindField = [this](FX::FXTextField* field, FX::FXString& text) {
    field->setTarget(bind(text));
    field->setSelector(FX::FXDataTarget::ID_VALUE);
    sunken(field);
  };
  auto bindChoice = [this](FX::FXComboBox* combo, FX::FXString& text) {
    // Kept in targets like those made by bind(), because a control does not own its target and the
    // target has to outlive its use.
    ChoiceTextTarget* target = new ChoiceTextTarget(text);
    targets.append(target);
    combo->setTarget(target);
    combo->setSelector(FX::FXDataTarget::ID_VALUE);
    sunken(combo);
  };
  bindField(settlement->getZip(), data.zip);
  bindField(settlement->getCity(), data.city);
  // The list must be filled before showChoice() runs below, which looks the stored text up among
  // the items.
  CatalogueChoosers::fill(static_cast<DBComboBox*>(settlement->getCountry()), db, Country::loadCountryList);
  bindChoice(settlement->getCountry(), data.country);

  caption(frame, N_("Közterület név, típus, házszám, (épület, lépcsőház, emelet, ajtó ):"));
  street = new Address2(frame);
  bindField(street->getPlaceName(), data.placeName);
  CatalogueChoosers::fill(static_cast<DBComboBox*>(street->getPlaceType()), db, PlaceType::getMap);
  bindChoice(street->getPlaceType(), data.placeType);
  bindField(street->getHouseNumber(), data.houseNr);
  bindField(street->getBuilding(), data.building);
  bindField(street->getStairway(), data.stairway);
  bindField(street->getFloor(), data.floor);
  bindField(street->getDoor(), data.door);

  caption(frame, N_("Fájl:"));
  file = new FXExt::FXFileField(frame, translate("XML Fájlok (*.xml)\nMinden fájl (*.*)"), bind(data.file),
                                FX::FXDataTarget::ID_VALUE, FX::LAYOUT_FILL_X, FXExt::FXFileField::SAVE);

  // The window owns the partner; data.owner only borrows it, so it is valid no longer than the
  // window is.
  owner.reset(loadOwner(db));
  // Puts the company name on one line. Each character is replaced separately, so a "\r\n" pair
  // becomes two spaces.
  owner->name.substitute('\n', ' ');
  owner->name.substitute('\r', ' ');
  data.owner = owner.get();
  loadPlace();
  // The controls show the data at once, before the first update pass.
  locationName->setText(data.locationName);
  settlement->getZip()->setText(data.zip);
  settlement->getCity()->setText(data.city);
  street->getPlaceName()->setText(data.placeName);
  street->getHouseNumber()->setText(data.houseNr);
  street->getBuilding()->setText(data.building);
  street->getStairway()->setText(data.stairway);
  street->getFloor()->setText(data.floor);
  street->getDoor()->setText(data.door);
  showChoice(settlement->getCountry(), data.country);
  showChoice(street->getPlaceType(), data.placeType);
  file->getTextField()->setText(data.file);
}

// Needed by FXIMPLEMENT, whose metaclass creates objects with the default constructor.
Window::Window() {}

Window::~Window() {}

// Each binding is recorded in targets, so the window can keep track of it after handing the bare
// pointer to a control. Without a target argument the binding only moves data and notifies nobody.
FX::FXDataTarget* Window::bind(FX::FXString& text, FX::FXObject* target, FX::FXSelector message) {
  FX::FXDataTarget* binding = new FX::FXDataTarget(text, target, message);
  targets.append(binding);
  return binding;
}

// The order must match PLACE_KEYS entry by entry: index 2 is both "Zip" and data.zip. The index
// has to be 0 to 10, as nothing checks it. The pointers lead into data, so loadPlace() can write
// through them and storePlace() can read.
FX::FXString* Window::placeField(int index) {
  FX::FXString* fields[11] = {&data.locationName, &data.country,  &data.zip,      &data.city,
                              &data.placeName,    &data.placeType, &data.houseNr, &data.building,
                              &data.stairway,     &data.floor,    &data.door};
  return fields[index];
}

// A non-empty stored "Zip" is the sign that a place was saved, and then all eleven values come
// from the settings. Otherwise the owner's address is used, and locationName stays empty because
// the partner supplies none here.
void Window::loadPlace() {
  FX::FXString zip;
  container->getPluginSetting(zip, "Zip", "");
  if (!zip.empty()) {
    for (int i = 0; i < 11; i++) container->getPluginSetting(*placeField(i), PLACE_KEYS[i], "");
    return;
  }
  data.country = owner->countryname;
  data.zip = owner->zip;
  data.city = owner->city;
  data.placeName = owner->placename;
  data.placeType = owner->placetype;
  data.houseNr = owner->housenumber;
  data.building = owner->building;
  data.stairway = owner->stairway;
  data.floor = owner->floor;
  data.door = owner->door;
}

void Window::storePlace() {
  for (int i = 0; i < 11; i++) container->setPluginSetting(*placeField(i), PLACE_KEYS[i]);
  container->savePluginSettings();
}

// Only the first seven characters are tested, and the match must span them all: "2011.05.31" gives
// "2011.05" and enables OK, while "2011.5.3" gives "2011.5." and disables it. The digits are not
// checked for range. A null pointer counts as an empty text.
long Window::onDateChanged(FX::FXObject*, FX::FXSelector, void* text) {
  // The data target passes the bound month.
  const FX::FXString shown = text ? *static_cast<const FX::FXString*>(text) : FX::FXString();
  FX::FXint begin = -1, end = -1;
  const bool shaped = !shown.empty() && monthShape.match(shown.left(7), &begin, &end) && begin == 0 && end == 7;
  if (shaped) ok->enable();
  else ok->disable();
  return 1;
}

FX::FXuint Window::execute(FX::FXuint placement) {
  // Cancel ends the dialog with 0. The empty month is tested as well, so no export starts without
  // one.
  if (!FX::FXDialogBox::execute(placement) || data.month.empty()) return 0;
  ExportResult result;
  {
    // The block ends the wait cursor before a message box opens.
    FXExt::FXWaitCursor waiting(getApp());
    result = exportMonth(container->app->getDB(), data);
  }
  const char* caption = translate("PTGSZLAH export");
  if (!result.done) {
    FXExt::FXPrompt::error(getApp(), FX::MBOX_OK, caption, "%s", result.error.text());
    return 0;
  }
  FXExt::FXPrompt::information(getApp(), FX::MBOX_OK, caption,
                               translate("Az exportálás sikeresen lefutott.\nAz exportált file neve: %s"),
                               result.path.text());
  // Reached only after a successful export, so the next dialog starts with a place that was really
  // used.
  storePlace();
  return 1;
}

}
}
}
