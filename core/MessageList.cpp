/*
 * Shows check messages as table rows filed by source window and runs the repairs the user has
 * chosen. addMessage builds a row and leaves its X windows and the scrolling to the next layout(),
 * which also fits the columns to the panel. Leaving rows are first marked and hidden;
 * removeMessages deletes the marked rows it finds filed under its source. `busy` is raised while
 * rows change, so that calls coming back from a repair leave the lists alone.
 */
#include "MessageList.h"

#include "FXUnmappedScope.h"
#include "Message.h"
#include "TimeAndRounding.h"
#include "Tobrel.h"
#include "TobrelSettings.h"

#include <cstdlib>
#include <libintl.h>
#include <string>

namespace Korvane {

FXDEFMAP(MessageRow) MessageRowMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, MessageRow::ID_LOCATION, MessageRow::onLocation),
  FXMAPFUNC(FX::SEL_COMMAND, MessageRow::ID_HELP, MessageRow::onHelp),
};

FXIMPLEMENT(MessageRow, FX::FXHorizontalFrame, MessageRowMap, ARRAYNUMBER(MessageRowMap))

FXDEFMAP(MessageList) MessageListMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, MessageList::ID_REPAIR, MessageList::onRepairErrors),
  FXMAPFUNC(FX::SEL_CHANGED, MessageList::ID_HEADER, MessageList::onHeaderChange),
};

FXIMPLEMENT(MessageList, FX::FXVerticalFrame, MessageListMap, ARRAYNUMBER(MessageListMap))

namespace {

const char* const SECTION = "UISettings";
const char* const SIZES = "MessageList-Sizes";

Tobrel* tobrel(FX::FXApp* app) {
  return static_cast<Tobrel*>(app);
}

// The rows of no window (an import's, a background job's) show whichever window is in front.
bool shownWith(FX::FXuval source, FX::FXObject* active) {
  return source == 0 || source == reinterpret_cast<FX::FXuval>(active);
}

MessageList* panelOf(FX::FXWindow* window) {
  while (window && !dynamic_cast<MessageList*>(window)) window = window->getParent();
  return static_cast<MessageList*>(window);
}

// Takes `leaving`, given in list order, out of `rows` in one pass.
void takeOut(FX::FXObjectListOf<MessageRow>& rows, const std::vector<MessageRow*>& leaving) {
  if (leaving.empty()) return;
  // `next` moves on just at a match, so rows given out of order would stay behind. Of A B C D with
  // B D leaving, A and C move to the front and the list shrinks to 2.
  size_t next = 0;
  FX::FXint kept = 0;
  for (FX::FXint i = 0; i < rows.no(); i++) {
    if (next < leaving.size() && rows[i] == leaving[next]) next++;
    else rows[kept++] = rows[i];
  }
  rows.no(kept);
}

}

MessageRow::MessageRow(FX::FXComposite* parent, Message* message, FX::FXHeader* header)
    : FX::FXHorizontalFrame(parent, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1),
      list(panelOf(parent)),
      message(message),
      header(header) {
  setBackColor(getApp()->getBackColor());
}

MessageRow::~MessageRow() {
  // The popup is a top-level window and no child of the row, so destroying the row's children
  // would not reach it.
  delete choicePopup;
  delete message;
}

void MessageRow::create() {
  build();
  FX::FXHorizontalFrame::create();
}

void MessageRow::build() {
  if (!built) {
    built = true;
    const FX::FXColor back = getApp()->getBackColor();
    const FX::FXuint fixed = FX::LAYOUT_FIX_WIDTH | FX::LAYOUT_FILL_Y;
    Tobrel* app = tobrel(getApp());
    FX::FXIcon* icon = message->level == Message::LEVEL_WARNING ? app->icon_yellowled
                       : message->level == Message::LEVEL_ERROR ? app->icon_redled
                                                                : nullptr;
    // One pixel less than the header column, for the gap of 1 between cells: 450 gives 449. The
    // cells are added in column order because onHeaderChange finds them by index.
    FX::FXLabel* text = new FX::FXLabel(this, message->text, icon, FX::JUSTIFY_LEFT | FX::ICON_BEFORE_TEXT | fixed, 0, 0,
                                        header->getItemSize(0) - 1, 0);
    text->setTipText(message->text);
    text->setBackColor(back);

    if (message->focusEvent) {
      FX::FXButton* location = new FX::FXButton(this, message->location, nullptr, this, ID_LOCATION,
                                                FX::BUTTON_NORMAL | FX::JUSTIFY_LEFT | fixed, 0, 0,
                                                header->getItemSize(1) - 1, 0);
      location->setTextColor(FXRGB(0, 0, 255));
      location->setBackColor(back);
      location->setShadowColor(back);
      location->setTipText(message->location);
    } else {
      FX::FXLabel* location =
          new FX::FXLabel(this, message->location, nullptr, FX::JUSTIFY_LEFT | fixed, 0, 0, header->getItemSize(1) - 1, 0);
      location->setBackColor(back);
      location->setTipText(message->location);
    }

    const FX::FXint repairWidth = header->getItemSize(2) - 1;
    MessageEvent* repair = message->repairEvent;
    if (!repair) {
      FX::FXLabel* empty = new FX::FXLabel(this, "", nullptr, fixed, 0, 0, repairWidth, 0);
      empty->setBackColor(back);
    } else if (repair->type == MessageEvent::REPAIR) {
      RepairEvent* event = dynamic_cast<RepairEvent*>(repair);
      if (event && event->useOptions == 1) {
        choicePopup = new FX::FXPopup(this);
        // The first empty section ends the list. A prompt and two choices give entries 0 to 2; the
        // prompt is selected at first, so nothing is repaired until the user chooses.
        for (FX::FXint i = 0;; i++) {
          const FX::FXString option = event->options.section('\t', i);
          if (option.empty()) break;
          new FX::FXOption(choicePopup, option, nullptr, nullptr, 0, FX::JUSTIFY_HZ_APART | FX::ICON_AFTER_TEXT);
        }
        choices = new FX::FXOptionMenu(this, choicePopup, FX::LAYOUT_TOP | FX::FRAME_RAISED | FX::JUSTIFY_HZ_APART |
                                                              FX::ICON_AFTER_TEXT);
        choices->setCurrentNo(0);
      } else {
        checkBox = new FX::FXCheckButton(this, "", nullptr, 0, FX::CHECKBUTTON_NORMAL | fixed, 0, 0, repairWidth, 0);
        checkBox->setCheck(true);
        checkBox->setBackColor(back);
      }
    } else if (repair->type == MessageEvent::ACTION) {
      FX::FXHorizontalFrame* frame = new FX::FXHorizontalFrame(this, fixed, 0, 0, repairWidth, 0, 4, 4, 4, 4, 4, 4);
      frame->setBackColor(back);
      // FOX takes the text after the tab as the tip, so the button shows only its icon.
      FX::FXButton* help = new FX::FXButton(frame, FX::FXString("\t") + gettext("Segítség"), app->icon_repair, this,
                                            ID_HELP, FX::BUTTON_NORMAL);
      help->setBackColor(back);
    }
  }
}

// Keeps a marked row hidden when setActive shows the rows of its window again.
void MessageRow::show() {
  if (!markedForRemoval) FX::FXHorizontalFrame::show();
}

void MessageRow::markForRemoval() {
  markedForRemoval = true;
  hide();
}

bool MessageRow::isChecked() const {
  return checkBox && checkBox->getCheck() == TRUE;
}

FX::FXint MessageRow::getCurrentNo() const {
  return choices ? choices->getCurrentNo() : -1;
}

long MessageRow::onLocation(FX::FXObject*, FX::FXSelector, void*) {
  if (list && list->isBusy()) return 1;
  if (message->focusEvent) {
    setFocus();
    message->focusEvent->execute(message, -1);
  }
  return 1;
}

long MessageRow::onHelp(FX::FXObject*, FX::FXSelector, void*) {
  if (message->repairEvent) message->repairEvent->execute(message, -1);
  // The sender is a button inside this row, so the row is only marked and hidden; deleting it
  // would destroy a widget whose handler is still running.
  if (list) list->removeMessageRow(this);
  return 1;
}

MessageList::MessageList(FX::FXComposite* parent, FX::FXObject*, FX::FXSelector, FX::FXuint options)
    : FX::FXVerticalFrame(parent, options, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0) {
  setBackColor(getApp()->getBackColor());
  header = new FX::FXHeader(this, this, ID_HEADER, FX::HEADER_BUTTON | FX::HEADER_RESIZE | FX::LAYOUT_FILL_X);
  header->appendItem(gettext("Leírás"), nullptr, 450);
  header->appendItem(gettext("Hely"), nullptr, 200);
  header->appendItem(gettext("Javítás"), nullptr, 80);
  scrollWindow = new FX::FXScrollWindow(this, FX::HSCROLLING_OFF | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  scrollWindow->setBackColor(getApp()->getBackColor());
  rowsFrame = new FX::FXVerticalFrame(scrollWindow, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1);
  rowsFrame->setBackColor(getApp()->getBackColor());

  const FX::FXString stored = getApp()->reg().readStringEntry(SECTION, SIZES, "");
  for (FX::FXint column = 0; column < header->getNumItems() && !stored.empty(); column++) {
    const FX::FXString size = stored.section(' ', column);
    if (size.empty()) break;
    // A stored width below 20 becomes 20, and so does text that is no number, as it reads as 0.
    header->setItemSize(column, FXMAX(20, int(strtol(size.text(), nullptr, 10))));
  }
}

MessageList::~MessageList() {
  // The rows are children of `rowsFrame` and die with it; this drops just the pointers.
  rowsBySource.clear();
}

void MessageList::create() {
  FX::FXVerticalFrame::create();
}

const FX::FXObjectListOf<MessageRow>* MessageList::rowsOf(FX::FXObject* source) const {
  auto found = rowsBySource.find(reinterpret_cast<FX::FXuval>(source));
  return found == rowsBySource.end() ? nullptr : &found->second;
}

void MessageList::layoutRows() {
  rowsFrame->recalc();
  rowsFrame->layout();
  scrollWindow->layout();
}

void MessageList::addMessage(FX::FXObject* source, Message* message) {
  if (busy) {
    // The panel owns what it is sent, so a message refused here is destroyed; the sender must not
    // touch it after the call.
    delete message;
    return;
  }
  if (message->level == Message::LEVEL_WARNING && message->repairEvent) {
    const FX::FXString entries = tobrel(getApp())->settings->AutoRepairWarnings->getValue();
    for (FX::FXint i = 0;; i++) {
      const FX::FXString entry = entries.section(',', i);
      // A fragment of one character or none ends the setting: `AB1,C,DE` tests `AB1` alone. A
      // match may lie anywhere in the code; the repair then runs unasked and the warning gets no
      // row.
      if (entry.length() <= 1) break;
      if (message->code.find(entry) >= 0) {
        message->repairEvent->execute(message, -1);
        delete message;
        return;
      }
    }
  }
  busy = true;
  MessageRow* row = new MessageRow(rowsFrame, message, header);
  if (!shownWith(reinterpret_cast<FX::FXuval>(source), activeSource)) row->hide();
  row->build();
  rowsBySource[reinterpret_cast<FX::FXuval>(source)].append(row);
  // Laid out with the window, once for all the messages filed meanwhile
  // (laying out every row for each new one costs the square of their
  // number), and only then given its X windows, in their final place.
  if (rowsFrame->id()) rowsToCreate = true;
  rowsFrame->recalc();
  if (row->shown()) scrollToEnd = true;
  busy = false;
}

// Works in two rounds: a matching row is marked and hidden now and deleted by the next effective
// call for the same source, whatever prefix that one brings. An empty prefix marks nothing and
// only deletes the rows marked before.
void MessageList::removeMessages(FX::FXObject* source, const FX::FXString& prefix) {
  if (busy) return;
  busy = true;
  FX::FXObjectListOf<MessageRow>& rows = rowsBySource[reinterpret_cast<FX::FXuval>(source)];
  {
    FXExt::FXUnmappedScope held(rowsFrame);
    std::vector<MessageRow*> doomed;
    for (FX::FXint i = 0; i < rows.no(); i++) {
      MessageRow* row = rows[i];
      if (row->isMarkedForRemoval()) {
        doomed.push_back(row);
      } else if (!prefix.empty() && row->getMessage()->code.find(prefix) == 0) {
        held.hold();
        row->markForRemoval();
      }
    }
    if (!doomed.empty()) held.hold();
    takeOut(rows, doomed);
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) delete *it;
  }
  layoutRows();
  busy = false;
}

void MessageList::setActive(FX::FXObject* source) {
  if (source != activeSource) {
    FXExt::FXUnmappedScope held(rowsFrame);
    for (auto& entry : rowsBySource) {
      const bool active = shownWith(entry.first, source);
      for (FX::FXint i = entry.second.no() - 1; i >= 0; i--) {
        MessageRow* row = entry.second[i];
        if (active) {
          // show() refuses marked rows, so the scope is held only when a row really appears or
          // vanishes.
          if (!row->shown() && !row->isMarkedForRemoval()) held.hold();
          row->show();
        } else {
          if (row->shown()) held.hold();
          row->hide();
          row->recalc();
        }
        row->layout();
      }
    }
  }
  layoutRows();
  layout();
  update();
  activeSource = source;
}

void MessageList::removeMessageRow(MessageRow* row) {
  if (busy) return;
  busy = true;
  // The row stays in its list, and its message alive, until removeMessages runs for its source.
  row->markForRemoval();
  busy = false;
}

long MessageList::onRepairErrors(FX::FXObject*, FX::FXSelector, void*) {
  if (busy) {
    busy = false;
    return 1;
  }
  busy = true;
  FX::FXObjectListOf<MessageRow>& rows = rowsBySource[reinterpret_cast<FX::FXuval>(activeSource)];
  std::vector<MessageRow*> repaired;
  std::vector<std::string> codes;
  std::map<std::string, MessageCheckAction*> actionOfCode;
  for (FX::FXint i = 0; i < rows.no(); i++) {
    MessageRow* row = rows[i];
    Message* message = row->getMessage();
    // Hidden rows are passed over, and so are rows with an ACTION, which runs from its own button.
    if (!message->repairEvent || message->repairEvent->type != MessageEvent::REPAIR || !row->shown()) continue;
    const FX::FXint chosen = row->getCurrentNo();
    // Entry 0 of a list is the prompt and repairs nothing; without a list the number is -1 and the
    // check box decides.
    if (!(chosen > 0 || row->isChecked())) continue;
    message->repairEvent->execute(message, row->isChecked() ? -1 : chosen);
    repaired.push_back(row);
    codes.push_back(message->code.text());
    actionOfCode[message->code.text()] = message->checkAction;
  }
  takeOut(rows, repaired);
  {
    FXExt::FXUnmappedScope held(rowsFrame);
    for (auto it = repaired.rbegin(); it != repaired.rend(); ++it) {
      held.hold();
      (*it)->markForRemoval();
    }
  }
  // Lowered before the checkers run: they may send and withdraw messages, and the panel destroys
  // the former and ignores the latter while busy.
  busy = false;

  std::map<std::string, MessageCheckAction*> actionOfStem;
  for (const std::string& code : codes) {
    if (code.size() <= 2) continue;
    // The last two characters are cut off, so `ABC01` and `ABC02` both give `ABC` and their check
    // runs once. insert() keeps the first checker of a stem; codes of two characters or fewer
    // start none.
    actionOfStem.insert({code.substr(0, code.size() - 2), actionOfCode[code]});
  }
  for (auto& entry : actionOfStem) {
    if (entry.second) entry.second->action();
  }
  layoutRows();
  return 1;
}

// Scales the widths to multiples of 15 and gives the remainder to the widest column. For 450, 200
// and 80 in 1000 the factor is about 1.37: 615, 270 and 105 add up to 990, and the first gets 6
// more, for a total of 996. When it answers false, `widths` is unchanged.
bool MessageList::fitColumns(std::vector<FX::FXint>& widths, FX::FXint available) {
  if (available <= 20 || widths.empty()) return false;
  FX::FXint total = 0;
  for (FX::FXint width : widths) total += width;
  if (total == available - 1 || total <= 0) return false;
  const double factor = double(available) / double(total);
  if (!(factor > 0)) return false;
  std::vector<FX::FXint> fitted(widths.size());
  FX::FXint sum = 0;
  size_t widest = widths.size() - 1;
  for (size_t i = widths.size(); i-- > 0;) {
    FX::FXint width = 15 * FX::FXint(roundToInt(widths[i] * factor / 15.0));
    if (width <= 15) width = 15;
    fitted[i] = width;
    sum += width;
    if (width > fitted[widest]) widest = i;
  }
  // The remainder is negative when rounding up, or the lower limit of 15, has made the columns too
  // wide together.
  fitted[widest] += available - 4 - sum;
  widths = fitted;
  return true;
}

void MessageList::resizeToFit() {
  FX::FXint available = getWidth();
  FX::FXScrollBar* bar = scrollWindow->verticalScrollBar();
  if (bar && bar->shown()) available -= bar->getWidth();
  // Without a change of width nothing is fitted, so columns the user has dragged stay as they are
  // through further layouts.
  if (available == lastWidth) return;
  std::vector<FX::FXint> widths;
  for (FX::FXint i = 0; i < header->getNumItems(); i++) widths.push_back(header->getItemSize(i));
  if (!fitColumns(widths, available)) return;
  for (FX::FXint i = 0; i < header->getNumItems(); i++) {
    header->setItemSize(i, widths[size_t(i)]);
    header->updateItem(i);
  }
  // The handler is called directly to bring the cells of the existing rows along and to store the
  // widths.
  for (FX::FXint i = 0; i < header->getNumItems(); i++) onHeaderChange(header, FXSEL(FX::SEL_CHANGED, ID_HEADER), reinterpret_cast<void*>(FX::FXival(i)));
  lastWidth = available;
}

// Every move of a made window is an event that the toolkit matches against
// its whole queue: rows made after they are placed cost no such event.
void MessageList::createRows() {
  rowsToCreate = false;
  FXExt::FXUnmappedScope held(rowsFrame);
  for (FX::FXWindow* row = rowsFrame->getFirst(); row; row = row->getNext()) {
    if (row->id()) continue;
    held.hold();
    row->layout();
    row->create();
  }
}

void MessageList::layout() {
  FX::FXVerticalFrame::layout();
  // Comes after the base layout, which settles whether the scroll bar is shown and so takes width
  // from the columns.
  resizeToFit();
  if (rowsToCreate) {
    // Fitted columns change the rows' width: new rows are made in their
    // final place.
    scrollWindow->layout();
    createRows();
  }
  // The end of the list in view: the position is clamped to the last row.
  if (scrollToEnd) {
    scrollToEnd = false;
    // FOX scroll positions run from 0 into the negative, so subtracting the full height reaches or
    // overshoots the end.
    scrollWindow->setPosition(scrollWindow->getXPosition(), scrollWindow->getYPosition() - rowsFrame->getHeight());
  }
}

// Writes the widths separated by spaces, as the constructor reads them back: 621, 270 and 105
// become `621 270 105` and a closing space.
void MessageList::storeWidths() {
  FX::FXString sizes;
  for (FX::FXint i = 0; i < header->getNumItems(); i++) sizes += FX::FXStringVal(header->getItemSize(i)) + " ";
  getApp()->reg().writeStringEntry(SECTION, SIZES, sizes.text());
}

long MessageList::onHeaderChange(FX::FXObject*, FX::FXSelector, void* data) {
  const FX::FXint column = FX::FXint(reinterpret_cast<FX::FXival>(data));
  const FX::FXint width = header->getItemSize(column) - 2;
  // Hidden rows are resized too, so that they fit when setActive shows them. A row may lack a cell
  // for the column.
  for (FX::FXWindow* row = rowsFrame->getFirst(); row; row = row->getNext()) {
    FX::FXWindow* cell = row->childAtIndex(column);
    if (cell) cell->setWidth(width);
  }
  storeWidths();
  rowsFrame->layout();
  return 1;
}

}
