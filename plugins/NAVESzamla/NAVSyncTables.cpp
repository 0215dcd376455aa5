#include "NAVSyncTables.h"

namespace Korvane {
namespace Plugin {
namespace NAVInvoice {
namespace Model {

using Korvane::Model::Column;

namespace {

const Korvane::Model::ColumnDeclaration SYNC_STATUS[] = {
  {"value", Column::TEXT},
  {"navvalue", Column::TEXT},
};

const Korvane::Model::ColumnDeclaration SYNC[] = {
  {"transactionid", Column::TEXT},
  {"reference", Column::TEXT},
  {"invoicexml", Column::TEXT},
  {"responsexml", Column::TEXT},
  {"date", Column::TEXT},
  {"pos", Column::INTEGER},
  {"operation", Column::TEXT},
  {"t_navsync_1", Column::INTEGER, 1, "t_navsync", 1, "t_navsync_id", Column::DELETE_CASCADE},
  {"t_invoice_1", Column::INTEGER, 0, "t_invoice", 1, "t_invoice_id", Column::DELETE_CASCADE},
  {"t_navsyncstatus_1", Column::INTEGER, 0, "t_navsyncstatus", 1, "t_navsyncstatus_id", Column::DELETE_CASCADE},
  // 1 from before a submission is posted until an answer settles whether the
  // service took it; NULL in rows written before it was kept (not known).
  {"attempted", Column::INTEGER},
};

}

void declareSyncTables(Korvane::Model::Schema* schema) {
  new Korvane::Model::DeclaredTable(schema, "t_navsyncstatus", SYNC_STATUS);
  new Korvane::Model::DeclaredTable(schema, "t_navsync", SYNC);
}

}
}
}
}
