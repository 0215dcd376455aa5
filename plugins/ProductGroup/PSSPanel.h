#ifndef KORVANE_PLUGIN_PRODUCTGROUP_PSSPANEL_H
#define KORVANE_PLUGIN_PRODUCTGROUP_PSSPANEL_H

#include "DBIconList.h"
#include "ProductGroupSettingsTab.h"

#include <fx.h>

#include <string>
#include <vector>

namespace Korvane {

class DBTable;

namespace Plugin {
namespace ProductGroup {
namespace SettingsMenu {

// One membership as the members list shows it.
struct PSSRow {
  int membershipId = 0;
  FX::FXString groupName;
  // 1 product, 2 service, 3 suite.
  int kind = 0;
  int itemId = 0;
  FX::FXString name;
  FX::FXString path;
};

// The members list; it keeps its column widths and sort order as "PSSList".
class PSSList : public DBIconList {
  FXDECLARE(PSSList)
public:
  PSSList(FX::FXComposite* parent, FX::FXObject* target, FX::FXSelector selector, FX::FXuint options);

protected:
  PSSList() {}
};

// What the add dialog's rows ask for: the wanted catalogue keys ("1" and a
// product id, "2" a service's, "3" a suite's) with their names, and the
// texts of rows that chose nothing.
struct WantedItems {
  std::vector<std::pair<std::string, std::string>> wanted;
  std::vector<std::string> missing;
};

// The tab "Tagok": the products, services and suites of the group picked in
// the settings window and of its subgroups, the subgroups' rows greyed.
class PSSPanel : public FX::FXVerticalFrame {
  FXDECLARE(PSSPanel)
public:
  enum { ID_LIST = FX::FXVerticalFrame::ID_LAST + 1, ID_ADDTOGROUP, ID_REMOVEFROMGROUP, ID_LAST };

  PSSPanel(FX::FXComposite* parent, PluginContainer* container);

  PSSList* getList() const { return list; }
  FX::FXLabel* getStatus() const { return status; }
  const ProductTreeData* getShownGroup() const { return shown; }

  // The search cells' character count for that many catalogue items.
  static int searchLength(int items);
  // The keys the rows of the add table chose, each once, and the texts of
  // rows that chose nothing.
  static WantedItems collect(DBTable* table);

  long onDataArrived(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onChange(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onModify(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long isModifyEnabled(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onDelete(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long isDeleteEnabled(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onDblClick(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  PSSPanel() {}

private:
  void reload();
  static PSSRow* rowOf(FX::FXIconList* list, FX::FXint index);

  PSSList* list = nullptr;
  ProductTreeData* shown = nullptr;
  FX::FXLabel* status = nullptr;
  FX::FXObject* window = nullptr;
  FX::FXComposite* parentPage = nullptr;
  PluginContainer* container = nullptr;
};

// The members tab of the group settings window, always the first.
class PSSTab : public ProductGroupSettingsTab {
public:
  explicit PSSTab(PluginContainer* container) : ProductGroupSettingsTab(container) {}

  FX::FXString getName() const override;
  FX::FXWindow* create(FX::FXComposite* parent) override;
};

}
}
}
}

#endif
