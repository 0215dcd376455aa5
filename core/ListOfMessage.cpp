/*
 * Collects messages with running counts, and offers a list that rewrites them on the way in. The
 * rewriting list takes code fragments from three settings, then drops a message or changes its
 * level before handing it to the plain append, which counts and stores it.
 */
#include "ListOfMessage.h"

#include "FXPortableSetting.h"
#include "FXStringIterator.h"
#include "Tobrel.h"
#include "TobrelSettings.h"

namespace Korvane {

namespace {

bool countsAsMessage(FX::FXuint level) {
  return level == Message::LEVEL_WARNING || level == Message::LEVEL_ERROR;
}

}

ListOfMessage::ListOfMessage() : count(0), warningCount(0), source(nullptr) {}

// Copies the pointers, not the messages: both lists then refer to the same objects.
ListOfMessage::ListOfMessage(const ListOfMessage& other)
    : FX::FXObjectListOf<Message>(other), count(other.count), warningCount(other.warningCount), source(other.source) {}

ListOfMessage& ListOfMessage::operator=(const ListOfMessage& other) {
  FX::FXObjectList::operator=(other);
  count = other.count;
  warningCount = other.warningCount;
  source = other.source;
  return *this;
}

ListOfMessage::~ListOfMessage() {}

int ListOfMessage::append(ListOfMessage& other) {
  // The length is taken once, so appending a list to itself ends after its original entries. The
  // other list keeps its pointers too.
  const FX::FXint walked = other.no();
  for (FX::FXint i = 0; i < walked; i++) {
    FX::FXObjectList::append(other[i]);
    if (other[i]->level == Message::LEVEL_ERROR) count++;
    else if (other[i]->level == Message::LEVEL_WARNING) warningCount++;
  }
  return walked;
}

void ListOfMessage::append(Message* message) {
  if (!message) return;
  if (countsAsMessage(message->level)) count++;
  FX::FXObjectList::append(message);
}

void ListOfMessage::clear() {
  FX::FXObjectList::clear();
}

// The settings are read once here; a later change affects only lists made afterwards.
RewritingMessageList::RewritingMessageList(Tobrel* app)
    : dropped(splitFragments(app->settings->DropMessages->getValue())),
      warnings(splitFragments(app->settings->WarningMessages->getValue())),
      errors(splitFragments(app->settings->ErrorMessages->getValue())) {}

FX::FXArray<FX::FXString> RewritingMessageList::splitFragments(const FX::FXString& value) {
  FX::FXArray<FX::FXString> fragments;
  for (FXExt::FXStringIterator it(value, ',', 0); it.hasNext(); ++it) {
    FX::FXString fragment = it.get();
    // An empty fragment ends the reading, and whatever follows it is ignored.
    if (fragment.empty()) break;
    fragments.append(fragment);
  }
  return fragments;
}

// A fragment matches anywhere in the code, not just at its start: "12" matches both "A12" and
// "B120".
bool RewritingMessageList::containsAny(const FX::FXString& code, const FX::FXArray<FX::FXString>& fragments) {
  for (FX::FXint i = 0; i < fragments.no(); i++) {
    if (code.find(fragments[i]) >= 0) return true;
  }
  return false;
}

// Passes the messages one by one through the rewriting append, which deletes dropped ones, so the
// caller must not read them through the other list afterwards.
int RewritingMessageList::append(ListOfMessage& other) {
  FX::FXint walked = 0;
  for (; walked < other.no(); walked++) append(other[walked]);
  return walked;
}

// Dropping wins over the warning fragments, and those win over the error fragments: a code
// matching both of the latter becomes a warning.
void RewritingMessageList::append(Message* message) {
  if (!message) return;
  if (containsAny(message->code, dropped)) {
    delete message;
    return;
  }
  if (containsAny(message->code, warnings)) message->level = Message::LEVEL_WARNING;
  else if (containsAny(message->code, errors)) message->level = Message::LEVEL_ERROR;
  // The level must be final by now, since the plain append counts by it.
  ListOfMessage::append(message);
}

}
