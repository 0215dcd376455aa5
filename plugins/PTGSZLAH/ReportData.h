#ifndef KORVANE_PLUGIN_PTGSZLAH_REPORTDATA_H
#define KORVANE_PLUGIN_PTGSZLAH_REPORTDATA_H

#include <fx.h>

namespace Korvane {
class Partner;

namespace Plugin {
namespace Ptgszlah {

// What the monthly form export needs: the file, the month and the place
// where the money was collected.
struct ReportData {
  FX::FXString file;
  // As the date input gives it ("%04d.%02d.%02d"); only year, dot and month count.
  FX::FXString month;
  FX::FXString locationName;
  FX::FXString country;
  FX::FXString zip;
  FX::FXString city;
  FX::FXString placeName;
  FX::FXString placeType;
  FX::FXString houseNr;
  FX::FXString building;
  FX::FXString stairway;
  FX::FXString floor;
  FX::FXString door;
  // The owning company; not owned.
  Korvane::Partner* owner = nullptr;
};

}
}
}

#endif
