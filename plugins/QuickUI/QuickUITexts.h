/*
 * Gives the QuickUI namespace its text helpers for the KorvanePluginQuickUI domain.
 */
#ifndef KORVANE_PLUGIN_QUICKUI_QUICKUITEXTS_H
#define KORVANE_PLUGIN_QUICKUI_QUICKUITEXTS_H

#include "PluginTexts.h"

namespace Korvane {
namespace Plugin {
namespace QuickUI {

KORVANE_PLUGIN_TEXTS("KorvanePluginQuickUI")

}
}
}

#endif
