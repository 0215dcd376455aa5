/*
 * Checks the message panel: how rows are filed by source, shown, withdrawn, repaired and laid out
 * in columns. Test messages, repairs and focus events write to one log, so a test can see what
 * ran, what was destroyed and in which order. The panel takes over the messages, while the events
 * they point to belong to the fixture and are freed after the window. Removal has two stages: a
 * call hides the matching rows, and the next one destroys them.
 */
#include "GuiTestSupport.h"
#include "InProcessProgram.h"
#include "Message.h"
#include "MessageList.h"
#include "TobrelSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace KorvaneTest;

namespace {

TEST(MessageListIds, FollowTheToolkitWindowsOwn) {
  // The two classes number their commands separately, so 55 and 56 mean different things to a list
  // and to a row; a command has to be sent to the right object.
  EXPECT_EQ(55, Korvane::MessageList::ID_HEADER);
  EXPECT_EQ(56, Korvane::MessageList::ID_REPAIR);
  EXPECT_EQ(55, Korvane::MessageRow::ID_LOCATION);
  EXPECT_EQ(56, Korvane::MessageRow::ID_HELP);
}

TEST(MessageListColumns, FitTheAvailableWidthInStepsOf15) {
  // The expected widths agree with scaling by available over the old sum, rounding to the nearest
  // 15 but not below 15, and giving the widest column what is missing from available - 4. For 500
  // over 730, 450 becomes 308 and then 315, 200 becomes 137 and then 135, 80 becomes 55 and then
  // 60. That makes 510 against 496, so the first column gives up 14.
  struct Case { std::vector<FX::FXint> widths; FX::FXint available; bool fits; std::vector<FX::FXint> fitted; } cases[] = {
    {{450, 200, 80}, 1000, true, {615 + 6, 270, 105}},
    {{450, 200, 80}, 731, false, {450, 200, 80}},
    {{450, 200, 80}, 20, false, {450, 200, 80}},
    // Equal widths: the widest is the last column, met first.
    {{450, 200, 80}, 21, true, {15, 15, 15 - 28}},
    {{100, 100, 100}, 604, true, {195, 195, 195 + 15}},
    {{10, 10, 400}, 420, true, {15, 15, 386}},
    {{450, 200, 80}, 500, true, {315 - 14, 135, 60}},
  };
  for (Case& c : cases) {
    std::vector<FX::FXint> widths = c.widths;
    // A refused fit must leave the widths as they were.
    EXPECT_EQ(c.fits, Korvane::MessageList::fitColumns(widths, c.available)) << c.available;
    EXPECT_EQ(c.fitted, widths) << c.available;
    if (c.fits) {
      FX::FXint sum = 0;
      for (FX::FXint w : widths) sum += w;
      EXPECT_EQ(c.available - 4, sum) << c.available;
    }
  }
}

// Records what each repair was asked, and may act on the panel meanwhile.
struct Log {
  // One entry per run, as code and choice: "INV0103:2" for the second choice, "ITM0201:-1" where
  // there is no choice list.
  std::vector<std::string> repairs;
  std::vector<std::string> destroyed;
  int focused = 0;
};

class RecordingRepair : public Korvane::RepairEvent {
public:
  RecordingRepair(Log& log, const FX::FXString& options = "", int useOptions = 0, int type = REPAIR)
      : RepairEvent(options, useOptions), log(log) {
    // The base constructor takes no type, so it is set afterwards. The parameter hides the member,
    // hence this->.
    this->type = type;
  }
  // Runs inside execute, while the panel is still in the middle of its own work.
  std::function<void()> sideEffect;
  void execute(Korvane::Message* message, int choice) override {
    log.repairs.push_back(std::string(message->code.text()) + ":" + std::to_string(choice));
    if (sideEffect) sideEffect();
  }

private:
  Log& log;
};

class CountingCheck : public Korvane::MessageCheckAction {
public:
  int runs = 0;
  void action() override { runs++; }
};

class RecordingFocus : public Korvane::MessageEvent {
public:
  explicit RecordingFocus(Log& log) : MessageEvent(FOCUS), log(log) {}
  void execute(Korvane::Message*, int) override { log.focused++; }

private:
  Log& log;
};

class LoggedMessage : public Korvane::Message {
public:
  LoggedMessage(Log& log, const char* code, FX::FXuint level, Korvane::MessageEvent* repair = nullptr,
                Korvane::MessageCheckAction* check = nullptr, Korvane::MessageEvent* focus = nullptr)
      : Message(code, level, FX::FXString("Szöveg ") + code, "Mező", focus, repair, check), log(log) {}
  // The base part is still whole in this destructor, so the code can be read. The log must outlive
  // every message.
  ~LoggedMessage() override { log.destroyed.push_back(code.text()); }

private:
  Log& log;
};

// Puts one panel into a window of a program started in this process. A derived fixture may fill
// the settings before calling SetUp here, since they must be handed over before the program
// starts.
class MessageListTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!program.displayOk()) GTEST_SKIP() << "no private X display (Xvfb) could be started";
    if (!settings.empty()) program.settings(settings);
    program.start();
    window = new FX::FXMainWindow(&program.app(), "Üzenetek", nullptr, nullptr, FX::DECOR_ALL, 0, 0, 900, 300);
    panel = new Korvane::MessageList(window, nullptr, 0, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
    window->create();
    window->show();
    program.app().runWhileEvents();
  }

  void TearDown() override {
    // The window goes first, and the panel and its rows with it, because messages still point to
    // the events deleted next.
    delete window;
    for (auto* event : events) delete event;
  }

  // Every event made with new has to pass through here to be freed. It returns the same type, so
  // the call can stand inside an argument list.
  template <class Event> Event* own(Event* event) {
    events.push_back(event);
    return event;
  }

  // Gives the codes in the order of filing and leaves out hidden rows. A source without rows may
  // yield null, which ends the loop at once.
  std::vector<std::string> shownCodes(FX::FXObject* source) {
    std::vector<std::string> codes;
    const FX::FXObjectListOf<Korvane::MessageRow>* rows = panel->rowsOf(source);
    for (FX::FXint i = 0; rows && i < rows->no(); i++) {
      if ((*rows)[i]->shown()) codes.push_back((*rows)[i]->getMessage()->code.text());
    }
    return codes;
  }

  std::string settings;
  InProcessProgram program;
  FX::FXMainWindow* window = nullptr;
  Korvane::MessageList* panel = nullptr;
  std::vector<Korvane::MessageEvent*> events;
  Log log;
  // Stand in for windows; the panel gets just their addresses, to tell the sources apart.
  FX::FXObject first, second;
};

TEST_F(MessageListTest, RowsBelongToTheirSourceAndShowWhileItIsActive) {
  panel->setActive(&first);
  panel->addMessage(&first, new LoggedMessage(log, "A01", 1));
  panel->addMessage(&second, new LoggedMessage(log, "B01", 0));
  panel->addMessage(&first, new LoggedMessage(log, "A02", 0));
  // Level 5 is neither error (1) nor warning (0), so this row gets no icon below.
  panel->addMessage(&first, new LoggedMessage(log, "A03", 5));
  EXPECT_EQ((std::vector<std::string>{"A01", "A02", "A03"}), shownCodes(&first));
  EXPECT_TRUE(shownCodes(&second).empty());
  panel->setActive(&second);
  EXPECT_TRUE(shownCodes(&first).empty());
  EXPECT_EQ(std::vector<std::string>{"B01"}, shownCodes(&second));
  EXPECT_EQ(&second, panel->getActive());
  // The rows of no window (an import's) show whichever window is in front.
  panel->addMessage(nullptr, new LoggedMessage(log, "P01", 1));
  EXPECT_EQ(std::vector<std::string>{"P01"}, shownCodes(nullptr));
  panel->setActive(&first);
  EXPECT_EQ(std::vector<std::string>{"P01"}, shownCodes(nullptr));
  EXPECT_TRUE(shownCodes(&second).empty());
  panel->setActive(&second);

  // Icons by level; the text is the message's, its tip too.
  const FX::FXObjectListOf<Korvane::MessageRow>& rows = *panel->rowsOf(&first);
  // Rows of an inactive source remain filed, so they can be read here although second is in front.
  // Child 0 is the text; other tests take child 1 for the location and child 2 for the repair
  // control.
  FX::FXLabel* error = dynamic_cast<FX::FXLabel*>(rows[0]->childAtIndex(0));
  FX::FXLabel* warning = dynamic_cast<FX::FXLabel*>(rows[1]->childAtIndex(0));
  FX::FXLabel* other = dynamic_cast<FX::FXLabel*>(rows[2]->childAtIndex(0));
  ASSERT_TRUE(error && warning && other);
  EXPECT_EQ(program.app().icon_redled, error->getIcon());
  EXPECT_EQ(program.app().icon_yellowled, warning->getIcon());
  EXPECT_EQ(nullptr, other->getIcon());
  EXPECT_EQ("Szöveg A01", std::string(error->getText().text()));
  EXPECT_EQ("Szöveg A01", std::string(error->getTipText().text()));
}

TEST_F(MessageListTest, ARemovalHidesAtOnceAndTheNextOneDestroys) {
  panel->setActive(&first);
  for (const char* code : {"INV01", "INV02", "ITM01"}) panel->addMessage(&first, new LoggedMessage(log, code, 1));
  panel->addMessage(&second, new LoggedMessage(log, "INV09", 1));
  panel->removeMessages(&first, "INV");
  EXPECT_EQ(std::vector<std::string>{"ITM01"}, shownCodes(&first));
  EXPECT_TRUE(log.destroyed.empty());
  // An empty prefix withdraws nothing, as ITM01 still shows below. The call just destroys the rows
  // hidden before, last one first.
  panel->removeMessages(&first, "");
  EXPECT_EQ((std::vector<std::string>{"INV02", "INV01"}), log.destroyed);
  EXPECT_EQ(1, panel->rowsOf(&first)->no());
  // Only the prefix at the start counts, and another source keeps its rows.
  panel->removeMessages(&first, "01");
  EXPECT_EQ(std::vector<std::string>{"ITM01"}, shownCodes(&first));
  EXPECT_EQ(1, panel->rowsOf(&second)->no());
}

TEST_F(MessageListTest, ManyFiledRowsStayInOrderWithTheEndInView) {
  panel->setActive(&first);
  std::vector<std::string> codes;
  for (int i = 0; i < 60; i++) {
    // Every third code is an ITM: ITM100, INV101, INV102, ITM103 and so on.
    codes.push_back((i % 3 ? "INV" : "ITM") + std::to_string(100 + i));
    panel->addMessage(&first, new LoggedMessage(log, codes.back().c_str(), FX::FXuint(i % 2)));
    // Happens for i = 0, 20 and 40, which gives the other source its three rows.
    if (i % 20 == 0) panel->addMessage(&second, new LoggedMessage(log, "OTH01", 1));
  }
  runEvents(&program.app());
  saveScreenshot(&program.app(), window, "message-panel-many-rows");
  EXPECT_EQ(codes, shownCodes(&first));
  const FX::FXObjectListOf<Korvane::MessageRow>& rows = *panel->rowsOf(&first);
  for (FX::FXint i = 1; i < rows.no(); i++) EXPECT_GT(rows[i]->getY(), rows[i - 1]->getY()) << i;
  FX::FXScrollWindow* scroll = dynamic_cast<FX::FXScrollWindow*>(panel->childAtIndex(1));
  ASSERT_NE(nullptr, scroll);
  const Korvane::MessageRow* last = rows[rows.no() - 1];
  // The scroll position is zero or negative. With a viewport of 100 and content of 500 it is -400
  // at the end, and a last row at y 480 that is 20 high ends at exactly 100.
  EXPECT_EQ(scroll->getViewportHeight(), scroll->getYPosition() + last->getY() + last->getHeight());

  // Withdrawn rows interleaved with kept ones leave the kept ones in order.
  panel->removeMessages(&first, "ITM");
  panel->removeMessages(&first, "INV1");
  std::vector<std::string> kept;
  for (const std::string& code : codes) {
    if (code.compare(0, 4, "INV1") != 0 && code.compare(0, 3, "ITM") != 0) kept.push_back(code);
  }
  EXPECT_EQ(kept, shownCodes(&first));
  // Just the 20 ITM rows (i = 0, 3 to 57) are destroyed so far, from the last to the first. Rows
  // hidden by the second call still wait for another one, so 40 stay filed.
  EXPECT_EQ(20u, log.destroyed.size());
  EXPECT_EQ("ITM157", log.destroyed.front());
  EXPECT_EQ("ITM100", log.destroyed.back());
  EXPECT_EQ(FX::FXint(codes.size()) - 20, rows.no());
  EXPECT_EQ(3, panel->rowsOf(&second)->no());
}

TEST_F(MessageListTest, AFocusedRowKeepsTheFocusWhileOthersComeAndGo) {
  panel->setActive(&first);
  panel->addMessage(&first, new LoggedMessage(log, "A01", 1, own(new RecordingRepair(log))));
  runEvents(&program.app());
  FX::FXWindow* box = (*panel->rowsOf(&first))[0]->childAtIndex(2);
  box->setFocus();
  panel->addMessage(&first, new LoggedMessage(log, "A02", 1));
  panel->addMessage(&second, new LoggedMessage(log, "B01", 1));
  runEvents(&program.app());
  EXPECT_TRUE(box->hasFocus());
  panel->removeMessages(&first, "A02");
  // The first call hid the row; this one destroys it. The focus must survive both steps.
  panel->removeMessages(&first, "A02");
  runEvents(&program.app());
  EXPECT_TRUE(box->hasFocus());
  EXPECT_EQ(std::vector<std::string>{"A02"}, log.destroyed);
}

TEST_F(MessageListTest, WarningsOfTheAutoRepairListAreRepairedAndNeverShown) {
  // Being listed is not enough: at level 1 the message is shown instead. The entries "X,VAT" and
  // "PRICE,,VAT" also contain VAT and yet lead to no repair, which pins how the list is read.
  struct Case { const char* setting; const char* code; FX::FXuint level; bool repaired; } cases[] = {
    {"PRICE,VAT", "INVVAT01", 0, true},
    {"PRICE,VAT", "INVVAT01", 1, false},
    {"PRICE,VAT", "INVDUE01", 0, false},
    {"X,VAT", "INVVAT01", 0, false},
    {"PRICE,,VAT", "INVVAT01", 0, false},
    {"", "INVVAT01", 0, false},
  };
  panel->setActive(&first);
  for (const Case& c : cases) {
    program.app().settings->AutoRepairWarnings->setValue(c.setting);
    log.repairs.clear();
    // The removal at the end of a turn can destroy the row hidden by the turn before, so both logs
    // are emptied before the next message is added.
    log.destroyed.clear();
    panel->addMessage(&first, new LoggedMessage(log, c.code, c.level, own(new RecordingRepair(log))));
    EXPECT_EQ(c.repaired ? std::vector<std::string>{std::string(c.code) + ":-1"} : std::vector<std::string>{},
              log.repairs) << c.setting << " " << c.code;
    EXPECT_EQ(c.repaired, !log.destroyed.empty()) << c.setting;
    panel->removeMessages(&first, c.code);
  }
}

TEST_F(MessageListTest, TheRepairCommandRunsTheChosenRepairsAndEachCheckOncePerStem) {
  CountingCheck invoiceCheck, itemCheck;
  panel->setActive(&first);
  panel->addMessage(&first, new LoggedMessage(log, "INV0101", 1, own(new RecordingRepair(log)), &invoiceCheck));
  panel->addMessage(&first, new LoggedMessage(log, "INV0102", 1, own(new RecordingRepair(log)), &invoiceCheck));
  // The first part of the text is the prompt at index 0 and the choices follow, so index 2 is
  // "Kettő".
  panel->addMessage(&first, new LoggedMessage(log, "INV0103", 1, own(new RecordingRepair(log, "Válasszon\tEgy\tKettő", 1)),
                                              &invoiceCheck));
  panel->addMessage(&first, new LoggedMessage(log, "ITM0101", 1, own(new RecordingRepair(log, "Válasszon\tEgy", 1)),
                                              &itemCheck));
  panel->addMessage(&first, new LoggedMessage(log, "ITM0201", 1, own(new RecordingRepair(log)), &itemCheck));
  // Belongs to a source that is not active, so the command must not repair it.
  panel->addMessage(&second, new LoggedMessage(log, "INV0104", 1, own(new RecordingRepair(log)), &invoiceCheck));
  const FX::FXObjectListOf<Korvane::MessageRow>& rows = *panel->rowsOf(&first);
  // Boxes start checked, choice lists at their prompt.
  EXPECT_TRUE(rows[0]->isChecked());
  EXPECT_EQ(0, rows[3]->getCurrentNo());
  EXPECT_EQ(-1, rows[0]->getCurrentNo());
  dynamic_cast<FX::FXCheckButton*>(rows[1]->childAtIndex(2))->setCheck(false);
  dynamic_cast<FX::FXOptionMenu*>(rows[2]->childAtIndex(2))->setCurrentNo(2);

  // A repair that adds a message meanwhile: the panel is busy and drops it.
  RecordingRepair* noisy = own(new RecordingRepair(log));
  // The dropped message is destroyed at once, which is how NEW0101 gets into the log.
  noisy->sideEffect = [&] { panel->addMessage(&first, new LoggedMessage(log, "NEW0101", 1)); };
  panel->addMessage(&first, new LoggedMessage(log, "ZZZ0101", 1, noisy, nullptr));

  panel->handle(nullptr, FXSEL(FX::SEL_COMMAND, Korvane::MessageList::ID_REPAIR), nullptr);
  // INV0102 is missing because its box was unchecked, ITM0101 because its list still stands at the
  // prompt.
  EXPECT_EQ((std::vector<std::string>{"INV0101:-1", "INV0103:2", "ITM0201:-1", "ZZZ0101:-1"}), log.repairs);
  // The repaired messages are no longer filed, as two rows remain, but at this point they have not
  // been destroyed.
  EXPECT_EQ(std::vector<std::string>{"NEW0101"}, log.destroyed);
  // INV01.. share one stem, ITM02 has its own: two runs of two actions.
  EXPECT_EQ(1, invoiceCheck.runs);
  EXPECT_EQ(1, itemCheck.runs);
  EXPECT_EQ((std::vector<std::string>{"INV0102", "ITM0101"}), shownCodes(&first));
  EXPECT_EQ(2, rows.no());
  EXPECT_FALSE(panel->isBusy());
}

TEST_F(MessageListTest, HelpButtonsAndLocationLinksActAtOnce) {
  panel->setActive(&first);
  // Type 2 turns the repair into a help button, which runs on its own command.
  panel->addMessage(&first, new LoggedMessage(log, "HLP01", 1, own(new RecordingRepair(log, "", 0, 2)), nullptr,
                                              own(new RecordingFocus(log))));
  panel->addMessage(&first, new LoggedMessage(log, "TXT01", 1));
  const FX::FXObjectListOf<Korvane::MessageRow>& rows = *panel->rowsOf(&first);
  // The location is a button when the message has a focus event and something else when it has
  // none.
  EXPECT_NE(nullptr, dynamic_cast<FX::FXButton*>(rows[0]->childAtIndex(1)));
  EXPECT_EQ(nullptr, dynamic_cast<FX::FXButton*>(rows[1]->childAtIndex(1)));
  rows[0]->handle(nullptr, FXSEL(FX::SEL_COMMAND, Korvane::MessageRow::ID_LOCATION), nullptr);
  EXPECT_EQ(1, log.focused);
  rows[0]->handle(nullptr, FXSEL(FX::SEL_COMMAND, Korvane::MessageRow::ID_HELP), nullptr);
  EXPECT_EQ(std::vector<std::string>{"HLP01:-1"}, log.repairs);
  // Pressing help also withdraws its row.
  EXPECT_EQ(std::vector<std::string>{"TXT01"}, shownCodes(&first));
  // The repair command leaves a help row alone.
  panel->handle(nullptr, FXSEL(FX::SEL_COMMAND, Korvane::MessageList::ID_REPAIR), nullptr);
  EXPECT_EQ(1u, log.repairs.size());
}

class StoredWidthsTest : public MessageListTest {
protected:
  void SetUp() override {
    // Filled before the base SetUp, which hands the settings to the program. "abc" is no number
    // and 777 is one entry too many for three columns.
    settings = std::string(InProcessProgram::QUIET_SETTINGS) + "\n[UISettings]\nMessageList-Sizes=300 abc 90 777\n";
    MessageListTest::SetUp();
  }
};

TEST_F(StoredWidthsTest, AreReadPerColumnAndWrittenWhenAColumnChanges) {
  FX::FXHeader* header = panel->getHeader();
  // Fitted to the window since, in proportion to the stored widths.
  EXPECT_GT(header->getItemSize(0), 5 * header->getItemSize(1));
  // The unreadable entry leaves column 1 narrow, while 300 and 90 still reach the columns at their
  // own positions.
  EXPECT_GT(header->getItemSize(2), 2 * header->getItemSize(1));
  const std::string stored = program.app().reg().readStringEntry("UISettings", "MessageList-Sizes", "");
  // The fitted widths have already been written back, each followed by a space and without a
  // fourth entry.
  EXPECT_EQ(std::to_string(header->getItemSize(0)) + " " + std::to_string(header->getItemSize(1)) + " " +
                std::to_string(header->getItemSize(2)) + " ",
            stored);
  panel->setActive(&first);
  panel->addMessage(&first, new LoggedMessage(log, "A01", 1));
  header->setItemSize(1, 333);
  // Changing the size in code does not stand for a user's drag, so the header's message is sent by
  // hand with the column index as its data.
  panel->handle(header, FXSEL(FX::SEL_CHANGED, Korvane::MessageList::ID_HEADER), reinterpret_cast<void*>(1));
  // The cell is 2 narrower than its column: 333 gives 331.
  EXPECT_EQ(331, (*panel->rowsOf(&first))[0]->childAtIndex(1)->getWidth());
  // The spaces on both sides keep a longer number such as 1333 from matching.
  EXPECT_NE(std::string::npos,
            std::string(program.app().reg().readStringEntry("UISettings", "MessageList-Sizes", "")).find(" 333 "));
}

}
