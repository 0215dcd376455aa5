#ifndef FXEXT_FXTDICHILD_H
#define FXEXT_FXTDICHILD_H

#include <fx.h>

namespace FXExt {

class FXTDIButton;

// A document window of the tabbed child-window area. It lives maximised in
// its MDI client, carries a window id by which an open window of the same
// kind is found again, and tells the client's target when it closes, so that
// the tab bar can drop its tab. However it goes (closed, or deleted), its
// tab goes first.
class FXTDIChild : public FX::FXMDIChild {
  FXDECLARE(FXTDIChild)
public:
  FXTDIChild(FX::FXMDIClient* client, const FX::FXString& windowId, FX::FXString title, FX::FXIcon* icon,
             FX::FXPopup* menu, FXuint opts, FXint x, FXint y, FXint w, FXint h);
  ~FXTDIChild() override;

  FX::FXString getWindowId() const;
  void setWindowId(const FX::FXString& id);

  // With notify, the client's target first receives SEL_CLOSE (sender: this
  // window); then the toolkit's close runs, which deletes the window.
  FXbool close(FXbool notify = FALSE) override;
  // Also tells the client's target (SEL_REPLACED, sender: this window), so
  // that the window's tab shows the new title.
  void setTitle(const FX::FXString& title);
  // Closes the window at once, without a question, and what it holds unsaved
  // goes with it (what it shows is gone). Windows that tidy up on closing do
  // so here too.
  virtual void discard();

protected:
  FXTDIChild() {}

private:
  friend class FXTDIButton;
  FX::FXString windowId;
  // The tab that shows this window; it clears this when it goes.
  FXTDIButton* tab = nullptr;
};

}

#endif
