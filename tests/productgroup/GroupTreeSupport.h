#ifndef KORVANE_TEST_GROUPTREESUPPORT_H
#define KORVANE_TEST_GROUPTREESUPPORT_H

#include "GuiTestSupport.h"
#include "WidgetActions.h"

#include <fx.h>

#include <functional>
#include <string>

namespace KorvaneTest {

// The item after `item` in depth-first order, or null after the last.
inline FX::FXTreeItem* nextDepthFirst(FX::FXTreeItem* item) {
  if (item->getFirst()) return item->getFirst();
  while (item && !item->getNext()) item = item->getParent();
  return item ? item->getNext() : nullptr;
}

// The first item of that text, depth first; null when there is none.
inline FX::FXTreeItem* findTreeItem(const FX::FXTreeList* list, const std::string& name) {
  for (FX::FXTreeItem* each = list->getFirstItem(); each; each = nextDepthFirst(each))
    if (str(each->getText()) == name) return each;
  return nullptr;
}

// The tree depth first, each item as `label` shows it, a level deeper
// indented by ">".
inline std::string treeShape(const FX::FXTreeList* list, const std::function<std::string(FX::FXTreeItem*)>& label) {
  std::string shown;
  for (FX::FXTreeItem* each = list->getFirstItem(); each; each = nextDepthFirst(each)) {
    int depth = 0;
    for (FX::FXTreeItem* up = each->getParent(); up; up = up->getParent()) depth++;
    shown += (shown.empty() ? "" : " ") + std::string(size_t(depth), '>') + label(each);
  }
  return shown;
}

// Reaches the toolkit's hit test, to find where an item's box is.
class ProbedTree : public FX::FXTreeList {
public:
  static FXint hit(const FX::FXTreeList* list, const FX::FXTreeItem* item, FXint x, FXint y) {
    return (list->*&ProbedTree::hitItem)(item, x, y);
  }
};

// A click on the box of a tick tree's item, as the user ticks it; false
// when the item or its box is not found.
inline bool clickBox(FX::FXApp* app, FX::FXTreeList* list, const std::string& name) {
  FX::FXTreeItem* found = findTreeItem(list, name);
  if (!found) return false;
  list->makeItemVisible(found);
  runEvents(app);
  FX::FXint y = 0;
  while (y < list->getHeight() && list->getItemAt(0, y) != found) y++;
  y += list->getItemHeight(found) / 2;
  FX::FXint x = 0;
  while (x < list->getWidth() && ProbedTree::hit(list, found, x, y) != 1) x++;
  if (x >= list->getWidth()) return false;
  leftClick(app, list, x + 2, y);
  return true;
}

}

#endif
