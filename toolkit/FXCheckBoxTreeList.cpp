/*
 * Shows a three-state box as a tree item's icon and carries changes through the tree. State and
 * icon change together in setState; applyToParent then picks the direction: checking climbs
 * through greyUp, unchecking goes down through unCheckDown and then climbs through unGreyUp. Items
 * are cast to FXCheckBoxTreeItem without a test, so whatever enters the list must be of that type.
 */
#include "FXCheckBoxTreeList.h"

#include "KorvaneIcons.h"

namespace FXExt {

FXIMPLEMENT(FXCheckBoxTreeItem, FX::FXTreeItem, nullptr, 0)

FXCheckBoxTreeItem::FXCheckBoxTreeItem(const FX::FXString& text, FX::FXint state, void* data)
    : FX::FXTreeItem(text, nullptr, nullptr, data), checkState(state), initialCheckState(state) {}

// Searches depth first and looks beneath unchecked items too, because an item appended by text
// does not grey its parents.
bool FXCheckBoxTreeItem::hasCheckedChild() const {
  for (const FX::FXTreeItem* item = this; item; item = item->getNext()) {
    const FXCheckBoxTreeItem* box = static_cast<const FXCheckBoxTreeItem*>(item);
    if (box->checkState == CHECKED || box->checkState == PARTLY_CHECKED) return true;
    if (item->getFirst() && static_cast<const FXCheckBoxTreeItem*>(item->getFirst())->hasCheckedChild()) return true;
  }
  return false;
}

FXDEFMAP(FXCheckBoxTreeList) FXCheckBoxTreeListMap[] = {
  FXMAPFUNC(FX::SEL_LEFTBUTTONRELEASE, 0, FXCheckBoxTreeList::onLeftBtnRelease),
};

}

FXIMPLEMENT(FXExt::FXCheckBoxTreeList, FX::FXTreeList, FXExt::FXCheckBoxTreeListMap,
            ARRAYNUMBER(FXExt::FXCheckBoxTreeListMap))

namespace FXExt {

namespace {

FX::FXIcon* boxIcon(FX::FXApp* app, const FX::FXuchar* image) {
  return new FX::FXGIFIcon(app, image, FXRGB(192, 192, 192), FX::IMAGE_ALPHACOLOR);
}

}

FXCheckBoxTreeList::FXCheckBoxTreeList(FX::FXComposite* parent, FX::FXObject* target, FX::FXSelector message,
                                       FX::FXuint opts, FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h)
    : FX::FXTreeList(parent, target, message, opts, x, y, w, h),
      checkedIcon(boxIcon(getApp(), KorvaneIcons::icon_checked)),
      uncheckedIcon(boxIcon(getApp(), KorvaneIcons::icon_unchecked)),
      partlyCheckedIcon(boxIcon(getApp(), KorvaneIcons::icon_partlychecked)) {}

FXCheckBoxTreeList::~FXCheckBoxTreeList() {
  delete checkedIcon;
  delete uncheckedIcon;
  delete partlyCheckedIcon;
}

void FXCheckBoxTreeList::create() {
  FX::FXTreeList::create();
  checkedIcon->create();
  uncheckedIcon->create();
  partlyCheckedIcon->create();
}

FX::FXIcon* FXCheckBoxTreeList::iconFor(FX::FXint state) const {
  if (state == FXCheckBoxTreeItem::CHECKED) return checkedIcon;
  if (state == FXCheckBoxTreeItem::PARTLY_CHECKED) return partlyCheckedIcon;
  return uncheckedIcon;
}

// Both icons are set alike, so opening or closing a branch does not alter the box. Relatives are
// left alone; callers propagate.
void FXCheckBoxTreeList::setState(FXCheckBoxTreeItem* item, FX::FXint state) {
  item->checkState = state;
  item->setOpenIcon(iconFor(state));
  item->setClosedIcon(iconFor(state));
}

FXCheckBoxTreeItem* FXCheckBoxTreeList::createItem(const FX::FXString& text, FX::FXIcon*, FX::FXIcon*, bool checked,
                                                   void* data) {
  FXCheckBoxTreeItem* item = new FXCheckBoxTreeItem(text, checked ? 1 : 0, data);
  setState(item, item->checkState);
  return item;
}

FX::FXTreeItem* FXCheckBoxTreeList::createItem(const FX::FXString& text, FX::FXIcon* openIcon,
                                               FX::FXIcon* closedIcon, void* data) {
  return createItem(text, openIcon, closedIcon, false, data);
}

// An item built directly has no icons yet, so setState supplies them. Propagation comes last
// because it needs the parent link that appending makes.
FXCheckBoxTreeItem* FXCheckBoxTreeList::appendItem(FX::FXTreeItem* parent, FXCheckBoxTreeItem* item, bool notify) {
  FX::FXTreeList::appendItem(parent, item, notify);
  setState(item, item->checkState);
  applyToParent(item);
  return item;
}

FXCheckBoxTreeItem* FXCheckBoxTreeList::appendItem(FX::FXTreeItem* parent, const FX::FXString& text,
                                                   FX::FXIcon* openIcon, FX::FXIcon* closedIcon, bool checked,
                                                   void* data, bool notify) {
  FXCheckBoxTreeItem* item = createItem(text, openIcon, closedIcon, checked, data);
  FX::FXTreeList::appendItem(parent, item, notify);
  return item;
}

// The order matters: the item must still hang under its parent for applyToParent to reach the
// ancestors, and must already be unchecked so that it no longer counts when they look for checked
// children.
void FXCheckBoxTreeList::removeItem(FX::FXTreeItem* item, bool notify) {
  FXCheckBoxTreeItem* box = static_cast<FXCheckBoxTreeItem*>(item);
  setState(box, FXCheckBoxTreeItem::UNCHECKED);
  applyToParent(box);
  FX::FXTreeList::removeItem(item, notify);
}

// Covers the later siblings of the item too, so callers pass a first child, not the item being
// unchecked. Null, as from a leaf, does nothing.
void FXCheckBoxTreeList::unCheckDown(FXCheckBoxTreeItem* item) {
  for (FX::FXTreeItem* each = item; each; each = each->getNext()) {
    FXCheckBoxTreeItem* box = static_cast<FXCheckBoxTreeItem*>(each);
    setState(box, FXCheckBoxTreeItem::UNCHECKED);
    unCheckDown(static_cast<FXCheckBoxTreeItem*>(each->getFirst()));
  }
}

// A checked ancestor keeps its state but does not stop the climb.
void FXCheckBoxTreeList::greyUp(FXCheckBoxTreeItem* item) {
  for (FX::FXTreeItem* each = item; each; each = each->getParent()) {
    FXCheckBoxTreeItem* box = static_cast<FXCheckBoxTreeItem*>(each);
    if (box->checkState != FXCheckBoxTreeItem::CHECKED) setState(box, FXCheckBoxTreeItem::PARTLY_CHECKED);
  }
}

// Works from the bottom up, so each level sees the one below already cleared. Say a grey root
// holds grey A and checked C, and A's only child was just unchecked: A turns unchecked, then the
// root still finds C and stays grey. An ancestor that is not grey ends the climb.
void FXCheckBoxTreeList::unGreyUp(FXCheckBoxTreeItem* item) {
  for (FX::FXTreeItem* each = item; each; each = each->getParent()) {
    FXCheckBoxTreeItem* box = static_cast<FXCheckBoxTreeItem*>(each);
    if (box->checkState != FXCheckBoxTreeItem::PARTLY_CHECKED) return;
    FXCheckBoxTreeItem* first = static_cast<FXCheckBoxTreeItem*>(each->getFirst());
    if (first && first->hasCheckedChild()) return;
    setState(box, FXCheckBoxTreeItem::UNCHECKED);
  }
}

void FXCheckBoxTreeList::applyToParent(FXCheckBoxTreeItem* item) {
  if (!(options & CHECKBOXTREELIST_PROPAGATE)) return;
  if (item->checkState == FXCheckBoxTreeItem::CHECKED) {
    greyUp(static_cast<FXCheckBoxTreeItem*>(item->getParent()));
  } else {
    // The subtree is cleared first, or a box still checked below this item would keep the
    // ancestors grey.
    unCheckDown(static_cast<FXCheckBoxTreeItem*>(item->getFirst()));
    unGreyUp(static_cast<FXCheckBoxTreeItem*>(item->getParent()));
  }
}

long FXCheckBoxTreeList::onLeftBtnRelease(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  const FX::FXEvent* event = static_cast<const FX::FXEvent*>(data);
  FX::FXTreeItem* item = isEnabled() ? getItemAt(event->win_x, event->win_y) : nullptr;
  if (!item || hitItem(item, event->win_x, event->win_y) != 1)
    return FX::FXTreeList::onLeftBtnRelease(sender, selector, data);
  // The base handler is skipped for a hit on the icon, so the press is ended here: mouse grab,
  // auto-scroll and drag flags.
  ungrab();
  stopAutoScroll();
  flags &= ~(FLAG_PRESSED | FLAG_TRYDRAG | FLAG_DODRAG);
  FXCheckBoxTreeItem* box = static_cast<FXCheckBoxTreeItem*>(item);
  // A partly checked box becomes checked, just as an unchecked one does.
  setState(box, box->checkState == FXCheckBoxTreeItem::CHECKED ? FXCheckBoxTreeItem::UNCHECKED
                                                                : FXCheckBoxTreeItem::CHECKED);
  applyToParent(box);
  update();
  return 1;
}

}
