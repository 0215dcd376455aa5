#ifndef KORVANE_TEST_OPENEDEDITOR_H
#define KORVANE_TEST_OPENEDEDITOR_H

#include "CatalogueWindows.h"

#include <fx.h>

namespace KorvaneTest {

// The record id and the list window of a catalogue editor.
struct OpenedEditor {
  bool editor;
  int id;
  FX::FXMDIChild* list;
};

// What `child` edits; not an editor for a child that is no catalogue editor.
inline OpenedEditor openedBy(FX::FXMDIChild* child) {
  if (auto* e = dynamic_cast<Korvane::ProductDataWindow*>(child)) return {true, e->id, e->getListWindow()};
  if (auto* e = dynamic_cast<Korvane::ServiceDataWindow*>(child)) return {true, e->id, e->getListWindow()};
  if (auto* e = dynamic_cast<Korvane::SuiteDataWindow*>(child)) return {true, e->id, e->getListWindow()};
  if (auto* e = dynamic_cast<Korvane::PartnerDataWindow*>(child)) return {true, e->id, e->getListWindow()};
  return {false, 0, nullptr};
}

}

#endif
