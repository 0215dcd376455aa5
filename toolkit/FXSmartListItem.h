#ifndef FXSMARTLISTITEM_H
#define FXSMARTLISTITEM_H

#include <fx.h>

namespace FXExt {

// One row of a search combo's list. The record holds the row's columns joined
// by tabs: 0 the id, 1 the label (also the item's text), 2 and 3 the second
// line's left and right text, the rest carried along for the combo's owner.
// It is drawn on two lines: the label, and below it in a smaller font the
// left and the right text.
class FXSmartListItem : public FX::FXListItem {
  FXDECLARE(FXSmartListItem)
public:
  FXSmartListItem();
  explicit FXSmartListItem(FX::FXString record);

  // The first column becomes the id, the second also the label; a tab inside
  // a later column becomes three spaces.
  void append(const char* column);
  FX::FXString getId() const;
  FX::FXString getRecord() const;

  FX::FXint getWidth(const FX::FXList* list) const override;
  FX::FXint getHeight(const FX::FXList* list) const override;
  void create() override;

protected:
  void draw(const FX::FXList* list, FX::FXDC& dc, FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h) override;

  FX::FXString record;
};

}

#endif
