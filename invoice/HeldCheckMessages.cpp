/*
 * Compares the database's count of failed statements with the count taken at construction, and by
 * that either passes the held messages to the target or replaces them with one error.
 */
#include "HeldCheckMessages.h"

#include "Invoice.h"
#include "TobrelDatabase.h"

#include <libintl.h>

namespace Korvane {

// Build this before the work's first statement, as a failure counted earlier goes unnoticed.
HeldCheckMessages::HeldCheckMessages(TobrelDatabase* db, ListOfMessage& target)
    : db(db), target(target), failuresBefore(db->failedStatements()) {}

HeldCheckMessages::~HeldCheckMessages() {
  for (FX::FXint i = 0; i < held.no(); i++) delete held[i];
}

int HeldCheckMessages::release(Invoice& document, const FX::FXString& code, const FX::FXString& text,
                               const FX::FXString& location) {
  const FX::FXint before = target.no();
  if (db->failedStatements() != failuresBefore) {
    for (FX::FXint i = 0; i < held.no(); i++) delete held[i];
    held.clear();
    document.problemCount = 1;
    target.append(new Message(code, Message::LEVEL_ERROR, text, location));
    return target.no() - before;
  }
  // One by one, so that the target's own rules apply to each.
  for (FX::FXint i = 0; i < held.no(); i++) target.append(held[i]);
  // Cleared without deleting, so the destructor does not free messages already handed to the
  // target.
  held.clear();
  return target.no() - before;
}

int HeldCheckMessages::release(Invoice& document, const FX::FXString& prefix, const char* code, const char* text,
                               const char* location) {
  // Nothing has failed, so the error's texts would go unused and are not translated.
  if (db->failedStatements() == failuresBefore) return release(document, FX::FXString(), FX::FXString(), FX::FXString());
  return release(document, prefix + code, gettext(text), gettext(location));
}

}
