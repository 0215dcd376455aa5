/*
 * Checks the path of open elements that the XML parser keeps while it handles tags. PathRecorder
 * lets the base handler run first and then notes the path, so a list of notes shows the path's
 * whole course through a document. The tests compare that course in both modes, with the path kept
 * up to date and with it built on request. They also feed tags by hand in an order no well-formed
 * document has, and try suffixes against the current path.
 */
#include "XMLParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Notes the path after every start and end tag; the shared path too unless
// it builds the path on request.
class PathRecorder : public Korvane::XMLParser {
public:
  explicit PathRecorder(bool onRequest = false) : onRequest(onRequest) {
    // The mode is set in the constructor, before the first tag can arrive.
    if (onRequest) buildPathOnRequest();
  }
  std::vector<std::string> paths;
  std::vector<std::string> sharedPaths;
  // Holds one entry per start tag, while paths gets one per start and per end tag. The two indexes
  // agree only until the first end tag.
  std::vector<bool> matches;
  FX::FXString suffix;
  const bool onRequest;

  void startElement(const std::string& uri, const std::string& localName, const std::string& qName,
                    const XMLHelper::AttributeList& attributes) override {
    // The base handler must run before the note, so that a start tag's note already holds the new
    // element and an end tag's note no longer holds the closed one.
    Korvane::XMLParser::startElement(uri, localName, qName, attributes);
    note();
    matches.push_back(isInPath(suffix));
  }
  void endElement(const std::string& uri, const std::string& localName, const std::string& qName) override {
    Korvane::XMLParser::endElement(uri, localName, qName);
    note();
  }

private:
  void note() {
    paths.push_back(getPath().text());
    if (!onRequest) sharedPaths.push_back(path.text());
  }
};

// An empty attribute list for tests that call startElement directly: size 0, and -1 for every
// index lookup.
class NoAttributes : public XMLHelper::AttributeList {
public:
  int size() const override { return 0; }
  std::string getAttributeName(int) const override { return std::string(); }
  std::string getAttributeNS(int) const override { return std::string(); }
  std::string getAttributeValue(int) const override { return std::string(); }
  int getAttributeIndexNS(const std::string&, const std::string&) const override { return -1; }
  int getAttributeIndex(const std::string&) const override { return -1; }
};

struct PathCase {
  const char* xml;
  std::vector<std::string> paths;
};

TEST(XMLParserPath, FollowsTheOpenElements) {
  // An empty element counts as a start and an end, so <a><b/></a> gives four notes: /a, /a/b, /a
  // and the empty path. Repeated names must close one level at a time, and closing b under ab must
  // take off the step /b, not just any trailing b.
  const PathCase cases[] = {
      {"<a><b/></a>", {"/a", "/a/b", "/a", ""}},
      {"<p:Product xmlns:p=\"urn:korvane:product\"><Name/></p:Product>",
       {"/{urn:korvane:product}Product", "/{urn:korvane:product}Product/Name", "/{urn:korvane:product}Product", ""}},
      {"<x xmlns=\"urn:d\"><y/></x>", {"/{urn:d}x", "/{urn:d}x/{urn:d}y", "/{urn:d}x", ""}},
      {"<a><a><a/></a></a>", {"/a", "/a/a", "/a/a/a", "/a/a", "/a", ""}},
      {"<ab><b/></ab>", {"/ab", "/ab/b", "/ab", ""}},
  };
  for (const PathCase& c : cases) {
    for (bool onRequest : {false, true}) {
      PathRecorder recorder(onRequest);
      EXPECT_TRUE(XMLHelper::parseWithSAX(c.xml, &recorder));
      EXPECT_EQ(recorder.paths, c.paths) << c.xml << (onRequest ? " on request" : "");
      if (!onRequest) {
        EXPECT_EQ(recorder.sharedPaths, c.paths) << c.xml;
      }
    }
  }
}

TEST(XMLParserPath, AnEndTagThatIsNotOpenLeavesThePath) {
  for (bool onRequest : {false, true}) {
    PathRecorder recorder(onRequest);
    NoAttributes none;
    recorder.startElement("", "a", "a", none);
    recorder.startElement("", "b", "b", none);
    // No open element has this name, so the path must stay /a/b instead of losing its last step.
    recorder.endElement("", "zzz", "zzz");
    EXPECT_STREQ(recorder.getPath().text(), "/a/b");
    // An end tag of an outer element closes what it holds.
    recorder.endElement("", "a", "a");
    EXPECT_STREQ(recorder.getPath().text(), "");
    // A start tag after everything is closed begins again at the root, with nothing left over from
    // a or b.
    recorder.startElement("", "c", "c", none);
    EXPECT_STREQ(recorder.getPath().text(), "/c");
    if (!onRequest) {
      EXPECT_STREQ(recorder.sharedPaths.back().c_str(), "/c");
    }
  }
}

// The suffix need not begin at a step: ress1 matches inside Address1. Case counts, and the whole
// path is not a tail of itself, so a match has to be shorter than the path.
TEST(XMLParserPath, IsInPathComparesTheTailByteForByte) {
  const char* xml = "<Partners xmlns=\"urn:korvane:partner\"><Address1/></Partners>";
  const std::string full = "/{urn:korvane:partner}Partners/{urn:korvane:partner}Address1";
  struct Case {
    std::string suffix;
    bool inPath;
  } cases[] = {
      {"Address1", true},
      {"ress1", true},
      {"/{urn:korvane:partner}Address1", true},
      {"Address2", false},
      {"address1", false},
      {full, false},
      {"x" + full, false},
  };
  for (const Case& c : cases) {
    PathRecorder recorder;
    recorder.suffix = c.suffix.c_str();
    EXPECT_TRUE(XMLHelper::parseWithSAX(xml, &recorder));
    ASSERT_EQ(recorder.paths[1], full);
    // Index 1 is the second start tag, Address1, in both lists, because no end tag comes before
    // it.
    EXPECT_EQ(recorder.matches[1], c.inPath) << c.suffix;
  }
}

}
