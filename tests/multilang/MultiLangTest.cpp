/*
 * Follows PO translations from raw bytes to a printed invoice. The parser tests compare the calls
 * POParser makes, and the translator test lets a MultiLangProvider turn a folder into languages
 * looked up by id. The last two tests run the program with the plug-in, first without a language
 * folder, then with a German file. There an invoice is issued, printed and reopened, and printed
 * once more after the file is gone. File and plug-in are laid down in SetUp, ahead of startFlows.
 */
#include "../editor/FlowTestSupport.h"
#include "DBComboBox.h"
#include "MultiLangContainer.h"
#include "MultiLangProvider.h"
#include "POParser.h"
#include "PrintableInvoiceDialog.h"

#include <sys/stat.h>

#include <map>

using namespace KorvaneTest;
using Korvane::Plugin::MultiLang::MultiLangProvider;
using Korvane::Plugin::MultiLang::POFileTranslator;
using Korvane::Plugin::MultiLang::POParser;

namespace {

// Records what the parser delivers, "id:" or "str:" and the text.
class Deliveries : public POParser {
public:
  // Kept in order of delivery, so comparing it checks the sequence as well as the texts.
  std::vector<std::string> seen;
  void onMsgId(const FX::FXString& text) override { seen.push_back("id:" + str(text)); }
  void onMsgStr(const FX::FXString& text) override { seen.push_back("str:" + str(text)); }
};

// Each case is a whole file with the full list of calls expected from it, so a missing, extra or
// swapped delivery fails as well as a wrong text.
TEST(POParserTest, EachTextIsDeliveredAsTheFileMeansIt) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> delivered;
  };
  // The literals are escaped for C++ on top of the PO escapes. In the doubled backslash case the
  // file holds x, two backslashes and ny; one backslash is delivered and the n stays a letter, not
  // a line feed. Text outside quotes counts too: the blank before a trailing comment gives "b ",
  // and msgctxt joins the msgid after it as "msgctxt ca".
  const Case cases[] = {
    {"an entry", "msgid \"Szállító:\"\nmsgstr \"Lieferant:\"\n", {"id:Szállító:", "str:Lieferant:"}},
    {"continuation lines", "msgid \"\"\n\"ab\"\n\"cd\"\nmsgstr \"x\"\n\"y\"\n", {"id:abcd", "str:xy"}},
    {"escaped quote and line feed", "msgid \"a\"\nmsgstr \"a\\\"b\\nc\"\n", {"id:a", "str:a\"b\nc"}},
    {"other escapes stay", "msgid \"a\"\nmsgstr \"a\\tb\"\n", {"id:a", "str:a\\tb"}},
    {"a doubled backslash is one", "msgid \"a\"\nmsgstr \"x\\\\ny\"\n", {"id:a", "str:x\\ny"}},
    {"a text ending in a backslash closes", "msgid \"a\"\nmsgstr \"C:\\\\\"\nmsgid \"b\"\nmsgstr \"z\"\n",
     {"id:a", "str:C:\\", "id:b", "str:z"}},
    {"# inside quotes is a character", "msgid \"a\"\nmsgstr \"x # y\"\nmsgid \"b\"\nmsgstr \"z\"\n",
     {"id:a", "str:x # y", "id:b", "str:z"}},
    {"comment lines are skipped", "# fordítás \"idézve\"\n#, fuzzy\nmsgid \"a\"\nmsgstr \"b\" # megjegyzés\n",
     {"id:a", "str:b "}},
    {"CRLF lines", "msgid \"a\"\r\nmsgstr \"b\"\r\n", {"id:a", "str:b"}},
    {"no final line feed", "msgid \"a\"\nmsgstr \"b\"", {"id:a", "str:b"}},
    {"a byte-order mark", "\xEF\xBB\xBFmsgid \"a\"\nmsgstr \"b\"\n", {"id:a", "str:b"}},
    {"the header entry", "msgid \"\"\nmsgstr \"Content-Type: text/plain\\n\"\n",
     {"id:", "str:Content-Type: text/plain\n"}},
    {"an empty translation", "msgid \"a\"\nmsgstr \"\"\n", {"id:a", "str:"}},
    {"unknown keywords join the text", "msgctxt \"c\"\nmsgid \"a\"\nmsgstr \"b\"\n", {"id:msgctxt ca", "str:b"}},
    {"an unclosed quote", "msgid \"a\nmsgstr \"b\"\n", {"id:a", "str:b"}},
    {"an empty file", "", {}},
    {"binary bytes", std::string("\0\x01\xff\xfe\"\\", 6), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Deliveries parser;
    // The length goes along with the pointer because the binary case begins with a zero byte,
    // which would end a C string at once.
    parser.parse(c.bytes.data(), FX::FXint(c.bytes.size()));
    EXPECT_EQ(c.delivered, parser.seen);
  }
}

TEST(POParserTest, AFileIsReadWholeAndAMissingOneGivesNothing) {
  const std::string folder = TempEnvironment::work() + "/po";
  makeFolders(folder);
  std::string big = "msgid \"a\"\nmsgstr \"";
  big.append(10 * 1024 * 1024, 'x');
  big += "\"\nmsgid \"b\"\nmsgstr \"c\"\n";
  writeFile(folder + "/big.po", big);
  Deliveries parser;
  parser.parseFile((folder + "/big.po").c_str());
  // Stops the test before entries 1 and 3 are read from a shorter list.
  ASSERT_EQ(4u, parser.seen.size());
  // The 4 is the recorded prefix "str:", so 4 + 10485760 characters show that nothing of the long
  // text was cut.
  EXPECT_EQ(4 + 10u * 1024 * 1024, parser.seen[1].size());
  EXPECT_EQ("str:c", parser.seen[3]);

  Deliveries none;
  none.parseFile((folder + "/missing.po").c_str());
  // On Linux a folder can be opened like a file and fails on reading, which is a different path
  // from the missing file above.
  none.parseFile(folder.c_str());
  EXPECT_TRUE(none.seen.empty());
}

// Four of the five entries become languages; notes.txt is passed over despite its reserved id. The
// reserved msgids give a language its id, title and save-as name.
TEST(MultiLangTranslatorTest, EachFileIsOneLanguageWithItsReservedIds) {
  const std::string folder = TempEnvironment::work() + "/multilang";
  makeFolders(folder);
  // One msgid comes twice and one has an empty translation, for the lookups below.
  writeFile(folder + "/de.po",
            "msgid \"__TRANSLATION-ID__\"\nmsgstr \"de\"\nmsgid \"__TRANSLATION-TITLE__\"\nmsgstr \"Deutsch\"\n"
            "msgid \"Vevő:\"\nmsgstr \"Käufer:\"\nmsgid \"Vevő:\"\nmsgstr \"Kunde:\"\nmsgid \"Kelt:\"\nmsgstr \"\"\n");
  writeFile(folder + "/own.po", "msgid \"__TRANSLATION-ID__\"\nmsgstr \"en\"\n"
                                "msgid \"__TRANSLATION-SAVE-AS__\"\nmsgstr \"english\"\n");
  writeFile(folder + "/plain.po", "msgid \"Vevő:\"\nmsgstr \"Buyer:\"\n");
  writeFile(folder + "/notes.txt", "msgid \"__TRANSLATION-ID__\"\nmsgstr \"no\"\n");
  makeFolders(folder + "/folder.po");

  Korvane::Plugin::PluginContainer* none = nullptr;
  MultiLangProvider provider(none);
  provider.readFolder(folder.c_str());
  // Looked up by id, so the test does not depend on the order in which the folder is read. Two
  // languages with one id would share an entry and miss the count of four.
  std::map<std::string, POFileTranslator*> byId;
  for (FX::FXint i = 0; i < provider.translators.no(); i++) byId[str(provider.translators[i]->id)] = provider.translators[i];
  // The folder named like a file is a language that translates nothing.
  ASSERT_EQ(4u, byId.size());

  POFileTranslator* de = byId["de"];
  ASSERT_NE(nullptr, de);
  EXPECT_EQ("Deutsch", str(de->title));
  // The file names no save-as text, so it is made from the id: "PO-" and "de". The own.po file
  // below gives its own and gets "english" instead of "PO-en".
  EXPECT_STREQ("PO-de", de->tr(nullptr, "__TRANSLATION-SAVE-AS__"));
  EXPECT_STREQ("Käufer:", de->tr(nullptr, "Vevő:"));  // the first of two
  // An entry with an empty translation gives the empty text, while a msgid the file lacks comes
  // back unchanged, as in the next line.
  EXPECT_STREQ("", de->tr(nullptr, "Kelt:"));
  EXPECT_STREQ("Szállító:", de->tr(nullptr, "Szállító:"));

  ASSERT_NE(nullptr, byId["en"]);
  EXPECT_STREQ("english", byId["en"]->tr(nullptr, "__TRANSLATION-SAVE-AS__"));

  // Without a reserved id the language goes by the path of its file.
  POFileTranslator* plain = byId[folder + "/plain.po"];
  ASSERT_NE(nullptr, plain);
  EXPECT_EQ("", str(plain->title));
  // No save-as name is made up for a file without an id; the key comes back like any text that is
  // not translated.
  EXPECT_STREQ("__TRANSLATION-SAVE-AS__", plain->tr(nullptr, "__TRANSLATION-SAVE-AS__"));
  EXPECT_STREQ("Buyer:", plain->tr(nullptr, "Vevő:"));

  POFileTranslator* unreadable = byId[folder + "/folder.po"];
  ASSERT_NE(nullptr, unreadable);
  EXPECT_STREQ("Vevő:", unreadable->tr(nullptr, "Vevő:"));

  FX::FXObjectListOf<Korvane::Plugin::InvoiceTranslator> offered;
  provider.getSupportedLanguages(&offered);
  // The languages without a title are offered too, even the one whose file could not be read.
  EXPECT_EQ(4, offered.no());

  MultiLangProvider empty(none);
  empty.readFolder((folder + "/missing").c_str());
  EXPECT_EQ(0, empty.translators.no());
}

// The program with the plug-in and a German PO file in its multilang folder.
class TranslatedInvoiceTest : public FlowTest {
public:
  // Kept so that a test can delete the file and start the program without it.
  std::string poFile;

  void SetUp() override {
    FlowTest::SetUp();
    // A skip in the base SetUp returns from that function alone, so this one has to stop by itself
    // before it touches the program.
    if (IsSkipped()) return;
    const std::string folder = program.dataFolder() + "/plugins/multilang";
    makeFolders(folder);
    poFile = folder + "/de.po";
    writeFile(poFile,
              "# Deutsch\nmsgid \"__TRANSLATION-ID__\"\nmsgstr \"de\"\n"
              "msgid \"__TRANSLATION-TITLE__\"\nmsgstr \"Deutsch\"\n"
              "msgid \"Szállító:\"\nmsgstr \"Lieferant:\"\nmsgid \"Vevő:\"\nmsgstr \"Käufer:\"\n"
              "msgid \"Kelt:\"\nmsgstr \"Datum:\"\n");
    program.deliveredPlugin("KorvanePluginMultiLang");
    withPlugins = true;
  }

  // Texts of the pane's captions in order. FOX derives menu commands and radio buttons from
  // FXMenuCaption, so the cast leaves out children such as separators.
  static std::vector<std::string> entries(FX::FXMenuPane* pane) {
    std::vector<std::string> all;
    for (FX::FXWindow* w = pane->getFirst(); w; w = w->getNext())
      if (auto* command = dynamic_cast<FX::FXMenuCaption*>(w)) all.push_back(str(command->getText()));
    return all;
  }
};

TEST(MultiLangContainerTest, WithoutALanguageFolderTheContainerHasNoSettingsAndNoLanguages) {
  PrivateDisplay display;
  if (!display.ok()) GTEST_SKIP() << "no display";
  InProcessProgram program;
  program.deliveredPlugin("KorvanePluginMultiLang");
  ::testing::internal::CaptureStderr();
  Korvane::Tobrel& app = program.start(true);
  ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(1, app.plugins.no());
  auto* container = dynamic_cast<Korvane::Plugin::MultiLang::MultiLangContainer*>(app.plugins[0]);
  ASSERT_NE(nullptr, container);
  // A FOX handler returns 0 for a message it does not handle, so the update of the settings
  // command finds nobody here.
  EXPECT_EQ(0, container->handle(nullptr, FXSEL(FX::SEL_UPDATE, Korvane::Plugin::PluginContainer::ID_SETTINGS), nullptr));
  // No multilang folder: a provider without languages.
  ASSERT_EQ(1, container->modules.no());
  auto* provider = dynamic_cast<MultiLangProvider*>(container->modules[0]);
  ASSERT_NE(nullptr, provider);
  EXPECT_EQ(0, provider->translators.no());
}

TEST_F(TranslatedInvoiceTest, AnInvoiceIssuedInALanguageKeepsItAndPrintsItsTexts) {
  startFlows();
  sql("insert into t_product (t_product_id, active, name, t_measure_1, t_vatrate_1, price, t_currency_1) "
      "values (14, 1, 'Fúrógép', 9, 15, 24990, 1);");
  Korvane::InvoiceDataWindow* editor = openNew(101);
  ASSERT_NE(nullptr, editor);
  const std::vector<std::string> languages = entries(editor->getLanguageMenu());
  ASSERT_EQ(2u, languages.size());
  // The label is made of the menu index, the id and the title. Entry 0 is the choice without a
  // translation file.
  EXPECT_EQ("1 (de) Deutsch", languages[1]);
  FX::FXMenuRadio* radio = dynamic_cast<FX::FXMenuRadio*>(editor->getLanguageMenu()->childAtIndex(1));
  ASSERT_NE(nullptr, radio);
  // Checking the radio button just sets its mark. The command that tells the editor has to be sent
  // to its target separately, as the next line does.
  radio->handle(nullptr, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_CHECK), nullptr);
  send(radio->getTarget(), FX::SEL_COMMAND, radio->getSelector());
  EXPECT_EQ(1, editor->getSelectedLanguage());

  pickPartner(editor->getBuyerPanel(), "Vevő", "2");
  Korvane::InvoiceItemListTable* table = editor->getItemTable();
  send(table, FX::SEL_COMMAND, Korvane::DBTable::ID_NEWROW);
  table->cancelInput();
  pickItem(table, 0, "Fúrógép", "114");
  type(table, 0, Korvane::InvoiceItemListTable::QUANTITY, "2");
  choose(editor->getPaymentCombo(), "Készpénz");
  {
    // The Yes answers the warning that OK brings up, and the captions prove that it was the one
    // box shown. The block limits the scripted answers to this command.
    ScriptedAnswers warnings({FX::MBOX_CLICKED_YES});
    send(editor, FX::SEL_COMMAND, Korvane::DBForm::ID_OK);
    EXPECT_EQ(std::vector<std::string>{"Számlaadatok (figyelmeztetés)"}, warnings.captions());
  }
  const std::string id = query("select t_invoice_id from t_invoice where t_invoicestatus_1=151;");
  // An empty id would leave the queries below without a value to compare with.
  ASSERT_FALSE(id.empty());
  // The invoice stores the save-as name, not the menu index, so the reopened editor has to find
  // index 1 again from "PO-de".
  EXPECT_EQ("PO-de", query("select language from t_invoice where t_invoice_id=" + id + ";"));
  const std::string pdf = printed(query("select reference from t_invoice where t_invoice_id=" + id + ";"));
  const std::string printedText = pdfText(pdf);
  EXPECT_NE(std::string::npos, printedText.find("Lieferant:")) << printedText;
  EXPECT_NE(std::string::npos, printedText.find("Käufer:"));
  EXPECT_NE(std::string::npos, printedText.find("Datum:"));
  // The translation must replace the Hungarian label, not stand beside it.
  EXPECT_EQ(std::string::npos, printedText.find("Szállító:"));

  Korvane::InvoiceDataWindow* reopened = openStored(atoi(id.c_str()));
  ASSERT_NE(nullptr, reopened);
  EXPECT_EQ(1, reopened->getSelectedLanguage());
  reopened->close(TRUE);
  runEvents();

  // Without the file the next start prints the stored document in Hungarian.
  unlink(poFile.c_str());
  ProgramWindowTest::start(true);
  Korvane::Invoice document(atoi(id.c_str()));
  document.loadInvoice(db());
  document.loadInvoiceItems(db());
  // The translator is loaded after the invoice, whose row holds the language name. That name is
  // still "PO-de", but no language answers to it now.
  document.loadTranslator(&app());
  const std::string again = folder + "/ujra.pdf";
  {
    Korvane::PrintableInvoiceDialog dialog(window);
    dialog.printToFile(again.c_str());
    dialog.setInvoice(&document);
    dialog.create();
    // The caller has to release the copy data that printing returns.
    Printing::CopyData::release(dialog.printDocument());
  }
  const std::string hungarian = pdfText(again);
  // A language that is gone does not stop the printing; the labels fall back to their source
  // texts.
  EXPECT_NE(std::string::npos, hungarian.find("Szállító:")) << hungarian;
  EXPECT_EQ(std::string::npos, hungarian.find("Lieferant:"));
}

}
