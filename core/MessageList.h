#ifndef KORVANE_MESSAGELIST_H
#define KORVANE_MESSAGELIST_H

#include <fx.h>

#include <map>
#include <vector>

namespace Korvane {

class Message;
class MessageList;

// One check message in the panel: its text with the level's icon, its
// location (a link when the message can focus its field) and its repair
// cell (check box, choice list or help button). The row owns the message.
class MessageRow : public FX::FXHorizontalFrame {
  FXDECLARE(MessageRow)
public:
  enum { ID_LOCATION = FX::FXHorizontalFrame::ID_LAST + 1, ID_HELP, ID_LAST };

  MessageRow(FX::FXComposite* parent, Message* message, FX::FXHeader* header);
  ~MessageRow() override;

  void create() override;
  // Builds the cells (once); create() makes their windows.
  void build();
  // Shows the row unless it is marked for removal.
  void show() override;
  void markForRemoval();
  bool isMarkedForRemoval() const { return markedForRemoval; }
  Message* getMessage() const { return message; }
  // True when the repair cell is a check box and it is checked.
  bool isChecked() const;
  // The chosen index of a choice-list repair cell, else -1.
  FX::FXint getCurrentNo() const;

  long onLocation(FX::FXObject*, FX::FXSelector, void*);
  long onHelp(FX::FXObject*, FX::FXSelector, void*);

protected:
  MessageRow() {}

private:
  MessageList* list = nullptr;
  Message* message = nullptr;
  FX::FXHeader* header = nullptr;
  bool markedForRemoval = false;
  FX::FXCheckButton* checkBox = nullptr;
  FX::FXOptionMenu* choices = nullptr;
  FX::FXPopup* choicePopup = nullptr;
  bool built = false;
};

// The check-message panel of the main window: one list of rows per source
// window, showing only the rows of the active source and those of no window.
// Warnings whose code holds an entry of AutoRepairWarnings are repaired as
// they come and never shown. Column widths are kept in
// UISettings/MessageList-Sizes.
class MessageList : public FX::FXVerticalFrame {
  FXDECLARE(MessageList)
public:
  enum { ID_HEADER = FX::FXVerticalFrame::ID_LAST + 1, ID_REPAIR, ID_LAST };

  MessageList(FX::FXComposite* parent, FX::FXObject* target, FX::FXSelector selector, FX::FXuint options);
  ~MessageList() override;

  void create() override;
  void layout() override;

  // Takes the message over.
  void addMessage(FX::FXObject* source, Message* message);
  // Hides the source's rows whose code begins with `prefix` (an empty prefix
  // matches none) and destroys those an earlier call hid.
  void removeMessages(FX::FXObject* source, const FX::FXString& prefix);
  void setActive(FX::FXObject* source);
  FX::FXObject* getActive() const { return activeSource; }
  void removeMessageRow(MessageRow* row);
  bool isBusy() const { return busy; }
  // The rows of a source, in order (hidden ones included).
  const FX::FXObjectListOf<MessageRow>* rowsOf(FX::FXObject* source) const;
  FX::FXHeader* getHeader() const { return header; }

  void resizeToFit();
  // The column widths that fill `available` pixels: each scaled and rounded
  // to a multiple of 15 (at least 15), the widest taking up the difference
  // to available − 4. False, leaving `widths` alone, when the columns
  // already add up to available − 1 or nothing can be scaled.
  static bool fitColumns(std::vector<FX::FXint>& widths, FX::FXint available);

  long onRepairErrors(FX::FXObject*, FX::FXSelector, void*);
  long onHeaderChange(FX::FXObject*, FX::FXSelector, void*);

protected:
  MessageList() {}

private:
  bool busy = false;
  FX::FXint lastWidth = 0;
  FX::FXHeader* header = nullptr;
  FX::FXScrollWindow* scrollWindow = nullptr;
  FX::FXVerticalFrame* rowsFrame = nullptr;
  std::map<FX::FXuval, FX::FXObjectListOf<MessageRow>> rowsBySource;
  FX::FXObject* activeSource = nullptr;
  // A shown row was filed since the last layout.
  bool scrollToEnd = false;
  // Rows filed since the last layout still lack their windows.
  bool rowsToCreate = false;

  void layoutRows();
  void createRows();
  void storeWidths();
};

}

#endif
