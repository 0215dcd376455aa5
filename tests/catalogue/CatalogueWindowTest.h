#ifndef KORVANE_TEST_CATALOGUEWINDOWTEST_H
#define KORVANE_TEST_CATALOGUEWINDOWTEST_H

#include "Address.h"
#include "BankAccountWidget.h"
#include "DBForm.h"
#include "DBInput.h"
#include "DatabaseTestSupport.h"
#include "GuiTestSupport.h"
#include "Message.h"
#include "MessageList.h"
#include "PartnerDataWindow.h"
#include "ProgramWindowTest.h"
#include "ScriptedAnswers.h"
#include "Taxnumber.h"
#include "Tobrel.h"
#include "TobrelDatabase.h"
#include "TobrelWindow.h"

#include <fxkeys.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KorvaneTest {

// The tax number and bank account CatalogueWindowTest::fillValidPartner types.
constexpr const char* PARTNER_TAX_NUMBER = "12345676-1-41";
constexpr const char* PARTNER_ACCOUNT = "11773016-11111018";

// The started program with its main window over a database that the
// start-up built from the real schema and upgrade scripts; windows are
// opened through the "Beállítások" menu and driven with toolkit messages.
class CatalogueWindowTest : public ProgramWindowTest {
protected:
  TobrelDatabase* db = nullptr;
  // Boxes no test asked for are refused and counted instead of waiting for a user.
  ScriptedAnswers unasked;
  // Settings lines of a fixture, after the quiet start-up's.
  std::string moreSettings;
  // Delivered plug-ins ("KorvanePluginX") the program loads at its start.
  std::vector<std::string> deliveredPlugins;

  void SetUp() override {
    ProgramWindowTest::SetUp();
    if (IsSkipped()) return;
    if (!moreSettings.empty()) program.settings(std::string(InProcessProgram::QUIET_SETTINGS) + moreSettings);
    for (const std::string& stem : deliveredPlugins) program.deliveredPlugin(stem);
    start(!deliveredPlugins.empty());
    // A screen-filling main window, as a window manager would make it.
    window->position(0, 0, 1200, 900);
    runEvents();
    db = program.app().getDB();
  }
  void TearDown() override {
    EXPECT_EQ(0, unasked.unexpected) << "a box came that the test did not expect";
    ProgramWindowTest::TearDown();
  }

  Korvane::Tobrel& app() { return program.app(); }
  void runEvents() { KorvaneTest::runEvents(&program.app()); }
  bool fire(FX::FXObject* target, FX::FXSelector id) { return fireTimeout(&program.app(), target, id); }

  // Chooses the entry of the "Beállítások" menu that sends `id` to the main window.
  void chooseSetting(FX::FXSelector id) {
    FX::FXMenuCommand* entry = settingsEntry(id);
    ASSERT_NE(nullptr, entry) << id;
    entry->getTarget()->handle(entry, FXSEL(FX::SEL_COMMAND, entry->getSelector()), nullptr);
    runEvents();
  }
  FX::FXMenuCommand* settingsEntry(FX::FXSelector id) {
    for (FX::FXWindow* title = window->getMenuBar()->getFirst(); title; title = title->getNext()) {
      FX::FXMenuTitle* menu = dynamic_cast<FX::FXMenuTitle*>(title);
      if (!menu || std::string(menu->getText().text()) != "Beállítások") continue;
      for (FX::FXWindow* w = menu->getMenu()->getFirst(); w; w = w->getNext()) {
        FX::FXMenuCommand* command = dynamic_cast<FX::FXMenuCommand*>(w);
        if (command && command->getTarget() == window && command->getSelector() == id) return command;
      }
    }
    return nullptr;
  }

  template <class T> T* last() const {
    std::vector<FX::FXMDIChild*> all = children();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
      if (T* found = dynamic_cast<T*>(*it)) return found;
    return nullptr;
  }
  bool isOpen(FX::FXWindow* child) const {
    for (FX::FXMDIChild* open : children())
      if (open == child) return true;
    return false;
  }
  // Makes `child` the active window, as a click on its tab does.
  void activate(FX::FXMDIChild* child) {
    window->mdiClient->setActiveChild(child, TRUE);
    runEvents();
  }

  // Opens the editor that the main window's command `id` opens for record `record`.
  template <class Editor> Editor* openEditor(FX::FXSelector id, int record) {
    window->handle(window, FXSEL(FX::SEL_COMMAND, id), reinterpret_cast<void*>(FX::FXival(record)));
    runEvents();
    Editor* editor = last<Editor>();
    EXPECT_NE(nullptr, editor);
    return editor;
  }
  // Runs the editor's delayed check now.
  void checkNow(FX::FXObject* editor) {
    ASSERT_TRUE(fire(editor, Korvane::DBForm::ID_CHECK));
    runEvents();
  }

  void run(const std::string& sql) { ASSERT_EQ(0, db->execute(nullptr, sql.c_str(), true)) << sql; }
  std::vector<std::vector<std::string>> rows(const std::string& sql) { return queryRows(db, sql); }
  std::string value(const std::string& sql) { return text(db->query(sql.c_str(), true)); }

  // The shown messages of a window, "code|level|text".
  std::vector<std::string> messagesOf(FX::FXObject* source) const {
    std::vector<std::string> found;
    const FX::FXObjectListOf<Korvane::MessageRow>* list = window->getMessageList()->rowsOf(source);
    for (FX::FXint i = 0; list && i < list->no(); i++) {
      if ((*list)[i]->isMarkedForRemoval()) continue;
      const Korvane::Message* message = (*list)[i]->getMessage();
      found.push_back(text(message->code) + "|" + std::to_string(message->level) + "|" + text(message->text));
    }
    return found;
  }
  // The codes of the shown messages of a window.
  std::vector<std::string> codes(FX::FXObject* source) const {
    std::vector<std::string> all;
    for (const std::string& shown : messagesOf(source)) all.push_back(shown.substr(0, shown.find('|')));
    return all;
  }
  // The shown message of `source` whose code ends with `codeName`.
  Korvane::Message* messageOf(FX::FXObject* source, const std::string& codeName) const {
    const FX::FXObjectListOf<Korvane::MessageRow>* list = window->getMessageList()->rowsOf(source);
    for (FX::FXint i = 0; list && i < list->no(); i++) {
      if ((*list)[i]->isMarkedForRemoval()) continue;
      Korvane::Message* message = (*list)[i]->getMessage();
      const std::string code = text(message->code);
      if (code.size() >= codeName.size() && code.compare(code.size() - codeName.size(), codeName.size(), codeName) == 0)
        return message;
    }
    return nullptr;
  }

  long key(FX::FXWindow* to, FX::FXint keysym, const char* typed = "", FX::FXint state = 0) {
    const long handled = keyStroke(to, keysym, typed, state);
    runEvents();
    return handled;
  }
  // The user replaces a field's text, key by key.
  void type(FX::FXTextField* field, const std::string& typed) {
    field->setText(FX::FXString());
    field->setCursorPos(0);
    const FX::FXString all(typed.c_str());
    for (FX::FXint i = 0; i < all.length(); i = all.inc(i)) {
      FX::FXEvent event{};
      event.type = FX::SEL_KEYPRESS;
      event.text = all.mid(i, all.inc(i) - i);
      event.code = FX::fxucs2keysym(event.text.wc(0));
      event.state = 0;
      field->handle(field, FXSEL(FX::SEL_KEYPRESS, 0), &event);
    }
    // Emptied, the field tells its target as when its text is deleted.
    if (all.empty() && field->getTarget())
      field->getTarget()->handle(field, FXSEL(FX::SEL_CHANGED, field->getSelector()), const_cast<char*>(""));
    runEvents();
  }
  // The user picks the item showing `shown`.
  void choose(FX::FXComboBox* combo, const std::string& shown) {
    const FX::FXint index = combo->findItem(shown.c_str());
    ASSERT_LE(0, index) << shown;
    combo->setCurrentItem(index, TRUE);
    runEvents();
  }
  // A valid Hungarian partner typed into a new editor.
  void fillValidPartner(Korvane::PartnerDataWindow* editor) {
    type(editor->getNameInput(), "Kiss Kft.");
    type(editor->getSeat()->getZip(), "1011");
    type(editor->getSeat()->getCity(), "Budapest");
    choose(editor->getSeat()->getCountry(), "Magyarország");
    type(editor->getSeatStreet()->getPlaceName(), "Fő");
    choose(editor->getSeatStreet()->getPlaceType(), "utca");
    type(editor->getSeatStreet()->getHouseNumber(), "2");
    type(editor->getTaxnumber()->getTaxnumber(), PARTNER_TAX_NUMBER);
    type(editor->getBankAccount()->getbankaccountInput(), PARTNER_ACCOUNT);
  }
  void press(FX::FXButton* button) {
    button->getTarget()->handle(button, FXSEL(FX::SEL_COMMAND, button->getSelector()), nullptr);
    runEvents();
  }
  // Presses OK on a save the database refuses: the failure box is answered
  // and the database layer's warning kept off the output. Answers the
  // captions of the boxes that came.
  std::vector<std::string> pressRefused(FX::FXButton* ok) {
    ScriptedAnswers failed({FX::MBOX_CLICKED_OK});
    ::testing::internal::CaptureStderr();
    press(ok);
    ::testing::internal::GetCapturedStderr();
    return failed.captions();
  }
  static std::string currentText(FX::FXComboBox* combo) {
    return combo->getCurrentItem() < 0 ? std::string() : text(combo->getItemText(combo->getCurrentItem()));
  }

  std::string screenshot(FX::FXWindow* shown, const std::string& name) {
    runEvents();
    return saveScreenshot(&program.app(), shown, name);
  }
};

}

#endif
