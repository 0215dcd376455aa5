#ifndef KORVANE_PLUGIN_TEAORBROWSER_TEAORTREEDATA_H
#define KORVANE_PLUGIN_TEAORBROWSER_TEAORTREEDATA_H

#include "XMLHelper.h"

#include <fx.h>

#include <memory>
#include <vector>

namespace Korvane {
namespace Plugin {
namespace TEAORBrowser {

// One entry of the activity-code list.
class TEAORTreeData : public FX::FXObject {
  FXDECLARE(TEAORTreeData)
public:
  const FX::FXString& getId() const { return id; }
  void setId(const FX::FXString& value) { id = value; }
  const FX::FXString& getText() const { return text; }
  // Kept without its leading and trailing white space.
  void setText(const FX::FXString& value);

private:
  FX::FXString id;
  FX::FXString text;
};

// Builds the whole tree from the list file: each entry's item goes under
// the entry it is nested in. The entries go into `entries`, which owns them.
class TEAORTreeResponseParser : public XMLHelper::SAXParser {
public:
  TEAORTreeResponseParser(FX::FXTreeList* tree, std::vector<std::unique_ptr<TEAORTreeData>>& entries);

  void startElement(const std::string& uri, const std::string& localName, const std::string& qName,
                    const XMLHelper::AttributeList& attributes) override;
  void endElement(const std::string& uri, const std::string& localName, const std::string& qName) override;
  void characters(const std::string& text) override;

private:
  enum State { OUTSIDE, IN_LIST, IN_ENTRY, IN_CODE, IN_DESCRIPTION };

  FX::FXTreeList* tree;
  std::vector<std::unique_ptr<TEAORTreeData>>& entries;
  FX::FXTreeItem* parent = nullptr;
  TEAORTreeData* entry = nullptr;
  // Whether the entry being read has its item yet.
  bool shown = false;
  std::string buffer;
  State state = OUTSIDE;

  // Appends the entry's item under the current parent and makes it the
  // parent; an entry without description is labelled by its code.
  void show(bool described);
};

}
}
}

#endif
