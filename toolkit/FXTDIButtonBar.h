#ifndef FXEXT_FXTDIBUTTONBAR_H
#define FXEXT_FXTDIBUTTONBAR_H

#include <fx.h>

namespace FXExt {

class FXTDIButton;

// The tab bar over the tabbed child-window area: one tab for every window
// that has been active, in the order of first activation, the active one
// pressed. It is the MDI client's target (message id 0) and tells its own
// target of every activation (the window as sender; none after the last).
class FXTDIButtonBar : public FX::FXHorizontalFrame {
  FXDECLARE(FXTDIButtonBar)
public:
  enum {
    ID_BUTTON = FX::FXHorizontalFrame::ID_LAST + 1,
    ID_SCROLL_LEFT,
    ID_SCROLL_RIGHT,
    ID_LAST
  };

  // Milliseconds the pointer rests on a tab's icon before the close icon shows.
  FXint closeIconDelay;

  FXTDIButtonBar(FX::FXComposite* parent, FX::FXIcon* closeIcon, FX::FXObject* target, FX::FXSelector message,
                 FXuint opts);
  ~FXTDIButtonBar() override;

  // Shows the arrows when the tabs do not fit and scrolls `tab` fully into view.
  void scrollInView(FX::FXWindow* tab);
  FXTDIButton* getControllerButton(FX::FXMDIChild* window) const;
  FX::FXIcon* getSafeIcon(FX::FXIcon* icon) const;
  FXTDIButton* getCurrentButton() const { return current; }
  // closeIconDelay as a timer length; a negative delay counts as the default.
  FXuint closeIconTimeout() const;
  // Deletes the tab.
  void dropTab(FXTDIButton* tab);

  long onWindowChanged(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onWindowClosed(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onWindowRetitled(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onButtonClick(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onButtonClose(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onScrollLeft(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onScrollRight(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  FXTDIButtonBar();

private:
  FX::FXHorizontalFrame* tabRow;
  FXTDIButton* current;
  FX::FXComposite* parentComposite;
  FX::FXScrollWindow* scrollWindow;
  FX::FXArrowButton* rightArrow;
  FX::FXArrowButton* leftArrow;
  FX::FXIcon* closeIcon;
  FX::FXObject* notifyTarget;
  FX::FXSelector notifyMessage;
  FX::FXIcon* defaultIcon;

  void notify(FX::FXObject* window);
  FXTDIButton* addButton(FX::FXMDIChild* window);
};

}

#endif
