#ifndef KORVANE_REPORTWINDOW_H
#define KORVANE_REPORTWINDOW_H

#include "FXTDIChild.h"

class DBIconList;

namespace Korvane {

class TobrelWindow;

namespace Plugin {

class ReportContext;

// The tabbed window of one open report: the report's filters and query
// button above its result list. It owns the report's context.
class ReportWindow : public FXExt::FXTDIChild {
  FXDECLARE(ReportWindow)
public:
  enum { ID_EXECUTE = FXExt::FXTDIChild::ID_LAST + 1, ID_LIST, ID_LAST };

  // Builds the window in the main window's tabbed area around the context,
  // which the window takes over.
  ReportWindow(TobrelWindow* mainWindow, ReportContext* context);
  ~ReportWindow() override;

  // Fills the list anew from the context's query.
  void execute();

  DBIconList* getList() const { return list; }
  FX::FXButton* getQueryButton() const { return queryButton; }
  ReportContext* getContext() const { return context; }

  long onReportExecute(FX::FXObject*, FX::FXSelector, void*);
  long onRefreshStat(FX::FXObject*, FX::FXSelector, void*);
  long onItemDblClick(FX::FXObject*, FX::FXSelector, void*);

protected:
  ReportWindow() {}

private:
  TobrelWindow* mainWindow = nullptr;
  ReportContext* context = nullptr;
  DBIconList* list = nullptr;
  FX::FXButton* queryButton = nullptr;
  FX::FXVerticalFrame* frame = nullptr;
  FX::FXHorizontalFrame* toolbar = nullptr;
  FX::FXVerticalFrame* content = nullptr;
};

}
}

#endif
