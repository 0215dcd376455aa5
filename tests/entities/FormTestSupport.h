#ifndef KORVANE_TEST_FORMTESTSUPPORT_H
#define KORVANE_TEST_FORMTESTSUPPORT_H

#include "FXMDIClient.h"
#include "FXTDIButtonBar.h"
#include "WidgetTestSupport.h"

namespace KorvaneTest {

// The window fixture with a tabbed child-window area and its tab bar, as the
// main window has them, for data-bound forms.
class FormTest : public WidgetTest {
protected:
  FXExt::FXTDIButtonBar* bar = nullptr;
  FXExt::FXMDIClient* client = nullptr;

  void SetUp() override {
    WidgetTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    bar = new FXExt::FXTDIButtonBar(window, app.icon_tabclose, nullptr, 0, FX::LAYOUT_FILL_X);
    client = new FXExt::FXMDIClient(window, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0);
    client->setTarget(bar);
    client->setSelector(0);
    show(800, 600);
  }

  // Makes `child` the active window, as opening it does, and shows it.
  void open(FX::FXMDIChild* child) {
    child->create();
    client->setActiveChild(child, TRUE);
    child->show();
    runEvents();
  }

  bool hasTab(FX::FXMDIChild* child) const { return bar->getControllerButton(child) != nullptr; }
  int childCount() const { return client->numChildren(); }
};

}

#endif
