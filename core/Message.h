#ifndef KORVANE_MESSAGE_H
#define KORVANE_MESSAGE_H

#include <fx.h>

#include <map>

namespace Korvane {

class Message;

// An action attached to a check message; the window that raised the message
// owns it.
class MessageEvent {
public:
  enum { REPAIR = 1, ACTION = 2, FOCUS = 3 };

  FX::FXint type;

  explicit MessageEvent(FX::FXint type);
  virtual void execute(Message* message, int choice) = 0;
  virtual ~MessageEvent();
};

// The base of every repair. `options` holds tab-separated choices whose first
// one is a prompt meaning "no repair"; `choice` is the chosen index (at least
// 1) when the choices are shown as a list, else -1.
class RepairEvent : public MessageEvent {
public:
  FX::FXString options;
  FX::FXint useOptions;

  explicit RepairEvent(const FX::FXString& options = FX::FXString(), FX::FXint useOptions = 0);
  void execute(Message* message, int choice) override;
};

// Takes the user to the widget a message is about.
class FocusEvent : public MessageEvent {
public:
  FX::FXWindow* widget;

  explicit FocusEvent(FX::FXWindow* widget);
  void execute(Message* message, int choice) override;

  // One focus event per widget, shared by every message about that widget.
  class FocusEventPool {
  public:
    FocusEventPool();
    FocusEventPool(const FocusEventPool&) = delete;
    FocusEventPool& operator=(const FocusEventPool&) = delete;
    ~FocusEventPool();

    FocusEvent* operator()(FX::FXWindow* widget);

  private:
    std::map<FX::FXWindow*, FocusEvent*> events;
  };
};

// A window's checker: re-runs that window's checks after repairs.
class MessageCheckAction {
public:
  virtual void action() = 0;
  virtual ~MessageCheckAction();
};

// One finding of a check. Level 0 is a warning, 1 an error; other levels are
// carried along but neither counted nor shown. The message owns its two data
// items and a repair event handed over with adoptRepairEvent (a plug-in's,
// which has no window to keep it); the window's own events stay the window's.
class Message : public FX::FXObject {
public:
  enum { LEVEL_WARNING = 0, LEVEL_ERROR = 1 };

  FX::FXString code;
  FX::FXuint level;
  FX::FXString text;
  FX::FXString location;
  MessageEvent* focusEvent;
  MessageEvent* repairEvent;
  FX::FXint* intData;
  FX::FXString* textData;
  MessageCheckAction* checkAction;

  Message(const FX::FXString& code, FX::FXuint level, const FX::FXString& text, const FX::FXString& location,
          MessageEvent* focusEvent = nullptr, MessageEvent* repairEvent = nullptr,
          MessageCheckAction* checkAction = nullptr);
  Message(const Message&) = delete;
  Message& operator=(const Message&) = delete;
  ~Message() override;

  // Each replaces (and destroys) the datum stored before.
  void setIntData(FX::FXint value);
  void setTextData(const FX::FXString& value);
  // `event` becomes the repair event, deleted with the message.
  void adoptRepairEvent(MessageEvent* event);

private:
  MessageEvent* ownedRepairEvent;
};

// Whatever shows check messages; it owns the messages it is sent.
class MessageReceiver {
public:
  virtual void sendMessage(FX::FXObject* source, Message* message) = 0;
  // Withdraws the source's messages whose code begins with the prefix.
  virtual void removeMessages(FX::FXObject* source, const FX::FXString& prefix) = 0;
  virtual ~MessageReceiver();
};

}

#endif
