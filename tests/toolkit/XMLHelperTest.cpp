/*
 * Checks the event reader of XMLHelper on texts and files. Handlers derived from SAXParser are
 * called while the parse runs: Recorder turns the calls into lines that are compared with expected
 * lists, AttributeProbe examines the first start tag, and Diagnosed measures text and collects
 * error messages. The return value tells whether the input was well-formed, and events delivered
 * before an error still count. The last tests feed in entities, outside references and deep
 * nesting, with a local server that must see no request.
 */
#include "XMLHelper.h"

#include "LocalHttpServer.h"
#include "TempEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using KorvaneTest::TempEnvironment;

namespace {

// Writes every event as one line; adjacent character pieces are joined.
class Recorder : public XMLHelper::SAXParser {
public:
  std::vector<std::string> events;
  // Called after the line is stored, so when it throws, the event it threw on is the last one
  // recorded. Text joined to an earlier piece does not call it again.
  std::function<void(const std::string&)> onEvent;
  // Gives the replacement text for an entity name, or null for an unknown one. Left unset, it
  // makes every name unknown.
  std::function<const char*(const std::string&)> entities;

  void startDocument() override { add("startDocument"); }
  void endDocument() override { add("endDocument"); }
  void startElement(const std::string& uri, const std::string& localName, const std::string& qName,
                    const XMLHelper::AttributeList& attributes) override {
    std::string event = "start " + uri + "|" + localName + "|" + qName;
    for (int i = 0; i < attributes.size(); ++i)
      event += " " + attributes.getAttributeName(i) + "=" + attributes.getAttributeValue(i);
    add(event);
  }
  void endElement(const std::string& uri, const std::string& localName, const std::string& qName) override {
    add("end " + uri + "|" + localName + "|" + qName);
  }
  void characters(const std::string& text) override {
    // The parser may cut a text where a reference stands, as in "A &amp; B". Joining the pieces
    // keeps the expected lists independent of where it cuts.
    if (!events.empty() && events.back().compare(0, 5, "text ") == 0) events.back() += text;
    else add("text " + text);
  }
  const char* getEntity(const std::string& name) override { return entities ? entities(name) : nullptr; }

  // Joins the texts of all elements, without the five characters of "text " in front of each line.
  std::string allText() const {
    std::string text;
    for (const auto& event : events)
      if (event.compare(0, 5, "text ") == 0) text += event.substr(5);
    return text;
  }

private:
  void add(const std::string& event) {
    events.push_back(event);
    if (onEvent) onEvent(event);
  }
};

struct EventCase {
  const char* name;
  const char* xml;
  // The expected return value, the same for the text in memory and in a file.
  bool wellFormed;
  // For a broken text these are the events up to the error, without endDocument:
  // "<a><b/></c><d/></a>" still reports both events of b, but neither the end of a nor anything of
  // d.
  std::vector<std::string> events;
};

const EventCase eventCases[] = {
    {"namespaces, prefixes, references and CDATA",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
     "<p:Product xmlns:p=\"urn:korvane:product\" xmlns=\"urn:default\" Id=\"7\" p:kind=\"x\">"
     "<Name>A &amp; B &#x151;</Name><p:Note><![CDATA[<raw>]]></p:Note><plain xmlns=\"\"/></p:Product>",
     true,
     {"startDocument", "start urn:korvane:product|Product|p:Product Id=7 kind=x", "start urn:default|Name|Name",
      "text A & B \xC5\x91", "end urn:default|Name|Name", "start urn:korvane:product|Note|p:Note", "text <raw>",
      "end urn:korvane:product|Note|p:Note", "start |plain|plain", "end |plain|plain",
      "end urn:korvane:product|Product|p:Product", "endDocument"}},
    {"each element names its own namespace and prefix",
     "<r xmlns:x=\"urn:one\" xmlns:y=\"urn:one\"><x:b/><y:b/><b/><x:b xmlns:x=\"urn:two\"/><x:b/></r>",
     true,
     {"startDocument", "start |r|r", "start urn:one|b|x:b", "end urn:one|b|x:b", "start urn:one|b|y:b",
      "end urn:one|b|y:b", "start |b|b", "end |b|b", "start urn:two|b|x:b", "end urn:two|b|x:b", "start urn:one|b|x:b",
      "end urn:one|b|x:b", "end |r|r", "endDocument"}},
    {"whitespace between elements arrives as characters",
     "<a>\n  <b/>\n</a>",
     true,
     {"startDocument", "start |a|a", "text \n  ", "start |b|b", "end |b|b", "text \n", "end |a|a", "endDocument"}},
    {"an empty text gives no events", "", false, {}},
    {"nothing follows a mismatched end tag",
     "<a><b/></c><d/></a>",
     false,
     {"startDocument", "start |a|a", "start |b|b", "end |b|b"}},
    {"a truncated document does not end", "<a><b>text</b>", false,
     {"startDocument", "start |a|a", "start |b|b", "text text", "end |b|b"}},
    {"content after the root", "<a/><b/>", false, {"startDocument", "start |a|a", "end |a|a"}},
    {"an undeclared entity stops the events", "<a>x&undeclared;<b/></a>", false,
     {"startDocument", "start |a|a", "text x"}},
    // libxml2 keeps the declarations in a document of its own, which the leak checker watches.
    {"a document type with declarations reads as its elements", "<!DOCTYPE a [<!ENTITY e \"x\"><!ELEMENT a ANY>]><a>t</a>",
     true, {"startDocument", "start |a|a", "text t", "end |a|a", "endDocument"}},
};

// Makes a failing case show its description instead of the raw bytes of the struct.
void PrintTo(const EventCase& c, std::ostream* out) { *out << c.name; }

class XMLEventsTest : public ::testing::TestWithParam<EventCase> {};

TEST_P(XMLEventsTest, DeliversEventsInDocumentOrderAndReportsWellFormedness) {
  const EventCase& c = GetParam();
  Recorder recorder;
  EXPECT_EQ(XMLHelper::parseWithSAX(c.xml, &recorder), c.wellFormed);
  EXPECT_EQ(recorder.events, c.events);

  // The same text goes through the file reader, which must deliver the same events and the same
  // answer.
  std::string path = TempEnvironment::work() + "/document.xml";
  ASSERT_TRUE(KorvaneTest::writeFile(path, c.xml));
  Recorder fromFile;
  EXPECT_EQ(XMLHelper::parseWithSAXFromFile(path, &fromFile), c.wellFormed);
  EXPECT_EQ(fromFile.events, c.events);
}

INSTANTIATE_TEST_SUITE_P(Documents, XMLEventsTest, ::testing::ValuesIn(eventCases),
                         [](const ::testing::TestParamInfo<EventCase>& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // index is used and not the description with its spaces and commas.
                           return "case" + std::to_string(info.index);
                         });

// More names than any table of them holds, each under two prefixes and
// none, nested and in turn: every event carries its own names.
TEST(XMLNames, EveryEventCarriesItsOwnNamesHoweverManyThereAre) {
  std::string xml = "<r xmlns:p=\"urn:p\" xmlns:q=\"urn:q\">";
  std::vector<std::string> expected = {"startDocument", "start |r|r"};
  for (int i = 0; i < 300; i++) {
    // 7 and 300 share no factor, so every number from 0 to 299 comes up once, but out of order: 0,
    // 7, 14, and 1 at i = 43.
    const std::string n = "n" + std::to_string(i * 7 % 300);
    xml += "<p:" + n + "><" + n + "/><q:" + n + "/></p:" + n + ">";
    // Six events for each name, in document order: the p element stays open around the plain one
    // and the q one, so its end comes last.
    for (const std::string& event :
         {"start urn:p|" + n + "|p:" + n, "start |" + n + "|" + n, "end |" + n + "|" + n, "start urn:q|" + n + "|q:" + n,
          "end urn:q|" + n + "|q:" + n, "end urn:p|" + n + "|p:" + n})
      expected.push_back(event);
  }
  xml += "</r>";
  expected.push_back("end |r|r");
  expected.push_back("endDocument");
  Recorder recorder;
  EXPECT_TRUE(XMLHelper::parseWithSAX(xml, &recorder));
  EXPECT_EQ(recorder.events, expected);
}

// Runs a check on the attributes of the first start tag.
class AttributeProbe : public XMLHelper::SAXParser {
public:
  explicit AttributeProbe(std::function<void(const XMLHelper::AttributeList&)> check) : check(std::move(check)) {}
  void startElement(const std::string&, const std::string&, const std::string&,
                    const XMLHelper::AttributeList& attributes) override {
    if (!done) check(attributes);
    // Also tells the test that the check ran at all; without a start tag its expectations would be
    // passed over in silence.
    done = true;
  }
  bool done = false;

private:
  std::function<void(const XMLHelper::AttributeList&)> check;
};

TEST(XMLAttributes, FindsAndReadsAttributesByNameNamespaceAndIndex) {
  AttributeProbe probe([](const XMLHelper::AttributeList& a) {
    // The declaration of n is not counted. On a mismatch this leaves only the lambda, which keeps
    // the lookups below from running on a wrong list.
    ASSERT_EQ(a.size(), 5);
    EXPECT_EQ(a.getAttributeIndex("a"), 0);
    EXPECT_EQ(a.getAttributeIndexNS("a", "urn:n"), 4);
    // The name comes first and the URI second; the other way round nothing is found.
    EXPECT_EQ(a.getAttributeIndexNS("urn:n", "a"), -1);
    // An empty URI means no namespace, so n:b does not match.
    EXPECT_EQ(a.getAttributeIndexNS("b", ""), -1);
    EXPECT_EQ(a.getAttributeIndex("missing"), -1);
    EXPECT_EQ(a.getAttributeName(1), "b");
    EXPECT_EQ(a.getAttributeNS(1), "urn:n");
    EXPECT_EQ(a.getAttributeNS(0), "");
    // The default stands in for a missing attribute only, not for one that is present and empty.
    EXPECT_EQ(a.getAttributeValue("empty", "default"), "");
    EXPECT_EQ(a.getAttributeValue("missing", "default"), "default");
    EXPECT_EQ(a.getAttributeNSValue("b", "urn:n", "default"), "2");
    EXPECT_EQ(a.getAttributeNSValue("b", "", "default"), "default");
    // One index before the first attribute and one after the last of the five: both read as empty.
    for (int outside : {-1, 5}) {
      EXPECT_EQ(a.getAttributeValue(outside), "");
      EXPECT_EQ(a.getAttributeName(outside), "");
      EXPECT_EQ(a.getAttributeNS(outside), "");
    }
  });
  EXPECT_TRUE(XMLHelper::parseWithSAX(
      "<e xmlns:n=\"urn:n\" a=\"1\" n:b=\"2\" empty=\"\" c=\"3\" n:a=\"4\"/>", &probe));
  EXPECT_TRUE(probe.done);
}

TEST(XMLAttributes, ValuesCarryTheCharactersTheReferencesStandFor) {
  struct Case {
    const char* written;
    const char* value;
  } cases[] = {
      {"x&amp;y", "x&y"},
      {"x&#38;y&#x26;z", "x&y&z"},
      {"&lt;&gt;&quot;&apos;", "<>\"'"},
      {"&amp;#38;", "&#38;"},
      {"&amp;amp;", "&amp;"},
      {"\xC5\x91&#x151;", "\xC5\x91\xC5\x91"},
  };
  // References are resolved exactly once: &amp;#38; becomes the five characters &#38; and not a
  // single ampersand.
  for (const Case& c : cases) {
    std::string value;
    AttributeProbe probe([&](const XMLHelper::AttributeList& a) { value = a.getAttributeValue(0); });
    EXPECT_TRUE(XMLHelper::parseWithSAX(std::string("<e v=\"") + c.written + "\"/>", &probe));
    EXPECT_EQ(value, c.value) << c.written;
  }
}

TEST(XMLHandlerExceptions, ReachTheCallerAndNothingFollowsThem) {
  const std::string xml = "<a><b/><c/></a>";
  Recorder recorder;
  recorder.onEvent = [](const std::string& event) {
    if (event == "start |b|b") throw XMLHelper::ParserException("stop at b");
  };
  try {
    XMLHelper::parseWithSAX(xml, &recorder);
    // Reached only if the parse returns normally, which would mean the exception was lost on its
    // way through the parser.
    FAIL() << "the handler's exception was swallowed";
  } catch (const XMLHelper::ParserException& e) {
    EXPECT_EQ(e.getMessage(), "stop at b");
  }
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"startDocument", "start |a|a", "start |b|b"}));

  std::string path = TempEnvironment::work() + "/document.xml";
  ASSERT_TRUE(KorvaneTest::writeFile(path, xml));
  Recorder fromFile;
  fromFile.onEvent = [](const std::string& event) {
    // Thrown at the very last event and of a type foreign to XMLHelper; it must reach the caller
    // as the type it was.
    if (event == "endDocument") throw std::runtime_error("unfinished");
  };
  EXPECT_THROW(XMLHelper::parseWithSAXFromFile(path, &fromFile), std::runtime_error);
  EXPECT_EQ(fromFile.events.back(), "endDocument");

  Recorder afterwards;
  EXPECT_TRUE(XMLHelper::parseWithSAX(xml, &afterwards));
  // An aborted parse must not disturb the next one: two document events and a start and an end for
  // each of a, b and c make 8.
  EXPECT_EQ(afterwards.events.size(), 8u);
}

TEST(XMLEntities, HandlerSuppliesReplacementTextsTheParserDoesNotKnow) {
  Recorder recorder;
  std::vector<std::string> asked;
  recorder.entities = [&](const std::string& name) -> const char* {
    asked.push_back(name);
    return name == "nbsp" ? "\xC2\xA0" : nullptr;
  };
  EXPECT_TRUE(XMLHelper::parseWithSAX("<p>a&nbsp;b&nbsp;&amp;</p>", &recorder));
  // The literals are split because a b right after \xA0 would be read as another hex digit.
  EXPECT_EQ(recorder.allText(), "a\xC2\xA0" "b\xC2\xA0&");
  // Only the first question is checked, so the parser may ask for the same name more than once.
  EXPECT_EQ(asked.front(), "nbsp");

  Recorder unknown;
  unknown.entities = recorder.entities;
  // With no answer from the handler the reference is an error, and no text is delivered for it.
  EXPECT_FALSE(XMLHelper::parseWithSAX("<p>&copy;</p>", &unknown));
  EXPECT_EQ(unknown.allText(), "");
}

TEST(XMLFiles, AreReadInTheirDeclaredEncodingAndAMissingFileGivesNothing) {
  std::string path = TempEnvironment::work() + "/latin2.xml";
  ASSERT_TRUE(KorvaneTest::writeFile(path, "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><n>\xF5r</n>"));
  Recorder recorder;
  EXPECT_TRUE(XMLHelper::parseWithSAXFromFile(path, &recorder));
  // Byte F5 of the declared ISO-8859-2 arrives as the two UTF-8 bytes of ő.
  EXPECT_EQ(recorder.allText(), "\xC5\x91r");

  Recorder missing;
  // A missing file is reported by the return value alone, with no exception and not even a
  // startDocument.
  EXPECT_FALSE(XMLHelper::parseWithSAXFromFile(TempEnvironment::work() + "/missing.xml", &missing));
  EXPECT_TRUE(missing.events.empty());
}

// Outside documents must not read local files, reach the network or blow up.
class UntrustedXMLTest : public ::testing::Test {
protected:
  void SetUp() override {
    secretFile = TempEnvironment::work() + "/secret.txt";
    ASSERT_TRUE(KorvaneTest::writeFile(secretFile, "SECRET"));
    secretDTD = TempEnvironment::work() + "/secret.dtd";
    // Declares the same entity e that the documents refer to, so loading this file would put the
    // marker word into the events.
    ASSERT_TRUE(KorvaneTest::writeFile(secretDTD, "<!ENTITY e \"SECRET\">"));
    ASSERT_TRUE(server.ok());
  }

  // Answers any request with a declaration of e holding the marker, so a fetch would show both in
  // the request list and in the text read.
  KorvaneTest::LocalHttpServer server{[](const KorvaneTest::HttpRequest&) {
    KorvaneTest::HttpResponse response;
    response.body = "<!ENTITY e \"SECRET\">";
    return response;
  }};
  std::string secretFile;
  std::string secretDTD;
};

TEST_F(UntrustedXMLTest, NoEntityIsExpandedAndNothingIsFetched) {
  std::string laughs = "<!DOCTYPE lolz [<!ENTITY lol \"lol\">";
  // Each level refers ten times to the one below, so lol9 would unfold to a thousand million times
  // "lol", about 3 GB of text.
  for (int level = 1; level <= 9; ++level) {
    std::string previous = level == 1 ? "lol" : "lol" + std::to_string(level - 1);
    laughs += "<!ENTITY lol" + std::to_string(level) + " \"";
    for (int i = 0; i < 10; ++i) laughs += "&" + previous + ";";
    laughs += "\">";
  }
  laughs += "]><lolz>&lol9;</lolz>";
  // Outside files and addresses are named in each place a document type allows: as an entity in
  // text or in an attribute, as a parameter entity, and as the external DTD itself. The nested
  // entities come last.
  const std::vector<std::string> documents = {
      "<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><x>&e;</x>",
      "<!DOCTYPE x [<!ENTITY e SYSTEM \"file://" + secretFile + "\">]><x>&e;</x>",
      "<!DOCTYPE x [<!ENTITY e SYSTEM \"file://" + secretFile + "\">]><x a=\"&e;\"/>",
      "<!DOCTYPE x [<!ENTITY % p SYSTEM \"file://" + secretDTD + "\"> %p;]><x>&e;</x>",
      "<!DOCTYPE x SYSTEM \"file://" + secretDTD + "\"><x>&e;</x>",
      "<!DOCTYPE x SYSTEM \"" + server.url("/x.dtd") + "\"><x>&e;</x>",
      "<!DOCTYPE x [<!ENTITY e SYSTEM \"" + server.url("/e.txt") + "\">]><x>&e;</x>",
      "<!DOCTYPE x [<!ENTITY % p SYSTEM \"" + server.url("/p.dtd") + "\"> %p;]><x>&e;</x>",
      laughs,
  };
  for (const std::string& document : documents) {
    Recorder recorder;
    auto started = std::chrono::steady_clock::now();
    // The answer is not checked, since the test asks only for what must not happen: nothing
    // expanded, nothing loaded, no long run.
    XMLHelper::parseWithSAX(document, &recorder);
    auto took = std::chrono::steady_clock::now() - started;
    // Far above the milliseconds that refusing the expansion takes.
    EXPECT_LT(took, std::chrono::seconds(30)) << document;
    std::string everything;
    for (const auto& event : recorder.events) everything += event + "\n";
    EXPECT_EQ(everything.find("SECRET"), std::string::npos) << document;
    // Lines of /etc/passwd usually begin with a user name and a colon, and root: is the usual
    // first one.
    EXPECT_EQ(everything.find("root:"), std::string::npos) << document;
    EXPECT_LT(everything.size(), 1000u) << document;
  }
  EXPECT_TRUE(server.requests().empty());
}

// Nesting is bounded, with the parser's reason handed to the reader, while a
// text of ten megabytes reads whole.
class Diagnosed : public Recorder {
public:
  std::vector<std::string> diagnostics;
  int lineAtFirstStart = 0;
  // Belongs to the parser and is read only while events arrive. startElement uses it without a
  // check, so setDocumentLocator has to be called before the first element.
  const XMLHelper::Locator* locator = nullptr;
  void setDocumentLocator(const XMLHelper::Locator& given) override { locator = &given; }
  // Notes only where the first element starts and records no line for it, unlike Recorder.
  void startElement(const std::string& uri, const std::string& localName, const std::string& qName,
                    const XMLHelper::AttributeList& attributes) override {
    if (lineAtFirstStart == 0) lineAtFirstStart = locator->getLineNumber();
  }
  // Adds up the length and does not keep the text, so ten megabytes are not stored a second time.
  void characters(const std::string& text) override { textLength += text.size(); }
  void fatalError(XMLHelper::ParserException exception) override { diagnostics.push_back(exception.getMessage()); }
  size_t textLength = 0;
};

TEST_F(UntrustedXMLTest, NestingIsBoundedAndLongTextsReadWhole) {
  std::string deep;
  // 300 open elements exceed the depth of 256 that the expected message names.
  for (int i = 0; i < 300; i++) deep += "<a>";
  Diagnosed nested;
  // libxml2 prints its errors to stderr unless told otherwise; capturing both streams shows that
  // the reason reaches the handler alone.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(XMLHelper::parseWithSAX("\n\n" + deep, &nested));
  EXPECT_EQ("", testing::internal::GetCapturedStdout());
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
  EXPECT_EQ(3, nested.lineAtFirstStart);
  ASSERT_EQ(1u, nested.diagnostics.size());
  // Position 0 means the message begins with this text; whatever the parser adds after it is left
  // open.
  EXPECT_EQ(0u, nested.diagnostics[0].find("XML text:3: Excessive depth in document: 256")) << nested.diagnostics[0];

  // Ten times 2^20, that is 10485760 characters.
  const size_t length = 10u << 20;
  Diagnosed longText;
  EXPECT_TRUE(XMLHelper::parseWithSAX("<a>" + std::string(length, 'x') + "</a>", &longText));
  EXPECT_EQ(length, longText.textLength);
  EXPECT_TRUE(longText.diagnostics.empty());
}

TEST_F(UntrustedXMLTest, AFileNameIsNeverTakenForAnAddress) {
  Recorder recorder;
  // The address would lead to a running server, so failing without events is not enough: the
  // request list must stay empty too.
  EXPECT_FALSE(XMLHelper::parseWithSAXFromFile(server.url("/document.xml"), &recorder));
  EXPECT_TRUE(recorder.events.empty());
  EXPECT_TRUE(server.requests().empty());
}

}
