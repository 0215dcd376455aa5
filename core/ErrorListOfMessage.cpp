/*
 * Takes over each single message given to it; callers must not use a non-error afterwards.
 */
#include "ErrorListOfMessage.h"

namespace Korvane {

void ErrorListOfMessage::append(Message* message) {
  if (!message) return;
  if (message->level != Message::LEVEL_ERROR) {
    delete message;
    return;
  }
  count++;
  FX::FXObjectList::append(message);
}

}
