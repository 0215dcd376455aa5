#ifndef KORVANE_ENTITYPLUGINPROXY_H
#define KORVANE_ENTITYPLUGINPROXY_H

namespace Korvane {
namespace Plugin {

// The entity hook registry; empty until the plug-ins are loaded.
class EntityPluginProxy {
public:
  virtual ~EntityPluginProxy() {}
};

}
}

#endif
