/*
 * Loads the tariff tree piece by piece. loadNode() fetches the answer for an item, or for the root
 * when there is none, and hands it to the parser, which adds a node for each item element inside
 * the document element. Each new node gets the same root address, so it can load its own children
 * later in the same way.
 */
#include "VTSZTreeData.h"

#include "CodeBrowserSupport.h"
#include "FXPrompt.h"
#include "VTSZBrowserContainer.h"

namespace Korvane {
namespace Plugin {
namespace VTSZBrowser {

FXIMPLEMENT(VTSZTreeData, OnDemandTreeData, nullptr, 0)

VTSZTreeData::VTSZTreeData(const FX::FXString& root) : root(root) {}

void VTSZTreeData::setText(const FX::FXString& value) { text = FX::FXString(value).trim(); }

void VTSZTreeData::loadNode(FX::FXTreeList* tree, FX::FXTreeItem* item) {
  // A null item stands for the top level and needs no href; any other item without one has nothing
  // to request.
  if (root.empty() || (item && href.empty())) return;
  FX::FXApp* app = tree->getApp();
  app->beginWaitCursor();
  FX::FXString body;
  FX::FXString error;
  if (!CodeBrowser::download(item ? root + href : root, body, error)) {
    // Ended before the error box opens, as each begin needs its own end.
    app->endWaitCursor();
    FXExt::FXPrompt::error(app, FX::MBOX_OK, translate("Online VTSZ böngésző"),
                           translate("Hiba a letöltés során:\n%s"), error.text());
    return;
  }
  VTSZTreeDataResponseParser parser(tree, item, root);
  try {
    XMLHelper::parseWithSAX(std::string(body.text(), size_t(body.length())), &parser);
  } catch (const std::exception&) {
    // What was read before the fault stays in the tree.
  }
  app->endWaitCursor();
}

void VTSZTreeData::printData() {}

bool VTSZTreeData::childOf(OnDemandTreeData* other) {
  VTSZTreeData* node = dynamic_cast<VTSZTreeData*>(other);
  // Codes are matched by prefix: "0101" is under "01", as its first two characters agree, while
  // "02" is not; an equal code also counts.
  return node && id.length() >= node->id.length() && !compare(id, node->id, node->id.length());
}

VTSZTreeDataResponseParser::VTSZTreeDataResponseParser(FX::FXTreeList* tree, FX::FXTreeItem* parent,
                                                       const FX::FXString& root)
    : tree(tree), parent(parent), root(root) {}

void VTSZTreeDataResponseParser::startElement(const std::string&, const std::string& localName, const std::string&,
                                              const XMLHelper::AttributeList& attributes) {
  if (localName != "item") return;
  if (depth == 0) {
    depth = 1;
    return;
  }
  VTSZTreeData* node = new VTSZTreeData(root);
  node->setHREF(attributes.getAttributeValue("href", "").c_str());
  node->setId(attributes.getAttributeValue("key", "").c_str());
  node->setText(attributes.getAttributeValue("text", "").c_str());
  const FX::FXString label = node->getId().empty() ? node->getText() : node->getId() + " - " + node->getText();
  FX::FXTreeItem* added = tree->appendItem(parent, label, nullptr, nullptr, node);
  // A child without data gives the entry something to expand before its real children are known.
  tree->appendItem(added, translate("Betöltés folyamatban"));
  parent = added;
  depth++;
}

void VTSZTreeDataResponseParser::endElement(const std::string&, const std::string&, const std::string&) {
  depth--;
  if (parent) parent = parent->getParent();
}

}
}
}
