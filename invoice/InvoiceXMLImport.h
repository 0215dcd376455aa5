#ifndef KORVANE_INVOICEXMLIMPORT_H
#define KORVANE_INVOICEXMLIMPORT_H

#include <fx.h>

namespace Korvane {

class Invoice;
class ListOfMessage;
class Tobrel;

// Imports the documents of an invoice XML file without a window or plug-ins:
// each document is bound to the database, checked and saved as one unit,
// so that a refused one leaves nothing behind.
class InvoiceXMLImport {
public:
  explicit InvoiceXMLImport(Tobrel* app);

  // 0 when every document of the file was saved, else 1; what went wrong is
  // in the report.
  int run(const FX::FXString& path);
  // A line for the whole file or for each document that was not saved, with
  // its position in the file and its messages.
  const FX::FXString& getReport() const { return report; }
  int getSavedCount() const { return saved; }

private:
  // Saves the document inside a savepoint of its own; false rolls it back.
  bool importDocument(Invoice* document, ListOfMessage& messages);
  void reportRefused(int position, Invoice* document, const ListOfMessage& messages);
  // Whether a statement met damage that the file's quick check confirms.
  bool isDamaged() const;
  FX::FXString damageText() const;

  Tobrel* app;
  FX::FXString report;
  int saved;
};

}

#endif
