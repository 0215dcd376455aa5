/*
 * Checks two texts derived for a document: its reference and its comment. Tables of cases fill a
 * bare Invoice, with no database or window behind it, call one function and compare the field it
 * rewrote in place. The status numbers decide the outcome, so a row reads as a kind of document
 * plus, for comments, the kind, id and reference of its base.
 */
#include "DocumentNotes.h"
#include "Invoice.h"
#include "InvoiceTestSupport.h"

#include <gtest/gtest.h>

using Korvane::Invoice;
using KorvaneTest::str;
namespace Notes = Korvane::DocumentNotes;

namespace {

// A final number joins a prefix chosen by status, the year passed in and the id padded to eight
// digits: id 12 and 2024 give "BS:2024/00000012" for 201. Status 801 gets the same number without
// a prefix.
TEST(DocumentNotesTest, KindsOfTheEditorGetTheirReferenceOthersAProvisionalOne) {
  struct Case { int status; bool isNew; const char* expected; };
  const Case cases[] = {
    {201, false, "BS:2024/00000012"}, {202, false, "BL:2024/00000012"}, {301, true, "AJ:2024/00000012"},
    {302, false, "PF:2024/00000012"}, {303, false, "EB:2024/00000012"}, {401, false, "SL:2024/00000012"},
    {501, false, "MR:2024/00000012"}, {502, false, "MV:2024/00000012"}, {601, false, "SC:2024/00000012"},
    {801, true, "2024/00000012"}, {801, false, "2024/00000012"},
    {101, true, "Előzetes-2024/00000012"}, {102, true, "Előzetes-2024/00000012"}, {104, true, "Előzetes-2024/00000012"},
    {101, false, "2023/000099"}, {151, false, "2023/000099"}, {351, false, "2023/000099"}, {451, false, "2023/000099"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    Invoice document(12);
    document.status = Invoice::STATUS_TYPE(c.status);
    document.isNew = c.isNew;
    // The field is filled beforehand so that the last four rows can show a document being left
    // alone: 101 gets a provisional reference only while isNew is true.
    document.reference = "2023/000099";
    Notes::setInvoiceReference(document, 2024);
    EXPECT_EQ(c.expected, str(document.reference));
  }
}

struct CommentCase {
  const char* what;
  int status;
  int baseStatus;
  int baseId;
  const char* baseReference;
  int corrections;
  bool correctionStornoed;
  int stornos;
  const char* comment;
  const char* expected;
};

// The note about the base goes before the user's text, the sentences about corrections and stornos
// after it. Nothing is added twice: the second row feeds in the first row's result, and a comment
// that already contains 2024/000123 gets no note. With one correction, itself stornoed, and one
// storno, only the storno sentence appears.
TEST(DocumentNotesTest, TheCommentNamesTheBaseDocumentAndTheDocumentsMadeFromIt) {
  const CommentCase cases[] = {
    {"invoice from a pro forma", 101, 352, 7, "PF:2024/00000007", 0, false, 0, "Köszönjük",
     "[PF:2024/00000007] sorszámú Rögzített pro forma alapján készült. Köszönjük"},
    {"opened again", 101, 352, 7, "PF:2024/00000007", 0, false, 0,
     "[PF:2024/00000007] sorszámú Rögzített pro forma alapján készült. Köszönjük",
     "[PF:2024/00000007] sorszámú Rögzített pro forma alapján készült. Köszönjük"},
    {"copy of an issued invoice", 101, 151, 7, "2024/000005", 0, false, 0, "", ""},
    {"storno of an invoice", 102, 151, 5, "2024/000123", 0, false, 0, "", "[2024/000123] sorszámú számla sztornózása."},
    {"correction of an invoice", 103, 151, 5, "2024/000123", 0, false, 0, "Hibás ár",
     "[2024/000123] sorszámú számla helyesbítése. Hibás ár"},
    {"storno that names its base", 102, 151, 5, "2024/000123", 0, false, 0, "Lásd 2024/000123", "Lásd 2024/000123"},
    {"advance invoice of a request", 104, 353, 9, "EB:2024/00000009", 0, false, 0, "",
     "[EB:2024/00000009] sorszámú Rögzített előlegbekérő alapján készült."},
    {"incoming invoice of an order", 201, 551, 9, "MR:2024/00000009", 0, false, 0, "x",
     "[MR:2024/00000009] sorszámú Rögzített megrendelés alapján készült. x"},
    {"order confirmation of an order", 502, 551, 9, "MR:2024/00000009", 0, false, 0, "", 
     "[MR:2024/00000009] sorszámú Rögzített megrendelés alapján készült."},
    {"offer from an offer", 301, 351, 9, "AJ:2024/00000009", 0, false, 0, "", ""},
    {"issued invoice with a storno", 151, 0, -1, "", 0, false, 1, "Köszönjük",
     "Köszönjük A számlához sztornó számla készült."},
    {"storno only", 151, 0, -1, "", 0, false, 1, "", "A számlához sztornó számla készült."},
    {"correction", 151, 0, -1, "", 1, false, 0, "", "A számlához helyesbítő számla készült."},
    {"stornoed correction", 151, 0, -1, "", 1, true, 1, "", "A számlához sztornó számla készült."},
    {"both", 151, 0, -1, "", 2, false, 1, "",
     "A számlához helyesbítő számla készült. A számlához sztornó számla készült."},
  };
  for (const CommentCase& c : cases) {
    SCOPED_TRACE(c.what);
    Invoice document(12);
    document.status = Invoice::STATUS_TYPE(c.status);
    document.baseStatus = c.baseStatus;
    document.baseInvoiceId = c.baseId;
    document.baseReference = c.baseReference;
    document.correctionCount = c.corrections;
    document.correctionHasStorno = c.correctionStornoed;
    document.stornoCount = c.stornos;
    document.comment = c.comment;
    Notes::setInvoiceComment(document);
    EXPECT_EQ(c.expected, str(document.comment));
  }
}

TEST(DocumentNotesTest, TheBaseNoteIsAnsweredForTheOkFlow) {
  Invoice document(12);
  document.status = Invoice::OPEN_INVOICE;
  document.baseStatus = 352;
  document.baseInvoiceId = 7;
  document.baseReference = "PF:2024/00000007";
  document.comment = "PF:2024/00000007 szerint";
  // The note is still built and returned when the comment already names the base; only its
  // insertion into the comment is held back.
  EXPECT_EQ("[PF:2024/00000007] sorszámú Rögzített pro forma alapján készült.",
            str(Notes::setInvoiceComment(document)));
  EXPECT_EQ("PF:2024/00000007 szerint", str(document.comment));
  // The same base gives an offer no note, so the returned text is empty.
  document.status = Invoice::OPEN_OFFER;
  EXPECT_EQ("", str(Notes::setInvoiceComment(document)));
}

}
