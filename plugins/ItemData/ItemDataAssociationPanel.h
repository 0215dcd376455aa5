#ifndef KORVANE_PLUGIN_ITEMDATA_ITEMDATAASSOCIATIONPANEL_H
#define KORVANE_PLUGIN_ITEMDATA_ITEMDATAASSOCIATIONPANEL_H

#include "CataloguePageProvider.h"

#include <fx.h>

class DataBaseValueLoader;
class TobrelDatabase;

namespace FXExt {
class FXDualList;
}

namespace Korvane {

class PanelisedWindow;

namespace Plugin {
namespace ItemData {

namespace UI {

class ItemDataAssociationPanel;

// One variable as the page offers it, with its assignment to the item.
class ItemDataVariable : public FX::FXObject {
public:
  int assignId = 0;
  int variableId = 0;
  int ownerId = 0;
  FX::FXString name;
  bool assigned = false;
  int type = 0;
  int direction = 0;
  int position = 0;
  bool mandatory = false;

  // Writes the variable as chosen at `position`: an update of a moved one,
  // an insert of a new one, nothing for one in place; false when it failed.
  bool saveAssigned(TobrelDatabase* db, const FX::FXString& table, const FX::FXString& ownerColumn,
                    unsigned int position);
  // Deletes the assignment of a variable no longer chosen; false when it failed.
  bool saveNotAssigned(TobrelDatabase* db, const FX::FXString& table);

  // Every variable of a positive type with the item's assignment of
  // `direction`, in the order of the assignments.
  static bool load(TobrelDatabase* db, const FX::FXString& table, const FX::FXString& ownerColumn, int ownerId,
                   int direction, DataBaseValueLoader* loader);
};

// The page "Tételadatok" of a catalogue editor: the variables asked on
// incoming and on outgoing documents, chosen and ordered in two dual lists.
class ItemDataAssociationPanel : public FX::FXVerticalFrame {
  FXDECLARE(ItemDataAssociationPanel)
public:
  ItemDataAssociationPanel(FX::FXComposite* parent, PanelisedWindow* window, TobrelDatabase* db,
                           const FX::FXString& ownerColumn);
  ~ItemDataAssociationPanel() override;

  // Creates the page and loads both sections.
  void create() override;
  FX::FXIcon* getIcon(const ItemDataVariable* variable) const;
  // Writes both sections for the editor's record; false at the first failing statement.
  bool save();

  FXExt::FXDualList* getIncoming() const { return incomingLists; }
  FXExt::FXDualList* getOutgoing() const { return outgoingLists; }

protected:
  ItemDataAssociationPanel();

private:
  void loadSection(FXExt::FXDualList* lists, int direction);
  bool saveSection(FXExt::FXDualList* lists);
  static void deleteVariables(FX::FXList* list);

  PanelisedWindow* window;
  TobrelDatabase* database;
  FX::FXVerticalFrame* incomingFrame;
  FX::FXGroupBox* incomingBox;
  FXExt::FXDualList* incomingLists;
  FX::FXVerticalFrame* outgoingFrame;
  FX::FXGroupBox* outgoingBox;
  FXExt::FXDualList* outgoingLists;
  FX::FXIcon* mandatoryList;
  FX::FXIcon* optionalList;
  FX::FXIcon* mandatoryText;
  FX::FXIcon* optionalText;
  FX::FXIcon* mandatoryDate;
  FX::FXIcon* optionalDate;
  FX::FXString ownerColumn;
  FX::FXString assignmentTable;
};

}

namespace ItemDataAssociationPanel {

// The page of one editor of the class `Window`.
template <class Window>
class Handler : public PanelProvider::CataloguePage<Window, UI::ItemDataAssociationPanel> {
public:
  using PanelProvider::CataloguePage<Window, UI::ItemDataAssociationPanel>::CataloguePage;

  void createGUI(FX::FXComposite* parent) override;
  const char* getPanelName() const override;
  // -1 when a statement failed: the editor keeps nothing of its OK.
  long onOKButton(FX::FXObject* sender, FX::FXSelector selector, void* data) override;

  // The owner column of the editor's assignment table.
  static const char* ownerColumn();
};

// Adds the page to the product, service and suite editors.
class Plugin : public PanelProvider::CataloguePages<Handler> {
  FXDECLARE_ABSTRACT(Plugin)
public:
  explicit Plugin(PluginContainer* container);
};

}

}
}
}

#endif
