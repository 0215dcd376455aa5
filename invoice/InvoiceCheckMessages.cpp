/*
 * Builds the messages of a document's checks and puts them on the caller's list. Texts are filled
 * in directly where the placeholders allow it and by FXStringFormat otherwise. A label comes from
 * the nearest SameLabel on this thread for the same document, or else is made once and kept by the
 * object. The adding methods share one last step, which counts the problem and then hands the
 * message over.
 */
#include "InvoiceCheckMessages.h"

#include "Invoice.h"
#include "ListOfMessage.h"

#include <cstring>
#include <string>

namespace Korvane {

namespace {

// The text with each "%" and `conversion` taken in turn by the values and
// "%%" by "%"; false at any other conversion, or one too many.
bool fillIn(const char* text, char conversion, std::initializer_list<const char*> values, std::string& made) {
  const char* const* value = values.begin();
  const char* rest = text;
  // With 's' and the value "x", "A %s, 5%%" becomes "A x, 5%". Values left over at the end are
  // ignored.
  for (const char* mark = strchr(rest, '%'); mark; mark = strchr(rest, '%')) {
    made.append(rest, size_t(mark - rest));
    // A lone "%" at the end has the terminator as mark[1] and returns false, so the step of two
    // never passes the end of the text.
    if (mark[1] == '%') made.push_back('%');
    else if (mark[1] == conversion && value != values.end()) made.append(*value++);
    else return false;
    rest = mark + 2;
  }
  made.append(rest);
  return true;
}

// The innermost label kept by this thread's checks.
thread_local const InvoiceCheckMessages::SameLabel* keptLabel = nullptr;

}

InvoiceCheckMessages::SameLabel::SameLabel(Invoice* document)
    : document(document), made(document->getInvoiceLabel()), outer(keptLabel) {
  // Labels form a stack through `outer`, so they must end in the reverse order of their start, on
  // the same thread.
  keptLabel = this;
}

InvoiceCheckMessages::SameLabel::~SameLabel() { keptLabel = outer; }

InvoiceCheckMessages::InvoiceCheckMessages(Invoice* document, ListOfMessage& list, const FX::FXString& prefix)
    : document(document), list(list), prefix(prefix) {}

const FX::FXString& InvoiceCheckMessages::label() const {
  // The search goes outward, so a label kept for another document in between is passed over.
  for (const SameLabel* kept = keptLabel; kept; kept = kept->outer) {
    if (kept->document == document) return kept->made;
  }
  // The flag, not the text, tells whether the label was made, so even an empty label is made only
  // once.
  if (!labelled) documentLabel = document->getInvoiceLabel();
  labelled = true;
  return documentLabel;
}

FX::FXString InvoiceCheckMessages::filled(const char* text, std::initializer_list<const char*> values) {
  std::string made;
  if (fillIn(text, 's', values, made)) return FX::FXString(made.data(), FX::FXint(made.size()));
  // The partly filled `made` is dropped here. Missing values become "", and a fourth or later
  // value is not passed on.
  const char* const* value = values.begin();
  const char* const first = value != values.end() ? *value++ : "";
  const char* const second = value != values.end() ? *value++ : "";
  const char* const third = value != values.end() ? *value : "";
  return FX::FXStringFormat(text, first, second, third);
}

FX::FXString InvoiceCheckMessages::filled(const char* text, int number) {
  std::string made;
  // Kept in a named string because fillIn receives only a pointer to its characters.
  const std::string written = std::to_string(number);
  if (fillIn(text, 'd', {written.c_str()}, made)) return FX::FXString(made.data(), FX::FXint(made.size()));
  return FX::FXStringFormat(text, number);
}

FX::FXString InvoiceCheckMessages::located(const char* area) const {
  const size_t length = strlen(area);
  // The length test keeps the pointer from going before the start of an area shorter than two
  // characters.
  if (length >= 2 && strcmp(area + length - 2, "%s") == 0) return filled(area, {label().text()});
  FX::FXString text(area);
  return text.append(label());
}

void InvoiceCheckMessages::add(const FX::FXString& code, FX::FXuint level, bool counted, const FX::FXString& text,
                               const FX::FXString& location) {
  append(new Message(prefix + code, level, text, location), counted);
}

void InvoiceCheckMessages::addForRow(const FX::FXString& code, FX::FXuint level, bool counted, int row,
                                     const FX::FXString& text, const FX::FXString& location) {
  Message* message = new Message(prefix + code, level, text, location);
  message->setIntData(row);
  append(message, counted);
}

void InvoiceCheckMessages::addWithRepairValue(const FX::FXString& code, FX::FXuint level, bool counted,
                                              const FX::FXString& text, const FX::FXString& location,
                                              const FX::FXString& repairValue) {
  Message* message = new Message(prefix + code, level, text, location);
  message->setTextData(repairValue);
  append(message, counted);
}

void InvoiceCheckMessages::append(Message* message, bool counted) {
  // Only the counter separates counted messages from others; the level plays no part in it.
  if (counted) document->problemCount++;
  list.append(message);
}

}
