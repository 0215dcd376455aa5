/*
 * Turns the list file's nested Teaor elements into tree items in one pass. The state decides which
 * text is collected: characters() fills the buffer inside Code and Description, and endElement()
 * moves it into the current entry. show() steps the parent down to the new item and the end of an
 * entry steps it back up, so nesting in the file becomes nesting in the tree.
 */
#include "TEAORTreeData.h"

namespace Korvane {
namespace Plugin {
namespace TEAORBrowser {

FXIMPLEMENT(TEAORTreeData, FX::FXObject, nullptr, 0)

void TEAORTreeData::setText(const FX::FXString& value) { text = FX::FXString(value).trim(); }

TEAORTreeResponseParser::TEAORTreeResponseParser(FX::FXTreeList* tree,
                                                 std::vector<std::unique_ptr<TEAORTreeData>>& entries)
    : tree(tree), entries(entries) {}

void TEAORTreeResponseParser::startElement(const std::string&, const std::string& localName, const std::string&,
                                           const XMLHelper::AttributeList&) {
  buffer.clear();
  if (localName == "TeaorCodes") {
    state = IN_LIST;
  } else if (localName == "Teaor") {
    // An entry that has sub-entries but no description yet is shown by its
    // code, so that they go under it.
    if (entry && !shown) show(false);
    entries.emplace_back(new TEAORTreeData());
    entry = entries.back().get();
    shown = false;
    state = IN_ENTRY;
  } else if (localName == "Code" && state == IN_ENTRY) {
    state = IN_CODE;
  } else if (localName == "Description" && state == IN_ENTRY) {
    state = IN_DESCRIPTION;
  }
}

// Appends, since a SAX parser may deliver one text in several pieces.
void TEAORTreeResponseParser::characters(const std::string& text) {
  if (state == IN_CODE || state == IN_DESCRIPTION) buffer += text;
}

void TEAORTreeResponseParser::endElement(const std::string&, const std::string& localName, const std::string&) {
  if (localName == "Code" && state == IN_CODE) {
    if (entry) entry->setId(FX::FXString(buffer.data(), FX::FXint(buffer.size())));
    state = IN_ENTRY;
  } else if (localName == "Description" && state == IN_DESCRIPTION) {
    if (entry) entry->setText(FX::FXString(buffer.data(), FX::FXint(buffer.size())));
    // The label is made once, here, so it holds the code only if Code came before Description.
    if (entry && !shown) show(true);
    state = IN_ENTRY;
  } else if (localName == "Teaor") {
    // An entry without description shows its code alone.
    if (entry && !shown) show(false);
    entry = nullptr;
    // Each entry has its item by the time it ends, so this undoes exactly one step: after 011
    // inside 01 the parent is 01 again, and after 01 it is null, the top level.
    if (parent) parent = parent->getParent();
    state = IN_LIST;
  } else {
    state = OUTSIDE;
  }
}

void TEAORTreeResponseParser::show(bool described) {
  const FX::FXString label =
      described ? FX::FXStringFormat("%s - %s", entry->getId().text(), entry->getText().text()) : entry->getId();
  parent = tree->appendItem(parent, label, nullptr, nullptr, entry);
  shown = true;
}

}
}
}
