#ifndef KORVANE_CATALOGUEKIND_H
#define KORVANE_CATALOGUEKIND_H

#include <fx.h>

namespace Korvane {

class Entity;

// The word that names a catalogue kind's tables ("product", "service" or
// "suite", as in t_product and t_serviceproductdata): of a product, service
// or suite, subclasses included, and of the catalogue item a document line
// was chosen from; empty for anything else.
FX::FXString catalogueKindOf(const Entity* entity);

}

#endif
