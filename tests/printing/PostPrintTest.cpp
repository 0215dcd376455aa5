/*
 * Checks the step that runs a program after printing and hands it the document as XML and as a
 * printed copy. runScript() drives the dialog's executeScript(), and a fake shell program records
 * its arguments and copies the files it got, which is what the tests read afterwards. The base
 * names of the files come from the queue `names` through the static hook drawBaseName, so a test
 * fills the queue before a run whose names it checks.
 */
#include "GuiTestSupport.h"
#include "Invoice.h"
#include "Invoice1Parser.h"
#include "InvoiceXMLTestSupport.h"
#include "PrintTestSupport.h"
#include "PrintableInvoiceDialog.h"
#include "RandomChars.h"
#include "ScriptedAnswers.h"
#include "TobrelSettings.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <deque>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Korvane::Invoice;
using Korvane::PrintableInvoiceDialog;
using KorvaneTest::readFile;

// Names to hand out, in order. nextName() is a free function, so its queue lives at file scope;
// SetUp() empties it for each test.
std::deque<std::string> names;
FX::FXString nextName() {
  if (names.empty()) return "xxxxxxxx";
  // Copied first, as pop_front() ends the life of the element that front() refers to.
  const std::string name = names.front();
  names.pop_front();
  return name.c_str();
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// lstat() looks at the name itself, so a symbolic link is not followed. A missing file gives -1,
// which no mode equals.
int modeOf(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

// The names in a folder, sorted.
std::vector<std::string> entriesOf(const std::string& folder) {
  std::vector<std::string> names;
  DIR* listing = opendir(folder.c_str());
  // A folder that cannot be opened gives an empty list. readdir() promises no order, hence the
  // sort.
  while (dirent* entry = listing ? readdir(listing) : nullptr)
    if (entry->d_name[0] != '.') names.push_back(entry->d_name);
  if (listing) closedir(listing);
  std::sort(names.begin(), names.end());
  return names;
}

// The program copies what it was given to `seen`: the files themselves are
// gone once it has ended.
class PostPrintTest : public KorvaneTest::GuiTest {
protected:
  std::unique_ptr<Invoice> document;
  Korvane::TobrelSettings* settings = nullptr;
  std::string temporary, recorded, seen, previousTemporary;
  std::unique_ptr<KorvaneTest::FakePrograms> fake;

  void SetUp() override {
    GuiTest::SetUp();
    if (IsSkipped()) return;
    settings = app.settings;
    temporary = KorvaneTest::TempEnvironment::work() + "/tmp";
    KorvaneTest::makeFolders(temporary);
    previousTemporary = getenv("TMPDIR") ? getenv("TMPDIR") : "";
    // Set before the dialog runs, so that its files land in a folder the test owns and can list.
    setenv("TMPDIR", temporary.c_str(), 1);
    document.reset(new Invoice(-1));
    KorvaneTest::fillDocument(*document);
    document->homeCurrency = "HUF";
    document->copies = 2;
    document->origin = 1;
    fake.reset(new KorvaneTest::FakePrograms);
    recorded = fake->folder + "/utana.args";
    seen = fake->folder + "/seen";
    // The program writes its argument count and then one argument a line: two files give "2" and
    // two paths. cp -p keeps the permission bits, so the mode of a copy tells that of the
    // original. Without arguments cp is passed over, as it would fail.
    settings->ExecuteCmdAfterPrint->setValue(
        fake->add("utana", "printf '%s\\n' \"$#\" \"$@\" > " + KorvaneTest::shellWord(recorded) + "\nmkdir -p " +
                               KorvaneTest::shellWord(seen) + "\n[ $# -eq 0 ] || cp -p \"$@\" " + KorvaneTest::shellWord(seen))
            .c_str());
    names.clear();
    PrintableInvoiceDialog::drawBaseName = nextName;
  }

  void TearDown() override {
    // The hook is static and outlives the fixture; left as it was, later tests would draw from the
    // queue.
    PrintableInvoiceDialog::drawBaseName = []() { return FX::getRandomChars(8); };
    if (previousTemporary.empty()) unsetenv("TMPDIR");
    else setenv("TMPDIR", previousTemporary.c_str(), 1);
    fake.reset();
    GuiTest::TearDown();
  }

  // Where the program's copy of a file it was given is.
  std::string seenCopy(const std::string& path) const { return seen + path.substr(path.rfind('/')); }

  // The arguments the program got, after their count.
  std::vector<std::string> runScript() {
    // What an earlier run left is removed first, or a program that never started would seem to
    // have got those arguments.
    unlink(recorded.c_str());
    KorvaneTest::removeTree(seen);
    PrintableInvoiceDialog dialog(window);
    dialog.setInvoice(document.get());
    dialog.create();
    dialog.executeScript();
    return linesOf(readFile(recorded));
  }
};

TEST_F(PostPrintTest, TheProgramGetsTheXMLAndTheCopyAsTheFlagsSay) {
  const struct {
    bool xml, copy;
    std::vector<std::string> arguments;
  } cases[] = {{true, true, {"2", temporary + "/aaaaaaaa.xml", temporary + "/aaaaaaaa.pdf"}},
               {true, false, {"1", temporary + "/aaaaaaaa.xml"}},
               {false, true, {"1", temporary + "/aaaaaaaa.pdf"}},
               {false, false, {"0"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.xml) + std::to_string(c.copy));
    KorvaneTest::removeTree(temporary);
    KorvaneTest::makeFolders(temporary);
    names = {"aaaaaaaa"};
    settings->ExecuteCmdAfterPrintXML->setValue(c.xml);
    settings->ExecuteCmdAfterPrintCopy->setValue(c.copy);
    KorvaneTest::ScriptedAnswers boxes;
    EXPECT_EQ(c.arguments, runScript());
    EXPECT_TRUE(boxes.asked.empty());
    // Index 0 is the count, so the paths start at 1.
    for (size_t i = 1; i < c.arguments.size(); i++) EXPECT_EQ(0600, modeOf(seenCopy(c.arguments[i]))) << c.arguments[i];
    EXPECT_TRUE(entriesOf(temporary).empty()) << "the files are removed once the program has ended";
  }

  // The XML reads back as the document; the copy is one printed copy marked as such.
  const std::string xml = seen + "/aaaaaaaa.xml", copy = seen + "/aaaaaaaa.pdf";
  names = {"aaaaaaaa"};
  KorvaneTest::removeTree(temporary);
  KorvaneTest::makeFolders(temporary);
  settings->ExecuteCmdAfterPrintXML->setValue(true);
  settings->ExecuteCmdAfterPrintCopy->setValue(true);
  runScript();
  EXPECT_EQ(0, system(("xmllint --noout " + KorvaneTest::shellWord(xml)).c_str()));
  EXPECT_EQ(std::string(document->getXML().text()), readFile(xml));
  FX::FXObjectListOf<Invoice> read;
  FX::FXObjectListOf<Korvane::Partner> partners;
  ASSERT_TRUE(Korvane::parseInvoiceFromFile(xml, &read, &partners, nullptr));
  ASSERT_EQ(1, read.no());
  EXPECT_EQ(std::string(document->reference.text()), std::string(read[0]->reference.text()));
  EXPECT_EQ(document->items.no(), read[0]->items.no());
  EXPECT_EQ(std::string(document->buyer->name.text()), std::string(read[0]->buyer->name.text()));
  read[0]->calculate();
  EXPECT_EQ(std::string(document->grossValue.toString().text()), std::string(read[0]->grossValue.toString().text()));
  for (FX::FXint i = 0; i < read.no(); i++) delete read[i];
  // The document asks for 2 copies, but this file holds a single one, numbered 1/1.
  EXPECT_EQ(1, KorvaneTest::pdfPages(copy));
  EXPECT_NE(std::string::npos, KorvaneTest::pdfText(copy).find("MÁSOLAT 1/1 Példány"));
  EXPECT_EQ(2, document->copies) << "the printed document is left as it was";
  EXPECT_EQ(1, document->origin);

  // Another format gives its own ending.
  settings->ExecuteCmdAfterPrintFormat->setValue("SVG");
  names = {"bbbbbbbb"};
  // Only the printed copy follows the format; the XML keeps its ending.
  EXPECT_EQ((std::vector<std::string>{"2", temporary + "/bbbbbbbb.xml", temporary + "/bbbbbbbb.svg"}), runScript());
  EXPECT_EQ(0, system(("xmllint --noout " + KorvaneTest::shellWord(seen + "/bbbbbbbb.svg")).c_str()));
}

// A base name is used only when both endings are free. The first has its .xml taken by a link to
// `victim`, the second its .pdf by a file, so both are passed over and the third serves for the
// pair. Neither half of a refused name may be left behind, and the taken files keep their text.
TEST_F(PostPrintTest, NamesThatAreTakenAreNeverWrittenThrough) {
  const std::string victim = KorvaneTest::TempEnvironment::work() + "/victim.txt";
  KorvaneTest::writeFile(victim, "keep me");
  ASSERT_EQ(0, symlink(victim.c_str(), (temporary + "/aaaaaaaa.xml").c_str()));
  KorvaneTest::writeFile(temporary + "/cccccccc.pdf", "someone else's");
  names = {"aaaaaaaa", "cccccccc", "bbbbbbbb"};
  EXPECT_EQ((std::vector<std::string>{"2", temporary + "/bbbbbbbb.xml", temporary + "/bbbbbbbb.pdf"}), runScript());
  EXPECT_EQ("keep me", readFile(victim));
  EXPECT_EQ("someone else's", readFile(temporary + "/cccccccc.pdf"));
  EXPECT_FALSE(KorvaneTest::fileExists(temporary + "/cccccccc.xml"));
  EXPECT_FALSE(KorvaneTest::fileExists(temporary + "/aaaaaaaa.pdf"));
  EXPECT_EQ(0600, modeOf(seen + "/bbbbbbbb.xml"));
  EXPECT_EQ(0600, modeOf(seen + "/bbbbbbbb.pdf"));
  EXPECT_EQ((std::vector<std::string>{"aaaaaaaa.xml", "cccccccc.pdf"}), entriesOf(temporary));
}

// A failed start still removes both files, and one box quotes the command with its arguments
// joined by spaces.
TEST_F(PostPrintTest, AProgramThatCannotStartIsReportedWithItsArguments) {
  settings->ExecuteCmdAfterPrint->setValue("/nincs/ilyen/program");
  names = {"dddddddd"};
  KorvaneTest::ScriptedAnswers boxes;
  runScript();
  ASSERT_EQ(1u, boxes.asked.size());
  EXPECT_TRUE(entriesOf(temporary).empty());
  EXPECT_EQ("Script futtatás", boxes.asked[0].caption);
  EXPECT_EQ("A számla nyomtatását követő script futtatása sikertelen!\nA futtatandó parancs \"/nincs/ilyen/program " +
                temporary + "/dddddddd.xml " + temporary + "/dddddddd.pdf\"",
            boxes.asked[0].text);

  // Without a program nothing runs and nothing is written.
  settings->ExecuteCmdAfterPrint->setValue("");
  names = {"eeeeeeee"};
  // A recorder of its own, since `boxes` already holds the failure above.
  KorvaneTest::ScriptedAnswers none;
  runScript();
  EXPECT_TRUE(none.asked.empty());
  EXPECT_FALSE(KorvaneTest::fileExists(temporary + "/eeeeeeee.xml"));
}

}
