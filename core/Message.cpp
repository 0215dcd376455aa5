/*
 * Implements check messages and the actions attached to them. A message carries plain pointers to
 * its events and checker, and deletes just its two data items and an adopted repair event. Focus
 * events come from a pool that makes one for each widget and keeps it for its own lifetime.
 */
#include "Message.h"

namespace Korvane {

MessageEvent::MessageEvent(FX::FXint type) : type(type) {}

MessageEvent::~MessageEvent() {}

RepairEvent::RepairEvent(const FX::FXString& options, FX::FXint useOptions)
    : MessageEvent(REPAIR), options(options), useOptions(useOptions) {}

void RepairEvent::execute(Message*, int) {}

FocusEvent::FocusEvent(FX::FXWindow* widget) : MessageEvent(FOCUS), widget(widget) {}

void FocusEvent::execute(Message*, int) {
  if (widget) widget->setFocus();
}

FocusEvent::FocusEventPool::FocusEventPool() {}

FocusEvent::FocusEventPool::~FocusEventPool() {
  // Messages may still point to these events and must not run them after this.
  for (auto& entry : events) delete entry.second;
}

FocusEvent* FocusEvent::FocusEventPool::operator()(FX::FXWindow* widget) {
  // A new widget gets a null slot, filled here through the reference.
  FocusEvent*& event = events[widget];
  if (!event) event = new FocusEvent(widget);
  return event;
}

MessageCheckAction::~MessageCheckAction() {}

Message::Message(const FX::FXString& code, FX::FXuint level, const FX::FXString& text, const FX::FXString& location,
                 MessageEvent* focusEvent, MessageEvent* repairEvent, MessageCheckAction* checkAction)
    : code(code),
      level(level),
      text(text),
      location(location),
      focusEvent(focusEvent),
      repairEvent(repairEvent),
      intData(nullptr),
      textData(nullptr),
      checkAction(checkAction),
      ownedRepairEvent(nullptr) {}

Message::~Message() {
  delete intData;
  delete textData;
  delete ownedRepairEvent;
}

void Message::adoptRepairEvent(MessageEvent* event) {
  // `event` must not be the one already adopted, which is destroyed first.
  delete ownedRepairEvent;
  ownedRepairEvent = event;
  repairEvent = event;
}

void Message::setIntData(FX::FXint value) {
  // A null pointer stands for a datum not set.
  delete intData;
  intData = new FX::FXint(value);
}

void Message::setTextData(const FX::FXString& value) {
  delete textData;
  textData = new FX::FXString(value);
}

MessageReceiver::~MessageReceiver() {}

}
