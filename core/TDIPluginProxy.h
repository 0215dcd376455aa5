#ifndef KORVANE_TDIPLUGINPROXY_H
#define KORVANE_TDIPLUGINPROXY_H

namespace Korvane {
namespace Plugin {

// The hook registry of the tabbed windows' OK and Cancel buttons.
class TDIPluginProxy {
public:
  virtual ~TDIPluginProxy() {}
};

}
}

#endif
