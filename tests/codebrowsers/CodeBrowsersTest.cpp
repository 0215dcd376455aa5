/*
 * Opens the tariff and activity code browsers through their plug-ins and checks what they request,
 * show and copy. The fixture serves prepared answers from a local HTTP server, starts the program
 * with both plug-ins and points their settings at that server. Answers and addresses must be set
 * before openTool, because opening a window starts its download; newest then finds the window so
 * that its tree can be read. The tariff browser fetches one level at a time, the activity browser
 * a single document. Message boxes that a test does not script are counted and make it fail in
 * TearDown.
 */
#include "CodeBrowserSupport.h"
#include "DatabaseTestSupport.h"
#include "FXPrompt.h"
#include "GuiTestSupport.h"
#include "LocalHttpServer.h"
#include "OnDemandTreeBrowser.h"
#include "ProgramWindowTest.h"
#include "ScriptedAnswers.h"
#include "TEAORBrowserContainer.h"
#include "TEAORBrowserWindow.h"
#include "VTSZBrowserContainer.h"
#include "VTSZBrowserWindow.h"
#include "VTSZTreeData.h"

#include <fxkeys.h>
#include <FX88591Codec.h>
#include <FXUTF16Codec.h>

#include <map>
#include <mutex>

using namespace KorvaneTest;
using Korvane::Plugin::TEAORBrowser::UI::TEAORBrowserWindow;
using Korvane::Plugin::VTSZBrowser::UI::VTSZBrowserWindow;

namespace {

// The three entries differ on purpose: the first has an address and blanks around its text, the
// second has no address, the third has no key. The root's own text does not appear in the tree.
const char* const TOP =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<item href=\"\" key=\"root\" text=\"VTSZ\">\n"
    "  <item href=\"01/\" key=\"01\" text=\"  Élő állatok  \"/>\n"
    "  <item href=\"\" key=\"02\" text=\"Hús\"/>\n"
    "  <item href=\"03/\" text=\"Szakasz\"/>\n"
    "</item>\n";
// Both entries have addresses of their own, so they appear with a placeholder below them; no test
// opens them.
const char* const LEVEL_01 =
    "<item key=\"01\"><item href=\"01/0101/\" key=\"0101\" text=\"Lovak, szamarak\"/>"
    "<item href=\"01/0102/\" key=\"0102\" text=\"Szarvasmarha\"/></item>";

// An entry without description stands between two entries with children;
// the first code keeps the blanks around it.
const char* const TEAOR =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<TeaorCodes>\n"
    " <Teaor><Code> 01 </Code><Description>  Növénytermesztés </Description>\n"
    "  <Teaor><Code>011</Code><Description>Nem évelő növény</Description>\n"
    "   <Teaor><Code>0111</Code><Description>Gabonaféle</Description></Teaor>\n"
    "  </Teaor>\n"
    " </Teaor>\n"
    " <Teaor><Code>02</Code>\n"
    "  <Teaor><Code>021</Code><Description>Erdészet</Description></Teaor>\n"
    " </Teaor>\n"
    " <Teaor><Code>03</Code><Description>Halászat</Description>\n"
    "  <Teaor><Code>031</Code><Description>Halászat</Description></Teaor>\n"
    " </Teaor>\n"
    "</TeaorCodes>\n";

// The program with both browsers, its code-list service on a local server
// that counts requests per path.
class CodeBrowsersTest : public ProgramWindowTest {
protected:
  // Held by the server's handler and by answer and requests while they use the two maps.
  std::mutex lock;
  std::map<std::string, int> asked;
  std::map<std::string, HttpResponse> answers;
  // Declared after the mutex and the maps, so it is destroyed before them and its handler cannot
  // run on dead members. Requests are counted before the lookup, so a path that ends in 404 counts
  // too.
  LocalHttpServer service{[this](const HttpRequest& request) {
    std::lock_guard<std::mutex> hold(lock);
    asked[request.target]++;
    auto found = answers.find(request.target);
    if (found != answers.end()) return found->second;
    HttpResponse missing;
    missing.status = 404;
    return missing;
  }};
  // Scripts no answers, so a box that no inner ScriptedAnswers expects is counted here.
  ScriptedAnswers stray;

  void SetUp() override {
    ProgramWindowTest::SetUp();
    // A skip in the base SetUp returns only from that function, so it has to be tested again
    // before the program is used.
    if (IsSkipped()) return;
    answer("/taric/", TOP);
    answer("/taric/01/", LEVEL_01);
    answer("/teaor.xml", TEAOR);
    // The plug-ins are put in place before start, which brings up the program.
    program.deliveredPlugin("KorvanePluginVTSZBrowser");
    program.deliveredPlugin("KorvanePluginTEAORBrowser");
    start(true);
    window->position(0, 0, 1200, 800);
    point(service.url(""));
  }
  void TearDown() override {
    // The timeout is shared by the whole process and one test lowers it to 1 second; without this,
    // later tests would inherit that.
    Korvane::Plugin::CodeBrowser::timeoutSeconds = 30;
    ProgramWindowTest::TearDown();
    // Checked after the program has been torn down, so a box that appears while closing counts as
    // well.
    EXPECT_EQ(0, stray.unexpected);
  }

  void answer(const std::string& path, const std::string& body, int status = 200) {
    std::lock_guard<std::mutex> hold(lock);
    // Status and body are replaced, but headers set earlier for the same path stay, such as a
    // Location from a redirect.
    answers[path].status = status;
    answers[path].body = body;
  }
  int requests(const std::string& path) {
    std::lock_guard<std::mutex> hold(lock);
    // Asking about a path that was not requested adds it with a count of 0, which also raises
    // asked.size().
    return asked[path];
  }
  // Both browsers' service, as their settings name it.
  void point(const std::string& address) {
    for (const char* section : {"KorvanePluginVTSZBrowser", "KorvanePluginTEAORBrowser"})
      program.app().reg().writeStringEntry(section, "Address", address.c_str());
  }

  // Runs the Tools menu entry of the plug-in whose title is `title`.
  void openTool(const char* title) {
    for (FX::FXint i = 0; i < program.app().plugins.no(); i++) {
      Korvane::Plugin::PluginContainer* plugin = program.app().plugins[i];
      if (text(plugin->title) != title) continue;
      // The menu entry is expected as the plug-in's first module.
      auto* tool = dynamic_cast<Korvane::Plugin::MenuItemPlugin*>(plugin->modules[0]);
      ASSERT_NE(nullptr, tool);
      tool->onMenuCommand(nullptr, 0, nullptr);
      // Lets the new window appear and settle; the tests read its tree right after this call.
      events();
      return;
    }
    FAIL() << title;
  }
  // Takes the last match in the MDI client's child list, so it relies on new windows being added
  // at the end. The result is null if no window of the type is open.
  template <class T> T* newest() {
    T* found = nullptr;
    for (FX::FXWindow* w = window->mdiClient->getFirst(); w; w = w->getNext())
      if (T* child = dynamic_cast<T*>(w)) found = child;
    return found;
  }

  // Lists direct children only; a null parent stands for the top level.
  static std::vector<std::string> labels(FX::FXTreeList* tree, FX::FXTreeItem* parent) {
    std::vector<std::string> all;
    for (FX::FXTreeItem* item = parent ? parent->getFirst() : tree->getFirstItem(); item; item = item->getNext())
      all.push_back(text(item->getText()));
    return all;
  }
  // The whole tree, one line per entry, indented by level.
  static std::string outline(FX::FXTreeList* tree, FX::FXTreeItem* parent = nullptr, int level = 0) {
    std::string all;
    // An entry's children are appended right after it, so the text reads from top to bottom like a
    // fully opened tree.
    for (FX::FXTreeItem* item = parent ? parent->getFirst() : tree->getFirstItem(); item; item = item->getNext())
      all += std::string(size_t(level) * 2, ' ') + text(item->getText()) + "\n" + outline(tree, item, level + 1);
    return all;
  }
  // A null parent means the top level. An index past the end gives null, which setCurrentItem
  // takes as no selection.
  static FX::FXTreeItem* child(FX::FXTreeList* tree, FX::FXTreeItem* parent, int index) {
    FX::FXTreeItem* item = parent ? parent->getFirst() : tree->getFirstItem();
    while (item && index-- > 0) item = item->getNext();
    return item;
  }
  static bool copyEnabled(FX::FXWindow* browser, FX::FXMenuPane* menu) {
    FX::FXWindow* command = menu->getFirst();
    // FOX menu commands learn whether they are enabled from their target's reply to SEL_UPDATE,
    // normally while the program is idle. The update is sent by hand so that isEnabled reflects
    // the current selection. The copy command must be the first entry of the menu.
    command->handle(browser, FXSEL(FX::SEL_UPDATE, 0), nullptr);
    command->getTarget()->handle(command, FXSEL(FX::SEL_UPDATE, command->getSelector()), nullptr);
    return command->isEnabled();
  }
  // What another window of the program reads from the clipboard in `type`.
  std::string pasted(FX::FXDragType type) {
    FX::FXuchar* data = nullptr;
    FX::FXuint size = 0;
    if (!window->getDNDData(FX::FROM_CLIPBOARD, type, data, size)) return "<none>";
    // The length is passed explicitly because UTF-16 data contains zero bytes. getDNDData
    // allocates the buffer and leaves it to the caller to free.
    std::string bytes(reinterpret_cast<char*>(data), size);
    FXFREE(&data);
    return bytes;
  }
  void expectClipboard(const std::string& code) {
    // The same code must be offered in three encodings: UTF-8, Latin-1 under FOX's plain string
    // type, and little-endian UTF-16, where each digit takes two bytes.
    EXPECT_EQ(code, pasted(program.app().registerDragType("UTF8_STRING")));
    FX::FX88591Codec latin;
    EXPECT_EQ(text(latin.utf2mb(code.c_str())), pasted(FX::FXWindow::stringType));
    FX::FXUTF16LECodec wide;
    EXPECT_EQ(text(wide.utf2mb(code.c_str())), pasted(program.app().registerDragType("text/utf16")));
  }
};

TEST_F(CodeBrowsersTest, TheTariffTreeLoadsEachLevelOnceWhenFirstOpened) {
  openTool("Online VTSZ böngésző");
  VTSZBrowserWindow* browser = newest<VTSZBrowserWindow>();
  ASSERT_NE(nullptr, browser);
  EXPECT_EQ("Online VTSZ adatbázis", text(browser->getTitle()));
  FX::FXTreeList* tree = browser->getTree();
  // Key and text are joined by a dash and the blanks around the text are dropped; without a key
  // the text stands alone.
  EXPECT_EQ((std::vector<std::string>{"01 - Élő állatok", "02 - Hús", "Szakasz"}), labels(tree, nullptr));
  // An entry with an address starts with this placeholder child, which gives it something to open
  // before its level is loaded.
  EXPECT_EQ(std::vector<std::string>{"Betöltés folyamatban"}, labels(tree, child(tree, nullptr, 0)));
  EXPECT_EQ(1, requests("/taric/"));

  FX::FXTreeItem* animals = child(tree, nullptr, 0);
  // TRUE makes the tree notify its target as a user's click would, which is what lets the window
  // load the level.
  tree->expandTree(animals, TRUE);
  events();
  EXPECT_EQ((std::vector<std::string>{"0101 - Lovak, szamarak", "0102 - Szarvasmarha"}), labels(tree, animals));
  EXPECT_EQ(std::vector<std::string>{"Betöltés folyamatban"}, labels(tree, child(tree, animals, 0)));
  tree->collapseTree(animals, TRUE);
  tree->expandTree(animals, TRUE);
  events();
  // Closing and opening the entry again reuses the loaded children.
  EXPECT_EQ(1, requests("/taric/01/"));

  // An entry without address opens empty and asks nothing.
  FX::FXTreeItem* meat = child(tree, nullptr, 1);
  tree->expandTree(meat, TRUE);
  events();
  EXPECT_TRUE(labels(tree, meat).empty());
  // Two distinct paths were requested, the top level and 01, so opening the entry without address
  // reached no third one.
  EXPECT_EQ(2u, asked.size());
  saveScreenshot(&program.app(), browser, "VTSZBrowserWindow");

  // A second window downloads its own top level.
  openTool("Online VTSZ böngésző");
  VTSZBrowserWindow* second = newest<VTSZBrowserWindow>();
  ASSERT_NE(browser, second);
  EXPECT_EQ(3u, labels(second->getTree(), nullptr).size());
  // The count rises from 1 to 2, so windows do not share their downloaded lists.
  EXPECT_EQ(2, requests("/taric/"));
  EXPECT_EQ(0, stray.unexpected);
}

TEST_F(CodeBrowsersTest, TheActivityListIsDownloadedWholeIntoItsLevels) {
  openTool("Online TEAOR böngésző");
  TEAORBrowserWindow* browser = newest<TEAORBrowserWindow>();
  ASSERT_NE(nullptr, browser);
  EXPECT_EQ("TEAOR adatbázis", text(browser->getTitle()));
  EXPECT_EQ(1, requests("/teaor.xml"));
  // The entry without description shows its code; the entries after it
  // keep their level.
  EXPECT_EQ(" 01  - Növénytermesztés\n"
            "  011 - Nem évelő növény\n"
            "    0111 - Gabonaféle\n"
            "02\n"
            "  021 - Erdészet\n"
            "03 - Halászat\n"
            "  031 - Halászat\n",
            outline(browser->getTree()));
  browser->getTree()->expandTree(child(browser->getTree(), nullptr, 0), TRUE);
  events();
  saveScreenshot(&program.app(), browser, "TEAORBrowserWindow");
}

TEST_F(CodeBrowsersTest, OnlyTheSelectedCodeGoesOnTheClipboard) {
  openTool("Online VTSZ böngésző");
  VTSZBrowserWindow* tariffs = newest<VTSZBrowserWindow>();
  ASSERT_NE(nullptr, tariffs);
  FX::FXTreeList* tree = tariffs->getTree();
  tree->setCurrentItem(nullptr);
  EXPECT_FALSE(copyEnabled(tariffs, tariffs->getContextMenu()));
  // No code: the copy stays off.
  tree->setCurrentItem(child(tree, nullptr, 2));
  EXPECT_FALSE(copyEnabled(tariffs, tariffs->getContextMenu()));
  tree->setCurrentItem(child(tree, nullptr, 0));
  EXPECT_TRUE(copyEnabled(tariffs, tariffs->getContextMenu()));
  // Ctrl-C through the window's keys.
  tariffs->setFocus();
  keyStroke(tariffs, KEY_c, "c", CONTROLMASK);
  events();
  // The key alone is copied, not the label "01 - Élő állatok".
  EXPECT_EQ("01", text(tariffs->getClipboardText()));
  expectClipboard("01");

  openTool("Online TEAOR böngésző");
  TEAORBrowserWindow* activities = newest<TEAORBrowserWindow>();
  ASSERT_NE(nullptr, activities);
  FX::FXTreeList* list = activities->getTree();
  list->setCurrentItem(child(list, child(list, nullptr, 0), 0));
  // The menu command, as the context menu sends it.
  FX::FXMenuCommand* copy = dynamic_cast<FX::FXMenuCommand*>(activities->getContextMenu()->getFirst());
  ASSERT_NE(nullptr, copy);
  EXPECT_EQ("Kód másolása", text(copy->getText()));
  EXPECT_EQ("Ctrl-C", text(copy->getAccelText()));
  // Sent straight to the menu command's target, so no menu has to be opened on screen.
  copy->getTarget()->handle(copy, FXSEL(FX::SEL_COMMAND, copy->getSelector()), nullptr);
  expectClipboard("011");
  list->setCurrentItem(child(list, nullptr, 0));
  copy->getTarget()->handle(copy, FXSEL(FX::SEL_COMMAND, copy->getSelector()), nullptr);
  // The blanks belong to the code and are copied unchanged, and the new code replaces the 011
  // copied before.
  expectClipboard(" 01 ");
}

TEST_F(CodeBrowsersTest, AFailedRequestShowsItsBoxAndLeavesTheWindowUsable) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
  };
  // Answers after 3 seconds, well beyond the 1 second timeout set in its case.
  LocalHttpServer slow{[](const HttpRequest&) {
    HttpResponse late;
    late.delayMilliseconds = 3000;
    late.body = "<item/>";
    return late;
  }};
  // The cases run in order and build on each other: the lowered timeout stays in force, and the
  // redirect case must point the settings back at the fixture's server. In that case a local file
  // is named as the new location, and following it must count as a failure.
  const Case cases[] = {
    {"a server error", [&] { answer("/taric/", "hiba", 500); answer("/teaor.xml", "hiba", 500); }},
    {"a closed port", [&] { point("http://127.0.0.1:1"); }},
    {"a slow service", [&] { Korvane::Plugin::CodeBrowser::timeoutSeconds = 1; point(slow.url("")); }},
    {"an address of another scheme", [&] { point("file:///etc"); }},
    {"a redirect to a file", [&] {
       point(service.url(""));
       for (const char* path : {"/taric/", "/teaor.xml"}) {
         std::lock_guard<std::mutex> hold(lock);
         answers[path].status = 302;
         answers[path].headers = {{"Location", "file:///etc/passwd"}};
       }
     }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange();
    // One OK for each browser's error box, in the order in which the windows are opened.
    ScriptedAnswers boxes({FX::MBOX_CLICKED_OK, FX::MBOX_CLICKED_OK});
    openTool("Online VTSZ böngésző");
    VTSZBrowserWindow* tariffs = newest<VTSZBrowserWindow>();
    ASSERT_NE(nullptr, tariffs);
    EXPECT_EQ(0, tariffs->getTree()->getNumItems());
    openTool("Online TEAOR böngésző");
    TEAORBrowserWindow* activities = newest<TEAORBrowserWindow>();
    ASSERT_NE(nullptr, activities);
    EXPECT_EQ(0, activities->getTree()->getNumItems());
    ASSERT_EQ(2u, boxes.asked.size());
    EXPECT_EQ("Online VTSZ böngésző", boxes.asked[0].caption);
    EXPECT_EQ("Online TEAOR böngésző", boxes.asked[1].caption);
    // The prefix is 26 bytes long though it has 23 characters, because ö, é and á take two bytes
    // each in UTF-8. The rest of the text is not compared.
    EXPECT_EQ("Hiba a letöltés során:\n", boxes.asked[0].text.substr(0, 26));
    // Both windows are closed so that newest cannot return one from an earlier case.
    tariffs->close(TRUE);
    activities->close(TRUE);
    events();
  }
}

TEST_F(CodeBrowsersTest, AnswersThatAreNotTheListAddWhatTheyCanAndNeverCrash) {
  std::string deep;
  // The items are nested but never closed, so this document also breaks off before its end.
  for (int i = 0; i < 1000; i++) deep += "<item key=\"" + std::to_string(i) + "\" text=\"t\" href=\"x/\">";
  const std::string huge = "<item>" + std::string(5 * 1024 * 1024, 'x') + "</item>";
  // shown serves as a yes or no: a nonzero value demands at least one tariff entry, and its size
  // is not compared. For the activity list, the window merely has to open.
  struct Case {
    const char* what;
    std::string tariffs;
    std::string activities;
    int shown;
  };
  // Entries completed before a break are kept, as with 01 and 02 in the malformed case. In the
  // case that is not UTF-8, the byte E9 is followed by a plain l, which no UTF-8 sequence allows.
  // No boxes are scripted, so these answers, sent with status 200, must not raise one either.
  const Case cases[] = {
    {"empty", "", "", 0},
    {"malformed after some items", "<item><item key=\"01\" text=\"a\"/><item key=\"02\" text=\"b\"/><item",
     "<TeaorCodes><Teaor><Code>01</Code><Description>a</Description></Teaor><Teaor><Code>", 2},
    {"not UTF-8", "<item><item key=\"01\" text=\"\xe9l\xf5\"/></item>", "<TeaorCodes><Teaor><Code>\xe9</Code>", 0},
    {"attributes missing", "<item><item/></item>", "<TeaorCodes><Teaor/></TeaorCodes>", 1},
    {"nested 1,000 deep", deep, "", 1},
    {"5 MB of text", huge, huge, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    answer("/taric/", c.tariffs);
    answer("/teaor.xml", c.activities);
    openTool("Online VTSZ böngésző");
    VTSZBrowserWindow* tariffs = newest<VTSZBrowserWindow>();
    ASSERT_NE(nullptr, tariffs);
    openTool("Online TEAOR böngésző");
    TEAORBrowserWindow* activities = newest<TEAORBrowserWindow>();
    ASSERT_NE(nullptr, activities);
    if (c.shown) {
      EXPECT_LE(1, tariffs->getTree()->getNumItems());
    }
    tariffs->close(TRUE);
    activities->close(TRUE);
    // Lets the closing finish before the next answers are set.
    events();
  }
}

}
