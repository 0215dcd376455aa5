/*
 * Checks the application object and its helpers: Hungarian ordering, the icon for each document
 * status, version and class names, random letters, and the search for the program's and the
 * translations' folders. The fixture gives each of its tests a new application object, while the
 * remaining tests call functions that need none. The folder tests create files below the temporary
 * root, and one of them changes the working directory and PATH of the whole process, so the order
 * of its steps matters.
 */
#include "InvoiceStatusIcons.h"
#include "TempEnvironment.h"
#include "Tobrel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using KorvaneTest::TempEnvironment;

namespace {

class TobrelTest : public ::testing::Test {
protected:
  Korvane::Tobrel app;
};

TEST_F(TobrelTest, ComparesByHungarianCollation) {
  // The accented "á" sorts between "a" and "b", and "cs" comes before "d". Comparing UTF-8 bytes
  // would put "Ő" after "P". Results are compared exactly, so compare() must return -1, 0 or 1 and
  // not just a sign.
  struct Case { const char* a; const char* b; int expected; } cases[] = {
    {"a", "á", -1}, {"á", "b", -1}, {"b", "á", 1}, {"Ő", "P", -1}, {"cs", "d", -1},
    {"zs", "z", 1}, {"körte", "körte", 0}, {"", "a", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, app.compare(c.a, c.b)) << c.a << " vs " << c.b;
}

TEST_F(TobrelTest, MapsDocumentStatusesToTheirIcons) {
  // Several statuses share one icon, such as 101 and 701. The last four rows are statuses without
  // an icon, including 155 just past the known 151 to 154, and must give null.
  struct Case { unsigned int status; FX::FXIcon* icon; } cases[] = {
    {101, app.icon_outgoingopened}, {701, app.icon_outgoingopened}, {102, app.icon_outgoingopenedstorno},
    {103, app.icon_outgoingopenedmodify}, {104, app.icon_advanceopened}, {303, app.icon_advanceopened},
    {151, app.icon_outgoing}, {750, app.icon_outgoing}, {152, app.icon_outgoingstorno},
    {153, app.icon_outgoingmodify}, {154, app.icon_advance}, {353, app.icon_advance}, {733, app.icon_advance},
    {201, app.icon_incomingopened}, {501, app.icon_incomingopened}, {502, app.icon_incomingopened},
    {202, app.icon_incomingtransferopened}, {251, app.icon_incoming}, {551, app.icon_incoming},
    {552, app.icon_incoming}, {720, app.icon_incoming}, {760, app.icon_incoming}, {761, app.icon_incoming},
    {252, app.icon_incomingtransfer}, {721, app.icon_incomingtransfer}, {300, app.icon_outgoingoffer},
    {351, app.icon_outgoingoffer}, {352, app.icon_outgoingoffer}, {730, app.icon_outgoingoffer},
    {732, app.icon_outgoingoffer}, {301, app.icon_outgoingopenedoffer}, {302, app.icon_outgoingopenedoffer},
    {731, app.icon_outgoingopenedoffer}, {401, app.icon_transferopened}, {451, app.icon_transfer},
    {740, app.icon_transfer}, {452, app.icon_transferstorno}, {601, app.icon_ownuseopened},
    {651, app.icon_ownuse}, {770, app.icon_ownuse}, {801, app.icon_outgoingproduct},
    {0, nullptr}, {100, nullptr}, {155, nullptr}, {999, nullptr},
  };
  Korvane::IconForStatus* icons = app.getInvoiceStatusIcons();
  ASSERT_NE(nullptr, icons);
  for (const Case& c : cases) EXPECT_EQ(c.icon, icons->getIconForStatus(c.status)) << c.status;
  // Without this check the row for 801 would also pass if both the icon and the lookup were null.
  EXPECT_NE(nullptr, app.icon_outgoingproduct);
}

TEST_F(TobrelTest, HoldsTheVersionTextAndItsRegisteredName) {
  EXPECT_STREQ("2020.06.30", app.version.text());
  EXPECT_STREQ("Korvane::Tobrel", app.getClassName());
  EXPECT_STREQ("FXApp", app.getMetaClass()->getBaseClass()->getClassName());
}

TEST(RandomChars, DrawsLettersFromAToX) {
  // The letters are random, so fifty draws are made to give a letter outside the range a fair
  // chance to appear.
  for (int round = 0; round < 50; round++) {
    FX::FXString letters = Korvane::getRandomChars(5);
    ASSERT_EQ(5, letters.length());
    for (int i = 0; i < letters.length(); i++) {
      EXPECT_GE(letters[i], 'a');
      EXPECT_LE(letters[i], 'x');
    }
  }
  // A length of zero or less gives an empty text.
  EXPECT_TRUE(Korvane::getRandomChars(0).empty());
  EXPECT_TRUE(Korvane::getRandomChars(-3).empty());
}

TEST(ProgramFolder, ComesFromTheArgumentOrFromPath) {
  std::string bin = TempEnvironment::root() + "/inst/bin";
  KorvaneTest::makeFolders(bin);
  KorvaneTest::writeFile(bin + "/korvane", "");
  chmod((bin + "/korvane").c_str(), 0755);

  EXPECT_STREQ(bin.c_str(), Korvane::Tobrel::findProgramFolder((bin + "/korvane").c_str()).text());
  // From inside the folder, "./korvane" must be resolved to the absolute path and not returned as
  // ".".
  ASSERT_EQ(0, chdir(bin.c_str()));
  EXPECT_STREQ(bin.c_str(), Korvane::Tobrel::findProgramFolder("./korvane").text());

  std::string previous = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", ("/nonexistent:" + bin).c_str(), 1);
  // Leaving the folder means the bare name can be found only through PATH, whose first entry does
  // not exist and has to be skipped.
  ASSERT_EQ(0, chdir(TempEnvironment::work().c_str()));
  FX::FXString fromPath = Korvane::Tobrel::findProgramFolder("korvane");
  FX::FXString missing = Korvane::Tobrel::findProgramFolder("no-such-program-here");
  // PATH is put back before the results are checked.
  setenv("PATH", previous.c_str(), 1);
  EXPECT_STREQ(bin.c_str(), fromPath.text());
  EXPECT_TRUE(missing.empty());
}

TEST(LocaleFolder, PrefersTheCatalogueBesideTheProgram) {
  std::string prefix = TempEnvironment::root() + "/inst";
  KorvaneTest::makeFolders(prefix + "/bin");
  // With no catalogue in place the answer is the folder above "bin"; once the Hungarian korvane.mo
  // exists it becomes "share/locale" beside it.
  EXPECT_STREQ(prefix.c_str(), Korvane::Tobrel::findLocaleFolder((prefix + "/bin").c_str()).text());

  KorvaneTest::makeFolders(prefix + "/share/locale/hu/LC_MESSAGES");
  KorvaneTest::writeFile(prefix + "/share/locale/hu/LC_MESSAGES/korvane.mo", "");
  EXPECT_STREQ((prefix + "/share/locale").c_str(), Korvane::Tobrel::findLocaleFolder((prefix + "/bin").c_str()).text());
}

}
