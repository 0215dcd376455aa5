#ifndef KORVANE_MODELBASEDATAPAYMENT_H
#define KORVANE_MODELBASEDATAPAYMENT_H

#include "Model.h"

namespace Korvane {
namespace BaseData {

// The payment modes table, for plug-ins that need its later columns.
class Payment : public Korvane::Model::Table {
  FXDECLARE(Payment)
protected:
  Payment() {}

public:
  Payment(Korvane::Model::Schema* schema);
  void init() override;
};

}
}

#endif
