/*
 * Runs an editor window from loading to saving. Inputs enter the registry while the window is
 * built, the loader then pushes the cells of a row into them by name, and OK collects their texts
 * and passes them to the persister. The window closes only after a successful save or on cancel.
 * Inputs and form point at each other, so whichever is destroyed first has to clear the link of
 * the other.
 */
#include "DBForm.h"

#include "DBAbstractInput.h"
#include "DBFormPersister.h"
#include "DataBaseValueLoader.h"
#include "FXPrompt.h"
#include "FXPortableSetting.h"
#include "Tobrel.h"
#include "TobrelSettings.h"

#include <libintl.h>

namespace Korvane {

FXDEFMAP(DBForm) DBFormMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, DBForm::ID_OK, DBForm::onOkButtonClicked),
  FXMAPFUNC(FX::SEL_COMMAND, DBForm::ID_CANCEL, DBForm::onCancelButtonClicked),
  FXMAPFUNC(FX::SEL_TIMEOUT, DBForm::ID_CHECK, DBForm::checkAll),
};

FXIMPLEMENT_ABSTRACT(DBForm, FXExt::FXTDIChild, DBFormMap, ARRAYNUMBER(DBFormMap))

namespace {

const FXuint buttonOptions = FX::FRAME_RAISED | FX::FRAME_THICK | FX::LAYOUT_RIGHT;

// Gives every cell to the input registered under its column name.
class FormLoader : public DataBaseValueLoader {
public:
  explicit FormLoader(DBForm* form) : form(form) {}
  int processValue(int column, const char* name, const char* value) override {
    DataBaseValueLoader::processValue(column, name, value);
    // Columns without a registered input are skipped. A NULL cell arrives as the empty text, so it
    // overwrites what the input showed before.
    if (DBAbstractInput* input = form->getInput(name ? name : "")) input->setDataValue(value ? value : "");
    return 0;
  }

private:
  DBForm* form;
};

}

// No widgets are built here, so the frame and button getters answer null.
DBForm::DBForm()
    : id(0),
      bottomArea(nullptr),
      contentFrame(nullptr),
      buttonRow(nullptr),
      okButton(nullptr),
      cancelButton(nullptr),
      persister(nullptr) {}

DBForm::DBForm(FX::FXMDIClient* client, const FX::FXString& title, FX::FXIcon* icon, FX::FXPopup* menu, FXuint opts,
               FXint x, FXint y, FXint w, FXint h)
    : FXExt::FXTDIChild(client, FX::FXString(), title, icon, menu, opts | FX::MDI_MAXIMIZED, x, y, w, h),
      id(0),
      persister(nullptr) {
  FX::FXVerticalFrame* frame =
      new FX::FXVerticalFrame(this, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  bottomArea = new FX::FXVerticalFrame(frame, FX::LAYOUT_BOTTOM | FX::LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  new FX::FXHorizontalSeparator(bottomArea, FX::SEPARATOR_GROOVE | FX::LAYOUT_FILL_X, 0, 0, 0, 0, 1, 1, 0, 0);
  buttonRow = new FX::FXHorizontalFrame(bottomArea, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  contentFrame = new FX::FXVerticalFrame(frame, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  // Right-aligned children are placed from the right edge in the order of their creation, so OK
  // ends up rightmost with the cancel button to its left.
  okButton = new FX::FXButton(buttonRow, gettext("&OK"), nullptr, this, ID_OK,
                              buttonOptions | FX::BUTTON_DEFAULT | FX::BUTTON_INITIAL, 0, 0, 0, 0, 20, 20, 2, 2);
  cancelButton =
      new FX::FXButton(buttonRow, gettext("&Mégsem"), nullptr, this, ID_CANCEL, buttonOptions, 0, 0, 0, 0, 20, 20, 2, 2);
  // The cast is unchecked: the application object must be a Tobrel.
  static_cast<Tobrel*>(getApp())->applyWindowSettings(this);
}

DBForm::~DBForm() {
  // A pending check would otherwise fire on a destroyed form.
  getApp()->removeTimeout(this, ID_CHECK);
  // Child widgets are destroyed later, by the base class, when the registry no longer exists. With
  // a null `form` their destructors do not call back into it.
  for (DBAbstractInput* input : bound) input->form = nullptr;
  delete persister;
}

void DBForm::create() {
  FXExt::FXTDIChild::create();
}

DBAbstractInput* DBForm::registerAbstractInput(FX::FXString name, DBAbstractInput* input) {
  if (!input) return input;
  // An input belongs to one form at a time, so it leaves the old registry before it enters this
  // one.
  if (input->form && input->form != this) input->form->unregisterAbstractInput(input);
  input->form = this;
  bound.insert(input);
  registry[name] = input;
  return input;
}

void DBForm::unregisterAbstractInput(DBAbstractInput* input) {
  // The whole map is searched because one input may be registered under several names. erase
  // returns the next entry, which keeps the iterator valid.
  for (auto entry = registry.begin(); entry != registry.end();) {
    if (entry->second == input)
      entry = registry.erase(entry);
    else
      ++entry;
  }
  bound.erase(input);
  input->form = nullptr;
}

DBAbstractInput* DBForm::getInput(const FX::FXString& name) const {
  auto found = registry.find(name);
  return found == registry.end() ? nullptr : found->second;
}

void DBForm::setPersister(DBFormPersister* replacement) {
  // Setting the same persister again must not delete the object that is to be kept.
  if (replacement == persister) return;
  delete persister;
  persister = replacement;
}

DataBaseValueLoader* DBForm::getLoader() {
  return new FormLoader(this);
}

ValueMap DBForm::getValues() {
  ValueMap values;
  for (const auto& entry : registry) values[entry.first] = entry.second->getDataValue();
  return values;
}

bool DBForm::saveChanges() {
  if (!persister) return true;
  ValueMap values = getValues();
  // The id decides between insert and update. Keeping the new id makes a second save update the
  // row instead of inserting it again.
  if (id <= 0) {
    const int stored = persister->insertItem(values);
    if (stored < 0) return false;
    id = stored;
    return true;
  }
  return persister->updateItem(id, values);
}

void DBForm::proposeCheckAll() {
  TobrelSettings* settings = static_cast<Tobrel*>(getApp())->settings;
  const FX::FXint delay = settings ? settings->DelayedCheckTimeout->getValue() : 500;
  // Removing the pending timeout restarts the wait: with 500 ms, changes at 0, 200 and 400 ms lead
  // to a single check at 900 ms.
  getApp()->removeTimeout(this, ID_CHECK);
  getApp()->addTimeout(this, ID_CHECK, FX::FXuint(delay > 0 ? delay : 0));
}

FXbool DBForm::close(FXbool notify) {
  return FXExt::FXTDIChild::close(notify);
}

bool DBForm::verify() {
  return true;
}

long DBForm::onOkButtonClicked(FX::FXObject*, FX::FXSelector, void*) {
  if (!saveChanges()) {
    FXExt::FXPrompt::error(this, FX::MBOX_OK, gettext("Mentési hiba"), "%s",
                           gettext("Az adatok mentése nem sikerült; az ablak nyitva marad, a beírt adatok megmaradnak."));
    return 1;
  }
  close(TRUE);
  return 1;
}

long DBForm::onCancelButtonClicked(FX::FXObject*, FX::FXSelector, void*) {
  close(TRUE);
  return 1;
}

long DBForm::checkAll(FX::FXObject*, FX::FXSelector, void*) {
  checkAll();
  return 1;
}

}
