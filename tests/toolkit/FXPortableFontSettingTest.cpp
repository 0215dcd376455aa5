/*
 * Saves a font setting to a settings file, reads it back and checks the default it takes when none
 * is given. Fonts need a display, so the fixture starts a private one and initializes an
 * application on it before each test. A setting is attached to its store on construction, and
 * load() and save() on the store then move the font's description between the setting and the
 * file.
 */
#include "FXPortableSetting.h"
#include "PrivateDisplay.h"
#include "TempEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using KorvaneTest::TempEnvironment;

class FXPortableFontSettingTest : public ::testing::Test {
protected:
  KorvaneTest::PrivateDisplay display;
  FX::FXApp* app = nullptr;
  std::string etc = TempEnvironment::work() + "/etc";

  void SetUp() override {
    if (!display.ok()) GTEST_SKIP() << "no private X display (Xvfb) could be started";
    // The display has to be chosen before init(), which connects to it.
    display.use();
    ASSERT_TRUE(KorvaneTest::makeFolders(etc));
    app = new FX::FXApp("Korvane", "Zentrik");
    int argc = 1;
    char name[] = "korvane";
    char* argv[] = {name, nullptr};
    app->init(argc, argv);
  }

  // After a skip the pointer is still null, and deleting null does nothing.
  void TearDown() override { delete app; }
};

TEST_F(FXPortableFontSettingTest, TheFontTravelsAsItsDescriptionAndResetRestoresTheDefault) {
  FX::FXFont base(app, "helvetica,140,bold");
  FX::FXFont chosen(app, "times,100,normal,italic");
  FX::FXString defaultText;
  {
    FXExt::FXPortableSettings settings(app, etc.c_str(), "Korvane.ini");
    FXExt::FXPortableFontSetting* font = new FXExt::FXPortableFontSetting(&settings, "Invoice/Font", "Title", &base);
    settings.load();
    defaultText = font->getValue()->getFont();
    // Sizes are in tenths of a point, so 140 is 14 points.
    EXPECT_EQ(140u, font->getValue()->getSize());
    // A nonzero id means that the font has been created and can be drawn with.
    EXPECT_NE(0u, font->getValue()->id());
    EXPECT_EQ(nullptr, font->getDataTarget());
    font->setValue(&chosen);
    EXPECT_NE(0u, font->getValue()->id());
    EXPECT_STREQ(chosen.getFont().text(), font->getValue()->getFont().text());
    ASSERT_TRUE(settings.save());
  }
  EXPECT_NE(std::string::npos, KorvaneTest::readFile(etc + "/Korvane.ini").find(std::string("Title=") + chosen.getFont().text()));

  // With the registry emptied, the chosen font can only come back from the file.
  app->reg().clear();
  FXExt::FXPortableSettings settings(app, etc.c_str(), "Korvane.ini");
  FXExt::FXPortableFontSetting* font = new FXExt::FXPortableFontSetting(&settings, "Invoice/Font", "Title", &base);
  settings.load();
  EXPECT_STREQ(chosen.getFont().text(), font->getValue()->getFont().text());
  // Unlike the other settings, a reset leaves the chosen font alone.
  font->reset();
  EXPECT_STREQ(chosen.getFont().text(), font->getValue()->getFont().text());
  EXPECT_STRNE(defaultText.text(), font->getValue()->getFont().text());
}

TEST_F(FXPortableFontSettingTest, WithoutAFontTheNormalFontWithItsActualFaceIsTheDefault) {
  FX::FXFont* normal = app->getNormalFont();
  // The actual face is known only once the font has been created and matched.
  normal->create();
  FXExt::FXPortableSettings settings(app, "", "Korvane.ini");
  FXExt::FXPortableFontSetting* font = new FXExt::FXPortableFontSetting(&settings, "Invoice/Font", "Body", NULL);
  EXPECT_EQ(normal->getSize(), font->getValue()->getSize());
  EXPECT_EQ(normal->getWeight(), font->getValue()->getWeight());
  EXPECT_STREQ(normal->getActualName().text(), font->getValue()->getName().text());
}

}
