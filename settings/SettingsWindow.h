#ifndef KORVANE_SETTINGSWINDOW_H
#define KORVANE_SETTINGSWINDOW_H

#include "FXManagedObjectListOf.h"
#include "MemoryGuard.h"

#include <fx.h>

#include <utility>
#include <vector>

class TobrelDatabase;

namespace FXExt {
class FXPrinterList;
}

namespace Korvane {

class ErrorLevelTable;
class Tobrel;

// The settings dialog: its controls edit the settings object at once; OK
// stores the settings (and converts the catalogue when the home currency
// changed), Cancel reloads them from the settings file.
class SettingsWindow : public FX::FXDialogBox {
  FXDECLARE(SettingsWindow)
public:
  enum {
    ID_WIZARD = FX::FXDialogBox::ID_LAST + 1,
    ID_PRINT_TEST_PAGE,
    ID_PRINT_CMD_RESET,
    ID_WARNING_CHECKBOX,
    ID_WARNING_CHECKBOX_LAST = ID_WARNING_CHECKBOX + 100,
    ID_LAST
  };

  // A check message whose treatment the user may change; level -1 leaves it
  // as the check made it, 0 drops it, 1 is information, 2 a warning, 3 an error.
  class MessageData : public FX::FXObject {
  public:
    FX::FXString code;
    FX::FXString text;
    int level;

    MessageData(const FX::FXString& code, const FX::FXString& text, int level = -1);
    ~MessageData() override;
  };
  typedef FX::FXManagedObjectListOf<MessageData> MessageLevels;
  // Warning codes that may be repaired at once, with their texts, in order.
  typedef std::vector<std::pair<FX::FXString, FX::FXString>> AutoRepairTexts;

  explicit SettingsWindow(FX::FXWindow* owner);
  ~SettingsWindow() override;

  void create() override;
  // Non-zero for OK, after the settings were stored; on Cancel they are
  // reloaded from the settings file.
  FX::FXuint execute(FX::FXuint placement = FX::PLACEMENT_CURSOR) override;

  void loadLevels();
  void saveLevels();

  long onWizard(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onPrintTestPage(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onPrintCmdReset(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onWarningCheckboxCmd(FX::FXObject* sender, FX::FXSelector selector, void* data);

  // The eight adjustable messages with level -1, in table order.
  static void buildLevelRows(MessageLevels& rows);
  // The level a code gets from the three lists: dropping wins over warning,
  // warning over error; -1 when no list holds it.
  static int levelOf(const FX::FXString& code, const FX::FXString& drop, const FX::FXString& warnings,
                     const FX::FXString& errors);
  // The three lists for the rows' levels; an information level or -1 is in none.
  static void writeLevels(const MessageLevels& rows, FX::FXString& drop, FX::FXString& warnings,
                          FX::FXString& errors);
  // The auto-repair list with `code` ticked (appended) or unticked (every entry of it removed).
  static FX::FXString toggleAutoRepair(const FX::FXString& list, const FX::FXString& code, bool ticked);
  static AutoRepairTexts autoRepairTexts();

  // The id of the currency of that exact name, -1 when there is none.
  static int getCurrencyId(TobrelDatabase* db, const FX::FXString& name);
  // Converts the net prices (and the costs of services and suites) of the
  // catalogue records priced in `from` into `to` at the stored rates, as
  // one unit; nothing is done when a name is unknown or the rate is not
  // positive. False, with everything rolled back, when the database refused
  // a statement.
  static bool refreshPrices(TobrelDatabase* db, const FX::FXString& from, const FX::FXString& to,
                            FX::FXString* error = nullptr);

  FX::FXSwitcher* getPages() const { return pages; }
  FX::FXSwitcher* getInvoicePages() const { return invoicePages; }
  FX::FXSwitcher* getProgramPages() const { return programPages; }
  FXExt::FXPrinterList* getPrinterCombo() const { return printerCombo; }
  ErrorLevelTable* getLevelTable() const { return levelTable; }
  MessageLevels& getLevels() { return levels; }
  const AutoRepairTexts& getAutoRepairTexts() const { return autoRepair; }

protected:
  SettingsWindow() {}

private:
  MemoryGuard<FX::FXDataTarget> targets;
  AutoRepairTexts autoRepair;
  MessageLevels levels;
  FX::FXString homeCurrencyAtOpen;
  FXExt::FXPrinterList* printerCombo = nullptr;
  FX::FXSwitcher* pages = nullptr;
  FX::FXSwitcher* invoicePages = nullptr;
  FX::FXSwitcher* programPages = nullptr;
  ErrorLevelTable* levelTable = nullptr;

  Tobrel* application() const;
  FX::FXDataTarget* own(FX::FXDataTarget* target);
  void bind(FX::FXWindow* widget, FX::FXDataTarget* target);
  FX::FXSwitcher* subPages(FX::FXComposite* page, const std::vector<const char*>& titles);
  void createInvoiceDataPage(FX::FXComposite* page);
  void createInvoiceLookPage(FX::FXComposite* page);
  void createPrintingPage(FX::FXComposite* page);
  void createStockPage(FX::FXComposite* page);
  void createProgramPage(FX::FXComposite* page);
  void createMessagesPage(FX::FXComposite* page);
  void createPluginsPage(FX::FXComposite* page);
  // OK with a changed home currency: asks, converts or puts the old one back.
  void changeHomeCurrency();
};

}

#endif
