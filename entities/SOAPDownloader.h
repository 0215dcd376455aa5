#ifndef KORVANE_SOAPDOWNLOADER_H
#define KORVANE_SOAPDOWNLOADER_H

#include <fx.h>

namespace Korvane {

// A small SOAP 1.1 caller: fills the placeholders of a request template and
// posts it. Failed transfers are thrown as FX::FXException whose text lives
// in this object until its next request.
class SOAPDownloader {
public:
  SOAPDownloader();
  virtual ~SOAPDownloader();

  // The response body whatever the HTTP status.
  virtual FX::FXString doRequest(const FX::FXString& url, const FX::FXString& soapAction, const FX::FXString& body);
  // Every "%" + key of the template becomes the key's value, XML-escaped; the
  // inserted text is not searched again.
  virtual FX::FXString getResponse(const FX::FXString& url, const FX::FXString& soapAction,
                                   const FX::FXString& bodyTemplate, FX::FXStringDict& parameters);

private:
  FX::FXString errorText;
};

}

#endif
