#ifndef KORVANE_PLUGIN_QUICKUI_QUICKUICONTAINER_H
#define KORVANE_PLUGIN_QUICKUI_QUICKUICONTAINER_H

#include "IconPluginContainer.h"

namespace FXExt {
class FXPortableIntSetting;
class FXPortableStringSetting;
}

namespace Korvane {
namespace Plugin {
namespace QuickUI {

// Stock moved without writing an invoice, for businesses that sell through a
// cash register: a product issue opened in the document editor and goods
// received in one window, both for the configured partner.
class QuickUIContainer : public IconPluginContainer {
  FXDECLARE_ABSTRACT(QuickUIContainer)
public:
  explicit QuickUIContainer(Tobrel* app);

  // The settings (section "QuickUI", owned by the store) and the two menu entries.
  int init() override;
  // Reads the settings from the store.
  int start() override;
  long onHasSettings(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
  long onSettings(FX::FXObject* sender, FX::FXSelector selector, void* data) override;

  int getPartnerId() const;
  FX::FXString getPartnerName() const;
  int getMeasurementId() const;
  int getVatRateId() const;

  // The partner setting's parts: the number before the first ":" (0 when
  // there is no colon or no number), and the text after it (the whole text
  // without a colon).
  static int partnerIdOf(const FX::FXString& setting);
  static FX::FXString partnerNameOf(const FX::FXString& setting);

private:
  FXExt::FXPortableStringSetting* invoicingPartner = nullptr;
  FXExt::FXPortableIntSetting* defaultMeasure = nullptr;
  FXExt::FXPortableIntSetting* defaultVAT = nullptr;

  // The three values as the store holds them, changes not written discarded.
  void readSettings();
};

}
}
}

#endif
