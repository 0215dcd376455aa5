#ifndef KORVANE_PLUGIN_PRODUCTDATA_PRODUCTDATAASSOCIATION_H
#define KORVANE_PLUGIN_PRODUCTDATA_PRODUCTDATAASSOCIATION_H

#include <fx.h>

namespace Korvane {
namespace Plugin {
namespace ProductData {

// One variable as the settings lists hold it, with its attachment to the
// group shown.
class ProductDataAssociation : public FX::FXObject {
public:
  int variableId = 0;
  // 0 while the variable is not attached to the group.
  int attachmentId = 0;
  // -1 for a variable that is not attached.
  int position = -1;

  ~ProductDataAssociation() override {}
};

}
}
}

#endif
