#ifndef KORVANE_SETUPWIZARD_H
#define KORVANE_SETUPWIZARD_H

#include "DataBaseValueLoader.h"
#include "MemoryGuard.h"

#include <fx.h>

#include <map>

class TobrelDatabase;

namespace Korvane {

class Tobrel;

// The first-run wizard: the owning company, the numbering, the default
// printer, and whether the books are live or a test database with sample
// data. Modal; it may run again and again, keeping what was typed.
class SetupWizard : public FX::FXWizard {
  FXDECLARE(SetupWizard)
public:
  enum { ID_REGNO_TITLE = FX::FXWizard::ID_LAST + 1, ID_LAST };
  enum { LIVE_DATABASE = 1, TEST_DATABASE = 2 };

  // The owner company: one row of t_partner, loaded by its own query.
  class CompanyData : public DataBaseValueLoader {
  public:
    int id = 0;
    FX::FXString name, zip, city, placename, housenumber, building, stairway, floor, door, taxnr, bankaccount,
        eutaxnr, companyregno;
    int country = 0;
    int placetype = 0;
    FX::FXuchar entrepreneur = 0;
    FX::FXuchar novat = 0;
    // Every other non-NULL column of the loaded row.
    std::map<FX::FXString, FX::FXString> other;

    int processValue(int column, const char* name, const char* value) override;
    // Reads the row of `id` (none for 0).
    void load(TobrelDatabase* db);
    // Inserts a new owner (id below 1) or updates the loaded one.
    void save(TobrelDatabase* db) const;
    // Clears a record that has no row yet.
    void reset();
    // Gives a record that has no row the sample company.
    void test();
  };

  // The database kind of the wizard behind the two radio buttons: applying a
  // kind enables the catalogue combo and sets the company page to match.
  class TestModeTarget : public FX::FXDataTarget {
    FXDECLARE(TestModeTarget)
  public:
    TestModeTarget(FX::FXint& kind, SetupWizard* wizard);

    void doAction();
    long onCmdFromWidget(FX::FXObject* sender, FX::FXSelector selector, void* data);
    long onUpdToWidget(FX::FXObject* sender, FX::FXSelector selector, void* data);

  protected:
    TestModeTarget() {}

  private:
    SetupWizard* wizard = nullptr;
    int lastKind = -1;
  };

  explicit SetupWizard(FX::FXWindow* owner);
  explicit SetupWizard(FX::FXApp* app);
  ~SetupWizard() override;

  // 1 when the user finished the wizard, after everything is stored; 0 when
  // he cancelled it.
  FX::FXuint execute(FX::FXuint placement = FX::PLACEMENT_CURSOR) override;

  long onCmdNext(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onCmdBack(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onKeyPress(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long flipRegNoTitle(FX::FXObject* sender, FX::FXSelector selector, void* data);

  // The text after "Title: " in the first line of a test data file, trimmed
  // and without carriage returns; empty when there is none.
  static FX::FXString getFileTitle(const FX::FXString& path);
  // Empties the business tables; the owner company (vendor 1) stays. Each
  // statement runs whatever an earlier one did; false with the database's
  // text of the first failure.
  static bool resetData(TobrelDatabase* db, FX::FXString* error = nullptr);
  // At start-up, when no owner company is recorded or the settings ask for
  // it: runs a wizard over `owner` until it is finished; after a refusal the
  // user quits the program or returns to the same wizard.
  static void runAtStartUp(FX::FXWindow* owner);

  CompanyData& getCompany() { return company; }
  int getDatabaseKind() const { return databaseKind; }
  const FX::FXString& getChosenCatalogue() const { return chosenCatalogue; }
  const std::map<FX::FXString, FX::FXString>& getCatalogueFiles() const { return catalogueFiles; }
  FX::FXComboBox* getCatalogueCombo() const { return catalogueCombo; }
  FX::FXLabel* getRegistrationLabel() const { return registrationLabel; }

protected:
  SetupWizard() {}

private:
  int databaseKind = LIVE_DATABASE;
  FX::FXString chosenCatalogue;
  std::map<FX::FXString, FX::FXString> catalogueFiles;
  CompanyData company;
  FX::FXComboBox* catalogueCombo = nullptr;
  FX::FXLabel* registrationLabel = nullptr;
  MemoryGuard<FX::FXDataTarget> targets;

  Tobrel* application() const;
  void createGUI();
  FX::FXVerticalFrame* page(int number, const char* format);
  void createKindPage(FX::FXComposite* page);
  void createCompanyPage(FX::FXComposite* page);
  void createSettingsPage(FX::FXComposite* page);
  void bind(FX::FXWindow* widget, FX::FXDataTarget* target);
  // Gives the focus to the first input of the page shown.
  void focusFirstInput();
  // The database step of Finish: sample data, live mode or nothing.
  void applyDatabaseKind();
  void fillTestData();
  void switchToLive();
};

}

#endif
