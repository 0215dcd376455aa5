#ifndef KORVANE_PARTNERCHECKTHREAD_H
#define KORVANE_PARTNERCHECKTHREAD_H

#include <fx.h>

#include <memory>
#include <vector>

namespace FXExt { class FXGUIHandOver; }

namespace Korvane {

class ListOfMessage;
class ThreadProgressDialog;
class TobrelWindow;

// Keeps the text that the toolkit's exception only points to.
struct DownloadFailureText {
  FX::FXString text;
};

// A failed download of a tax-number list; `status` is the HTTP status of a
// refused answer, 0 when none came.
class DownloadFailure : private DownloadFailureText, public FX::FXException {
public:
  DownloadFailure(const FX::FXString& reason, int status)
      : DownloadFailureText{reason}, FX::FXException(text.text()), status(status) {}
  DownloadFailure(const DownloadFailure& other)
      : DownloadFailureText{other.text}, FX::FXException(text.text()), status(other.status) {}
  DownloadFailure& operator=(const DownloadFailure&) = delete;

  int status;
};

// One public list of tax numbers at an address whose template holds "%T".
class CheckTaxNROnURL {
public:
  explicit CheckTaxNROnURL(const FX::FXString& url);
  // The answer for the first eight characters of the tax number; throws
  // DownloadFailure when the transfer fails or the answer is not 2xx.
  virtual FX::FXString getDataFromURL(const FX::FXString& taxNumber) const;
  // True when the tax number is not on the list.
  virtual bool check(const FX::FXString& taxNumber) const = 0;
  virtual ~CheckTaxNROnURL();

  // The template with "%T" replaced, once, by the first eight characters of
  // the tax number, every byte but letters, digits and "-" percent-encoded.
  static FX::FXString fillURL(const FX::FXString& url, const FX::FXString& taxNumber);

protected:
  FX::FXString url;
};

// A result page of the tax authority's query service: not listed when it
// says "Nincs találat" (ISO-8859-2) and does not show the number after a ">".
class CheckAPEHPHP : public CheckTaxNROnURL {
public:
  explicit CheckAPEHPHP(const FX::FXString& url) : CheckTaxNROnURL(url) {}
  bool check(const FX::FXString& taxNumber) const override;
};

// Tax numbers deleted after a suspension.
class CheckAPEHDeleted : public CheckAPEHPHP {
public:
  explicit CheckAPEHDeleted(const FX::FXString& host);
};

// Suspended tax numbers.
class CheckAPEHSuspended : public CheckAPEHPHP {
public:
  explicit CheckAPEHSuspended(const FX::FXString& host);
};

// Companies under enforcement.
class CheckAPEHEnforcement : public CheckAPEHPHP {
public:
  explicit CheckAPEHEnforcement(const FX::FXString& host);
};

// The debtor list: listed exactly when the answer is "found".
class CheckAPEHDebtor : public CheckTaxNROnURL {
public:
  explicit CheckAPEHDebtor(const FX::FXString& host);
  bool check(const FX::FXString& taxNumber) const override;
};

// Looks one tax number up in the four public lists on a worker thread,
// showing its progress, and hands one warning per list that names it to the
// main window's message panel. Build it on the GUI thread, start it, and join
// it before deleting it.
class PartnerCheckThread : public FX::FXThread {
public:
  // The services' addresses, with the scheme, as the settings give them by default.
  static const char* const DEFAULT_QUERY_ADDRESS;
  static const char* const DEFAULT_DEBTOR_ADDRESS;

  PartnerCheckThread(FX::FXApp* app, TobrelWindow* mainWindow, FX::FXWindow* owner, const FX::FXString& taxNumber,
                     const FX::FXString& prefix, const int& index, const FX::FXString& textPrefix,
                     FX::FXString location);
  ~PartnerCheckThread() override;

  FX::FXint run() override;

  void doCheck(ListOfMessage& messages, const CheckTaxNROnURL& list, const FX::FXString& code,
               const FX::FXString& progressText, const FX::FXString& listedText, const FX::FXString& failureTitle);
  void sendMessages();

  // Withdraws the messages of the checks of `prefix` and `index` under `source`.
  static void clearErrors(FX::FXObject* source, TobrelWindow* mainWindow, const FX::FXString& prefix,
                          const int& index);

  ThreadProgressDialog* getDialog() const { return dialog; }

private:
  class FailureBox;
  struct Failure;

  // Keeps the text until the thread object goes and hands it to the dialog.
  void post(const FX::FXString& text);
  bool isBlank() const;

  FX::FXApp* app;
  std::unique_ptr<FXExt::FXGUIHandOver> handOver;
  TobrelWindow* mainWindow;
  FX::FXWindow* owner;
  FX::FXString taxNumber;
  FX::FXString prefix;
  int index;
  FX::FXString textPrefix;
  FX::FXString location;
  std::vector<std::unique_ptr<FX::FXString>> texts;
  std::vector<std::unique_ptr<Failure>> failures;
  ListOfMessage* messages;
  // The messages handed to the main window; they are the thread's again
  // while the hand-over has not delivered them.
  ListOfMessage* handedMessages = nullptr;
  ThreadProgressDialog* dialog;
  std::unique_ptr<FailureBox> failureBox;
  FX::FXString queryHost;
  FX::FXString debtorHost;
};

}

#endif
