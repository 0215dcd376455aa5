#ifndef KORVANE_PLUGIN_PTGSZLAH_PTGSZLAHWINDOW_H
#define KORVANE_PLUGIN_PTGSZLAH_PTGSZLAHWINDOW_H

#include "FXManagedObjectListOf.h"
#include "ReportData.h"

#include <fx.h>

#include <memory>

namespace FXExt {
class FXDateInput;
class FXFileField;
}

namespace Korvane {

class Address1;
class Address2;
class Partner;
class Tobrel;

namespace Plugin {

class PluginContainer;

namespace Ptgszlah {

// The export dialog: the month, the place where the money was collected
// and the file; OK writes the form and remembers the place.
class Window : public FX::FXDialogBox {
  FXDECLARE(Window)
public:
  enum { ID_MONTH = FX::FXDialogBox::ID_LAST, ID_LAST };

  // The place keys of the settings, in the order they are stored.
  static const char* const PLACE_KEYS[11];

  Window(FX::FXApp* app, PluginContainer* container);
  ~Window() override;

  // Runs the dialog; after OK, the export, its box and the stored place. 1 after a written file.
  FX::FXuint execute(FX::FXuint placement = FX::PLACEMENT_CURSOR) override;

  const ReportData& getData() const { return data; }
  FXExt::FXDateInput* getMonth() const { return month; }
  FX::FXTextField* getLocationName() const { return locationName; }
  Address1* getSettlement() const { return settlement; }
  Address2* getStreet() const { return street; }
  FXExt::FXFileField* getFile() const { return file; }
  FX::FXButton* getOK() const { return ok; }

  // Enables OK for a month text that begins with a year, a dot and two digits;
  // `data` is the bound month.
  long onDateChanged(FX::FXObject*, FX::FXSelector, void*);

protected:
  Window();

private:
  FX::FXString* placeField(int index);
  FX::FXDataTarget* bind(FX::FXString& text, FX::FXObject* target = nullptr, FX::FXSelector message = 0);
  void loadPlace();
  void storePlace();

  PluginContainer* container = nullptr;
  ReportData data;
  FX::FXRex monthShape;
  std::unique_ptr<Partner> owner;
  FX::FXManagedObjectListOf<FX::FXDataTarget> targets;
  FXExt::FXDateInput* month = nullptr;
  FX::FXTextField* locationName = nullptr;
  Address1* settlement = nullptr;
  Address2* street = nullptr;
  FXExt::FXFileField* file = nullptr;
  FX::FXButton* ok = nullptr;
};

}
}
}

#endif
