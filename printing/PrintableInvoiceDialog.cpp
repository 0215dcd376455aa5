/*
 * Previews an invoice, prints it, and can run a program on the result. setInvoice comes before
 * create, which builds the document for the preview. Printing goes from onCmdPrint through
 * printDocument, which picks the target and has deviceFor turn it into a device for the frame to
 * print on. executeScript writes the invoice to temporary files, using a second dialog that prints
 * into memory, then waits for the program before the files are removed.
 */
#include "PrintableInvoiceDialog.h"

#include "FXPrompt.h"
#include "FXScreenFit.h"
#include "Invoice.h"
#include "PrintableInvoiceFrame.h"
#include "PrinterConfirmation.h"
#include "RandomChars.h"
#include "Tobrel.h"
#include "TobrelSettings.h"
#include "TobrelWindow.h"

#include <libintl.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace Korvane {

namespace {

FX::FXString drawEightLetters() { return FX::getRandomChars(8); }

time_t systemClock() { return time(nullptr); }

// Gives the local time as 15 characters, which fit in the buffer with their ending null.
FX::FXString timeStamp(time_t now) {
  struct tm local;
  localtime_r(&now, &local);
  char text[32];
  strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

bool writeAll(int fd, const char* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = write(fd, data + done, size - done);
    // A write may be interrupted before it takes anything, and is then simply repeated. It may
    // also take only part: if 4096 of 10000 bytes went out, the next round starts at 4096.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

// A new file only this user may read; never one that exists or a link.
int createNew(const FX::FXString& path) {
  // O_EXCL makes a name already in use fail with EEXIST, which make answers by drawing another
  // name. O_CLOEXEC keeps the descriptor from being passed to the program that is started.
  return open(path.text(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

// The post-print files: one base name for both, drawn again while either exists.
struct ScriptFiles {
  FX::FXString xml, copy;
  int xmlFd = -1, copyFd = -1;

  // Tries up to 100 base names. With the folder /tmp, the base abcdefgh and the extension pdf, the
  // files are /tmp/abcdefgh.xml and /tmp/abcdefgh.pdf; a file not asked for keeps an empty path
  // and the descriptor -1.
  bool make(const FX::FXString& folder, bool withXML, bool withCopy, const FX::FXString& extension) {
    for (int attempt = 0; attempt < 100; attempt++) {
      const FX::FXString base = PrintableInvoiceDialog::drawBaseName();
      if (base.empty()) return false;
      xml = withXML ? folder + "/" + base + ".xml" : FX::FXString();
      copy = withCopy ? folder + "/" + base + "." + extension : FX::FXString();
      if (withXML && (xmlFd = createNew(xml)) < 0) {
        if (errno == EEXIST) continue;
        return false;
      }
      if (withCopy && (copyFd = createNew(copy)) < 0) {
        // errno is kept now because close and unlink may change it.
        const bool taken = errno == EEXIST;
        // Both files must share one base name, so the XML file is given up with the name.
        // Resetting the descriptor keeps the destructor from closing and unlinking it again.
        if (xmlFd >= 0) {
          close(xmlFd);
          unlink(xml.text());
          xmlFd = -1;
        }
        if (taken) continue;
        return false;
      }
      return true;
    }
    return false;
  }

  // The command waited for has ended: nothing reads the files any more.
  ~ScriptFiles() {
    // A descriptor of -1 marks a file that was not created here, and its path is left alone.
    if (xmlFd >= 0) {
      close(xmlFd);
      unlink(xml.text());
    }
    if (copyFd >= 0) {
      close(copyFd);
      unlink(copy.text());
    }
  }
};

}

// Both are function pointers, so the source of names and the clock can be replaced without
// touching the code that calls them.
FX::FXString (*PrintableInvoiceDialog::drawBaseName)() = drawEightLetters;
time_t (*PrintableInvoiceDialog::clock)() = systemClock;

FXDEFMAP(PrintableInvoiceDialog) PrintableInvoiceDialogMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, PrintableInvoiceDialog::ID_PRINT, PrintableInvoiceDialog::onCmdPrint),
};

FXIMPLEMENT(PrintableInvoiceDialog, FX::FXDialogBox, PrintableInvoiceDialogMap, ARRAYNUMBER(PrintableInvoiceDialogMap))

PrintableInvoiceDialog::PrintableInvoiceDialog(FX::FXWindow* owner)
    : FX::FXDialogBox(owner, gettext("Számla nyomtatása"), FX::DECOR_ALL, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4) {
  // The packing order matters: the buttons take the bottom edge, the separator lies above them and
  // the frame gets what is left. The buttons are packed from the right, so the first one made is
  // the rightmost.
  FX::FXHorizontalFrame* buttons = new FX::FXHorizontalFrame(
      this, FX::LAYOUT_SIDE_BOTTOM | FX::LAYOUT_FILL_X | FX::PACK_UNIFORM_WIDTH, 0, 0, 0, 0, 0, 0, 0, 0);
  const FX::FXuint look = FX::BUTTON_DEFAULT | FX::FRAME_RAISED | FX::FRAME_THICK | FX::LAYOUT_RIGHT;
  cancelButton = new FX::FXButton(buttons, gettext("&Mégsem\tA nyomtatási előkép bezárása"), nullptr, this, ID_CANCEL,
                                  look, 0, 0, 0, 0, 20, 20, 2, 2);
  printButton = new FX::FXButton(buttons, gettext("&Nyomtatás\tA számla nyomtatása"), nullptr, this, ID_PRINT, look, 0,
                                 0, 0, 0, 20, 20, 2, 2);
  okButton = new FX::FXButton(buttons, gettext("&OK"), nullptr, this, ID_ACCEPT, look | FX::BUTTON_INITIAL, 0, 0, 0, 0,
                              20, 20, 2, 2);
  new FX::FXHorizontalSeparator(this, FX::SEPARATOR_GROOVE | FX::LAYOUT_SIDE_BOTTOM | FX::LAYOUT_FILL_X);
  frame = new PrintableInvoiceFrame(this);
}

void PrintableInvoiceDialog::setInvoice(Invoice* document) { frame->setInvoice(document); }

void PrintableInvoiceDialog::printToFile(const FX::FXString& name) { outputFile = name; }

void PrintableInvoiceDialog::showOK() {
  okButton->show();
  okButton->setDefault(TRUE);
  okButton->setFocus();
  recalc();
}

void PrintableInvoiceDialog::hideOK() {
  okButton->hide();
  recalc();
}

void PrintableInvoiceDialog::showPrint() {
  cancelButton->show();
  printButton->show();
  // Cancel is the default here, not Print, so Enter does not start printing by itself.
  cancelButton->setDefault(TRUE);
  cancelButton->setFocus();
  recalc();
}

void PrintableInvoiceDialog::hidePrint() {
  cancelButton->hide();
  printButton->hide();
  recalc();
}

void PrintableInvoiceDialog::create() {
  Tobrel* app = dynamic_cast<Tobrel*>(getApp());
  // The dialog opens over the main window, or over its owner's top window when there is no main
  // window.
  FX::FXWindow* over = app && app->mainWindow ? static_cast<FX::FXWindow*>(app->mainWindow)
                                              : (getOwner() ? getOwner()->getShell() : nullptr);
  if (over) position(over->getX(), over->getY(), over->getWidth(), over->getHeight());
  // The main window may be larger than the screen; the buttons must show.
  FXExt::fitOnScreen(this);
  FX::FXDialogBox::create();
  maximize();
  // The document is built only after the dialog's windows and their resources have been created.
  frame->createDocument();
}

FX::FXuint PrintableInvoiceDialog::execute(FX::FXuint) {
  create();
  // create has already chosen the position, so the placement passed to execute is not used.
  show(FX::PLACEMENT_DEFAULT);
  return getApp()->runModalFor(this) ? 1 : 0;
}

FXExt::FXDCPrint::PrinterDevice PrintableInvoiceDialog::deviceFor(const FX::FXString& target,
                                                                  const FX::FXString& reference, bool landscape,
                                                                  bool memory, time_t now) {
  FXExt::FXDCPrint::PrinterDevice device;
  device.name = target;
  device.firstpage = 1;
  device.lastpage = 1;
  device.mediasize = 2;
  // Landscape swaps the two media sizes.
  device.mediawidth = landscape ? 841 : 595;
  device.mediaheight = landscape ? 595 : 841;
  device.copiesToMemory = memory;
  device.outputType = FXExt::FXDCPrint::PrinterDevice::POSTSCRIPT;
  if (target.left(5) == "file:") {
    device.flags |= FX::PRINT_DEST_FILE;
    FX::FXString path = target.mid(5, target.length());
    // The time is put in before the reference, so a %TS inside the reference stays as it is.
    path.substitute("%TS", timeStamp(now), true);
    FX::FXString number = reference;
    // A slash in the reference would otherwise act as a folder separator. With the reference
    // A/12:3, the target file:/tmp/%ID.pdf becomes /tmp/A-12_3.pdf.
    number.substitute('/', '-', true);
    number.substitute(':', '_', true);
    path.substitute("%ID", number, true);
    device.name = path;
    FX::FXString ending = path.right(4);
    // Upper case makes .pdf and .PDF the same. An ending that matches none of the three leaves the
    // output as PostScript.
    ending.upper();
    if (ending == ".PDF") device.outputType = FXExt::FXDCPrint::PrinterDevice::PDF;
    else if (ending == ".SVG") device.outputType = FXExt::FXDCPrint::PrinterDevice::SVG;
    else if (ending == ".PNG") device.outputType = FXExt::FXDCPrint::PrinterDevice::PNG;
  } else if (target.left(4) == "cmd:") {
    // The cmd: prefix stays in the device name; only the time is filled in.
    FX::FXString command = target;
    command.substitute("%TS", timeStamp(now), true);
    device.name = command;
  }
  return device;
}

FX::FXObjectListOf<Printing::CopyData>* PrintableInvoiceDialog::printDocument() {
  if (!frame || !frame->getInvoice()) return nullptr;
  Tobrel* app = dynamic_cast<Tobrel*>(getApp());
  frame->createDocument();
  // A name given to printToFile takes precedence over the default printer. The file: prefix sends
  // it through the same branch of deviceFor as a file target from the settings.
  const FX::FXString target = outputFile.empty() ? app->settings->DefaultPrinter->getValue() : "file:" + outputFile;
  FXExt::FXDCPrint::PrinterDevice device = deviceFor(target, frame->getInvoice()->reference,
                                                     app->settings->Landscape->getValue(), inMemory, clock());
  return frame->print(device);
}

long PrintableInvoiceDialog::onCmdPrint(FX::FXObject*, FX::FXSelector, void*) {
  TobrelSettings* settings = dynamic_cast<Tobrel*>(getApp())->settings;
  // The question is skipped when an output file is set. It has to come before printDocument, which
  // reads the default printer again.
  if (settings->ConfirmPrinter->getValue() && outputFile.empty()) {
    PrinterConfirmation prompt(this, settings->DefaultPrinter);
    prompt.execute(FX::PLACEMENT_OWNER);
  }
  FX::FXObjectListOf<Printing::CopyData>* copies = printDocument();
  // Null means that nothing was printed, so the success message is left out. The copies themselves
  // are not needed here and are released at once.
  if (copies) {
    Printing::CopyData::release(copies);
    FXExt::FXPrompt::information(this, FX::MBOX_OK, gettext("Nyomtatás"), "%s",
                                 gettext("A nyomtatás sikeresen megtörtént!"));
  }
  cancelButton->setDefault(TRUE);
  cancelButton->setFocus();
  return 1;
}

void PrintableInvoiceDialog::executeScript() {
  Tobrel* app = dynamic_cast<Tobrel*>(getApp());
  Invoice* printed = frame->getInvoice();
  TobrelSettings* settings = app->settings;
  const FX::FXString program = settings->ExecuteCmdAfterPrint->getValue();
  if (program.empty() || !printed) return;
  getApp()->beginWaitCursor();
  const bool withXML = settings->ExecuteCmdAfterPrintXML->getValue();
  const bool withCopy = settings->ExecuteCmdAfterPrintCopy->getValue();
  FX::FXString format = settings->ExecuteCmdAfterPrintFormat->getValue();
  // The format becomes the extension of the copy's file, and deviceFor later takes the output type
  // from that extension: PDF gives a name ending in .pdf and so PDF output.
  format.lower();
  const char* temporary = getenv("TMPDIR");
  const FX::FXString folder = temporary && *temporary ? FX::FXString(temporary) : FX::FXString("/tmp");

  // Declared at this level so that the files last until the function returns, after the program
  // has ended.
  ScriptFiles files;
  bool made = files.make(folder, withXML, withCopy, format);
  if (made && withXML) {
    const FX::FXString xml = printed->getXML();
    made = writeAll(files.xmlFd, xml.text(), size_t(xml.length()));
  }
  if (made && withCopy) {
    // The changes are made on a duplicate, so the invoice in the preview keeps its own values. It
    // is declared before the dialog and therefore outlives it.
    Invoice copy(*printed, Invoice::STATUS_TYPE(0));
    copy.copies = 1;
    copy.origin = 2;
    copy.calculate();
    PrintableInvoiceDialog copyDialog(this);
    // The name serves to choose the output type. Because inMemory is set, the bytes come back in a
    // list and are written through the descriptor already open.
    copyDialog.printToFile(files.copy);
    copyDialog.inMemory = true;
    copyDialog.setInvoice(&copy);
    copyDialog.create();
    FX::FXObjectListOf<Printing::CopyData>* outputs = copyDialog.printDocument();
    if (outputs && outputs->no() > 0)
      made = writeAll(files.copyFd, reinterpret_cast<const char*>((*outputs)[0]->bytes), (*outputs)[0]->size);
    // release accepts null, so a print without a result needs no branch of its own.
    Printing::CopyData::release(outputs);
  }

  std::vector<FX::FXString> arguments{program};
  if (withXML) arguments.push_back(files.xml);
  if (withCopy) arguments.push_back(files.copy);
  FX::FXString shown;
  // The joined text is only for the error message; the program gets its arguments separately.
  for (const FX::FXString& argument : arguments) shown += (shown.empty() ? "" : " ") + argument;
  bool ran = false;
  if (made) {
    std::vector<char*> argv;
    // argv points into the strings of arguments, which must stay unchanged until the program has
    // been started.
    for (const FX::FXString& argument : arguments) argv.push_back(const_cast<char*>(argument.text()));
    argv.push_back(nullptr);
    pid_t child = -1;
    // A name with a slash is used as a path, and one without is looked up in PATH. No shell is
    // involved, so spaces in the setting do not split it into arguments.
    const int failed = program.contains('/') ? posix_spawn(&child, program.text(), nullptr, nullptr, argv.data(), environ)
                                             : posix_spawnp(&child, program.text(), nullptr, nullptr, argv.data(), environ);
    if (failed == 0) {
      int status = 0;
      // Waits for the program to end, since it may read the files until then; a wait interrupted
      // by a signal is repeated. ran then says that the program was started, whatever its exit
      // status.
      while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
      ran = true;
    }
  }
  getApp()->endWaitCursor();
  if (!ran)
    FXExt::FXPrompt::error(this, FX::MBOX_OK, gettext("Script futtatás"),
                           gettext("A számla nyomtatását követő script futtatása sikertelen!\nA futtatandó parancs \"%s\""),
                           shown.text());
}

}
