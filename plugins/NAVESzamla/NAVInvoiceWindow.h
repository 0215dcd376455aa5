#ifndef KORVANE_PLUGIN_NAVINVOICE_NAVINVOICEWINDOW_H
#define KORVANE_PLUGIN_NAVINVOICE_NAVINVOICEWINDOW_H

#include "DBForm.h"

#include <memory>
#include <vector>

namespace Korvane {

class TobrelWindow;

namespace Plugin {
namespace NAVInvoice {

class Container;

// One sending: the submitted invoice XML and the service's answer, as they
// were when the window opened, and the resend of a sending that the service
// has not taken (statuses 1, 3 and 5) as a new sending that supersedes it.
class NAVInvoiceWindow : public DBForm {
  FXDECLARE(NAVInvoiceWindow)
public:
  enum { ID_RESEND = DBForm::ID_LAST, ID_LAST };

  NAVInvoiceWindow(TobrelWindow* mainWindow, Container* container, int sendingId, const FX::FXString& reference,
                   FX::FXIcon* icon);
  ~NAVInvoiceWindow() override;

  void create() override;
  int checkAll() override;

  FX::FXButton* getResendButton() const { return resendButton; }
  const FX::FXString& getInvoiceXml() const { return invoiceXml; }
  const FX::FXString& getResponseXml() const { return responseXml; }

  long onResendButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onOkButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onCancelButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);

  // Whether a sending of that status may be submitted again from here.
  static bool canResend(int status);

protected:
  NAVInvoiceWindow() {}

private:
  Container* container = nullptr;
  int sendingId = 0;
  std::vector<std::unique_ptr<FX::FXDataTarget>> targets;
  FX::FXString invoiceXml;
  FX::FXString responseXml;
  FX::FXString reference;
  FX::FXString operation;
  int invoiceId = 0;
  FX::FXButton* resendButton = nullptr;
};

}
}
}

#endif
