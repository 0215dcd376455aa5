/*
 * Supplies the explicit specialisations that the table item for ProductGroupTreeData needs in
 * FOX's class system: a metaclass with an empty message map, and a handle that passes each message
 * straight on to FXTableItem.
 */
#include "ProductGroupTreeData.h"

namespace Korvane {

template <>
const FX::FXMetaClass DBTreeListTableItem<Plugin::ProductGroup::Model::ProductGroupTreeData>::metaClass(
    "DBTreeListTableItem", DBTreeListTableItem<Plugin::ProductGroup::Model::ProductGroupTreeData>::manufacture,
    &FX::FXTableItem::metaClass, nullptr, 0, 0);

template <>
long DBTreeListTableItem<Plugin::ProductGroup::Model::ProductGroupTreeData>::handle(FX::FXObject* sender,
                                                                                    FX::FXSelector selector,
                                                                                    void* data) {
  return FX::FXTableItem::handle(sender, selector, data);
}

}
