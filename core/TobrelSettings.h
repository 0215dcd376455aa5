#ifndef KORVANE_TOBRELSETTINGS_H
#define KORVANE_TOBRELSETTINGS_H

#include <new>
#include <fx.h>
#include <FXArray.h>

#include "FXHistory.h"
#include "FXPathMarkers.h"
#include "FXPortableSetting.h"
#include "FXPortableSettings.h"

class TobrelDatabase;

namespace Korvane {

class Tobrel;

// The program's settings: every setting with its default, the settings file
// or registry, the data and database folders, the open company database and
// the few values kept in the database's t_settings table.
class TobrelSettings : public FXExt::FXPortableSettings {
public:
  FXExt::FXPortableIntSetting* HorizontalSplitter;
  FXExt::FXPortableIntSetting* VerticalSplitter;
  int year;
  FXExt::FXPortablePathSetting* DBPath;
  FX::FXString referenceSuffix;
  int startInvoiceNumber;
  FXExt::FXPortableStringSetting* DefaultPrinter;
  FXExt::FXPortableStringSetting* Currency;
  FXExt::FXPortablePathSetting* HTMLHelp;
  FXExt::FXPortablePathSetting* Browser;
  FXExt::FXPortableIntSetting* NrOfCopies;
  FXExt::FXPortableBoolSetting* ConfirmNrOfCopies;
  FXExt::FXPortableBoolSetting* ConfirmPrinter;
  FXExt::FXPortableBoolSetting* RunWizard;
  FXExt::FXPortableBoolSetting* ShowPreview;
  FXExt::FXPortableBoolSetting* ConfirmExit;
  FXExt::FXPortableIntSetting* PriceRatio;
  FXExt::FXPortableIntSetting* DelayedCheckTimeout;
  FXExt::FXPortableBoolSetting* Landscape;
  FXExt::FXPortablePathSetting* ExecuteCmdAfterPrint;
  FXExt::FXPortableBoolSetting* ExecuteCmdAfterPrintXML;
  FXExt::FXPortableBoolSetting* ExecuteCmdAfterPrintCopy;
  FXExt::FXPortableStringSetting* ExecuteCmdAfterPrintFormat;
  FXExt::FXPortableIntSetting* CloseIconDelay;
  FXExt::FXHistory* printerHistory;
  FXExt::FXPortableBoolSetting* PrintItemDescription;
  FXExt::FXPortableColorSetting* LowColor;
  FXExt::FXPortableFontSetting* InvoiceTitleFont;
  FXExt::FXPortableFontSetting* InvoiceNameFont;
  FXExt::FXPortableFontSetting* InvoiceHeaderFont;
  FXExt::FXPortableFontSetting* InvoiceCellTitleFont;
  FXExt::FXPortableFontSetting* InvoiceCellContentFont;
  FXExt::FXPortableIntSetting* Top;
  FXExt::FXPortableIntSetting* Bottom;
  FXExt::FXPortableIntSetting* Left;
  FXExt::FXPortableIntSetting* Right;
  FXExt::FXPortableStringSetting* command;
  FXExt::FXPortableStringSetting* FooterText;
  FXExt::FXPortableBoolSetting* WithGrid;
  FXExt::FXPortableColorSetting* BackColor1;
  FXExt::FXPortablePathSetting* Logo;
  FXExt::FXPortableIntSetting* LogoSize;
  FXExt::FXPortableBoolSetting* PrintIncomingInvoice;
  FXExt::FXPortableBoolSetting* PrintProForma;
  FXExt::FXPortableBoolSetting* RoundVAT;
  FXExt::FXPortableBoolSetting* ItemGroupNameSum;
  FXExt::FXPortableStringSetting* AutoRepairWarnings;
  FXExt::FXPortableIntSetting* DownloadCurrenciesAtStart;
  FXExt::FXPortableIntSetting* CheckVersionAtStart;
  FXExt::FXPortableBoolSetting* BruttoPriceInList;
  FXExt::FXPortableIntSetting* PassiveMessageLength;
  FXExt::FXPortablePathSetting* BackgroundImage;
  FXExt::FXPortableStringSetting* DropMessages;
  FXExt::FXPortableStringSetting* WarningMessages;
  FXExt::FXPortableStringSetting* ErrorMessages;
  FXExt::FXPortableBoolSetting* UseLockFile;
  FXExt::FXPortableStringSetting* ClosedInvoiceTreeNodes;
  FXExt::FXPortableBoolSetting* Invoice2013;
  FXExt::FXPortableBoolSetting* BarCodeInProductList;
  FXExt::FXPortableBoolSetting* PrintProductNr;
  FXExt::FXPortableBoolSetting* SelectSinglePartner;
  // The central bank's rate service: its address with the scheme, and its namespace.
  FXExt::FXPortableStringSetting* MNBAddress;
  FXExt::FXPortableStringSetting* MNBNamespace;
  // The maker's version page, with the scheme.
  FXExt::FXPortableStringSetting* VersionAddress;
  // The public tax-number lists: the query service and the debtor-list
  // service, each with the scheme.
  FXExt::FXPortableStringSetting* TaxQueryAddress;
  FXExt::FXPortableStringSetting* TaxDebtorAddress;
  TobrelDatabase* database;
  int catalogueCount;
  int partnerCount;
  int issuedInvoiceCount;
  Tobrel* app;
  FX::FXString openedDBPath;
  // Why the database last opened did not open; empty when it did.
  FX::FXString openFailure;
  FX::FXString parentFolder;
  FXExt::FXPathMarkers* pathMarkers;

  TobrelSettings(FX::FXApp* app, FXExt::FXPathMarkers* markers);
  // Saves the settings and the database-wide values, then closes the database.
  ~TobrelSettings() override;

  // Reads every setting and opens the database when its folder changed.
  void load() override;
  // Writes the database-wide values and every setting; false when the
  // settings could not be written.
  bool save() override;

  // Opens "Korvane.db" in the DBPath folder, creating the folder when needed;
  // false when it cannot be opened (openingFailure then says why).
  bool reopenDB(bool force);
  // Reads again what the settings take of the books: the sizes of the
  // catalogue lists and the invoice texts.
  void readFromDB();
  const FX::FXString& openingFailure() const { return openFailure; }
  // The message that the database file cannot be used, and why.
  FX::FXString unusableDatabaseText(const FX::FXString& reason) const;
  // The message naming the lines of the settings file that the last load
  // skipped; empty when it read every line.
  FX::FXString skippedLinesText() const;
  // The path of "Korvane.db" in the DBPath folder.
  FX::FXString databaseFile() const;
  FX::FXString loadDBSetting(const FX::FXString& name, const FX::FXString& defaultValue);
  // False when the database refused the write.
  bool saveDBSetting(const FX::FXString& name, const FX::FXString& value);
  void loadInvoiceText();
  bool isLiveDB();
  void setDBModeLive();
  void setDBModeTest();
  FX::FXString getOwnerName() const;
  int getOwnerId() const;
  FX::FXString getOwnerTaxNr() const;
  void setPSSCount();
  void setPartnerCount();
  void setInvoiceCount();
  void setDB(TobrelDatabase* db);
  void getBrowsersList(FX::FXArray<FX::FXString>& list) const;
  // Warns and answers false when no usable browser is set.
  bool checkBrowser();
  // Creates every missing folder along the path.
  static void mkdirRec(FX::FXString folder);
  // A path as it is shown to the user: absolute, without "." and ".."
  // components left by the path variables; a trailing "/" stays.
  static FX::FXString displayPath(const FX::FXString& path);

private:
  // DBPath with a trailing "/".
  FX::FXString databaseFolder() const;
  FXExt::FXPortableFontSetting* invoiceFontSetting(const char* key, FX::FXuint size, FX::FXuint weight);
};

}

#endif
