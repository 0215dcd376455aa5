/*
 * Builds a SOAP request from a template and posts it with curl. getResponse fills the template and
 * passes the result to the virtual doRequest, so a subclass that overrides the transfer serves
 * both entry points. A caller with a finished body can use doRequest directly.
 */
#include "SOAPDownloader.h"

#include "FXCURL.h"
#include "XMLBuilder.h"

#include <cstring>

namespace Korvane {

namespace {

const FX::FXlong requestTimeout = 60;

// Goes over the template once; a percent sign that starts no known key is copied as it stands.
FX::FXString fillTemplate(const FX::FXString& bodyTemplate, const FX::FXStringDict& parameters) {
  FX::FXString filled;
  FX::FXint i = 0;
  while (i < bodyTemplate.length()) {
    if (bodyTemplate[i] == '%') {
      // Of two keys that both match here, the longer one wins.
      FX::FXint best = -1;
      FX::FXint bestLength = 0;
      for (FX::FXint pos = parameters.first(); pos < parameters.size(); pos = parameters.next(pos)) {
        FX::FXint length = FX::FXint(strlen(parameters.key(pos)));
        // With the keys "id" and "idCode", "%idCode" takes the second, whatever order the
        // dictionary gives them in. An empty key never matches, as its length does not exceed 0.
        if (length > bestLength && bodyTemplate.mid(i + 1, length) == parameters.key(pos)) {
          best = pos;
          bestLength = length;
        }
      }
      if (best >= 0) {
        filled.append(XMLBuilder::safeXMLContent(parameters.data(best)));
        // Skips the percent sign and the key, three characters for "%id".
        i += 1 + bestLength;
        continue;
      }
    }
    filled.append(bodyTemplate[i]);
    i++;
  }
  return filled;
}

}

SOAPDownloader::SOAPDownloader() {}

SOAPDownloader::~SOAPDownloader() {}

FX::FXString SOAPDownloader::doRequest(const FX::FXString& url, const FX::FXString& soapAction,
                                       const FX::FXString& body) {
  FX::FXCURL client(FX::FXCURL::CA_PATH);
  client.setURL(url);
  client.setPostFields(body);
  client.setTimeout(requestTimeout);
  client.addHeader("Content-Type: text/xml; Charset=UTF-8");
  client.addHeader("SOAPAction: " + soapAction);
  if (!client.perform()) {
    // Kept in the member so that the text outlives this call while a handler reads the exception.
    errorText = client.getError();
    throw FX::FXException(errorText.text());
  }
  return client.getBuffer();
}

FX::FXString SOAPDownloader::getResponse(const FX::FXString& url, const FX::FXString& soapAction,
                                         const FX::FXString& bodyTemplate, FX::FXStringDict& parameters) {
  return doRequest(url, soapAction, fillTemplate(bodyTemplate, parameters));
}

}
