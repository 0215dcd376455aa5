#ifndef KORVANE_TEST_PANELTESTPAGES_H
#define KORVANE_TEST_PANELTESTPAGES_H

// The pages the panel test plug-ins add to data windows. Each page holds
// two fields with its answers to OK and Cancel, so that a test sets them
// as a user would type them; every call is written to standard error as
// "page <name> <call>".

#include "PanelProvider.h"
#include "PluginContainer.h"

#include <cstdlib>
#include <initializer_list>
#include <vector>

namespace KorvaneTestPanels {

class Page : public Korvane::Plugin::PanelProvider::Handler {
public:
  Page(Korvane::Plugin::PanelProvider::Plugin* module, const char* name) : Handler(module), name(name) {}

  void createGUI(FX::FXComposite* page) override {
    panel = new FX::FXVerticalFrame(page, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
    new FX::FXLabel(panel, FX::FXString("Oldal: ") + name);
    okAnswer = new FX::FXTextField(panel, 5);
    okAnswer->setText("1");
    cancelAnswer = new FX::FXTextField(panel, 5);
    cancelAnswer->setText("1");
  }
  const char* getPanelName() const override { return name; }
  FX::FXVerticalFrame* getPanel() const override { return panel; }
  long onOKButton(FX::FXObject*, FX::FXSelector, void*) override { return answer("ok", okAnswer); }
  long onCancelButton(FX::FXObject*, FX::FXSelector, void*) override { return answer("cancel", cancelAnswer); }
  void onFocus() override { FX::fxwarning("page %s focus\n", name); }

private:
  const char* name;
  FX::FXVerticalFrame* panel = nullptr;
  FX::FXTextField* okAnswer = nullptr;
  FX::FXTextField* cancelAnswer = nullptr;

  long answer(const char* call, FX::FXTextField* field) {
    FX::fxwarning("page %s %s\n", name, call);
    return strtol(field->getText().text(), nullptr, 10);
  }
};

// A module that offers its page to every window, or to none.
class Provider : public Korvane::Plugin::PanelProvider::Plugin {
public:
  Provider(Korvane::Plugin::PluginContainer* container, const char* name, bool accepts)
      : Plugin(container), name(name), accepts(accepts) {}
  bool acceptWindow(Korvane::PanelisedWindow*) override { return accepts; }
  Korvane::Plugin::PanelProvider::Handler* getHandler(Korvane::PanelisedWindow*) override {
    return new Page(this, name);
  }

private:
  const char* name;
  bool accepts;
};

// A panel test plug-in: its modules are the pages given, each accepting
// every window or none.
class Container : public Korvane::Plugin::PluginContainer {
public:
  struct Offer {
    const char* page;
    bool accepts;
  };

  Container(Korvane::Tobrel* app, const char* name, const char* title, std::initializer_list<Offer> offers)
      : PluginContainer(app, name, title, "1.0", "Adatablak-oldalak"), offers(offers) {}

  int init() override {
    for (const Offer& offer : offers) modules.append(new Provider(this, offer.page, offer.accepts));
    return 1;
  }

private:
  std::vector<Offer> offers;
};

}

#endif
