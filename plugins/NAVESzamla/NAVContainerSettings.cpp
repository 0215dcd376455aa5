// The container's settings dialog, its connection check and the portal command.

#include "NAVContainer.h"
#include "NAVInvoiceIcons.h"
#include "NAVTexts.h"

#include "DavurXmlClient.h"
#include "FXFileField.h"
#include "FXPrompt.h"
#include "FXScreenFit.h"
#include "PluginSettingsDialogBox.h"
#include "Tobrel.h"

#include <memory>
#include <vector>

namespace Korvane {
namespace Plugin {
namespace NAVInvoice {

namespace {

// Choices offered in the location combo box. The box is editable, so any other address can be
// typed too, which is why the location is checked again before it is used or accepted.
const char* const LOCATIONS[] = {
    "https://api.onlineszamla.nav.gov.hu/invoiceService/v2",
    "https://api-test.onlineszamla.nav.gov.hu/invoiceService/v2",
};
const char* const PRODUCTION_PORTAL = "https://onlineszamla.nav.gov.hu";
const char* const TEST_PORTAL = "https://onlineszamla-test.nav.gov.hu";

const FX::FXuint FIELD = FX::TEXTFIELD_NORMAL | FX::LAYOUT_FILL_X;

}

// Runs the dialog modally and returns 1 when it was accepted, 0 when it was cancelled. The widgets
// are bound straight to the container's fields, so the check and accept handlers, which run while
// the dialog is open, read what is typed at that moment.
long Container::onSettings(FX::FXObject* sender, FX::FXSelector, void*) {
  // The container passes itself as sender for the first run. That form leaves out the notification
  // box, the expert toggle and the log file, and offers the "do not ask again" box instead.
  const bool firstRun = sender == this;
  UI::PluginSettingsDialogBox dialog(this, app);
  dialog.setWidth(600);
  // FOX widgets do not own their targets, so this vector keeps them alive while the dialog runs.
  // It holds pointers, so its growth never moves a target that a widget already points to.
  std::vector<std::unique_ptr<FX::FXDataTarget>> targets;
  // Generic, because the bound fields are strings as well as byte flags: the field's type picks
  // the matching FXDataTarget constructor.
  auto target = [&targets](auto& field) {
    targets.emplace_back(new FX::FXDataTarget(field));
    return targets.back().get();
  };
  FX::FXVerticalFrame* content = dialog.contentFrame;
  if (!firstRun) {
    new FX::FXCheckButton(content,
                          translate("Értesítsen a sikeres háttérküldésekről\tÉrtesítő ablak jelenik meg, ha a "
                                    "számlázó egy háttérben történő számlaküldésnél sikerrel járt."),
                          target(notificationOnBackgroundSending), FX::FXDataTarget::ID_VALUE);
  }
  FX::FXVerticalFrame* lower = new FX::FXVerticalFrame(content, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  FX::FXCheckButton* expertToggle = nullptr;
  if (!firstRun) {
    expertToggle = new FX::FXCheckButton(
        lower,
        translate("Szakértő beállítások\tOlyan beállítások, amelyekkel a működő online számlaküldés funkció el is rontható."),
        this, ID_TOGGLE_EXPERT, FX::CHECKBUTTON_NORMAL | FX::LAYOUT_FILL_X);
    expertToggle->setBackColor(app->getSelMenuBackColor());
    expertToggle->setTextColor(app->getSelMenuTextColor());
  }
  FX::FXVerticalFrame* expert = new FX::FXVerticalFrame(lower, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);

  new FX::FXLabel(expert, translate("Szolgáltatás helye:"));
  FX::FXComboBox* locations =
      new FX::FXComboBox(expert, 1, target(serviceLocation), FX::FXDataTarget::ID_VALUE, FX::COMBOBOX_NORMAL | FX::LAYOUT_FILL_X);
  for (const char* location : LOCATIONS) locations->appendItem(location);
  locations->setNumVisible(2);
  // Set after the items are added, so the field shows the stored location, even one that is not
  // among the two entries.
  locations->setText(serviceLocation);
  new FX::FXLabel(expert, translate("Felhasználónév:"));
  new FX::FXTextField(expert, 40, target(userName), FX::FXDataTarget::ID_VALUE, FIELD);
  new FX::FXLabel(expert, translate("Jelszó:"));
  new FX::FXTextField(expert, 40, target(password), FX::FXDataTarget::ID_VALUE, FIELD | FX::TEXTFIELD_PASSWD);
  new FX::FXLabel(expert, translate("XML aláírókulcs:"));
  new FX::FXTextField(expert, 40, target(signKey), FX::FXDataTarget::ID_VALUE, FIELD | FX::TEXTFIELD_PASSWD);
  new FX::FXLabel(expert, translate("XML cserekulcs:"));
  new FX::FXTextField(expert, 40, target(cryptKey), FX::FXDataTarget::ID_VALUE, FIELD | FX::TEXTFIELD_PASSWD);
  FX::FXHorizontalFrame* buttons = new FX::FXHorizontalFrame(expert, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 4, 4);
  FX::FXButton* portal = new FX::FXButton(buttons, translate("Ugrás a NAV oldalára"), getIcon16(), this, ID_OPEN_BROWSER,
                                          FX::BUTTON_TOOLBAR | FX::FRAME_RAISED | FX::ICON_BEFORE_TEXT);
  portal->setTextColor(app->getSelbackColor());
  new FX::FXButton(buttons, translate("Beállítások ellenőrzése"), nullptr, this, ID_CHECK_SETTINGS,
                   FX::BUTTON_NORMAL | FX::LAYOUT_RIGHT);
  if (firstRun) {
    new FX::FXCheckButton(expert, translate("Többször ne kérdezze meg"), target(hideWizard), FX::FXDataTarget::ID_VALUE);
  } else {
    new FX::FXLabel(expert, translate("Log fájl:"));
    new FXExt::FXFileField(expert, translate("Logfájlok (*.log)\nMinden fájl (*.*)"), target(logFile),
                           FX::FXDataTarget::ID_VALUE, FX::LAYOUT_FILL_X, FXExt::FXFileField::SAVE);
  }
  // OK keeps the dialog open for a location that may not be posted to.
  dialog.okButton->setTarget(this);
  dialog.okButton->setSelector(ID_ACCEPT_SETTINGS);

  dialog.create();
  // Set only while the dialog runs. The other handlers take it as the owner of their prompts, and
  // a null pointer tells them that no dialog is open.
  settingsDialog = &dialog;
  settingsExpert = expert;
  dialog.resize(dialog.getWidth(), dialog.getDefaultHeight());
  if (expertToggle) expertToggle->setCheck(TRUE, TRUE);
  const FX::FXuint accepted = dialog.execute(FX::PLACEMENT_CURSOR);
  // Cleared before the result is looked at, so both ways out forget the dialog. It is a local of
  // this method, and a kept pointer would dangle after the return.
  settingsDialog = nullptr;
  settingsExpert = nullptr;
  if (!accepted) return 0;
  setPluginSetting(serviceLocation, "ServiceLocation");
  setPluginSetting(userName, "UserName");
  setPluginSetting(password, "Password");
  setPluginSetting(signKey, "SignKey");
  setPluginSetting(cryptKey, "CryptKey");
  setPluginSetting(hideWizard, "HideWizard");
  setPluginSetting(logFile, "LogFile");
  setPluginSetting(notificationOnBackgroundSending, "NotificationOnBackgroundSending");
  // A failed save is told to the user but does not stop here: the client below is still rebuilt,
  // so the accepted values apply for this run.
  if (!savePluginSettings())
    FXExt::FXPrompt::error(app, FX::MBOX_OK, translate("Beállítások mentése"), "%s",
                           translate("A beállításokat nem sikerült a beállítások fájljába írni."));
  // The client in use was built from the earlier values. Rebuilding waits for a running pass, so
  // the worker never loses its client in the middle of a request.
  setClient();
  return 1;
}

// Returns true when the location was refused, so callers stop on true. The prompt belongs to the
// settings dialog when one is open, otherwise to the application.
bool Container::refuseInsecureLocation() {
  if (isSecureLocation(serviceLocation)) return false;
  FX::FXWindow* owner = settingsDialog;
  const char* caption = translate("Szolgáltatás helye");
  const char* text = translate("A szolgáltatás helye csak \"https://\" kezdetű cím lehet.");
  if (owner) FXExt::FXPrompt::error(owner, FX::MBOX_OK, caption, "%s", text);
  else FXExt::FXPrompt::error(app, FX::MBOX_OK, caption, "%s", text);
  return true;
}

// The location is fixed up first, so that the check judges the value that will be stored.
// Returning 1 marks the message as handled either way; after a refusal the dialog simply never
// hears of the OK.
long Container::onAcceptSettings(FX::FXObject*, FX::FXSelector, void*) {
  fixServiceLocation(serviceLocation);
  if (refuseInsecureLocation() || !settingsDialog) return 1;
  // Passes on the accept that the OK button would otherwise have sent itself; it ends the modal
  // loop and makes execute() in onSettings return nonzero.
  settingsDialog->handle(this, FXSEL(FX::SEL_COMMAND, FX::FXDialogBox::ID_ACCEPT), nullptr);
  return 1;
}

// Tries the values as they stand in the form, before they are accepted. A client of its own is
// built for this, so the one the background passes use stays untouched.
long Container::onCheckSettings(FX::FXObject*, FX::FXSelector, void*) {
  fixServiceLocation(serviceLocation);
  if (refuseInsecureLocation()) return 0;
  NAV::DavurAuthData credentials;
  credentials.userName = userName;
  credentials.password = password;
  credentials.signKey = signKey;
  credentials.cryptKey = cryptKey;
  NAV::Reply reply;
  {
    // The block ends this client before the result is shown. The ping runs on the GUI thread and
    // holds it until the reply is there, hence the wait cursor.
    NAV::DavurXmlClient check(serviceLocation, credentials, logger, ownerTaxpayerId, app->settings);
    app->beginWaitCursor();
    reply = check.ping();
    app->endWaitCursor();
  }
  const char* caption = translate("Beállítások ellenőrzése");
  FX::FXWindow* owner = settingsDialog;
  // The first part of the reply is the HTTP status, the second its body. Anything but 200 counts
  // as a failure, and the body is then shown both as a short message and laid out in full.
  if (reply.first == 200) {
    if (owner) FXExt::FXPrompt::information(owner, FX::MBOX_OK, caption, "%s", translate("Sikeres!"));
    else FXExt::FXPrompt::information(app, FX::MBOX_OK, caption, "%s", translate("Sikeres!"));
    return 0;
  }
  const FX::FXString text = FX::FXStringFormat(translate("Sikertelen: %s\nHibaüzenet:\n%s"),
                                               getMessage(reply.second).text(), prettify(reply.second).text());
  // The text holds the service's answer, so it goes through "%s": a percent sign in it would
  // otherwise be read as a format.
  if (owner) FXExt::FXPrompt::error(owner, FX::MBOX_OK, caption, "%s", text.text());
  else FXExt::FXPrompt::error(app, FX::MBOX_OK, caption, "%s", text.text());
  return 0;
}

long Container::onToggleExpert(FX::FXObject*, FX::FXSelector, void*) {
  if (!settingsDialog || !settingsExpert) return 1;
  if (settingsExpert->shown()) settingsExpert->hide();
  else settingsExpert->show();
  // A hidden frame takes no room in the layout, so the default height shrinks or grows with it,
  // while the width the user sees is kept.
  settingsDialog->resize(settingsDialog->getWidth(), settingsDialog->getDefaultHeight());
  FXExt::fitOnScreen(settingsDialog);
  return 1;
}

long Container::onOpenBrowser(FX::FXObject*, FX::FXSelector, void*) {
  app->openBrowser(serviceLocation.find("test") >= 0 ? TEST_PORTAL : PRODUCTION_PORTAL);
  return 0;
}

}
}
}
