#ifndef KORVANE_PLUGIN_PARTNERGROUP_PARTNERGROUPTABLE_H
#define KORVANE_PLUGIN_PARTNERGROUP_PARTNERGROUPTABLE_H

#include "DBTable.h"

namespace Korvane {
namespace Plugin {
namespace PartnerGroup {
namespace UI {

// The groups of the partner page: name, the partner's box, and two hidden
// columns (the partner's membership id, the number of other members). Its
// own popup adds rows and deletes groups that no other partner belongs to.
class PartnerGroupTable : public DBTable {
  FXDECLARE(PartnerGroupTable)
public:
  enum { ID_NEW_PARTNERGROUP = 93, ID_DELETE_PARTNERGROUP = 94 };
  enum { NAME, BOX, MEMBERSHIP, OTHERS, COLUMNS };

  PartnerGroupTable(FX::FXComposite* parent, FX::FXuint options);

  // Whether the selected rows may go: see Model::isDeletable; nothing
  // selected counts as deletable.
  bool selectionDeletable();

  long onCmdNewPartnerGroup(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onCmdDelete(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long isDeleteEnabled(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long isAlwaysEnabled(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  PartnerGroupTable() {}
};

}
}
}
}

#endif
