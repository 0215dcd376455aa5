/*
 * Looks a tax number up in four lists of the Hungarian tax authority on a worker thread and turns
 * hits into warnings for the main window. The constructor does the GUI work first: it reads the
 * hosts, removes the warnings of an earlier check and shows the progress dialog. The worker then
 * runs the look-ups one after another and touches no window itself; progress texts, download
 * failures and the finished message list reach the GUI thread as pointers posted through the
 * hand-over. What those pointers refer to therefore has to outlive the posting.
 */
#include "PartnerCheckThread.h"

#include "FXCURL.h"
#include "FXGUIHandOver.h"
#include "FXPrompt.h"
#include "ListOfMessage.h"
#include "Message.h"
#include "ThreadProgressDialog.h"
#include "Tobrel.h"
#include "TobrelSettings.h"
#include "TobrelWindow.h"

#include <libintl.h>

namespace Korvane {

const char* const PartnerCheckThread::DEFAULT_QUERY_ADDRESS = "https://www.apeh.hu";
const char* const PartnerCheckThread::DEFAULT_DEBTOR_ADDRESS = "https://www.nav.gov.hu";

namespace {

// Sizes the progress dialog; run makes one doCheck call per list, so adding a list means changing
// both.
const int LIST_COUNT = 4;
const FX::FXint NUMBER_LENGTH = 8;

bool urlSafe(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

// For prefix "BUYER" and index 2 this gives "BUYER_TAXNRCHECK_2"; doCheck appends the list's code,
// as in "BUYER_TAXNRCHECK_2_DELETED".
FX::FXString key(const FX::FXString& prefix, int index) {
  return FX::FXStringFormat("%s_TAXNRCHECK_%d", prefix.text(), index);
}

}

// One failed download, shown in a box on the GUI thread.
struct PartnerCheckThread::Failure {
  FX::FXString title;
  FX::FXString text;
};

class PartnerCheckThread::FailureBox : public FX::FXObject {
public:
  explicit FailureBox(FX::FXWindow* owner) : owner(owner) {}
  // Overrides the dispatch itself instead of using a message map, so whatever selector is posted
  // shows the box. The text goes through "%s" because a percent sign in an error message must not
  // be read as a format.
  long handle(FX::FXObject*, FX::FXSelector, void* data) override {
    const Failure* failure = static_cast<const Failure*>(data);
    FXExt::FXPrompt::error(owner, FX::MBOX_OK, failure->title.text(), "%s", failure->text.text());
    return 1;
  }

private:
  FX::FXWindow* owner;
};

CheckTaxNROnURL::CheckTaxNROnURL(const FX::FXString& url) : url(url) {}

CheckTaxNROnURL::~CheckTaxNROnURL() {}

// Puts the first eight characters of the number in place of each %T: "12345678-2-41" turns
// "/nagy_adotartozas/%T" into "/nagy_adotartozas/12345678". A shorter number is used whole.
FX::FXString CheckTaxNROnURL::fillURL(const FX::FXString& url, const FX::FXString& taxNumber) {
  FX::FXint end = 0;
  for (FX::FXint characters = 0; end < taxNumber.length() && characters < NUMBER_LENGTH; characters++) {
    // Steps by character, not by byte, so the cut cannot split a multibyte character.
    end = taxNumber.inc(end);
  }
  FX::FXString number;
  for (FX::FXint i = 0; i < end; i++) {
    // Unsigned, since a negative char would be widened and print as more than two hex digits.
    const unsigned char c = static_cast<unsigned char>(taxNumber[i]);
    number += urlSafe(c) ? FX::FXString(static_cast<FX::FXchar>(c), 1) : FX::FXStringFormat("%%%02X", c);
  }
  // One pass: the inserted number is never searched again.
  FX::FXString filled;
  FX::FXint from = 0;
  for (FX::FXint at = url.find("%T"); at >= 0; at = url.find("%T", from)) {
    filled += url.mid(from, at - from) + number;
    from = at + 2;
  }
  return filled + url.mid(from, url.length() - from);
}

FX::FXString CheckTaxNROnURL::getDataFromURL(const FX::FXString& taxNumber) const {
  FX::FXCURL client(FX::FXCURL::CA_PATH);
  client.setURL(fillURL(url, taxNumber));
  // Status 0 marks a transfer that failed without a usable HTTP answer; other failures carry the
  // HTTP status.
  if (!client.perform()) throw DownloadFailure(client.getError(), 0);
  const FX::FXint status = client.getResponseStatus();
  // An error page must not reach the checks: it lacks the "no result" phrase and is not "found"
  // either, so it would pass for a hit in one kind of list and for no hit in the other.
  if (status < 200 || status > 299) throw DownloadFailure(FX::FXStringFormat("HTTP %d", status), status);
  return client.getBuffer();
}

// True means not listed. That takes both the "no result" phrase and the absence of the number
// right after a tag's closing bracket; a page without the phrase counts as a hit.
bool CheckAPEHPHP::check(const FX::FXString& taxNumber) const {
  const FX::FXString page = getDataFromURL(taxNumber);
  // The escape fixes the searched byte whatever encoding this source is saved in.
  const bool noResult = page.find("Nincs tal\xE1lat") >= 0;
  return noResult && page.find(">" + taxNumber) < 0;
}

CheckAPEHDeleted::CheckAPEHDeleted(const FX::FXString& host)
    : CheckAPEHPHP(host + "/cgi-bin/felfuggeszt/felfuggesztett_torolt_lekerdez.php?nev=&adoszam=%T&maxsor=1&kapa=&lang=hu") {}

CheckAPEHSuspended::CheckAPEHSuspended(const FX::FXString& host)
    : CheckAPEHPHP(host +
                   "/cgi-bin/felfuggeszt/felfuggeszt_jogeros_lekerdez.php?kapa=&adoszam=%T&nev=&maxsor=1&honnan=lekerdez1") {}

CheckAPEHEnforcement::CheckAPEHEnforcement(const FX::FXString& host)
    : CheckAPEHPHP(host + "/cgi-bin/vhr/vhr_lekerdez.php?kapa=&adoszam=%T&nev=&maxsor=1&honnan=lekerdez1") {}

CheckAPEHDebtor::CheckAPEHDebtor(const FX::FXString& host) : CheckTaxNROnURL(host + "/nagy_adotartozas/%T") {}

bool CheckAPEHDebtor::check(const FX::FXString& taxNumber) const {
  // The whole body is compared, so any answer other than exactly "found" means not listed.
  return getDataFromURL(taxNumber) != "found";
}

PartnerCheckThread::PartnerCheckThread(FX::FXApp* app, TobrelWindow* mainWindow, FX::FXWindow* owner,
                                       const FX::FXString& taxNumber, const FX::FXString& prefix, const int& index,
                                       const FX::FXString& textPrefix, FX::FXString location)
    : app(app),
      mainWindow(mainWindow),
      owner(owner),
      taxNumber(taxNumber),
      prefix(prefix),
      index(index),
      textPrefix(textPrefix),
      location(location),
      messages(nullptr),
      dialog(nullptr),
      queryHost(DEFAULT_QUERY_ADDRESS),
      debtorHost(DEFAULT_DEBTOR_ADDRESS) {
  // A blank number leaves the hand-over, dialog and messages null; run makes the same test before
  // using them.
  if (isBlank()) return;
  // Read here, on the GUI thread, so that the worker never touches the settings.
  Tobrel* tobrel = dynamic_cast<Tobrel*>(app);
  // With another kind of application, or without settings, the default hosts set above stay in
  // force.
  if (tobrel && tobrel->settings) {
    queryHost = tobrel->settings->TaxQueryAddress->getValue();
    debtorHost = tobrel->settings->TaxDebtorAddress->getValue();
  }
  if (mainWindow) mainWindow->removeMessages(owner, key(prefix, index));
  handOver.reset(new FXExt::FXGUIHandOver(app));
  failureBox.reset(new FailureBox(owner));
  dialog = new ThreadProgressDialog(owner, gettext("NAV adatok letöltése folyamatban"), LIST_COUNT);
  dialog->create();
  dialog->show(FX::PLACEMENT_CURSOR);
  dialog->setMessageToFit(gettext("NAV adatok ellenőrzése folyamatban"));
  messages = new ListOfMessage();
  messages->source = owner;
}

namespace {

void deleteMessages(ListOfMessage* list) {
  for (FX::FXint i = 0; i < list->no(); i++) delete (*list)[i];
  delete list;
}

}

PartnerCheckThread::~PartnerCheckThread() {
  // Undelivered hand-overs go with the hand-over, before what they point to;
  // messages the main window did not receive (their editor went first) too.
  if (handOver) {
    // Progress texts and failures may be among the undelivered pointers too, but they belong to
    // this object's own containers, so just the message list is freed here. The null test matters
    // because the closing signal carries null, which would equal a handedMessages not yet set.
    for (void* data : handOver->takeUndelivered()) {
      if (data && data == handedMessages) deleteMessages(handedMessages);
    }
  }
  handOver.reset();
  delete dialog;
  // Still set when run never got as far as sendMessages.
  if (messages) deleteMessages(messages);
}

bool PartnerCheckThread::isBlank() const {
  // Works on a copy because trim changes the string in place.
  FX::FXString trimmed = taxNumber;
  return trimmed.trim().empty();
}

void PartnerCheckThread::post(const FX::FXString& text) {
  // The string is kept here because the dialog reads it later, on the GUI thread; allocated
  // separately, it keeps its address when the container grows.
  texts.emplace_back(new FX::FXString(text));
  handOver->post(dialog, FXSEL(FX::SEL_IO_READ, ThreadProgressDialog::ID_SIGNAL), texts.back().get());
}

FX::FXint PartnerCheckThread::run() {
  if (isBlank()) return 0;
  ListOfMessage& found = *messages;
  doCheck(found, CheckAPEHDeleted(queryHost), "DELETED", gettext("Törölt adószámok lekérése..."),
          gettext("Az adószámot törölték a felfüggesztést követően!"), gettext("Törölt adószámok lekérése sikertelen"));
  doCheck(found, CheckAPEHSuspended(queryHost), "SUSPENDED", gettext("Felfüggesztett adószámok lekérése..."),
          gettext("Az adószámot felfüggesztették!"), gettext("Felfüggesztett adószámok lekérése sikertelen"));
  doCheck(found, CheckAPEHEnforcement(queryHost), "ENFORCEMENT",
          gettext("Végrehajtás alatt álló adószámok lekérése..."), gettext("A cég végrehajtás alatt áll!"),
          gettext("Végrehajtás alatt álló adószámok lekérése sikertelen"));
  doCheck(found, CheckAPEHDebtor(debtorHost), "DEBTOR",
          gettext("Tartozással rendelkező cégek adószámának lekérése..."),
          gettext("A cég jelentős tartozással rendelkezik az NAV felé!"),
          gettext("Tartozással rendelkező cégek adószámának lekérése sikertelen"));
  // Null instead of a text, posted once after the last list.
  handOver->post(dialog, FXSEL(FX::SEL_IO_READ, ThreadProgressDialog::ID_SIGNAL), nullptr);
  sendMessages();
  return 0;
}

void PartnerCheckThread::doCheck(ListOfMessage& found, const CheckTaxNROnURL& list, const FX::FXString& code,
                                 const FX::FXString& progressText, const FX::FXString& listedText,
                                 const FX::FXString& failureTitle) {
  post(progressText);
  // A failed download is reported and ends this list's check alone, so run goes on with the next
  // one. No warning is added for a list that could not be read.
  try {
    if (!list.check(taxNumber)) {
      found.append(new Message(FX::FXStringFormat("%s_%s", key(prefix, index).text(), code.text()),
                               Message::LEVEL_WARNING, textPrefix + listedText, location));
    }
  } catch (const DownloadFailure& failure) {
    failures.emplace_back(new Failure{
        failureTitle, FX::FXStringFormat(gettext("Hiba történt a letöltés során!\nA hiba kódja: %d\nA hibaüzenet:%s"),
                                         failure.status, failure.what())});
    handOver->post(failureBox.get(), FXSEL(FX::SEL_COMMAND, 0), failures.back().get());
  }
}

void PartnerCheckThread::sendMessages() {
  ListOfMessage* handed = messages;
  // Cleared so that the destructor does not free a list that has been handed on.
  messages = nullptr;
  if (mainWindow) {
    // Set before posting, so the destructor can recognise the list if it is never delivered. Once
    // delivered, it is no longer freed here.
    handedMessages = handed;
    handOver->post(mainWindow, FXSEL(FX::SEL_IO_READ, TobrelWindow::ID_SEND_MESSAGE), handed);
    return;
  }
  deleteMessages(handed);
}

void PartnerCheckThread::clearErrors(FX::FXObject* source, TobrelWindow* mainWindow, const FX::FXString& prefix,
                                     const int& index) {
  // Prefix, index and source have to be those the check was started with, as the constructor
  // removes by the same key and its owner window.
  if (mainWindow) mainWindow->removeMessages(source, key(prefix, index));
}

}
