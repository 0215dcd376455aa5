#ifndef FXPRINTERLIST_H
#define FXPRINTERLIST_H

#include <fx.h>

#include <vector>

namespace FXExt {

// A combo box of printer names: the items its owner appends before it is
// created come first, then every printer destination CUPS knows that is not
// among them, each name once.
class FXPrinterList : public FX::FXComboBox {
public:
  // The names of the printer destinations, one per destination (instances
  // of a printer repeat its name); the default asks CUPS.
  using DestinationReader = std::vector<FX::FXString> (*)();
  static DestinationReader readDestinations;
  static std::vector<FX::FXString> cupsDestinations();

  FXPrinterList(FX::FXComposite* parent, FX::FXint cols, FX::FXObject* target = nullptr, FX::FXSelector message = 0,
                FX::FXuint opts = FX::COMBOBOX_NORMAL, FX::FXint x = 0, FX::FXint y = 0, FX::FXint w = 0,
                FX::FXint h = 0, FX::FXint pl = FX::DEFAULT_PAD, FX::FXint pr = FX::DEFAULT_PAD,
                FX::FXint pt = FX::DEFAULT_PAD, FX::FXint pb = FX::DEFAULT_PAD);

  void create() override;
};

}

#endif
