/*
 * Builds two one-row address editors, one for zip code, city and country, the other for the street
 * part. In each, an arrow button switches between the main fields and the further ones by showing
 * and hiding springs. refresh() joins the field texts into a summary field, which stays hidden
 * until disable() puts it in place of the editors. getAddress() reads that summary, so refresh()
 * has to run after a change of the fields before either of them gives the current address.
 */
#include "Address.h"

#include "DBComboBox.h"

#include <libintl.h>

namespace Korvane {

FXDEFMAP(Address1) Address1Map[] = {
  FXMAPFUNC(FX::SEL_COMMAND, Address1::ID_ARROW, Address1::onArrowButtonClicked),
};
FXIMPLEMENT(Address1, FX::FXHorizontalFrame, Address1Map, ARRAYNUMBER(Address1Map))

FXDEFMAP(Address2) Address2Map[] = {
  FXMAPFUNC(FX::SEL_COMMAND, Address2::ID_ARROW, Address2::onArrowButtonClicked),
};
FXIMPLEMENT(Address2, FX::FXHorizontalFrame, Address2Map, ARRAYNUMBER(Address2Map))

namespace {

const FXuint fill = FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y;

// A spring of relative width `width` around a row with `spacing` between
// its children; answers the row.
FX::FXHorizontalFrame* springRow(FX::FXComposite* parent, FXint width, FXint spacing, FX::FXSpring*& spring) {
  // FOX shares the width among shown springs by their relative widths. The caller gets the spring
  // as well, because hiding only the inner frame would leave the spring holding its share.
  spring = new FX::FXSpring(parent, fill, width, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  return new FX::FXHorizontalFrame(spring, fill, 0, 0, 0, 0, 0, 0, 0, 0, spacing, 0);
}

FX::FXSpring* spring(FX::FXComposite* parent, FXint width) {
  return new FX::FXSpring(parent, fill, width, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

FX::FXTextField* field(FX::FXComposite* parent, FXint width, const char* tip = nullptr) {
  // The text size of one column hardly matters, as the field fills its spring.
  FX::FXTextField* made = new FX::FXTextField(spring(parent, width), 1, nullptr, 0, FX::TEXTFIELD_NORMAL | fill);
  if (tip) made->setTipText(gettext(tip));
  return made;
}

FX::FXLabel* label(FX::FXComposite* parent, const char* text, const char* tip) {
  FX::FXLabel* made = new FX::FXLabel(parent, gettext(text), nullptr, FX::LABEL_NORMAL | FX::LAYOUT_CENTER_Y);
  made->setTipText(gettext(tip));
  return made;
}

DBComboBox* lookupCombo(FX::FXComposite* parent) {
  // COMBOBOX_STATIC lets the user choose an entry but not type one.
  return new DBComboBox(parent, FX::FXString(), 10, nullptr, 0, FX::COMBOBOX_STATIC | FX::FRAME_SUNKEN | FX::FRAME_THICK | fill);
}

FX::FXArrowButton* arrowButton(FX::FXComposite* parent, FX::FXObject* target, FX::FXSelector id, const char* tip) {
  FX::FXArrowButton* made =
      new FX::FXArrowButton(parent, target, id, FX::ARROW_RIGHT | FX::ARROW_TOOLBAR | FX::FRAME_RAISED | FX::LAYOUT_FILL_Y);
  made->setTipText(gettext(tip));
  return made;
}

void pointArrow(FX::FXArrowButton* arrow, FXuint direction, const char* tip) {
  // ARROW_TOOLBAR is passed again because setArrowStyle() replaces the style as a whole. The tip
  // names what the next click brings.
  arrow->setArrowStyle(direction | FX::ARROW_TOOLBAR);
  arrow->setTipText(gettext(tip));
}

FX::FXTextField* summaryField(FX::FXComposite* parent) {
  FX::FXTextField* made = new FX::FXTextField(parent, 1, nullptr, 0, FX::TEXTFIELD_NORMAL | FX::LAYOUT_FILL_X);
  // Hidden and disabled from the start: refresh() can fill it at any time, and the user can never
  // type in it.
  made->hide();
  made->disable();
  return made;
}

void showSummary(FX::FXTextField* summary, const FX::FXString& text) {
  // FALSE keeps the new text from being reported to a target as an edit.
  if (text != summary->getText()) summary->setText(text, FALSE);
}

bool endsWithPoint(const FX::FXString& text) {
  return !text.empty() && text[text.length() - 1] == '.';
}

}

Address1::Address1(FX::FXComposite* parent)
    : FX::FXHorizontalFrame(parent, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0) {
  // Zip code and city divide this row 1 to 3; the row itself and the country row have shares of 4
  // and 3.
  FX::FXHorizontalFrame* zipCity = springRow(this, 4, 4, zipCityRow);
  zip = field(zipCity, 1);
  city = field(zipCity, 3);
  FX::FXHorizontalFrame* countries = springRow(this, 3, 1, countryRow);
  country = lookupCombo(spring(countries, 2));
  countryRow->hide();
  arrow = arrowButton(this, this, ID_ARROW, "Ország");
  summary = summaryField(this);
  // The code only accompanies the country as a value, so its combo sits in a hidden spring that
  // takes no room.
  codeHolder = spring(this, 4);
  code = lookupCombo(codeHolder);
  codeHolder->hide();
  codeHolder->disable();
  code->disable();
}

FX::FXComboBox* Address1::getCountry() const {
  return country;
}

// "1011", "Budapest" and "Magyarország" give "1011 Budapest, Magyarország"; without the zip code
// the text starts at the city, with no leading blank.
void Address1::refresh() {
  FX::FXString text = zip->getText();
  if (!city->getText().empty()) {
    if (!text.empty()) text += " ";
    text += city->getText();
  }
  if (!text.empty() && !country->getText().empty()) text += ", " + country->getText();
  showSummary(summary, text);
}

FX::FXString Address1::getAddress() const {
  return summary->getText();
}

// Only uncovers the summary and does not rebuild it, so refresh() must come before it.
void Address1::disable() {
  summary->show();
  zipCityRow->hide();
  countryRow->hide();
  arrow->hide();
  recalc();
  layout();
}

long Address1::onArrowButtonClicked(FX::FXObject*, FX::FXSelector, void*) {
  // The visibility of the country row is the only record of the arrow's state.
  if (countryRow->shown()) {
    pointArrow(arrow, FX::ARROW_RIGHT, "Ország");
    zipCityRow->show();
    countryRow->hide();
  } else {
    pointArrow(arrow, FX::ARROW_LEFT, "Irányítószám, Város");
    countryRow->show();
  }
  recalc();
  layout();
  return 0;
}

Address2::Address2(FX::FXComposite* parent)
    : FX::FXHorizontalFrame(parent, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0) {
  // Name, type and house number share the row 8 to 4 to 2, after the label has taken its own
  // width.
  FX::FXHorizontalFrame* main = springRow(this, 4, 4, mainRow);
  placeName = field(main, 8);
  placeType = lookupCombo(spring(main, 4));
  houseNumber = field(main, 2, "házszám");
  houseNumberLabel = label(main, "hsz.", "házszám");
  FX::FXHorizontalFrame* second = springRow(this, 3, 1, secondRow);
  building = field(second, 1, "épület");
  buildingLabel = label(second, "ép.", "épület");
  stairway = field(second, 1, "lépcsőház");
  stairwayLabel = label(second, "lh.", "lépcsőház");
  floor = field(second, 1, "emelet");
  floorLabel = label(second, "em.", "emelet");
  door = field(second, 1, "ajtó");
  doorLabel = label(second, "ajtó", "ajtó");
  secondRow->hide();
  arrow = arrowButton(this, this, ID_ARROW, "További címadatok");
  summary = summaryField(this);
}

FX::FXComboBox* Address2::getPlaceType() const {
  return placeType;
}

// This and the setters below only exchange the pointer: the former widget is neither hidden nor
// deleted, and the summary keeps its text until the next refresh().
void Address2::setHouseNumber(FX::FXTextField* widget) {
  houseNumber = widget;
  houseNumber->setTipText(gettext("házszám"));
}

void Address2::setHouseNumberLabel(FX::FXLabel* widget) {
  houseNumberLabel = widget;
  houseNumberLabel->setTipText(gettext("házszám"));
}

void Address2::setBuilding(FX::FXTextField* widget) {
  building = widget;
  building->setTipText(gettext("épület"));
}

void Address2::setStairway(FX::FXTextField* widget) {
  stairway = widget;
  stairway->setTipText(gettext("lépcsőház"));
}

void Address2::setFloor(FX::FXTextField* widget) {
  floor = widget;
  floor->setTipText(gettext("emelet"));
}

void Address2::setDoor(FX::FXTextField* widget) {
  door = widget;
  door->setTipText(gettext("ajtó"));
}

void Address2::setBuildingLabel(FX::FXLabel* widget) {
  buildingLabel = widget;
  buildingLabel->setTipText(gettext("épület"));
}

void Address2::setStairwayLabel(FX::FXLabel* widget) {
  stairwayLabel = widget;
  stairwayLabel->setTipText(gettext("lépcsőház"));
}

void Address2::setFloorLabel(FX::FXLabel* widget) {
  floorLabel = widget;
  floorLabel->setTipText(gettext("emelet"));
}

void Address2::setDoorLabel(FX::FXLabel* widget) {
  doorLabel = widget;
  doorLabel->setTipText(gettext("ajtó"));
}

void Address2::refresh() {
  FX::FXString text;
  if (!placeName->getText().empty()) text += placeName->getText() + " ";
  const FX::FXString type = placeType->getText();
  // A type that begins with '[' is left out like an empty one. The test for empty text has to come
  // first, since the other reads the first character.
  if (!type.empty() && type[0] != '[') text += type + " ";
  const FX::FXString number = houseNumber->getText();
  // Both "12" and "12." come out as "12. ", because the point is added only where it is missing.
  if (!number.empty()) text += number + (endsWithPoint(number) ? " " : ". ");
  if (!building->getText().empty()) text += building->getText() + " ";
  if (!stairway->getText().empty()) text += stairway->getText() + " ";
  const FX::FXString level = floor->getText();
  if (!level.empty()) {
    text += level;
    // A level that begins with f, such as "fszt.", is a name and not a number, so it gets no
    // "em."; "2" and "2." both become "2. em. ".
    if (level[0] == 'f' || level[0] == 'F')
      text += " ";
    else
      text += endsWithPoint(level) ? " em. " : ". em. ";
  }
  const FX::FXString flat = door->getText();
  if (!flat.empty()) text += flat + (endsWithPoint(flat) ? "" : ".");
  showSummary(summary, text);
}

FX::FXString Address2::getAddress() const {
  return summary->getText();
}

void Address2::disable() {
  summary->show();
  mainRow->hide();
  secondRow->hide();
  arrow->hide();
  recalc();
  layout();
}

// Swaps a label only while it shows exactly the other of its two texts, so "ép." becomes "/" and
// back, but a label with wording of its own keeps it. The parts are gathered on each call and thus
// include labels given by the setters.
void Address2::setLabels(bool longTexts) {
  struct Part {
    FX::FXLabel* label;
    const char* longText;
    const char* shortText;
  } parts[] = {{houseNumberLabel, "hsz.", "."},
               {buildingLabel, "ép.", "/"},
               {stairwayLabel, "lh.", "."},
               {floorLabel, "em.", "."},
               {doorLabel, "ajtó", "."}};
  for (const Part& part : parts) {
    const FX::FXString from = longTexts ? part.shortText : gettext(part.longText);
    if (part.label->getText() == from) part.label->setText(longTexts ? gettext(part.longText) : part.shortText);
  }
}

long Address2::onArrowButtonClicked(FX::FXObject*, FX::FXSelector, void*) {
  // The width is looked at only on a click. Up to 400 pixels the rows take turns and the labels
  // are short; above that the second row opens beside the first, in shares of 4 to 3, with long
  // labels.
  const bool narrow = getWidth() <= 400;
  setLabels(!narrow);
  if (secondRow->shown()) {
    pointArrow(arrow, FX::ARROW_RIGHT, "További címadatok");
    secondRow->hide();
    mainRow->show();
    // The row that may have held the focus is now hidden, so the focus moves to the one that took
    // its place.
    if (narrow) placeName->setFocus();
  } else {
    pointArrow(arrow, FX::ARROW_LEFT, "Főbb címadatok");
    secondRow->show();
    if (narrow) mainRow->hide();
    building->setFocus();
  }
  recalc();
  layout();
  return 0;
}

}
