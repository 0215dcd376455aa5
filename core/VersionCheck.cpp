/*
 * Downloads a page, picks a version text out of its markup and compares it with the VERSION built
 * into the program. checkVersion drives the request and shows the outcome, while versionOfPage
 * runs the page through a small SAX handler that collects the text. The day of the check is saved
 * only after a response in the 2xx range.
 */
#include "VersionCheck.h"

#include "FXCURL.h"
#include "FXPrompt.h"
#include "KorvaneVersion.h"
#include "TimeAndRounding.h"
#include "Tobrel.h"
#include "TobrelSettings.h"
#include "XMLHelper.h"

#include <cstring>
#include <libintl.h>

namespace Korvane {

namespace {

// Collects text while inVersion is 1. A div of the wanted class switches it on; an end tag or the
// start of another element switches it off, so text after a nested tag is left out.
class VersionInfo : public XMLHelper::SAXParser {
public:
  FX::FXString version;
  int inVersion = 0;

  void startElement(const std::string&, const std::string& localName, const std::string&,
                    const XMLHelper::AttributeList& attributes) override {
    if (localName != "div") {
      inVersion = 0;
      return;
    }
    const int at = attributes.getAttributeIndex("class");
    // A div without a class changes neither the flag nor the text collected so far.
    if (at < 0) return;
    inVersion = attributes.getAttributeValue(at) == "software_version" ? 1 : 0;
    version.clear();
  }

  void characters(const std::string& text) override {
    // Appends, because a SAX parser may deliver one run of text in several pieces.
    if (inVersion == 1) version.append(text.c_str(), FX::FXint(text.size()));
  }

  void endElement(const std::string&, const std::string&, const std::string&) override { inVersion = 0; }
};

const char* caption() {
  return gettext("Verziófrissítés keresése");
}

}

FX::FXString versionOfPage(const FX::FXString& page) {
  VersionInfo info;
  // Up to the first zero byte, as a text.
  XMLHelper::parseWithSAX(page.text(), &info);
  return info.version;
}

void checkVersion(Tobrel* application, void* requested) {
  // Paired with endWaitCursor at the end; an early return in between would leave the wait cursor
  // on.
  application->beginWaitCursor();
  FX::FXCURL client(FX::FXCURL::CA_PATH);
  client.setURL(application->settings->VersionAddress->getValue());
  client.setUserAgent(FX::FXStringFormat("Korvane-%s (%s)", VERSION, BUILD_KIND));
  client.setTimeout(30);
  const char* const failed = gettext("Hiba történt a letöltés során!\nA hibaüzenet:%s");
  if (!client.perform()) {
    FXExt::FXPrompt::error(application, FX::MBOX_OK, caption(), failed, client.getError().text());
  } else if (client.getResponseStatus() < 200 || client.getResponseStatus() > 299) {
    // An error page is no answer: nothing is recorded, and only a user who
    // asked hears of it.
    if (requested) {
      FXExt::FXPrompt::error(application, FX::MBOX_OK, caption(), failed,
                             FX::FXStringFormat("HTTP %d", client.getResponseStatus()).text());
    }
  } else {
    const FX::FXString version = versionOfPage(client.getBuffer());
    application->settings->saveDBSetting("LastVersionCheck", localDashDate());
    if (strcmp(version.text(), VERSION) > 0) {
      FXExt::FXPrompt::warning(application, FX::MBOX_OK, caption(), gettext("A %s oldalon megjelent a %s verzió!"),
                               MAKER_SITE, version.text());
    } else if (requested) {
      FXExt::FXPrompt::information(application, FX::MBOX_OK, caption(), "%s",
                                   gettext("Ön a legfrissebb Korvane programverzióval rendelkezik!"));
    }
  }
  application->endWaitCursor();
}

}
