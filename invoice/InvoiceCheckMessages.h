#ifndef KORVANE_INVOICECHECKMESSAGES_H
#define KORVANE_INVOICECHECKMESSAGES_H

#include <fx.h>

#include <initializer_list>

namespace Korvane {

class Invoice;
class ListOfMessage;
class Message;

// Appends the findings of one document's checks to the caller's list: the
// code is the caller's prefix followed by the check's code, and every
// counted message raises the document's problem counter.
class InvoiceCheckMessages {
public:
  InvoiceCheckMessages(Invoice* document, ListOfMessage& list, const FX::FXString& prefix);
  InvoiceCheckMessages(const InvoiceCheckMessages&) = delete;
  InvoiceCheckMessages& operator=(const InvoiceCheckMessages&) = delete;

  // While one lives, the messages about its document carry the label made
  // at its start: for checks that change nothing the label is made of.
  class SameLabel {
  public:
    explicit SameLabel(Invoice* document);
    ~SameLabel();
    SameLabel(const SameLabel&) = delete;
    SameLabel& operator=(const SameLabel&) = delete;

    const FX::FXString& label() const { return made; }

  private:
    friend class InvoiceCheckMessages;
    const Invoice* const document;
    const FX::FXString made;
    const SameLabel* const outer;
  };

  // Made when first asked for: most checks add nothing.
  const FX::FXString& label() const;
  // The text with each "%s" taken in turn by the values and "%%" by "%", as
  // FXStringFormat makes it; a text with any other conversion is left to
  // FXStringFormat itself.
  static FX::FXString filled(const char* text, std::initializer_list<const char*> values);
  // The same with the number for "%d".
  static FX::FXString filled(const char* text, int number);

  // A translated area with the document's label: an area that ends in "%s"
  // takes the label there, any other is followed by it.
  FX::FXString located(const char* area) const;

  void add(const FX::FXString& code, FX::FXuint level, bool counted, const FX::FXString& text,
           const FX::FXString& location);
  // A message about the line at `row`, which the message carries.
  void addForRow(const FX::FXString& code, FX::FXuint level, bool counted, int row, const FX::FXString& text,
                 const FX::FXString& location);
  // A message that carries the value a repair restores.
  void addWithRepairValue(const FX::FXString& code, FX::FXuint level, bool counted, const FX::FXString& text,
                          const FX::FXString& location, const FX::FXString& repairValue);

private:
  // The list may drop the message at once: it is complete before it goes in.
  void append(Message* message, bool counted);

  Invoice* document;
  ListOfMessage& list;
  FX::FXString prefix;
  mutable bool labelled = false;
  mutable FX::FXString documentLabel;
};

}

#endif
