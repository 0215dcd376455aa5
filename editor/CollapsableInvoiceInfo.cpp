/*
 * Builds the folded summary of an invoice, a bold title with both parties over a row of five
 * captioned values, and keeps its texts current. create() makes the labels and then calls
 * onCollapse() itself, so they are filled from the start. Later ID_COLLAPSE messages, which the
 * panel sends to itself, reach the same handler and read the invoice afresh.
 */
#include "CollapsableInvoiceInfo.h"

#include "Invoice.h"
#include "Partner.h"
#include "Tobrel.h"

#include <libintl.h>

namespace Korvane {

FXDEFMAP(CollapsableInvoiceInfo) CollapsableInvoiceInfoMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, CollapsableInvoiceInfo::ID_COLLAPSE, CollapsableInvoiceInfo::onCollapse),
};

FXIMPLEMENT(CollapsableInvoiceInfo, FXExt::FXCollapsablePanel, CollapsableInvoiceInfoMap,
            ARRAYNUMBER(CollapsableInvoiceInfoMap))

CollapsableInvoiceInfo::CollapsableInvoiceInfo(FX::FXComposite* parent, Invoice* invoice, FX::FXIcon* openIcon,
                                               FX::FXIcon* closedIcon, FXuint options)
    : FXExt::FXCollapsablePanel(parent, openIcon, closedIcon, this, ID_COLLAPSE, options), invoice(invoice) {}

void CollapsableInvoiceInfo::create() {
  FX::FXVerticalFrame* summary =
      new FX::FXVerticalFrame(this, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  FX::FXVerticalFrame* heading = new FX::FXVerticalFrame(summary, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  title = new FX::FXLabel(heading, FX::FXString(), nullptr, FX::LABEL_NORMAL);
  title->setFont(static_cast<Tobrel*>(getApp())->boldFont);
  new FX::FXHorizontalSeparator(heading, FX::SEPARATOR_GROOVE | FX::LAYOUT_FILL_X);
  FX::FXHorizontalFrame* row = new FX::FXHorizontalFrame(summary, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  const char* captions[] = {gettext("Kiállítva:"), gettext("Teljesítés:"), gettext("Fizetési határidő:"),
                            gettext("Fizetési mód:"), gettext("Pénznem:")};
  for (int i = 0; i < 5; i++) {
    new FX::FXLabel(row, captions[i]);
    values[i] = new FX::FXLabel(row, FX::FXString());
    values[i]->setFont(static_cast<Tobrel*>(getApp())->boldFont);
  }
  // The summary must be attached before this call, because the base create() also creates the
  // children present at that moment.
  FXExt::FXCollapsablePanel::create();
  layout();
  // `this` serves only as non-null data; with null the handler would return and leave the labels
  // empty.
  onCollapse(this, FXSEL(FX::SEL_COMMAND, ID_COLLAPSE), this);
}

void CollapsableInvoiceInfo::setDisabledClosed() {
  getToggle()->setState(TRUE, TRUE);
  disable();
}

long CollapsableInvoiceInfo::onCollapse(FX::FXObject*, FX::FXSelector, void* data) {
  // `title` stays null until create() has run, so a message that arrives earlier is swallowed
  // here.
  if (!data || !title || !invoice) return 1;
  title->setText(FX::FXStringFormat("%s » %s", invoice->seller->name.text(), invoice->buyer->name.text()));
  // The order must match `captions` in create() and the index of getValueLabel().
  const FX::FXString texts[] = {invoice->created, invoice->compilance, invoice->deadline, invoice->payment,
                                invoice->currency};
  for (int i = 0; i < 5; i++) values[i]->setText(texts[i]);
  return 1;
}

}
