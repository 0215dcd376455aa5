#ifndef KORVANE_TAXNUMBER_H
#define KORVANE_TAXNUMBER_H

#include <fx.h>

namespace Korvane {

// A partner's domestic tax number and EU VAT number in one row; an arrow
// button shows the EU number beside the domestic one and hides it again.
// Disabled, the widget shows only a read-only summary of both.
class Taxnumber : public FX::FXHorizontalFrame {
  FXDECLARE(Taxnumber)
public:
  enum { ID_ARROW = FX::FXHorizontalFrame::ID_LAST + 1, ID_LAST };

  explicit Taxnumber(FX::FXComposite* parent);

  FX::FXTextField* getTaxnumber() const { return taxnumber; }
  FX::FXTextField* getEUTaxnumber() const { return euTaxnumber; }
  // Refer to another field instead, giving it the part's tooltip.
  void setTaxnumber(FX::FXTextField* field);
  void setEUTaxnumber(FX::FXTextField* field);

  // Recomputes the summary: the domestic number, then " / " and the EU one.
  void refresh();
  FX::FXString getTax() const;
  // Shows only the summary; enabling does not switch back.
  void disable() override;

  long onArrowButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  Taxnumber() {}

private:
  FX::FXSpring* domesticPart = nullptr;
  FX::FXTextField* taxnumber = nullptr;
  FX::FXSpring* euPart = nullptr;
  FX::FXTextField* euTaxnumber = nullptr;
  FX::FXArrowButton* arrow = nullptr;
  FX::FXTextField* summary = nullptr;

  FX::FXSpring* part(FX::FXTextField*& field, const char* tip);
};

}

#endif
