#ifndef KORVANE_PLUGIN_PRODUCTGROUP_PRODUCTGROUPTREEDATA_H
#define KORVANE_PLUGIN_PRODUCTGROUP_PRODUCTGROUPTREEDATA_H

#include "DBTreeListTableItem.h"

#include <fx.h>

namespace Korvane {
namespace Plugin {
namespace ProductGroup {
namespace Model {

// One group as a node of the group trees: of the page on the catalogue
// editors, and of the group cell of other plug-ins' tables.
class ProductGroupTreeData : public FX::FXObject {
public:
  // Membership rows of this group for other items of the edited kind.
  int otherMemberCount = 0;
  // 0 for a top-level group and for a new group made at the top.
  int parentId = 0;
  // 0 while the group is not stored.
  int groupId = 0;
  // The edited item's membership row in this group; 0 when it is no member.
  int membershipId = 0;
  FX::FXString name;
  // The group's row is written at the save: a new group or a new name.
  bool modified = false;

  ~ProductGroupTreeData() override {}
};

}
}
}

// The group cell's metaclass and dispatch, defined by this library.
template <>
const FX::FXMetaClass DBTreeListTableItem<Plugin::ProductGroup::Model::ProductGroupTreeData>::metaClass;
template <>
long DBTreeListTableItem<Plugin::ProductGroup::Model::ProductGroupTreeData>::handle(FX::FXObject* sender,
                                                                                    FX::FXSelector selector,
                                                                                    void* data);

// The group cell of other plug-ins' tables.
typedef DBTreeListTableItem<Plugin::ProductGroup::Model::ProductGroupTreeData> ProductGroupTableItem;

}

#endif
