/*
 * Runs the plug-in inside the started program: its identity and menu entries, its settings dialog,
 * and the product issue it opens for the configured partner. Settings reach the plug-in from the
 * start text, from an accepted dialog, or from a registry entry followed by a fresh start() of the
 * container. The tests then compare what the container holds, what the settings file holds and
 * what an opened editor shows. Stock figures come from the database after the issue is saved.
 */
#include "DBComboBox.h"
#include "InsideModal.h"
#include "MenuItemPlugin.h"
#include "PluginSettingsDialogBox.h"
#include "QuickUIProgramSupport.h"
#include "TempEnvironment.h"

#include <gtest/gtest.h>

#include <string>

using namespace KorvaneTest;
using Korvane::Invoice;
using Korvane::InvoiceDataWindow;
using Korvane::Plugin::QuickUI::QuickUIContainer;

namespace {

class QuickUIProgramTest : public QuickProgramTest {
protected:
  // Opens the settings dialog as the plug-in list's button does and acts inside it.
  bool settingsDialog(bool accept, std::function<void(Korvane::Plugin::UI::PluginSettingsDialogBox*)> act) {
    // The dialog is modal and handle() returns only once it is closed, so the actions are
    // registered beforehand and run from within its loop.
    InsideModal inside(&app(), accept, [&](FX::FXTopWindow* top) {
      auto* box = dynamic_cast<Korvane::Plugin::UI::PluginSettingsDialogBox*>(top);
      ASSERT_NE(nullptr, box);
      runEvents();
      act(box);
    });
    FX::FXButton sender(window, "Beállítás");
    quick()->handle(&sender, FXSEL(FX::SEL_COMMAND, Korvane::Plugin::PluginContainer::ID_SETTINGS), nullptr);
    // Callers have to check this result: if the dialog never opened, the expectations inside `act`
    // would not run and the test would pass without them.
    return inside.ran;
  }
  // The section "QuickUI" of the settings file as the toolkit reads it back.
  std::string stored() {
    // A fresh settings object parses the file, so the result shows what was written to disk and
    // not what the running program holds in memory. A missing key shows as "-".
    FX::FXSettings file;
    if (!file.parseFile(program.settingsFile().c_str(), true)) return "(unreadable)";
    std::string text;
    for (const char* key : {"InvoicingPartner", "DefaultMeasure", "DefaultVAT"}) {
      const char* value = file.readStringEntry("QuickUI", key, nullptr);
      text += std::string(text.empty() ? "" : " ") + key + "=" + (value ? value : "-");
    }
    return text;
  }
};

TEST_F(QuickUIProgramTest, LoadingGivesTheIdentityAndTheTwoNewDocumentEntries) {
  startQuick();
  QuickUIContainer* container = quick();
  ASSERT_NE(nullptr, container);
  EXPECT_EQ("KorvanePluginQuickUI", str(container->name));
  EXPECT_EQ("Gyors termék kiadás/bevételezés", str(container->title));
  EXPECT_EQ("2012.03.02", str(container->version));
  EXPECT_EQ("Termékek kiadása, bevételezése számla kiállítása nélkül.\nHasznos, ha pénztárgépet is használunk.\n",
            str(container->description));
  EXPECT_NE(nullptr, container->getIcon16());
  EXPECT_EQ(1, container->handle(nullptr, FXSEL(FX::SEL_UPDATE, Korvane::Plugin::PluginContainer::ID_SETTINGS), nullptr));
  // After the product-group plug-in, whose symbols it takes.
  int groups = -1, own = -1;
  for (FX::FXint i = 0; i < app().plugins.no(); i++) {
    if (str(app().plugins[i]->name) == "KorvanePluginProductGroup") groups = i;
    if (app().plugins[i] == container) own = i;
  }
  EXPECT_LT(groups, own);
  // Without this check a missing product-group plug-in would pass, as its -1 is less than the
  // index of the found container.
  EXPECT_GE(groups, 0);
  ASSERT_EQ(2, container->modules.no());
  for (FX::FXint i = 0; i < 2; i++)
    EXPECT_TRUE(container->modules[i]->isMemberOf(FXMETACLASS(Korvane::Plugin::PlusMenuPlugin))) << i;
  // The defaults.
  EXPECT_EQ(0, container->getPartnerId());
  EXPECT_EQ("", str(container->getPartnerName()));
  EXPECT_EQ(0, container->getMeasurementId());
  EXPECT_EQ(0, container->getVatRateId());

  FX::FXMenuCommand* issue = entry("Termék kiadása");
  FX::FXMenuCommand* intake = entry("Termék bevételezés");
  ASSERT_NE(nullptr, issue);
  ASSERT_NE(nullptr, intake);
  EXPECT_EQ(app().icon_outgoingproduct, issue->getIcon());
  EXPECT_EQ(app().icon_incoming, intake->getIcon());
  FX::FXMenuPane* pane = window->getNewDocumentPane();
  pane->popup(nullptr, 20, 20);
  runEvents();
  screenshot(pane, "quickui-new-document-menu");
  // The menu was opened only for the picture and has to be closed before the program stops.
  pane->popdown();

  // Disabled: no module, no entry.
  stop();
  program.settings(std::string(InProcessProgram::QUIET_SETTINGS) + "\n[Plugins]\nKorvanePluginQuickUI=false\n");
  ProgramWindowTest::start(true);
  ASSERT_NE(nullptr, quick());
  // A disabled plug-in is still listed as a container, but it has no modules, and so the menu has
  // no entries for it.
  EXPECT_FALSE(quick()->isEnabled());
  EXPECT_EQ(0, quick()->modules.no());
  EXPECT_EQ(nullptr, entry("Termék kiadása"));
  EXPECT_EQ(nullptr, entry("Termék bevételezés"));
}

TEST_F(QuickUIProgramTest, TheSettingsDialogStoresThePartnerUnitAndVatRateOnlyWhenAccepted) {
  startQuick();
  ASSERT_NE(nullptr, quick());
  // The cases build on each other. "cancelled" expects the values of "picked" again, although
  // other ones were chosen in the dialog. "no partner" starts with partner 2 stored and must
  // replace it with "0:", not keep it or store the typed "Zzz".
  struct Case {
    const char* what;
    bool accept;
    const char* typed;
    const char* picked;  // none: no partner is picked
    const char* unit;
    const char* vat;
    const char* stored;
  } cases[] = {
    {"picked", true, "Vev", "2", "liter", "27%", "InvoicingPartner=2:Vevő Bt. DefaultMeasure=12 DefaultVAT=15"},
    {"cancelled", false, "Saj", "1", "db", "0%", "InvoicingPartner=2:Vevő Bt. DefaultMeasure=12 DefaultVAT=15"},
    {"no partner", true, "Zzz", nullptr, "db", "25%", "InvoicingPartner=0: DefaultMeasure=9 DefaultVAT=8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool ran = settingsDialog(c.accept, [&](Korvane::Plugin::UI::PluginSettingsDialogBox* box) {
      EXPECT_EQ("Beállítások: Gyors termék kiadás/bevételezés", text(box->getTitle()));
      FXExt::FXSmartCombo* partner = controlAfter<FXExt::FXSmartCombo>(box, "A számlázandó partner:");
      auto* unit = controlAfter<Korvane::DBComboBox>(box, "Alapértelmezett mennyiségi egység:");
      auto* vat = controlAfter<Korvane::DBComboBox>(box, "Alapértelmezett ÁFA-kulcs:");
      ASSERT_TRUE(partner && unit && vat);
      // The stored partner is shown and picked.
      EXPECT_EQ(quick()->getPartnerName(), partner->getText());
      // In the first case no partner is stored yet, so there is no selected item to compare.
      if (quick()->getPartnerId() > 0) {
        EXPECT_EQ(FX::FXStringVal(quick()->getPartnerId()), partner->getSelectedItemId());
      }
      // The stored name is cleared first, or the typed letters would be added to it and the search
      // would look for both together.
      partner->setText("");
      typeSearch(partner, c.typed);
      if (c.picked) pick(partner, c.picked);
      choose(unit, c.unit);
      choose(vat, c.vat);
      if (c.accept && c.picked) screenshot(box, "quickui-settings-dialog");
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(c.stored, stored());
    // What the plug-in goes on with is what the file holds.
    EXPECT_EQ(c.stored, str(FX::FXStringFormat("InvoicingPartner=%d:%s DefaultMeasure=%d DefaultVAT=%d",
                                               quick()->getPartnerId(), quick()->getPartnerName().text(),
                                               quick()->getMeasurementId(), quick()->getVatRateId())));
  }
}

TEST_F(QuickUIProgramTest, TheQuickIssueOpensAProductIssueForTheConfiguredPartnerThatTakesItsStockOnce) {
  // Issued, it prints to a file without asking.
  const std::string prints = TempEnvironment::work() + "/prints";
  makeFolders(prints);
  // The text goes on within the Program section, so DefaultPrinter has to come before the first
  // section header. One copy and the switched-off confirmations and preview let the issue print
  // without further questions.
  startQuick("DefaultPrinter=file:" + prints + "/%ID.pdf\n[Invoice]\nNrOfCopies=1\nConfirmNrOfCopies=0\n"
             "ConfirmPrinter=0\nShowPreview=0\n[QuickUI]\nInvoicingPartner=2:Vevő Bt.\n");
  ASSERT_EQ(2, quick()->getPartnerId());
  choose("Termék kiadása");
  InvoiceDataWindow* editor = last<InvoiceDataWindow>();
  ASSERT_NE(nullptr, editor);
  EXPECT_EQ(Invoice::PRODUCT_ISSUE, editor->getInvoice()->status);
  // The id -1 marks a document that is not stored yet.
  EXPECT_EQ(-1, editor->id);
  EXPECT_EQ("Vevő Bt.", str(editor->getBuyerPanel()->getnameInput()->getText()));
  EXPECT_EQ(2, editor->getInvoice()->buyer->getId());
  Korvane::InvoiceItemListTable* table = editor->getItemTable();
  send(table, FX::SEL_COMMAND, Korvane::DBTable::ID_NEWROW);
  table->cancelInput();
  pickItem(table, 0, "Csavar", "11");
  type(table, 0, Korvane::InvoiceItemListTable::QUANTITY, "4");
  screenshot(editor, "quickui-product-issue");
  {
    ScriptedAnswers answers({FX::MBOX_CLICKED_OK});
    send(editor, FX::SEL_COMMAND, Korvane::DBForm::ID_OK);
    // The one scripted OK must have been used, so saving the issue does ask once.
    EXPECT_TRUE(answers.allAnswered());
  }
  EXPECT_EQ(nullptr, last<InvoiceDataWindow>());
  // The configured partner is stored as the second partner, the buyer, and the issue has its
  // single line.
  EXPECT_EQ("801|2|1", query("select group_concat(t_invoicestatus_1 || '|' || t_partner_2 || '|' || (select count(*) "
                              "from t_invoiceitem where t_invoice_1=t_invoice_id)) from t_invoice"));
  // 4 of the 10 pieces are taken, which leaves 6.
  EXPECT_EQ("1=6.0 2=10.0 4=-", stock());

  // Opened again and closed, the issue takes nothing more.
  editor = openStored(std::stoi(query("select max(t_invoice_id) from t_invoice")));
  ASSERT_NE(nullptr, editor);
  // No answer is scripted here: a box at this point would go to the fixture's stray answers and
  // fail the test in TearDown.
  send(editor, FX::SEL_COMMAND, Korvane::DBForm::ID_OK);
  EXPECT_EQ(nullptr, last<InvoiceDataWindow>());
  EXPECT_EQ("1=6.0 2=10.0 4=-", stock());
}

TEST_F(QuickUIProgramTest, WithoutAStoredPartnerTheQuickIssueHasAnEmptyBuyer) {
  startQuick();
  // The default, a deleted partner and a colon alone, each read by the plug-in's start.
  for (const char* setting : {"0:", "99:Régi Kft.", ":"}) {
    SCOPED_TRACE(setting);
    app().reg().writeStringEntry("QuickUI", "InvoicingPartner", setting);
    // The container reads the setting when it starts, so the new registry entry has no effect
    // before this call.
    quick()->start();
    choose("Termék kiadása");
    InvoiceDataWindow* editor = last<InvoiceDataWindow>();
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ(Invoice::PRODUCT_ISSUE, editor->getInvoice()->status);
    // For "99:Régi Kft." the name in the setting must not show up: a partner that is not in the
    // database gives an empty buyer, not one with a name alone.
    EXPECT_EQ("", str(editor->getBuyerPanel()->getnameInput()->getText()));
    EXPECT_EQ("", str(editor->getInvoice()->buyer->name));
  }
}

}
