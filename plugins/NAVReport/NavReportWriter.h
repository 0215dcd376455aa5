#ifndef KORVANE_PLUGIN_NAVREPORT_NAVREPORTWRITER_H
#define KORVANE_PLUGIN_NAVREPORT_NAVREPORTWRITER_H

#include "DataBaseValueLoader.h"
#include "InvoiceModel.h"

#include <vector>

namespace Korvane {
class Invoice;
class InvoiceItem;
class Partner;

namespace Plugin {
namespace NAVReport {

class AuditDataCheck;
class InvoiceLoader;

// The schema namespace of the audit data.
extern const char* const SZAMLA_NAMESPACE;
extern const FXExt::FXDecimal HUNDRED;

// The audit-data document being built: the root with its header.
class NavReportWriter : public DataBaseValueLoader {
protected:
  FX::FXint written = 0;
  XMLBuilder::Document* document;
  Invoices* root;
  InvoiceElement* current = nullptr;

public:
  NavReportWriter();
  NavReportWriter(const NavReportWriter&) = delete;
  NavReportWriter& operator=(const NavReportWriter&) = delete;
  ~NavReportWriter() override;

  // Sets the count and writes the whole text; false when the stream failed.
  bool save(FX::FXStream& stream);
};

// Builds one "szamla" per selected document id.
class NavModelReportWriter : public NavReportWriter {
  InvoiceLoader* loader;
  FX::FXString originalNumber;
  std::vector<FX::FXString> missing;

public:
  explicit NavModelReportWriter(InvoiceLoader* loader);
  int processValue(int column, const char* name, const char* value) override;

  // "number: what" for each value the schema requires that a document lacks,
  // "number: what why: value" for each it refuses.
  const std::vector<FX::FXString>& getMissingValues() const { return missing; }

private:
  void write(Korvane::Invoice& document);
  void writeActor(unsigned char seller, Actor* party, const Korvane::Partner* partner);
  void writeLines(Korvane::Invoice& document);
  void writeSummary(Korvane::Invoice& document);
  void updateRanges(const FX::FXString& number, const FX::FXString& date);
  void checkRequired(const Korvane::Invoice& document);
  void checkParty(AuditDataCheck& check, unsigned char seller, const Korvane::Partner& partner);
  void checkLine(AuditDataCheck& check, FX::FXint number, const Korvane::InvoiceItem& line);
};

}
}
}

#endif
