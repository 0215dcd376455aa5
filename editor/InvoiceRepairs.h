#ifndef KORVANE_INVOICEREPAIRS_H
#define KORVANE_INVOICEREPAIRS_H

#include "DBTableFocusEvent.h"
#include "FXDecimal.h"
#include "Message.h"

class TobrelDatabase;

namespace FXExt {
class FXDateInput;
}

namespace Korvane {

class DBComboBox;
class DBForm;
class Invoice;
class InvoiceDataWindow;
class InvoiceItemListTable;
class Partner;

// The editor's check action: a new delayed check after the panel's repairs.
class Checker : public MessageCheckAction {
public:
  explicit Checker(DBForm* form) : form(form) {}
  void action() override;

private:
  DBForm* form;
};

// Shows a cell of the document's line table; row and column -1 only give
// the table the focus.
class ItemlistEvent : public DBTableFocusEvent {
public:
  ItemlistEvent(InvoiceDataWindow* editor, DBTable* table, int row, int column);
  void execute(Message* message, int choice) override;

  InvoiceDataWindow* editor;
};

// On the settlements page: adds a settlement of the amount (an action
// button) or shows the amount of the last one (a focus event).
class SettlementEvent : public DBTableFocusEvent {
public:
  SettlementEvent(FX::FXSwitcher* switcher, DBTable* table, const FXExt::FXDecimal& amount,
                  const FX::FXString& account, const FX::FXString& holder, const FX::FXString& reference,
                  bool adding);
  void execute(Message* message, int choice) override;

  FX::FXSwitcher* switcher;
  FXExt::FXDecimal amount;
  FX::FXString account;
  FX::FXString holder;
  FX::FXString reference;
  bool adding;
};

// The repairs the editor's check offers; each first brings the document's
// page to the front.
namespace IDWEvents {

// Sets a date input, which stores the date in the document and recalculates.
class DateCorrector : public MessageEvent {
public:
  DateCorrector(InvoiceDataWindow* editor, FXExt::FXDateInput* input, const FX::FXString& date);
  void execute(Message* message, int choice) override;

  InvoiceDataWindow* editor;
  FX::FXString date;
  FXExt::FXDateInput* input;
};

class AdvanceDateCorrector : public DateCorrector {
public:
  AdvanceDateCorrector(InvoiceDataWindow* editor, FXExt::FXDateInput* input, const FX::FXString& date)
      : DateCorrector(editor, input, date) {}
};

// Confirms an issue date in the future, or makes it today.
class FutureDateCorrector : public RepairEvent {
public:
  FutureDateCorrector(InvoiceDataWindow* editor, Invoice* invoice);
  void execute(Message* message, int choice) override;

  InvoiceDataWindow* editor;
  Invoice* invoice;
};

// Carries out a held currency change, dropping the lines taken over, or keeps the currency.
class CurrencyCorrector : public RepairEvent {
public:
  CurrencyCorrector(InvoiceDataWindow* editor, Invoice* invoice, const FX::FXString& wanted, DBComboBox* currencyCombo);
  void execute(Message* message, int choice) override;

  InvoiceDataWindow* editor;
  Invoice* invoice;
  FX::FXString wanted;
  DBComboBox* currencyCombo;
};

// The side's partner copy against the catalogue: loads the stored data,
// stores the copy's data over it, or stores the copy as a new partner.
class ActorCorrector : public RepairEvent {
public:
  ActorCorrector(InvoiceDataWindow* editor, Invoice* invoice, int side, TobrelDatabase* db, bool limited);
  void execute(Message* message, int choice) override;

  InvoiceDataWindow* editor;
  Invoice* invoice;
  int side;
  TobrelDatabase* db;
};

// Stores the side's copy as a new catalogue partner.
class ActorInserter : public RepairEvent {
public:
  ActorInserter(InvoiceDataWindow* editor, Invoice* invoice, int side, TobrelDatabase* db);
  void execute(Message* message, int choice) override;

  InvoiceDataWindow* editor;
  Invoice* invoice;
  int side;
  TobrelDatabase* db;
};

// Gives the side's catalogue partner a role or the document's payment mode,
// or the copy's name the sole-trader ending.
class ActorTypeAndPaymentCorrector : public RepairEvent {
public:
  enum { PAYMENT = 1, BUYER = 2, CONTRACTOR = 3, ENTREPRENEUR = 4, ENTREPRENEUR_NAME = 5 };

  ActorTypeAndPaymentCorrector(InvoiceDataWindow* editor, Invoice* invoice, unsigned side, TobrelDatabase* db,
                               unsigned what);
  void execute(Message* message, int choice) override;

  InvoiceDataWindow* editor;
  Invoice* invoice;
  unsigned side;
  TobrelDatabase* db;
  unsigned what;
};

// The country of the side's copy from the prefix of its EU tax number.
class ActorEutaxAndCountryCorrector : public RepairEvent {
public:
  ActorEutaxAndCountryCorrector(InvoiceDataWindow* editor, Invoice* invoice, unsigned side, TobrelDatabase* db);
  void execute(Message* message, int choice) override;

  InvoiceDataWindow* editor;
  Invoice* invoice;
  unsigned side;
  TobrelDatabase* db;
};

// Records a typed line as a new product or service of the catalogue.
class ItemCorrector : public RepairEvent {
public:
  ItemCorrector(InvoiceDataWindow* editor, Invoice* invoice, InvoiceItemListTable* table, int line, TobrelDatabase* db);
  void execute(Message* message, int choice) override;

  InvoiceDataWindow* editor;
  Invoice* invoice;
  InvoiceItemListTable* table;
  int line;
  TobrelDatabase* db;
};

}

}

#endif
