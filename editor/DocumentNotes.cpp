/*
 * Composes the reference number and the comment notes of a document from its status, its id and
 * its base document. setInvoiceReference() overwrites the reference directly. setInvoiceComment()
 * works on a copy of the comment, adding sentences about follow-up documents at the end and the
 * note on the base document at the front, then stores the copy.
 */
#include "DocumentNotes.h"

#include "Invoice.h"

#include <libintl.h>

namespace Korvane {
namespace DocumentNotes {

namespace {

// The kind prefix of a reference; null for the kinds the database numbers.
const char* prefixOf(int status) {
  switch (status) {
    case Invoice::OPEN_INCOMING: return "BS:";
    case Invoice::OPEN_INCOMING_DELIVERY: return "BL:";
    case Invoice::OPEN_OFFER: return "AJ:";
    case Invoice::OPEN_PROFORMA: return "PF:";
    case Invoice::OPEN_ADVANCE_REQUEST: return "EB:";
    case Invoice::OPEN_DELIVERY: return "SL:";
    case Invoice::OPEN_ORDER: return "MR:";
    case Invoice::OPEN_ORDER_CONFIRMATION: return "MV:";
    case Invoice::OPEN_OWN_USE: return "SC:";
    default: return nullptr;
  }
}

// An empty part is contained in every text.
bool contains(const FX::FXString& text, const FX::FXString& part) {
  return part.empty() || text.find(part) >= 0;
}

void append(FX::FXString& text, const char* sentence) {
  if (!text.empty()) text.append(' ');
  text.append(sentence);
}

void prepend(FX::FXString& text, const FX::FXString& note) {
  text = text.empty() ? note : note + " " + text;
}

}

void setInvoiceReference(Invoice& document, int year) {
  const int id = document.getId();
  if (const char* prefix = prefixOf(document.status)) {
    // With an untranslated prefix, offer 42 of 2024 becomes "AJ:2024/00000042". The padding is a
    // minimum width, so a longer id is not cut.
    document.reference = FX::FXStringFormat("%s%04d/%08d", document.tr(prefix, nullptr), year, id);
  } else if (document.status == Invoice::PRODUCT_ISSUE) {
    document.reference = FX::FXStringFormat("%04d/%08d", year, id);
  } else if (document.isNew) {
    document.reference = FX::FXStringFormat("%s%04d/%08d", document.provisionalPrefix().text(), year, id);
  }
}

FX::FXString setInvoiceComment(Invoice& document) {
  FX::FXString comment = document.comment;
  // A correction that has itself been cancelled by a storno is not mentioned.
  if (document.correctionCount > 0 && !document.correctionHasStorno)
    append(comment, gettext("A számlához helyesbítő számla készült."));
  if (document.stornoCount > 0) append(comment, gettext("A számlához sztornó számla készült."));

  const FX::FXString& base = document.baseReference;
  const FX::FXString bracketed = "[" + base + "] ";
  FX::FXString note;
  switch (document.status) {
    case Invoice::OPEN_INVOICE: case Invoice::OPEN_ADVANCE: case Invoice::OPEN_INCOMING:
    case Invoice::OPEN_ORDER_CONFIRMATION:
      if (base.empty()) break;
      note = bracketed + document.tr("sorszámú ", nullptr) + Invoice::getStatusName(Invoice::STATUS_TYPE(document.baseStatus)) +
             document.tr(" alapján készült.", nullptr);
      // An invoice made from another invoice still returns its note but leaves the comment alone.
      // For the other pairs, a comment that already names the base reference is not given the note
      // again.
      if ((document.status != Invoice::OPEN_INVOICE || document.baseStatus != Invoice::INVOICE) &&
          !contains(comment, base))
        prepend(comment, note);
      break;
    case Invoice::OPEN_STORNO: case Invoice::OPEN_CORRECTION: {
      const FX::FXString phrase = document.tr(
          document.status == Invoice::OPEN_STORNO ? "sorszámú számla sztornózása." : "sorszámú számla helyesbítése.",
          nullptr);
      note = bracketed + phrase;
      // Naming the base reference is enough when the base is a stored document. Without one (id
      // below 1) the comment must also contain the phrase itself, otherwise the note is added.
      if (!contains(comment, base) || (document.baseInvoiceId < 1 && !contains(comment, phrase))) prepend(comment, note);
      break;
    }
    default: break;
  }
  if (!comment.empty()) document.comment = comment;
  // The note is returned even when the comment did not take it.
  return note;
}

}
}
