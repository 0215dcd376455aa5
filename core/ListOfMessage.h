#ifndef KORVANE_LISTOFMESSAGE_H
#define KORVANE_LISTOFMESSAGE_H

#include "Message.h"

#include <new>
#include <FXArray.h>

namespace Korvane {

class Tobrel;

// An ordered list of check messages that does not own them: clearing or
// destroying it leaves the messages alive. `source` names the window under
// which a list handed over as a whole is shown.
class ListOfMessage : public FX::FXObjectListOf<Message> {
public:
  FX::FXint count;
  FX::FXint warningCount;
  FX::FXObject* source;

  ListOfMessage();
  ListOfMessage(const ListOfMessage& other);
  ListOfMessage& operator=(const ListOfMessage& other);
  ~ListOfMessage() override;

  // Appends every message of `other` (which keeps them) and counts its errors
  // in `count` and its warnings in `warningCount`; answers how many were walked.
  virtual int append(ListOfMessage& other);
  // Appends a message, counting it in `count` when it is a warning or an error.
  virtual void append(Message* message);
  virtual void clear();
};

// A list that applies the user's message-level settings on the way in: codes
// containing a dropped fragment are destroyed, the others may be turned into
// warnings or errors. The settings are read once, at construction.
class RewritingMessageList : public ListOfMessage {
public:
  explicit RewritingMessageList(Tobrel* app);

  // The items of `other` must not be used afterwards (dropped ones are
  // destroyed); the caller clears `other`.
  int append(ListOfMessage& other) override;
  void append(Message* message) override;

private:
  FX::FXArray<FX::FXString> dropped;
  FX::FXArray<FX::FXString> warnings;
  FX::FXArray<FX::FXString> errors;

  // The fragments of a comma-separated setting, up to its first empty section.
  static FX::FXArray<FX::FXString> splitFragments(const FX::FXString& value);
  static bool containsAny(const FX::FXString& code, const FX::FXArray<FX::FXString>& fragments);
};

}

#endif
