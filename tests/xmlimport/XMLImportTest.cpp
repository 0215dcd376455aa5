/*
 * Drives an XML import plug-in end to end: helpers build invoice texts, tests write them to files,
 * and the import gets them through openFile, the menu command or a watched folder. Results are
 * then read back from the database, the message panel, the open editors, the folder's names and
 * the printed PDFs. The first two tests call the head scanner and the stamping functions directly;
 * the rest share a fixture whose startImport must run before its container and module pointers can
 * be used. Answers to message boxes are scripted ahead of the step that raises them. Limits, paths
 * and timeouts held in static or environment variables are put back after use.
 */
#include "../editor/FlowTestSupport.h"
#include "DatabaseTestSupport.h"
#include "DocumentElement.h"
#include "FaultSweep.h"
#include "FXCURL.h"
#include "FXFSMonitor.h"
#include "FXPortableSetting.h"
#include "InsideModal.h"
#include "InvoiceXML.h"
#include "LocalHttpServer.h"
#include "MessageList.h"
#include "WatchedFolder.h"
#include "WidgetActions.h"
#include "XMLImportContainer.h"
#include "XMLImportModule.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <fstream>

using namespace KorvaneTest;
using Korvane::Plugin::XMLImport::ImportKind;
using Korvane::Plugin::XMLImport::WatchedFolder;
using Korvane::Plugin::XMLImport::XMLImportContainer;
using Korvane::Plugin::XMLImport::XMLImportModule;

namespace {

// Held as a std::string so that string literals can be joined to it with + in the texts below.
const std::string NS = Korvane::InvoiceXML::NAMESPACE;

// One invoice of the owning company to the stored buyer that the checks let pass.
struct Document {
  // The three kinds of change the tests make here: another kind with a reference to an earlier
  // invoice, another seller, or other lines. An untouched Document is imported without a message.
  std::string kind = "normál";
  std::string sellerName = "Saját Kft.";
  // An empty reference, note or buyerAccount leaves its element out of the XML altogether, instead
  // of writing an empty element.
  std::string reference;
  std::string note;
  std::string buyerName = "Vevő Bt.";
  std::string buyerAccount;
  std::string lines = "<tetel tipus=\"termék\"><termeknev>Csavar</termeknev><besorszam>7318</besorszam>"
                      "<mennyegys>db</mennyegys><menny>2</menny><nettoegysegar>100</nettoegysegar>"
                      "<afakulcs>27%</afakulcs></tetel>";
};

// Joins the values in as they are, without escaping, so a value must already be valid XML text;
// that is also what lets lines carry whole elements. The result uses the prefix e: without
// declaring it, so it has to be wrapped by file() before it can be parsed.
std::string xml(const Document& d) {
  return "<szamla><fejlec><elado><nev>" + d.sellerName + "</nev><adoszam>11111111-2-41</adoszam><cim><telepules>Budapest</telepules>"
         "<irszam>1111</irszam><kozternev>Fő</kozternev><kozterjell>utca</kozterjell><hazszam>1</hazszam></cim>"
         "<e:bankszamlaszam>11111111-22222222</e:bankszamlaszam><e:telefon>+36 99 999 9999</e:telefon></elado>"
         "<vevo><nev>" + d.buyerName + "</nev><adoszam>22222222-1-08</adoszam><cim><telepules>Győr</telepules>"
         "<irszam>9000</irszam><kozternev>Kossuth</kozternev><kozterjell>utca</kozterjell><hazszam>5</hazszam></cim>" +
         (d.buyerAccount.empty() ? "" : "<e:bankszamlaszam>" + d.buyerAccount + "</e:bankszamlaszam>") +
         "</vevo><szamlainfo>" + (d.reference.empty() ? "" : "<sorszam>" + d.reference + "</sorszam>") +
         "<kialldatum>2024.03.15</kialldatum><teljdatum>2024.03.15</teljdatum><fizhatarido>2024.03.23</fizhatarido>"
         "<fizmod>Átutalás</fizmod><szamlatipusa>" + d.kind + "</szamlatipusa><penznem>HUF</penznem>" +
         (d.note.empty() ? "" : "<e:megjegyzes>" + d.note + "</e:megjegyzes>") + "</szamlainfo></fejlec><tetelek>" +
         d.lines + "</tetelek></szamla>";
}

// The root declares both the default namespace and the prefix e: that xml() relies on. An empty
// argument gives a well-formed list with no invoice in it, which one test uses as a file to be
// refused.
std::string file(const std::string& documents) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<szamlak xmlns=\"" + NS + "\" xmlns:e=\"" +
         Korvane::InvoiceXML::EXTENSION_NAMESPACE + "\">" + documents + "</szamlak>\n";
}

// A note makes the invoices tell-tale: invoices(2, "egy") carries the notes egy-0 and egy-1, and
// tests later find the rows by them in invoicecomment. Without a note the invoices are identical.
std::string invoices(int count, const std::string& note = "") {
  std::string all;
  for (int i = 0; i < count; i++) {
    Document d;
    d.note = note.empty() ? "" : note + "-" + std::to_string(i);
    all += xml(d);
  }
  return file(all);
}

// Checks the scan of a file's beginning together with the choice of import kind made from its
// result. A case that finds no root expects both texts to be empty and the kind to be Nothing, so
// the two functions can be called one after the other without looking at the return value.
TEST(DocumentElementTest, TheHeadAloneTellsTheRootAndItsNamespace) {
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  struct Case {
    const char* what;
    std::string head;
    bool found;
    std::string root;
    std::string nameSpace;
    ImportKind kind;
  };
  // A long comment before the root is passed over and a distant xmlns is still found, but a
  // declaration padded with 1200 spaces is not. Found and importable are separate answers: a
  // single szamla in the extension's namespace is found, yet its kind is Nothing. The binary case
  // gives its length, 14, because a plain literal would end at its first zero byte.
  const Case cases[] = {
    {"declaration, comments, default namespace", declaration + "<!-- egy --><!-- kettő -->\n<szamlak xmlns=\"" + NS + "\">",
     true, "szamlak", NS, ImportKind::Invoices},
    {"a prefixed root", declaration + "<s:szamlak xmlns:s=\"" + NS + "\">", true, "szamlak", NS, ImportKind::Invoices},
    {"one invoice", "<szamla xmlns=\"" + NS + "\" a=\"1\">", true, "szamla", NS, ImportKind::Invoices},
    {"the extension's list", "<szamlak xmlns=\"" + std::string(Korvane::InvoiceXML::EXTENSION_NAMESPACE) + "\">", true,
     "szamlak", Korvane::InvoiceXML::EXTENSION_NAMESPACE, ImportKind::Invoices},
    {"one invoice of the extension", "<szamla xmlns=\"" + std::string(Korvane::InvoiceXML::EXTENSION_NAMESPACE) + "\">",
     true, "szamla", Korvane::InvoiceXML::EXTENSION_NAMESPACE, ImportKind::Nothing},
    {"partners", declaration + "<Partners xmlns=\"urn:korvane:partner\">", true, "Partners", "urn:korvane:partner",
     ImportKind::Partners},
    {"an older partner", "<Partner xmlns=\"urn:korvane:partner:1.0\">", true, "Partner", "urn:korvane:partner:1.0",
     ImportKind::Partners},
    {"a comment longer than a block", declaration + "<!--" + std::string(3000, 'x') + "-->\n<szamlak xmlns=\"" + NS + "\">",
     true, "szamlak", NS, ImportKind::Invoices},
    {"a declaration after the root", "<p:szamlak a=\"1\"\n" + std::string(2500, ' ') + " xmlns:p=\"" + NS + "\">", true,
     "szamlak", NS, ImportKind::Invoices},
    {"no attribute", declaration + "<szamlak>", false, "", "", ImportKind::Nothing},
    {"a line break after the name", declaration + "<szamlak\nxmlns=\"" + NS + "\">", false, "", "", ImportKind::Nothing},
    {"single quotes", declaration + "<szamlak xmlns='" + NS + "'>", false, "", "", ImportKind::Nothing},
    {"a declaration longer than a block", "<?xml version=\"1.0\"" + std::string(1200, ' ') + "?><szamlak xmlns=\"" + NS + "\">",
     false, "", "", ImportKind::Nothing},
    {"\"?>\" without \"<?\"", "a?><szamlak xmlns=\"" + NS + "\">", false, "", "", ImportKind::Nothing},
    {"an unclosed comment", "<!-- " + std::string(5000, '-'), false, "", "", ImportKind::Nothing},
    {"an empty file", "", false, "", "", ImportKind::Nothing},
    {"binary bytes", std::string("\x00\x01\xff<\xfe\x00 xmlns=\x01", 14), false, "", "", ImportKind::Nothing},
    {"another namespace", "<szamlak xmlns=\"urn:mas\">", true, "szamlak", "urn:mas", ImportKind::Nothing},
  };
  const std::string path = TempEnvironment::work() + "/head.xml";
  // Hands over the descriptor even when open failed and returned -1, so that a missing file is
  // tested too; such a descriptor must not be closed.
  const auto scan = [](const std::string& file, FX::FXString& root, FX::FXString& nameSpace) {
    const int descriptor = open(file.c_str(), O_RDONLY);
    const bool found = Korvane::Plugin::XMLImport::getDocumentElement(descriptor, root, nameSpace);
    if (descriptor >= 0) close(descriptor);
    return found;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(path, c.head);
    // Filled with other text beforehand, so an expected empty string proves that a failed scan
    // clears both results and does not merely leave them alone.
    FX::FXString root = "x";
    FX::FXString nameSpace = "y";
    EXPECT_EQ(c.found, scan(path, root, nameSpace));
    EXPECT_EQ(c.root, str(root));
    EXPECT_EQ(c.nameSpace, str(nameSpace));
    EXPECT_EQ(int(c.kind), int(Korvane::Plugin::XMLImport::importKindOf(root, nameSpace)));
  }
  FX::FXString root;
  FX::FXString nameSpace;
  EXPECT_FALSE(scan(path + ".nincs", root, nameSpace));
  // Opening a folder for reading succeeds, but reading bytes from it fails, so this takes another
  // path than the missing file above.
  EXPECT_FALSE(scan(TempEnvironment::work(), root, nameSpace));
}

// Works on the naming rules alone, without a running program: which names count as read, how a
// read file is renamed, and which files are reported as left over.
TEST(WatchedFolderTest, StampsMarkReadFilesAndNeverReplaceOne) {
  const std::string folder = TempEnvironment::work() + "/figyelt";
  makeFolders(folder);
  struct Case {
    const char* name;
    bool stamped;
  };
  // A stamp is a dot, eight digits, a hyphen and six digits behind a file name, optionally
  // followed by a hyphen and a number. The refused names each miss one part: the time, a digit of
  // the date, a digit of the time, the name in front, or the stamp itself.
  const Case names[] = {{"a.xml.20240315-101112", true},  {"a.xml.20240315-101112-2", true}, {"a.xml.20240315-101112-17", true},
                        {"a.xml", false},                 {"a.xml.20240315", false},         {"a.xml.2024031-101112", false},
                        {"a.xml.20240315-10111x", false}, {"20240315-101112", false},        {"a.xml-2", false}};
  for (const Case& c : names) EXPECT_EQ(c.stamped, WatchedFolder::isStamped(c.name)) << c.name;

  const FX::FXTime when = 1710497472;  // 2024.03.15 10:11:12 UTC
  // Taken from the program's own function, with the leading x cut off, so the expected names hold
  // in whatever time zone the stamp is written.
  const std::string stamp = str(WatchedFolder::stampedName("x", when)).substr(1);
  writeFile(folder + "/a.xml", "1");
  EXPECT_EQ(folder + "/a.xml" + stamp, str(WatchedFolder::stamp((folder + "/a.xml").c_str(), when)));
  // The same name at the same second again: the first stamped file is in the way, so the second
  // becomes -2 and the third -3. Reading the first two back shows that neither was overwritten.
  writeFile(folder + "/a.xml", "2");
  EXPECT_EQ(folder + "/a.xml" + stamp + "-2", str(WatchedFolder::stamp((folder + "/a.xml").c_str(), when)));
  writeFile(folder + "/a.xml", "3");
  EXPECT_EQ(folder + "/a.xml" + stamp + "-3", str(WatchedFolder::stamp((folder + "/a.xml").c_str(), when)));
  EXPECT_EQ("1", readFile(folder + "/a.xml" + stamp));
  EXPECT_EQ("2", readFile(folder + "/a.xml" + stamp + "-2"));
  // A file that is not there cannot be renamed, and the empty result is how the caller learns it.
  EXPECT_EQ("", str(WatchedFolder::stamp((folder + "/nincs.xml").c_str(), when)));

  EXPECT_TRUE(WatchedFolder::matches((folder + "/b.xml").c_str(), (folder + "/*.xml").c_str()));
  // The star does not reach across a slash, so files in subfolders stay out.
  EXPECT_FALSE(WatchedFolder::matches((folder + "/al/b.xml").c_str(), (folder + "/*.xml").c_str()));
  EXPECT_FALSE(WatchedFolder::matches((folder + "/b.txt").c_str(), (folder + "/*.xml").c_str()));
  // A backslash in a pattern stands for itself. Were it taken as an escape, the pattern would ask
  // for /ab.xml and miss the file of exactly this name.
  EXPECT_TRUE(WatchedFolder::matches("/a\\b.xml", "/a\\b.xml"));
  writeFile(folder + "/b.xml", "4");
  writeFile(folder + "/c.txt", "5");
  makeFolders(folder + "/d.xml");
  // Four kinds of entry lie in the folder now: stamped files and c.txt do not match the pattern,
  // d.xml matches but is a folder, and b.xml alone remains. The last stamp moved a.xml away.
  const std::vector<FX::FXString> left = WatchedFolder::leftUnread(folder.c_str(), (folder + "/*.xml").c_str());
  ASSERT_EQ(1u, left.size());
  EXPECT_EQ(folder + "/b.xml", str(left[0]));
}

// The program with the XML import plug-in; prints go to PDF files.
class XMLImportTest : public FlowTest {
public:
  // Null until startImport has found them among the program's plug-ins.
  XMLImportContainer* container = nullptr;
  XMLImportModule* module = nullptr;
  std::string inbox;

  void SetUp() override {
    FlowTest::SetUp();
    // A skip in the base class ends its own SetUp and not this one, so it has to be asked for
    // before anything is prepared.
    if (IsSkipped()) return;
    inbox = TempEnvironment::work() + "/bejovo";
    makeFolders(inbox);
    program.deliveredPlugin("KorvanePluginXMLImport");
    withPlugins = true;
  }

  // Writes the plug-in's settings as text and starts the program with them, then looks the
  // container up by its type in the plug-in list. Files meant to be found at the start, such as
  // leftovers in a watched folder, have to be written before this call.
  void startImport(bool printImmediately, const std::string& location = "", bool watch = false) {
    startFlows(std::string("\n[XMLImport]\nPrintImmediately=") + (printImmediately ? "1" : "0") + "\nLocation=" + location +
               "\nFSMonitor=" + (watch ? "1" : "0") + "\n");
    for (FX::FXint i = 0; i < app().plugins.no(); i++)
      if (auto* found = dynamic_cast<XMLImportContainer*>(app().plugins[i])) container = found;
    ASSERT_NE(nullptr, container);
    module = container->module;
    ASSERT_NE(nullptr, module);
  }
  // Returns the full path so that a call can stand directly inside openFile. The name is joined to
  // the inbox unchecked, so one starting with ../ lands beside it; the settings test uses that.
  std::string write(const std::string& name, const std::string& content) {
    const std::string path = inbox + "/" + name;
    EXPECT_TRUE(writeFile(path, content));
    return path;
  }
  // The condition is appended directly to the table name, so it has to start with a space, as in "
  // where t_invoicestatus_1=151".
  int count(const std::string& where = "") {
    return db()->queryInt(("select count(*) from t_invoice" + where + ";").c_str(), true, -1);
  }
  // Reads the rows in panel order, hidden ones included. No row list at all counts as an empty
  // panel.
  std::vector<std::string> panelCodes() {
    std::vector<std::string> codes;
    const auto* rows = window->getMessageList()->rowsOf(nullptr);
    for (FX::FXint i = 0; rows && i < rows->no(); i++) codes.push_back(str((*rows)[i]->getMessage()->code));
    return codes;
  }
  std::vector<std::string> panelTexts() {
    std::vector<std::string> texts;
    const auto* rows = window->getMessageList()->rowsOf(nullptr);
    for (FX::FXint i = 0; rows && i < rows->no(); i++) texts.push_back(str((*rows)[i]->getMessage()->text));
    return texts;
  }
  size_t editors() { return children<Korvane::InvoiceDataWindow>().size(); }
  // Counts line ends, so a last line without one would not be counted.
  int recordedRuns() {
    const std::string all = readFile(recorded);
    return int(std::count(all.begin(), all.end(), '\n'));
  }
  // Names starting with a dot are left out, which drops . and .. as well as hidden files. The sort
  // is needed because readdir promises no order; a folder that cannot be opened gives an empty
  // list.
  std::vector<std::string> names(const std::string& folder) {
    std::vector<std::string> all;
    if (DIR* dir = opendir(folder.c_str())) {
      while (dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.') all.push_back(entry->d_name);
      closedir(dir);
    }
    std::sort(all.begin(), all.end());
    return all;
  }
};

// Goes through immediate printing twice with one file: Cancel at the paper question must leave no
// invoice behind, and OK must issue and print them. The six sheets asked for are three invoices of
// two pages, which the page count of each PDF confirms.
TEST_F(XMLImportTest, FaultlessInvoicesAreIssuedAndPrintedAfterThePaperWarning) {
  startImport(true);
  const std::string path = write("harom.xml", invoices(3));
  {
    ScriptedAnswers cancelled({FX::MBOX_CLICKED_CANCEL});
    module->openFile(path.c_str(), XMLImportModule::LEAVE);
    ASSERT_EQ(1u, cancelled.asked.size());
    EXPECT_EQ("Számlák nyomtatása XML alapján", cancelled.asked[0].caption);
    EXPECT_EQ("Kérem, figyeljen arra, hogy a nyomtatáshoz legalább 6 db lapra lesz szükség!", cancelled.asked[0].text);
    EXPECT_EQ(0, count());
  }
  ScriptedAnswers agreed({FX::MBOX_CLICKED_OK});
  // The same path works a second time because LEAVE keeps the file under its name, whether the
  // reading was cancelled or finished.
  module->openFile(path.c_str(), XMLImportModule::LEAVE);
  runEvents();
  EXPECT_TRUE(agreed.allAnswered());
  // Status 151 marks an issued invoice in these tests, and 101 one saved but still open for
  // editing.
  EXPECT_EQ(3, count(" where t_invoicestatus_1=151"));
  EXPECT_EQ(0u, editors());
  const std::vector<std::vector<std::string>> references = queryRows(db(), "select reference from t_invoice order by 1;");
  ASSERT_EQ(3u, references.size());
  for (const std::vector<std::string>& row : references) {
    const std::string& reference = row[0];
    SCOPED_TRACE(reference);
    ASSERT_TRUE(exists(printed(reference)));
    EXPECT_EQ(2, pdfPages(printed(reference)));
  }
  EXPECT_GE(recordedRuns(), 3);
  EXPECT_TRUE(fileExists(path));
  EXPECT_TRUE(panelCodes().empty());
}

// Tries both sides of the limit of ten windows. Nine invoices open nine editors; ten open none and
// raise no box; twelve open none and raise the warning that names both numbers. The invoices are
// saved in each of the three cases.
TEST_F(XMLImportTest, InvoicesSavedForEditingOpenEditorsBelowTheLimit) {
  startImport(false);
  struct Case {
    int invoices;
    size_t editors;
    bool warned;
  };
  for (const Case& c : {Case{9, 9, false}, Case{10, 0, false}, Case{12, 0, true}}) {
    SCOPED_TRACE(c.invoices);
    // The rows of earlier rounds stay, so the counts are taken relative to this: before is 0, then
    // 9, then 19.
    const int before = count();
    // Editors left from the round before would be counted as this round's.
    for (Korvane::InvoiceDataWindow* editor : children<Korvane::InvoiceDataWindow>()) editor->close(TRUE);
    runEvents();
    // The answer is there for the round with twelve invoices; the other two must not use it, which
    // the size of asked checks.
    ScriptedAnswers answers({FX::MBOX_CLICKED_OK});
    module->openFile(write("sok.xml", invoices(c.invoices)).c_str(), XMLImportModule::LEAVE);
    runEvents();
    EXPECT_EQ(c.invoices, count() - before);
    EXPECT_EQ(before + c.invoices, count(" where t_invoicestatus_1=101"));
    EXPECT_EQ(c.editors, editors());
    ASSERT_EQ(c.warned ? 1u : 0u, answers.asked.size());
    if (c.warned) {
      EXPECT_EQ("A megnyitandó ablakok száma több (12), több mint a felhasználó által kezelhető (10), ezeket a számlákat a "
                "\"Nyitott számlák\" között találja meg!",
                answers.asked[0].text);
    }
  }
}

// One file with three outcomes: the untouched invoice is issued, the one referring to an invoice
// the books do not hold is refused with a panel message, and the one without lines is saved but
// left open. One bad invoice must not stop its neighbours.
TEST_F(XMLImportTest, MatchingErrorsReachThePanelAndTheRestIsImported) {
  startImport(true);
  Document storno;
  storno.kind = "sztornó";
  storno.reference = "2023/999";
  Document empty;
  empty.lines = "";
  // The order matters to the test: the refused invoice stands in the middle, so the one after it
  // shows that reading went on.
  const std::string path = write("vegyes.xml", file(xml(Document()) + xml(storno) + xml(empty)));
  ScriptedAnswers agreed({FX::MBOX_CLICKED_OK});
  module->openFile(path.c_str(), XMLImportModule::LEAVE);
  runEvents();
  const std::vector<std::string> codes = panelCodes();
  EXPECT_NE(codes.end(), std::find(codes.begin(), codes.end(), "IXMLINVALID_BASE_REFERENCE")) << ::testing::PrintToString(codes);
  // The faultless one is issued; the one its check refuses waits in an editor.
  EXPECT_EQ(2, count());
  EXPECT_EQ(1, count(" where t_invoicestatus_1=151"));
  EXPECT_EQ(1, count(" where t_invoicestatus_1=101"));
  EXPECT_EQ(1u, editors());
  EXPECT_EQ(0, count(" where t_invoicestatus_1 in (102, 152)"));
}

// What the import does not take, each file and each invoice of a file, is
// named in the panel with its reason, also while an editor is in front.
TEST_F(XMLImportTest, EveryFileAndInvoiceItRefusesIsNamedInThePanelWithItsReason) {
  // A supplier's invoice: its seller is not the owning company.
  Document supplier;
  supplier.sellerName = "Beszállító Bt.";
  // Written before the start because its path becomes the Location setting, which the menu command
  // reads. The refused invoice comes first in the file and the good one second.
  const std::string path = write("szallito.xml", file(xml(supplier) + xml(Document())));
  startImport(true, path);
  // Opens an editor of its own before the import, so the messages have to show up with a window in
  // front.
  window->handle(window, FXSEL(FX::SEL_COMMAND, Korvane::TobrelWindow::ID_OUTGOING_ACCOUNT), nullptr);
  runEvents();
  ASSERT_EQ(1u, editors());
  // Unlike panelTexts, this takes just the rows that are shown: a message that is in the list but
  // hidden would not tell the user anything.
  const auto shownTexts = [&] {
    std::vector<std::string> texts;
    const auto* rows = window->getMessageList()->rowsOf(nullptr);
    for (FX::FXint i = 0; rows && i < rows->no(); i++)
      if ((*rows)[i]->shown()) texts.push_back(str((*rows)[i]->getMessage()->text));
    return texts;
  };
  // The panel scrolled to the first row of the file at `from`, in a picture.
  const auto shot = [&](const std::string& from, const char* name) {
    runEvents();
    Korvane::MessageList* panel = window->getMessageList();
    const auto* rows = panel->rowsOf(nullptr);
    for (FX::FXint i = 0; rows && i < rows->no(); i++)
      if (str((*rows)[i]->getMessage()->text).find("A(z) " + from) == 0) {
        // FOX counts scroll positions as negative offsets, hence the minus. The cast relies on the
        // scroll window being the panel's second child.
        static_cast<FX::FXScrollWindow*>(panel->childAtIndex(1))->setPosition(0, -(*rows)[i]->getY());
        break;
      }
    saveScreenshot(&app(), panel, name);
  };
  {
    ScriptedAnswers agreed({FX::MBOX_CLICKED_OK});
    module->onMenuCommand(nullptr, 0, nullptr);
    runEvents();
    EXPECT_EQ(std::vector<std::string>{"Számlák nyomtatása XML alapján"}, agreed.captions());
  }
  EXPECT_EQ(1, count(" where t_invoicestatus_1=151"));
  const std::vector<std::string> refused = shownTexts();
  // The one refused invoice gives two rows: the first names the file and the invoice's place in
  // it, counted from 1, and the second gives the reason with the seller's name. The invoice that
  // was issued adds none.
  ASSERT_EQ(2u, refused.size()) << ::testing::PrintToString(refused);
  EXPECT_EQ("A(z) " + path + " fájl 1. számlája nem került mentésre:\nA megadott számlatípushoz az Eladó neve eltér az "
            "ismerttől!\n",
            refused[0]);
  // Comparing the find position with 0 means "starts with"; the rest of the text is not fixed
  // here.
  EXPECT_EQ(0u, refused[1].find("A megadott számlatípushoz az Eladó neve eltér az ismerttől!\nimport xml: Beszállító Bt."))
      << refused[1];
  shot(path, "xmlimport-refused-invoice");

  // Files it cannot read, each named with why.
  const std::string folder = inbox + "/mappa.xml";
  makeFolders(folder);
  struct Refused {
    std::string path;
    const char* reason;
  };
  // Five ways to yield nothing: a folder, a foreign root, an invoice list without invoices, a
  // partner list without partners, and a partner list cut off in the middle. Each has its own
  // wording, so a mixed-up reason fails the test.
  const Refused files[] = {
      {folder, "fájl nem került beolvasásra:\nnem nyitható meg olvasásra."},
      {write("idegen.xml", "<?xml version=\"1.0\"?>\n<lista xmlns=\"urn:valami\"><elem/></lista>\n"),
       "fájl nem került beolvasásra:\nsem számlákat, sem partnereket nem tartalmaz"},
      {write("ures.xml", file("")), "fájl nem került beolvasásra:\nnincs benne beolvasható számla."},
      {write("partnerek.xml", "<Partners xmlns=\"urn:korvane:partner\"></Partners>"),
       "fájl nem került beolvasásra:\nnincs benne beolvasható partner."},
      {write("csonka-partnerek.xml", "<Partners xmlns=\"urn:korvane:partner\"><Partner><Name>Cs"),
       "fájl nem olvasható be, egyetlen partnere sem került mentésre:\n"}};
  for (const Refused& f : files) {
    SCOPED_TRACE(f.path);
    // The panel keeps the earlier messages, so the check is for exactly one new row, and that row
    // must be the last.
    const size_t before = shownTexts().size();
    ScriptedAnswers none;
    module->openFile(f.path.c_str(), XMLImportModule::LEAVE);
    runEvents();
    EXPECT_TRUE(none.asked.empty());
    const std::vector<std::string> texts = shownTexts();
    ASSERT_EQ(before + 1, texts.size());
    EXPECT_EQ(0u, texts.back().find("A(z) " + f.path + " " + f.reason)) << texts.back();
  }
  // Still the one invoice issued at the beginning: none of the five files saved anything.
  EXPECT_EQ(1, count());
  shot(folder, "xmlimport-refused-files");
}

// A file of one invoice issued and printed, each statement failed in turn
// from the reading on: the invoice is refused, nothing of it stays, and the
// file read again issues it. The file was read once before, so its partners are stored as
// it gives them and their own unit changes no row.
TEST_F(XMLImportTest, AStatementFailingAnywhereRefusesTheInvoiceAndARetryIssuesIt) {
  // The second line has another unit and another tax rate than the first, so saving the invoice
  // takes more than the one-line case would.
  startImport(true);
  Document document;
  document.lines += "<tetel tipus=\"termék\"><termeknev>Alátét</termeknev><besorszam>7318</besorszam>"
                    "<mennyegys>csomag</mennyegys><menny>1</menny><nettoegysegar>30</nettoegysegar><afakulcs>18%</afakulcs>"
                    "</tetel>";
  const std::string path = write("egy.xml", file(xml(document)));
  // A refused invoice is named in the message panel; what the save left, the sweep compares.
  const auto importOnce = [&] {
    ScriptedAnswers agreed({FX::MBOX_CLICKED_OK});
    // Success is judged by the panel: a refused invoice adds a row and a saved one does not. The
    // count is taken anew in each call because the rows pile up over the sweep.
    const size_t before = panelCodes().size();
    module->openFile(path.c_str(), XMLImportModule::LEAVE);
    runEvents();
    return panelCodes().size() == before;
  };
  // This first reading stores the partners, so what the sweep sees afterwards is the saving of the
  // invoice and not the first storing of its partners.
  ASSERT_TRUE(importOnce());
  ASSERT_EQ(1, count());
  FaultSweep sweep(db(), 40);
  const FaultSweep::Result result = sweep.run({[] {}, importOnce, nullptr});
  // Guards against a sweep that passes because hardly any statement was made to fail.
  EXPECT_GT(result.fired, 10u);
  const std::vector<std::string> codes = panelCodes();
  // A code with INVALID would mean that an invoice was turned down for its content. The refusals
  // here must come from the failed statements alone.
  EXPECT_EQ(codes.end(), std::find_if(codes.begin(), codes.end(), [](const std::string& code) {
              return code.find("INVALID") != std::string::npos;
            })) << ::testing::PrintToString(codes);
}

// Three readings in one running program: an invoice whose partners differ from the stored ones, a
// partner list that adds one, and a list with an oversized text that is refused.
TEST_F(XMLImportTest, StoredPartnersAndTheOwnerKeepTheirData) {
  startImport(false);
  // The stored account, the one in the file and the seller's account in the file all differ, so an
  // overwrite from either side would show.
  sql("update t_partner set bankaccount='33333333-44444444' where t_partner_id=2;");
  // In SQL, joining NULL with || makes the whole text NULL. The coalesce keeps an empty phone from
  // hiding the other two values.
  const std::string owner = query("select name||'|'||coalesce(phone,'')||'|'||bankaccount from t_partner where t_partner_id=1;");
  Document changed;
  changed.buyerAccount = "55555555-66666666";
  ScriptedAnswers none;
  module->openFile(write("partner.xml", file(xml(changed))).c_str(), XMLImportModule::LEAVE);
  runEvents();
  EXPECT_EQ("33333333-44444444", query("select bankaccount from t_partner where t_partner_id=2;"));
  EXPECT_EQ(owner, query("select name||'|'||coalesce(phone,'')||'|'||bankaccount from t_partner where t_partner_id=1;"));
  // Both partners of the invoice were recognised: nothing was added under a second row.
  EXPECT_EQ(2, db()->queryInt("select count(*) from t_partner;", true, -1));
  EXPECT_EQ(1, count());

  // A partner list of the program's own XML is stored.
  const std::string partners = write("partnerek.xml",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Partners xmlns=\"urn:korvane:partner\"><Partner><Name>Új Partner Kft."
      "</Name><Address1><ZipCode>7621</ZipCode><City>Pécs</City><PlaceName>Király</PlaceName></Address1></Partner>"
      "</Partners>\n");
  module->openFile(partners.c_str(), XMLImportModule::LEAVE);
  EXPECT_EQ(1, db()->queryInt("select count(*) from t_partner where name='Új Partner Kft.';", true, -1));
  EXPECT_TRUE(none.asked.empty());

  // A text longer than the reader takes refuses the list, and says so.
  const std::string huge = write("hosszu.xml",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Partners xmlns=\"urn:korvane:partner\"><Partner><Name>Hosszú Kft."
      "</Name><Comment>" + std::string(8 * 1024 * 1024, 'x') + "</Comment></Partner></Partners>\n");
  // The comment in this file is 8 * 1024 * 1024 = 8388608 characters long. The name before it is
  // complete, so the check below also shows that a partner read before the failure is not kept.
  module->openFile(huge.c_str(), XMLImportModule::LEAVE);
  runEvents();
  EXPECT_EQ(0, db()->queryInt("select count(*) from t_partner where name='Hosszú Kft.';", true, -1));
  // The single code also proves that the invoice and the first partner list raised no message.
  EXPECT_EQ(std::vector<std::string>{"IXMLREAD_FAILED"}, panelCodes());
}

// A partner list of the program's own XML, each statement failed in turn
// from the reading on: no partner is stored twice or half, and the file read
// again stores the new one and updates the known one.
TEST_F(XMLImportTest, AStatementFailingAnywhereInAPartnerListStoresNoneAndARetryStoresThem) {
  // The file holds one new partner and one whose name is already stored, so both inserting and
  // updating come under the failing statements.
  startImport(false);
  const std::string path = write("partnerek.xml",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Partners xmlns=\"urn:korvane:partner\"><Partner><Name>Új Partner Kft."
      "</Name><Address1><ZipCode>7621</ZipCode><City>Pécs</City><PlaceName>Király</PlaceName></Address1></Partner>"
      "<Partner><Name>Vevő Bt.</Name><Address1><ZipCode>9000</ZipCode><City>Győr</City><PlaceName>Kossuth</PlaceName>"
      "</Address1></Partner></Partners>\n");
  // Taken before the sweep as the base for the final count.
  const size_t partners = size_t(db()->queryInt("select count(*) from t_partner;", true, -1));
  FaultSweep sweep(db(), 40);
  // A refused list says so in the panel.
  const auto refusals = [&] {
    // Counts refusals and not just looks for one, because messages of earlier rounds remain in the
    // panel. A round succeeded when the number did not grow.
    const std::vector<std::string> codes = panelCodes();
    return std::count(codes.begin(), codes.end(), "IXMLPARTNER_SAVE_FAILED");
  };
  const FaultSweep::Result result = sweep.run({[] {}, [&] {
                                                 const auto before = refusals();
                                                 module->openFile(path.c_str(), XMLImportModule::LEAVE);
                                                 return refusals() == before;
                                               },
                                               nullptr});
  EXPECT_GT(result.fired, 5u);
  // One row more than before, though the file lists two partners: the new one was added and the
  // known one changed in place. A retry that stored a partner twice would give a larger number.
  EXPECT_EQ(partners + 1, result.clean.at("t_partner").size());
}

// Begins with a pattern as Location, where the menu command asks before it reads, and goes on to
// single files that are damaged or oddly named.
TEST_F(XMLImportTest, AWildcardLocationListsItsFilesAndAsks) {
  // Two of the four entries are offered: c.txt misses the pattern, and d.xml matches it but is a
  // folder. Answering No must save nothing.
  startImport(false, inbox + "/*.xml");
  write("a.xml", invoices(1));
  write("b.xml", invoices(2));
  write("c.txt", invoices(1));
  makeFolders(inbox + "/d.xml");
  {
    ScriptedAnswers declined({FX::MBOX_CLICKED_NO});
    module->onMenuCommand(nullptr, 0, nullptr);
    ASSERT_EQ(1u, declined.asked.size());
    EXPECT_EQ("XML fájlok beolvasása", declined.asked[0].caption);
    EXPECT_EQ("Beolvassam az alábbi fájlokat?:\n  - a.xml\n  - b.xml", declined.asked[0].text);
    EXPECT_EQ(0, count());
  }
  // The first answer agrees to the list, the second closes the closing message. One invoice from
  // a.xml and two from b.xml make the three expected below.
  ScriptedAnswers agreed({FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_OK});
  module->onMenuCommand(nullptr, 0, nullptr);
  runEvents();
  EXPECT_EQ((std::vector<std::string>{"XML fájlok beolvasása", "A beolvasás megtörtént"}), agreed.captions());
  EXPECT_EQ(3, count());
  // Reading through the menu leaves the names alone; stamping belongs to the watched folder.
  EXPECT_EQ((std::vector<std::string>{"a.xml", "b.xml", "c.txt", "d.xml"}), names(inbox));

  // Bad files give a clear message and save nothing.
  const int before = count();
  std::string big(100 * 1024 * 1024, ' ');
  // Overwrites the first 60 characters with a root tag padded to the same length, so the text
  // stays 100 MiB and still begins like an invoice list. The tag takes 18 characters besides the
  // namespace, so a namespace longer than 42 would make the unsigned subtraction wrap around.
  big.replace(0, 60, "<szamlak xmlns=\"" + NS + "\">" + std::string(60 - 18 - NS.size(), ' '));
  struct Bad {
    const char* name;
    std::string content;
  };
  // The binary content states its length because it starts with a zero byte. The two bytes of the
  // Latin-2 name are not valid UTF-8. The last file has ordinary content and tests its name
  // instead, with quotes and a line break in it.
  const Bad bad[] = {{"ures.xml", ""},
                     {"binaris.xml", std::string("\x00\x01\x02\xff\xfe", 5)},
                     {"csonka.xml", invoices(2).substr(0, 900)},
                     {"latin2.xml", "<szamlak xmlns=\"" + NS + "\"><szamla><fejlec><vevo><nev>\xe9\xe1</nev></vevo></fejlec>"},
                     {"nagy.xml", big},
                     {"név \"idézve\"\nsor.xml", invoices(1)}};
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.name);
    // A box may come up or not; either is accepted here, and what counts is that the program goes
    // on and saves nothing wrong.
    ScriptedAnswers answers({FX::MBOX_CLICKED_OK});
    module->openFile(write(b.name, b.content).c_str(), XMLImportModule::LEAVE);
    runEvents();
  }
  // Only the file with the odd name holds a whole invoice.
  EXPECT_EQ(before + 1, count());
}

// The temporary folder of the test, where downloads go, while it lives.
struct TemporaryFolder {
  const std::string path = TempEnvironment::work() + "/tmp";
  const char* const old = getenv("TMPDIR");
  // A copy, because the text getenv points to may be gone after setenv; old itself then serves
  // just to tell whether the variable was set. The members are initialised in this order, so old
  // must stay declared before kept.
  const std::string kept = old ? old : "";
  TemporaryFolder() {
    makeFolders(path);
    setenv("TMPDIR", path.c_str(), 1);
  }
  ~TemporaryFolder() {
    // A variable that was not set before is removed again instead of being left empty, since the
    // two can mean different things to a reader of TMPDIR.
    if (old) setenv("TMPDIR", kept.c_str(), 1);
    else unsetenv("TMPDIR");
  }
};

// Downloads once with success and then goes through five addresses that must fail. After every
// attempt the temporary folder has to be empty, whether or not the import got its file.
TEST_F(XMLImportTest, AnAddressIsDownloadedIntoATemporaryFileThatGoesAfterwards) {
  TestCertificateAuthority authority;
  ASSERT_TRUE(authority.ok());
  const std::string caFile = TempEnvironment::work() + "/ca.pem";
  writeFile(caFile, authority.certificatePem());
  const std::string body = invoices(1);
  // Serves three answers over HTTPS: the invoice, a redirect that leads from the network to a
  // local file, and 404 for the rest.
  LocalHttpServer https(
      [&](const HttpRequest& request) {
        HttpResponse response;
        if (request.target == "/szamla.xml") {
          response.body = body;
        } else if (request.target == "/at") {
          response.status = 302;
          response.headers.emplace_back("Location", "file:///etc/passwd");
        } else {
          response.status = 404;
          response.body = "nincs";
        }
        return response;
      },
      authority.issue("IP:127.0.0.1"));
  ASSERT_TRUE(https.ok());
  // The certificate of this second server names the right address too, but its authority is not
  // the one in caFile, so the connection has to be refused for that reason.
  TestCertificateAuthority other;
  LocalHttpServer stranger([&](const HttpRequest&) { return HttpResponse(); }, other.issue("IP:127.0.0.1"));
  const TemporaryFolder temporaryFolder;
  const std::string& temporary = temporaryFolder.path;
  startImport(false, https.url("/szamla.xml"));
  // A static setting shared by the whole process, so the test sets it back to empty at its end.
  FX::FXCURL::CA_PATH = caFile.c_str();
  {
    ScriptedAnswers none;
    module->onMenuCommand(nullptr, 0, nullptr);
    runEvents();
    EXPECT_TRUE(none.asked.empty());
    EXPECT_EQ(1, count());
    EXPECT_TRUE(names(temporary).empty());
  }
  struct Refused {
    const char* what;
    std::string address;
  };
  std::string withCredentials = https.url("/hianyzik");
  withCredentials.replace(withCredentials.find("://") + 3, 0, "felhasznalo:titok@");
  const Refused refused[] = {{"an ftp address", "ftp://127.0.0.1/szamla.xml"},
                             {"another authority", stranger.url("/szamla.xml")},
                             {"a redirect to a file", https.url("/at")},
                             {"not found, with credentials", withCredentials},
                             {"refused", "https://127.0.0.1:1/szamla.xml"}};
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.what);
    // Sets the new address in the running plug-in; the menu command reads it from there, so no
    // restart is needed between the cases.
    container->location->setValue(r.address.c_str());
    ScriptedAnswers box({FX::MBOX_CLICKED_OK});
    module->onMenuCommand(nullptr, 0, nullptr);
    ASSERT_EQ(1u, box.asked.size());
    EXPECT_EQ("XML letöltése", box.asked[0].caption);
    EXPECT_EQ(0u, box.asked[0].text.find("Hiba történt a letöltés során: ")) << box.asked[0].text;
    // The message may name the address but must not show the password from it.
    EXPECT_EQ(std::string::npos, box.asked[0].text.find("titok")) << box.asked[0].text;
    EXPECT_TRUE(names(temporary).empty());
  }
  EXPECT_EQ(1, count());
  FX::FXCURL::CA_PATH = "";
}

// Sets a flag when its timer fires: the event loop was served; keeps a
// picture of the modal window it was served in.
class Ticker : public FX::FXObject {
public:
  // Atomic because the timer sets it in the event loop while the server's handler polls it from
  // another thread.
  std::atomic<bool> ticked{false};
  // Timer messages are acted on; anything else is answered as handled and dropped.
  long handle(FX::FXObject*, FX::FXSelector selector, void*) override {
    if (FXSELTYPE(selector) != FX::SEL_TIMEOUT) return 1;
    if (FX::FXWindow* waiting = FX::FXApp::instance()->getModalWindow()) {
      // Lets the waiting window paint what is pending, so that the picture does not show it half
      // drawn.
      FX::FXApp::instance()->runWhileEvents();
      saveScreenshot(FX::FXApp::instance(), waiting, "XMLImportDownloadWait");
    }
    // Set after the picture is taken: the server holds its answer back until then, so the waiting
    // window cannot close too early.
    ticked = true;
    return 1;
  }
};

// A download runs off the GUI thread: while the shop's answer waits for a
// timer of the window to fire, the window serves it. An answer past the
// limit is refused naming the address (no credentials) and the limit, and
// nothing of it is kept.
TEST_F(XMLImportTest, ADownloadIsBoundedAndTheWindowAnswersMeanwhile) {
  // Declared before the server, whose handler refers to it, so it is destroyed after the server.
  Ticker ticker;
  const std::string body = invoices(1);
  LocalHttpServer http([&](const HttpRequest& request) {
    HttpResponse response;
    if (request.target == "/lassu.xml") {
      // Waits for the tick for at most 20000 steps of a millisecond, about 20 seconds. If the
      // event loop is blocked, the answer is an empty body and the test fails instead of hanging.
      for (int i = 0; i < 20000 && !ticker.ticked; i++) usleep(1000);
      response.body = ticker.ticked ? body : "";
    } else {
      // One byte more than the limit of 1000 set below, the smallest answer that must be refused.
      response.body = std::string(1001, 'x');
    }
    return response;
  });
  ASSERT_TRUE(http.ok());
  const TemporaryFolder temporaryFolder;
  const std::string& temporary = temporaryFolder.path;
  startImport(false, http.url("/lassu.xml"));
  {
    ScriptedAnswers none;
    // Armed before the command starts the download, because the command does not return until the
    // download is over.
    app().addTimeout(&ticker, 1, 10);
    module->onMenuCommand(nullptr, 0, nullptr);
    runEvents();
    EXPECT_TRUE(ticker.ticked);
    EXPECT_TRUE(none.asked.empty()) << ::testing::PrintToString(none.captions());
    EXPECT_EQ(1, count());
  }
  std::string address = http.url("/nagy.xml");
  container->location->setValue(address.insert(address.find("://") + 3, "felhasznalo:titok@").c_str());
  ScriptedAnswers box({FX::MBOX_CLICKED_OK});
  // The limit is static, so it is put back directly after the command and before the checks: a
  // failing ASSERT leaves the test and would skip a later reset.
  const FX::FXlong keptLimit = XMLImportModule::downloadLimitBytes;
  XMLImportModule::downloadLimitBytes = 1000;
  module->onMenuCommand(nullptr, 0, nullptr);
  XMLImportModule::downloadLimitBytes = keptLimit;
  ASSERT_EQ(1u, box.asked.size());
  EXPECT_EQ("XML letöltése", box.asked[0].caption);
  // The expected address comes from the server afresh, so it has no user name or password, unlike
  // the one that was set.
  EXPECT_EQ("Hiba történt a letöltés során: a(z) " + http.url("/nagy.xml") + " címről érkező válasz nagyobb, mint 1000 bájt",
            box.asked[0].text);
  EXPECT_EQ(1, count());
  EXPECT_TRUE(names(temporary).empty());
}

// Runs the event loop until `done` says so (or a few seconds passed).
template <class Condition> bool runUntil(FX::FXApp* app, Condition done) {
  // Asks before it runs any event, so a condition that already holds returns at once. The
  // condition is called many times, once more at the end for the result, so it must not change
  // anything.
  for (int i = 0; i < 5000 && !done(); i++) {
    runEvents(app);
    if (!done()) usleep(1000);
  }
  return done();
}

// A modal dialog that stays open until `done` says so.
class WaitingDialog : public FX::FXDialogBox {
public:
  std::function<bool()> done;
  // Counts the timer's rounds, so that a condition that never comes true closes the dialog after
  // 4000 of them.
  int rounds = 0;
  WaitingDialog(FX::FXApp* app, std::function<bool()> done) : FX::FXDialogBox(app, "vár"), done(std::move(done)) {}
  long handle(FX::FXObject* sender, FX::FXSelector selector, void* data) override {
    // Uses ID_LAST, the first number free of the base class's own messages, for its timer. The
    // test arms it once before execute().
    if (FXSELTYPE(selector) == FX::SEL_TIMEOUT && FXSELID(selector) == ID_LAST) {
      // Closes itself as if OK had been pressed, which ends the modal loop in execute(). Giving up
      // looks the same from there, so the caller has to check the condition again.
      if (done() || ++rounds > 4000) return FX::FXDialogBox::handle(this, FXSEL(FX::SEL_COMMAND, ID_ACCEPT), nullptr);
      // A FOX timeout fires once, so it is set again in each round.
      getApp()->addTimeout(this, ID_LAST, 5);
      return 1;
    }
    return FX::FXDialogBox::handle(sender, selector, data);
  }
};

// Follows a watched folder from leftovers at the start, through a single new file, to twenty files
// arriving during a modal dialog. Each file read is renamed with a stamp, and the ids of the saved
// invoices reveal the order of reading.
TEST_F(XMLImportTest, TheWatchedFolderReadsEachMatchingFileOnceInOrder) {
  ScriptedAnswers stray;
  write("maradt.xml", invoices(1));
  write("kesz.xml.20240101-101010", invoices(1));
  startImport(false, inbox + "/*.xml", true);
  ASSERT_NE(nullptr, container->monitor);
  // The unread file of an earlier run is named, not read.
  const std::vector<std::string> texts = panelTexts();
  ASSERT_EQ(1u, texts.size());
  EXPECT_NE(std::string::npos, texts[0].find(inbox + "/maradt.xml")) << texts[0];
  EXPECT_EQ(0, count());

  write("egy.xml", invoices(1, "egy"));
  write("mas.txt", invoices(1));
  // Waits for both the saved invoice and the changed name, since the rename is a step of its own.
  ASSERT_TRUE(runUntil(&app(), [&] { return count() == 1 && !fileExists(inbox + "/egy.xml"); }));
  runEvents();
  std::vector<std::string> now = names(inbox);
  // The four are the two leftovers, mas.txt and the stamped egy.xml.
  EXPECT_EQ(4u, now.size());
  EXPECT_TRUE(std::count_if(now.begin(), now.end(), [](const std::string& n) {
    return n.compare(0, 8, "egy.xml.") == 0 && WatchedFolder::isStamped(n.c_str());
  }) == 1) << ::testing::PrintToString(now);
  EXPECT_EQ(invoices(1), readFile(inbox + "/mas.txt"));
  for (Korvane::InvoiceDataWindow* editor : children<Korvane::InvoiceDataWindow>()) editor->close(TRUE);
  runEvents();

  // Twenty files at once, while a dialog's loop runs: each once, in order.
  for (int i = 0; i < 20; i++) {
    // Two digits in the name make the alphabetical order the same as the order of writing.
    char name[32];
    snprintf(name, sizeof name, "sok%02d.xml", i);
    write(name, invoices(1, name));
  }
  // One invoice from before and twenty new ones make 21. The files are handled inside the dialog's
  // own loop, with the main loop waiting beneath it.
  WaitingDialog waiting(&app(), [&] { return count() >= 21; });
  waiting.create();
  app().addTimeout(&waiting, FX::FXDialogBox::ID_LAST, 5);
  waiting.execute();
  // The dialog may close on the last saved invoice while its file still has its old name, so the
  // names are waited for separately: four from before and twenty stamped ones. The count stays 24
  // either way, and the loop below checks the stamps.
  ASSERT_TRUE(runUntil(&app(), [&] { return names(inbox).size() == 24u; }));
  runEvents();
  EXPECT_EQ(21, count());
  std::string order;
  for (int i = 0; i < 20; i++) {
    char note[32];
    snprintf(note, sizeof note, "sok%02d.xml-0", i);
    order += query(std::string("select t_invoice_id from t_invoice where invoicecomment='") + note + "';") + " ";
  }
  std::string expected;
  // The invoice from egy.xml took id 1, so the twenty have to hold 2 to 21 in the order of their
  // file names.
  for (int i = 0; i < 20; i++) expected += std::to_string(i + 2) + " ";
  EXPECT_EQ(expected, order);
 EXPECT_TRUE(stray.asked.empty()) << ::testing::PrintToString(stray.captions());
  for (const std::string& n : names(inbox)) EXPECT_TRUE(n == "maradt.xml" || n == "mas.txt" || WatchedFolder::isStamped(n.c_str())) << n;
}

// Makes the same change in the settings dialog twice, first cancelled and then accepted, and
// afterwards checks that the accepted one is at work on real files.
TEST_F(XMLImportTest, TheSettingsDialogStartsAndMovesTheWatcherOnOKAndRestoresOnCancel) {
  startImport(true, inbox + "/a.xml", false);
  EXPECT_EQ(nullptr, container->monitor);
  EXPECT_EQ(1, container->handle(nullptr, FXSEL(FX::SEL_UPDATE, Korvane::Plugin::PluginContainer::ID_SETTINGS), nullptr));
  const std::string other = TempEnvironment::work() + "/masik";
  makeFolders(other);
  // Clicked and typed in the open dialog, as the user changes it.
  auto change = [&](FX::FXTopWindow* dialog) {
    for (const char* box : {"Könyvtár figyelése új fájlok beolvasásához", "Nyomtatás azonnal"}) {
      FX::FXCheckButton* check = withText<FX::FXCheckButton>(dialog, box);
      ASSERT_NE(nullptr, check) << box;
      leftClick(&app(), check);
    }
    FX::FXTextField* where = controlAfter<FX::FXTextField>(dialog, "Az XML helye:");
    ASSERT_NE(nullptr, where);
    // A pattern that the stamped names match too.
    retype(where, (other + "/*").c_str());
    runEvents();
  };
  {
    InsideModal cancelled(&app(), false, change);
    container->onSettings(nullptr, 0, nullptr);
    EXPECT_TRUE(cancelled.ran);
  }
  EXPECT_EQ(nullptr, container->monitor);
  EXPECT_EQ(inbox + "/a.xml", str(container->location->getValue()));
  EXPECT_TRUE(container->printImmediately->getValue());
  EXPECT_FALSE(container->watchFolder->getValue());
  {
    InsideModal accepted(&app(), true, [&](FX::FXTopWindow* dialog) {
      // At its default size the dialog has to fit on a screen of 1366 by 768.
      dialog->resize(dialog->getDefaultWidth(), dialog->getDefaultHeight());
      runEvents();
      saveScreenshot(&app(), dialog, "XMLImportSettings");
      EXPECT_LE(dialog->getWidth(), 1366);
      EXPECT_LE(dialog->getHeight(), 768);
      change(dialog);
    });
    container->onSettings(nullptr, 0, nullptr);
    EXPECT_TRUE(accepted.ran);
  }
  ASSERT_NE(nullptr, container->monitor);
  EXPECT_EQ(other, str(container->watched));
  write("../masik/uj.xml", invoices(1));
  EXPECT_TRUE(runUntil(&app(), [&] { return count() == 1 && !fileExists(other + "/uj.xml"); }));
  // The stamped name raises no second import: the folder's events come in
  // order, so once a file written after it is read, it had its chance.
  write("../masik/utana.xml", invoices(1, "utana"));
  EXPECT_TRUE(runUntil(&app(), [&] { return !fileExists(other + "/utana.xml"); }));
  EXPECT_EQ(2, count());
  // Two files written, two names left: neither was doubled by a second import of its stamped name.
  EXPECT_EQ(2u, names(other).size());
  // Watching stops once the folder is gone from the setting.
  container->location->setValue((TempEnvironment::work() + "/nincs/*.xml").c_str());
  // Called directly, because setting the value alone does not go through the dialog that would
  // apply it.
  container->initDirectoryMonitor();
  EXPECT_EQ(nullptr, container->monitor);
}

// Another program reading the books (a backup tool, a report, the sqlite3
// shell): it holds a read lock on the database file from its start until it
// lets go.
class OutsideReader {
public:
  explicit OutsideReader(const std::string& file) : file(file) {
    EXPECT_EQ(SQLITE_OK, sqlite3_open_v2(file.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr));
    // BEGIN by itself takes no lock in SQLite; the SELECT after it takes the shared lock, and the
    // open transaction keeps it. Other readers still get in, but a writer cannot finish its
    // commit.
    EXPECT_EQ(SQLITE_OK, sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM t_invoice;", nullptr, nullptr, nullptr));
  }
  ~OutsideReader() {
    letGo();
    sqlite3_close(reader);
  }
  // Lets go on a thread of its own as soon as a writer waits for the lock
  // (it then holds the pending lock that keeps a new reader out).
  void letGoWhenAWriterWaits() {
    // The probe is a second connection that keeps reading. It succeeds while the reader alone
    // holds a lock and is turned away once a writer has its pending lock, which is the sign to let
    // go. About 60 seconds without a writer end the wait as well.
    waiter = std::thread([this] {
      sqlite3* probe = nullptr;
      sqlite3_open_v2(file.c_str(), &probe, SQLITE_OPEN_READONLY, nullptr);
      for (int i = 0; i < 60000 && sqlite3_exec(probe, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr) == SQLITE_OK; i++)
        usleep(1000);
      sqlite3_close(probe);
      letGo();
    });
  }
  void letGo() {
    // The waiting thread calls this itself at its end and must not join itself, which would never
    // return. Any other caller first waits for that thread to finish.
    if (waiter.joinable() && waiter.get_id() != std::this_thread::get_id()) waiter.join();
    // Both the thread and the destructor can arrive here; holding, checked and cleared under the
    // lock, makes sure that COMMIT runs once.
    std::lock_guard<std::mutex> hold(guard);
    if (holding) sqlite3_exec(reader, "COMMIT;", nullptr, nullptr, nullptr);
    holding = false;
  }

private:
  std::string file;
  sqlite3* reader = nullptr;
  std::thread waiter;
  std::mutex guard;
  bool holding = true;
};

// Sets the database's wait for a lock for one test.
struct BusyTimeout {
  // Initialised before the constructor's body changes the static value, so it keeps the old one.
  const int kept = TobrelDatabaseSQLLite::busyTimeoutMilliseconds;
  explicit BusyTimeout(int milliseconds) { TobrelDatabaseSQLLite::busyTimeoutMilliseconds = milliseconds; }
  ~BusyTimeout() { TobrelDatabaseSQLLite::busyTimeoutMilliseconds = kept; }
};

TEST_F(XMLImportTest, AReaderOfTheBooksMakesTheWatchedFolderWaitAndLoseNothing) {
  startImport(false, inbox + "/*.xml", true);
  ScriptedAnswers none;
  OutsideReader reader(program.databaseFile());
  reader.letGoWhenAWriterWaits();
  // Ten invoices are just enough for the import to open no editors and ask nothing, so no window
  // gets in the way of the checks.
  write("tiz.xml", invoices(10, "tiz"));
  ASSERT_TRUE(runUntil(&app(), [&] { return !fileExists(inbox + "/tiz.xml"); }));
  runEvents();
  EXPECT_EQ(10, count());
  EXPECT_TRUE(panelTexts().empty()) << ::testing::PrintToString(panelTexts());
  const std::vector<std::string> now = names(inbox);
  ASSERT_EQ(1u, now.size());
  EXPECT_TRUE(WatchedFolder::isStamped(now[0].c_str())) << now[0];
  EXPECT_TRUE(none.asked.empty());
}

// A reader that keeps its lock longer than the database waits: nothing of
// the file is saved, the message names the file, and the file keeps its
// name for the next reading, which saves it whole.
TEST_F(XMLImportTest, AFileTheDatabaseCouldNotSaveStaysUnreadAndNamed) {
  // The reader below does not let go on its own, so the wait must run out; a short one makes that
  // happen quickly.
  const BusyTimeout shortWait(20);
  startImport(false, inbox + "/*.xml", true);
  ScriptedAnswers none;
  const std::string path = inbox + "/tiz.xml";
  {
    OutsideReader reader(program.databaseFile());
    write("tiz.xml", invoices(10, "tiz"));
    const auto leftUnread = [&] {
      const std::vector<std::string> codes = panelCodes();
      return std::find(codes.begin(), codes.end(), "IXMLFILE_LEFT_UNREAD") != codes.end();
    };
    // Checked while the reader is still in scope, so the file was given up under the lock and not
    // after it.
    ASSERT_TRUE(runUntil(&app(), leftUnread)) << ::testing::PrintToString(panelTexts());
  }
  EXPECT_EQ(0, count());
  // Without a stamp the file still counts as unread, which is what allows the second reading
  // below.
  EXPECT_EQ((std::vector<std::string>{"tiz.xml"}), names(inbox));
  const std::vector<std::string> texts = panelTexts();
  EXPECT_FALSE(texts.empty());
  for (const std::string& t : texts) EXPECT_NE(std::string::npos, t.find(path)) << t;

  // Written again, as an exporter does: read whole.
  write("tiz.xml", invoices(10, "tiz"));
  // The reader is gone by now, so the same content is saved in full and the file gets its stamp.
  ASSERT_TRUE(runUntil(&app(), [&] { return !fileExists(path); }));
  EXPECT_EQ(10, count());
  EXPECT_TRUE(none.asked.empty());
}

// The watched folder reads its own regular files: one written elsewhere and
// moved in, or written under a temporary name and renamed, is read once and
// whole; a link (also one put in place of a file before it is read), a
// FIFO and a folder are neither read nor touched.
TEST_F(XMLImportTest, TheWatchedFolderReadsItsOwnFilesAndTheFilesMovedIn) {
  const std::string outside = TempEnvironment::work() + "/mashol";
  makeFolders(outside);
  const std::string secret = outside + "/titok.xml";
  writeFile(secret, invoices(1, "titok"));
  startImport(false, inbox + "/*.xml", true);
  ScriptedAnswers none;
  // Renaming brings an entry in complete and in one step, as a move by another program would. It
  // works because both folders lie under the same work folder; rename cannot cross file systems.
  const auto moveIn = [&](const std::string& from, const std::string& name) {
    ASSERT_EQ(0, rename(from.c_str(), (inbox + "/" + name).c_str())) << name;
  };
  // Written, then a link put in its place before the program reads it.
  write("csere.xml", invoices(1, "csere"));
  // No event runs between writing csere.xml and replacing it, so the program first looks at the
  // name when the link is already there.
  ASSERT_EQ(0, symlink(secret.c_str(), (outside + "/link1").c_str()));
  moveIn(outside + "/link1", "csere.xml");
  ASSERT_EQ(0, symlink(secret.c_str(), (outside + "/link2").c_str()));
  moveIn(outside + "/link2", "link.xml");
  // Opening a FIFO for reading normally waits for a writer, so a program that tried it would stand
  // still here.
  ASSERT_EQ(0, mkfifo((outside + "/cso").c_str(), 0600));
  moveIn(outside + "/cso", "cso.xml");
  makeFolders(outside + "/mappa.xml");
  moveIn(outside + "/mappa.xml", "mappa.xml");
  writeFile(outside + "/athozott.xml", invoices(2, "athozott"));
  moveIn(outside + "/athozott.xml", "athozott.xml");
  // The temporary name does not match the pattern; the file becomes a candidate when it is
  // renamed.
  write(".fel.tmp", invoices(1, "atnevezett"));
  moveIn(inbox + "/.fel.tmp", "atnevezett.xml");
  // The last one read proves that every change before it was handled.
  write("utolso.xml", invoices(1, "utolso"));
  ASSERT_TRUE(runUntil(&app(), [&] { return !fileExists(inbox + "/utolso.xml"); }));
  runEvents();
  // Sorted by comment, so this shows which invoices were read and not in what order. Neither
  // titok-0, which the links lead to, nor csere-0, which was replaced, may be among them.
  EXPECT_EQ("athozott-0 athozott-1 atnevezett-0 utolso-0",
            query("select group_concat(invoicecomment, ' ') from (select invoicecomment from t_invoice order by 1);"));
  std::vector<std::string> now = names(inbox);
  // Four untouched entries and the three stamped files athozott, atnevezett and utolso.
  EXPECT_EQ(7u, now.size()) << ::testing::PrintToString(now);
  for (const char* untouched : {"csere.xml", "link.xml", "cso.xml", "mappa.xml"})
    EXPECT_NE(now.end(), std::find(now.begin(), now.end(), untouched)) << untouched;
  struct stat info;
  // Asks about the entry itself: stat would follow the link and report the file behind it.
  ASSERT_EQ(0, lstat((inbox + "/csere.xml").c_str(), &info));
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(invoices(1, "titok"), readFile(secret));
  EXPECT_TRUE(none.asked.empty());
}

}
