#ifndef KORVANE_PLUGIN_INVENTORY_BOOKINGDATA_H
#define KORVANE_PLUGIN_INVENTORY_BOOKINGDATA_H

#include "DataBaseValueLoader.h"
#include "Entity.h"

class TobrelDatabase;

namespace Korvane {

class InvoiceItem;

namespace Plugin {
namespace Inventory {
namespace Booking {

// The name under which a document line carries its reservation.
extern const char* const MISCDATA_NAME;

// The reservation of a document line in t_inventorybooking: the line's own
// quantity of its product, held while the line's invoice is being edited.
class BookingData : public Korvane::EntityMiscData, public DataBaseValueLoader {
public:
  InvoiceItem* line;
  int id;               // t_inventorybooking_id; 0 while not stored
  FX::FXString expires; // empty when none was set

  BookingData(InvoiceItem* line, int id);

  // Reads the line's reservation; with several rows the last one stands.
  // True when one exists.
  bool load(TobrelDatabase* db);
  // Stores the reservation while the line's document is an invoice being
  // edited, and removes it otherwise; false when a statement failed.
  bool save(TobrelDatabase* db);
  // Removes the reservations of a document's lines; false when that failed.
  static bool bookBack(TobrelDatabase* db, int documentId);

  int processValue(int column, const char* name, const char* value) override;
  // A copied line reserves nothing.
  Korvane::EntityMiscData* clone(Korvane::Entity* owner) const override;

private:
  // `failed` is set when the look-up failed.
  bool isStored(TobrelDatabase* db, bool* failed = nullptr) const;
};

}
}
}
}

#endif
