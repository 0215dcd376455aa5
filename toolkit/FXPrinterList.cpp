/*
 * Fills a combo box with printer names when it is created. create() gathers the destination names
 * through a replaceable function pointer, drops those already listed and appends the rest.
 */
#include "FXPrinterList.h"

#include <cups/cups.h>

namespace FXExt {

FXPrinterList::DestinationReader FXPrinterList::readDestinations = &FXPrinterList::cupsDestinations;

std::vector<FX::FXString> FXPrinterList::cupsDestinations() {
  std::vector<FX::FXString> names;
  cups_dest_t* destinations = nullptr;
  const int count = cupsGetDests(&destinations);
  for (int i = 0; i < count; i++) names.push_back(destinations[i].name ? destinations[i].name : "");
  // This frees the name strings too, so they are copied into the vector first.
  cupsFreeDests(count, destinations);
  return names;
}

FXPrinterList::FXPrinterList(FX::FXComposite* parent, FX::FXint cols, FX::FXObject* target, FX::FXSelector message,
                             FX::FXuint opts, FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h, FX::FXint pl,
                             FX::FXint pr, FX::FXint pt, FX::FXint pb)
    : FX::FXComboBox(parent, cols, target, message, opts, x, y, w, h, pl, pr, pt, pb) {}

void FXPrinterList::create() {
  FX::FXDict names;
  for (const FX::FXString& name : readDestinations()) names.insert(name.text(), nullptr);
  FX::FXComboBox::create();
  // Removing present items also keeps a repeated create() from adding names twice. The rest follow
  // in the dictionary's order, not that of CUPS.
  for (FX::FXint i = 0; i < getNumItems(); i++) names.remove(getItemText(i).text());
  names.remove("");
  for (FX::FXint pos = names.first(); pos < names.size(); pos = names.next(pos)) appendItem(names.key(pos));
}

}
