#ifndef KORVANE_LISTACTION_H
#define KORVANE_LISTACTION_H

namespace Korvane {

// What an item of the main window's navigation trees stands for.
class ListAction {
public:
  // Opens what the item stands for.
  virtual void run() = 0;
  // The number that identifies the item (its list type).
  virtual int getListType() = 0;
  virtual ~ListAction() {}
};

}

#endif
