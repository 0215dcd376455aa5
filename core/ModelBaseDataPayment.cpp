/*
 * Declares the t_payment table as five plain nullable columns; init runs from super_init at the
 * first sync, and the key column is added by getColumnDefinitions.
 */
#include "ModelBaseDataPayment.h"

namespace Korvane {
namespace BaseData {

FXIMPLEMENT(Payment, Korvane::Model::Table, nullptr, 0)

Payment::Payment(Korvane::Model::Schema* schema) : Korvane::Model::Table(schema, "t_payment") {}

void Payment::init() {
  addColumn("name", Korvane::Model::Column::TEXT);
  addColumn("delay", Korvane::Model::Column::INTEGER);
  addColumn("updated", Korvane::Model::Column::TIMESTAMP);
  addColumn("user", Korvane::Model::Column::TEXT);
  addColumn("nav", Korvane::Model::Column::TEXT);
}

}
}
