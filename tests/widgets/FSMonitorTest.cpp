/*
 * Watches real folders with a file monitor and checks which paths it reports. The monitor works on
 * a thread of its own and hands each path, as a heap string, through the GUI signal to `Receiver`,
 * which gets it only when the event loop is served. A test therefore changes files first and then
 * calls `waitFor` until the expected number has arrived. Paths add up in the receiver until a test
 * clears them.
 */
#include "FXFSMonitor.h"
#include "DatabaseTestSupport.h"
#include "GuiTestSupport.h"
#include "TempEnvironment.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using KorvaneTest::TempEnvironment;
using KorvaneTest::text;

// Takes the reported paths as the XML import does: notes and deletes them.
// A watchdog ends a wait that nothing answers.
class Receiver : public FX::FXObject {
public:
  enum { ID_PATH = 5, ID_WATCHDOG = 6 };
  std::vector<std::string> paths;
  bool gaveUp = false;

  // Overriding handle itself makes a message map unnecessary. The string behind `data` belongs to
  // the receiver from here on, so its text is copied and the string deleted, once per message.
  long handle(FX::FXObject*, FX::FXSelector selector, void* data) override {
    if (FXSELTYPE(selector) == FX::SEL_IO_READ && FXSELID(selector) == ID_PATH) {
      FX::FXString* path = static_cast<FX::FXString*>(data);
      paths.push_back(text(*path));
      delete path;
      return 1;
    }
    if (FXSELTYPE(selector) == FX::SEL_TIMEOUT && FXSELID(selector) == ID_WATCHDOG) gaveUp = true;
    return 1;
  }
};

// Opening for writing and closing is what the closed-after-write event needs, so even empty
// content counts. 0644 matters only when O_CREAT makes the file.
void writeBytes(const std::string& path, const std::string& content, int mode) {
  const int file = open(path.c_str(), mode | O_WRONLY, 0644);
  ASSERT_GE(file, 0) << path;
  ASSERT_EQ(ssize_t(content.size()), write(file, content.data(), content.size()));
  close(file);
}

// "." and ".." are in the set too, which does not matter as such sets are only compared with each
// other. A folder that cannot be opened gives an empty set.
std::set<std::string> folderContent(const std::string& folder) {
  std::set<std::string> names;
  DIR* dir = opendir(folder.c_str());
  while (dirent* entry = dir ? readdir(dir) : nullptr) names.insert(entry->d_name);
  if (dir) closedir(dir);
  return names;
}

class FSMonitorTest : public KorvaneTest::GuiTest {
protected:
  Receiver receiver;
  // Points at `receiver`, so it is declared after it and destroyed before it.
  std::unique_ptr<FX::FXGUISignal> signal;

  void SetUp() override {
    GuiTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    signal.reset(new FX::FXGUISignal(&app, &receiver, Receiver::ID_PATH));
  }

  // Uses EXPECT because a fatal assertion cannot stand in a function that returns a value.
  std::string folder(const std::string& name) {
    const std::string path = TempEnvironment::work() + "/" + name;
    EXPECT_TRUE(KorvaneTest::makeFolders(path));
    return path;
  }

  // Serves the event loop until `count` paths have arrived (or a long time passed).
  void waitFor(size_t count) {
    receiver.gaveUp = false;
    // runOneEvent waits for an event, so without the watchdog a missing path would hang the test
    // instead of failing it.
    app.addTimeout(&receiver, Receiver::ID_WATCHDOG, 20000);
    while (receiver.paths.size() < count && !receiver.gaveUp) app.runOneEvent();
    app.removeTimeout(&receiver, Receiver::ID_WATCHDOG);
    EXPECT_FALSE(receiver.gaveUp) << "only " << receiver.paths.size() << " of " << count << " paths arrived";
  }
};

TEST_F(FSMonitorTest, EachFlagReportsItsKindOfChangeAsAbsolutePaths) {
  const std::string outside = folder("máshol");
  struct Case { FX::FXuint flags; std::vector<std::string> reported; } cases[] = {
    {FXExt::FXFSMonitor::CLOSED_AFTER_WRITE, {"üres.txt", "számla 1.xml", "sor\nvég.txt", "számla 1.xml"}},
    {FXExt::FXFSMonitor::CREATED, {"Új mappa", "üres.txt", "számla 1.xml", "sor\nvég.txt"}},
    {FXExt::FXFSMonitor::CLOSED_AFTER_WRITE | FXExt::FXFSMonitor::CREATED,
     {"Új mappa", "üres.txt", "üres.txt", "számla 1.xml", "számla 1.xml", "sor\nvég.txt", "sor\nvég.txt",
      "számla 1.xml"}},
    {FXExt::FXFSMonitor::MOVED_IN, {"áthozott.xml"}},
  };
  // The changes are the same in each case, in a folder of its own, and the flags decide what is
  // reported. With CREATED the new folder counts too, but the second write to "számla 1.xml" does
  // not; with both flags a new file comes twice, once as created and once as closed.
  for (const Case& c : cases) {
    receiver.paths.clear();
    const std::string watched = folder("figyelt " + std::to_string(c.flags));
    // Watches from the constructor on, so it has to come before the first change.
    FXExt::FXFSMonitor monitor(&app, watched.c_str(), c.flags, signal.get());
    EXPECT_TRUE(monitor.running());
    // Moved in: neither created nor written there.
    writeBytes(outside + "/kívül.xml", "<szamla/>", O_CREAT | O_TRUNC);
    // rename works only inside one file system; both folders lie under the same work folder.
    ASSERT_EQ(0, rename((outside + "/kívül.xml").c_str(), (watched + "/áthozott.xml").c_str()));
    ASSERT_EQ(0, mkdir((watched + "/Új mappa").c_str(), 0755));
    writeBytes(watched + "/üres.txt", "", O_CREAT);
    writeBytes(watched + "/számla 1.xml", "<szamla>", O_CREAT);
    writeBytes(watched + "/sor\nvég.txt", "x", O_CREAT);
    // Written again (the kernel merges a repeat of the event just before it).
    writeBytes(watched + "/számla 1.xml", "</szamla>", O_APPEND);
    // Waits just for the expected number; an unexpected path among them shows up as a shifted
    // list.
    waitFor(c.reported.size());
    std::vector<std::string> expected;
    for (const std::string& name : c.reported) expected.push_back(watched + "/" + name);
    EXPECT_EQ(expected, receiver.paths) << c.flags;
    monitor.stop();
    EXPECT_FALSE(monitor.running());
  }
}

TEST_F(FSMonitorTest, ABurstArrivesWholeAndInOrderWhileTheGUIThreadIsBusy) {
  const std::string watched = folder("beérkező");
  FXExt::FXFSMonitor monitor(&app, watched.c_str(), FXExt::FXFSMonitor::CLOSED_AFTER_WRITE, signal.get());
  std::vector<std::string> expected;
  // The GUI thread serves no event until every file is written.
  for (int i = 1; i <= 20; i++) {
    const std::string path = watched + "/számla " + std::to_string(i) + ".xml";
    writeBytes(path, "<szamla/>", O_CREAT);
    expected.push_back(path);
  }
  // Nothing has been delivered until now. All twenty paths must come in the order of writing, so 2
  // follows 1 and 10 follows 9, unlike in an order by name.
  waitFor(expected.size());
  EXPECT_EQ(expected, receiver.paths);
  monitor.stop();
}

TEST_F(FSMonitorTest, StoppingWritesNothingIntoTheFolderAndCanBeRepeated) {
  const std::string watched = folder("import");
  // Names a watcher with a marker file might have left behind.
  writeBytes(watched + "/stop_1f3a9c", "", O_CREAT);
  writeBytes(watched + "/stop_0", "", O_CREAT);
  const std::set<std::string> before = folderContent(watched);
  FXExt::FXFSMonitor monitor(&app, watched.c_str(), FXExt::FXFSMonitor::CLOSED_AFTER_WRITE, signal.get());
  monitor.stop();
  EXPECT_FALSE(monitor.running());
  EXPECT_EQ(before, folderContent(watched));

  // The same object can watch again after a stop, and the two files already in the folder are not
  // reported.
  monitor.start();
  EXPECT_TRUE(monitor.running());
  writeBytes(watched + "/újra.xml", "<szamla/>", O_CREAT);
  waitFor(1);
  EXPECT_EQ((std::vector<std::string>{watched + "/újra.xml"}), receiver.paths);
  monitor.stop();
  // The second call finds nothing running and must simply return.
  monitor.stop();
  EXPECT_FALSE(monitor.running());
  // The test's own file is the only difference allowed.
  std::set<std::string> after = before;
  after.insert("újra.xml");
  EXPECT_EQ(after, folderContent(watched));
}

TEST_F(FSMonitorTest, AMissingOrRemovedFolderReportsNothingAndStopsAtOnce) {
  {
    FXExt::FXFSMonitor missing(&app, (TempEnvironment::work() + "/nincs ilyen").c_str(),
                               FXExt::FXFSMonitor::CLOSED_AFTER_WRITE | FXExt::FXFSMonitor::CREATED, signal.get());
    // With no folder to watch, stop must still come back, and so must a second start and stop.
    missing.stop();
    EXPECT_FALSE(missing.running());
    missing.start();
    missing.stop();
  }
  const std::string watched = folder("törlendő");
  FXExt::FXFSMonitor monitor(&app, watched.c_str(), FXExt::FXFSMonitor::CREATED, signal.get());
  // Takes the folder away under a monitor that is still watching; stop must come back all the
  // same.
  ASSERT_EQ(0, rmdir(watched.c_str()));
  monitor.stop();
  EXPECT_FALSE(monitor.running());
  // A monitor whose thread still has paths on their way frees them when it goes.
  const std::string busy = folder("elhagyott");
  {
    FXExt::FXFSMonitor leaving(&app, busy.c_str(), FXExt::FXFSMonitor::CREATED, signal.get());
    for (int i = 0; i < 5; i++) writeBytes(busy + "/" + std::to_string(i), "", O_CREAT);
    // No event is served between the first file and the end of this block, so none of the five
    // paths can have reached the receiver.
    leaving.stop();
  }
  // A message that outlived its monitor would arrive here.
  app.runWhileEvents();
  EXPECT_TRUE(receiver.paths.empty());
}

}
