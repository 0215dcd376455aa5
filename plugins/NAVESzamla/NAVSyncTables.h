#ifndef KORVANE_PLUGIN_NAVINVOICE_NAVSYNCTABLES_H
#define KORVANE_PLUGIN_NAVINVOICE_NAVSYNCTABLES_H

#include "Model.h"

namespace Korvane {
namespace Plugin {
namespace NAVInvoice {
namespace Model {

// Declares t_navsyncstatus, the statuses of a sending (seeded once with the
// ids 1 to 7), and t_navsync, one attempt to report an invoice (the latest
// of its chain while t_navsync_1 is NULL).
void declareSyncTables(Korvane::Model::Schema* schema);

}
}
}
}

#endif
