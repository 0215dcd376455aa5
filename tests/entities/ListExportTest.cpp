/*
 * Exports a list through the CSV, XML, flat and zipped spreadsheet writers and reads the files
 * back with other programs to compare them with what the list shows. The fixture fills a
 * DBIconList through its loader, as a query would, and exportTo runs one writer and returns the
 * message box that reports the outcome. Later tests cover files that cannot be written, the choice
 * of format from the typed name, and the whole way from Control+E through the file dialog. Modal
 * boxes and dialogs are answered by helpers that have to be set up before the export starts.
 */
#include "CSVReadBack.h"
#include "DBIconList.h"
#include "Generator.h"
#include "InsideModal.h"
#include "InvoiceXMLTestSupport.h"
#include "ScriptedAnswers.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace KorvaneTest;

namespace {

typedef std::vector<std::vector<std::string>> Table;

// Cells that trouble every format: quotes, commas, line breaks, markup,
// accents, an empty cell and a vertical tab.
const Table AWKWARD = {
  {"Kovács \"Kis\" Kft.", "1200,50", "a, b"},
  {"Első sor\nMásodik sor", "", "<b>&amp;</b> & 'x' > y"},
  {"Árvíztűrő tükörfúrógép", "ŐŰőű", "tab\vvonal"},
};

// The cells as the CSV reader prints them; the spreadsheet has no vertical tab.
std::string expectedCSV(const Table& table, bool asSpreadsheet) {
  // Cells are joined with a bar, and a line break inside a cell becomes a tilde so that each row
  // stays on one line. The second awkward row begins "Első sor~Második sor||", the two bars
  // enclosing its empty cell.
  std::string text;
  for (const auto& row : table) {
    for (size_t i = 0; i < row.size(); i++) {
      std::string cell;
      for (char c : row[i]) {
        if (c == '\n') cell += '~';
        else if (c != '\v' || !asSpreadsheet) cell += c;
      }
      text += (i ? "|" : "") + cell;
    }
    text += "\n";
  }
  return text;
}

class ListExportTest : public WidgetTest {
protected:
  DBIconList* list = nullptr;

  // The headers come first, then the window is shown, and only then do the rows go in through the
  // loader.
  void buildList(const std::vector<std::string>& titles, const Table& rows, const FX::FXString& name = "Partnerek") {
    list = new DBIconList(name, window, nullptr, 0, FX::ICONLIST_DETAILED | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0,
                          0, 0, 2, 2, 2, 2, zapDBIconListDataItem);
    for (const std::string& title : titles) list->addHeader(title.c_str(), nullptr, 100, DBIconList::TEXT);
    show(500, 200);
    // The rows as a query delivers them; the id comes first.
    std::unique_ptr<DBIconList::IconListLoader> loader(list->getLoader());
    int id = 1;
    for (const auto& row : rows) {
      // Column 0 carries the row id, counted from 1, so cell i of a row is delivered as column i +
      // 1.
      loader->processValue(0, "id", std::to_string(id++).c_str());
      for (size_t i = 0; i < row.size(); i++) loader->processValue(int(i + 1), "c", row[i].c_str());
    }
    // Kept in the order given.
    list->getHeader()->setArrowDir(0, MAYBE);
  }

  // Expected values are taken from here rather than from the input, because the list may show the
  // rows in another order.
  Table shownTable() const {
    Table shown;
    for (int i = 0; i < list->getNumItems(); i++) {
      shown.emplace_back();
      for (int c = 0; c < list->getNumHeaders(); c++) shown.back().push_back(text(list->getCellText(i, c)));
    }
    return shown;
  }

  std::string path(const std::string& name) const { return TempEnvironment::work() + "/" + name; }

  // Exports through the writer and answers the box's caption and text.
  AskedBox exportTo(Korvane::Generator* generator) {
    // Must exist before the export, which ends in a modal box that would otherwise wait for a
    // user.
    ScriptedAnswers boxes({FX::MBOX_CLICKED_OK});
    list->exportData(*generator);
    // Takes over the generator, so callers pass a new one each time and must not use it
    // afterwards.
    delete generator;
    EXPECT_EQ(1u, boxes.asked.size());
    // EXPECT_EQ does not stop the function, so the empty case needs its own answer before the
    // first element is read.
    return boxes.asked.empty() ? AskedBox() : boxes.asked[0];
  }
};

TEST_F(ListExportTest, CSVReadsBackCellForCell) {
  buildList({"Név", "Összeg", "Megjegyzés"}, AWKWARD);
  // The rows as shown: sorted by the first column.
  const Table shown = shownTable();
  const std::string file = path("lista.csv");
  AskedBox box = exportTo(new Korvane::CSVGenerator(file.c_str()));
  EXPECT_EQ(FXExt::FXPrompt::Information, box.kind);
  EXPECT_EQ("Exportálás", box.caption);
  EXPECT_EQ("A fájl exportálása sikeresen lefutott!\nA fájl neve: " + file, box.text);
  // The vertical tab survives in CSV, hence false here and true for the spreadsheet.
  EXPECT_EQ(expectedCSV(shown, false), readBackCSV(file));
  const std::string raw = readFile(file);
  // Position 0 shows that no title row comes before the data. Each cell is quoted, quotes inside
  // are doubled and rows end with CR LF.
  EXPECT_EQ(0u, raw.find("\"Árvíztűrő tükörfúrógép\",\"ŐŰőű\",\"tab\vvonal\"\r\n"));
  EXPECT_NE(std::string::npos, raw.find("\"Kovács \"\"Kis\"\" Kft.\",\"1200,50\",\"a, b\"\r\n"));
}

TEST_F(ListExportTest, XMLAndFlatSpreadsheetAreWellFormedWithValidNames) {
  // The titles are chosen to be unusable as element names: brackets, a leading digit and an empty
  // one. The lone vertical tab has no legal form in XML 1.0, so that cell must come out empty.
  buildList({"Ár (Ft)", "1. oszlop", "", "Nettó összeg [Ft]"}, {{"a&b<c", "x > y", "\v", "12"}}, "Partner lista 2");
  const std::string xml = path("lista.xml");
  EXPECT_EQ(FXExt::FXPrompt::Information, exportTo(list->makeGenerator(DBIconList::EXPORT_XML, xml.c_str())).kind);
  std::string output;
  EXPECT_EQ(0, runCommand("xmllint --noout '" + xml + "'", output)) << output << readFile(xml);
  // The list's name becomes the root element with underscores for its blanks, whereas column
  // titles drop the blank and capitalise the next letter. A bare > is legal in XML text and stays
  // as it is.
  EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Partner_lista_2>\n<Sor>\n"
            "<Ár_Ft_>a&amp;b&lt;c</Ár_Ft_>\n<_1.Oszlop>x > y</_1.Oszlop>\n<_></_>\n<NettóÖsszeg>12</NettóÖsszeg>\n"
            "</Sor>\n</Partner_lista_2>\n",
            readFile(xml));

  const std::string fods = path("lista.fods");
  exportTo(new Korvane::FODSGenerator(fods.c_str()));
  output.clear();
  EXPECT_EQ(0, runCommand("xmllint --noout '" + fods + "'", output)) << output << readFile(fods);
  EXPECT_NE(std::string::npos,
            readFile(fods).find("<table:table-row><table:table-cell><text:p>a&amp;b&lt;c</text:p></table:table-cell>\n"));
}

TEST_F(ListExportTest, ElementNamesOfTitles) {
  // Only the naming rule is used, so the writer gets no real output or names.
  Korvane::XMLWriter writer(nullptr, "", "");
  // "Nettó összeg [Ft]" loses its square brackets with their content, then the blank goes and the
  // next letter is capitalised: "NettóÖsszeg". The EUR title gives the same name, so element names
  // need not be unique. A leading digit or hyphen gets an underscore in front, and a title with
  // nothing left becomes a single underscore.
  const std::vector<std::pair<std::string, std::string>> cases = {
    {"Nettó összeg [Ft]", "NettóÖsszeg"},
    {"Nettó összeg [EUR]", "NettóÖsszeg"},
    {"név", "név"},
    {"Ár (Ft)", "Ár_Ft_"},
    {"1. oszlop", "_1.Oszlop"},
    {"", "_"},
    {"[csak zárójel]", "_"},
    {"a:b", "a_b"},
    {"-kötőjel", "_-kötőjel"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.second, text(writer.safeElementName(c.first.c_str()))) << c.first;
  EXPECT_EQ("<cell name=\"a &quot;b&quot;\" x=\"1\"/>\n",
            text(Korvane::XMLWriter::getXMLNode("cell", 1, 2, "name", "a \"b\"", "x", "1")));
}

TEST_F(ListExportTest, TheSpreadsheetIsAZipThatLibreOfficeReads) {
  buildList({"Név", "Összeg", "Megjegyzés"}, AWKWARD);
  const Table shown = shownTable();
  const std::string file = path("lista.ods");
  EXPECT_EQ(FXExt::FXPrompt::Information, exportTo(new Korvane::ODSGenerator(file.c_str())).kind);

  const std::string script = path("zipcheck.py");
  // testzip prints None when each member's checksum is right. The member list is compared in order
  // because OpenDocument wants mimetype first in the archive. The last number counts the places
  // where a column setting is repeated for the three columns.
  writeFile(script,
            "import sys, zipfile\n"
            "z = zipfile.ZipFile(sys.argv[1])\n"
            "print(z.testzip())\n"
            "print(' '.join(z.namelist()))\n"
            "print(z.read('mimetype').decode())\n"
            "print(z.read('content.xml').decode().count('table:number-columns-repeated=\"3\"'))\n");
  std::string output;
  // Stops here on failure, as the conversion below needs a sound archive.
  ASSERT_EQ(0, runCommand("python3 '" + script + "' '" + file + "'", output)) << output;
  EXPECT_EQ("None\nmimetype content.xml styles.xml settings.xml meta.xml META-INF/manifest.xml\n"
            "application/vnd.oasis.opendocument.spreadsheet\n1\n",
            output);

  const std::string folder = path("converted");
  output.clear();
  // HOME points into the test's own folder, so LibreOffice keeps its profile there and leaves the
  // user's alone.
  ASSERT_EQ(0, runCommand("HOME='" + TempEnvironment::home() +
                              "' soffice --headless --norestore --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76' "
                              "--outdir '" + folder + "' '" + file + "'",
                          output))
      << output;
  // LibreOffice has turned the spreadsheet into CSV, so the cells are judged by a program other
  // than the one that wrote them.
  EXPECT_EQ(expectedCSV(shown, true), readBackCSV(folder + "/lista.csv"));

  output.clear();
  // The shell reports the status of xmllint, the last command of the pipe. If unzip failed,
  // xmllint would get no document and fail too.
  EXPECT_EQ(0, runCommand("cd '" + folder + "' && unzip -p '" + file + "' content.xml | xmllint --noout -", output))
      << output;
}

TEST_F(ListExportTest, AnEmptyListGivesTheFrameOnly) {
  buildList({"Név"}, {});
  const std::string csv = path("ures.csv");
  exportTo(new Korvane::CSVGenerator(csv.c_str()));
  // No rows means an empty CSV file, without even the titles, but the spreadsheet below must still
  // hold a complete document.
  EXPECT_EQ("", readFile(csv));
  const std::string ods = path("ures.ods");
  exportTo(new Korvane::ODSGenerator(ods.c_str()));
  std::string output;
  EXPECT_EQ(0, runCommand("unzip -p '" + ods + "' content.xml | xmllint --noout -", output)) << output;
}

TEST_F(ListExportTest, AFileThatCannotBeWrittenGivesAnErrorBoxNotTheSuccessBox) {
  buildList({"Név", "Összeg", "Megjegyzés"}, AWKWARD);
  const std::string missing = path("nincs/lista");
  struct Case {
    const char* what;
    DBIconList::ExportFormat format;
    std::string file;
  };
  // A missing folder fails when the file is opened. /dev/full opens normally and refuses each
  // write, so there the error shows only once data is written out.
  const Case cases[] = {
    {"CSV into a missing folder", DBIconList::EXPORT_CSV, missing + ".csv"},
    {"XML into a missing folder", DBIconList::EXPORT_XML, missing + ".xml"},
    {"ODS into a missing folder", DBIconList::EXPORT_ODS, missing + ".ods"},
    {"CSV onto a full disk", DBIconList::EXPORT_CSV, "/dev/full"},
    {"ODS onto a full disk", DBIconList::EXPORT_ODS, "/dev/full"},
  };
  for (const Case& c : cases) {
    AskedBox box = exportTo(list->makeGenerator(c.format, c.file.c_str()));
    EXPECT_EQ(FXExt::FXPrompt::Error, box.kind) << c.what;
    EXPECT_EQ("Exportálás", box.caption) << c.what;
    EXPECT_EQ(0u, box.text.find("A fájl exportálása nem sikerült!\nA fájl neve: " + c.file + "\nA hiba oka: "))
        << c.what << ": " << box.text;
    // The label "A hiba oka: " is 12 characters long, so the comparison with 13 asks for a reason
    // of at least two characters after it.
    EXPECT_GT(box.text.size(), box.text.find("A hiba oka: ") + 13) << c.what;
  }

  // A folder the user may not write into, for a user who is not root.
  const std::string locked = path("locked");
  makeFolders(locked);
  // Readable and enterable, but not writable. Root ignores these bits, which is why the writing
  // below is done as another user.
  chmod(locked.c_str(), 0555);
  for (DBIconList::ExportFormat format : {DBIconList::EXPORT_CSV, DBIconList::EXPORT_ODS}) {
    // The outcome comes back as a number: 0 if closing succeeded, 2 if it failed without a reason,
    // and 1, the expected one, if it failed and gave a reason.
    const int status = runUnprivileged([&]() {
      std::unique_ptr<Korvane::Generator> generator(list->makeGenerator(format, (locked + "/lista").c_str()));
      generator->processValue("a", 0, 1, "b");
      return generator->close() ? 0 : generator->getFailure().empty() ? 2 : 1;
    });
    EXPECT_EQ(1, status) << format;
  }
  // Gives the owner write access again, which removing anything inside the folder would need.
  chmod(locked.c_str(), 0755);
}

TEST_F(ListExportTest, TheFileNameChoosesTheFormat) {
  struct Case {
    const char* typed;
    const char* pattern;
    DBIconList::ExportFormat format;
    const char* name;
  };
  // A known ending in the typed name wins over the dialog's pattern: "lista.xml" stays XML under
  // ".ods". Other endings, the upper-case ".CSV" among them, are kept and the pattern's ending is
  // added. Without a pattern the format is ODS.
  const Case cases[] = {
    {"lista", ".csv", DBIconList::EXPORT_CSV, "lista.csv"},
    {"lista.CSV", ".csv", DBIconList::EXPORT_CSV, "lista.CSV.csv"},
    {"lista.xml", ".ods", DBIconList::EXPORT_XML, "lista.xml"},
    {"lista.ods", ".xml", DBIconList::EXPORT_ODS, "lista.ods"},
    {"lista.txt", ".xml", DBIconList::EXPORT_XML, "lista.txt.xml"},
    {"lista", "", DBIconList::EXPORT_ODS, "lista.ods"},
  };
  for (const Case& c : cases) {
    // A fresh string for each case, since exportFormat completes the name in place.
    FX::FXString name = c.typed;
    EXPECT_EQ(c.format, DBIconList::exportFormat(name, c.pattern)) << c.typed;
    EXPECT_EQ(c.name, text(name)) << c.typed;
  }
}

TEST_F(ListExportTest, ControlEAsksForTheFileAndWritesIt) {
  buildList({"Név", "Összeg", "Megjegyzés"}, AWKWARD);
  const std::string typed = path("kivalasztott");
  ScriptedAnswers boxes({FX::MBOX_CLICKED_OK});
  // Set up before the key is sent, because the file dialog runs its own event loop and control
  // returns only after it closes. The callback runs while the dialog is open; true accepts it
  // afterwards.
  InsideModal fileChoice(&app, true, [&](FX::FXTopWindow* dialog) {
    auto* files = dynamic_cast<FX::FXFileDialog*>(dialog);
    ASSERT_NE(nullptr, files);
    EXPECT_EQ("Exportálás", text(files->getTitle()));
    EXPECT_EQ("*.ods", text(files->getPattern()));
    saveScreenshot(dialog, "ListExportDialog");
    // The dialog opens on *.ods. Pattern 1 is the CSV one, so the name typed without an ending is
    // saved with ".csv".
    files->setCurrentPattern(1);
    files->setFilename(typed.c_str());
  });
  // Control+E released on the list.
  typeKey(list, FX::KEY_e, "e", FX::CONTROLMASK);
  EXPECT_TRUE(fileChoice.ran);
  ASSERT_EQ(1u, boxes.asked.size());
  EXPECT_EQ("A fájl exportálása sikeresen lefutott!\nA fájl neve: " + typed + ".csv", boxes.asked[0].text);
  EXPECT_EQ(expectedCSV(shownTable(), false), readBackCSV(typed + ".csv"));

  // Cancelled: nothing is written, no box.
  InsideModal cancelled(&app, false, [&](FX::FXTopWindow* dialog) {
    dynamic_cast<FX::FXFileDialog*>(dialog)->setFilename(path("soha").c_str());
  });
  list->handle(list, FXSEL(FX::SEL_COMMAND, DBIconList::ID_EXPORT), nullptr);
  EXPECT_TRUE(cancelled.ran);
  // Still the one box of the first export, as the same script of answers is in force.
  EXPECT_EQ(1u, boxes.asked.size());
  // ".ods" is what the untouched default pattern would have added to the name.
  EXPECT_FALSE(fileExists(path("soha.ods")));
}

}
