#ifndef KORVANE_DBABSTRACTINPUT_H
#define KORVANE_DBABSTRACTINPUT_H

#include <fx.h>

namespace Korvane {

class DBForm;

// The second base of every data-bound input: the input shows the value of
// one column as text and gives it back for saving. An input registers with
// the nearest data-bound form among its parent windows and leaves that
// form's registry again when it is destroyed.
class DBAbstractInput {
public:
  virtual ~DBAbstractInput();
  virtual void check();
  virtual void setDataValue(const FX::FXString& value) = 0;
  virtual FX::FXString getDataValue() = 0;

  // The form among `parent` and its ancestors, or null.
  static DBForm* findForm(FX::FXWindow* parent);

protected:
  // Registers this input under `fieldName` with the form found from `parent`;
  // without a form the input stays a plain widget.
  void registerWithForm(FX::FXWindow* parent, const FX::FXString& fieldName);

private:
  friend class DBForm;
  DBForm* form = nullptr;
};

}

#endif
