/*
 * Checks that typed settings keep their values through a settings file or, where no folder serves,
 * through the per-user registry. A setting attaches itself to its store on construction; load()
 * chooses the file from a list of folders and fills the settings, save() writes them together with
 * the other registry entries, and flush() writes without taking over changed settings. The fixture
 * supplies the application, the path markers and an etc folder, and restart() replaces the
 * application so that later values must come from disk. Other tests cover permissions, links,
 * hand-edited files and damaged files that are kept aside.
 */
#include "FXPathMarkers.h"
#include "FXPortableSetting.h"
#include "TempEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <linux/capability.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using KorvaneTest::TempEnvironment;
using KorvaneTest::fileExists;
using KorvaneTest::makeFolders;
using KorvaneTest::namesIn;
using KorvaneTest::readFile;
using KorvaneTest::writeFile;

// A store with one setting of every type that the file holds as text.
class SampleSettings : public FXExt::FXPortableSettings {
public:
  FXExt::FXPortableIntSetting* number;
  FXExt::FXPortableBoolSetting* flag;
  FXExt::FXPortableColorSetting* colour;
  FXExt::FXPortableStringSetting* text;
  FXExt::FXPortablePathSetting* path;

  // The paths are the folders that load() searches, joined with colons; an empty list leaves the
  // store on the registry. Building the settings reads nothing from the file, so a test calls
  // load() when it needs the stored values.
  SampleSettings(FX::FXApp* app, const std::string& paths, FXExt::FXPathMarkers* markers)
      : FXPortableSettings(app, paths.c_str(), "Korvane.ini") {
    number = new FXExt::FXPortableIntSetting(this, "Program", "Number", 500);
    flag = new FXExt::FXPortableBoolSetting(this, "Program", "Flag", true);
    colour = new FXExt::FXPortableColorSetting(this, "Invoice", "Colour", FXRGBA(255, 0, 0, 255));
    text = new FXExt::FXPortableStringSetting(this, "Invoice", "Text", "HUF");
    path = new FXExt::FXPortablePathSetting(this, markers, "Program", "Path", "");
  }
};

// The mask keeps the permission bits with the set-ID and sticky bits and drops the file type. A
// path that cannot be examined gives -1, which equals no expected mode.
int modeOf(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

class FXPortableSettingsTest : public ::testing::Test {
protected:
  FX::FXApp* app = nullptr;
  FXExt::FXPathMarkers markers;
  std::string etc = TempEnvironment::work() + "/etc";
  // Members are initialized in the order of declaration, so this has to stay below etc.
  std::string file = etc + "/Korvane.ini";

  void SetUp() override {
    app = new FX::FXApp("Korvane", "Zentrik");
    markers.setVariable("BINARY_DIR", "/opt/prog/bin");
    ASSERT_TRUE(makeFolders(etc));
  }

  void TearDown() override { delete app; }

  // A fresh registry, as at the next start of the program.
  void restart() {
    // The toolkit allows one application object at a time, so the old one must go before the new
    // one is made. Its registry goes with it, and a test builds a new store afterwards.
    delete app;
    app = new FX::FXApp("Korvane", "Zentrik");
  }
};

TEST_F(FXPortableSettingsTest, EveryTypeSurvivesSaveAndLoadThroughTheFile) {
  {
    SampleSettings settings(app, etc, &markers);
    settings.load();
    ASSERT_TRUE(settings.isPortable());
    EXPECT_EQ(file, settings.getPortableFile().text());
    settings.number->setValue(-42);
    settings.flag->setValue(false);
    settings.colour->setValue(FXRGBA(1, 2, 3, 4));
    // Quotes, a line break, "=" and ";" all mean something in the file's syntax, so the text comes
    // back whole only if it is escaped on writing and restored on reading.
    settings.text->setValue("a \"quoted\" text\nwith = and ;");
    settings.path->setValue("/opt/prog/share/logo.png");
    // This entry belongs to no setting. It must still travel in the file, as is checked after the
    // restart.
    app->reg().writeIntEntry("UISettings", "PartnerList-Sizes", 77);
    EXPECT_TRUE(settings.save());
  }
  EXPECT_EQ(0600, modeOf(file));
  // The folder holds the settings file alone, so the save has left no temporary file behind.
  EXPECT_EQ((std::vector<std::string>{"Korvane.ini"}), namesIn(etc));
  EXPECT_NE(std::string::npos, readFile(file).find("Path=${BINARY_DIR}/../share/logo.png"));

  restart();
  SampleSettings settings(app, etc, &markers);
  settings.load();
  EXPECT_EQ(-42, settings.number->getValue());
  EXPECT_FALSE(settings.flag->getValue());
  EXPECT_EQ(FXRGBA(1, 2, 3, 4), settings.colour->getValue());
  EXPECT_STREQ("a \"quoted\" text\nwith = and ;", settings.text->getValue().text());
  // Read back through the marker, not simplified.
  EXPECT_STREQ("/opt/prog/bin/../share/logo.png", settings.path->getValue().text());
  EXPECT_EQ(77, app->reg().readIntEntry("UISettings", "PartnerList-Sizes", 0));
}

TEST_F(FXPortableSettingsTest, ValuesStartAsDefaultsAndResetReturnsToThem) {
  SampleSettings settings(app, "", &markers);
  EXPECT_EQ(500, settings.number->getValue());
  EXPECT_TRUE(settings.flag->getValue());
  EXPECT_EQ(FXRGBA(255, 0, 0, 255), settings.colour->getValue());
  // A text setting is empty at first; its default "HUF" appears with reset() below.
  EXPECT_STREQ("", settings.text->getValue().text());

  settings.number->setValue(1);
  settings.flag->setValue(false);
  settings.text->setValue("x");
  // A new default does not change the current value, which is still 1. It counts from the next
  // reset(), which gives 7 instead of the 500 from the constructor.
  settings.number->setDefaultValue(7);
  for (FXExt::FXPortableGenericSetting* setting :
       std::vector<FXExt::FXPortableGenericSetting*>{settings.number, settings.flag, settings.text}) {
    setting->reset();
  }
  EXPECT_EQ(7, settings.number->getValue());
  EXPECT_TRUE(settings.flag->getValue());
  EXPECT_STREQ("HUF", settings.text->getValue().text());
}

TEST_F(FXPortableSettingsTest, DataTargetsEditTheValueInPlace) {
  SampleSettings settings(app, "", &markers);
  FX::FXDataTarget* number = settings.number->getDataTarget();
  FX::FXDataTarget* flag = settings.flag->getDataTarget();
  FX::FXDataTarget* colour = settings.colour->getDataTarget();
  FX::FXDataTarget* text = settings.text->getDataTarget();
  // The types must match how the values are held, because widgets write through the raw pointer: a
  // flag is one byte and a colour an unsigned integer. The writes below go through these pointers
  // and show up in the settings at once.
  EXPECT_EQ(FX::FXDataTarget::DT_INT, number->getType());
  EXPECT_EQ(FX::FXDataTarget::DT_UCHAR, flag->getType());
  EXPECT_EQ(FX::FXDataTarget::DT_UINT, colour->getType());
  EXPECT_EQ(FX::FXDataTarget::DT_STRING, text->getType());
  *static_cast<FX::FXint*>(number->getData()) = 12;
  *static_cast<FX::FXuchar*>(flag->getData()) = 0;
  *static_cast<FX::FXuint*>(colour->getData()) = 0x12345678;
  *static_cast<FX::FXString*>(text->getData()) = "edited";
  EXPECT_EQ(12, settings.number->getValue());
  EXPECT_FALSE(settings.flag->getValue());
  EXPECT_EQ(0x12345678u, settings.colour->getValue());
  EXPECT_STREQ("edited", settings.text->getValue().text());
  // The targets belong to the caller, while the data they point to stays with the settings.
  delete number;
  delete flag;
  delete colour;
  delete text;
}

struct SearchCase {
  const char* name;
  std::vector<const char*> folders;  // joined with ":"; "found" holds a settings file
  const char* expected;              // the settings file chosen, "" for the registry
};

void PrintTo(const SearchCase& c, std::ostream* out) { *out << c.name; }

class FXPortableSettingsSearch : public FXPortableSettingsTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(FXPortableSettingsSearch, ChoosesTheFirstFileOrWritableFolder) {
  std::string root = TempEnvironment::work();
  ASSERT_TRUE(makeFolders(root + "/writable") && makeFolders(root + "/readonly") && makeFolders(root + "/found"));
  // Mode 0555 lets the folder be entered and listed but not written to.
  ASSERT_EQ(0, ::chmod((root + "/readonly").c_str(), 0555));
  ASSERT_TRUE(writeFile(root + "/found/Korvane.ini", "[Program]\nNumber=3\n"));
  std::string paths;
  for (size_t i = 0; i < GetParam().folders.size(); i++) {
    std::string folder = GetParam().folders[i];
    // An empty name is added bare, without the root, so that the list really has an empty element:
    // "missing", "" and "found" give two colons in a row between the two paths.
    paths += (i ? ":" : "") + (folder.empty() ? folder : root + "/" + folder);
  }
  SampleSettings settings(app, paths, &markers);
  settings.load();
  std::string expected = *GetParam().expected ? root + "/" + GetParam().expected : "";
  EXPECT_EQ(expected, settings.getPortableFile().text());
  EXPECT_EQ(!expected.empty(), settings.isPortable());
  // Only the file in "found" holds a number, 3; with another choice the default 500 remains.
  EXPECT_EQ(expected == root + "/found/Korvane.ini" ? 3 : 500, settings.number->getValue());
}

// Order decides: a writable folder without a file wins over a file further on, while a read-only
// folder without a file is passed over. An empty element ends the search even though a file
// follows it.
INSTANTIATE_TEST_SUITE_P(
    Lists, FXPortableSettingsSearch,
    ::testing::Values(SearchCase{"MissingThenWritable", {"missing", "writable"}, "writable/Korvane.ini"},
                      SearchCase{"ReadOnlyThenFile", {"readonly", "found"}, "found/Korvane.ini"},
                      SearchCase{"WritableBeforeFile", {"writable", "found"}, "writable/Korvane.ini"},
                      SearchCase{"NothingQualifies", {"missing", "readonly"}, ""},
                      SearchCase{"EmptyElementEndsTheList", {"missing", "", "found"}, ""},
                      SearchCase{"EmptyList", {}, ""}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

TEST_F(FXPortableSettingsTest, WithoutAFileThePrivatePerUserRegistryIsWritten) {
  std::string foxrc = TempEnvironment::home() + "/.foxrc";
  {
    // The folder does not exist and is not created, so the store falls back to the registry.
    SampleSettings settings(app, TempEnvironment::work() + "/missing", &markers);
    settings.load();
    ASSERT_FALSE(settings.isPortable());
    settings.number->setValue(9);
    EXPECT_TRUE(settings.save());
    // With the flag cleared, the toolkit sees nothing left to write by itself.
    EXPECT_FALSE(app->reg().isModified());
  }
  // The folders and the file are made on the way, each open to the owner alone.
  EXPECT_EQ(0700, modeOf(foxrc));
  EXPECT_EQ(0700, modeOf(foxrc + "/Zentrik"));
  EXPECT_EQ(0600, modeOf(foxrc + "/Zentrik/Korvane"));
  EXPECT_NE(std::string::npos, readFile(foxrc + "/Zentrik/Korvane").find("Number=9"));

  restart();
  // This application is never initialized, so its registry has to be read from disk explicitly
  // before the store can find the 9.
  app->reg().read();
  SampleSettings settings(app, "", &markers);
  settings.load();
  EXPECT_EQ(9, settings.number->getValue());
}

// A plug-in's secret written into the registry and flushed, over a file
// and folders that others could read before.
TEST_F(FXPortableSettingsTest, AFlushKeepsAPluginsSecretsFromOtherUsersInTheFileAndTheRegistry) {
  const std::string foxrc = TempEnvironment::home() + "/.foxrc";
  const std::string registryFile = foxrc + "/Zentrik/Korvane";
  // The first round holds the entries in the settings file, the second in the registry file. The
  // expectations are the same, except that the registry's folders must be closed to others as
  // well.
  for (bool portable : {true, false}) {
    ASSERT_TRUE(makeFolders(foxrc + "/Zentrik"));
    ASSERT_EQ(0, ::chmod(foxrc.c_str(), 0755));
    ASSERT_EQ(0, ::chmod((foxrc + "/Zentrik").c_str(), 0755));
    const std::string held = portable ? file : registryFile;
    ASSERT_TRUE(writeFile(held, "[Program]\nNumber=4\n"));
    // The file starts readable by everyone, so the 0600 below proves that the flush narrows an
    // existing file and not just a new one.
    ASSERT_EQ(0, ::chmod(held.c_str(), 0644));

    // The registry file is read by the application, not by the store, so it has to be read before
    // load() looks for the number.
    if (!portable) app->reg().read();
    SampleSettings settings(app, portable ? etc : TempEnvironment::work() + "/missing", &markers);
    settings.load();
    ASSERT_EQ(portable, settings.isPortable());
    app->reg().writeStringEntry("KorvanePluginSample", "Password", "s3cret");
    EXPECT_TRUE(settings.flush()) << portable;
    EXPECT_FALSE(app->reg().isModified());
    EXPECT_EQ(0600, modeOf(held)) << portable;
    EXPECT_NE(std::string::npos, readFile(held).find("Password=s3cret")) << portable;
    // Its own keys are written by save, not by a flush.
    settings.number->setValue(8);
    EXPECT_TRUE(settings.flush());
    // The setting now says 8, but the file keeps the 4 that was read.
    EXPECT_NE(std::string::npos, readFile(held).find("Number=4")) << portable;
    if (!portable) {
      EXPECT_EQ(0700, modeOf(foxrc));
      EXPECT_EQ(0700, modeOf(foxrc + "/Zentrik"));
    }
    ::unlink(held.c_str());
    // With the file removed and a new application, the second round starts without the entries of
    // the first.
    restart();
  }
}

struct BoolCase {
  const char* stored;
  bool value;
};

void PrintTo(const BoolCase& c, std::ostream* out) { *out << c.stored; }

class FXPortableBoolForms : public FXPortableSettingsTest, public ::testing::WithParamInterface<BoolCase> {};

TEST_P(FXPortableBoolForms, ReadsTheToolkitsBooleanForms) {
  ASSERT_TRUE(writeFile(file, std::string("[Program]\nFlag=") + GetParam().stored + "\n"));
  SampleSettings settings(app, etc, &markers);
  // The default is the opposite of the expected value, so a form that is not understood cannot
  // pass by leaving the default in place.
  settings.flag->setDefaultValue(!GetParam().value);
  settings.load();
  EXPECT_EQ(GetParam().value, settings.flag->getValue());
}

INSTANTIATE_TEST_SUITE_P(Forms, FXPortableBoolForms,
                         ::testing::Values(BoolCase{"yes", true}, BoolCase{"on", true}, BoolCase{"1", true},
                                           BoolCase{"true", true}, BoolCase{"false", false}, BoolCase{"no", false},
                                           BoolCase{"0", false}));

TEST_F(FXPortableSettingsTest, ALateSettingKeepsItsDefaultUntilReadAndIsWrittenBySave) {
  ASSERT_TRUE(writeFile(file, "[Plugin]\nLate=5\nEarly=6\n"));
  SampleSettings settings(app, etc, &markers);
  settings.load();
  // The store has loaded already, so the two settings start with their defaults 1 and 2, although
  // the file holds 5 and 6.
  FXExt::FXPortableIntSetting* late = new FXExt::FXPortableIntSetting(&settings, "Plugin", "Late", 1);
  FXExt::FXPortableIntSetting* early = new FXExt::FXPortableIntSetting(&settings, "Plugin", "Early", 2);
  early->readValue();
  EXPECT_EQ(1, late->getValue());
  EXPECT_EQ(6, early->getValue());
  ASSERT_TRUE(settings.save());
  std::string written = readFile(file);
  // The setting was never read, so its default 1 replaces the 5 in the file; the one that was read
  // keeps its 6.
  EXPECT_NE(std::string::npos, written.find("Late=1"));
  EXPECT_NE(std::string::npos, written.find("Early=6"));
}

TEST_F(FXPortableSettingsTest, APathWithATrailingSlashIsStoredWithoutIt) {
  SampleSettings settings(app, etc, &markers);
  settings.load();
  settings.path->setValue("/opt/prog/bin/");
  ASSERT_TRUE(settings.save());
  // The line break in the searched text marks the end of the value, so a slash left after the
  // marker would make this fail.
  EXPECT_NE(std::string::npos, readFile(file).find("Path=${BINARY_DIR}\n"));
  // Saving changes the stored form only; the value in memory loses its slash with the next load().
  EXPECT_STREQ("/opt/prog/bin/", settings.path->getValue().text());
  settings.load();
  EXPECT_STREQ("/opt/prog/bin", settings.path->getValue().text());

  // The root consists of its slash alone, so here it must not be removed.
  settings.path->setValue("/");
  ASSERT_TRUE(settings.save());
  settings.load();
  EXPECT_STREQ("/", settings.path->getValue().text());
}

TEST_F(FXPortableSettingsTest, APathSettingWithoutMarkersStoresThePathAsItIs) {
  FXExt::FXPortableSettings settings(app, etc.c_str(), "Korvane.ini");
  FXExt::FXPortablePathSetting* path = new FXExt::FXPortablePathSetting(&settings, NULL, "Program", "DBPath", "");
  settings.load();
  path->setValue("/opt/prog/bin/");
  ASSERT_TRUE(settings.save());
  // Without markers nothing is encoded, and the trailing slash stays too.
  EXPECT_NE(std::string::npos, readFile(file).find("DBPath=/opt/prog/bin/\n"));
}

TEST_F(FXPortableSettingsTest, ASymbolicLinkToTheFileIsKept) {
  std::string real = TempEnvironment::work() + "/real.ini";
  ASSERT_TRUE(writeFile(real, "[Program]\nNumber=4\n"));
  // The file's name in etc is only a link to a file in another folder, which is where the new
  // contents must arrive.
  ASSERT_EQ(0, ::symlink(real.c_str(), file.c_str()));
  SampleSettings settings(app, etc, &markers);
  settings.load();
  EXPECT_EQ(4, settings.number->getValue());
  settings.number->setValue(8);
  ASSERT_TRUE(settings.save());
  struct stat info;
  // lstat looks at the link itself; stat would follow it and report the real file even if the link
  // were intact.
  ASSERT_EQ(0, ::lstat(file.c_str(), &info));
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_NE(std::string::npos, readFile(real).find("Number=8"));
  EXPECT_EQ((std::vector<std::string>{"Korvane.ini"}), namesIn(etc));
}

// Settings texts that the toolkit reads without complaint.
class FXPortableSettingsValidText : public FXPortableSettingsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FXPortableSettingsValidText, IsReadAndNotSetAside) {
  ASSERT_TRUE(writeFile(file, GetParam()));
  SampleSettings settings(app, etc, &markers);
  ::testing::internal::CaptureStderr();
  settings.load();
  // Reading must be silent: a warning would mean that a line was not understood.
  EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
  EXPECT_EQ(3, settings.number->getValue());
  ASSERT_TRUE(settings.save());
  EXPECT_FALSE(fileExists(file + ".damaged"));
}

// These forms must all give 3: Windows line ends, a byte order mark, comments and blank lines,
// indentation, a missing last line break, a quoted number, and a value with "=", ";" and a tab in
// it.
INSTANTIATE_TEST_SUITE_P(Texts, FXPortableSettingsValidText,
                         ::testing::Values("[Program]\nNumber=3\n", "[Program]\r\nNumber=3\r\n",
                                           "\xEF\xBB\xBF[Program]\nNumber=3\n",
                                           "# comment\n; other comment\n\n  [Program]  \n  Number = 3\n",
                                           "[Program]\nmy key=x\nNumber=3", "[Other]\n[Program]\nNumber=\"3\"\n",
                                           "[Program]\nText=a=b;c\tand tab\nNumber=3\n"));

// Beside the text, a case holds what load() must give: the number, the currency, and the numbers
// of the unreadable lines joined with ", ".
struct PartlyReadCase {
  const char* name;
  std::string text;
  int number;
  const char* currency;
  const char* lines;
};

void PrintTo(const PartlyReadCase& c, std::ostream* out) { *out << c.name; }

class FXPortableSettingsPartlyRead : public FXPortableSettingsTest, public ::testing::WithParamInterface<PartlyReadCase> {};

// A hand-edited file keeps every setting it holds but the lines that cannot be
// read: those are named once, and the file as it was is kept beside it
// before it is written again.
TEST_P(FXPortableSettingsPartlyRead, KeepsEveryReadableSettingAndTheFileAsItWas) {
  // The added section belongs to no setting, so it shows whether entries unknown to the store
  // survive the rewrite.
  const std::string text = GetParam().text + "[KorvanePluginSample]\nUser=me\n";
  ASSERT_TRUE(writeFile(file, text));
  SampleSettings settings(app, etc, &markers);
  ::testing::internal::CaptureStderr();
  settings.load();
  std::string warning = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, warning.find(file + ": line " + GetParam().lines + " cannot be read")) << warning;
  // One line break means one warning, even where several lines are named, as in "1, 2".
  EXPECT_EQ(1, std::count(warning.begin(), warning.end(), '\n')) << warning;
  EXPECT_EQ(GetParam().number, settings.number->getValue());
  EXPECT_STREQ(GetParam().currency, settings.text->getValue().text());
  std::string lines;
  for (int line : settings.skippedLines()) lines += (lines.empty() ? "" : ", ") + std::to_string(line);
  EXPECT_EQ(GetParam().lines, lines);
  // The name of the copy is known after load() already; its contents are compared after the save.
  EXPECT_EQ(file + ".damaged", settings.keptAs().text());

  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(settings.save());
  ::testing::internal::GetCapturedStderr();
  // The copy must equal the text byte for byte, including the lines that were skipped.
  EXPECT_TRUE(text == readFile(file + ".damaged"));
  const std::string written = readFile(file);
  EXPECT_NE(std::string::npos, written.find("Number=" + std::to_string(GetParam().number))) << written;
  EXPECT_NE(std::string::npos, written.find("[KorvanePluginSample]\nUser=me\n")) << written;

  // The new file is whole: the next start reads it silently and keeps nothing more aside.
  restart();
  SampleSettings next(app, etc, &markers);
  ::testing::internal::CaptureStderr();
  next.load();
  EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
  EXPECT_TRUE(next.skippedLines().empty());
  EXPECT_EQ(GetParam().number, next.number->getValue());
  ASSERT_TRUE(next.save());
  // Saving a file that was read in full adds no second copy; the first one remains.
  EXPECT_EQ((std::vector<std::string>{"Korvane.ini", "Korvane.ini.damaged"}), namesIn(etc));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FXPortableSettingsPartlyRead,
    ::testing::Values(
        PartlyReadCase{"LooseLine", "[Program]\nNumber=3\nthis is no entry\n[Invoice]\nText=EUR\n", 3, "EUR", "3"},
        PartlyReadCase{"EntryBeforeSection", "Number=9\n[Program]\nNumber=3\n", 3, "HUF", "1"},
        // The entries under it belong to no section that is known.
        PartlyReadCase{"UnclosedSection", "[Invoice\nText=EUR\n\n[Program]\nNumber=3\n", 3, "HUF", "1, 2"},
        PartlyReadCase{"ByteOrderMarkAndBinaryLine",
                       "\xEF\xBB\xBF[Program]\nNumber=3\n\x01\x02\x7f" "ELF\xff=\xfe\n[Invoice]\nText=EUR\n", 3, "EUR", "3"},
        PartlyReadCase{"NulByte", std::string("[Program]\nNumber=3\n[Invoice]\nText=a\0b\n", 38), 3, "HUF", "4"},
        PartlyReadCase{"EmptyKeyAndTabBeforeEquals", "[Program]\n=4\nNumber\t=4\n[Invoice]\nText = \"EUR\" \n", 500,
                       "EUR", "2, 3"}),
    [](const ::testing::TestParamInfo<PartlyReadCase>& info) { return std::string(info.param.name); });

struct DamagedCase {
  const char* name;
  // A string with its own length can hold the zero bytes of the binary case.
  std::string text;
};

void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.name; }

class FXPortableSettingsDamaged : public FXPortableSettingsTest, public ::testing::WithParamInterface<DamagedCase> {};

// A file with nothing readable in it is no settings file: it is set aside whole.
TEST_P(FXPortableSettingsDamaged, StartsWithDefaultsAndKeepsTheFileAside) {
  ASSERT_TRUE(writeFile(file, GetParam().text));
  SampleSettings settings(app, etc, &markers);
  ::testing::internal::CaptureStderr();
  settings.load();
  std::string warning = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, warning.find(file)) << warning;
  EXPECT_EQ(500, settings.number->getValue());
  EXPECT_STREQ("HUF", settings.text->getValue().text());
  // The store stays with the file's place and does not fall back to the registry.
  ASSERT_TRUE(settings.isPortable());

  settings.number->setValue(11);
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(settings.save());
  warning = ::testing::internal::GetCapturedStderr();
  // The save names the copy it has made, so the user can find the old contents.
  EXPECT_NE(std::string::npos, warning.find(file + ".damaged")) << warning;
  EXPECT_EQ(GetParam().text, readFile(file + ".damaged"));
  EXPECT_NE(std::string::npos, readFile(file).find("Number=11"));

  // The new file is sound: the next start reads it and sets nothing aside.
  restart();
  SampleSettings next(app, etc, &markers);
  next.load();
  EXPECT_EQ(11, next.number->getValue());
  ASSERT_TRUE(next.save());
  // The second save found a readable file, so only the copy from the first one is there.
  EXPECT_EQ((std::vector<std::string>{"Korvane.ini", "Korvane.ini.damaged"}), namesIn(etc));
}

// In the first case the number stands under a header that is never closed, so it belongs to no
// known section. In the second the header is good, but the only entry has no key, which leaves
// nothing to read either.
INSTANTIATE_TEST_SUITE_P(Texts, FXPortableSettingsDamaged,
                         ::testing::Values(DamagedCase{"UnclosedSectionAlone", "[Program\nNumber=3\n"},
                                           DamagedCase{"EmptyKeyAlone", "[Program]\n=3\n"},
                                           DamagedCase{"Binary", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10)}),
                         [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

TEST_F(FXPortableSettingsTest, AnEarlierDamagedCopyIsNotOverwritten) {
  ASSERT_TRUE(writeFile(file + ".damaged", "first"));
  ASSERT_TRUE(writeFile(file, "second"));
  SampleSettings settings(app, etc, &markers);
  ::testing::internal::CaptureStderr();
  settings.load();
  EXPECT_TRUE(settings.save());
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ("first", readFile(file + ".damaged"));
  // The name ".damaged" is taken, so the new copy gets the next one, with ".1" added.
  EXPECT_EQ("second", readFile(file + ".damaged.1"));
}

// Runs the function on a thread that cannot bypass file permissions, even as root.
template<class Function>
void withoutPermissionOverride(Function function) {
  // Linux keeps capabilities per thread, so giving them up on a worker leaves the test's own
  // thread as it was. The lambda refers to the caller's function, which is why the worker is
  // joined before returning.
  std::thread worker([&function] {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    // Version 3 of the interface splits the capabilities over two 32-bit sets; both bits cleared
    // below lie in the first.
    __user_cap_data_struct data[2];
    if (::syscall(SYS_capget, &header, data) == 0) {
      // Only the effective set changes. Without these two bits, file modes apply to root as to
      // other users.
      data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
      ::syscall(SYS_capset, &header, data);
    }
    function();
  });
  worker.join();
}

TEST_F(FXPortableSettingsTest, AnUnreadableFileGivesDefaultsAndIsKeptAside) {
  ASSERT_TRUE(writeFile(file, "[Program]\nNumber=3\n"));
  ASSERT_EQ(0, ::chmod(file.c_str(), 0));
  SampleSettings settings(app, etc, &markers);
  std::string warning;
  // Only the load runs under the restriction, since root could otherwise read a file of mode 0 and
  // the case would not arise.
  withoutPermissionOverride([&] {
    ::testing::internal::CaptureStderr();
    settings.load();
    warning = ::testing::internal::GetCapturedStderr();
  });
  EXPECT_NE(std::string::npos, warning.find(file)) << warning;
  EXPECT_EQ(500, settings.number->getValue());
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(settings.save());
  ::testing::internal::GetCapturedStderr();
  // The file had mode 0 when it was set aside, so the copy is opened up before its text is read.
  ASSERT_EQ(0, ::chmod((file + ".damaged").c_str(), 0600));
  EXPECT_EQ("[Program]\nNumber=3\n", readFile(file + ".damaged"));
  EXPECT_NE(std::string::npos, readFile(file).find("Number=500"));
}

TEST_F(FXPortableSettingsTest, AFolderInTheFilesPlaceGivesDefaultsAndSaveFails) {
  // This makes a folder that bears the settings file's own name.
  ASSERT_TRUE(makeFolders(file));
  SampleSettings settings(app, etc, &markers);
  ::testing::internal::CaptureStderr();
  settings.load();
  std::string warning = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, warning.find(file)) << warning;
  EXPECT_EQ(500, settings.number->getValue());

  ::testing::internal::CaptureStderr();
  // The folder is neither replaced nor moved aside, so there is no place for the file and the save
  // reports failure.
  EXPECT_FALSE(settings.save());
  warning = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, warning.find(file)) << warning;
  // The failed save leaves nothing behind, neither beside the folder nor inside it.
  EXPECT_EQ((std::vector<std::string>{"Korvane.ini"}), namesIn(etc));
  EXPECT_TRUE(namesIn(file).empty());
  // The flag is cleared even though the save failed.
  EXPECT_FALSE(app->reg().isModified());
}

}
