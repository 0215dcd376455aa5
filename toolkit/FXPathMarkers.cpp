/*
 * Shortens absolute paths to "${NAME}" form and expands them again. The inherited list holds the
 * variables in order of definition, and order holds indexes into it sorted by folder length, so
 * that encodePath() tries the most specific folder first.
 */
#include "FXPathMarkers.h"

namespace FXExt {

namespace {

FX::FXString markerOf(const FX::FXString& name) {
  return "${" + name + "}";
}

bool startsWith(const FX::FXString& text, const FX::FXString& prefix) {
  return text.length() >= prefix.length() && compare(text, prefix, prefix.length()) == 0;
}

}

void FXPathMarkers::setVariable(FX::FXString name, FX::FXString folder) {
  int index = -1;
  for (int i = 0; i < no(); i++) {
    if (at(i)->key == name) index = i;
  }
  if (index < 0) {
    index = no();
    append(new FXPair<FX::FXString, FX::FXString>(name, folder));
  } else {
    at(index)->value = folder;
    // A redefined variable keeps only the entry of its new length.
    for (int i = 0; i < order.no(); i++) {
      if (order[i]->value == index) {
        delete order[i];
        order.erase(i);
        break;
      }
    }
  }
  // Equal lengths are passed over: among lengths 9, 5, 5 a new 7 goes to position 1 and a new 5 to
  // position 3.
  int position = 0;
  while (position < order.no() && order[position]->key >= folder.length()) position++;
  order.insert(position, new FXPair<int, int>(folder.length(), index));
}

FX::FXString FXPathMarkers::encodePath(FX::FXString path) const {
  for (int i = 0; i < order.no(); i++) {
    const FXPair<FX::FXString, FX::FXString>* variable = at(order[i]->value);
    if (variable->value.empty()) continue;
    if (startsWith(path, variable->value)) {
      return path.substitute(variable->value, markerOf(variable->key));
    }
  }
  // No folder contains the path, so up to two parents of each are tried. With P as "/home/u/proj",
  // the path "/home/u/lib/a" becomes "${P}/../lib/a".
  for (int i = 0; i < order.no(); i++) {
    const FXPair<FX::FXString, FX::FXString>* variable = at(order[i]->value);
    FX::FXString cut = variable->value;
    FX::FXString marker = markerOf(variable->key);
    for (int level = 0; level < 2; level++) {
      int slash = cut.rfind('/');
      cut = slash < 0 ? FX::FXString() : cut.left(slash);
      marker += "/..";
      if (cut.empty()) break;
      if (!startsWith(path, cut)) continue;
      // The match must end at a folder boundary, or "/home/u" would also claim "/home/user".
      if (path.length() != cut.length() && path[cut.length()] != '/') continue;
      path.substitute(cut + "/", marker + "/");
      // A path that is the parent folder itself has no slash after it for the substitution above
      // to find, so its end is replaced here.
      if (path.length() >= cut.length() && path.right(cut.length()) == cut) {
        path.replace(path.length() - cut.length(), cut.length(), marker);
      }
      return path;
    }
  }
  return path;
}

FX::FXString FXPathMarkers::decodePath(FX::FXString path) const {
  for (int i = 0; i < no(); i++) {
    path.substitute(markerOf(at(i)->key), at(i)->value);
  }
  return path;
}

}
