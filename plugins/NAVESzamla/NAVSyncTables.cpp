#include "NAVSyncTables.h"

namespace Korvane {
namespace Plugin {
namespace NAVInvoice {
namespace Model {

using Korvane::Model::Column;

FXIMPLEMENT(NSyncStatus, Korvane::Model::Table, nullptr, 0)

NSyncStatus::NSyncStatus(Korvane::Model::Schema* schema) : Korvane::Model::Table(schema, "t_navsyncstatus") {}

void NSyncStatus::init() {
  addColumn("value", Column::TEXT);
  addColumn("navvalue", Column::TEXT);
}

FXIMPLEMENT(NSync, Korvane::Model::Table, nullptr, 0)

NSync::NSync(Korvane::Model::Schema* schema) : Korvane::Model::Table(schema, "t_navsync") {}

void NSync::init() {
  addColumn("transactionid", Column::TEXT);
  addColumn("reference", Column::TEXT);
  addColumn("invoicexml", Column::TEXT);
  addColumn("responsexml", Column::TEXT);
  addColumn("date", Column::TEXT);
  addColumn("pos", Column::INTEGER);
  addColumn("operation", Column::TEXT);
  addReference("t_navsync_1", Column::INTEGER, 1, "t_navsync", 1, "t_navsync_id", Column::DELETE_CASCADE);
  addReference("t_invoice_1", Column::INTEGER, 0, "t_invoice", 1, "t_invoice_id", Column::DELETE_CASCADE);
  addReference("t_navsyncstatus_1", Column::INTEGER, 0, "t_navsyncstatus", 1, "t_navsyncstatus_id", Column::DELETE_CASCADE);
}

}
}
}
}
