#ifndef KORVANE_ADDRESS_H
#define KORVANE_ADDRESS_H

#include <fx.h>

namespace Korvane {

class DBComboBox;

// The settlement part of a postal address in one row: zip code and city,
// and behind the arrow the country. Disabled, it shows a one-line summary.
class Address1 : public FX::FXHorizontalFrame {
  FXDECLARE(Address1)
public:
  enum { ID_ARROW = FX::FXHorizontalFrame::ID_LAST + 1, ID_LAST };

  explicit Address1(FX::FXComposite* parent);

  FX::FXTextField* getZip() const { return zip; }
  FX::FXTextField* getCity() const { return city; }
  FX::FXComboBox* getCountry() const;
  // The country's code; the partner editor fills and reads it.
  DBComboBox* getCode() const { return code; }
  void setZip(FX::FXTextField* field) { zip = field; }
  void setCity(FX::FXTextField* field) { city = field; }
  void setCountry(DBComboBox* combo) { country = combo; }
  void setCode(DBComboBox* combo) { code = combo; }

  // "zip city, country"; a country alone is not shown.
  void refresh();
  // The summary as the last refresh() left it.
  FX::FXString getAddress() const;
  // Shows only the summary; the fields keep their values.
  void disable() override;

  long onArrowButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  Address1() {}

private:
  FX::FXTextField* zip = nullptr;
  FX::FXTextField* city = nullptr;
  DBComboBox* country = nullptr;
  DBComboBox* code = nullptr;
  FX::FXSpring* zipCityRow = nullptr;
  FX::FXSpring* countryRow = nullptr;
  FX::FXArrowButton* arrow = nullptr;
  FX::FXTextField* summary = nullptr;
  FX::FXSpring* codeHolder = nullptr;
};

// The street part of a postal address: public place name, type and house
// number, and behind the arrow building, stairway, floor and door. A narrow
// composite shows the two rows in turn, a wide one side by side.
class Address2 : public FX::FXHorizontalFrame {
  FXDECLARE(Address2)
public:
  enum { ID_ARROW = FX::FXHorizontalFrame::ID_LAST + 1, ID_LAST };

  explicit Address2(FX::FXComposite* parent);

  FX::FXTextField* getPlaceName() const { return placeName; }
  FX::FXComboBox* getPlaceType() const;
  FX::FXTextField* getHouseNumber() const { return houseNumber; }
  FX::FXTextField* getBuilding() const { return building; }
  FX::FXTextField* getStairway() const { return stairway; }
  FX::FXTextField* getFloor() const { return floor; }
  FX::FXTextField* getDoor() const { return door; }
  FX::FXLabel* getHouseNumberLabel() const { return houseNumberLabel; }
  FX::FXLabel* getBuildingLabel() const { return buildingLabel; }
  FX::FXLabel* getStairwayLabel() const { return stairwayLabel; }
  FX::FXLabel* getFloorLabel() const { return floorLabel; }
  FX::FXLabel* getDoorLabel() const { return doorLabel; }
  // Every setter but those of the place name and type also gives the new
  // widget its part's tooltip.
  void setPlaceName(FX::FXTextField* field) { placeName = field; }
  void setPlaceType(DBComboBox* combo) { placeType = combo; }
  void setHouseNumber(FX::FXTextField* field);
  void setHouseNumberLabel(FX::FXLabel* label);
  void setBuilding(FX::FXTextField* field);
  void setStairway(FX::FXTextField* field);
  void setFloor(FX::FXTextField* field);
  void setDoor(FX::FXTextField* field);
  void setBuildingLabel(FX::FXLabel* label);
  void setStairwayLabel(FX::FXLabel* label);
  void setFloorLabel(FX::FXLabel* label);
  void setDoorLabel(FX::FXLabel* label);

  // "Fő utca 12. 2. em. 3.": each part only when given.
  void refresh();
  FX::FXString getAddress() const;
  void disable() override;

  long onArrowButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  Address2() {}

private:
  FX::FXTextField* placeName = nullptr;
  DBComboBox* placeType = nullptr;
  FX::FXTextField* houseNumber = nullptr;
  FX::FXLabel* houseNumberLabel = nullptr;
  FX::FXTextField* building = nullptr;
  FX::FXTextField* stairway = nullptr;
  FX::FXTextField* floor = nullptr;
  FX::FXTextField* door = nullptr;
  FX::FXLabel* buildingLabel = nullptr;
  FX::FXLabel* stairwayLabel = nullptr;
  FX::FXLabel* floorLabel = nullptr;
  FX::FXLabel* doorLabel = nullptr;
  FX::FXSpring* mainRow = nullptr;
  FX::FXSpring* secondRow = nullptr;
  FX::FXArrowButton* arrow = nullptr;
  FX::FXTextField* summary = nullptr;

  // Long ("hsz.") or short (".") label texts.
  void setLabels(bool longTexts);
};

}

#endif
