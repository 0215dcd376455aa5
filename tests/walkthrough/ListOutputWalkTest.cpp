#include "CSVReadBack.h"
#include "DBIconList.h"
#include "InvoiceListWindow.h"
#include "InvoiceXMLTestSupport.h"
#include "WalkthroughSupport.h"

#include <dirent.h>

#include <sstream>

using namespace KorvaneTest;
using Korvane::InvoiceDataWindow;

namespace {

class ListOutputWalk : public Walkthrough {
protected:
  // An invoice to the partner found by `buyer`, of one catalogue line, issued and printed.
  void issue(const FX::FXString& buyer, const FX::FXString& item, const FX::FXString& quantity) {
    // The drafts list stays open from one invoice to the next.
    Korvane::InvoiceListWindow* drafts = newest<Korvane::InvoiceListWindow>();
    InvoiceDataWindow* editor = newDocument(drafts ? drafts : outgoingDrafts(), buyer);
    ASSERT_NE(nullptr, editor);
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(1u, addCatalogueLine(editor, item, quantity).size());
    pauseForCheck(editor);
    ok(editor, {FX::MBOX_CLICKED_YES}, "list-output-issue");
    ASSERT_TRUE(children<InvoiceDataWindow>().empty());
  }
  // The files of the prints folder whose names start with `start`.
  std::vector<std::string> printedFiles(const std::string& start) {
    std::vector<std::string> found;
    if (DIR* dir = opendir(prints.c_str())) {
      while (dirent* entry = readdir(dir))
        if (std::string(entry->d_name).compare(0, start.size(), start) == 0) found.push_back(prints + "/" + entry->d_name);
      closedir(dir);
    }
    return found;
  }
  // The file chooser of the export answered with `name`, the success box with OK.
  std::vector<std::string> exportAs(DBIconList* list, const std::string& name) {
    ScriptedAnswers done({FX::MBOX_CLICKED_OK});
    ModalSteps choice(app(), {{true, [&](FX::FXTopWindow* dialog) {
                                 shot(dialog, "list-export-dialog");
                                 dynamic_cast<FX::FXFileDialog*>(dialog)->setFilename(name.c_str());
                               }}});
    typeKey(list, FX::KEY_e, "e", FX::CONTROLMASK);
    events();
    EXPECT_TRUE(choice.allRan());
    std::vector<std::string> said = choice.titles;
    for (const auto& box : done.asked) said.push_back(box.text);
    return said;
  }
};

TEST_F(ListOutputWalk, TheIssuedInvoicesArePrintedToAPdfAndExportedToCsvAndOds) {
  firstStart();
  issue("Minta", "Másoló", "3");
  issue("Kék", "Irodai t", "4");
  auto* issued = openFromTree<Korvane::InvoiceListWindow>({"Kimenő bizonylatok", "Kimenő számlák", "Rögzített számlák", "Kimenő"});
  ASSERT_NE(nullptr, issued);
  DBIconList* list = issued->getList();
  ASSERT_EQ(2, list->getNumItems());
  shot(window, "list-output-issued");
  const std::vector<std::vector<std::string>> stored =
      rows("select reference, toname, cast(sumnetto as integer), cast(sum as integer) from t_invoice order by reference");
  ASSERT_EQ(2u, stored.size());

  // Control+P: the columns, the preview, the printer; a PDF of the rows.
  const std::vector<std::string> before = printedFiles("");
  std::vector<ModalSteps::Step> steps;
  for (int i = 0; i < 3; i++)
    steps.push_back({true, [this, i](FX::FXTopWindow* d) {
                       shot(d, "list-print-" + std::to_string(i + 1));
                       // Every button of the dialog shows within it, under the preview too.
                       findWidget<FX::FXButton>(d, [d](FX::FXButton* button) {
                         FX::FXint x = 0, y = 0;
                         button->translateCoordinatesTo(x, y, d, 0, button->getHeight());
                         EXPECT_LE(y, d->getHeight()) << text(d->getTitle()) << " " << text(button->getText());
                         return false;
                       });
                     }});
  ModalSteps printing(app(), steps);
  typeKey(list, FX::KEY_p, "p", FX::CONTROLMASK);
  events();
  EXPECT_TRUE(printing.allRan()) << ::testing::PrintToString(printing.titles);
  std::vector<std::string> made;
  for (const std::string& file : printedFiles(""))
    if (std::find(before.begin(), before.end(), file) == before.end()) made.push_back(file);
  ASSERT_EQ(1u, made.size()) << ::testing::PrintToString(made);
  const std::string page = pdfText(made[0], 1);
  // Long names wrap in their column: each word is on the page.
  for (const auto& row : stored)
    for (const std::string& cell : row) {
      std::istringstream words(cell);
      for (std::string word; words >> word;) EXPECT_NE(std::string::npos, page.find(word)) << word << "\n" << page;
    }

  // Control+E to a CSV file and to a spreadsheet.
  const std::string csv = TempEnvironment::work() + "/szamlak.csv";
  exportAs(list, csv);
  const std::string fromCSV = readBackCSV(csv);
  const std::string ods = TempEnvironment::work() + "/szamlak.ods";
  exportAs(list, ods);
  const std::string folder = TempEnvironment::work() + "/converted";
  std::string output;
  ASSERT_EQ(0, runCommand("HOME='" + TempEnvironment::home() +
                              "' soffice --headless --norestore --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76' "
                              "--outdir '" + folder + "' '" + ods + "'",
                          output))
      << output;
  const std::string fromODS = readBackCSV(folder + "/szamlak.csv");
  for (const std::string* read : {&fromCSV, &fromODS}) {
    SCOPED_TRACE(*read);
    // One line per invoice; the formats write no titles.
    EXPECT_EQ(2, std::count(read->begin(), read->end(), '\n'));
    for (const auto& row : stored)
      for (const std::string& shown : row) EXPECT_NE(std::string::npos, read->find(shown)) << shown;
  }
}

}
