/*
 * Lets a product, service or suite editor choose and order its item variables, in one dual list
 * for incoming and one for outgoing documents. Each section is read with a single query whose rows
 * become ItemDataVariable objects, carried by the list items as their data. On save, the side a
 * variable stands on decides its fate: the left list loses its assignment rows, the right list
 * gets rows inserted or moved to match its order. The owner column passed in by the editor's
 * handler selects the assignment table, and the editor's record id ties the rows to the item.
 */
#include "ItemDataAssociationPanel.h"

#include "DataBaseValueLoader.h"
#include "FXDualList.h"
#include "FXWaitCursor.h"
#include "ItemDataEntry.h"
#include "ItemDataIcons.h"
#include "ItemDataTexts.h"
#include "PluginContainer.h"
#include "Statement.h"
#include "Tobrel.h"

#include <sqlite3.h>

#include <libintl.h>

namespace Korvane {
namespace Plugin {
namespace ItemData {
namespace UI {

namespace {

// Null reads as 0, so a variable that has no assignment row gets the assignId 0 that both save
// methods test for.
int number(const char* text) { return text ? int(strtol(text, nullptr, 10)) : 0; }

// Fills a dual list with the variables of one section, a row at a time.
class DualListLoader : public DataBaseValueLoader {
public:
  DualListLoader(ItemDataAssociationPanel* page, FXExt::FXDualList* lists)
      : rows(0), page(page), lists(lists), variable(nullptr) {}
  // A row is handed over only when the next one starts, so the last row waits for the destructor.
  // The loader must therefore be gone before the list is complete.
  ~DualListLoader() override { flush(); }

  // The column numbers follow the select list in ItemDataVariable::load and must change with it.
  // Column 0 has to come first in each row, because it creates the object the other columns fill;
  // column 9 is ignored.
  int processValue(int column, const char*, const char* text) override {
    switch (column) {
      case 0:
        rows++;
        flush();
        variable = new ItemDataVariable();
        variable->variableId = number(text);
        break;
      case 1: variable->assignId = number(text); break;
      // The tick is the joined variable id, or 0 where the join found nothing, so "0" alone means
      // not assigned.
      case 2: variable->assigned = FX::FXString(text ? text : "") != "0"; break;
      case 3: variable->position = number(text); break;
      case 4: variable->direction = number(text); break;
      case 5: variable->ownerId = number(text); break;
      case 6: variable->name = text ? text : ""; break;
      case 7: variable->mandatory = number(text) != 0; break;
      case 8: variable->type = number(text); break;
      default: break;
    }
    return 1;
  }

private:
  // Runs once the row is complete, since the icon depends on the type and mandatory columns, which
  // come last. The list item keeps the pointer; resetting it here stops the same variable from
  // being appended twice.
  void flush() {
    if (!variable) return;
    if (variable->assigned)
      lists->appendToListItem(variable->name, page->getIcon(variable), variable);
    else
      lists->appendFromListItem(variable->name, page->getIcon(variable), variable);
    variable = nullptr;
  }

  int rows;
  ItemDataAssociationPanel* page;
  FXExt::FXDualList* lists;
  ItemDataVariable* variable;
};

FX::FXIcon* icon(FX::FXApp* app, const unsigned char* data) { return new FX::FXGIFIcon(app, data); }

}

// A nonzero assignId means the row exists, so it is updated only if its place changed: a variable
// read with position 3 and still third in the list costs no statement. With assignId 0 a row is
// inserted from the owner, variable and direction held in the object.
bool ItemDataVariable::saveAssigned(TobrelDatabase* db, const FX::FXString& table, const FX::FXString& ownerColumn,
                                    unsigned int at) {
  if (assignId != 0) {
    if (position == int(at)) return true;
    UpdateStatement update(db, table, table + "_id = %assignId");
    update.setInt("assignId", assignId);
    update.setInt("position", int(at));
    return update.execute(nullptr, true) == SQLITE_OK;
  }
  InsertStatement insert(db, table);
  insert.setInt(ownerColumn, ownerId);
  insert.setInt("t_itemvariable_1", variableId);
  insert.setInt("position", int(at));
  insert.setInt("direction", direction);
  return insert.execute(nullptr, true) == SQLITE_OK;
}

bool ItemDataVariable::saveNotAssigned(TobrelDatabase* db, const FX::FXString& table) {
  // Without an assignment row there is nothing to delete, which counts as success.
  if (assignId == 0) return true;
  DeleteStatement remove(db, table);
  remove.setInt(table + "_id", assignId);
  return remove.execute(nullptr, true) == SQLITE_OK;
}

// Owner and direction are conditions of the join, not of the where clause; there they would drop
// the variables without an assignment, and the left list would stay empty. Both are also selected
// as constants, so that an unassigned variable already carries the direction its later insert
// needs.
bool ItemDataVariable::load(TobrelDatabase* db, const FX::FXString& table, const FX::FXString& ownerColumn,
                            int ownerId, int direction, DataBaseValueLoader* loader) {
  Statement statement(db, "select iv.t_itemvariable_id, " + table +
                              "_id, coalesce(sid.t_itemvariable_1,0) tick, coalesce(sid.position,0), %direction , "
                              "%productid , iv.name, iv.mandatory, iv.type, iv.process from t_itemvariable iv left "
                              "join " + table + " sid on sid.t_itemvariable_1=iv.t_itemvariable_id and " + ownerColumn +
                              "=%productid and sid.direction=%direction where iv.type>0 order by sid.position");
  statement.setInt("productid", ownerId);
  statement.setInt("direction", direction);
  return statement.execute(loader, true) == SQLITE_OK;
}

FXIMPLEMENT(ItemDataAssociationPanel, FX::FXVerticalFrame, nullptr, 0)

ItemDataAssociationPanel::ItemDataAssociationPanel()
    : window(nullptr), database(nullptr), incomingFrame(nullptr), incomingBox(nullptr), incomingLists(nullptr),
      outgoingFrame(nullptr), outgoingBox(nullptr), outgoingLists(nullptr), mandatoryList(nullptr),
      optionalList(nullptr), mandatoryText(nullptr), optionalText(nullptr), mandatoryDate(nullptr),
      optionalDate(nullptr) {}

// Builds the widgets only. The assignment table is chosen and the variables are read in create().
ItemDataAssociationPanel::ItemDataAssociationPanel(FX::FXComposite* parent, PanelisedWindow* window, TobrelDatabase* db,
                                                   const FX::FXString& ownerColumn)
    : FX::FXVerticalFrame(parent, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
      window(window),
      database(db),
      mandatoryList(icon(getApp(), ItemDataIcons::icon_mdt_list)),
      optionalList(icon(getApp(), ItemDataIcons::icon_opt_list)),
      mandatoryText(icon(getApp(), ItemDataIcons::icon_mdt_text)),
      optionalText(icon(getApp(), ItemDataIcons::icon_opt_text)),
      mandatoryDate(icon(getApp(), ItemDataIcons::icon_mdt_date)),
      optionalDate(icon(getApp(), ItemDataIcons::icon_opt_date)),
      ownerColumn(ownerColumn) {
  FX::FXScrollWindow* scroll = new FX::FXScrollWindow(this, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  scroll->setBackColor(getApp()->getBackColor());
  FX::FXVerticalFrame* inner =
      new FX::FXVerticalFrame(scroll, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  FX::FXSpring* incomingSpring = new FX::FXSpring(inner, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 1, 0, 0, 0, 0, 0, 4, 4,
                                                  4, 4, 4, 4);
  FX::FXSpring* outgoingSpring = new FX::FXSpring(inner, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 1, 0, 0, 0, 0, 0, 4, 4,
                                                  4, 4, 4, 4);
  const FX::FXuint sectionOptions = FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y | FX::PACK_UNIFORM_HEIGHT;
  incomingFrame = new FX::FXVerticalFrame(incomingSpring, sectionOptions, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  outgoingFrame = new FX::FXVerticalFrame(outgoingSpring, sectionOptions, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  // Pointers to the members let one loop build both sections and still set the incoming and the
  // outgoing fields.
  struct Section {
    FX::FXVerticalFrame* frame;
    const char* title;
    FX::FXGroupBox** box;
    FXExt::FXDualList** lists;
  };
  for (const Section& section : {Section{incomingFrame, "Bejövő", &incomingBox, &incomingLists},
                                 Section{outgoingFrame, "Kimenő", &outgoingBox, &outgoingLists}}) {
    *section.box = new FX::FXGroupBox(section.frame, gettext(section.title),
                                      FX::GROUPBOX_NORMAL | FX::FRAME_GROOVE | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
    new FX::FXHorizontalSeparator(*section.box, FX::SEPARATOR_GROOVE | FX::LAYOUT_FILL_X);
    *section.lists = new FXExt::FXDualList(*section.box, gettext("Választható mezők"), gettext("Kiválasztott mezők"),
                                           FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  }
}

// The list items hold bare pointers, so the variables are deleted here, while the child lists
// still exist, and from both sides, because the user may have moved them. The lists are null after
// the default constructor. The icons are shared by the items and belong to the panel.
ItemDataAssociationPanel::~ItemDataAssociationPanel() {
  for (FXExt::FXDualList* lists : {incomingLists, outgoingLists}) {
    if (!lists) continue;
    deleteVariables(lists->getFromList());
    deleteVariables(lists->getToList());
  }
  delete mandatoryList;
  delete optionalList;
  delete mandatoryText;
  delete optionalText;
  delete mandatoryDate;
  delete optionalDate;
}

// Clearing the items afterwards leaves no pointer to a deleted variable in the list.
void ItemDataAssociationPanel::deleteVariables(FX::FXList* list) {
  for (FX::FXint i = 0; i < list->getNumItems(); i++) delete static_cast<ItemDataVariable*>(list->getItemData(i));
  list->clearItems();
}

void ItemDataAssociationPanel::create() {
  for (FX::FXIcon* image : {mandatoryList, optionalList, mandatoryText, optionalText, mandatoryDate, optionalDate})
    image->create();
  FX::FXVerticalFrame::create();
  // The owner column fixes the table, so t_product_1 leads to t_productitemdata. Another column
  // leaves the name empty, and then both loading and saving skip their work. This must come before
  // loadSection.
  if (ownerColumn == "t_product_1")
    assignmentTable = "t_productitemdata";
  else if (ownerColumn == "t_service_1")
    assignmentTable = "t_serviceitemdata";
  else if (ownerColumn == "t_suite_1")
    assignmentTable = "t_suiteitemdata";
  FXExt::FXWaitCursor waiting(getApp());
  loadSection(incomingLists, 200);
  loadSection(outgoingLists, 100);
  incomingFrame->create();
  outgoingFrame->create();
}

// The loader is local, so its destructor appends the last row before this method returns.
void ItemDataAssociationPanel::loadSection(FXExt::FXDualList* lists, int direction) {
  if (assignmentTable.empty()) return;
  DualListLoader loader(this, lists);
  ItemDataVariable::load(database, assignmentTable, ownerColumn, window->id, direction, &loader);
}

// A type outside these three gets no icon.
FX::FXIcon* ItemDataAssociationPanel::getIcon(const ItemDataVariable* variable) const {
  switch (variable->type) {
    case ItemDataEntry::TEXT: return variable->mandatory ? mandatoryText : optionalText;
    case ItemDataEntry::DATE: return variable->mandatory ? mandatoryDate : optionalDate;
    case ItemDataEntry::LIST: return variable->mandatory ? mandatoryList : optionalList;
    default: return nullptr;
  }
}

bool ItemDataAssociationPanel::save() {
  FXExt::FXWaitCursor waiting(getApp());
  // The outgoing section is not touched once the incoming one has failed.
  return saveSection(incomingLists) && saveSection(outgoingLists);
}

// Deletes the assignments of the left list first, then writes the right list with its new
// positions, and stops at the first failure. If A, B and C stand at 1, 2 and 3 and A is taken out,
// A's row is deleted, B is updated to 1 and C to 2; taking out C instead leaves A and B without a
// statement.
bool ItemDataAssociationPanel::saveSection(FXExt::FXDualList* lists) {
  if (assignmentTable.empty()) return true;
  FX::FXList* available = lists->getFromList();
  for (FX::FXint i = 0; i < available->getNumItems(); i++) {
    ItemDataVariable* variable = static_cast<ItemDataVariable*>(available->getItemData(i));
    if (!variable) continue;
    variable->ownerId = window->id;
    if (!variable->saveNotAssigned(database, assignmentTable)) return false;
  }
  FX::FXList* chosen = lists->getToList();
  for (FX::FXint i = 0; i < chosen->getNumItems(); i++) {
    ItemDataVariable* variable = static_cast<ItemDataVariable*>(chosen->getItemData(i));
    if (!variable) continue;
    // The owner is taken from the editor again, so an insert uses the record's present id and not
    // the one from loading time.
    variable->ownerId = window->id;
    // Positions count from 1, list indexes from 0.
    if (!variable->saveAssigned(database, assignmentTable, ownerColumn, unsigned(i + 1))) return false;
  }
  return true;
}

}

namespace ItemDataAssociationPanel {

// There is no general definition of ownerColumn, so a further editor class needs its own
// specialisation. These must stand before the instantiations below, which use them.
template <> const char* Handler<ProductDataWindow>::ownerColumn() { return "t_product_1"; }
template <> const char* Handler<ServiceDataWindow>::ownerColumn() { return "t_service_1"; }
template <> const char* Handler<SuiteDataWindow>::ownerColumn() { return "t_suite_1"; }

// The prefix UI:: is needed because the plain name means the enclosing namespace here, not the
// panel class.
template <class Window>
void Handler<Window>::createGUI(FX::FXComposite* parent) {
  this->page =
      new UI::ItemDataAssociationPanel(parent, this->window, this->module->container->app->getDB(), ownerColumn());
}

template <class Window>
const char* Handler<Window>::getPanelName() const {
  return translate("Tételadatok");
}

// A page that was not built has nothing to write and lets the OK go on with 1.
template <class Window>
long Handler<Window>::onOKButton(FX::FXObject*, FX::FXSelector, void*) {
  return !this->page || this->page->save() ? 1 : -1;
}

// The template's bodies stand in this source and not in the header, so each editor class has to be
// instantiated here for other sources to link with it.
template class Handler<ProductDataWindow>;
template class Handler<ServiceDataWindow>;
template class Handler<SuiteDataWindow>;

FXIMPLEMENT_ABSTRACT(Plugin, PanelProvider::CataloguePages<Handler>, nullptr, 0)

Plugin::Plugin(PluginContainer* container) : PanelProvider::CataloguePages<Handler>(container) {}

}

}
}
}
