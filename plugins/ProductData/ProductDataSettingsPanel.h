#ifndef KORVANE_PLUGIN_PRODUCTDATA_PRODUCTDATASETTINGSPANEL_H
#define KORVANE_PLUGIN_PRODUCTDATA_PRODUCTDATASETTINGSPANEL_H

#include "DBIconList.h"
#include "DataBaseValueLoader.h"
#include "FXManagedObjectListOf.h"
#include "ProductDataAssociation.h"
#include "ProductGroupSettingsTab.h"

namespace Korvane {

class Tobrel;

namespace Plugin {
namespace ProductData {
namespace Settings {

// The tab's list of variables; its menu holds "Szerkesztés" alone.
class SettingsList : public DBIconList {
  FXDECLARE(SettingsList)
public:
  SettingsList(FX::FXComposite* parent, FX::FXObject* target, FX::FXSelector selector, FX::FXuint options);

  void create() override;

protected:
  SettingsList() {}
};

// The tab "Egyéb termékadatok" of the group settings window: the variables
// of the group picked in the window's tree and, greyed above them, those
// it inherits, with the path of the group each comes from.
class SettingsPanel : public FX::FXVerticalFrame, private DataBaseValueLoader {
  FXDECLARE(SettingsPanel)
public:
  enum { ID_LIST = 55, ID_EDIT = 56 };

  SettingsPanel(FX::FXComposite* parent, Tobrel* app);

  SettingsList* getList() const { return list; }

  long onSetInt(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onDataArrived(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onEditSelections(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  SettingsPanel() {}

private:
  // Clears the list and asks the window for the group and its ancestors.
  void request();
  int processValue(int column, const char* name, const char* value) override;

  Tobrel* app = nullptr;
  FX::FXObject* window = nullptr;
  ProductGroup::SettingsMenu::ProductTreeData* group = nullptr;
  SettingsList* list = nullptr;
  FX::FXString path;
  bool firstGroup = false;
  FX::FXManagedObjectListOf<ProductDataAssociation> records;
  ProductDataAssociation* record = nullptr;
  FXExt::FXColorIconItem* item = nullptr;
};

// The plug-in's tab in the group settings window.
class ProductDataTab : public ProductGroup::SettingsMenu::ProductGroupSettingsTab {
public:
  explicit ProductDataTab(PluginContainer* container) : ProductGroupSettingsTab(container) {}

  FX::FXWindow* create(FX::FXComposite* parent) override;
};

}
}
}
}

#endif
