#ifndef KORVANE_PLUGIN_PRODUCTDATA_PRODUCTDATAPANEL_H
#define KORVANE_PLUGIN_PRODUCTDATA_PRODUCTDATAPANEL_H

#include "FXManagedObjectListOf.h"
#include "CataloguePageProvider.h"

#include <fx.h>
#include <FXArray.h>

class TobrelDatabase;

namespace FXExt {
class FXDateInput;
}

namespace Korvane {

class PanelisedWindow;

namespace Plugin {
namespace ProductData {
namespace ProductDataPanel {
namespace UI {

class ProductDataPanel;

// One variable as the page holds it: shown while it applies to the item
// under the current group ticks, hidden with its value kept otherwise.
class Variable : public FX::FXObject {
public:
  ProductDataPanel* panel;
  bool inUse = true;
  bool guiCreated = false;
  // The item's value row; -1 while there is none.
  int valueId = -1;
  int variableId = 0;
  // The attachment through which the variable came first.
  int attachmentId = 0;
  FX::FXString name;
  FX::FXString value;
  FX::FXString args;
  // The input's target, bound to `value`.
  FX::FXDataTarget valueTarget;
  FX::FXLabel* label = nullptr;

  explicit Variable(ProductDataPanel* panel);
  Variable(const Variable&) = delete;
  Variable& operator=(const Variable&) = delete;
  // Deletes the label; the kinds delete their input.
  ~Variable() override;

  // The label and the input at the end of the page's matrix.
  virtual void createGUI();
  virtual void removeGUI();
  // One cell of the variable query: 1 name, 2 variable id, 3 attachment id, 4 parameter.
  virtual int processValue(int column, const char* name, const char* value);
  virtual bool operator==(const Variable& other) const { return variableId == other.variableId; }
  virtual bool isInUse() const { return inUse; }
  virtual bool isGuiCreated() const { return guiCreated; }
  virtual void setInUse(unsigned char use) { inUse = use != 0; }
  // The input, or none while the variable is hidden.
  virtual FX::FXWindow* getInput() const = 0;

  // The item's value through the attachment; false when the query failed.
  bool load(TobrelDatabase* db);
  // Inserts, updates or deletes the item's value row; false when that failed.
  bool save(TobrelDatabase* db);

protected:
  // Creates a window of the matrix at once when the page exists already.
  void realize(FX::FXWindow* window) const;
};

// A text variable, edited in a text field.
class TextVariable : public Variable {
public:
  explicit TextVariable(ProductDataPanel* panel) : Variable(panel) {}
  ~TextVariable() override;
  void createGUI() override;
  void removeGUI() override;
  FX::FXWindow* getInput() const override { return input; }

private:
  FX::FXTextField* input = nullptr;
};

// A date variable; the value is the date input's text.
class DateVariable : public Variable {
public:
  explicit DateVariable(ProductDataPanel* panel) : Variable(panel) {}
  ~DateVariable() override;
  void createGUI() override;
  void removeGUI() override;
  FX::FXWindow* getInput() const override;

private:
  FXExt::FXDateInput* input = nullptr;
};

// A list variable: a choice of the parameter's comma-separated pieces, or
// any typed text.
class ListVariable : public Variable {
public:
  explicit ListVariable(ProductDataPanel* panel) : Variable(panel) {}
  ~ListVariable() override;
  void createGUI() override;
  void removeGUI() override;
  FX::FXWindow* getInput() const override { return input; }

private:
  FX::FXComboBox* input = nullptr;
};

// The page "Egyéb adatok" of a catalogue editor: an input for every variable
// attached to a group ticked on the editor's group page or above one, or a
// hint when none applies. Rebuilt from the ticks when shown and at OK.
class ProductDataPanel : public FX::FXVerticalFrame {
  FXDECLARE(ProductDataPanel)
public:
  // `tablePrefix` names the value table ("t_product", "t_service" or "t_suite").
  ProductDataPanel(FX::FXComposite* parent, PanelisedWindow* window, const FX::FXString& tablePrefix);

  // Refreshes the variables from the ticks; false when a query failed, and
  // then the page is as it was.
  bool load();
  void onFocus();
  // `load`, then every variable's row; false at the first failure. An
  // editor without a group page writes nothing.
  bool save();
  // The editor's record id; 0 or less until it is stored.
  int getPK() const;
  void setUsageVisible(unsigned char visible);

  const FX::FXString& getTablePrefix() const { return tablePrefix; }
  FX::FXMatrix* getMatrix() const { return matrix; }
  FX::FXVerticalFrame* getHintBox() const { return hintBox; }
  const FX::FXObjectListOf<Variable>& getVariables() const { return variables; }

protected:
  ProductDataPanel() {}

private:
  // The ticked groups and their ancestors; false when the editor has no group page.
  bool tickedGroups(FX::FXArray<FX::FXint>& ids) const;

  PanelisedWindow* window = nullptr;
  FX::FXString tablePrefix;
  FX::FXManagedObjectListOf<Variable> variables;
  FX::FXVerticalFrame* hintBox = nullptr;
  FX::FXMatrix* matrix = nullptr;
};

}

// The page of one editor of the class `Window`.
template <class Window>
class Handler : public PanelProvider::CataloguePage<Window, UI::ProductDataPanel> {
public:
  using PanelProvider::CataloguePage<Window, UI::ProductDataPanel>::CataloguePage;

  void createGUI(FX::FXComposite* parent) override;
  const char* getPanelName() const override;
  // -1 when a statement failed: the editor keeps nothing of its OK.
  long onOKButton(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
  void onFocus() override;

  // The prefix of the editor's value table.
  static const char* tablePrefix();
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
