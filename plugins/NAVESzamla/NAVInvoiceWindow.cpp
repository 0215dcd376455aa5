/*
 * Shows one stored sending in an MDI child window and lets the user submit it again. The
 * constructor lays out the widgets and binds the two text views to member strings that are still
 * empty. create() then fills those strings from the database row, and the views pick the texts up
 * from there. The resend posts the same invoice string, so what goes out is what the window shows.
 */
#include "NAVInvoiceWindow.h"

#include "NAVContainer.h"
#include "NAVInvoiceModel.h"
#include "NAVTexts.h"

#include "DBInputBox.h"
#include "FXMDIClient.h"
#include "Tobrel.h"
#include "TobrelWindow.h"

namespace Korvane {
namespace Plugin {
namespace NAVInvoice {

FXDEFMAP(NAVInvoiceWindow) NAVInvoiceWindowMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, NAVInvoiceWindow::ID_OK, NAVInvoiceWindow::onOkButtonClicked),
  FXMAPFUNC(FX::SEL_COMMAND, NAVInvoiceWindow::ID_CANCEL, NAVInvoiceWindow::onCancelButtonClicked),
  FXMAPFUNC(FX::SEL_COMMAND, NAVInvoiceWindow::ID_RESEND, NAVInvoiceWindow::onResendButtonClicked),
};

FXIMPLEMENT(NAVInvoiceWindow, DBForm, NAVInvoiceWindowMap, ARRAYNUMBER(NAVInvoiceWindowMap))

namespace {

FX::FXHorizontalFrame* sunken(FX::FXComposite* parent) {
  return new FX::FXHorizontalFrame(parent, FX::FRAME_SUNKEN | FX::FRAME_THICK | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y,
                                   0, 0, 0, 0, 0, 0, 0, 0);
}

}

// The reference parameter names the form. The member of the same name stays empty until create()
// fills it from the row.
NAVInvoiceWindow::NAVInvoiceWindow(TobrelWindow* mainWindow, Container* container, int sendingId,
                                   const FX::FXString& reference, FX::FXIcon* icon)
    : DBForm(mainWindow->mdiClient, reference, icon, mainWindow->windowMenu, FX::MDI_TRACKING, 50, 50, 500, 400),
      container(container),
      sendingId(sendingId) {
  FX::FXVerticalFrame* content = getContentFrame();
  FX::FXHorizontalFrame* tools = new FX::FXHorizontalFrame(content, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  resendButton = new FX::FXButton(tools, translate("&Újraküldés NAV-nak"), nullptr, this, ID_RESEND,
                                  FX::BUTTON_TOOLBAR | FX::FRAME_RAISED | FX::LAYOUT_RIGHT);
  new FX::FXLabel(content, translate("Állapot"));
  new FX::FXLabel(content, translate("Számla XML"));
  // The target points at the member string, so the assignment in create() reaches the view without
  // a call on it. Holding targets by pointer keeps their addresses valid when the vector grows.
  targets.emplace_back(new FX::FXDataTarget(invoiceXml));
  new FX::FXText(sunken(content), targets.back().get(), FX::FXDataTarget::ID_VALUE,
                 FX::TEXT_READONLY | FX::TEXT_WORDWRAP | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  new FX::FXLabel(content, translate("Válasz XML"));
  targets.emplace_back(new FX::FXDataTarget(responseXml));
  new DBInputBox(sunken(content), "responsexml", targets.back().get(), FX::FXDataTarget::ID_VALUE,
                 FX::TEXT_READONLY | FX::TEXT_WORDWRAP | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
}

NAVInvoiceWindow::~NAVInvoiceWindow() {}

bool NAVInvoiceWindow::canResend(int status) {
  return status == Model::STATUS_SENDING || status == Model::STATUS_ERROR || status == Model::STATUS_ABORTED;
}

void NAVInvoiceWindow::create() {
  DBForm::create();
  Model::Sending sending;
  // A failed load leaves invoiceXml empty, so the check at the end disables the button in that
  // case too.
  if (Model::Sendings(container->app->getDB()).load(sendingId, sending)) {
    invoiceXml = sending.invoiceXml;
    responseXml = sending.responseXml;
    reference = sending.reference;
    operation = sending.operation;
    invoiceId = sending.invoiceId;
    if (!canResend(sending.status)) resendButton->disable();
  }
  // Nothing empty is submitted.
  if (invoiceXml.empty()) resendButton->disable();
}

// Both views are read-only, so there is no input to check.
int NAVInvoiceWindow::checkAll() { return 0; }

long NAVInvoiceWindow::onResendButtonClicked(FX::FXObject* sender, FX::FXSelector, void*) {
  if (invoiceXml.empty()) return 0;
  getApp()->beginWaitCursor();
  // sendingId goes along as the sending that the new one supersedes.
  container->sendToNav(invoiceXml, operation, reference, invoiceId, sendingId, 1);
  getApp()->endWaitCursor();
  if (FX::FXWindow* button = dynamic_cast<FX::FXWindow*>(sender)) button->disable();
  // Disabled whatever the outcome, because a second click would resend from a row that may already
  // be superseded.
  resendButton->disable();
  return 0;
}

// Nothing can be edited here, so OK and Cancel both just close the window.
long NAVInvoiceWindow::onOkButtonClicked(FX::FXObject*, FX::FXSelector, void*) {
  close(TRUE);
  return 0;
}

long NAVInvoiceWindow::onCancelButtonClicked(FX::FXObject*, FX::FXSelector, void*) {
  close(TRUE);
  return 0;
}

}
}
}
