#ifndef KORVANE_ERRORLISTOFMESSAGE_H
#define KORVANE_ERRORLISTOFMESSAGE_H

#include "ListOfMessage.h"

namespace Korvane {

// A message list that keeps only errors: an error is counted and kept, any
// other message is deleted as it arrives. What it keeps it does not delete:
// whoever reads it passes the messages on or deletes them.
class ErrorListOfMessage : public ListOfMessage {
public:
  using ListOfMessage::append;
  void append(Message* message) override;
};

}

#endif
