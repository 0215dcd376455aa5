#ifndef KORVANE_PLUGIN_CHANGEVATRATE_CHANGEVATRATEDIALOG_H
#define KORVANE_PLUGIN_CHANGEVATRATE_CHANGEVATRATEDIALOG_H

#include "MemoryGuard.h"

#include <fx.h>

namespace Korvane {

class TobrelWindow;

namespace Plugin {

class PluginModule;

namespace ChangeVATRate {
namespace UI {

// Asks which VAT key to move to which, in which catalogues; execute then
// does the replacement, says what it changed and offers another.
class ChangeVATRateDialog : public FX::FXDialogBox {
  FXDECLARE(ChangeVATRateDialog)
public:
  ChangeVATRateDialog(TobrelWindow* owner, PluginModule* module);

  // 1 when the first showing was accepted, 0 when it was cancelled.
  FX::FXuint execute(FX::FXuint placement = FX::PLACEMENT_CURSOR) override;

  FX::FXComboBox* getFromInput() const { return fromInput; }
  FX::FXComboBox* getToInput() const { return toInput; }
  FX::FXCheckButton* getCatalogueInput(int which) const { return catalogueInputs[which]; }

  enum { PRODUCTS, SERVICES, SUITES, CATALOGUES };

protected:
  ChangeVATRateDialog() {}

private:
  TobrelWindow* owner = nullptr;
  PluginModule* module = nullptr;
  MemoryGuard<FX::FXDataTarget> targets;
  FX::FXString from;
  FX::FXString to;
  FX::FXuchar chosen[CATALOGUES] = {1, 1, 1};
  FX::FXComboBox* fromInput = nullptr;
  FX::FXComboBox* toInput = nullptr;
  FX::FXCheckButton* catalogueInputs[CATALOGUES] = {};

  FX::FXComboBox* keyInput(FX::FXComposite* grid, const char* label, FX::FXString& key);
  // Says that the new key names no VAT rate.
  void noTarget();
  // One replacement after the dialog was accepted; true when another is asked for.
  bool replace();
};

}
}
}
}

#endif
