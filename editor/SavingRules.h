#ifndef KORVANE_SAVINGRULES_H
#define KORVANE_SAVINGRULES_H

#include "FXDecimal.h"
#include "FXPrompt.h"

#include <fx.h>

namespace Korvane {

// The decisions of the editor's OK and Mégsem flows and of its printing, as
// plain functions of the document's status and the user's answers.
namespace SavingRules {

// Whether OK checks the document before saving it.
bool checkedOnOk(int status, bool keepForEditing);

// A message box to ask: kind, buttons, caption and text (translated).
struct Question {
  FXExt::FXPrompt::Kind kind = FXExt::FXPrompt::Question;
  FX::FXuint buttons = 0;
  FX::FXString caption;
  FX::FXString text;
};

// Where the OK flow goes after the check.
enum OkPath {
  OK_GO_ON,
  // Stored with its editing status, for later.
  OK_KEEP_AND_GO_ON,
  OK_CLOSE_WITHOUT_SAVING,
  OK_BACK_TO_EDITING
};
// The question a check result (0 none, 1 errors, 2 warnings only) asks
// before saving; false when it asks none.
bool okQuestion(int checkResult, int status, Question& question);
OkPath okPath(int checkResult, int status, FX::FXuint answer);

// Where the Mégsem flow goes.
enum CancelPath {
  CANCEL_CLOSE,
  // A closed document: OK saves its settlements.
  CANCEL_RUN_OK,
  // An open document: stored with its editing status.
  CANCEL_KEEP_AND_RUN_OK,
  CANCEL_BACK_TO_EDITING
};
// False when Mégsem asks nothing (a product issue closes at once).
bool cancelQuestion(int status, bool closed, Question& question);
CancelPath cancelPath(int status, bool closed, FX::FXuint answer);

// Whether the status after saving prints, and in which print mode (1 marks
// the print "Eredeti", 2 "MÁSOLAT").
struct PrintPlan {
  bool print = false;
  int mode = 0;
};
PrintPlan printPlan(int savedStatus, bool printIncomingInvoice, bool printProForma);

// Offers print one copy unless the copy prompt gives another number, and
// their prompt leaves the copies setting alone.
bool isOffer(int status);
int copiesBeforePrompt(int status, int nrOfCopiesSetting);

// What saving a paid-up issued pro forma (352) or advance request (353)
// offers: to issue its invoice or advance invoice at once.
struct SettledOffer {
  bool ask = false;
  // The last settlement is more than 15 days old: the new document is
  // fulfilled 15 days back.
  bool late = false;
  FX::FXString text;
  FX::FXString fulfilment;
};
// `followUps` is the number of issued invoices (or advance invoices) made
// from the document already; the dates are "%04d.%02d.%02d".
SettledOffer settledOffer(bool advanceRequest, const FXExt::FXDecimal& payable, const FXExt::FXDecimal& settled,
                          int followUps, const FX::FXString& lastSettlement, const FX::FXString& today);

}

}

#endif
