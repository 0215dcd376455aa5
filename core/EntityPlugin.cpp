/*
 * Supplies the neutral answers of an entity hook module, so a subclass overrides just the hooks it
 * gives a weight.
 */
#include "EntityPlugin.h"

namespace Korvane {
namespace Plugin {

FXIMPLEMENT_ABSTRACT(EntityPlugin, FX::FXObject, nullptr, 0)

EntityPlugin::EntityPlugin(PluginContainer* container)
    : PluginModule(container), loadWeight(0), saveWeight(0), deleteWeight(0), xmlWeight(0), stringWeight(0) {}

bool EntityPlugin::load(Entity*) const {
  return false;
}

bool EntityPlugin::save(Entity*) const {
  return false;
}

// A subclass with a deleteWeight from 1 to 99 must override this, as the inherited false would
// refuse the deletion.
bool EntityPlugin::del(Entity*) const {
  return false;
}

// Handles no class by default; without an override no hook is registered, whatever the weights.
bool EntityPlugin::canHandle(const FX::FXMetaClass&) const {
  return false;
}

bool EntityPlugin::toXml(Entity*, XMLBuilder::Element*) const {
  return false;
}

XMLParser* EntityPlugin::getParser(const FX::FXMetaClass*, FX::FXDict&) const {
  return nullptr;
}

int EntityPlugin::getXmlWeight() const {
  return xmlWeight;
}

FX::FXString EntityPlugin::toString(Entity*) const {
  return FX::FXString();
}

int EntityPlugin::getStringWeight() const {
  return stringWeight;
}

}
}
