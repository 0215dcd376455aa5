/*
 * Answers requests that a server thread receives over TCP, doing the work on the GUI thread. start
 * creates the hand-over and the thread; a request then arrives at onDataReceived, which lets
 * answer pick the kind of work, sets the answered flag and wakes the waiting thread. An invoice is
 * parsed, matched, checked and stored in one unit, and returns as XML with printed copies or as a
 * list of messages. The request object belongs to the server thread, so nothing here may keep it.
 */
#include "SocketIntegrationContainer.h"

#include "DBTransaction.h"
#include "Document.h"
#include "ErrorListOfMessage.h"
#include "FXGUIHandOver.h"
#include "FXPortableSetting.h"
#include "Generator.h"
#include "Invoice.h"
#include "Invoice1Parser.h"
#include "InvoiceXML.h"
#include "MNBThread.h"
#include "Partner.h"
#include "PluginSettingsDialogBox.h"
#include "PrintableInvoiceDialog.h"
#include "SocketIntegrationData.h"
#include "SocketIntegrationIcons.h"
#include "SocketServerThread.h"
#include "Tobrel.h"
#include "TobrelDatabase.h"
#include "TobrelSettings.h"
#include "TobrelWindow.h"
#include "XMLHelper.h"

#include <ctime>
#include <libintl.h>
#include <memory>
#include <new>

namespace Korvane {
namespace Plugin {
namespace SocketIntegration {

namespace {

const char* const SECTION = "SocketIntegration";
// Starts the message codes, as in SOCKET_SAVE_FAILED; the matching and the checks are given it
// too.
const char* const PREFIX = "SOCKET_";
const char* const XML_HEAD = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Eight digits, a dash and six digits of local time: 15 characters and the terminator, well within
// the 32 bytes.
FX::FXString timestamp() {
  const time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  char text[32];
  strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Copies by length, so a zero byte inside the text would not cut it short.
std::string bytes(const FX::FXString& text) { return std::string(text.text(), size_t(text.length())); }

// The "Messages" part of the errors; each message is deleted once written.
SocketIntegrationMessagePart* messagesPart(ListOfMessage& messages, const FX::FXString& stamp) {
  FX::FXString body = FX::FXString(XML_HEAD) + "<MessageList>\n";
  for (FX::FXint i = 0; i < messages.no(); i++) {
    Message* message = messages[i];
    // Any level other than LEVEL_ERROR is written as a warning.
    const FX::FXString level = message->level == Message::LEVEL_ERROR ? "ERROR" : "WARNING";
    body += XMLWriter::getXMLNode("Message", 1, 3, "errorLevel", level.text(), "errorCode", message->code.text(),
                                  "errorMessage", message->text.text());
    delete message;
  }
  // The messages are deleted above, so the list must drop its pointers to them.
  messages.clear();
  body += "</MessageList>\n";
  return new SocketIntegrationMessagePart(
      FX::FXStringFormat("text/xml; encoding=\"utf-8\" name=\"Messages.xml\"\nContent-Disposition: inline; "
                         "filename=\"Messages-%s.xml\"",
                         stamp.text()),
      "Messages", bytes(body));
}

// Owns what the parser creates: the destructor frees it on each way out of answerInvoice, early
// returns and exceptions included.
struct ReadDocuments {
  FX::FXObjectListOf<Invoice> invoices;
  FX::FXObjectListOf<Partner> partners;
  ~ReadDocuments() {
    for (FX::FXint i = 0; i < invoices.no(); i++) delete invoices[i];
    for (FX::FXint i = 0; i < partners.no(); i++) delete partners[i];
  }
};

}

// The server thread posts exactly this pair of type and id.
FXDEFMAP(SocketIntegrationContainer) SocketIntegrationContainerMap[] = {
  FXMAPFUNC(FX::SEL_IO_READ, SocketIntegrationContainer::ID_REQUEST, SocketIntegrationContainer::onDataReceived),
};

FXIMPLEMENT_ABSTRACT(SocketIntegrationContainer, IconPluginContainer, SocketIntegrationContainerMap,
                     ARRAYNUMBER(SocketIntegrationContainerMap))

SocketIntegrationContainer::SocketIntegrationContainer(Tobrel* app)
    : IconPluginContainer(app, "SocketIntegration", "Socket alapú integrációs felület", "2010.11.02",
                          "Külső alkalmazások kommunikációs felülete a számlázóprogrammal.\n",
                          SocketIntegrationIcons::icon_socket) {}

// The order matters: finish wakes the thread from its poll or its wait for an answer, join waits
// until it has ended, and only then may the hand-over it posts to be deleted.
SocketIntegrationContainer::~SocketIntegrationContainer() {
  if (server) {
    server->finish();
    server->join();
    delete server;
  }
  // Requests not delivered belonged to the server thread, which has let them go.
  if (handOver) handOver->takeUndelivered();
  delete handOver;
}

// The values are read here because start passes them to the server. The default address is the
// loopback one, which only programs on the same machine can reach.
int SocketIntegrationContainer::init() {
  port = new FXExt::FXPortableIntSetting(app->settings, SECTION, "Port", 5555);
  port->readValue();
  timeout = new FXExt::FXPortableIntSetting(app->settings, SECTION, "Timeout", 5);
  timeout->readValue();
  address = new FXExt::FXPortableStringSetting(app->settings, SECTION, "Address", "127.0.0.1");
  address->readValue();
  return 0;
}

int SocketIntegrationContainer::start() {
  // A second call finds the server and changes nothing. For the same reason new settings from the
  // dialog do not reach a server that already exists.
  if (server) return 0;
  handOver = new FXExt::FXGUIHandOver(app);
  server = new SocketServerThread(handOver, this, ID_REQUEST, address->getValue(), port->getValue(), timeout->getValue(),
                                  app->getAppName(), app->getVendorName());
  // The thread starts only once the port is bound and listening.
  if (server->listen()) server->start();
  return 0;
}

long SocketIntegrationContainer::onHasSettings(FX::FXObject*, FX::FXSelector, void*) { return 1; }

long SocketIntegrationContainer::onSettings(FX::FXObject*, FX::FXSelector, void*) {
  UI::PluginSettingsDialogBox dialog(this, app);
  FX::FXMatrix* grid = new FX::FXMatrix(dialog.contentFrame, 2, FX::MATRIX_BY_COLUMNS | FX::LAYOUT_FILL_X);
  // The targets tie the text fields directly to the settings' values; this method owns them.
  std::unique_ptr<FX::FXDataTarget> portTarget(port->getDataTarget());
  std::unique_ptr<FX::FXDataTarget> addressTarget(address->getDataTarget());
  std::unique_ptr<FX::FXDataTarget> timeoutTarget(timeout->getDataTarget());
  new FX::FXLabel(grid, "Port szám:");
  new FX::FXTextField(grid, 8, portTarget.get(), FX::FXDataTarget::ID_VALUE, FX::TEXTFIELD_INTEGER | FX::FRAME_SUNKEN | FX::FRAME_THICK);
  new FX::FXLabel(grid, "Cím:");
  new FX::FXTextField(grid, 16, addressTarget.get(), FX::FXDataTarget::ID_VALUE, FX::FRAME_SUNKEN | FX::FRAME_THICK);
  new FX::FXLabel(grid, "Timeout(s):");
  new FX::FXTextField(grid, 8, timeoutTarget.get(), FX::FXDataTarget::ID_VALUE, FX::TEXTFIELD_INTEGER | FX::FRAME_SUNKEN | FX::FRAME_THICK);
  if (dialog.execute(FX::PLACEMENT_OWNER)) {
    port->writeValue();
    address->writeValue();
    timeout->writeValue();
    savePluginSettings();
  } else {
    // Cancelled: the fields may have changed the values already, so the stored ones are read
    // again.
    port->readValue();
    address->readValue();
    timeout->readValue();
  }
  return 1;
}

long SocketIntegrationContainer::onDataReceived(FX::FXObject*, FX::FXSelector, void* data) {
  SocketIntegrationData* request = static_cast<SocketIntegrationData*>(data);
  if (!request) return 1;
  answer(request->request, *request);
  // The server thread tests the flag and begins to wait under this same mutex, so the wake-up
  // cannot fall between the two. Once it is released that thread may destroy the request, which
  // must not be touched afterwards.
  wfg_m.lock();
  request->answered = true;
  condition_for_gui.broadcast();
  wfg_m.unlock();
  return 1;
}

// A plain text search decides, and the invoice namespace wins when both marks occur. With neither
// mark the answer has no parts, so the client receives nothing after the greeting.
void SocketIntegrationContainer::answer(const std::string& request, SocketIntegrationData& data) {
  if (request.find(InvoiceXML::NAMESPACE) != std::string::npos) answerInvoice(request, data);
  else if (request.find("ArfolyamFrissites") != std::string::npos) answerRateRefresh(data);
}

// Text that does not parse, or that holds other than exactly one invoice, leaves the answer
// without parts. From there on the answer is either a message list or the stored invoice, with its
// copies when there is a main window.
void SocketIntegrationContainer::answerInvoice(const std::string& request, SocketIntegrationData& data) {
  TobrelDatabase* db = app->getDB();
  ReadDocuments read;
  // A look-up that failed, from the reading on, passed what it could not read.
  const unsigned long failuresBefore = db->failedStatements();
  try {
    // A document the reader could not finish is none.
    if (!parseInvoice(request, &read.invoices, &read.partners, app)) return;
  } catch (const XMLHelper::ParserException&) {
    return;
  } catch (const std::bad_alloc&) {
    return;
  }
  if (read.invoices.no() != 1) return;
  Invoice* document = read.invoices[0];
  ErrorListOfMessage messages;
  // Taken once, so that the files of one answer share the same stamp.
  const FX::FXString stamp = timestamp();
  bool saved = false;
  {
    // The matching may make look-up rows; they stay only with a stored invoice.
    std::unique_ptr<DBTransaction> unit(db->tx(""));
    // Outside its unit the matching would keep what it makes.
    if (unit->isStarted()) {
      // The matching and both checks report into the same list, so the client learns of their
      // problems together and not just of the first.
      document->detectIds(db, messages, PREFIX);
      document->bindTranslator(app);
      document->checkInvoice(db, messages, PREFIX, document->status);
      document->calculate();
      app->checkInvoice(nullptr, document, messages, PREFIX);
      // Warnings stop the save too, as the list must be empty. So does any statement that failed
      // since the count taken before parsing, even if no message tells of it.
      if (messages.no() == 0 && db->failedStatements() == failuresBefore) {
        document->setStatus(Invoice::getStatus4Save(document->status));
        // Both must succeed: an invoice stored but not committed must not be reported as issued.
        if (document->store(db) && unit->commit()) saved = true;
      }
    }
    // Nothing was saved and nobody said why: the unit did not start, a statement failed, or the
    // store or the commit did. The client still gets one error.
    if (!saved && messages.no() == 0)
      messages.append(new Message(FX::FXString(PREFIX) + "SAVE_FAILED", Message::LEVEL_ERROR, gettext("A számla nem menthető!"), ""));
    // Takes back the look-up rows the matching may have made, unless the unit has already ended
    // one way or the other.
    if (!unit->isCommitted() && !unit->isRolledBack()) unit->rollback();
  }
  // Messages here mean that nothing was stored, since a save needs an empty list; a client never
  // gets both messages and an invoice.
  if (messages.no() > 0) {
    data.answer.append(messagesPart(messages, stamp));
    return;
  }
  // The document holds the number its save stored.
  data.answer.append(new SocketIntegrationMessagePart(
      FX::FXStringFormat("text/xml; encoding=\"utf-8\" name=\"Invoice.xml\"\nContent-Disposition: inline; "
                         "filename=\"Invoice-%s.xml\"",
                         stamp.text()),
      "InvoiceXML", bytes(document->getXML())));
  document->copies = app->settings->NrOfCopies->getValue();
  document->origin = 1;
  // The dialog needs a main window as its owner; without one the client gets the XML alone, and
  // the invoice stays stored.
  if (!mainWindow) return;
  PrintableInvoiceDialog dialog(mainWindow);
  dialog.printToFile("out.pdf");
  dialog.inMemory = true;
  dialog.setInvoice(document);
  dialog.create();
  FX::FXObjectListOf<Printing::CopyData>* copies = dialog.printDocument();
  // A null list adds no parts. Names count from 1, so index 0 becomes "1. copy" and Invoice1.pdf.
  for (FX::FXint k = 0; copies && k < copies->no(); k++) {
    Printing::CopyData* copy = (*copies)[k];
    data.answer.append(new SocketIntegrationMessagePart(
        FX::FXStringFormat("application/pdf; name=\"Invoice%d.pdf\"\nContent-Disposition: inline; "
                           "filename=\"Invoice-%s-%d.pdf\"",
                           k + 1, stamp.text(), k + 1),
        FX::FXStringFormat("%d. copy", k + 1), std::string(reinterpret_cast<const char*>(copy->bytes), copy->size)));
  }
  // Each part holds its own copy of the bytes, so the list can go.
  Printing::CopyData::release(copies);
}

// Calling run directly does the download on this thread, so the GUI waits until it ends. A
// negative result puts the error text into the element; any other result gives an empty element.
void SocketIntegrationContainer::answerRateRefresh(SocketIntegrationData& data) {
  MNBThread download(app, app->getDB(), nullptr);
  FX::FXString body = FX::FXString(XML_HEAD) + "\n";
  if (download.run() < 0) {
    body += "<ArfolyamFrissites>\n";
    // Escaped, as a "<" or "&" in the error text would break the XML.
    body += FX::FXStringFormat("<Hiba>%s</Hiba>\n", XMLWriter::escapeText(download.errorText).text());
    body += "</ArfolyamFrissites>\n";
  } else {
    body += "<ArfolyamFrissites/>\n";
  }
  data.answer.append(new SocketIntegrationMessagePart(
      "text/xml; encoding=\"utf-8\" name=\"Messages.xml\"\nContent-Disposition: inline; filename=\"Messages.xml\"",
      "Messages", bytes(body)));
}

}
}
}

extern "C" Korvane::Plugin::PluginContainer* get_plugin(Korvane::Tobrel* app) {
  return new Korvane::Plugin::SocketIntegration::SocketIntegrationContainer(app);
}
