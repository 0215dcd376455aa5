#ifndef KORVANE_DOCUMENTNOTES_H
#define KORVANE_DOCUMENTNOTES_H

#include <fx.h>

namespace Korvane {

class Invoice;

// The texts the editor writes into a document when it opens it: the
// reference of the kinds that the database does not number, and the notes
// of the comment about the base document and the documents made from it.
namespace DocumentNotes {

// The reference of a document of the editor's kinds in `year`; other kinds
// get a provisional one while new and keep theirs otherwise.
void setInvoiceReference(Invoice& document, int year);
// Puts the notes into the comment; answers the note naming the base
// document (empty for kinds that have none).
FX::FXString setInvoiceComment(Invoice& document);

}

}

#endif
