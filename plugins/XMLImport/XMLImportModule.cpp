#include "XMLImportModule.h"

#include "AddressDownload.h"
#include "DBTransaction.h"
#include "Document.h"
#include "DocumentElement.h"
#include "ErrorListOfMessage.h"
#include "FXPortableSetting.h"
#include "FXPrompt.h"
#include "Invoice.h"
#include "Invoice1Parser.h"
#include "Partner.h"
#include "PartnerParser.h"
#include "PrintableInvoiceDialog.h"
#include "Tobrel.h"
#include "TobrelDatabase.h"
#include "TobrelSettings.h"
#include "TobrelWindow.h"
#include "WatchedFolder.h"
#include "XMLHelper.h"
#include "XMLImportContainer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace Korvane {
namespace Plugin {
namespace XMLImport {

namespace {

const char* const PRINT_CAPTION = N_("Számlák nyomtatása XML alapján");

// What a reader left behind: the documents and partners it made.
struct ReadDocuments {
  FX::FXObjectListOf<Invoice> invoices;
  FX::FXObjectListOf<Partner> partners;
  ~ReadDocuments() {
    for (FX::FXint i = 0; i < invoices.no(); i++) delete invoices[i];
    for (FX::FXint i = 0; i < partners.no(); i++) delete partners[i];
  }
};

void tell(TobrelWindow* window, const char* code, const FX::FXString& text) {
  if (window) window->sendMessage(nullptr, new Message(code, Message::LEVEL_ERROR, text, translate("XML beolvasás\n")));
}

// A regular file itself, not a link to one.
bool isOwnRegularFile(const FX::FXString& path) {
  struct stat info;
  return lstat(path.text(), &info) == 0 && S_ISREG(info.st_mode) && access(path.text(), R_OK) == 0;
}

// A file opened for one import: only a regular file, and no waiting on a
// FIFO's writer; without `followLinks` a link in the file's place is refused.
// Every reader reads this descriptor, so what was checked is what is read.
class OpenedFile {
public:
  OpenedFile(const FX::FXString& path, bool followLinks)
      : descriptor(open(path.text(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW))) {
    struct stat info;
    if (descriptor >= 0 && (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) ||
                            fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) != 0)) {
      close(descriptor);
      descriptor = -1;
    }
  }
  ~OpenedFile() {
    if (descriptor >= 0) close(descriptor);
  }
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;

  bool isOpen() const { return descriptor >= 0; }
  // The descriptor at the file's first byte.
  int fromStart() const { return lseek(descriptor, 0, SEEK_SET) == 0 ? descriptor : -1; }

private:
  int descriptor;
};

}

long XMLImportModule::downloadTimeoutSeconds = 120;
FX::FXlong XMLImportModule::downloadLimitBytes = 64ll << 20;

FXDEFMAP(XMLImportModule) XMLImportModuleMap[] = {
  FXMAPFUNC(FX::SEL_IO_READ, XMLImportModule::ID_FILE_CHANGE, XMLImportModule::onFileChange),
};

FXIMPLEMENT_ABSTRACT(XMLImportModule, ToolPlugin, XMLImportModuleMap, ARRAYNUMBER(XMLImportModuleMap))

XMLImportModule::XMLImportModule(XMLImportContainer* container) : ToolPlugin(container) {}

XMLImportContainer* XMLImportModule::owner() const { return static_cast<XMLImportContainer*>(container); }

long XMLImportModule::onMenuCommand(FX::FXObject*, FX::FXSelector, void*) {
  const FX::FXString location = owner()->location->getValue();
  FX::FXString path;
  FILEACTION action = LEAVE;
  if (location.empty()) {
    path = FX::FXFileDialog::getOpenFilename(container->mainWindow, translate("XML importálása"), FX::FXString::null,
                                             translate("XML fájlok (*.xml)"));
  } else if (location.find("://") > 0) {
    path = download(location);
    action = REMOVE;
  } else {
    path = location;
  }
  if (path.empty()) return 1;
  if (action != REMOVE && path.find('*') >= 0) {
    const FX::FXString folder = FX::FXPath::directory(path);
    const FX::FXString pattern = FX::FXPath::name(path);
    FX::FXString* names = nullptr;
    const FX::FXint found = FX::FXDir::listFiles(names, folder, pattern, FX::FXDir::NoDirs);
    std::sort(names, names + found, [](const FX::FXString& a, const FX::FXString& b) { return compare(a, b) < 0; });
    FX::FXString listing;
    for (FX::FXint i = 0; i < found; i++) listing += (i ? "\n  - " : "  - ") + names[i];
    const bool agreed = found > 0 && FXExt::FXPrompt::question(container->mainWindow, FX::MBOX_YES_NO,
                                                               translate("XML fájlok beolvasása"),
                                                               translate("Beolvassam az alábbi fájlokat?:\n%s"),
                                                               listing.text()) == FX::MBOX_CLICKED_YES;
    if (agreed) {
      for (FX::FXint i = 0; i < found; i++) openFile(FX::FXPath::absolute(folder, names[i]), LEAVE);
      FXExt::FXPrompt::information(container->mainWindow, FX::MBOX_OK, translate("A beolvasás megtörtént"), "%s",
                                   translate("A beolvasás megtörtént"));
    }
    delete[] names;
    return 1;
  }
  openFile(path, action);
  return 1;
}

FX::FXString XMLImportModule::download(const FX::FXString& address) {
  AddressDownload transfer(address, downloadTimeoutSeconds, downloadLimitBytes);
  if (transfer.fetch(container->mainWindow, translate("XML letöltése"), translate("Az XML fájl letöltése folyamatban...")))
    return transfer.path();
  FXExt::FXPrompt::error(container->mainWindow, FX::MBOX_OK, translate("XML letöltése"),
                         translate("Hiba történt a letöltés során: %s"), transfer.failure().text());
  return "";
}

long XMLImportModule::onFileChange(FX::FXObject*, FX::FXSelector, void* data) {
  std::unique_ptr<FX::FXString> path(static_cast<FX::FXString*>(data));
  if (!path) return 1;
  // A stamped name is a file read already, moved to it by its stamp.
  if (!WatchedFolder::matches(*path, owner()->location->getValue()) ||
      WatchedFolder::isStamped(FX::FXPath::name(*path)) || !isOwnRegularFile(*path))
    return 1;
  watchedFiles.push_back(*path);
  readWatched();
  return 1;
}

void XMLImportModule::readWatched() {
  if (importing) return;
  importing = true;
  while (!watchedFiles.empty()) {
    const FX::FXString path = watchedFiles.front();
    watchedFiles.pop_front();
    // Read already, when the same file was told twice.
    if (isOwnRegularFile(path)) openFile(path, STAMP);
  }
  importing = false;
}

void XMLImportModule::openFile(const FX::FXString& path, FILEACTION action) {
  // A watched file is the folder's own: a link put in its place is not followed.
  const OpenedFile file(path, action != STAMP);
  if (!file.isOpen()) {
    if (action == REMOVE) unlink(path.text());
    return;
  }
  FX::FXString rootName;
  FX::FXString nameSpace;
  getDocumentElement(file.fromStart(), rootName, nameSpace);
  bool complete = true;
  switch (importKindOf(rootName, nameSpace)) {
  case ImportKind::Invoices: complete = parseInvoice(path, file.fromStart()); break;
  case ImportKind::Partners: complete = parsePartners(path, file.fromStart()); break;
  case ImportKind::Nothing: break;
  }
  if (action == REMOVE) {
    unlink(path.text());
  } else if (action == STAMP && !complete) {
    // Not marked as read: it stays for the next reading.
    tell(container->mainWindow, "IXMLFILE_LEFT_UNREAD",
         FX::FXStringFormat(translate("A(z) %s fájl nem minden adata került mentésre, ezért a fájl beolvasatlanként a "
                                      "helyén marad.\n"),
                            path.text()));
  } else if (action == STAMP && WatchedFolder::stamp(path, FX::FXThread::time() / 1000000000).empty()) {
    tell(container->mainWindow, "IXMLRENAME_FAILED",
         FX::FXStringFormat(translate("A beolvasott fájl nem nevezhető át: %s\n"), path.text()));
  }
}

bool XMLImportModule::parsePartners(const FX::FXString& path, int descriptor) {
  TobrelDatabase* db = container->app->getDB();
  PartnerList partners;
  std::unique_ptr<PartnerListParser> parser(partners.getParser(container->app));
  // A partner whose look-up failed, in the reading or after, is not a new one.
  const unsigned long failuresBefore = db->failedStatements();
  bool read = false;
  try {
    read = XMLHelper::parseWithSAXFromDescriptor(descriptor, path.text(), parser.get());
  } catch (const XMLHelper::ParserException& e) {
    tell(container->mainWindow, "IXMLREAD_FAILED",
         FX::FXStringFormat(translate("A(z) %s fájl nem olvasható be, egyetlen partnere sem került mentésre: %s\n"),
                            path.text(), e.getMessage().c_str()));
  } catch (const std::bad_alloc&) {
  }
  if (!read || partners.no() == 0) return true;
  if (container->mainWindow) container->app->beginWaitCursor();
  std::unique_ptr<DBTransaction> unit(db->tx(""));
  bool stored = unit->isStarted();
  for (FX::FXint i = 0; stored && i < partners.no(); i++) {
    partners[i]->detectId(db);
    stored = partners[i]->store(db);
  }
  stored = stored && db->failedStatements() == failuresBefore && unit->commit();
  if (!stored && !unit->isRolledBack()) unit->rollback();
  if (container->mainWindow) container->app->endWaitCursor();
  if (!stored)
    tell(container->mainWindow, "IXMLPARTNER_SAVE_FAILED",
         FX::FXStringFormat(translate("A(z) %s fájl partnerei nem menthetők, egyik sem került mentésre.\n"), path.text()));
  return stored;
}

bool XMLImportModule::parseInvoice(const FX::FXString& path, int descriptor) {
  Tobrel* app = container->app;
  TobrelWindow* window = container->mainWindow;
  TobrelDatabase* db = app->getDB();
  const bool printing = owner()->printImmediately->getValue();
  // Without the main window there is no display to show the wait on.
  if (window) app->beginWaitCursor();
  std::unique_ptr<FX::FXProgressDialog> progress;
  if (window) {
    progress.reset(new FX::FXProgressDialog(window, translate("XML Importálás"), translate("XML beolvasása"),
                                            FX::PROGRESSDIALOG_NORMAL));
    progress->create();
    progress->show(FX::PLACEMENT_OWNER);
  }
  ReadDocuments read;
  FX::FXString failure;
  const unsigned long readingFailures = db->failedStatements();
  try {
    if (!parseInvoiceFromDescriptor(descriptor, path.text(), &read.invoices, &read.partners, app))
      failure = translate("a fájl nem jól formált XML");
  } catch (const XMLHelper::ParserException& e) {
    failure = e.getMessage().c_str();
  } catch (const std::bad_alloc&) {
    failure = translate("nincs elég memória a beolvasásához");
  }
  // The reader takes a look-up that failed for a missing row.
  const bool databaseFailed = failure.empty() && db->failedStatements() != readingFailures;
  if (databaseFailed) failure = translate("az adatbázis hibát jelzett a beolvasása közben");
  if (!failure.empty()) {
    // What the reader made of a broken file may be a document cut short: none of it is saved.
    tell(window, "IXMLREAD_FAILED",
         FX::FXStringFormat(translate("A(z) %s fájl nem olvasható be, egyetlen számlája sem került mentésre: %s\n"),
                            path.text(), failure.text()));
    if (window) app->endWaitCursor();
    return !databaseFailed;
  }
  const FX::FXint count = read.invoices.no();
  if (printing && count > 0 &&
      FXExt::FXPrompt::warning(window, FX::MBOX_OK_CANCEL, translate(PRINT_CAPTION),
                               translate("Kérem, figyeljen arra, hogy a nyomtatáshoz legalább %d db lapra lesz szükség!"),
                               app->settings->NrOfCopies->getValue() * count) != FX::MBOX_CLICKED_OK) {
    if (window) app->endWaitCursor();
    return true;
  }
  if (progress) progress->setTotal(count);

  // The partners the file names, in one unit.
  std::unique_ptr<DBTransaction> partnerUnit(db->tx(""));
  bool partnersStored = partnerUnit->isStarted();
  // A partner whose look-up failed is not a new one.
  const unsigned long partnerFailures = db->failedStatements();
  const int ownerId = app->settings->getOwnerId();
  for (FX::FXint i = 0; partnersStored && i < read.partners.no(); i++) {
    Partner* partner = read.partners[i];
    partner->detectId(db);
    bool conflicting = false;
    if (partner->getId() > 0) {
      Partner stored(partner->getId());
      stored.load(db);
      conflicting = !stored.bankaccount.empty() && stored.bankaccount != partner->bankaccount;
      partner->merge(&stored);
    } else {
      partner->load(db);
    }
    if (partner->getId() != ownerId && partner->vendor != 1 && !conflicting) partnersStored = partner->store(db);
  }
  partnersStored = partnersStored && db->failedStatements() == partnerFailures && partnerUnit->commit();
  if (!partnersStored && !partnerUnit->isRolledBack()) partnerUnit->rollback();
  partnerUnit.reset();
  if (!partnersStored) {
    // The invoices of the file name these partners: none of them goes on without them.
    tell(window, "IXMLPARTNER_SAVE_FAILED",
         FX::FXStringFormat(translate("A(z) %s fájl partnerei nem menthetők, a fájl számlái sem kerültek mentésre.\n"),
                            path.text()));
    if (window) app->endWaitCursor();
    return false;
  }

  bool allStored = true;
  int forEditing = 0;
  std::vector<int> toOpen;
  for (FX::FXint i = 0; i < count; i++) {
    Invoice* document = read.invoices[i];
    if (progress) {
      progress->setMessage(FX::FXStringFormat(translate("%d. számla beolvasása: %s"), i, document->buyer->name.text()));
      progress->increment(1);
      progress->repaint();
    }
    std::unique_ptr<DBTransaction> unit(db->tx(""));
    if (!unit->isStarted()) {
      allStored = false;
      tell(window, "IXMLSAVE_FAILED",
           FX::FXStringFormat(translate("A(z) %s fájl %d. számlája nem menthető.\n"), path.text(), i + 1));
      continue;
    }
    const unsigned long failuresBefore = db->failedStatements();
    ErrorListOfMessage errors;
    document->detectIds(db, errors, "IXML");
    for (FX::FXint k = 0; k < errors.no(); k++)
      if (window) window->sendMessage(nullptr, errors[k]);
      else delete errors[k];
    errors.clear();
    document->bindTranslator(app);
    if (document->problemCount > 0) {
      unit->rollback();
      // A matching that the database broke off is no fault of the file.
      if (db->failedStatements() != failuresBefore) {
        allStored = false;
        tellUnsaved(path, i, document);
      }
      continue;
    }
    document->checkInvoice(db, errors, "XML", document->status);
    const bool faultless = errors.no() == 0;
    for (FX::FXint k = 0; k < errors.no(); k++) delete errors[k];
    errors.clear();
    // A check that could not read its rows is no check: the invoice is not kept for editing either.
    if (db->failedStatements() != failuresBefore) {
      unit->rollback();
      allStored = false;
      tellUnsaved(path, i, document);
      continue;
    }
    const bool issue = faultless && printing;
    if (issue) document->setStatus(Invoice::getStatus4Save(document->status));
    if (!document->store(db) || !unit->commit()) {
      if (!unit->isRolledBack()) unit->rollback();
      allStored = false;
      tellUnsaved(path, i, document);
      continue;
    }
    unit.reset();
    if (issue) {
      document->copies = app->settings->NrOfCopies->getValue();
      document->origin = 1;
      if (window) {
        PrintableInvoiceDialog dialog(window);
        dialog.setInvoice(document);
        dialog.create();
        Printing::CopyData::release(dialog.printDocument());
        dialog.executeScript();
      }
    } else {
      forEditing++;
      if (count < EDITOR_LIMIT) toOpen.push_back(document->getId());
    }
  }
  if (window) app->endWaitCursor();
  if (progress) progress->hide();
  progress.reset();
  for (int id : toOpen)
    if (window) window->handle(window, FXSEL(FX::SEL_COMMAND, TobrelWindow::ID_SHOW_INVOICE), reinterpret_cast<void*>(FX::FXival(id)));
  if (forEditing > EDITOR_LIMIT)
    FXExt::FXPrompt::warning(window, FX::MBOX_OK, translate(PRINT_CAPTION),
                             translate("A megnyitandó ablakok száma több (%d), több mint a felhasználó által kezelhető "
                                       "(%d), ezeket a számlákat a \"Nyitott számlák\" között találja meg!"),
                             forEditing, EDITOR_LIMIT);
  return allStored;
}

void XMLImportModule::tellUnsaved(const FX::FXString& path, FX::FXint index, Invoice* document) {
  tell(container->mainWindow, "IXMLSAVE_FAILED",
       FX::FXStringFormat(translate("A(z) %s fájl %d. számlája nem menthető: %s\n"), path.text(), index + 1,
                          document->getInvoiceLabel().text()));
}

}
}
}
