#ifndef KORVANE_ABOUTDIALOG_H
#define KORVANE_ABOUTDIALOG_H

#include <fx.h>

namespace Korvane {

// "A programról": the program's name and version, a short description, the
// maker's contact data and the versions the program was built with.
class AboutDialog : public FX::FXDialogBox {
public:
  explicit AboutDialog(FX::FXWindow* owner);
};

}

#endif
