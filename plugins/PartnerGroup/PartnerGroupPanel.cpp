/*
 * Puts a page of partner groups into the partner editor and saves it together with the partner.
 * Plugin accepts only partner editors and makes one Handler for each. The handler's createGUI()
 * builds the table and fills it through Model::loadGroups(), and onOKButton() hands the edited
 * rows to a PartnerGroupPersister.
 */
#include "PartnerGroupPanel.h"

#include "FXWaitCursor.h"
#include "Partner.h"
#include "PartnerDataWindow.h"
#include "PartnerGroupContainer.h"
#include "PartnerGroupPersister.h"
#include "PartnerGroupTable.h"
#include "PartnerGroupTexts.h"
#include "Tobrel.h"

#include <memory>

namespace Korvane {
namespace Plugin {
namespace PartnerGroup {
namespace PartnerGroupPanel {

FXIMPLEMENT_ABSTRACT(Plugin, PanelProvider::Plugin, nullptr, 0)

Plugin::Plugin(Container* container) : PanelProvider::Plugin(container), container(container) {}

// This check is what makes the static_cast in Handler::partnerId() valid.
bool Plugin::acceptWindow(PanelisedWindow* window) {
  return window && window->isMemberOf(FXMETACLASS(PartnerDataWindow));
}

PanelProvider::Handler* Plugin::getHandler(PanelisedWindow* window) { return new Handler(this, window); }

FXIMPLEMENT_ABSTRACT(Handler, PanelProvider::Handler, nullptr, 0)

Handler::Handler(Plugin* module, PanelisedWindow* window) : PanelProvider::Handler(module), window(window) {}

const char* Handler::getPanelName() const { return translate(N_("Partnercsoportok")); }

// Gives 0 while the editor has no partner. The value is read afresh at each call, since a new
// partner gets its id only during the save.
int Handler::partnerId() const {
  const Partner* partner = static_cast<PartnerDataWindow*>(window)->getPartner();
  return partner ? partner->getId() : 0;
}

void Handler::createGUI(FX::FXComposite* parent) {
  FX::FXVerticalFrame* frame =
      new FX::FXVerticalFrame(parent, FX::FRAME_SUNKEN | FX::FRAME_THICK | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  table = new UI::PartnerGroupTable(frame, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y | FX::TABLE_COL_SIZABLE);
  Tobrel* app = module->container->app;
  FXExt::FXWaitCursor waiting(app);
  table->setTableSize(0, UI::PartnerGroupTable::COLUMNS);
  table->setColumnText(UI::PartnerGroupTable::NAME, translate("Partnercsoport"));
  table->setColumnText(UI::PartnerGroupTable::BOX, translate("+/-"));
  table->setColumnType(UI::PartnerGroupTable::BOX, DBTable::CHECKBOX);
  table->setColumnWidth(UI::PartnerGroupTable::NAME, 320);
  table->setColumnWidth(UI::PartnerGroupTable::BOX, 50);
  // Zero width hides the last two columns but keeps their cells: selectionDeletable() still reads
  // the number of other members from the row.
  table->setColumnWidth(UI::PartnerGroupTable::MEMBERSHIP, 0);
  table->setColumnWidth(UI::PartnerGroupTable::OTHERS, 0);
  for (int column : {UI::PartnerGroupTable::NAME, UI::PartnerGroupTable::BOX})
    table->setColumnCellJustify(column, FX::FXTableItem::LEFT);
  std::unique_ptr<DataBaseValueLoader> loader(table->getLoader());
  Model::loadGroups(app->getDB(), partnerId(), loader.get());
  for (int column : {UI::PartnerGroupTable::NAME, UI::PartnerGroupTable::BOX})
    table->setContentColumnJustify(column, FX::FXTableItem::LEFT);
}

long Handler::onOKButton(FX::FXObject*, FX::FXSelector, void*) {
  // Without a table the page was never built, so there is nothing to write and the save may go on.
  if (!table) return 1;
  Tobrel* app = module->container->app;
  FXExt::FXWaitCursor waiting(app);
  // Created at save time, so that memberships are stored under the id the partner has by now.
  Model::PartnerGroupPersister persister(app->getDB(), partnerId());
  return table->saveToDB(&persister) ? 1 : -1;
}

}
}
}
}
