#ifndef KORVANE_PLUGIN_XMLIMPORT_XMLIMPORTMODULE_H
#define KORVANE_PLUGIN_XMLIMPORT_XMLIMPORTMODULE_H

#include "MenuItemPlugin.h"

#include <deque>

namespace Korvane {
class Invoice;
namespace Plugin {
namespace XMLImport {

class XMLImportContainer;

// The Tools menu's XML import, and the reader of the watched folder's files.
class XMLImportModule : public ToolPlugin {
  FXDECLARE_ABSTRACT(XMLImportModule)
public:
  // The file signal's message id (a read event).
  enum { ID_FILE_CHANGE = 2 };
  // What becomes of a file once it is read.
  enum FILEACTION { LEAVE = 0, REMOVE = 1, STAMP = 2 };
  // More invoices of one file than this are saved without opening editors.
  static constexpr int EDITOR_LIMIT = 10;
  // The limits of a download, in time and in answer (far above any invoice
  // file); tests shorten them.
  static long downloadTimeoutSeconds;
  static FX::FXlong downloadLimitBytes;

  explicit XMLImportModule(XMLImportContainer* container);

  long onMenuCommand(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
  // The path is a new text that the handler deletes.
  long onFileChange(FX::FXObject* sender, FX::FXSelector selector, void* data);

  // Scans the file, runs its import and applies the file action.
  void openFile(const FX::FXString& path, FILEACTION action);
  // The invoice import of one file, read from the descriptor; false when
  // the database kept any of its invoices or partners from being saved.
  bool parseInvoice(const FX::FXString& path, int descriptor);
  // The partner import of one file, read from the descriptor; false when
  // the database refused to store them.
  bool parsePartners(const FX::FXString& path, int descriptor);
  // Fetches an address into a new temporary file; its path, "" after the
  // error box.
  FX::FXString download(const FX::FXString& address);

private:
  XMLImportContainer* owner() const;
  // Names the file and the invoice (counted from 0) that was not saved.
  void tellUnsaved(const FX::FXString& path, FX::FXint index, Invoice* document);
  // Reads the watched files in the order they came, one at a time, also
  // when a file arrives while another import waits in a box.
  void readWatched();
  std::deque<FX::FXString> watchedFiles;
  bool importing = false;
};

}
}
}

#endif
