/*
 * Reads an invoice XML file and stores the documents that pass their checks, under one transaction
 * for the file and a savepoint for each document. run first settles that the open database holds
 * the books or can be made to, then has the file parsed, passes the documents to importDocument
 * one by one and commits at the end. A refused document loses only its own savepoint, while a
 * reading failure, confirmed damage or a failed commit ends the run with a saved count of 0.
 */
#include "InvoiceXMLImport.h"

#include "DBTransaction.h"
#include "DatabasePreparation.h"
#include "Invoice.h"
#include "Invoice1Parser.h"
#include "ListOfMessage.h"
#include "Partner.h"
#include "Tobrel.h"
#include "TobrelDatabase.h"
#include "TobrelSettings.h"
#include "XMLHelper.h"

#include <libintl.h>

#include <memory>
#include <new>

namespace Korvane {

namespace {

const char* const PREFIX = "XML";

// Damage that a statement met is reported once, by the import.
class QuietOnDamage {
public:
  // Holds the quiet mode for a scope, so that every early return of run ends it. The destructor
  // sets false whatever was set before, so these scopes must not be nested.
  explicit QuietOnDamage(TobrelDatabase* db) : db(db) { db->setQuietOnDamage(true); }
  ~QuietOnDamage() { db->setQuietOnDamage(false); }
  QuietOnDamage(const QuietOnDamage&) = delete;
  QuietOnDamage& operator=(const QuietOnDamage&) = delete;

private:
  TobrelDatabase* db;
};

void saveFailed(ListOfMessage& messages, const char* text) {
  messages.append(new Message(FX::FXString(PREFIX) + "SAVE_FAILED", Message::LEVEL_ERROR, text,
                              gettext("Importált számla\n")));
}

// A partner that the file asks to store and that the catalogue does not hold yet.
bool storeRequestedPartner(Invoice* document, TobrelDatabase* db, ListOfMessage& messages) {
  if (!document->saveAll && !document->savePartners) return true;
  Partner* partner = document->ownerIsSeller ? document->buyer : document->seller;
  if (partner->getId() > 0) return true;
  partner->save(db);
  // The save is judged by its effect: the partner must now have an id, and exactly one row must
  // carry it.
  if (partner->getId() > 0 && partner->countPartnerWithId(partner->getId(), db) == 1) return true;
  saveFailed(messages, gettext("Az importált számla partnere nem menthető!\n"));
  return false;
}

}

InvoiceXMLImport::InvoiceXMLImport(Tobrel* app) : app(app), saved(0) {}

int InvoiceXMLImport::run(const FX::FXString& path) {
  report.clear();
  saved = 0;
  const char* const opening = gettext("Hiba a (%s) számla-xml megnyitása során: %s.\n");
  if (!app->getDB()) {
    report.format(opening, path.text(), gettext("nincs megnyitott adatbázis"));
    return 1;
  }
  DatabasePreparation preparation(app);
  FX::FXString damage;
  if (!preparation.isReadable(damage)) {
    report = app->settings->unusableDatabaseText(damage);
    return 1;
  }
  const char* const refusal = gettext("Az importált számlák mentését az adatbázis elutasította, egyik sem került mentésre.\n");
  // Books that could not be looked at are not missing ones.
  const unsigned long failuresBefore = app->getDB()->failedStatements();
  const bool books = app->getDB()->queryInt("select count(*) from sqlite_master where type='table' and name='t_invoice';", true, 0) != 0;
  const bool tables = !books && app->getDB()->queryInt("select count(*) from sqlite_master where type='table';", true, 0) > 0;
  // A count that failed reads as 0, like that of an empty file, which prepare would then set up as
  // new books; the failure counter tells the two apart.
  if (app->getDB()->failedStatements() != failuresBefore) {
    report = refusal;
    return 1;
  }
  // Tables without t_invoice still pass when t_settings holds a DBVersion value.
  if (!books) {
    // Only a new, empty file is made into the books; tables of something else are left alone.
    if (tables && app->getDB()->query("select value from t_settings where name='DBVersion'", false).empty()) {
      report = app->settings->unusableDatabaseText(gettext("a fájl táblái nem a program adatbázisáé"));
      return 1;
    }
    if (!preparation.prepare()) {
      report = preparation.failure();
      return 1;
    }
  }
  TobrelDatabase* db = app->getDB();
  QuietOnDamage quiet(db);
  // Each document's savepoint keeps its statement journal in memory rather
  // than in a temporary file; the transaction's own journal stays on disk.
  if (db->execute(nullptr, "PRAGMA temp_store=MEMORY;", false) != 0) {
    report = refusal;
    return 1;
  }
  // One transaction for the file, from the reading on, whose look-ups then
  // take no lock of their own; one savepoint in it for each document.
  std::unique_ptr<DBTransaction> whole(db->tx(""));
  if (!whole->isStarted()) {
    report = refusal;
    return 1;
  }

  FX::FXObjectListOf<Invoice> documents;
  FX::FXObjectListOf<Partner> partners;
  FX::FXString failure;
  const unsigned long readingFailures = db->failedStatements();
  if (!FX::FXStat::isFile(path) || !FX::FXStat::isReadable(path)) {
    failure = gettext("a fájl nem olvasható");
  } else {
    try {
      FX::FXString problem;
      if (!parseInvoiceFromFile(path.text(), &documents, &partners, app, &problem, true)) {
        failure = gettext("a fájl nem jól formált XML");
        if (!problem.empty()) failure.append(" (" + problem + ")");
      }
    } catch (const XMLHelper::ParserException& e) {
      failure = e.getMessage().c_str();
    } catch (const std::bad_alloc&) {
      failure = gettext("nincs elég memória a beolvasásához");
    }
  }
  // The reader takes a look-up that failed for a missing row.
  if (failure.empty() && !isDamaged() && db->failedStatements() != readingFailures)
    failure = gettext("az adatbázis hibát jelzett a beolvasása közben");
  // The list may already hold documents read before the failure; they are deleted here because the
  // loop below is not reached.
  if (!failure.empty() || isDamaged()) {
    whole->rollback();
    for (FX::FXint i = 0; i < documents.no(); i++) delete documents[i];
    if (failure.empty()) report = damageText();
    else report.format(opening, path.text(), failure.text());
    return 1;
  }
  if (documents.no() == 0) {
    whole->rollback();
    report.format(gettext("A(z) (%s) számla-xml egyetlen számlát sem tartalmaz.\n"), path.text());
    return 1;
  }

  int refused = 0;
  bool damaged = false;
  for (FX::FXint i = 0; i < documents.no(); i++) {
    ListOfMessage messages;
    // When a document fails, isDamaged decides why: confirmed damage ends the import, anything
    // else is that document's own refusal. After damage the remaining passes only free their
    // documents.
    if (!damaged && importDocument(documents[i], messages)) {
      saved++;
    } else if (!damaged && !(damaged = isDamaged())) {
      refused++;
      reportRefused(i + 1, documents[i], messages);
    }
    for (FX::FXint k = 0; k < messages.no(); k++) delete messages[k];
    delete documents[i];
  }
  if (damaged) {
    whole->rollback();
    report = damageText();
    saved = 0;
    return 1;
  }
  if (!whole->commit()) {
    report.append(refusal);
    saved = 0;
    return 1;
  }
  // With three documents of which the second is refused, two are committed, saved is 2 and the
  // result is still 1.
  return refused > 0 ? 1 : 0;
}

// quick_check goes through the whole database, so it runs only once a statement has flagged
// damage; its answer for an intact file is "ok".
bool InvoiceXMLImport::isDamaged() const {
  TobrelDatabase* db = app->getDB();
  return db->sawDamage() && db->query("PRAGMA quick_check", false) != "ok";
}

FX::FXString InvoiceXMLImport::damageText() const {
  return app->settings->unusableDatabaseText("database disk image is malformed");
}

bool InvoiceXMLImport::importDocument(Invoice* document, ListOfMessage& messages) {
  TobrelDatabase* db = app->getDB();
  std::unique_ptr<DBTransaction> unit(db->tx("invoice_import"));
  if (!unit->isStarted()) {
    saveFailed(messages, gettext("Az importált számla nem menthető!\n"));
    return false;
  }
  // Each step runs only while problemCount is 0, so a document whose ids were not settled is
  // neither checked nor stored.
  document->detectIds(db, messages, PREFIX);
  if (document->problemCount == 0) document->checkInvoice(db, messages, PREFIX, document->status);
  bool stored = false;
  if (document->problemCount == 0) {
    document->bindTranslator(app);
    // The partner goes first and inside the same savepoint, so one saved for an invoice that then
    // fails is rolled back with it.
    stored = storeRequestedPartner(document, db, messages);
    if (stored && !document->store(db)) {
      saveFailed(messages, gettext("Az importált számla nem menthető!\n"));
      stored = false;
    }
  }
  if (stored && unit->commit()) return true;
  if (stored) saveFailed(messages, gettext("Az importált számla nem menthető!\n"));
  if (!unit->isRolledBack()) unit->rollback();
  return false;
}

void InvoiceXMLImport::reportRefused(int position, Invoice* document, const ListOfMessage& messages) {
  report.append(FX::FXStringFormat(gettext("A(z) %d. számla nem került mentésre: %s\n"), position,
                                   document->getInvoiceLabel().text()));
  for (FX::FXint i = 0; i < messages.no(); i++) {
    FX::FXString text = messages[i]->text;
    // Trimmed before the indenting, or the closing line break would leave a line of blanks:
    // "a\nb\n" becomes "a\n    b".
    text.trimEnd();
    text.substitute("\n", "\n    ");
    report.append(FX::FXStringFormat("  %s: %s\n", messages[i]->code.text(), text.text()));
  }
}

}
