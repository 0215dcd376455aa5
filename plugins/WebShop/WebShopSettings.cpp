// The container's settings dialog.

#include "WebShopContainer.h"

#include "FXFileField.h"
#include "FXPrompt.h"
#include "PluginSettingsDialogBox.h"
#include "ServiceRoot.h"
#include "Tobrel.h"
#include "WebShopTexts.h"

#include <memory>
#include <vector>

namespace Korvane {
namespace Plugin {
namespace WebShop {

namespace {

const FX::FXuint FIELD = FX::TEXTFIELD_NORMAL | FX::LAYOUT_FILL_X;
const FX::FXint LONGEST_WAIT_SECONDS = 3600;
// As many minutes as the toolkit's timer holds.
const FX::FXint LONGEST_POLL_MINUTES = 71582;

// The nine values as the dialog found them, put back by Cancel.
struct Values {
  FX::FXString serviceLocation, applicationId, applicationSecret, auth1, auth2, logFile;
  FX::FXuchar loginOnStart;
  FX::FXint waitForConfirm, timedRequests;
};

}

// Edits the container's own fields through data targets while a modal dialog runs, so a change
// reaches the live settings before OK is pressed. The copy taken first makes Cancel possible.
// Returns 1 after OK, even if the file could not be written, and 0 after Cancel.
long Container::onSettings(FX::FXObject*, FX::FXSelector, void*) {
  // The order must follow the members of Values. The six strings share a type, so two swapped ones
  // would compile and Cancel would put them back into the wrong fields.
  const Values before = {serviceLocation, applicationId, applicationSecret, auth1, auth2, logFile,
                         loginOnStart, waitForConfirm, timedRequests};
  UI::PluginSettingsDialogBox dialog(this, app);
  dialog.setWidth(620);
  dialog.setHeight(620);
  // The widgets only point to their data targets, so this vector owns them until the method
  // returns. Holding them by pointer keeps their addresses valid when the vector grows.
  std::vector<std::unique_ptr<FX::FXDataTarget>> targets;
  // Generic, because the bound fields are strings, integers and one byte; the field's type selects
  // the FXDataTarget constructor.
  auto target = [&targets](auto& field) {
    targets.emplace_back(new FX::FXDataTarget(field));
    return targets.back().get();
  };
  FX::FXVerticalFrame* content = dialog.contentFrame;
  new FX::FXCheckButton(content, translate("Program indulásakor bejelentkezés a webáruházba"), target(loginOnStart),
                        FX::FXDataTarget::ID_VALUE);
  new FX::FXLabel(content,
                  translate("Ennyi időt (másodpercben) várjon a \"Sikeresen bejelentkezett a webáruházba?\" kérdéssel"));
  FX::FXSpinner* wait = new FX::FXSpinner(content, 6, target(waitForConfirm), FX::FXDataTarget::ID_VALUE,
                                          FX::SPIN_NORMAL | FX::FRAME_SUNKEN | FX::FRAME_THICK);
  wait->setRange(0, LONGEST_WAIT_SECONDS);
  new FX::FXLabel(content, translate("Új számlák ellenőrzése percenként (0=soha):"));
  FX::FXSpinner* poll = new FX::FXSpinner(content, 6, target(timedRequests), FX::FXDataTarget::ID_VALUE,
                                          FX::SPIN_NORMAL | FX::FRAME_SUNKEN | FX::FRAME_THICK);
  // 71582 minutes are 4294920000 milliseconds, which still fits an unsigned 32-bit number; 71583
  // minutes would be 4294980000 and exceed its maximum of 4294967295.
  poll->setRange(0, LONGEST_POLL_MINUTES);

  FX::FXGroupBox* group =
      new FX::FXGroupBox(content, FX::FXString::null, FX::GROUPBOX_NORMAL | FX::FRAME_GROOVE | FX::LAYOUT_FILL_X);
  // The target is null for now because the frame it folds has to be created after it, inside the
  // same group; it is set once that frame exists.
  FX::FXCheckButton* expertToggle =
      new FX::FXCheckButton(group, translate("Szakértő beállítások"), nullptr, FX::FXWindow::ID_TOGGLESHOWN,
                            FX::CHECKBUTTON_PLUS | FX::JUSTIFY_LEFT | FX::ICON_BEFORE_TEXT);
  FX::FXVerticalFrame* expert = new FX::FXVerticalFrame(group, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  expertToggle->setTarget(expert);
  new FX::FXLabel(expert, translate("Szolgáltatás helye:"));
  new FX::FXTextField(expert, 40, target(serviceLocation), FX::FXDataTarget::ID_VALUE, FIELD);
  new FX::FXLabel(expert, translate("Alkalmazás azonosítója:"));
  new FX::FXTextField(expert, 40, target(applicationId), FX::FXDataTarget::ID_VALUE, FIELD);
  new FX::FXLabel(expert, translate("Alkalmazás titkos kulcsa:"));
  new FX::FXTextField(expert, 40, target(applicationSecret), FX::FXDataTarget::ID_VALUE, FIELD | FX::TEXTFIELD_PASSWD);
  new FX::FXLabel(expert, translate("Alkalmazás bejelentkezési címe (1. fázis):"));
  new FX::FXTextField(expert, 40, target(auth1), FX::FXDataTarget::ID_VALUE, FIELD);
  new FX::FXLabel(expert, translate("A karaktersorozatban szerepeljen a ${app_id}, ${session_id}, ${token} jelölő!"));
  new FX::FXLabel(expert, translate("Alkalmazás bejelentkezési címe (3. fázis):"));
  new FX::FXTextField(expert, 40, target(auth2), FX::FXDataTarget::ID_VALUE, FIELD);
  new FX::FXLabel(expert, translate("Log fájl:"));
  new FXExt::FXFileField(expert, translate("Logfájlok (*.log)\nMinden fájl (*.*)"), target(logFile),
                         FX::FXDataTarget::ID_VALUE, FX::LAYOUT_FILL_X, FXExt::FXFileField::SAVE);
  // Goes straight to the container and not through the dialog's OK, so Cancel does not bring a
  // deleted history back: it restores the nine values only.
  new FX::FXButton(expert, translate("Előzmények törlése"), nullptr, this, ID_DELETE_HISTORY,
                   FX::BUTTON_NORMAL | FX::LAYOUT_LEFT);
  // Starts folded, in line with the unchecked toggle above it.
  expert->hide();
  // OK keeps the dialog open for a root that may not be used.
  dialog.okButton->setTarget(this);
  dialog.okButton->setSelector(ID_ACCEPT_SETTINGS);

  dialog.create();
  // Lets onAcceptSettings reach the dialog while execute runs. It must be cleared afterwards,
  // because the dialog is a local object and the pointer would outlive it.
  settingsDialog = &dialog;
  const FX::FXuint accepted = dialog.execute(FX::PLACEMENT_OWNER);
  settingsDialog = nullptr;
  if (!accepted) {
    // The fields edited the live values; Cancel puts them back.
    serviceLocation = before.serviceLocation;
    applicationId = before.applicationId;
    applicationSecret = before.applicationSecret;
    auth1 = before.auth1;
    auth2 = before.auth2;
    loginOnStart = before.loginOnStart;
    logFile = before.logFile;
    waitForConfirm = before.waitForConfirm;
    timedRequests = before.timedRequests;
    return 0;
  }
  writeSettings();
  // The file holds the secret: it is written readable by its owner alone.
  if (!savePluginSettings())
    FXExt::FXPrompt::error(app, FX::MBOX_OK, translate("Beállítások mentése"), "%s",
                           translate("A beállításokat nem sikerült a beállítások fájljába írni."));
  return 1;
}

// Stands between the OK button and the dialog's own accept handling. Only an allowed root is
// passed on, and that ends the execute call in onSettings.
long Container::onAcceptSettings(FX::FXObject*, FX::FXSelector, void*) {
  if (!settingsDialog) return 1;
  // The root is normalised for the test alone; serviceLocation keeps what the user typed.
  if (!ServiceRoot::isAllowed(ServiceRoot::normalise(serviceLocation))) {
    FXExt::FXPrompt::error(settingsDialog, FX::MBOX_OK, translate("Szolgáltatás helye"), "%s",
                           translate(ROOT_REFUSED));
    // No ID_ACCEPT has been sent, so the modal loop goes on and the user can correct the address.
    return 1;
  }
  settingsDialog->handle(this, FXSEL(FX::SEL_COMMAND, FX::FXDialogBox::ID_ACCEPT), nullptr);
  return 1;
}

}
}
}
