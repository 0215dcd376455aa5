/*
 * Tests pop-up notifications in two parts. The wrapping tests call the static text functions with
 * an invented text width, so their line breaks do not depend on a font. The window tests run the
 * application, show pop-ups by key and follow them until the close button, the timer or a removal
 * ends them. A small script found first on PATH takes the place of the sound player and writes its
 * arguments to files, which the tests read back. Timers are fired by hand, so no test waits for a
 * pop-up's full display time.
 */
#include "Eventually.h"
#include "GuiTestSupport.h"
#include "NotificationWindow.h"
#include "TempEnvironment.h"
#include "TobrelSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using Korvane::NotificationWindow;
using KorvaneTest::TempEnvironment;

namespace {

// Ten pixels a byte.
const NotificationWindow::TextWidth tenPerByte = [](const FX::FXchar*, FXint length) { return 10 * length; };

std::string wrapped(const std::string& text, int popupWidth = 150) {
  return NotificationWindow::wrapText(text.c_str(), popupWidth, tenPerByte).text();
}

// With a pop-up width of 150 a line is cut where it reaches 125 pixels: at 13 bytes.
TEST(NotificationWrapping, CutsWhereALineReachesTheWidth) {
  // Twelve bytes measure 120 pixels and thirteen 130, so the thirteenth, at index 12, reaches the
  // limit of 125. The space at index 4 of "aaaa bbbbbbbbbbbbb" is near enough to end the line
  // there; the one at index 3 of "aaa bbbbbbbbbbbbbbb" is too far back, and the line is cut at 13
  // bytes. Where several breaks qualify, as in "a-b.c?d-", the last one is taken.
  struct Case { const char* text; const char* lines; } cases[] = {
    {"", ""},
    {"rövid", "rövid"},
    {"abcdefghijklm", "abcdefghijklm"},
    {"abcdefghijklmnopqrstuvwxyz0123", "abcdefghijklm\nnopqrstuvwxyz\n0123"},
    {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklm\nnopqrstuvwxyz"},
    // A break within 9 bytes ends the line there: a comma stays, a space goes.
    {"aaaaaaaa,bbbbbbbbbbbbb", "aaaaaaaa,\nbbbbbbbbbbbbb"},
    {"aaaaaaaa bbbbbbbb", "aaaaaaaa\nbbbbbbbb"},
    {"aaaaaaa! bbbbbbbb", "aaaaaaa!\nbbbbbbbb"},
    {"aaaa bbbbbbbbbbbbb", "aaaa\nbbbbbbbbbbbbb"},
    {"aaa bbbbbbbbbbbbbbb", "aaa bbbbbbbbb\nbbbbbb"},
    {"a-b.c?d-eeeeeeeeeeeee", "a-b.c?d-\neeeeeeeeeeeee"},
    // A break at the line's first character does not count.
    {" bbbbbbbbbbbbbbbbbb", " bbbbbbbbbbbb\nbbbbbb"},
    // The line ends at the cut character itself when it is a space.
    {"aaaaaaaaaaaaa bbb", "aaaaaaaaaaaaa\nbbb"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.lines, wrapped(c.text)) << c.text;
}

TEST(NotificationWrapping, AccentedTextIsWrappedOverItsWholeLengthAtCharacterBoundaries) {
  // 13 bytes make a line; accented letters take two, and no cut falls inside one.
  EXPECT_EQ("Árvíztűrő\ntükörfúró\ngép\nérkezett.", wrapped("Árvíztűrő tükörfúrógép érkezett."));
  // The thirteenth byte is the first half of the seventh letter, so the line runs on to 14 bytes.
  EXPECT_EQ("őőőőőőő\nőőőőőőő\nőő", wrapped("őőőőőőőőőőőőőőőő"));
  const std::string text = "Új rendelés érkezett a webáruházból: 2020/0042, Kovács és Társa Kft., fizetendő 127 000 Ft.";
  const std::string lines = wrapped(text, 300);
  EXPECT_NE('\n', lines.front());
  EXPECT_NE('\n', lines.back());
  EXPECT_EQ(std::string::npos, lines.find("\n\n"));
  // No line is longer than the width allows (275 pixels: 28 bytes).
  size_t start = 0;
  for (size_t end; (end = lines.find('\n', start)) != std::string::npos; start = end + 1) EXPECT_LE(end - start, 28u);
  // The last line has no line feed after it, so the loop above does not measure it.
  EXPECT_LE(lines.size() - start, 28u);
  // Every byte of the text is kept in order; a line feed replaces a space or stands after punctuation.
  size_t i = 0, j = 0;
  // Walks text and result side by side and stops at the first difference that wrapping does not
  // explain. Both indexes reach their ends only if no byte was lost, added or moved.
  while (i < text.size() && j < lines.size()) {
    if (text[i] == lines[j]) { i++; j++; }
    else if (lines[j] == '\n' && text[i] == ' ') { i++; j++; }
    else if (lines[j] == '\n') j++;
    else break;
  }
  EXPECT_EQ(text.size(), i) << lines;
  EXPECT_EQ(lines.size(), j) << lines;
}

TEST(NotificationWrapping, OnlyATextAsWideAsTheWidthLessTwentyFourIsWrapped) {
  const std::string text = "abcdefghijklmnopqrstuvwxyz";
  // The limit is 150 - 24 = 126: a text of 125 pixels stays on one line, one of exactly 126 is
  // wrapped.
  for (int whole : {125, 126, 140}) {
    // The whole text measures `whole`; its pieces ten pixels a byte.
    const NotificationWindow::TextWidth width = [&](const FX::FXchar*, FXint length) {
      // The whole text is recognised by its length, so its width can be set without changing where
      // the pieces are cut.
      return length == FXint(text.size()) ? whole : 10 * length;
    };
    const std::string caption = NotificationWindow::caption(text.c_str(), 150, width).text();
    EXPECT_EQ(whole < 126 ? text : "abcdefghijklm\nnopqrstuvwxyz", caption) << whole;
  }
}

// Notes the commands of a click on a pop-up's text.
class ClickRecorder : public FX::FXObject {
public:
  int clicks = 0;
  // Overrides the dispatcher itself, so no message map is needed. Returning 0 tells FOX that the
  // message was not handled, 1 that it was.
  long handle(FX::FXObject*, FX::FXSelector selector, void*) override {
    if (selector != FXSEL(FX::SEL_COMMAND, 4711)) return 0;
    clicks++;
    return 1;
  }
};

// The program installed in a folder whose name a shell would mangle, with a
// stand-in `aplay` first on PATH that records its arguments.
class NotificationTest : public KorvaneTest::GuiTest {
protected:
  std::string calls;
  std::string previousPath;

  // Set in the constructor so that it is in place before GuiTest::SetUp runs. Spaces, quotes,
  // $HOME, backticks and the semicolon would be split, expanded or executed if the sound's path
  // went through a shell unquoted.
  NotificationTest() { installFolder = TempEnvironment::root() + "/inst 'egy' \"kettő\" $HOME `date` ;x"; }

  void SetUp() override {
    const std::string stubs = TempEnvironment::root() + "/stubs";
    calls = TempEnvironment::root() + "/calls";
    KorvaneTest::makeFolders(stubs);
    KorvaneTest::makeFolders(calls);
    // The script ends each argument with a zero byte, so blanks and quotes inside one survive. It
    // writes to a .part file and renames it when finished, so a reader does not take a
    // half-written record for a complete one. The process number in the name keeps simultaneous
    // runs apart.
    KorvaneTest::writeFile(stubs + "/aplay",
                           "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"" + calls + "/$$.part\" && mv \"" + calls + "/$$.part\" \"" +
                               calls + "/$$\"\n");
    chmod((stubs + "/aplay").c_str(), 0755);
    previousPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (stubs + ":" + previousPath).c_str(), 1);
    GuiTest::SetUp();
  }

  void TearDown() override {
    GuiTest::TearDown();
    setenv("PATH", previousPath.c_str(), 1);
  }

  // Null when no pop-up is registered under the key, which the tests use to see that one has
  // closed.
  NotificationWindow* popup(const char* key) {
    return static_cast<NotificationWindow*>(app.notifications.find(key));
  }

  // The argument lists of the player's runs, once `count` have been recorded.
  std::vector<std::vector<std::string>> playerRuns(size_t count) {
    std::vector<std::vector<std::string>> runs;
    KorvaneTest::eventually([&] {
      // The condition may be tried several times; starting afresh keeps a file from being counted
      // twice.
      runs.clear();
      if (DIR* dir = opendir(calls.c_str())) {
        while (dirent* entry = readdir(dir)) {
          const std::string name = entry->d_name;
          if (name == "." || name == ".." || name.find(".part") != std::string::npos) continue;
          const std::string content = KorvaneTest::readFile(calls + "/" + name);
          std::vector<std::string> arguments;
          size_t start = 0;
          // Cuts at the zero bytes, so an argument comes back exactly as passed, even if it is
          // empty.
          for (size_t end; (end = content.find('\0', start)) != std::string::npos; start = end + 1) {
            arguments.push_back(content.substr(start, end - start));
          }
          runs.push_back(arguments);
        }
        closedir(dir);
      }
      return runs.size() >= count;
    });
    // May hold more or fewer runs than asked for, so callers check the size themselves.
    return runs;
  }
};

TEST_F(NotificationTest, OnePopUpPerKeyInTheScreensCornerThatPlaysTheAlert) {
  app.displayNotification("order", "Új rendelés érkezett", nullptr, 0);
  runEvents();
  NotificationWindow* first = popup("order");
  ASSERT_NE(nullptr, first);
  EXPECT_TRUE(first->shown());
  EXPECT_STREQ("Új rendelés érkezett", first->getMessageButton()->getText().text());
  FX::FXWindow* root = app.getRootWindow();
  // Right and bottom edges meet those of the root window, which puts the pop-up in the lower right
  // corner.
  EXPECT_EQ(root->getWidth(), first->getX() + first->getWidth());
  EXPECT_EQ(root->getHeight(), first->getY() + first->getHeight());
  EXPECT_EQ(first->getDefaultWidth(), first->getWidth());
  EXPECT_EQ(first->getDefaultHeight() - 30, first->getHeight());
  EXPECT_EQ(15 * app.boldFont->getTextWidth("W", 1), first->getDefaultWidth());
  EXPECT_EQ(app.boldFont, first->getMessageButton()->getFont());

  // A key already in use gets the new text and adds no entry: three calls leave two notifications.
  app.displayNotification("order", "Második rendelés", nullptr, 0);
  app.displayNotification("sent", "A számla beküldve", nullptr, 0);
  runEvents();
  EXPECT_EQ(2, app.notifications.no());
  EXPECT_STREQ("Második rendelés", popup("order")->getText().text());
  EXPECT_STREQ("A számla beküldve", popup("sent")->getText().text());
  EXPECT_TRUE(popup("sent")->shown());
  EXPECT_TRUE(popup("order")->shown());

  const std::string sound = app.dataFolder.text() + std::string("sound/alert.wav");
  // Makes sure that the awkward folder name really is part of the path; otherwise the argument
  // check below would prove little.
  EXPECT_NE(std::string::npos, sound.find("'egy' \"kettő\" $HOME `date` ;x"));
  // The player runs once per call, also for the repeated key, hence three runs.
  const std::vector<std::vector<std::string>> runs = playerRuns(3);
  ASSERT_EQ(3u, runs.size());
  for (const auto& arguments : runs) EXPECT_EQ((std::vector<std::string>{"-q", sound}), arguments);
}

TEST_F(NotificationTest, AWrappedCaptionForALongText) {
  const FX::FXString text =
      "Az online számlaadat-szolgáltatás sikeres: a 2020/000123 sorszámú számla adatait a NAV befogadta.";
  app.displayNotification("nav", text, nullptr, 0);
  NotificationWindow* shown = popup("nav");
  ASSERT_NE(nullptr, shown);
  FX::FXFont* font = app.boldFont;
  const FX::FXString caption = shown->getMessageButton()->getText();
  // The expected text is wrapped with the real widths of the bold font, so the comparison holds
  // whatever font the machine supplies.
  EXPECT_STREQ(NotificationWindow::wrapText(text, shown->getDefaultWidth(),
                                            [font](const FX::FXchar* t, FXint n) { return font->getTextWidth(t, n); })
                   .text(),
               caption.text());
  // contains counts the line feeds; more than one means at least three lines.
  EXPECT_GT(caption.contains('\n'), 1);
  runEvents();
  saveScreenshot(shown, "notification");
}

TEST_F(NotificationTest, TheCloseButtonOrTheTimerCloseThePopUp) {
  // The setting is in seconds and the timer in milliseconds: 7 becomes at most 7000, and the lower
  // bound allows for time already passed.
  app.settings->PassiveMessageLength->setValue(7);
  app.displayNotification("button", "Bezárás gombbal", nullptr, 0);
  app.displayNotification("timer", "Bezárás időre", nullptr, 0);
  NotificationWindow* timed = popup("timer");
  ASSERT_TRUE(app.hasTimeout(timed, FX::FXWindow::ID_DELETE));
  EXPECT_LE(app.remainingTimeout(timed, FX::FXWindow::ID_DELETE), 7000u);
  EXPECT_GT(app.remainingTimeout(timed, FX::FXWindow::ID_DELETE), 6000u);

  NotificationWindow* button = popup("button");
  // The close button is found as the sibling just before the message button, so this depends on
  // the order in which the pop-up creates its children.
  FX::FXButton* close = dynamic_cast<FX::FXButton*>(button->getMessageButton()->getPrev());
  ASSERT_NE(nullptr, close);
  EXPECT_EQ(app.icon_tabclose, close->getIcon());
  EXPECT_STREQ("Bezár", close->getTipText().text());
  // Sends the command that a click on the button would send, without simulating the mouse.
  close->getTarget()->handle(close, FXSEL(FX::SEL_COMMAND, close->getSelector()), nullptr);
  EXPECT_EQ(nullptr, popup("button"));

  EXPECT_TRUE(fireTimeout(timed, FX::FXWindow::ID_DELETE));
  EXPECT_EQ(nullptr, popup("timer"));
  EXPECT_EQ(0, app.notifications.no());
}

TEST_F(NotificationTest, AZeroOrNegativeLengthClosesAssoonAsTheLoopRuns) {
  for (int seconds : {0, -3}) {
    app.settings->PassiveMessageLength->setValue(seconds);
    app.displayNotification("quick", "Villám", nullptr, 0);
    ASSERT_NE(nullptr, popup("quick"));
    // Even with -3 the time left is 0 and the pop-up still exists; it goes when the event loop
    // next runs.
    EXPECT_EQ(0u, app.remainingTimeout(popup("quick"), FX::FXWindow::ID_DELETE));
    runEvents();
    EXPECT_EQ(nullptr, popup("quick")) << seconds;
  }
}

TEST_F(NotificationTest, AClickOnTheTextReachesTheTargetAndLeavesThePopUpOpen) {
  ClickRecorder recorder;
  app.displayNotification("click", "Kattints ide", &recorder, 4711);
  // Has the same message number but no target, so a click on it must not reach the recorder.
  app.displayNotification("none", "Ez nem csinál semmit", nullptr, 4711);
  for (const char* key : {"click", "none"}) {
    click(popup(key)->getMessageButton());
    EXPECT_NE(nullptr, popup(key)) << key;
  }
  EXPECT_EQ(1, recorder.clicks);
}

TEST_F(NotificationTest, RemovingForgetsTheKeyAndDeletesOnlyWhenAsked) {
  app.displayNotification("kept", "Marad", nullptr, 0);
  NotificationWindow* kept = popup("kept");
  // With FALSE the key is forgotten but the window stays on screen, and its timer can still close
  // it.
  app.removeNotification("kept", FALSE);
  EXPECT_EQ(nullptr, popup("kept"));
  EXPECT_TRUE(kept->shown());
  // A newer pop-up of the key survives the older one's closing.
  app.displayNotification("kept", "Újabb", nullptr, 0);
  NotificationWindow* newer = popup("kept");
  EXPECT_NE(kept, newer);
  // The old pop-up closes under a key that now belongs to the newer one. It must leave that entry
  // alone.
  fireTimeout(kept, FX::FXWindow::ID_DELETE);
  EXPECT_EQ(newer, popup("kept"));

  app.removeNotification("kept", TRUE);
  EXPECT_EQ(0, app.notifications.no());
  // Removing an unknown key has no effect.
  app.removeNotification("never", TRUE);
  // The pointer serves just as an address to look up the timer; the window was removed with TRUE
  // and must not be accessed any more.
  EXPECT_FALSE(app.hasTimeout(newer, FX::FXWindow::ID_DELETE));
}

TEST_F(NotificationTest, OpenPopUpsAreClosedWithTheApplication) {
  app.displayNotification("a", "Egy", nullptr, 0);
  app.displayNotification("b", "Kettő", nullptr, 0);
  NotificationWindow* a = popup("a");
  app.closeNotifications();
  EXPECT_EQ(0, app.notifications.no());
  // A timer left behind would later send its message to a window that has been closed.
  EXPECT_FALSE(app.hasTimeout(a, FX::FXWindow::ID_DELETE));
  // One more left open for the application object's own end.
  app.displayNotification("c", "Három", nullptr, 0);
}

TEST_F(NotificationTest, AMissingPlayerOrSoundChangesNothing) {
  setenv("PATH", "/nonexistent", 1);
  app.displayNotification("silent", "Csendes", nullptr, 0);
  NotificationWindow* shown = popup("silent");
  ASSERT_NE(nullptr, shown);
  EXPECT_TRUE(shown->shown());
  EXPECT_TRUE(fireTimeout(shown, FX::FXWindow::ID_DELETE));
  EXPECT_EQ(nullptr, popup("silent"));

  // Built directly instead of through the application, so the test has to create and show it
  // itself. With no font given it takes the application's normal font, not the bold one.
  NotificationWindow* quiet = new NotificationWindow(window, "quiet", "Hang nélkül", nullptr, 2, nullptr, "", nullptr, 0);
  quiet->create();
  quiet->show();
  EXPECT_EQ(app.getNormalFont(), quiet->getMessageButton()->getFont());
  EXPECT_TRUE(app.hasTimeout(quiet, FX::FXWindow::ID_DELETE));
  EXPECT_TRUE(fireTimeout(quiet, FX::FXWindow::ID_DELETE));
  // Asking for 0 runs is satisfied at the first look, so this returns at once and shows that no
  // run has been recorded.
  EXPECT_TRUE(playerRuns(0).empty());
}

}
