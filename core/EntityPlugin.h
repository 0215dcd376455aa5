#ifndef KORVANE_ENTITYPLUGIN_H
#define KORVANE_ENTITYPLUGIN_H

#include "PluginModule.h"

namespace XMLBuilder { class Element; }

namespace Korvane {

class Entity;
class XMLParser;

namespace Plugin {

// Hooks on the loading, saving, deleting, XML and text form of entities.
// Each weight places its hook: 1 to 99 before the entity's own operation,
// 101 to 199 after it, anything else registers nothing (see
// EntityPluginProxy). The plug-in's constructor sets the weights.
class EntityPlugin : public PluginModule {
  FXDECLARE_ABSTRACT(EntityPlugin)
public:
  int loadWeight;
  int saveWeight;
  int deleteWeight;
  int xmlWeight;
  int stringWeight;

  // Every weight starts at 0.
  explicit EntityPlugin(PluginContainer* container);

  virtual bool load(Entity* entity) const;
  virtual bool save(Entity* entity) const;
  // False from a hook that runs before the deletion prevents it.
  virtual bool del(Entity* entity) const;
  virtual bool canHandle(const FX::FXMetaClass& entityClass) const;
  virtual bool toXml(Entity* entity, XMLBuilder::Element* element) const;
  // A new reader of the plug-in's elements inside an entity's XML; the caller owns it.
  virtual XMLParser* getParser(const FX::FXMetaClass* entityClass, FX::FXDict& context) const;
  virtual int getXmlWeight() const;
  virtual FX::FXString toString(Entity* entity) const;
  virtual int getStringWeight() const;
};

}
}

#endif
