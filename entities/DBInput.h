#ifndef KORVANE_DBINPUT_H
#define KORVANE_DBINPUT_H

#include "DBAbstractInput.h"

namespace Korvane {

class MessageReceiver;

// A text field bound to one column.
class DBInput : public FX::FXTextField, public DBAbstractInput {
  FXDECLARE(DBInput)
public:
  DBInput(FX::FXComposite* parent, FX::FXString fieldName, FXint columns, FX::FXObject* target = nullptr,
          FXSelector message = 0, FXuint opts = FX::TEXTFIELD_NORMAL, FXint x = 0, FXint y = 0, FXint w = 0,
          FXint h = 0, FXint pl = FX::DEFAULT_PAD, FXint pr = FX::DEFAULT_PAD, FXint pt = FX::DEFAULT_PAD,
          FXint pb = FX::DEFAULT_PAD);
  // The same, keeping the message receiver and the caption label of the
  // window that built it.
  DBInput(FX::FXComposite* parent, MessageReceiver* receiver, FX::FXLabel* label, FX::FXString fieldName,
          FXint columns, FX::FXObject* target = nullptr, FXSelector message = 0, FXuint opts = FX::TEXTFIELD_NORMAL,
          FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0, FXint pl = FX::DEFAULT_PAD, FXint pr = FX::DEFAULT_PAD,
          FXint pt = FX::DEFAULT_PAD, FXint pb = FX::DEFAULT_PAD);

  // Replaces the text, telling the target, and shows its beginning.
  void setDataValue(const FX::FXString& value) override;
  FX::FXString getDataValue() override;
  void check() override;

  // Shows the number as text; getDataIntValue() answers it whatever the
  // text is now.
  void setDataIntValue(int value);
  int getDataIntValue() const { return intValue; }

  MessageReceiver* getReceiver() const { return receiver; }
  FX::FXLabel* getLabel() const { return label; }

protected:
  DBInput();

private:
  MessageReceiver* receiver;
  FX::FXLabel* label;
  int intValue;
};

// The text field of a bank account number: it keeps its scroll position when
// its value is set.
class DBBankAccount : public DBInput {
public:
  DBBankAccount(FX::FXComposite* parent, FX::FXString fieldName, FXint columns, FX::FXObject* target = nullptr,
                FXSelector message = 0, FXuint opts = FX::TEXTFIELD_NORMAL, FXint x = 0, FXint y = 0, FXint w = 0,
                FXint h = 0, FXint pl = FX::DEFAULT_PAD, FXint pr = FX::DEFAULT_PAD, FXint pt = FX::DEFAULT_PAD,
                FXint pb = FX::DEFAULT_PAD);
  DBBankAccount();

  void setDataValue(const FX::FXString& value) override;
};

}

#endif
