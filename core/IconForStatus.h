#ifndef KORVANE_ICONFORSTATUS_H
#define KORVANE_ICONFORSTATUS_H

namespace FX { class FXIcon; }

namespace Korvane {

// Supplies the icon of a numeric state shown in a list's status column.
class IconForStatus {
public:
  virtual FX::FXIcon* getIconForStatus(unsigned int status) const = 0;
  virtual ~IconForStatus() {}
};

}

#endif
