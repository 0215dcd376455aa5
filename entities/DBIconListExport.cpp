/*
 * Writes the rows of the list to a file the user picks. onCmdExport gets a name and a pattern from
 * the file dialog, exportFormat settles the format and completes the name, makeGenerator builds
 * the writer for it, and exportData feeds it the cells and reports the result. The name has to go
 * through exportFormat first, because the writer is given the finished name.
 */
#include "DBIconList.h"

#include "FXPrompt.h"
#include "Generator.h"

#include <libintl.h>

#include <memory>

namespace {

// Indexed by ExportFormat, so the order has to match EXPORT_ODS, EXPORT_CSV, EXPORT_XML.
const char* const EXTENSIONS[] = {".ods", ".csv", ".xml"};

}

DBIconList::ExportFormat DBIconList::exportFormat(FX::FXString& fileName, const FX::FXString& patternExtension) {
  for (int format = EXPORT_ODS; format <= EXPORT_XML; format++) {
    if (fileName.right(4) == EXTENSIONS[format]) return ExportFormat(format);
  }
  ExportFormat chosen = EXPORT_ODS;
  for (int format = EXPORT_ODS; format <= EXPORT_XML; format++) {
    if (patternExtension == EXTENSIONS[format]) chosen = ExportFormat(format);
  }
  // "report" with the pattern extension ".csv" becomes "report.csv"; an extension that matches
  // none gives ".ods".
  fileName += EXTENSIONS[chosen];
  return chosen;
}

Korvane::Generator* DBIconList::makeGenerator(ExportFormat format, const FX::FXString& fileName) const {
  switch (format) {
    case EXPORT_CSV: return new Korvane::CSVGenerator(fileName);
    case EXPORT_XML: return new Korvane::XMLGenerator(fileName, rootName, rowName);
    default: return new Korvane::ODSGenerator(fileName);
  }
}

void DBIconList::exportData(Korvane::Generator& generator) {
  const FX::FXint columns = getNumHeaders();
  for (FX::FXint row = 0; row < getNumItems(); row++) {
    const FX::FXString text = getItemText(row);
    // A row's text holds its cells separated by tabs, so section i belongs under header i; a
    // missing section is written as an empty cell.
    for (FX::FXint i = 0; i < columns; i++) generator.processValue(getHeaderText(i), i, columns, text.section('\t', i));
  }
  const FX::FXString caption = gettext("Exportálás");
  if (generator.close()) {
    FXExt::FXPrompt::information(this, FX::MBOX_OK, caption.text(),
                                 gettext("A fájl exportálása sikeresen lefutott!\nA fájl neve: %s"),
                                 generator.getFileName().text());
  } else {
    FXExt::FXPrompt::error(this, FX::MBOX_OK, caption.text(),
                           gettext("A fájl exportálása nem sikerült!\nA fájl neve: %s\nA hiba oka: %s"),
                           generator.getFileName().text(), generator.getFailure().text());
  }
}

long DBIconList::onCmdExport(FX::FXObject*, FX::FXSelector, void*) {
  FX::FXFileDialog dialog(this, gettext("Exportálás"), 0, 0, 0, 500, 300);
  dialog.setPatternList(
      FX::FXStringFormat(gettext("OpenOffice Calc fájlok(*%s)\nCSV fájlok(*%s)\nXML fájlok(*%s)"), EXTENSIONS[0],
                         EXTENSIONS[1], EXTENSIONS[2]));
  if (!dialog.execute(FX::PLACEMENT_CURSOR)) return 0;
  getApp()->beginWaitCursor();
  FX::FXString fileName = dialog.getFilename();
  // The pattern reads like "*.csv"; dropping its first character leaves ".csv", the form
  // exportFormat compares.
  const ExportFormat format = exportFormat(fileName, dialog.getPattern().mid(1, dialog.getPattern().length()));
  std::unique_ptr<Korvane::Generator> generator(makeGenerator(format, fileName));
  exportData(*generator);
  getApp()->endWaitCursor();
  return 0;
}
