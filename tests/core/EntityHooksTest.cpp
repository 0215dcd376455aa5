/*
 * Checks how EntityPluginProxy picks plug-in modules for an entity class and calls their hooks.
 * Tests hang HookModules into containers of the app and then build the proxy, which asks the
 * modules at that moment which classes they handle. A module's weight for an operation places it
 * before (1 to 99) or after (101 to 199) that operation and orders it there; other weights switch
 * it off. The modules write to one shared log, so the tests compare which hooks ran and in what
 * order.
 */
#include "Entity.h"
#include "EntityPlugin.h"
#include "EntityPluginProxy.h"
#include "PluginContainer.h"
#include "Tobrel.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using Korvane::Plugin::EntityPlugin;
using Korvane::Plugin::EntityPluginProxy;
using Korvane::Plugin::PluginContainer;

namespace HookedEntities {

// Stand-ins registered under the names of the entity classes that can be hooked.
class Product : public Korvane::Entity {
  FXDECLARE_ABSTRACT(Product)
public:
  void detectId(TobrelDatabase*) override {}
};

class Invoice : public Korvane::Entity {
  FXDECLARE_ABSTRACT(Invoice)
public:
  void detectId(TobrelDatabase*) override {}
};

class InvoiceItem : public Korvane::Entity {
  FXDECLARE_ABSTRACT(InvoiceItem)
public:
  void detectId(TobrelDatabase*) override {}
};

class Partner : public Korvane::Entity {
  FXDECLARE_ABSTRACT(Partner)
public:
  void detectId(TobrelDatabase*) override {}
};

// A product class with a registration of its own.
class SpecialProduct : public Product {
  FXDECLARE_ABSTRACT(SpecialProduct)
};

// A product class without one: it is told apart as "Product".
class PlainProduct : public Product {};

// FOX takes the class name from the first macro argument, so getClassName() gives "Product"
// without the namespace. HookModule::canHandle compares against these short names.
FXIMPLEMENT_ABSTRACT(Product, Korvane::Entity, nullptr, 0)
FXIMPLEMENT_ABSTRACT(Invoice, Korvane::Entity, nullptr, 0)
FXIMPLEMENT_ABSTRACT(InvoiceItem, Korvane::Entity, nullptr, 0)
FXIMPLEMENT_ABSTRACT(Partner, Korvane::Entity, nullptr, 0)
FXIMPLEMENT_ABSTRACT(SpecialProduct, Product, nullptr, 0)

}

namespace {

// Shared by the modules of a test so that the order across plug-ins shows. It has to be cleared
// before each part that is checked.
std::vector<std::string> hookLog;

struct Weights {
  // Tests fill this by position: {10, 150, 0, 0, 0} means load 10, save 150 and the other three
  // off.
  int load, save, del, xml, text;
};

class HookModule : public EntityPlugin {
public:
  HookModule(PluginContainer* container, const char* name, Weights weights, std::set<std::string> classes = {"Product"})
      : EntityPlugin(container), name(name), classes(classes) {
    loadWeight = weights.load;
    saveWeight = weights.save;
    deleteWeight = weights.del;
    xmlWeight = weights.xml;
    stringWeight = weights.text;
  }

  // note() returns true, which lets the operation go on, so load, save and xml hooks never stop
  // the chain.
  bool load(Korvane::Entity*) const override { return note("load"); }
  bool save(Korvane::Entity*) const override { return note("save"); }
  bool del(Korvane::Entity*) const override {
    // Logged before the answer is given, so a vetoing module still appears in the log.
    note("del");
    return allowDelete;
  }
  bool toXml(Korvane::Entity*, XMLBuilder::Element*) const override { return note("xml"); }
  // Leaves no log entry; the joined text itself shows who contributed.
  FX::FXString toString(Korvane::Entity*) const override { return text.c_str(); }
  Korvane::XMLParser* getParser(const FX::FXMetaClass* entityClass, FX::FXDict&) const override {
    note(std::string("parser ") + entityClass->getClassName());
    // Asked but with nothing to offer: the log shows the question, and the parser list must stay
    // empty.
    return nullptr;
  }
  bool canHandle(const FX::FXMetaClass& entityClass) const override {
    // Counts the questions, refused ones included. The counter is mutable because the hook is
    // const.
    canHandleAsked++;
    return classes.count(entityClass.getClassName()) > 0;
  }

  bool note(const std::string& hook) const {
    hookLog.push_back(name + " " + hook);
    return true;
  }

  std::string name;
  std::set<std::string> classes;
  bool allowDelete = true;
  std::string text;
  mutable int canHandleAsked = 0;
};

class EntityHooksTest : public ::testing::Test {
protected:
  void SetUp() override { hookLog.clear(); }

  PluginContainer* container(const char* name) {
    // Containers are appended in call order, which is the load order the tie-breaking test relies
    // on.
    PluginContainer* c = new PluginContainer(&app, name, name, "1", "");
    app.plugins.append(c);
    return c;
  }

  HookModule* module(PluginContainer* c, const char* name, Weights weights,
                     std::set<std::string> classes = {"Product"}) {
    HookModule* m = new HookModule(c, name, weights, classes);
    // Registers the module in its container. This must happen before a proxy is built, as the
    // proxy collects its modules on construction.
    c->modules.append(m);
    return m;
  }

  // Runs every hook operation of the registry on the entity, in the order of a load, save and delete.
  std::vector<std::string> runAll(const EntityPluginProxy& proxy, Korvane::Entity* entity) {
    // Every step expects true, so this helper doesn't suit a module that vetoes. The null XML
    // element is fine because HookModule::toXml doesn't touch it.
    hookLog.clear();
    EXPECT_TRUE(proxy.beforeLoad(entity));
    EXPECT_TRUE(proxy.afterLoad(entity));
    EXPECT_TRUE(proxy.beforeSave(entity));
    EXPECT_TRUE(proxy.afterSave(entity));
    EXPECT_TRUE(proxy.beforeDelete(entity));
    EXPECT_TRUE(proxy.afterDelete(entity));
    EXPECT_TRUE(proxy.toXml(entity, nullptr));
    return hookLog;
  }

  Korvane::Tobrel app;
  HookedEntities::Product product;
};

TEST_F(EntityHooksTest, WithoutModulesEveryHookLetsTheOperationGoOn) {
  EntityPluginProxy proxy(&app);
  EXPECT_TRUE(runAll(proxy, &product).empty());
  EXPECT_STREQ("", proxy.toString(&product, "\n").text());
  FX::FXArray<Korvane::XMLParser*> parsers;
  FX::FXDict context;
  proxy.getXmlParsers(FXMETACLASS(HookedEntities::Product), parsers, context);
  EXPECT_EQ(0, parsers.no());
}

TEST_F(EntityHooksTest, TheWeightChoosesTheBand) {
  // The weight is used for all five operations. At 1 each of load, save and del is logged once,
  // from the before call; at 101 once, from the after call. XML has no before band, so "m xml"
  // appears only from 101 on. The limits 0, 100 and 200 belong to no band.
  struct Case {
    int weight;
    std::vector<std::string> log;
  } cases[] = {
    {1, {"m load", "m save", "m del"}},
    {99, {"m load", "m save", "m del"}},
    {101, {"m load", "m save", "m del", "m xml"}},
    {199, {"m load", "m save", "m del", "m xml"}},
    {0, {}}, {100, {}}, {200, {}}, {-5, {}}, {-2147483647 - 1, {}},
  };
  for (const Case& c : cases) {
    PluginContainer* p = container("P");
    module(p, "m", {c.weight, c.weight, c.weight, c.weight, c.weight});
    EntityPluginProxy proxy(&app);
    std::vector<std::string> log = runAll(proxy, &product);
    EXPECT_EQ(c.log, log) << c.weight;
    // Taken out of the app's list before it is deleted, so the next round sees only its own
    // module.
    app.plugins.erase(0);
    delete p;
  }
}

TEST_F(EntityHooksTest, BeforeAndAfterHooksRunAroundTheirBand) {
  PluginContainer* p = container("P");
  // Load 10 lies before and save 150 after, so the calls in between, afterLoad and beforeSave,
  // must log nothing.
  module(p, "m", {10, 150, 0, 0, 0});
  EntityPluginProxy proxy(&app);
  hookLog.clear();
  proxy.beforeLoad(&product);
  EXPECT_EQ((std::vector<std::string>{"m load"}), hookLog);
  hookLog.clear();
  proxy.afterLoad(&product);
  proxy.beforeSave(&product);
  EXPECT_TRUE(hookLog.empty());
  proxy.afterSave(&product);
  EXPECT_EQ((std::vector<std::string>{"m save"}), hookLog);
}

TEST_F(EntityHooksTest, AModuleOutsideBothBandsIsNeverAsked) {
  PluginContainer* p = container("P");
  // None of the five weights lies in a band, so the module isn't even asked for its classes.
  HookModule* outside = module(p, "outside", {0, 100, 200, 250, -1});
  HookModule* inside = module(p, "inside", {0, 0, 0, 0, 150});
  EntityPluginProxy proxy(&app);
  EXPECT_EQ(0, outside->canHandleAsked);
  // Once per hookable class, in the band it belongs to.
  EXPECT_EQ(3, inside->canHandleAsked);
}

TEST_F(EntityHooksTest, HooksRunInWeightOrderThenInLoadOrder) {
  PluginContainer* first = container("First");
  // Registered out of weight order on purpose. Weight 5 runs first although its plug-in was loaded
  // last; among the three with weight 10, 10b precedes 10a, and the second plug-in follows.
  module(first, "first-20", {0, 20, 0, 0, 0});
  module(first, "first-10a", {0, 10, 0, 0, 0});
  module(first, "first-10b", {0, 10, 0, 0, 0});
  PluginContainer* second = container("Second");
  module(second, "second-10", {0, 10, 0, 0, 0});
  module(second, "second-5", {0, 5, 0, 0, 0});
  EntityPluginProxy proxy(&app);
  hookLog.clear();
  proxy.beforeSave(&product);
  // Equal weights of two plug-ins keep their load order; of one plug-in, the reverse of registration.
  EXPECT_EQ((std::vector<std::string>{"second-5 save", "first-10b save", "first-10a save", "second-10 save",
                                      "first-20 save"}),
            hookLog);
}

TEST_F(EntityHooksTest, ABeforeDeleteVetoStopsTheDeletion) {
  PluginContainer* p = container("P");
  module(p, "ask-1", {0, 0, 1, 0, 0});
  HookModule* veto = module(p, "veto-2", {0, 0, 2, 0, 0});
  module(p, "ask-3", {0, 0, 3, 0, 0});
  module(p, "after-101", {0, 0, 101, 0, 0});
  HookModule* afterVeto = module(p, "after-102", {0, 0, 102, 0, 0});
  module(p, "after-103", {0, 0, 103, 0, 0});
  veto->allowDelete = false;
  afterVeto->allowDelete = false;
  EntityPluginProxy proxy(&app);

  hookLog.clear();
  EXPECT_FALSE(proxy.beforeDelete(&product));
  // The veto at weight 2 ends the round, so "ask-3" is never called.
  EXPECT_EQ((std::vector<std::string>{"ask-1 del", "veto-2 del"}), hookLog);
  hookLog.clear();
  // Afterwards a false answer still ends the round, so "after-103" isn't reached, but the result
  // stays true: the deletion has already happened and can't be refused.
  EXPECT_TRUE(proxy.afterDelete(&product));
  EXPECT_EQ((std::vector<std::string>{"after-101 del", "after-102 del"}), hookLog);
}

TEST_F(EntityHooksTest, JoinsTheNonEmptyTextContributions) {
  PluginContainer* p = container("P");
  HookModule* a = module(p, "a", {0, 0, 0, 0, 110});
  HookModule* b = module(p, "b", {0, 0, 0, 0, 120});
  HookModule* c = module(p, "c", {0, 0, 0, 0, 130});
  HookModule* before = module(p, "before", {0, 0, 0, 0, 50});
  // Weight 50 is in the before band, which text doesn't use, so "never" must not show up.
  before->text = "never";
  EntityPluginProxy proxy(&app);
  EXPECT_STREQ("", proxy.toString(&product, "\n").text());
  // Set after the proxy was built: the texts are fetched at each call, not stored. While b is
  // empty it adds no separator either, hence "first\nlast".
  a->text = "first";
  c->text = "last";
  EXPECT_STREQ("first\nlast", proxy.toString(&product, "\n").text());
  b->text = "middle";
  EXPECT_STREQ("first, middle, last", proxy.toString(&product, ", ").text());
}

TEST_F(EntityHooksTest, SelectsHooksByTheExactRegisteredClass) {
  PluginContainer* p = container("P");
  module(p, "products", {10, 0, 0, 0, 0}, {"Product"});
  // This module accepts Partner and SpecialProduct, yet neither gets a hook below, because the
  // registry serves only Product, Invoice and InvoiceItem.
  module(p, "documents", {20, 0, 0, 0, 0}, {"Invoice", "InvoiceItem", "Partner", "SpecialProduct"});
  EntityPluginProxy proxy(&app);

  struct Case {
    Korvane::Entity* entity;
    std::vector<std::string> log;
  };
  HookedEntities::Invoice invoice;
  HookedEntities::InvoiceItem item;
  HookedEntities::Partner partner;
  HookedEntities::SpecialProduct special;
  HookedEntities::PlainProduct plain;
  Case cases[] = {
    {&product, {"products load"}},
    {&plain, {"products load"}},
    {&invoice, {"documents load"}},
    {&item, {"documents load"}},
    {&partner, {}},
    {&special, {}},
  };
  for (const Case& c : cases) {
    hookLog.clear();
    proxy.beforeLoad(c.entity);
    EXPECT_EQ(c.log, hookLog) << c.entity->getClassName();
  }
}

TEST_F(EntityHooksTest, AsksTheXmlHooksForReadersOfTheClass) {
  PluginContainer* p = container("P");
  // Registered before "early" but with weight 180 against 110, so it must be asked second.
  // "before" at weight 10 isn't asked, as XML uses the after band only.
  module(p, "late", {0, 0, 0, 180, 0}, {"Product", "Invoice"});
  module(p, "early", {0, 0, 0, 110, 0}, {"Product"});
  module(p, "before", {0, 0, 0, 10, 0}, {"Product"});
  EntityPluginProxy proxy(&app);
  FX::FXArray<Korvane::XMLParser*> parsers;
  FX::FXDict context;
  hookLog.clear();
  proxy.getXmlParsers(FXMETACLASS(HookedEntities::Product), parsers, context);
  EXPECT_EQ((std::vector<std::string>{"early parser Product", "late parser Product"}), hookLog);
  // Both modules returned null, and a null parser must not be put in the list.
  EXPECT_EQ(0, parsers.no());
}

}
