#ifndef KORVANE_PLUGIN_NAVINVOICE_NAVSYNCTABLES_H
#define KORVANE_PLUGIN_NAVINVOICE_NAVSYNCTABLES_H

#include "Model.h"

namespace Korvane {
namespace Plugin {
namespace NAVInvoice {
namespace Model {

// The statuses of a sending, seeded once with the ids 1 to 7.
class NSyncStatus : public Korvane::Model::Table {
  FXDECLARE(NSyncStatus)
protected:
  NSyncStatus() {}

public:
  explicit NSyncStatus(Korvane::Model::Schema* schema);
  void init() override;
};

// One attempt to report an invoice; the latest of its chain while t_navsync_1 is NULL.
class NSync : public Korvane::Model::Table {
  FXDECLARE(NSync)
protected:
  NSync() {}

public:
  explicit NSync(Korvane::Model::Schema* schema);
  void init() override;
};

}
}
}
}

#endif
