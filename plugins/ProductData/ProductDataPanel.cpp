/*
 * Shows one input for each variable attached to the product groups ticked in a catalogue editor,
 * and writes the entered values back. ProductDataPanel::load gathers the group ids, reads the
 * matching rows, turns them into Variable objects and adds or removes their widgets in the matrix.
 * The objects stay in `variables` after their widgets are gone, which lets save() find the rows to
 * delete. An input writes through its data target into the variable's `value`, and
 * ProductDataStore takes it from there. Handler passes the editor's focus and OK events to the
 * panel, and OK runs load() again before anything is written.
 */
#include "ProductDataPanel.h"

#include "FXDateInput.h"
#include "PanelisedWindow.h"
#include "PluginContainer.h"
#include "ProductDataStore.h"
#include "ProductDataTexts.h"
#include "ProductGroupPanel.h"
#include "ProductGroupTexts.h"
#include "ProductGroupTreeData.h"
#include "Tobrel.h"
#include "TobrelDatabase.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace Korvane {
namespace Plugin {
namespace ProductData {
namespace ProductDataPanel {
namespace UI {

namespace {

// Gives 0 for null and for text that does not start with a number, so 0 can also mean "no id".
int number(const char* text) { return text ? int(strtol(text, nullptr, 10)) : 0; }

// One row of the variable query, as text.
struct VariableRow {
  FX::FXString cells[5];
  bool null[5] = {true, true, true, true, true};
};

class RowLoader : public DataBaseValueLoader {
public:
  std::vector<VariableRow> rows;

  // Cells must come in column order: column 0 opens a new row and later columns fill the last one.
  // Null is recorded apart from empty text, so that load() can pass a real nullptr on to the
  // variable.
  int processValue(int column, const char*, const char* value) override {
    if (column == 0) rows.emplace_back();
    if (column < 0 || column > 4 || rows.empty()) return 1;
    rows.back().null[column] = !value;
    rows.back().cells[column] = value ? value : "";
    return 1;
  }
};

// The value row of one variable: value, id; the last row wins.
class ValueLoader : public DataBaseValueLoader {
public:
  explicit ValueLoader(Variable* variable) : variable(variable) {}

  // When the query finds no row this is not called; `valueId` then stays -1, which storeValue
  // reads as "insert".
  int processValue(int column, const char*, const char* value) override {
    if (column == 0) variable->value = value ? value : "";
    if (column == 1) variable->valueId = number(value);
    return 1;
  }

private:
  Variable* variable;
};

// A new variable of the type; none for any other type.
Variable* variableOf(const VariableRow& row, ProductDataPanel* panel) {
  if (row.null[0]) return nullptr;
  switch (FX::FXIntVal(row.cells[0])) {
    case 1: return new TextVariable(panel);
    case 2: return new DateVariable(panel);
    case 3: return new ListVariable(panel);
    default: return nullptr;
  }
}

}

// The target keeps the address of this object's own `value`, which is why `value` is declared
// before it and the class cannot be copied.
Variable::Variable(ProductDataPanel* panel) : panel(panel), valueTarget(value) {}

// Deleting a FOX window also unlinks it from its parent, so the matrix keeps no dead child.
Variable::~Variable() { delete label; }

void Variable::realize(FX::FXWindow* window) const {
  // A matrix without an id has not been created yet and will create its children itself later.
  // Once it has one, a window added afterwards stays invisible until create() is called on it.
  if (panel->getMatrix()->id()) window->create();
}

void Variable::createGUI() {
  delete label;
  // The matrix has two columns and fills them in the order of creation, so the label must come
  // before the input that the derived class adds.
  label = new FX::FXLabel(panel->getMatrix(), name + ":", nullptr, FX::JUSTIFY_RIGHT | FX::LAYOUT_FILL_X);
  realize(label);
  guiCreated = true;
}

// Only the widgets go; `value` and `valueId` stay, so ticking the group again brings back what was
// entered.
void Variable::removeGUI() {
  delete label;
  label = nullptr;
  guiCreated = false;
}

int Variable::processValue(int column, const char*, const char* text) {
  // Column 0, the type, is left out because variableOf has already used it to choose the class.
  switch (column) {
    case 1: name = text ? text : ""; break;
    case 2: variableId = number(text); break;
    case 3: attachmentId = number(text); break;
    case 4: args = text ? text : ""; break;
    default: break;
  }
  return 1;
}

bool Variable::load(TobrelDatabase* db) {
  // Needs `attachmentId`, so the row's cells must have gone through processValue first.
  ValueLoader loader(this);
  return ProductDataStore(db).loadValue(panel->getTablePrefix(), panel->getPK(), attachmentId, &loader);
}

bool Variable::save(TobrelDatabase* db) {
  return ProductDataStore(db).storeValue(panel->getTablePrefix(), panel->getPK(), attachmentId, valueId, inUse, value);
}

TextVariable::~TextVariable() { delete input; }

void TextVariable::createGUI() {
  Variable::createGUI();
  delete input;
  input = new FX::FXTextField(panel->getMatrix(), 1, &valueTarget, FX::FXDataTarget::ID_VALUE,
                              FX::TEXTFIELD_NORMAL | FX::FRAME_LINE | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_COLUMN);
  // Shows the loaded value at once; afterwards the data target carries edits back into `value`.
  input->setText(value);
  realize(input);
}

void TextVariable::removeGUI() {
  Variable::removeGUI();
  delete input;
  input = nullptr;
}

DateVariable::~DateVariable() { delete input; }

FX::FXWindow* DateVariable::getInput() const { return input; }

void DateVariable::createGUI() {
  Variable::createGUI();
  delete input;
  input = new FXExt::FXDateInput(panel->getMatrix(), nullptr, &valueTarget, FX::FXDataTarget::ID_VALUE,
                                 FX::FRAME_LINE | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_COLUMN);
  input->setValue(value);
  realize(input);
}

void DateVariable::removeGUI() {
  Variable::removeGUI();
  delete input;
  input = nullptr;
}

ListVariable::~ListVariable() { delete input; }

void ListVariable::createGUI() {
  Variable::createGUI();
  delete input;
  input = new FX::FXComboBox(panel->getMatrix(), 1, &valueTarget, FX::FXDataTarget::ID_VALUE,
                             FX::COMBOBOX_NORMAL | FX::FRAME_LINE | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_COLUMN);
  // Every piece is a choice, empty ones included.
  const FX::FXint pieces = args.contains(',') + 1;
  // The number of pieces is the number of commas plus one: "1 év, 2 év,,egyéb" has three commas
  // and gives four choices, the third of them empty. An empty parameter gives a single empty
  // choice.
  for (FX::FXint i = 0; i < pieces; i++) input->appendItem(args.section(',', i).trim());
  input->setNumVisible(FXMIN(pieces, 10));
  // The text need not be among the choices, so a stored value that has since left the parameter is
  // still shown.
  input->setText(value);
  realize(input);
}

void ListVariable::removeGUI() {
  Variable::removeGUI();
  delete input;
  input = nullptr;
}

FXIMPLEMENT(ProductDataPanel, FX::FXVerticalFrame, nullptr, 0)

ProductDataPanel::ProductDataPanel(FX::FXComposite* parent, PanelisedWindow* window, const FX::FXString& tablePrefix)
    : FX::FXVerticalFrame(parent, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4),
      window(window),
      tablePrefix(tablePrefix) {
  FX::FXApp* app = getApp();
  hintBox = new FX::FXVerticalFrame(this, FX::FRAME_LINE | FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  hintBox->setBackColor(app->getTipbackColor());
  const char* lines[] = {
    translate("Ahhoz, hogy ezen a panelen rögzíthessen adatot:"),
    translate("   • Vegyen fel \"Változót\" (pl: Garancia), és rendelje azt megfelelő árucsoporthoz az "
              "Árucsoportok->Egyéb termékadatok panelen."),
    translate("   • Válassza ki a megfelelő Árucsoportot."),
  };
  for (const char* line : lines) {
    FX::FXLabel* label = new FX::FXLabel(hintBox, line, nullptr, FX::LABEL_NORMAL | FX::JUSTIFY_LEFT);
    label->setTextColor(app->getTipforeColor());
    label->setBackColor(app->getTipbackColor());
  }
  matrix = new FX::FXMatrix(this, 2, FX::MATRIX_BY_COLUMNS | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4,
                            4, 4, 4, 4);
}

// storeValue refuses to insert for an id of 0 or less, so the editor's record has to be stored
// before save() can add a value row.
int ProductDataPanel::getPK() const { return window ? window->id : 0; }

// True with no ids means that the group page exists but nothing is ticked; load() then goes on and
// treats it differently from a missing page.
bool ProductDataPanel::tickedGroups(FX::FXArray<FX::FXint>& ids) const {
  ProductGroup::UI::ProductGroupPanel* groups =
      window ? dynamic_cast<ProductGroup::UI::ProductGroupPanel*>(window->getPanel(ProductGroup::DOMAIN)) : nullptr;
  if (!groups) return false;
  FX::FXObjectListOf<FX::FXTreeItem> items;
  groups->getAllSelectedItems(items);
  for (FX::FXint i = items.no() - 1; i >= 0; i--) {
    const ProductGroup::Model::ProductGroupTreeData* group =
        static_cast<const ProductGroup::Model::ProductGroupTreeData*>(items[i]->getData());
    if (group) ids.append(group->groupId);
  }
  return true;
}

// Works in two phases: everything is read into `arrived` and `met` first, and the page changes
// only after all queries have succeeded.
bool ProductDataPanel::load() {
  FX::FXArray<FX::FXint> ids;
  if (!tickedGroups(ids)) {
    setUsageVisible(matrix->numChildren() == 0);
    return true;
  }
  TobrelDatabase* db = static_cast<Tobrel*>(getApp())->getDB();
  RowLoader rows;
  if (!ProductDataStore(db).loadAttachedVariables(ids, &rows)) return false;
  // The values of the variables met for the first time, read before anything changes.
  FX::FXObjectListOf<Variable> arrived;
  std::vector<Variable*> met;
  bool read = true;
  for (const VariableRow& row : rows.rows) {
    Variable* variable = variableOf(row, this);
    if (!variable) continue;
    for (int column = 1; column <= 4; column++)
      variable->processValue(column, nullptr, row.null[column] ? nullptr : row.cells[column].text());
    Variable* known = nullptr;
    for (FX::FXint i = 0; i < variables.no() && !known; i++)
      if (*variables[i] == *variable) known = variables[i];
    for (FX::FXint i = 0; i < arrived.no() && !known; i++)
      if (*arrived[i] == *variable) known = arrived[i];
    // The same variable can come through several groups, and it may be on the page already. If
    // variable 7 arrives through attachments 20 and 31 in that order, the object with 20 stays and
    // the second is dropped. A known variable is not read again, which keeps text typed but not
    // yet saved.
    if (known) {
      delete variable;
      met.push_back(known);
      continue;
    }
    arrived.append(variable);
    met.push_back(variable);
    // After a failure no further value is queried, but the loop still collects the objects so that
    // the cleanup below reaches them.
    read = read && variable->load(db);
  }
  if (!read) {
    for (FX::FXint i = 0; i < arrived.no(); i++) delete arrived[i];
    return false;
  }
  // Clears every mark, then sets it again on the variables just met; whatever stays unmarked no
  // longer applies.
  for (FX::FXint i = 0; i < variables.no(); i++) variables[i]->setInUse(false);
  for (Variable* variable : met) {
    // `met` holds a variable once per row, so this check keeps it from entering the list twice.
    bool listed = false;
    for (FX::FXint i = 0; i < variables.no() && !listed; i++) listed = variables[i] == variable;
    if (!listed) variables.append(variable);
    if (!variable->isGuiCreated()) variable->createGUI();
    variable->setInUse(true);
  }
  // Variables no longer attached lose their widgets but not their place in the list, since save()
  // must still delete their value rows.
  for (FX::FXint i = variables.no() - 1; i >= 0; i--)
    if (!variables[i]->isInUse() && variables[i]->isGuiCreated()) variables[i]->removeGUI();
  setUsageVisible(matrix->numChildren() == 0);
  matrix->recalc();
  return true;
}

void ProductDataPanel::onFocus() { load(); }

bool ProductDataPanel::save() {
  FX::FXArray<FX::FXint> ids;
  if (!tickedGroups(ids)) return true;
  // The ticks may have changed since the page was last shown, so the set of variables is renewed
  // before writing.
  if (!load()) return false;
  TobrelDatabase* db = static_cast<Tobrel*>(getApp())->getDB();
  for (FX::FXint i = 0; i < variables.no(); i++)
    if (!variables[i]->save(db)) return false;
  return true;
}

void ProductDataPanel::setUsageVisible(unsigned char visible) {
  if (visible)
    hintBox->show();
  else
    hintBox->hide();
  // Hiding a child frees its space only after a new layout.
  recalc();
}

}

// The prefix builds table and column names in the store: "t_product" leads to the table
// t_productproductdata, its key t_productproductdata_id and the item column t_product_1. These
// specialisations must stand before the first use of tablePrefix() in createGUI.
template <> const char* Handler<ProductDataWindow>::tablePrefix() { return "t_product"; }
template <> const char* Handler<ServiceDataWindow>::tablePrefix() { return "t_service"; }
template <> const char* Handler<SuiteDataWindow>::tablePrefix() { return "t_suite"; }

template <class Window>
void Handler<Window>::createGUI(FX::FXComposite* parent) {
  this->page = new UI::ProductDataPanel(parent, this->window, tablePrefix());
}

template <class Window>
const char* Handler<Window>::getPanelName() const {
  return translate("Egyéb adatok");
}

template <class Window>
long Handler<Window>::onOKButton(FX::FXObject*, FX::FXSelector, void*) {
  // A page that was never built has nothing to save and counts as success.
  return !this->page || this->page->save() ? 1 : -1;
}

template <class Window>
void Handler<Window>::onFocus() {
  if (this->page) this->page->onFocus();
}

// The member templates are defined in this source file only, so each editor needs its
// instantiation here, along with a tablePrefix() of its own.
template class Handler<ProductDataWindow>;
template class Handler<ServiceDataWindow>;
template class Handler<SuiteDataWindow>;

FXIMPLEMENT_ABSTRACT(Plugin, PanelProvider::CataloguePages<Handler>, nullptr, 0)

Plugin::Plugin(PluginContainer* container) : PanelProvider::CataloguePages<Handler>(container) {}

}
}
}
}
