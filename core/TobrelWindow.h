#ifndef KORVANE_TOBRELWINDOW_H
#define KORVANE_TOBRELWINDOW_H

#include <fx.h>

namespace FXExt {
class FXMDIClient;
}

namespace Korvane {

class Tobrel;

// The program's only top-level window.
class TobrelWindow : public FX::FXMainWindow {
  FXDECLARE(TobrelWindow)
public:
  enum {
    ID_INCOMING_ACCOUNT = FX::FXMainWindow::ID_LAST + 1,
    ID_OUTGOING_ACCOUNT,
    ID_NEW_PARTNER,
    ID_NEW_PRODUCT,
    ID_NEW_SUITE,
    ID_NEW_SERVICE,
    ID_OFFER,
    ID_PRO_FORM,
    ID_ADVANCE_QUERY,
    ID_DELIVERY_LETTER,
    ID_QUIT,
    ID_LAST
  };

  // The tabbed child-window area and its window menu: every document window
  // is built in the one with the other as its menu.
  FXExt::FXMDIClient* mdiClient;
  FX::FXMDIMenu* windowMenu;

  explicit TobrelWindow(Tobrel* app);
  ~TobrelWindow() override;

  void create() override;
  // False when the start-up found no usable database and the program ends.
  bool isStarted() const { return started; }

  long onCmdQuit(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  TobrelWindow() : mdiClient(nullptr), windowMenu(nullptr) {}

private:
  Tobrel* application() const;
  // "Korvane - Számlázóprogram [owner]".
  void setTitleFromOwner();

  bool started = false;
};

}

#endif
