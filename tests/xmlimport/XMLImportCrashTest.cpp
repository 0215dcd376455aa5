/*
 * Kills an import in the middle of its work and checks what is left on the disk. The parent
 * prepares a database and a file of twenty invoices, then forks. The child imports the file and
 * sends one byte through a pipe, either from a Tripwire inside a save or just before the import
 * begins. SIGKILL lets no cleanup of the child run, so the parent then sees in the reopened
 * database and the folder only what had been written by that moment.
 */
#include "EntityPlugin.h"
#include "EntityPluginProxy.h"
#include "FXPortableSetting.h"
#include "InvoiceTestSupport.h"
#include "InvoiceXML.h"
#include "ScriptedAnswers.h"
#include "WatchedFolder.h"
#include "XMLImportContainer.h"
#include "XMLImportModule.h"

#include <dirent.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

using namespace KorvaneTest;
using Korvane::Plugin::XMLImport::WatchedFolder;
using Korvane::Plugin::XMLImport::XMLImportContainer;
using Korvane::Plugin::XMLImport::XMLImportModule;

namespace {

// The parent looks only at the arrival of this byte, not at its value.
const char STOPPED = 2;

// Tells the parent and waits to be killed when the save of document `at` reaches it.
class Tripwire : public Korvane::Plugin::EntityPlugin {
public:
  Tripwire(Korvane::Plugin::PluginContainer* container, int at, int signal) : EntityPlugin(container), at(at), signal(signal) {
    saveWeight = 150;
  }
  bool canHandle(const FX::FXMetaClass& entityClass) const override {
    return std::string(entityClass.getClassName()) == "Invoice";
  }
  bool save(Korvane::Entity*) const override {
    // Counts from 1, so with `at` 7 six documents have gone through before this one stops.
    if (++documents == at) {
      if (write(signal, &STOPPED, 1) == 1)
        for (;;) pause();
      // Leaves without the exit handlers and destructors that the child has copied from the
      // parent.
      _exit(3);
    }
    return true;
  }

private:
  int at;
  int signal;
  // Mutable because save() is const but has to count its calls.
  mutable int documents = 0;
};

// Each invoice has two lines, 2 at 100 and 3 at 10, so its net total is 230, the sum the test
// looks for.
std::string twentyInvoices() {
  std::string all = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<szamlak xmlns=\"" +
                    std::string(Korvane::InvoiceXML::NAMESPACE) + "\" xmlns:e=\"" +
                    Korvane::InvoiceXML::EXTENSION_NAMESPACE + "\">";
  for (int i = 0; i < 20; i++)
    all += "<szamla><fejlec><elado><nev>Saját Kft.</nev><adoszam>11111111-2-41</adoszam><cim><telepules>Budapest</telepules>"
           "<irszam>1111</irszam><kozternev>Fő</kozternev><kozterjell>utca</kozterjell><hazszam>1</hazszam></cim></elado>"
           "<vevo><nev>Vevő Bt.</nev><adoszam>22222222-1-08</adoszam><cim><telepules>Győr</telepules><irszam>9000</irszam>"
           "<kozternev>Kossuth</kozternev><kozterjell>utca</kozterjell><hazszam>5</hazszam></cim></vevo><szamlainfo>"
           "<kialldatum>2024.03.15</kialldatum><teljdatum>2024.03.15</teljdatum><fizhatarido>2024.03.23</fizhatarido>"
           "<fizmod>Átutalás</fizmod><szamlatipusa>normál</szamlatipusa><penznem>HUF</penznem></szamlainfo></fejlec>"
           "<tetelek><tetel tipus=\"termék\"><termeknev>Csavar</termeknev><besorszam>7318</besorszam><mennyegys>db"
           "</mennyegys><menny>2</menny><nettoegysegar>100</nettoegysegar><afakulcs>27%</afakulcs></tetel>"
           "<tetel tipus=\"termék\"><termeknev>Anya</termeknev><besorszam>7318</besorszam><mennyegys>db</mennyegys>"
           "<menny>3</menny><nettoegysegar>10</nettoegysegar><afakulcs>27%</afakulcs></tetel></tetelek></szamla>";
  return all + "</szamlak>\n";
}

class XMLImportCrashTest : public InvoiceDatabaseTest, public ::testing::WithParamInterface<int> {};

// A positive parameter stops the child in the save of that document; a
// negative one kills it that many milliseconds after it began.
TEST_P(XMLImportCrashTest, AKilledImportLeavesWholeDocumentsAndTheFileUnderOneName) {
  companies();
  sql("update t_settings set value='2024/.:N:.' where name='ReferenceFormat';");
  const std::string folder = TempEnvironment::work() + "/figyelt";
  makeFolders(folder);
  const std::string path = folder + "/szamlak.xml";
  writeFile(path, twentyInvoices());
  int channel[2];
  ASSERT_EQ(0, pipe(channel));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(channel[0]);
    // The child takes its database from settings made after the fork, because an SQLite connection
    // must not be carried over from the parent.
    settings.reset(new Korvane::TobrelSettings(&app, &app.pathMarkers));
    app.settings = settings.get();
    db = settings->database;
    ScriptedAnswers boxes({FX::MBOX_CLICKED_OK, FX::MBOX_CLICKED_OK});
    XMLImportContainer* container = new XMLImportContainer(&app);
    app.plugins.append(container);
    container->init();
    container->printImmediately->setValue(false);
    container->location->setValue((folder + "/*.xml").c_str());
    // The hook proxy is set only for a Tripwire. Otherwise the byte goes out right before the
    // import, and the parent's wait starts from there.
    if (GetParam() > 0) {
      container->modules.append(new Tripwire(container, GetParam(), channel[1]));
      app.entityHooks = new Korvane::Plugin::EntityPluginProxy(&app);
    } else if (write(channel[1], &STOPPED, 1) != 1) {
      _exit(2);
    }
    container->module->openFile(path.c_str(), XMLImportModule::STAMP);
    // Even a finished import waits here for the kill, so the child never runs on into the checks
    // meant for the parent.
    for (;;) pause();
  }
  // With its own write end shut, the parent's read returns 0 instead of blocking if the child ends
  // without a byte.
  close(channel[1]);
  char signal = 0;
  ASSERT_EQ(1, read(channel[0], &signal, 1));
  close(channel[0]);
  // The parameter is in milliseconds: -150 waits 150000 microseconds.
  if (GetParam() < 0) usleep(useconds_t(-GetParam() * 1000));
  kill(child, SIGKILL);
  int status = 0;
  // Once this returns the child is gone, so nothing writes to the database or the folder any more.
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));

  std::unique_ptr<TobrelDatabaseSQLLite> reread = openDatabase(str(settings->databaseFile()));
  EXPECT_EQ("ok", str(reread->query("PRAGMA integrity_check;", true)));
  const int saved = reread->queryInt("select count(*) from t_invoice;", true, -1);
  EXPECT_LE(saved, 20);
  if (GetParam() > 0) {
    // The document stopped in its save must leave nothing behind: with 7 exactly 6 are saved.
    EXPECT_EQ(GetParam() - 1, saved);
  }
  // Every document has both its lines and its totals.
  EXPECT_EQ(2 * saved, reread->queryInt("select count(*) from t_invoiceitem;", true, -1));
  EXPECT_EQ(0, reread->queryInt("select count(*) from t_invoice where sumnetto <> 230;", true, -1));
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir))
      if (entry->d_name[0] != '.') names.push_back(entry->d_name);
    closedir(dir);
  }
  // The file may be neither lost nor present under both its names.
  ASSERT_EQ(1u, names.size());
  const bool stamped = WatchedFolder::isStamped(names[0].c_str());
  EXPECT_TRUE(names[0] == "szamlak.xml" || stamped) << names[0];
  if (stamped) {
    // The stamp may come only after the last document. The reverse is not asked, as the kill can
    // fall between the two.
    EXPECT_EQ(20, saved);
  }
  // Left unstamped, the file is the one a start names and does not read.
  EXPECT_EQ(stamped ? 0u : 1u, WatchedFolder::leftUnread(folder.c_str(), (folder + "/*.xml").c_str()).size());
}

// Stops at the first, a middle and the last document, then kills after 1 to 2000 ms.
INSTANTIATE_TEST_SUITE_P(Points, XMLImportCrashTest, ::testing::Values(1, 7, 20, -1, -30, -150, -2000));

}
