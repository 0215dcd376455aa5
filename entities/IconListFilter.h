#ifndef KORVANE_ICONLISTFILTER_H
#define KORVANE_ICONLISTFILTER_H

#include <fx.h>

namespace Korvane {

// The filter box above a list window: a clear button and a text field that
// shows a grey hint while empty. Half a second after the last edit, and at
// once after the clear button, it sends its target SEL_COMMAND with its
// message id; the target reads getText() and reloads its list.
class IconListFilter : public FX::FXVerticalFrame {
  FXDECLARE(IconListFilter)
public:
  enum { ID_CLEAR = FX::FXVerticalFrame::ID_LAST + 1, ID_TEXT, ID_LAST };

  static const FX::FXuint TYPING_PAUSE = 500;

  IconListFilter(FX::FXComposite* parent, FX::FXObject* target, FX::FXSelector message, FX::FXuint opts);
  ~IconListFilter() override;

  // The user's filter text; empty while the hint shows.
  FX::FXString getText() const;
  // Shows the hint again, without telling the target.
  void clear();

  FX::FXTextField* getTextField() const { return field; }
  bool isHintShown() const { return hintShown != 0; }

  long onClear(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onChange(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onFocus(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onFocusOut(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onTimeout(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  IconListFilter();

private:
  FX::FXObject* filterTarget;
  FX::FXSelector filterMessage;
  FX::FXTextField* field;
  FX::FXuchar hintShown;

  long tellTarget();
};

}

#endif
