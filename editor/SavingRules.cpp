/*
 * Decides what happens when the invoice editor is left by OK or Cancel, what gets printed, and
 * whether a settled offer should be turned into an invoice. Nothing here shows a window or saves:
 * the question functions fill in a prompt, and the path functions translate its answer into the
 * next step. Question and path must be called with the same status and check result, because the
 * meaning of a button depends on both.
 */
#include "SavingRules.h"

#include "CalendarDay.h"

#include <libintl.h>

#include <algorithm>

namespace Korvane {
namespace SavingRules {

namespace {

bool among(int value, std::initializer_list<int> values) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

const int PRODUCT_ISSUE = 801;

void ask(Question& question, FXExt::FXPrompt::Kind kind, FX::FXuint buttons, const char* caption, const char* text) {
  question.kind = kind;
  question.buttons = buttons;
  question.caption = gettext(caption);
  question.text = gettext(text);
}

const char* const invalidCaption = "Érvénytelen számlaadatok! (figyelmeztetés)";
const char* const warningsCaption = "Számlaadatok (figyelmeztetés)";

}

// A document kept for later editing skips the check, so it can be stored unfinished.
bool checkedOnOk(int status, bool keepForEditing) {
  return !keepForEditing &&
         among(status, {101, 102, 103, 104, 201, 202, 301, 302, 303, 401, 501, 502, PRODUCT_ISSUE});
}

// Result 1 means the invoice can't be issued, 2 that it only has warnings. For any other result
// the question stays untouched and okPath simply goes on.
bool okQuestion(int checkResult, int status, Question& question) {
  const bool issue = status == PRODUCT_ISSUE;
  if (checkResult == 1) {
    ask(question, FXExt::FXPrompt::Warning, issue ? FX::MBOX_OK_CANCEL : FX::MBOX_YES_NO_CANCEL, invalidCaption,
        issue ? "Így a számla nem állítható ki (nem nyomtatható)!\nKívánja folytatni az adatok rögzítését?"
              : "Így a számla nem állítható ki (nem nyomtatható)!\nKívánja későbbi szerkesztésre elmenteni?");
    return true;
  }
  if (checkResult == 2) {
    ask(question, FXExt::FXPrompt::Question, issue ? FX::MBOX_OK_CANCEL : FX::MBOX_YES_NO_CANCEL, warningsCaption,
        issue ? "A számlához figyelmeztetések tartoznak!\nÍgy akarja kiállítani?\n"
              : "A számlához figyelmeztetések tartoznak!\nÍgy akarja kiállítani?\n\nIgen: Számla mentése\nNem: Számla "
                "eldobása\nMégsem: Visszatérés a számla szerkesztéséhez (javításához).");
    return true;
  }
  return false;
}

OkPath okPath(int checkResult, int status, FX::FXuint answer) {
  const bool issue = status == PRODUCT_ISSUE;
  if (checkResult == 1) {
    // Cancel changes its meaning for a product issue: here the question is whether to continue
    // entering data, so Cancel closes without saving. With mere warnings, below, Cancel returns to
    // editing.
    if (issue) return answer == FX::MBOX_CLICKED_CANCEL ? OK_CLOSE_WITHOUT_SAVING : OK_BACK_TO_EDITING;
    if (answer == FX::MBOX_CLICKED_YES) return OK_KEEP_AND_GO_ON;
    // An answer that is neither Yes nor No returns to editing, so nothing is lost by dismissing
    // the box.
    return answer == FX::MBOX_CLICKED_NO ? OK_CLOSE_WITHOUT_SAVING : OK_BACK_TO_EDITING;
  }
  if (checkResult == 2) {
    if (issue) return answer == FX::MBOX_CLICKED_OK ? OK_GO_ON : OK_BACK_TO_EDITING;
    if (answer == FX::MBOX_CLICKED_YES) return OK_GO_ON;
    return answer == FX::MBOX_CLICKED_NO ? OK_CLOSE_WITHOUT_SAVING : OK_BACK_TO_EDITING;
  }
  return OK_GO_ON;
}

bool cancelQuestion(int status, bool closed, Question& question) {
  if (status == PRODUCT_ISSUE) return false;
  if (closed)
    ask(question, FXExt::FXPrompt::Question, FX::MBOX_YES_NO_CANCEL, "Biztosan bezárja az ablakot?",
        "Kívánja menteni az esetleges változtatásokat?");
  else
    ask(question, FXExt::FXPrompt::Question, FX::MBOX_YES_NO_CANCEL, "Számla adatainak rögzítése",
        "Módosította a számla adatait.\nKívánja elmenteni későbbi felhasználáshoz?");
  return true;
}

// A product issue is closed whatever the answer, matching cancelQuestion, which asks nothing for
// it. Yes runs the OK path in both other cases, but a document not yet closed is also kept for
// editing.
CancelPath cancelPath(int status, bool closed, FX::FXuint answer) {
  if (status == PRODUCT_ISSUE) return CANCEL_CLOSE;
  if (answer == FX::MBOX_CLICKED_YES) return closed ? CANCEL_RUN_OK : CANCEL_KEEP_AND_RUN_OK;
  return answer == FX::MBOX_CLICKED_NO ? CANCEL_CLOSE : CANCEL_BACK_TO_EDITING;
}

PrintPlan printPlan(int savedStatus, bool printIncomingInvoice, bool printProForma) {
  PrintPlan plan;
  if (among(savedStatus, {151, 152, 153, 154, 351, 353, 451})) {
    plan.print = true;
    plan.mode = 1;
  } else if (savedStatus == 251 || savedStatus == 252) {
    plan.print = printIncomingInvoice;
    plan.mode = 2;
  } else if (savedStatus == 352) {
    plan.print = printProForma;
    plan.mode = 1;
  }
  // A recognised status may still be switched off by its setting: 352 without printProForma sets
  // mode 1 above and must end with mode 0.
  if (!plan.print) plan.mode = 0;
  return plan;
}

bool isOffer(int status) { return status == 301 || status == 351; }

// An offer gets one copy whatever the setting says.
int copiesBeforePrompt(int status, int nrOfCopiesSetting) { return isOffer(status) ? 1 : nrOfCopiesSetting; }

SettledOffer settledOffer(bool advanceRequest, const FXExt::FXDecimal& payable, const FXExt::FXDecimal& settled,
                          int followUps, const FX::FXString& lastSettlement, const FX::FXString& today) {
  SettledOffer offer;
  CalendarDay last = {};
  CalendarDay now = {};
  // Overpayment counts as settled: payable 100 with 120 settled passes. A follow-up document means
  // there is nothing left to issue.
  if (!(payable <= settled) || followUps > 0) return offer;
  // Without two readable dates the delay can't be worked out, so no question is offered.
  if (!CalendarDay::read(lastSettlement, last) || !CalendarDay::read(today, now)) return offer;
  offer.ask = true;
  // Exactly 15 days still counts as on time; the 16th makes it late.
  offer.late = now.dayNumber() - last.dayNumber() > 15;
  if (!offer.late) {
    offer.fulfilment = lastSettlement;
    offer.text = advanceRequest
                     ? gettext("Az előlegbekérő kiegyenlítése megtörtént.\nKívánja most kiállítani az előlegszámlát?")
                     : gettext("A pro forma számla kiegyenlítése megtörtént.\nKívánja most kiállítani a számlát?");
    return offer;
  }
  // A late offer gets the earliest fulfilment date still within the 15 days. Settled on day 100
  // and asked on day 120, it is 20 days old and moves to day 105.
  const CalendarDay back = CalendarDay::fromDayNumber(now.dayNumber() - 15);
  offer.fulfilment = back.text();
  // The text names both dates, the new one first and the real settlement date it replaces second;
  // a translation must keep the placeholders in this order.
  offer.text.format(advanceRequest ? gettext("Az előlegbekérő kiegyenlítése több mint 15 napja megtörtént.\nKívánja "
                                             "most kiállítani az előlegszámlát \"%04d.%02d.%02d\" teljesítéssel "
                                             "(\"%s\" helyett)?")
                                   : gettext("A pro forma számla kiegyenlítése több mint 15 napja megtörtént.\nKívánja "
                                             "most kiállítani a számlát \"%04d.%02d.%02d\" teljesítéssel (\"%s\" "
                                             "helyett)?"),
                    back.year, back.month, back.day, lastSettlement.text());
  return offer;
}

}
}
