#ifndef KORVANE_PLUGIN_VTSZBROWSER_VTSZTREEDATA_H
#define KORVANE_PLUGIN_VTSZBROWSER_VTSZTREEDATA_H

#include "OnDemandTreeBrowser.h"
#include "XMLHelper.h"

namespace Korvane {
namespace Plugin {
namespace VTSZBrowser {

// One entry of the tariff list; its children are loaded from its address
// the first time it is opened.
class VTSZTreeData : public OnDemandTreeData {
  FXDECLARE(VTSZTreeData)
public:
  // `root`: the code-list address the entry's address is relative to.
  explicit VTSZTreeData(const FX::FXString& root = FX::FXString());

  const FX::FXString& getId() const { return id; }
  void setId(const FX::FXString& value) { id = value; }
  const FX::FXString& getText() const { return text; }
  // Kept without its leading and trailing white space.
  void setText(const FX::FXString& value);
  const FX::FXString& getHREF() const { return href; }
  void setHREF(const FX::FXString& value) { href = value; }

  // The top level for a null item, else the item's children, from one
  // request; an entry without address requests nothing.
  void loadNode(FX::FXTreeList* tree, FX::FXTreeItem* item) override;
  void printData() override;
  bool childOf(OnDemandTreeData* other) override;

private:
  FX::FXString root;
  FX::FXString id;
  FX::FXString text;
  FX::FXString href;
};

// Adds the entries of one answer under an item: the document element
// stands for the requested entry itself, every item inside it is shown.
class VTSZTreeDataResponseParser : public XMLHelper::SAXParser {
public:
  VTSZTreeDataResponseParser(FX::FXTreeList* tree, FX::FXTreeItem* parent, const FX::FXString& root);

  void startElement(const std::string& uri, const std::string& localName, const std::string& qName,
                    const XMLHelper::AttributeList& attributes) override;
  void endElement(const std::string& uri, const std::string& localName, const std::string& qName) override;

private:
  FX::FXTreeList* tree;
  FX::FXTreeItem* parent;
  FX::FXString root;
  int depth = 0;
};

}
}
}

#endif
