/*
 * Exercises the application's walk over plug-in modules and the default behaviour of the module
 * kinds, without loading any library. The tests put containers made here into the application's
 * plug-in list, fill them with small modules and pass an enumerator, which is called for each
 * module of the wanted kind. The walk skips disabled plug-ins and ends on a negative answer. On
 * top of it stand the invoice checks, the menu collection and the tabbed window hooks, which are
 * tested through recorded names and results. The rest covers class registration, translation and
 * settings kept in the registry.
 */
#include "EntityPlugin.h"
#include "InvoiceCheckPlugin.h"
#include "InvoiceItemMenuPlugin.h"
#include "InvoiceItemPriceProviderPlugin.h"
#include "InvoiceTranslator.h"
#include "ListOfMessage.h"
#include "MenuItemPlugin.h"
#include "PanelProvider.h"
#include "PluginContainer.h"
#include "PluginMenuItemEnumerator.h"
#include "ReportPlugin.h"
#include "ShutterPlugin.h"
#include "TDIPlugin.h"
#include "TDIPluginProxy.h"
#include "Tobrel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Korvane::Plugin::PluginContainer;
using Korvane::Plugin::PluginModule;

namespace {

// Log shared by modules that have no other way to report to the test. It points to a local vector
// of the running test, so it must be null again before that vector is gone.
std::vector<std::string>* visits = nullptr;

// A container whose icon is one of the application's, so that defaults can be told apart.
class TestContainer : public PluginContainer {
  // The class needs its own metaclass because getPlugin looks containers up by class.
  FXDECLARE_ABSTRACT(TestContainer)
public:
  // The title differs from the name, so a test can tell which of the two a module falls back to.
  TestContainer(Korvane::Tobrel* app, const char* name) : PluginContainer(app, name, FX::FXString(name) + " title", "1", "") {}
  FX::FXIcon* getIcon16() override { return app->icon_add; }
};

// A second container class, derived from the first.
class DerivedContainer : public TestContainer {
  FXDECLARE_ABSTRACT(DerivedContainer)
public:
  using TestContainer::TestContainer;
};

// Registers each class with its base, which lets a search for TestContainer also find a
// DerivedContainer. The classes handle no messages of their own, hence the null map with 0
// entries.
FXIMPLEMENT_ABSTRACT(TestContainer, PluginContainer, nullptr, 0)
FXIMPLEMENT_ABSTRACT(DerivedContainer, TestContainer, nullptr, 0)

template<class Kind>
class NamedModule : public Kind {
public:
  // Takes the kind from the template argument and declares no metaclass itself, so to the walk the
  // module is simply of the given kind.
  NamedModule(PluginContainer* container, const char* name, bool displayable = true)
      : Kind(container), name(name), displayable(displayable) {}
  FX::FXString getMenuName() const override { return name.c_str(); }
  // Remembers the context it was asked with, so a test can prove both that it was asked and what
  // was passed. The field is mutable because this method is const.
  bool isDisplayable(void* context) const override {
    lastContext = context;
    return displayable;
  }
  long onMenuCommand(FX::FXObject*, FX::FXSelector, void*) override {
    if (visits) visits->push_back("command " + name);
    return 7;
  }
  std::string name;
  bool displayable;
  mutable void* lastContext = nullptr;
};

typedef NamedModule<Korvane::Plugin::ToolPlugin> Tool;
typedef NamedModule<Korvane::Plugin::SettingsPlugin> Setting;
typedef NamedModule<Korvane::Plugin::PlusMenuPlugin> PlusMenu;

// Records the menu names of the modules it is shown; answers the planned results in turn.
class Recorder : public Korvane::Plugin::PluginModuleEnumerator {
public:
  // Without a plan every module is answered with 1.
  explicit Recorder(std::vector<int> answers = {}) : answers(answers) {}
  int enumerate(PluginModule* module) override {
    // The cast is unchecked, so a Recorder may be used only in walks over MenuItemPlugin or a kind
    // derived from it.
    seen.push_back(static_cast<Korvane::Plugin::MenuItemPlugin*>(module)->getMenuName().text());
    // The name has just been added, so the first module gets index 0. Once the plan is used up the
    // answer is 1.
    const size_t i = seen.size() - 1;
    return i < answers.size() ? answers[i] : 1;
  }
  std::vector<int> answers;
  std::vector<std::string> seen;
};

// Adds a set number of messages and returns a set answer. Keeping the two apart lets a test see
// which of them the application counts.
class Checker : public Korvane::Plugin::InvoiceCheckPlugin {
public:
  Checker(PluginContainer* container, int added, int answer) : InvoiceCheckPlugin(container), added(added), answer(answer) {}
  int checkInvoice(FX::FXWindow*, Korvane::Invoice*, Korvane::ListOfMessage& messages, FX::FXString caller) override {
    // The caller's text becomes part of the code, which shows that it was handed through. The
    // messages are created with new and deleted by the test.
    for (int i = 0; i < added; i++) messages.append(new Korvane::Message(caller + "-x", 1, "", ""));
    return answer;
  }
  int added;
  int answer;
};

class PluginWalkTest : public ::testing::Test {
protected:
  // Appends to the application's list in call order, which stands for the loading order. Modules
  // are added afterwards by the test.
  template<class Container = TestContainer>
  Container* container(const char* name) {
    Container* c = new Container(&app, name);
    app.plugins.append(c);
    return c;
  }

  // Writes the same registry entry that a user's choice is kept in. It also works on a container
  // already in the list, since the state is looked up again at the next walk.
  void disable(PluginContainer* c) { app.reg().writeBoolEntry("Plugins", c->name.text(), false); }

  Korvane::Tobrel app;
};

// Plug-ins are taken from the last to the first, but the modules inside one keep their order,
// hence q1, p1, p2. With no plug-ins the result is 0.
TEST_F(PluginWalkTest, VisitsTheLastLoadedPluginFirst) {
  Recorder none;
  EXPECT_EQ(0, app.enumeratePluginModules(&none, FXMETACLASS(Korvane::Plugin::ToolPlugin)));

  PluginContainer* p = container("P");
  p->modules.append(new Tool(p, "p1"));
  p->modules.append(new Tool(p, "p2"));
  PluginContainer* q = container("Q");
  q->modules.append(new Tool(q, "q1"));
  Recorder recorder;
  EXPECT_EQ(3, app.enumeratePluginModules(&recorder, FXMETACLASS(Korvane::Plugin::ToolPlugin)));
  EXPECT_EQ((std::vector<std::string>{"q1", "p1", "p2"}), recorder.seen);
}

// Q was added last, so its modules come first. A negative answer is returned as it is and also
// keeps the remaining plug-ins from being visited: with 1 and -3 the walk ends at q2 and p1 is
// never seen.
TEST_F(PluginWalkTest, ANegativeAnswerStopsTheWholeWalk) {
  PluginContainer* p = container("P");
  p->modules.append(new Tool(p, "p1"));
  PluginContainer* q = container("Q");
  q->modules.append(new Tool(q, "q1"));
  q->modules.append(new Tool(q, "q2"));
  struct Case {
    std::vector<int> answers;
    int result;
    std::vector<std::string> seen;
  } cases[] = {
    {{-1}, -1, {"q1"}},
    {{1, -3}, -3, {"q1", "q2"}},
    {{1, 1, -1}, -1, {"q1", "q2", "p1"}},
    {{5, 0, 9}, 11, {"q1", "q2", "p1"}},
  };
  for (const Case& c : cases) {
    Recorder recorder(c.answers);
    EXPECT_EQ(c.result, app.enumeratePluginModules(&recorder, FXMETACLASS(Korvane::Plugin::ToolPlugin)));
    EXPECT_EQ(c.seen, recorder.seen);
  }
}

// Asking for the base kind MenuItemPlugin finds all three modules, while asking for ToolPlugin
// leaves out its sibling kinds.
TEST_F(PluginWalkTest, VisitsOnlyModulesOfTheKindAndItsSubkinds) {
  PluginContainer* p = container("P");
  p->modules.append(new Tool(p, "tool"));
  p->modules.append(new Setting(p, "setting"));
  p->modules.append(new PlusMenu(p, "plus"));
  Recorder tools;
  app.enumeratePluginModules(&tools, FXMETACLASS(Korvane::Plugin::ToolPlugin));
  EXPECT_EQ((std::vector<std::string>{"tool"}), tools.seen);
  Recorder menus;
  app.enumeratePluginModules(&menus, FXMETACLASS(Korvane::Plugin::MenuItemPlugin));
  EXPECT_EQ((std::vector<std::string>{"tool", "setting", "plus"}), menus.seen);
}

TEST_F(PluginWalkTest, DisabledPluginsAreNeitherWalkedNorFound) {
  TestContainer* first = container("First");
  first->modules.append(new Tool(first, "first"));
  DerivedContainer* second = container<DerivedContainer>("Second");
  second->modules.append(new Tool(second, "second"));

  // Both containers match the base class, and the one loaded last wins. A class that is no
  // container finds nothing.
  EXPECT_EQ(second, app.getPlugin(FXMETACLASS(TestContainer)));
  EXPECT_EQ(second, app.getPlugin(FXMETACLASS(DerivedContainer)));
  EXPECT_EQ(nullptr, app.getPlugin(FXMETACLASS(Korvane::Tobrel)));

  disable(second);
  Recorder recorder;
  app.enumeratePluginModules(&recorder, FXMETACLASS(Korvane::Plugin::ToolPlugin));
  EXPECT_EQ((std::vector<std::string>{"first"}), recorder.seen);
  // With the second plug-in disabled, the search for the base class falls back to the first, and
  // the derived class is no longer found.
  EXPECT_EQ(first, app.getPlugin(FXMETACLASS(TestContainer)));
  EXPECT_EQ(nullptr, app.getPlugin(FXMETACLASS(DerivedContainer)));
}

TEST_F(PluginWalkTest, ChecksADocumentWithEveryCheckModule) {
  Korvane::ListOfMessage messages;
  messages.append(new Korvane::Message("own", 0, "", ""));
  // The message already in the list isn't counted, so without check modules the result is 0.
  EXPECT_EQ(0, app.checkInvoice(nullptr, nullptr, messages, "XML"));
  EXPECT_EQ(1, messages.no());

  PluginContainer* p = container("P");
  p->modules.append(new Checker(p, 2, 1));
  PluginContainer* q = container("Q");
  q->modules.append(new Checker(q, 1, 0));
  // The result is the number of messages added, 1 from Q and 2 from P, and not the sum of the
  // answers 0 and 1.
  EXPECT_EQ(3, app.checkInvoice(nullptr, nullptr, messages, "XML"));
  ASSERT_EQ(4, messages.no());
  EXPECT_STREQ("XML-x", messages[1]->code.text());

  // The last-loaded module stops the walk: the first one is not run.
  static_cast<Checker*>(q->modules[0])->answer = -1;
  // Q still adds its message before it answers -1, so the result is 1 and not the negative answer.
  EXPECT_EQ(1, app.checkInvoice(nullptr, nullptr, messages, "XML"));
  for (FX::FXint i = 0; i < messages.no(); i++) delete messages[i];
}

// Hungarian order puts Á directly after A. A comparison of bytes would put Árlista behind Zárás,
// because the UTF-8 form of Á starts with a larger byte than Z.
TEST_F(PluginWalkTest, CollectsMenuModulesInHungarianOrder) {
  PluginContainer* p = container("P");
  p->modules.append(new Tool(p, "Zárás"));
  p->modules.append(new Tool(p, "Adatok"));
  // Not displayable, so it must be missing from the collected items although the collector asks
  // it.
  p->modules.append(new Tool(p, "Rejtett", false));
  PluginContainer* q = container("Q");
  q->modules.append(new Tool(q, "Árlista"));
  q->modules.append(new Tool(q, "Adatok"));
  int context = 0;
  Korvane::Plugin::PluginMenuItemEnumerator collector(&app, &context);
  EXPECT_GE(app.enumeratePluginModules(&collector, FXMETACLASS(Korvane::Plugin::ToolPlugin)), 0);

  std::vector<std::string> names;
  std::vector<PluginContainer*> owners;
  for (FX::FXint i = 0; i < collector.items.no(); i++) {
    names.push_back(collector.items[i]->getMenuName().text());
    owners.push_back(collector.items[i]->container);
  }
  EXPECT_EQ((std::vector<std::string>{"Adatok", "Adatok", "Árlista", "Zárás"}), names);
  // Equal names stay in walk order: Q's module was met first.
  EXPECT_EQ(q, owners[0]);
  EXPECT_EQ(p, owners[1]);
  // The hidden module was asked too, and got exactly the pointer given to the collector.
  EXPECT_EQ(&context, static_cast<Tool*>(p->modules[2])->lastContext);
}

TEST_F(PluginWalkTest, PutsTheCollectedModulesIntoMenus) {
  FX::FXMainWindow window(&app, "menus");
  FX::FXMenuPane pane(&window);
  Korvane::Plugin::PluginMenuItemEnumerator empty(&app, &window);
  // With nothing collected the pane must stay empty: no lone separator and no submenu without
  // entries.
  empty.appendMenuItems(&pane, true);
  empty.createSubMenuItems(&window, &pane, "Nothing");
  EXPECT_EQ(0, pane.numChildren());

  PluginContainer* p = container("P");
  // Added in the wrong order on purpose, so that the menu has to show the sorted one.
  p->modules.append(new Tool(p, "B"));
  p->modules.append(new Tool(p, "A"));
  Korvane::Plugin::PluginMenuItemEnumerator collector(&app, &window);
  app.enumeratePluginModules(&collector, FXMETACLASS(Korvane::Plugin::ToolPlugin));
  collector.appendMenuItems(&pane, true);
  // One separator and the two commands.
  ASSERT_EQ(3, pane.numChildren());
  EXPECT_TRUE(pane.childAtIndex(0)->isMemberOf(FXMETACLASS(FX::FXMenuSeparator)));
  const char* expected[] = {"A", "B"};
  for (int i = 0; i < 2; i++) {
    FX::FXMenuCommand* command = dynamic_cast<FX::FXMenuCommand*>(pane.childAtIndex(i + 1));
    ASSERT_NE(nullptr, command);
    EXPECT_STREQ(expected[i], command->getText().text());
    EXPECT_EQ(app.icon_add, command->getIcon());
    // The modules were added as B, A and the menu shows A, B, so entry 0 belongs to module 1 and
    // entry 1 to module 0. Each command sends its message straight to its module.
    EXPECT_EQ(p->modules[1 - i], command->getTarget());
    EXPECT_EQ(Korvane::Plugin::MenuItemPlugin::ID_MENU_COMMAND, static_cast<int>(command->getSelector()));
  }

  FX::FXMenuPane reports(&window);
  collector.createSubMenuItems(&window, &reports, "&Lekérdezések");
  ASSERT_EQ(1, reports.numChildren());
  FX::FXMenuCascade* cascade = dynamic_cast<FX::FXMenuCascade*>(reports.childAtIndex(0));
  ASSERT_NE(nullptr, cascade);
  // The ampersand marks the shortcut letter in FOX and is not part of the displayed text.
  EXPECT_STREQ("Lekérdezések", cascade->getText().text());
  ASSERT_NE(nullptr, cascade->getMenu());
  EXPECT_EQ(2, cascade->getMenu()->numChildren());
  EXPECT_EQ(&window, cascade->getMenu()->getOwner());
}

// Module kinds that override only what the plug-in must provide.
class PlainTool : public Korvane::Plugin::ToolPlugin {
public:
  using ToolPlugin::ToolPlugin;
  // Only the command is provided, so name, icon and visibility must come from the base classes.
  long onMenuCommand(FX::FXObject*, FX::FXSelector, void*) override { return 7; }
};

class PlainReport : public Korvane::Plugin::ReportPlugin {
public:
  using ReportPlugin::ReportPlugin;
  // Not needed here, because the test asks only for names and icons.
  Korvane::Plugin::ReportContext* getContext() override { return nullptr; }
  long onMenuCommand(FX::FXObject*, FX::FXSelector, void*) override { return 1; }
};

class PlainItemMenu : public Korvane::Plugin::InvoiceItemMenuPlugin {
public:
  using InvoiceItemMenuPlugin::InvoiceItemMenuPlugin;
  // Answers 5, a value a test can recognise when the message has arrived at this method.
  long onCmdMenuItem(FX::FXObject*, FX::FXSelector, void*) override { return 5; }
};

class PlainHandler : public Korvane::Plugin::PanelProvider::Handler {
public:
  using Handler::Handler;
  // Left empty, so the handler has no panel to offer and getPanel has to answer null.
  void createGUI(FX::FXComposite*) override {}
  const char* getPanelName() const override { return "Csoport"; }
  long onOKButton(FX::FXObject*, FX::FXSelector, void*) override { return 1; }
};

class PlainPanels : public Korvane::Plugin::PanelProvider::Plugin {
public:
  using Plugin::Plugin;
  bool acceptWindow(Korvane::PanelisedWindow*) override { return true; }
  Korvane::Plugin::PanelProvider::Handler* getHandler(Korvane::PanelisedWindow*) override {
    return new PlainHandler(this);
  }
};

TEST_F(PluginWalkTest, ModuleKindsDefaultToTheirContainer) {
  PluginContainer* p = container("KorvanePluginDefaults");
  PlainTool tool(p);
  // The menu name falls back to the container's title, whereas the panel handler's code name
  // further down falls back to its name.
  EXPECT_STREQ("KorvanePluginDefaults title", tool.getMenuName().text());
  EXPECT_EQ(app.icon_add, tool.getIcon16());
  EXPECT_TRUE(tool.isEnabled());
  EXPECT_TRUE(tool.isDisplayable(nullptr));
  // Goes through the FOX message map, so the 7 proves that the base class's map leads to the
  // overriding method.
  EXPECT_EQ(7, tool.handle(nullptr, FXSEL(FX::SEL_COMMAND, Korvane::Plugin::MenuItemPlugin::ID_MENU_COMMAND), nullptr));

  PlainReport report(p);
  EXPECT_STREQ("KorvanePluginDefaults title", report.getName().text());
  EXPECT_STREQ("KorvanePluginDefaults title", report.getMenuName().text());
  EXPECT_EQ(app.icon_add, report.getIcon32());

  PlainPanels panels(p);
  PlainHandler handler(&panels);
  EXPECT_STREQ("KorvanePluginDefaults", handler.getCodeName().text());
  EXPECT_EQ(app.icon_add, handler.getIcon16());
  EXPECT_EQ(nullptr, handler.getPanel());
  EXPECT_EQ(0, handler.onCancelButton(nullptr, 0, nullptr));

  Korvane::Plugin::EntityPlugin entity(p);
  // A new entity module has all its weights at 0. The two getters must then follow the fields they
  // are named after when these are set to 150 and 120.
  EXPECT_EQ(0, entity.loadWeight + entity.saveWeight + entity.deleteWeight + entity.getXmlWeight() +
                   entity.getStringWeight());
  entity.xmlWeight = 150;
  entity.stringWeight = 120;
  EXPECT_EQ(150, entity.getXmlWeight());
  EXPECT_EQ(120, entity.getStringWeight());
}

TEST_F(PluginWalkTest, AnItemMenuModuleIsEnabledByDefault) {
  PluginContainer* p = container("P");
  PlainItemMenu module(p);
  FX::FXMainWindow window(&app, "menus");
  FX::FXMenuPane pane(&window);
  // The 2 is the message id the command carries. The two messages below use the same one.
  FX::FXMenuCommand* command = new FX::FXMenuCommand(&pane, "x", nullptr, &module, 2);
  // Disabled first, so that finding it enabled afterwards can only be due to the update message.
  command->disable();
  EXPECT_EQ(1, module.handle(command, FXSEL(FX::SEL_UPDATE, 2), nullptr));
  EXPECT_TRUE(command->isEnabled());
  EXPECT_EQ(5, module.handle(command, FXSEL(FX::SEL_COMMAND, 2), nullptr));
}

// Each row holds the metaclass, its registered name and its base. The names are compared as exact
// text, and some include a qualifier such as "PanelProvider::", so renaming a class or moving it
// changes what a lookup by name finds.
TEST(PluginKinds, AreRegisteredUnderTheirNames) {
  struct Case {
    const FX::FXMetaClass* kind;
    const char* name;
    const FX::FXMetaClass* base;
  } cases[] = {
    {FXMETACLASS(Korvane::Plugin::PluginContainer), "PluginContainer", FXMETACLASS(FX::FXObject)},
    {FXMETACLASS(Korvane::Plugin::MenuItemPlugin), "MenuItemPlugin", FXMETACLASS(FX::FXObject)},
    {FXMETACLASS(Korvane::Plugin::ToolPlugin), "ToolPlugin", FXMETACLASS(Korvane::Plugin::MenuItemPlugin)},
    {FXMETACLASS(Korvane::Plugin::PlusMenuPlugin), "PlusMenuPlugin", FXMETACLASS(Korvane::Plugin::MenuItemPlugin)},
    {FXMETACLASS(Korvane::Plugin::SettingsPlugin), "SettingsPlugin", FXMETACLASS(Korvane::Plugin::MenuItemPlugin)},
    {FXMETACLASS(Korvane::Plugin::InvoiceActionPlugin), "InvoiceActionPlugin",
     FXMETACLASS(Korvane::Plugin::MenuItemPlugin)},
    {FXMETACLASS(Korvane::Plugin::ReportPlugin), "ReportPlugin", FXMETACLASS(Korvane::Plugin::MenuItemPlugin)},
    {FXMETACLASS(Korvane::Plugin::ShutterPlugin), "ShutterPlugin", FXMETACLASS(FX::FXObject)},
    {FXMETACLASS(Korvane::Plugin::EntityPlugin), "EntityPlugin", FXMETACLASS(FX::FXObject)},
    {FXMETACLASS(Korvane::Plugin::TDIPlugin), "TDIPlugin", FXMETACLASS(FX::FXObject)},
    {FXMETACLASS(Korvane::Plugin::PanelProvider::Plugin), "PanelProvider::Plugin", FXMETACLASS(FX::FXObject)},
    {FXMETACLASS(Korvane::Plugin::PanelProvider::Handler), "PanelProvider::Handler", FXMETACLASS(FX::FXObject)},
    {FXMETACLASS(Korvane::Plugin::InvoiceCheckPlugin), "InvoiceCheckPlugin", FXMETACLASS(FX::FXObject)},
    {FXMETACLASS(Korvane::Plugin::InvoiceItemPriceProviderPlugin), "InvoiceItemPriceProviderPlugin",
     FXMETACLASS(FX::FXObject)},
    {FXMETACLASS(Korvane::Plugin::InvoiceItemMenuPlugin), "InvoiceItemMenuPlugin", FXMETACLASS(FX::FXObject)},
    {FXMETACLASS(Korvane::Plugin::InvoiceActionMenuPlugin), "InvoiceActionMenuPlugin", FXMETACLASS(FX::FXObject)},
    {FXMETACLASS(Korvane::Plugin::InvoiceTranslatorProviderPlugin), "Plugin::InvoiceTranslatorProviderPlugin",
     FXMETACLASS(FX::FXObject)},
    {FXMETACLASS(Korvane::Plugin::InvoiceTranslator), "InvoiceTranslator", FXMETACLASS(FX::FXTranslator)},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(c.name, c.kind->getClassName());
    EXPECT_EQ(c.base, c.kind->getBaseClass()) << c.name;
    // The lookup must give the very same metaclass object. Two classes registered under one name
    // would show up here.
    EXPECT_EQ(c.kind, FX::FXMetaClass::getMetaClassFromName(c.name)) << c.name;
  }
  // Only the translator can be made by name.
  FX::FXObject* made = FXMETACLASS(Korvane::Plugin::InvoiceTranslator)->makeInstance();
  // The null check comes first, so a failed creation is reported as a failed test and not as a
  // crash.
  EXPECT_TRUE(made && made->isMemberOf(FXMETACLASS(Korvane::Plugin::InvoiceTranslator)));
  delete made;
}

TEST(InvoiceTranslator, AnswersItsEntryOrTheTextItself) {
  Korvane::Plugin::InvoiceTranslator translator;
  translator.translations.insert("Számla", "Invoice");
  translator.translations.insert("__TRANSLATION-ID__", "en");
  EXPECT_STREQ("Invoice", translator.tr("ctx", "Számla"));
  // The entry is found with or without a context and a hint: the text alone is the key.
  EXPECT_STREQ("en", translator.tr(nullptr, "__TRANSLATION-ID__", "hint"));
  const char* unknown = "Vevő";
  // Compares pointers, not characters: an unknown text has to come back as the same pointer, not
  // as a copy.
  EXPECT_EQ(unknown, translator.tr(nullptr, unknown));
}

TEST_F(PluginWalkTest, KeepsEnabledStateAndSettingsInTheRegistry) {
  PluginContainer* p = container("KorvanePluginSettings");
  EXPECT_TRUE(p->isEnabled());
  // In FOX a handler returns 0 when it has not dealt with the message, so a plain container
  // answers the update for its settings with 0.
  EXPECT_EQ(0, p->handle(nullptr, FXSEL(FX::SEL_UPDATE, PluginContainer::ID_SETTINGS), nullptr));

  FX::FXMainWindow window(&app, "settings");
  FX::FXToggleButton toggle(&window, "Letiltás", "Engedélyezés");
  // The pressed state means disabled. The container reads it from the sender, which is why the
  // toggle is passed to handle.
  toggle.setState(TRUE);
  EXPECT_EQ(1, p->handle(&toggle, FXSEL(FX::SEL_COMMAND, PluginContainer::ID_DISABLE), nullptr));
  EXPECT_FALSE(p->isEnabled());
  // The fallback is TRUE, so FALSE can only come from a stored entry.
  EXPECT_FALSE(app.reg().readBoolEntry("Plugins", "KorvanePluginSettings", TRUE));
  toggle.setState(FALSE);
  p->handle(&toggle, FXSEL(FX::SEL_COMMAND, PluginContainer::ID_DISABLE), nullptr);
  EXPECT_TRUE(p->isEnabled());

  int number = 0;
  FX::FXString text;
  FX::FXuchar flag = 0;
  // The first argument chooses the overload by its type. Nothing is stored yet, so the fallback is
  // returned.
  EXPECT_EQ(12, p->getPluginSetting(number, "Count", 12));
  EXPECT_STREQ("alap", p->getPluginSetting(text, "Name", "alap").text());
  EXPECT_EQ(1, p->getPluginSetting(flag, "Flag", 1));
  number = 34;
  text = "saját";
  flag = 0;
  p->setPluginSetting(number, "Count");
  p->setPluginSetting(text, "Name");
  p->setPluginSetting(flag, "Flag");
  EXPECT_EQ(34, p->getPluginSetting(number, "Count", 12));
  EXPECT_STREQ("saját", p->getPluginSetting(text, "Name", "alap").text());
  // A stored 0 has to win over the fallback 1 and must not be taken for a missing entry.
  EXPECT_EQ(0, p->getPluginSetting(flag, "Flag", 1));
  // The settings lie in a registry section named after the container, which keeps plug-ins with
  // equal keys apart.
  EXPECT_EQ(34, app.reg().readIntEntry("KorvanePluginSettings", "Count", 0));
}

class WeightedHook : public Korvane::Plugin::TDIPlugin {
public:
  // The weight decides the place in the order, the name identifies the hook in the log.
  WeightedHook(PluginContainer* container, const char* name, int weight)
      : TDIPlugin(container), name(name), weight(weight) {}
  int getWeight(Korvane::KorvaneTDIWindow*) const override { return weight; }
  bool onOkClicked(Korvane::KorvaneTDIWindow*) const override {
    // Writes without a null check, so visits must be set before a proxy runs these hooks.
    visits->push_back("ok " + name);
    return false;
  }
  bool onCancelClicked(Korvane::KorvaneTDIWindow*) const override {
    visits->push_back("cancel " + name);
    return false;
  }
  std::string name;
  int weight;
};

// Lower weights run first, so p-early with 10 leads. The two hooks of weight 200 keep the order of
// the walk, which takes Q before P because Q was loaded later.
TEST_F(PluginWalkTest, RunsTheTabbedWindowHooksOfEnabledPluginsByWeight) {
  std::vector<std::string> log;
  visits = &log;
  PluginContainer* p = container("P");
  p->modules.append(new WeightedHook(p, "p-late", 200));
  p->modules.append(new WeightedHook(p, "p-early", 10));
  PluginContainer* q = container("Q");
  q->modules.append(new WeightedHook(q, "q-late", 200));
  PluginContainer* off = container("Off");
  // Weight 1 would put this hook at the very front if its plug-in weren't skipped.
  off->modules.append(new WeightedHook(off, "off", 1));
  disable(off);

  Korvane::Plugin::TDIPluginProxy proxy(&app);
  // All three hooks run although each answers false, and the result is their number.
  EXPECT_EQ(3, proxy.onOkClicked(nullptr));
  EXPECT_EQ(3, proxy.onCancelClicked(nullptr));
  // The log is a local of this test, so the shared pointer must not outlive it.
  visits = nullptr;
  EXPECT_EQ((std::vector<std::string>{"ok p-early", "ok q-late", "ok p-late", "cancel p-early", "cancel q-late",
                                      "cancel p-late"}),
            log);
}

}
