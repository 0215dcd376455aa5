#ifndef KORVANE_PLUGIN_EXPORT2RLBDBF_EXPORTWIZARD_H
#define KORVANE_PLUGIN_EXPORT2RLBDBF_EXPORTWIZARD_H

#include "RLBExport.h"

#include <fx.h>

namespace FXExt {
class FXDateInput;
}

namespace Korvane {

class Tobrel;

namespace Plugin {
namespace Export2RLBDBF {
namespace GUI {

// The four pages of the RLB export: welcome, filters, preview and target
// folder; Finish writes the file.
class ExportWizard : public FX::FXWizard {
  FXDECLARE(ExportWizard)
public:
  enum { ID_EXPERT = FX::FXWizard::ID_LAST, ID_LAST };
  enum { PAGE_WELCOME, PAGE_FILTERS, PAGE_PREVIEW, PAGE_TARGET };

  ExportWizard(Tobrel* app, FX::FXImage* picture);
  ~ExportWizard() override;

  void create() override;
  // Runs the wizard; after Finish, the export. False when cancelled.
  FX::FXuint execute(FX::FXuint placement = FX::PLACEMENT_CURSOR) override;

  // The filters as the second page shows them.
  ExportFilter filter() const;
  // The folder picked in the tree, or the one it opened at.
  FX::FXString getFolder() const;
  // The export's outcome; its count is -1 until an export ran.
  const ExportResult& getResult() const { return result; }
  // Fills the preview from the selection.
  void refreshPreviewList();

  FX::FXTextField* getBuyerName() const { return buyerName; }
  FXExt::FXDateInput* getCreatedFrom() const { return createdFrom; }
  FXExt::FXDateInput* getCreatedTo() const { return createdTo; }
  FXExt::FXDateInput* getDeadlineFrom() const { return deadlineFrom; }
  FXExt::FXDateInput* getDeadlineTo() const { return deadlineTo; }
  FX::FXComboBox* getPaymentState() const { return paymentState; }
  FX::FXCheckButton* getExpert() const { return expert; }
  FX::FXCheckButton* getReexport() const { return reexport; }
  FX::FXIconList* getPreview() const { return preview; }
  FX::FXLabel* getCount() const { return count; }
  FX::FXDirList* getFolderTree() const { return folders; }

  long onNext(FX::FXObject*, FX::FXSelector, void*);
  long onBack(FX::FXObject*, FX::FXSelector, void*);
  long onExpert(FX::FXObject*, FX::FXSelector, void*);

protected:
  ExportWizard() {}

private:
  FX::FXVerticalFrame* page(const char* header, const char* text);
  void runExport();

  Tobrel* app = nullptr;
  ExportResult result;
  FX::FXString openedAt;
  FX::FXTextField* buyerName = nullptr;
  FXExt::FXDateInput* createdFrom = nullptr;
  FXExt::FXDateInput* createdTo = nullptr;
  FXExt::FXDateInput* deadlineFrom = nullptr;
  FXExt::FXDateInput* deadlineTo = nullptr;
  FX::FXComboBox* paymentState = nullptr;
  FX::FXCheckButton* expert = nullptr;
  FX::FXCheckButton* reexport = nullptr;
  FX::FXIconList* preview = nullptr;
  FX::FXLabel* count = nullptr;
  FX::FXDirList* folders = nullptr;
};

}
}
}
}

#endif
