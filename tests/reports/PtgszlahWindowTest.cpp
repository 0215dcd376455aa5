/*
 * Checks the PTGSZLAH export window: which months it accepts, where its eleven place fields come
 * from and when they are stored, and what the written form says. The place starts out as the
 * owner's address; a successful export stores the fields in the settings, and from then on they
 * are read from there. A cancelled or failed run stores nothing. The tests run the modal window
 * with a callback that types into it, then compare the fields shown, the settings and the XML.
 */
#include "Address.h"
#include "ExportTestSupport.h"
#include "FXDateInput.h"
#include "FXDatePicker.h"
#include "FXFileField.h"
#include "PtgszlahContainer.h"
#include "NAVReportWindow.h"
#include "PtgszlahWindow.h"
#include "ReportsTestSupport.h"

#include <unistd.h>

using namespace KorvaneTest;
using Korvane::Plugin::Ptgszlah::Window;

namespace {

class PtgszlahWindowTest : public ReportProgramTest {
protected:
  // Starts no program: the tests need different databases and start it themselves.
  void SetUp() override {
    ReportProgramTest::SetUp();
  }

  void runWindow(bool accept, const std::function<void(Window*)>& act) {
    // Registered before the menu command, which does not return until the dialog is closed, so act
    // works on the open window.
    ModalSteps steps(&app(), {{accept, [&](FX::FXTopWindow* dialog) {
                                 auto* window = dynamic_cast<Window*>(dialog);
                                 ASSERT_NE(nullptr, window);
                                 if (act) act(window);
                               }}});
    run(menuEntry("Eszközök", "PTGSZLAH export"));
    EXPECT_TRUE(steps.allRan());
  }
  // OK on the window with `month`, what `fill` types and the file: the form
  // written, well-formed, after its one information box.
  std::string exported(const char* month, const std::string& file, const std::function<void(Window*)>& fill = nullptr) {
    ScriptedAnswers boxes({FX::MBOX_CLICKED_OK});
    runWindow(true, [&](Window* window) {
      typeMonth(window, month);
      if (fill) fill(window);
      typeInto(window->getFile()->getTextField(), file.c_str());
    });
    // Not an ASSERT, since those return without a value and cannot be used in a function that has
    // a result; the condition below guards the index instead.
    EXPECT_EQ(1u, boxes.asked.size());
    if (!boxes.asked.empty()) {
      EXPECT_EQ(FXExt::FXPrompt::Information, boxes.asked[0].kind);
    }
    const std::string xml = readFile(file);
    std::string complaint;
    EXPECT_TRUE(wellFormed(xml, complaint)) << complaint;
    return xml;
  }
  // As typing into the month field: each key release tells the window.
  static void typeMonth(Window* window, const char* month) { window->getMonth()->setValue(month, true); }
  // The eleven place fields as the dialog shows them.
  static std::string shownPlace(Window* window) {
    Korvane::Address1* settlement = window->getSettlement();
    Korvane::Address2* street = window->getStreet();
    // Eleven fields make ten bars, so a window with nothing in it gives just those. The order is
    // that of the keys storedPlace() reads, which lets both be compared with the same kind of
    // text.
    return text(window->getLocationName()->getText() + "|" + settlement->getCountry()->getText() + "|" +
                settlement->getZip()->getText() + "|" + settlement->getCity()->getText() + "|" +
                street->getPlaceName()->getText() + "|" + street->getPlaceType()->getText() + "|" +
                street->getHouseNumber()->getText() + "|" + street->getBuilding()->getText() + "|" +
                street->getStairway()->getText() + "|" + street->getFloor()->getText() + "|" +
                street->getDoor()->getText());
  }
  std::string storedPlace() {
    std::string place;
    // The default "(none)" tells a key never written from one stored as an empty text.
    for (const char* key : Window::PLACE_KEYS)
      place += (place.empty() ? "" : "|") +
               std::string(app().reg().readStringEntry("KorvanePluginPTGSZLAH", key, "(none)"));
    return place;
  }
};

TEST_F(PtgszlahWindowTest, TheOwnersSeatIsThePlaceUntilAnExportStoresItAndOKWritesTheForm) {
  startWith();
  auto* ptg = container("KorvanePluginPTGSZLAH");
  ASSERT_NE(nullptr, ptg);
  EXPECT_EQ("PTGSZLAH export|2016.10.19|Abevjava PTGSZLAH exportálását végző kiegészítő.",
            text(ptg->title + "|" + ptg->version + "|" + ptg->description));

  const std::string file = TempEnvironment::work() + "/ptgszlah é.xml";
  ScriptedAnswers boxes({FX::MBOX_CLICKED_OK});
  runWindow(true, [&](Window* window) {
    EXPECT_EQ("PTGSZLAH export", text(window->getTitle()));
    EXPECT_EQ(500, window->getWidth());
    EXPECT_FALSE(window->getOK()->isEnabled());
    char here[4096];
    ASSERT_NE(nullptr, getcwd(here, sizeof here));
    EXPECT_EQ(0u, text(window->getData().file).find(std::string(here) + "/PTGSZLAH-"));
    EXPECT_EQ("|Magyarország|1111|Budapest|Fő|utca|1||||", shownPlace(window));
    // Showing the owner's address has not stored it: the first key is still unset.
    EXPECT_TRUE(storedPlace().find("(none)") == 0);
    // Four digits, a dot and two digits are needed, and a day may follow. "2024.1" comes last, so
    // the button is off again before the calendar pick has to turn it on.
    const struct {
      const char* month;
      bool ok;
    } months[] = {{"2024.3", false}, {"x2024.03", false}, {"2024,03", false}, {"", false},
                  {"2024.03", true}, {"2024.03.15", true}, {"2024.1", false}};
    for (const auto& m : months) {
      typeMonth(window, m.month);
      EXPECT_EQ(m.ok, window->getOK()->isEnabled() != 0) << m.month;
    }
    window->getMonth()->getPicker()->setSelectedDate(FX::FXDate(2024, 3, 15));
    // Sent as the calendar does on a click; the input takes the date from its picker, which is why
    // that is set first.
    window->getMonth()->handle(window->getMonth()->getPicker(),
                               FXSEL(FX::SEL_LEFTBUTTONPRESS, FXExt::FXDateInput::ID_PICKER), nullptr);
    EXPECT_TRUE(window->getOK()->isEnabled());
    EXPECT_EQ("2024.03.15", text(window->getData().month));
    // The markup characters and the line break test both ways out: escaped in the XML, unchanged
    // in the settings.
    typeInto(window->getLocationName(), "Kassza & <1>\nhátul");
    typeInto(window->getStreet()->getDoor(), "3 & <4>");
    typeInto(window->getFile()->getTextField(), file.c_str());
    events();
    shot(window, "PtgszlahWindow");
  });
  ASSERT_EQ(1u, boxes.asked.size());
  EXPECT_EQ("PTGSZLAH export", boxes.asked[0].caption);
  EXPECT_EQ("Az exportálás sikeresen lefutott.\nAz exportált file neve: " + file, boxes.asked[0].text);
  const std::string xml = readFile(file);
  std::string complaint;
  EXPECT_TRUE(wellFormed(xml, complaint)) << complaint;
  // The day picked, the 15th, does not matter: the form covers the whole month, from 20240301 to
  // 20240331.
  EXPECT_EQ((std::vector<std::string>{"0A0001D001A=20240301", "0A0001D002A=20240331", "0A0001D005A=2"}),
            fieldsOf(xml, "0A0001D"));
  EXPECT_NE(std::string::npos, xml.find("Kassza &amp; &lt;1&gt;")) << xml;
  EXPECT_EQ("Kassza & <1>\nhátul|Magyarország|1111|Budapest|Fő|utca|1||||3 & <4>", storedPlace());

  // From now on every place field comes from the settings, an empty one too.
  sql("update t_partner set zip='2222', building='B' where t_partner_id=1;");
  // Neither zip 2222 nor building B may show up below, as the owner is no longer asked. The
  // emptied city stays empty instead of returning to "Budapest".
  app().reg().writeStringEntry("KorvanePluginPTGSZLAH", "City", "");
  runWindow(false, [&](Window* window) {
    EXPECT_EQ("Kassza & <1>\nhátul|Magyarország|1111||Fő|utca|1||||3 & <4>", shownPlace(window));
  });
}

TEST_F(PtgszlahWindowTest, CancelARefusedMonthAndAnUnwritableFileStoreNothing) {
  startWith();
  ScriptedAnswers none;
  runWindow(false, [&](Window* window) {
    typeMonth(window, "2024.03");
    typeInto(window->getLocationName(), "Pénztár");
  });
  EXPECT_TRUE(none.asked.empty());
  EXPECT_EQ(std::string::npos, storedPlace().find("Pénztár"));

  const std::string file = TempEnvironment::work() + "/refused.xml";
  // The first month has the right shape and is refused only after OK. The other two cases have a
  // good month and a path that cannot be written: one in a folder that does not exist, one a
  // folder itself.
  const struct {
    const char* month;
    std::string file;
    const char* says;
  } failures[] = {{"2024.13", file, "Érvénytelen hónap: „2024.13”!"},
                  {"2024.03", TempEnvironment::work() + "/nincs/ptgszlah.xml",
                   "Az exportálás meghiúsult!\nValószínűleg nincs írás joga a következő file-ra: "},
                  {"2024.03", TempEnvironment::work(), "Valószínűleg nincs írás joga"}};
  for (const auto& failure : failures) {
    ScriptedAnswers boxes({FX::MBOX_CLICKED_OK});
    runWindow(true, [&](Window* window) {
      typeMonth(window, failure.month);
      // Holds for "2024.13" too: the button goes by the shape of the text, and the month itself is
      // refused only at the export.
      EXPECT_TRUE(window->getOK()->isEnabled());
      typeInto(window->getLocationName(), "Pénztár");
      typeInto(window->getFile()->getTextField(), failure.file.c_str());
    });
    ASSERT_EQ(1u, boxes.asked.size()) << failure.month;
    EXPECT_EQ(FXExt::FXPrompt::Error, boxes.asked[0].kind);
    EXPECT_NE(std::string::npos, boxes.asked[0].text.find(failure.says)) << boxes.asked[0].text;
    // The place is typed anew in each round, so this shows that a failed export does not store it.
    EXPECT_EQ(std::string::npos, storedPlace().find("Pénztár"));
  }
  EXPECT_FALSE(fileExists(file));
}

TEST_F(PtgszlahWindowTest, ADatabaseWithoutOwnerOrDocumentsStillGivesTheForms) {
  start(true);
  // The fallback -1 confirms that no partner is marked as owner, without which the empty fields
  // below would prove nothing.
  EXPECT_EQ(-1, db()->queryInt("select t_partner_id from t_partner where vendor=1", true, -1));
  const std::string xml = exported("2024.12", TempEnvironment::work() + "/empty-form.xml",
                                  [](Window* window) { EXPECT_EQ("||||||||||", shownPlace(window)); });
  // December ends on the 31st of the same year. The last field is 0 with no document, where the
  // first test has 2.
  EXPECT_EQ((std::vector<std::string>{"0A0001D001A=20241201", "0A0001D002A=20241231", "0A0001D005A=0"}),
            fieldsOf(xml, "0A0001D"));

  const std::string audit = TempEnvironment::work() + "/empty-audit.xml";
  ScriptedAnswers boxes({FX::MBOX_CLICKED_OK});
  // Spelled out because runWindow() expects this plugin's own window and would fail on the audit
  // one.
  ModalSteps steps(&app(), {{true, [&](FX::FXTopWindow* dialog) {
                               auto* window = dynamic_cast<Korvane::Plugin::NAVReport::Window*>(dialog);
                               ASSERT_NE(nullptr, window);
                               typeInto(window->getFile()->getTextField(), audit.c_str());
                             }}});
  run(menuEntry("Eszközök", "Adóhatósági ellenőrzési adatszolgáltatás"));
  ASSERT_EQ(1u, boxes.asked.size());
  EXPECT_EQ(FXExt::FXPrompt::Information, boxes.asked[0].kind);
  // No document: the ranges stay empty, as the export gives them; the file is well-formed.
  std::string complaint;
  EXPECT_TRUE(wellFormed(readFile(audit), complaint)) << complaint;
}

TEST_F(PtgszlahWindowTest, EachCashInvoiceIsReportedWithTheMoneyItCollected) {
  // The numbers checked below start at 2024/000001, so no other invoice may have been issued
  // before these.
  startWith(false);
  using Korvane::Invoice;
  using Korvane::InvoiceItem;
  FixtureDocument advance{Invoice::OPEN_ADVANCE, 3, "Készpénz", "2024.03.04", {}};
  advance.reference = "E-2024/000001";
  const int advanced = fixture->issue(advance);
  // Its amount typed, as the editor fixes it; the deduction takes that over.
  sql("update t_invoiceitem set pricetype=1 where t_invoice_1=" + std::to_string(advanced) + ";");
  // Lines priced from the catalogue, a line priced by hand (rounded to 4850 as
  // cash is), and an invoice that deducts the advance of 1270.
  const int catalogue = fixture->issue({Invoice::OPEN_INVOICE, 3, "Készpénz", "2024.03.05",
                                        {{"Lámpa", "2", "db", "2000", "27%"}, {"Könyv", "1", "db", "400", "5%"}}});
  // 3820.5 with 27% added is 4852.035, collected as 4850.
  const int byHand = fixture->issue({Invoice::OPEN_INVOICE, 3, "Készpénz", "2024.03.05",
                                     {{"Javítás", "1", "óra", "3820.5", "27%", InvoiceItem::PRICE_FIXED}}});
  const int deducting =
      fixture->issue({Invoice::OPEN_INVOICE, 3, "Készpénz", "2024.03.06", {{"Bútor", "1", "db", "10000", "27%"}}}, true);
  // Makes sure the advance was really deducted, by one negative line linked to another item,
  // before the amounts are compared.
  EXPECT_EQ("1", query("select count(*) from t_invoiceitem where t_invoice_1=" + std::to_string(deducting) +
                       " and t_invoiceitem_1 is not null and grossvalue < 0"));

  const std::string xml = exported("2024.03", TempEnvironment::work() + "/ptgszlah-money.xml",
                                  [](Window* window) { typeInto(window->getLocationName(), "Bolt"); });
  // Each document: its number and amount, in the order of the form.
  std::vector<std::string> reported;
  // Entries read "code=value". The codes kept here contain AA, the number, or GA, the amount, and
  // the value is what follows the first equals sign.
  for (const std::string& f : fieldsOf(xml, "0B"))
    if (f.find("AA=") != std::string::npos || f.find("GA=") != std::string::npos) reported.push_back(f.substr(f.find('=') + 1));
  // The money the program booked as paid when each was issued.
  auto collected = [&](int id) {
    return query("select reference || '|' || cast(settlement as integer) from t_invoice where t_invoice_id=" +
                 std::to_string(id));
  };
  // 2 x 2000 with 27% is 5080 and 400 with 5% is 420, together 5500.
  EXPECT_EQ("2024/000001|5500", collected(catalogue));
  EXPECT_EQ("2024/000002|4850", collected(byHand));
  // 10000 with 27% is 12700, less the advance of 1270.
  EXPECT_EQ("2024/000003|11430", collected(deducting));
  // Numbers and amounts alternate. The list is compared whole, so the advance E-2024/000001 must
  // not be in it although it was paid in cash.
  EXPECT_EQ((std::vector<std::string>{"2024/000001", "5500", "2024/000002", "4850", "2024/000003", "11430"}), reported);
}

}
