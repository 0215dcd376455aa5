/*
 * Loads each delivered plug-in through the program's own loader, once enabled and once disabled,
 * and compares what appears with a table of expectations. Each run builds a program in this
 * process, hands it the descriptors and settings, starts it and copies the findings into plain
 * values before the program goes away. Identity and icon must be the same in both runs. Modules
 * and tables depend on the enabled state, and the tables a plug-in makes are found as the
 * difference between the runs.
 */
#include "DatabaseTestSupport.h"
#include "InProcessProgram.h"
#include "PluginContainer.h"
#include "TobrelDatabase.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace KorvaneTest;

namespace {

// What each delivered plug-in is when the program's loader loads it from its
// descriptor: its code name, title, version and description, its icon, the
// modules its init makes and the tables it creates there. A disabled one
// makes neither (only the backup plug-in makes its modules when built).
struct Member {
  // Selects the descriptor to deliver, and also labels the test in its name and in failure
  // messages.
  const char* library;
  // Has to be complete: the loader must end up with exactly these plug-ins and the tested one, so
  // KorvanePluginWebShop with two entries expects three.
  std::vector<const char*> depends;
  // Name, title, version and description joined by '|'. The part before the first '|' is also the
  // key in the [Plugins] settings and can differ from the library, as with BackupModule from
  // KorvanePluginBackup.
  const char* identity;
  // 16: an icon of its own, 16 pixels wide; 0: none; -1: the program's "other" icon.
  int icon;
  // Class names in the order the container holds them, with one space between. They are compared
  // as one string, so order and repeats count, as in "ReportModule ReportModule".
  const char* modules;
  // Separated by spaces and compared as a set, so their order is free. Tables of the dependencies
  // don't belong here.
  const char* tables;
  bool modulesWhenBuilt = false;
};

// One row makes one test. An empty modules or tables string is an expectation too: the plug-in
// must then make none.
const Member FAMILY[] = {
  {"KorvanePluginAllowanceTable", {"KorvanePluginProductGroup"},
   "KorvanePluginAllowanceTable|Kedvezmények|2010.01.14|Lehetőséget biztosít kedvezmények adására különböző termék, "
   "partnercsoportok (és dátumok) esetén.\n",
   -1, "AllowanceModule AllowanceItemPriceProviderPlugin", "t_allowance t_allowancetype"},
  {"KorvanePluginAutoPricing", {},
   "AutoPricingModule|Automatikus árazás kiegészítő|2012.10.04|Bejövő számlák alapján határozza meg a termék eladási "
   "árát (százalékos értékkel).",
   0, "AutoPricingModule", ""},
  {"KorvanePluginBackup", {},
   "BackupModule|Biztonsági mentés|2015.02.25|A futó alklalmazás által használt adatbázis fájlt másolja a felhasználó "
   "által megadott helyre.",
   16, "BackupModule RestoreModule", "", true},
  {"KorvanePluginBaseReports", {},
   "KorvanePluginBaseReports|Alapértelmezett riportok|2011.02.18|-Lekérdezés számlatételekre\n-Lekérdezés "
   "számlafejlécekre",
   16, "ReportModule ReportModule", ""},
  {"KorvanePluginBatchItems", {"KorvanePluginItemData"},
   "KorvanePluginBatchItems|Batch számok kezelése|2013.05.05|Lehetőséget biztosít a batch(sarzs) számok kezelésére.\n",
   16, "EntityPlugin", "t_batch"},
  {"KorvanePluginChangeVATRate", {},
   "KorvanePluginChangeVATRate|ÁFA-kulcs csere|2009.06.25|Segíti az ÁFA kulcsok gyors cseréjét.", 16,
   "ChangeVATRateModule", ""},
  {"KorvanePluginExport2RLBDBF", {},
   "KorvanePluginExport2RLBDBF|Exportálás RLB-féle DBF fájlba|2011.05.13|Adatok exportálása RLB könyvelőprogram "
   "részére.\n",
   16, "Export2RLBDBFModule", ""},
  {"KorvanePluginInventory", {}, "KorvanePluginInventory|Készletkezelés|2012.04.11|Leltár és készletkezelés modul\n", 16,
   "InventoryCheckInvoiceModule InvoicePlugin", ""},
  {"KorvanePluginItemData", {},
   "KorvanePluginItemData|Egyéb tételadatok|2013.01.02|Lehetőséget biztosít arra, hogy bizonyos áruk számlázásakor "
   "egyéb (saját) adatot is nyomtassunk a számlára.\n",
   16, "Plugin InvoiceCheck InvoiceItemMenu InvoiceItemPlugin",
   "t_invoiceitemdata t_itemvariable t_productitemdata t_serviceitemdata t_suiteitemdata"},
  {"KorvanePluginMultiLang", {},
   "KorvanePluginMultiLang|Többnyelvű számla|2010.06.17|Többnyelvű számla létrehozását segítő modul.", 16,
   "MultiLangProvider", ""},
  {"KorvanePluginNAVESzamla", {}, "KorvanePluginNAVESzamla|NAV E-Számla|2020.05.27|Adóhatósági online számla bejelentés",
   16, "NAVToolPlugin InvoiceEntityPlugin NAVInvoiceActionPlugin", ""},
  {"KorvanePluginNAVReport", {},
   "KorvanePluginNAVReport|NAV Riport|2016.02.24|Adóhatósági ellenőrzési adatszolgáltatás funkciót megvalósító "
   "kiegészítő.",
   16, "DialogToolPlugin", ""},
  {"KorvanePluginPTGSZLAH", {},
   "KorvanePluginPTGSZLAH|PTGSZLAH export|2016.10.19|Abevjava PTGSZLAH exportálását végző kiegészítő.", 16,
   "DialogToolPlugin", ""},
  {"KorvanePluginPartnerGroup", {},
   "KorvanePluginPartnerGroup|Partnercsoport beállítása|2011.09.02|Csoportosíthat partnereket különböző szempontok "
   "alapján.",
   16, "Plugin", "t_partnergroup t_partnerpartnergroup"},
  {"KorvanePluginPartnerInvoices", {},
   "KorvanePluginPartnerInvoices|Partnerek számlái|2011.05.31|Megjeleníti adott partnerhez tartozó bizonylatok listáját",
   16, "Plugin", ""},
  {"KorvanePluginPriceTable", {},
   "KorvanePluginPriceTable|Árazó|2012.01.31|Segít a termékadatbázisban az árazás gyors véghezviteléhez.\n", 16,
   "PricingModule", ""},
  {"KorvanePluginProductData", {"KorvanePluginProductGroup"},
   "KorvanePluginProductData|Egyéb termékadatok|2011.05.30|Lehetőséget biztosít egyedi termékjellemzők rögzítésére "
   "melyet akár a számlán is feltüntethetünk.",
   0, "Plugin Plugin Plugin",
   "t_productdata t_productgroupproductdata t_productproductdata t_serviceproductdata t_suiteproductdata"},
  {"KorvanePluginProductGroup", {},
   "KorvanePluginProductGroup|Árucsoport beállítása|2011.09.02|Segít az árucsoportok beállításában.\n", 16,
   "Plugin Plugin Plugin", "t_productgroup t_productproductgroup"},
  {"KorvanePluginProductInvoices", {},
   "KorvanePluginProductInvoices|Termékhez kapcsolódó számlák|2011.09.22|Kilistázza azon számlákat, amelyek az adott "
   "terméket tartalmazták.",
   16, "Plugin", ""},
  {"KorvanePluginQuickUI", {"KorvanePluginProductGroup"},
   "KorvanePluginQuickUI|Gyors termék kiadás/bevételezés|2012.03.02|Termékek kiadása, bevételezése számla kiállítása "
   "nélkül.\nHasznos, ha pénztárgépet is használunk.\n",
   16, "PlusMenuPlugin PlusMenuPlugin", ""},
  {"KorvanePluginSocketIntegration", {},
   "SocketIntegration|Socket alapú integrációs felület|2010.11.02|Külső alkalmazások kommunikációs felülete a "
   "számlázóprogrammal.\n",
   16, "", ""},
  {"KorvanePluginTEAORBrowser", {},
   "KorvanePluginTEAORBrowser|Online TEAOR böngésző|2011.09.22|TEAOR adatbázis böngészése, keresése (kodtar.example-ról)"
   "\nInternetkapcsolat szükséges.",
   16, "TEAORBrowserTool", ""},
  {"KorvanePluginVTSZBrowser", {},
   "KorvanePluginVTSZBrowser|Online VTSZ böngésző|2013.02.22|VTSZ adatbázis böngészése, keresése "
   "(vamtarifa.example-ról)\nInternetkapcsolat szükséges.",
   16, "VTSZBrowserTool", ""},
  {"KorvanePluginWebShop", {"KorvanePluginInventory", "KorvanePluginProductGroup"},
   "KorvanePluginWebShop|Webáruház kapcsolat|2013.01.01|Lehetőséget biztosít a számlázó és a webáruház közötti "
   "adatcserére",
   16, "SyncWithWebShopToolMenu Plugin InventoryCheckWindowPlugin",
   "t_webshopinvoice t_webshopinvoiceitem t_webshopproduct t_webshopstate"},
  {"KorvanePluginXMLImport", {}, "KorvanePluginXMLImport|XML adatok beolvasása|2010.11.02|XML fájlok beolvasása", 16,
   "XMLImportModule", ""},
};

// googletest finds this by the argument's namespace, so it must stay in the same one as Member.
// Without it a failing test would print the bytes of the struct.
void PrintTo(const Member& member, std::ostream* out) { *out << member.library; }

// Splits at any white space. Empty text gives an empty set, which is what a plug-in without tables
// needs.
std::set<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::set<std::string> found;
  for (std::string word; in >> word;) found.insert(word);
  return found;
}

// The plug-in and what it depends on, loaded by the program from their
// descriptors; the plug-in itself enabled or disabled under its code name.
class PluginFamilyTest : public ::testing::TestWithParam<Member> {
protected:
  // Holds copies only, no pointers into the program, because the program is destroyed when load
  // returns.
  struct Loaded {
    std::string identity;
    int icon = 0;
    std::string modules;
    std::set<std::string> tables;
  };
  // Set by load and read by the test body: GTEST_SKIP returns without a value and so can't be used
  // inside load itself.
  bool displayMissing = false;

  // Both runs deliver the same plug-ins and differ in one settings line, so any difference between
  // their results comes from the enabled state.
  Loaded load(bool enabled) {
    const Member& member = GetParam();
    InProcessProgram program;
    displayMissing = !program.displayOk();
    if (displayMissing) return {};
    program.deliveredPlugin(member.library);
    for (const char* library : member.depends) program.deliveredPlugin(library);
    // For the backup plug-in this cuts "BackupModule" out of "BackupModule|Biztonsági mentés|...".
    const std::string name = std::string(member.identity).substr(0, std::string(member.identity).find('|'));
    // Nothing is written for an enabled plug-in, so that run also relies on plug-ins being enabled
    // by default. The dependencies get no entry in either run.
    program.settings(std::string(InProcessProgram::QUIET_SETTINGS) + "[Plugins]\n" + (enabled ? "" : name + "=false\n"));
    ::testing::internal::CaptureStderr();
    Korvane::Tobrel& app = program.start(true);
    const std::string log = ::testing::internal::GetCapturedStderr();
    // A disabled plug-in still counts, since its container is kept. This is an EXPECT because a
    // fatal assertion can't be used in a function that returns a value. The captured log explains
    // a wrong count.
    EXPECT_EQ(int(member.depends.size()) + 1, app.plugins.no()) << log;
    Loaded loaded;
    for (FX::FXint i = 0; i < app.plugins.no(); i++) {
      Korvane::Plugin::PluginContainer* plugin = app.plugins[i];
      // The dependencies are loaded beside it and have identities of their own.
      if (text(plugin->name) != name) continue;
      loaded.identity = text(plugin->name + "|" + plugin->title + "|" + plugin->version + "|" + plugin->description);
      FX::FXIcon* icon = plugin->getIcon16();
      // Tells the three cases apart: no icon gives 0, the program's shared icon gives -1 whatever
      // its size, and any other gives its width.
      loaded.icon = !icon ? 0 : icon == app.icon_other ? -1 : icon->getWidth();
      for (FX::FXint m = 0; m < plugin->modules.no(); m++)
        loaded.modules += std::string(m ? " " : "") + plugin->modules[m]->getClassName();
    }
    // The underscore is escaped because LIKE would otherwise take it for any character. The result
    // still includes the tables of the program and of the dependencies.
    loaded.tables = words(text(app.getDB()->query(
        "select group_concat(name, ' ') from sqlite_master where type='table' and name like 't\\_%' escape '\\'", true)));
    return loaded;
  }
};

TEST_P(PluginFamilyTest, TheLoaderMakesItsModulesAndTablesOnlyWhenEnabled) {
  const Member& member = GetParam();
  const Loaded enabled = load(true);
  // Has to come before the second load and the comparisons, because without a display load returns
  // an empty result.
  if (displayMissing) GTEST_SKIP() << "no display";
  const Loaded disabled = load(false);
  for (const Loaded* loaded : {&enabled, &disabled}) {
    SCOPED_TRACE(loaded == &enabled ? "enabled" : "disabled");
    EXPECT_EQ(member.identity, loaded->identity);
    EXPECT_EQ(member.icon, loaded->icon);
  }
  EXPECT_EQ(member.modules, enabled.modules);
  // Normally a disabled plug-in has no modules. One that makes them when built must show the same
  // list as in the enabled run.
  EXPECT_EQ(member.modulesWhenBuilt ? member.modules : "", disabled.modules);
  // What the program and the dependencies create is there in both runs and drops out. For
  // KorvanePluginBatchItems the tables of KorvanePluginItemData cancel out in this way and t_batch
  // remains.
  std::set<std::string> made;
  for (const std::string& table : enabled.tables)
    if (!disabled.tables.count(table)) made.insert(table);
  EXPECT_EQ(words(member.tables), made);
}

// Drops the common first 13 characters, so KorvanePluginBackup is listed as Backup. googletest
// wants these names unique and made of letters, digits and underscores.
std::string libraryName(const ::testing::TestParamInfo<Member>& info) {
  return std::string(info.param.library).substr(std::string("KorvanePlugin").size());
}

INSTANTIATE_TEST_SUITE_P(Delivered, PluginFamilyTest, ::testing::ValuesIn(FAMILY), libraryName);

}
