/*
 * Exercises message lists, the focus event pool and the filtering list, which drops or relevels
 * messages by fragments of their codes. Messages derive from a type that counts living instances,
 * so the tests can tell whether a list deleted what it was given. The filter tests start an
 * application object without a display, write its three settings and then build the list, because
 * the settings are read at construction.
 */
#include "FXPortableSetting.h"
#include "ListOfMessage.h"
#include "TempEnvironment.h"
#include "Tobrel.h"
#include "TobrelSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Korvane::ListOfMessage;
using Korvane::Message;
using Korvane::RewritingMessageList;

namespace {

// Shared by the whole file, so a test that checks it first sets it to zero.
int alive = 0;

// A message that counts how many of its kind exist.
class CountedMessage : public Message {
public:
  CountedMessage(const char* code, FX::FXuint level) : Message(code, level, "text", "location") { alive++; }
  ~CountedMessage() override { alive--; }
};

TEST(ListOfMessage, CountsWarningsAndErrorsAppendedOneByOne) {
  ListOfMessage list;
  CountedMessage warning("a", 0), error("b", 1), other("c", 2);
  list.append(&warning);
  list.append(&error);
  list.append(&other);
  // The cast selects the overload for a single message, as append also takes a list. A null
  // message is accepted and leaves no() at 3.
  list.append(static_cast<Message*>(nullptr));
  EXPECT_EQ(3, list.no());
  // One by one, levels 0 and 1 both go into count and warningCount stays 0; appending a whole list
  // separates them.
  EXPECT_EQ(2, list.count);
  EXPECT_EQ(0, list.warningCount);
}

TEST(ListOfMessage, AppendingAListCountsErrorsAndWarningsApart) {
  CountedMessage error("e", 1), warning1("w1", 0), warning2("w2", 0), other("o", 2);
  ListOfMessage other1;
  for (Message* m : std::vector<Message*>{&error, &warning1, &warning2, &other}) other1.append(m);
  ListOfMessage list;
  EXPECT_EQ(4, list.append(other1));
  EXPECT_EQ(4, list.no());
  EXPECT_EQ(1, list.count);
  EXPECT_EQ(2, list.warningCount);
  // Both lists now hold the same four pointers; the source is not emptied.
  EXPECT_EQ(4, other1.no());
  EXPECT_EQ(&warning2, list[2]);
}

TEST(ListOfMessage, NeverDestroysItsMessages) {
  alive = 0;
  CountedMessage* message = new CountedMessage("a", 1);
  {
    ListOfMessage list;
    list.append(message);
    FX::FXObject window;
    ListOfMessage copy(list);
    copy.source = &window;
    ListOfMessage assigned;
    assigned = copy;
    EXPECT_EQ(1, assigned.no());
    EXPECT_EQ(1, assigned.count);
    EXPECT_EQ(&window, assigned.source);
    // Clearing one list leaves the message alive for the two copies that still point to it.
    list.clear();
    EXPECT_EQ(0, list.no());
  }
  EXPECT_EQ(1, alive);
  delete message;
  EXPECT_EQ(0, alive);
}

TEST(FocusEventPool, GivesOneEventPerWidget) {
  Korvane::FocusEvent::FocusEventPool pool;
  // These addresses are not real windows, so the pool may compare them but must not dereference
  // them.
  FX::FXWindow* first = reinterpret_cast<FX::FXWindow*>(0x10);
  FX::FXWindow* second = reinterpret_cast<FX::FXWindow*>(0x20);
  Korvane::FocusEvent* event = pool(first);
  EXPECT_EQ(event, pool(first));
  EXPECT_NE(event, pool(second));
  EXPECT_EQ(Korvane::MessageEvent::FOCUS, event->type);
  EXPECT_EQ(first, event->widget);
}

// The application object with its settings, initialised without a display.
class RewritingMessageListTest : public ::testing::Test {
protected:
  void SetUp() override {
    program = KorvaneTest::TempEnvironment::root() + "/installation/bin/korvane";
    char* argv[] = {&program[0], nullptr};
    int argc = 1;
    app.init(argc, argv, false);
    ASSERT_NE(nullptr, app.settings);
  }

  void levels(const char* drop, const char* warning, const char* error) {
    app.settings->DropMessages->setValue(drop);
    app.settings->WarningMessages->setValue(warning);
    app.settings->ErrorMessages->setValue(error);
  }

  // argv points into this string's buffer. Declared before app, it is destroyed after it.
  std::string program;
  Korvane::Tobrel app;
};

// Drop is tried first, then warning, then error: E12 in both of the last two gives level 0.
TEST_F(RewritingMessageListTest, DropsAndRelevelsByCodeFragments) {
  // Fragments are split at commas, keep their spaces and match case-sensitively anywhere in the
  // code. "A, E12" therefore matches "XML- E12" but not "XML-E12". An empty fragment ends the
  // list, so ",E12" drops nothing.
  struct Case {
    const char* drop;
    const char* warning;
    const char* error;
    const char* code;
    FX::FXuint level;
    bool kept;
    FX::FXuint newLevel;
  } cases[] = {
    {"", "", "", "XML-E12", 1, true, 1},
    {"", "", "", "XML-W3", 0, true, 0},
    {"", "", "E12", "XML-E12", 0, true, 1},
    {"", "E12", "E12", "XML-E12", 1, true, 0},
    {"E1", "E12", "E12", "XML-E12", 1, false, 0},
    {"Q,E12", "", "", "XML-E12", 1, false, 0},
    {"", "", "A, E12", "XML-E12", 0, true, 0},
    {"", "", "A, E12", "XML- E12", 0, true, 1},
    {",E12", "", "", "XML-E12", 1, true, 1},
    {"A,,E12", "", "", "XML-E12", 1, true, 1},
    {"a", "", "", "XML-A", 1, true, 1},
    {"", "", "", "XML-S", 2, true, 2},
  };
  for (const Case& c : cases) {
    levels(c.drop, c.warning, c.error);
    alive = 0;
    RewritingMessageList list(&app);
    CountedMessage* message = new CountedMessage(c.code, c.level);
    list.append(message);
    const std::string what = std::string(c.code) + " drop=" + c.drop + " warning=" + c.warning + " error=" + c.error;
    EXPECT_EQ(c.kept ? 1 : 0, list.no()) << what;
    EXPECT_EQ(c.kept ? 1 : 0, alive) << what;
    // A dropped message has been deleted by the list, so its level must not be read.
    if (!c.kept) continue;
    EXPECT_EQ(c.newLevel, message->level) << what;
    EXPECT_EQ(c.newLevel <= 1 ? 1 : 0, list.count) << what;
    EXPECT_EQ(0, list.warningCount) << what;
    delete message;
  }
}

TEST_F(RewritingMessageListTest, ReadsTheSettingsOnceAtConstruction) {
  levels("", "", "");
  RewritingMessageList list(&app);
  levels("X", "", "");
  // A message on the stack works here because the filter keeps it; dropping it would delete it.
  CountedMessage message("X1", 1);
  list.append(&message);
  EXPECT_EQ(1, list.no());
}

TEST_F(RewritingMessageListTest, PassesAWholeListThroughTheFilter) {
  levels("drop", "soft", "");
  alive = 0;
  ListOfMessage found;
  CountedMessage* kept = new CountedMessage("XML-soft", 1);
  for (Message* m : std::vector<Message*>{new CountedMessage("XML-drop", 1), kept, new CountedMessage("XML-odd", 5)})
    found.append(m);
  RewritingMessageList list(&app);
  // The result counts the messages offered, 3, although one of them is dropped.
  EXPECT_EQ(3, list.append(found));
  // This list still holds a pointer to the deleted message, so it is emptied before anything can
  // follow it.
  found.clear();
  ASSERT_EQ(2, list.no());
  EXPECT_EQ(2, alive);
  EXPECT_EQ(kept, list[0]);
  EXPECT_EQ(0u, kept->level);
  EXPECT_EQ(1, list.count);
  EXPECT_EQ(0, list.warningCount);
  for (FX::FXint i = 0; i < list.no(); i++) delete list[i];
}

}
