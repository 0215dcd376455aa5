#ifndef KORVANE_HELDCHECKMESSAGES_H
#define KORVANE_HELDCHECKMESSAGES_H

#include "ListOfMessage.h"

#include <fx.h>

class TobrelDatabase;

namespace Korvane {

class Invoice;

// The messages of a document's resolution or check, held until it has run
// whole. When one of its statements failed, a look-up may have answered
// "no row" for a row that is there: its findings are not the document's,
// and one database error, counted, stands in their place.
class HeldCheckMessages {
public:
  HeldCheckMessages(TobrelDatabase* db, ListOfMessage& target);
  ~HeldCheckMessages();
  HeldCheckMessages(const HeldCheckMessages&) = delete;
  HeldCheckMessages& operator=(const HeldCheckMessages&) = delete;

  // Where the work puts its messages.
  ListOfMessage& list() { return held; }
  // Hands the held messages on, or the database error built of `code` (the
  // caller's prefix and all), `text` and `location` with the document's
  // problem count at 1; answers how many messages the target took.
  int release(Invoice& document, const FX::FXString& code, const FX::FXString& text, const FX::FXString& location);
  // The same, the error's code made of `prefix` and `code`, and its `text`
  // and `location` translated, only when the error is handed on.
  int release(Invoice& document, const FX::FXString& prefix, const char* code, const char* text, const char* location);

private:
  TobrelDatabase* db;
  ListOfMessage& target;
  ListOfMessage held;
  const unsigned long failuresBefore;
};

}

#endif
