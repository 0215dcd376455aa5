#ifndef KORVANE_PLUGIN_PRODUCTDATA_DIALOGPARTS_H
#define KORVANE_PLUGIN_PRODUCTDATA_DIALOGPARTS_H

#include <fx.h>

namespace Korvane {
namespace Plugin {
namespace ProductData {
namespace Settings {

// The row at the top of a settings dialog, in the tooltip colours, with the
// hint; the caller may add buttons to it.
FX::FXHorizontalFrame* addHintRow(FX::FXDialogBox* dialog, const char* hint);
// "OK" and "Mégsem" at the bottom under a separator, kept there whatever the
// content below the hint needs; made before the content.
void addButtonRow(FX::FXDialogBox* dialog);

}
}
}
}

#endif
