/*
 * Writes a table of text values, handed over cell by cell, as CSV, XML, a flat spreadsheet
 * document or a zipped one. The constructor opens the output and writes any head, processValue()
 * adds one cell, and close() writes the tail and closes the output. Cells must come row by row,
 * from column 0 to columnCount - 1, because the first and last column open and close the row.
 * Errors do not stop the caller: the first one is kept in `failure`, and close() tells whether
 * there was any.
 */
#include "Generator.h"

#include "FXZipFile.h"
#include "XMLBuilder.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>

namespace Korvane {

namespace {

const char* const XML_DECLARATION = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
// Leaves three elements open, body, spreadsheet and table, which the writeEnd() of both
// spreadsheet generators must close in reverse order.
const char* const TABLE_START =
    "\n<office:body>\n<office:spreadsheet>\n<table:table table:name=\"Munkalap1\">";
const char* const OFFICE_NS = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
const int ODS_LEVEL = 6;

// The prefixes of an OpenDocument 1.2 content document, in declaration order.
const char* const CONTENT_NAMESPACES[][2] = {
  {"office", "urn:oasis:names:tc:opendocument:xmlns:office:1.0"},
  {"style", "urn:oasis:names:tc:opendocument:xmlns:style:1.0"},
  {"text", "urn:oasis:names:tc:opendocument:xmlns:text:1.0"},
  {"table", "urn:oasis:names:tc:opendocument:xmlns:table:1.0"},
  {"draw", "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"},
  {"fo", "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"},
  {"xlink", "http://www.w3.org/1999/xlink"},
  {"dc", "http://purl.org/dc/elements/1.1/"},
  {"meta", "urn:oasis:names:tc:opendocument:xmlns:meta:1.0"},
  {"number", "urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"},
  {"presentation", "urn:oasis:names:tc:opendocument:xmlns:presentation:1.0"},
  {"svg", "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"},
  {"chart", "urn:oasis:names:tc:opendocument:xmlns:chart:1.0"},
  {"dr3d", "urn:oasis:names:tc:opendocument:xmlns:dr3d:1.0"},
  {"math", "http://www.w3.org/1998/Math/MathML"},
  {"form", "urn:oasis:names:tc:opendocument:xmlns:form:1.0"},
  {"script", "urn:oasis:names:tc:opendocument:xmlns:script:1.0"},
  {"ooo", "http://openoffice.org/2004/office"},
  {"ooow", "http://openoffice.org/2004/writer"},
  {"oooc", "http://openoffice.org/2004/calc"},
  {"dom", "http://www.w3.org/2001/xml-events"},
  {"xforms", "http://www.w3.org/2002/xforms"},
  {"xsd", "http://www.w3.org/2001/XMLSchema"},
  {"xsi", "http://www.w3.org/2001/XMLSchema-instance"},
  {"rpt", "http://openoffice.org/2005/report"},
  {"of", "urn:oasis:names:tc:opendocument:xmlns:of:1.2"},
  {"xhtml", "http://www.w3.org/1999/xhtml"},
  {"grddl", "http://www.w3.org/2003/g/data-view#"},
  {"tableooo", "http://openoffice.org/2009/table"},
  {"field", "urn:openoffice:names:experimental:ooo-ms-interop:xmlns:field:1.0"},
  {"formx", "urn:openoffice:names:experimental:ooxml-odf-interop:xmlns:form:1.0"},
  {"css3t", "http://www.w3.org/TR/css3-text/"},
};

// Has to cover each prefix that FODSGenerator writes, or its output is not valid namespaced XML.
const char* const FLAT_NAMESPACES[][2] = {
  {"office", "urn:oasis:names:tc:opendocument:xmlns:office:1.0"},
  {"text", "urn:oasis:names:tc:opendocument:xmlns:text:1.0"},
  {"table", "urn:oasis:names:tc:opendocument:xmlns:table:1.0"},
  {"meta", "urn:oasis:names:tc:opendocument:xmlns:meta:1.0"},
  {"xsd", "http://www.w3.org/2001/XMLSchema"},
  {"xsi", "http://www.w3.org/2001/XMLSchema-instance"},
};

// The row count N is deduced from the array, so a table can grow without a change here.
template <size_t N> FX::FXString declarations(const char* const (&namespaces)[N][2]) {
  FX::FXString text;
  for (size_t i = 0; i < N; i++) text += FX::FXStringFormat(" xmlns:%s=\"%s\"", namespaces[i][0], namespaces[i][1]);
  return text;
}

// The gaps are deliberate limits of XML names: 0xD7 and 0xF7, for instance, are the multiplication
// and division signs, which no name may contain.
bool nameStart(FX::FXwchar c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (c >= 0xC0 && c <= 0xD6) ||
         (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
         (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
         (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
         (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

// The colon is left out: element names here carry no namespace prefix.
bool nameChar(FX::FXwchar c) {
  return nameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
         (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

FX::FXString character(FX::FXwchar c) {
  return FX::FXString(&c, 1);
}

// The toolkit's file stream forgets a write that failed when it empties its
// buffer; this one records it, with the reason.
class CheckedFileStream : public FX::FXFileStream {
public:
  int writeError = 0;

protected:
  FX::FXuval writeBuffer(FX::FXuval count) override {
    // A failed write is recognised by its effect: the bytes waiting between rdptr and wrptr are as
    // many as before. A partial write shrinks that number and does not count as an error. errno is
    // cleared first so that an older value is not taken for the reason, and the status test keeps
    // the first reason recorded.
    const FX::FXuval pending = FX::FXuval(wrptr - rdptr);
    errno = 0;
    const FX::FXuval room = FX::FXFileStream::writeBuffer(count);
    if (pending > 0 && FX::FXuval(wrptr - rdptr) == pending && status() == FX::FXStreamOK) {
      writeError = errno;
      setError(FX::FXStreamFull);
    }
    return room;
  }
};

}

Generator::Generator(const FX::FXString& fileName) : fileName(fileName), closed(false) {}

Generator::~Generator() {}

// The flag makes a second call harmless, so callers may close early and the destructors still call
// this. It relies on overrides of writeEnd() and closeOutput(), which are gone once the derived
// part is destroyed; a class that overrides either must therefore call close() in its own
// destructor.
bool Generator::close() {
  if (!closed) {
    closed = true;
    writeEnd();
    closeOutput();
  }
  return failure.empty();
}

void Generator::fail(const FX::FXString& what, int error) {
  // Later errors are often results of the first, so only that one is kept. An `error` of 0 adds no
  // system text.
  if (!failure.empty()) return;
  failure = what;
  if (error) failure += FX::FXString(" (") + ::strerror(error) + ")";
}

FileGenerator::FileGenerator(const FX::FXString& fileName)
    : Generator(fileName), stream(new CheckedFileStream), ownsStream(1) {
  errno = 0;
  // When opening fails, the stream never gets the save direction, and save() and closeOutput()
  // then do nothing; the failure noted here is what close() reports.
  if (!stream->open(fileName, FX::FXStreamSave, 8192)) fail("a fájl nem hozható létre", errno);
}

FileGenerator::~FileGenerator() {
  close();
  if (ownsStream) delete stream;
}

void FileGenerator::saveEOL() {
  save("\r\n");
}

void FileGenerator::save(const FX::FXString& text) {
  if (stream->direction() == FX::FXStreamSave) stream->save(text.text(), FX::FXuval(text.length()));
}

bool FileGenerator::closeOutput() {
  if (stream->direction() != FX::FXStreamSave) return false;
  errno = 0;
  const bool closedWell = stream->close();
  const int error = errno;
  // The reason noted at the failed write is preferred, since later calls may have changed errno.
  // The cast holds only because the constructor creates this very stream type; another type put in
  // `stream` would break it.
  const int writeError = static_cast<CheckedFileStream*>(stream)->writeError;
  if (!closedWell) fail("a fájl írása nem sikerült", writeError ? writeError : error);
  return closedWell;
}

CSVGenerator::CSVGenerator(const FX::FXString& fileName) : FileGenerator(fileName) {}

CSVGenerator::~CSVGenerator() {}

int CSVGenerator::processValue(const FX::FXString&, int column, int columnCount, const FX::FXString& value) {
  FX::FXString quoted = value;
  // Each cell is quoted, so commas and line breaks in it do no harm, and inner quotes are doubled:
  // say "hi" in the last of two columns is written as ,"say ""hi""" and a line end.
  quoted.substitute("\"", "\"\"", TRUE);
  save((column > 0 ? ",\"" : "\"") + quoted + "\"");
  if (column == columnCount - 1) saveEOL();
  return 1;
}

// An empty name stays empty, since it tells XMLGenerator to write no root element; validName()
// would make it "_".
XMLWriter::XMLWriter(FX::FXStream* stream, const FX::FXString& rootName, const FX::FXString& rowName)
    : xmlStream(stream),
      rootName(rootName.empty() ? rootName : validName(rootName)),
      rowName(rowName.empty() ? rowName : validName(rowName)) {}

FX::FXString XMLWriter::validName(const FX::FXString& name) {
  FX::FXString valid;
  for (FX::FXint i = 0; i < name.length(); i = name.inc(i)) {
    const FX::FXwchar c = name.wc(i);
    valid += nameChar(c) ? character(c) : FX::FXString("_");
  }
  // Digits, "-" and "." may stand in a name but not begin it: "2024 x" first becomes "2024_x" and
  // then "_2024_x". An empty name ends as "_".
  if (valid.empty() || !nameStart(valid.wc(0))) valid.prepend('_');
  return valid;
}

// Drops bracketed parts and spaces and puts the letter after a space in upper case: "Unit price
// [HUF]" gives "UnitPrice". A bracket that is not closed drops the rest of the title. Results are
// kept by title, so repeated rows do not work them out again.
FX::FXString XMLWriter::safeElementName(const FX::FXString& title) {
  std::map<FX::FXString, FX::FXString>::const_iterator known = elementNames.find(title);
  if (known != elementNames.end()) return known->second;
  FX::FXString name;
  bool bracketed = false;
  bool upperNext = false;
  for (FX::FXint i = 0; i < title.length(); i = title.inc(i)) {
    const FX::FXwchar c = title.wc(i);
    if (c == '[') {
      bracketed = true;
    } else if (c == ']') {
      bracketed = false;
    } else if (bracketed) {
      continue;
    } else if (c == ' ') {
      upperNext = true;
    } else {
      name += character(upperNext ? FX::Unicode::toUpper(c) : c);
      upperNext = false;
    }
  }
  name = validName(name);
  elementNames[title] = name;
  return name;
}

void XMLWriter::saveOpenElement(const FX::FXString& title) {
  const FX::FXString text = "<" + safeElementName(title) + ">";
  xmlStream->save(text.text(), FX::FXuval(text.length()));
}

void XMLWriter::saveCloseElement(const FX::FXString& title) {
  const FX::FXString text = "</" + safeElementName(title) + ">";
  xmlStream->save(text.text(), FX::FXuval(text.length()));
}

void XMLWriter::saveTextElement(const FX::FXString& text) {
  const FX::FXString escaped = escapeText(text);
  xmlStream->save(escaped.text(), FX::FXuval(escaped.length()));
}

FX::FXString XMLWriter::escapeText(const FX::FXString& text) {
  // Forbidden characters go first, then the two markup characters.
  FX::FXString escaped = XMLBuilder::safeXMLContent(text);
  // Quotes and ">" are turned back to plain characters, so the result fits element text only; in
  // an attribute value a bare quote would end it.
  escaped.substitute("&quot;", "\"", TRUE);
  escaped.substitute("&apos;", "'", TRUE);
  escaped.substitute("&gt;", ">", TRUE);
  return escaped;
}

FX::FXString XMLWriter::getXMLNode(FX::FXString name, FX::FXuchar selfClosing, int count, ...) {
  FX::FXString node = "<" + name;
  va_list pairs;
  va_start(pairs, count);
  for (int i = 0; i < count; i++) {
    // `count` is the number of name and value pairs, not of arguments. Each must be passed as a
    // plain C string, because an FXString object cannot go through the variable arguments.
    const char* attribute = va_arg(pairs, const char*);
    const FX::FXString value = XMLBuilder::safeXMLAttribute(va_arg(pairs, const char*));
    node += FX::FXString(" ") + attribute + "=\"" + value + "\"";
  }
  va_end(pairs);
  if (selfClosing) node += "/";
  return node + ">\n";
}

XMLGenerator::XMLGenerator(const FX::FXString& fileName, const FX::FXString& rootName, const FX::FXString& rowName)
    : FileGenerator(fileName), XMLWriter(stream, rootName, rowName) {
  save(XML_DECLARATION);
  // The parameter hides the member of the same name; only the member has been made a valid element
  // name.
  if (!this->rootName.empty()) {
    save("\n<" + this->rootName + ">");
    saveEOL();
  }
}

XMLGenerator::~XMLGenerator() {
  close();
}

void XMLGenerator::saveEOL() {
  save("\n");
}

int XMLGenerator::processValue(const FX::FXString& columnTitle, int column, int columnCount,
                               const FX::FXString& value) {
  if (column == 0) {
    save("<" + rowName + ">");
    saveEOL();
  }
  const FX::FXString element = safeElementName(columnTitle);
  save("<" + element + ">" + escapeText(value) + "</" + element + ">");
  saveEOL();
  if (column == columnCount - 1) {
    save("</" + rowName + ">");
    saveEOL();
  }
  return 1;
}

void XMLGenerator::writeEnd() {
  if (rootName.empty()) return;
  save("</" + rootName + ">");
  saveEOL();
}

// The empty names keep the base from writing a root or row element; after its XML declaration this
// constructor opens the document element itself.
FODSGenerator::FODSGenerator(const FX::FXString& fileName) : XMLGenerator(fileName, "", "") {
  save("<office:document" + declarations(FLAT_NAMESPACES) +
       " office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">" + TABLE_START);
  saveEOL();
}

// Closing here lets this class's writeEnd() run. Left to the base destructor, the base version
// would run, find no root name and omit the closing tags.
FODSGenerator::~FODSGenerator() {
  close();
}

int FODSGenerator::processValue(const FX::FXString&, int column, int columnCount, const FX::FXString& value) {
  if (column == 0) save("<table:table-row>");
  save("<table:table-cell><text:p>" + escapeText(value) + "</text:p></table:table-cell>");
  saveEOL();
  if (column == columnCount - 1) {
    save("</table:table-row>");
    saveEOL();
  }
  return 1;
}

void FODSGenerator::writeEnd() {
  save("</table:table></office:spreadsheet></office:body></office:document>");
  saveEOL();
}

// The writer gets no stream, so its members that save to one must not be called on this class;
// output goes through put().
ODSGenerator::ODSGenerator(const FX::FXString& fileName)
    : Generator(fileName), XMLWriter(nullptr, "", ""), columnsWritten(0), zip(new FXExt::FXZipFile), opened(false) {
  errno = 0;
  if (!zip->open(fileName, false)) {
    fail("a fájl nem hozható létre", errno);
    return;
  }
  opened = true;
  member("mimetype", "application/vnd.oasis.opendocument.spreadsheet");
  // This member stays open until writeEnd(), and the cells flow into it; no other member may be
  // begun in between.
  beginMember("content.xml");
  put(FX::FXString(XML_DECLARATION) + "<office:document-content" + declarations(CONTENT_NAMESPACES) +
      " office:version=\"1.2\">" + TABLE_START);
}

ODSGenerator::~ODSGenerator() {
  close();
  delete zip;
}

void ODSGenerator::put(const FX::FXString& text) {
  // After a failed opening all output is skipped, and the constructor's message remains the
  // reported one.
  if (!opened) return;
  const int result = zip->write(text);
  if (result != 0) fail(FX::FXStringFormat("a tömörített fájl írása nem sikerült (%d)", result), errno);
}

void ODSGenerator::beginMember(const FX::FXString& name) {
  if (!opened) return;
  const int result = zip->beginFile(name, nullptr, FXExt::FXZipFile::DEFLATED, ODS_LEVEL);
  if (result != 0) fail(FX::FXStringFormat("a tömörített fájl írása nem sikerült (%d)", result), errno);
}

void ODSGenerator::endMember() {
  if (!opened) return;
  const int result = zip->closeFile();
  if (result != 0) fail(FX::FXStringFormat("a tömörített fájl írása nem sikerült (%d)", result), errno);
}

void ODSGenerator::member(const FX::FXString& name, const FX::FXString& content) {
  beginMember(name);
  put(content);
  endMember();
}

int ODSGenerator::processValue(const FX::FXString&, int column, int columnCount, const FX::FXString& value) {
  // The column count is first known with the first cell, and its declaration must stand before the
  // first row. It is written once, so the first row decides it for the whole table; without rows
  // it is left out.
  if (column == 0 && !columnsWritten) {
    put(FX::FXStringFormat("<table:table-column table:number-columns-repeated=\"%d\"/>", columnCount));
    columnsWritten = 1;
  }
  if (column == 0) put("<table:table-row>");
  put("<table:table-cell office:value-type=\"string\"><text:p>" + XMLBuilder::safeXMLContent(value) +
      "</text:p></table:table-cell>");
  if (column == columnCount - 1) put("</table:table-row>");
  return 1;
}

void ODSGenerator::writeEnd() {
  put("</table:table></office:spreadsheet></office:body></office:document-content>");
  // Ends content.xml, which must be done before the next member can begin.
  endMember();
  const FX::FXString office = FX::FXStringFormat(" xmlns:office=\"%s\"", OFFICE_NS);
  const FX::FXString standalone = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
  member("styles.xml", standalone + "<office:document-styles" + office + "/>");
  // The parentheses are needed: without them two plain C strings would be added, which does not
  // compile.
  member("settings.xml", XML_DECLARATION + ("<office:document-settings" + office + "/>"));
  member("meta.xml", standalone + "<office:document-meta" + office + "/>");
  FX::FXString manifest = XML_DECLARATION;
  manifest += "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\">";
  // Must name the members written above and in the constructor; "/" stands for the package as a
  // whole. A new member needs a line here too.
  const char* const entries[][2] = {
    {"/", "application/vnd.oasis.opendocument.spreadsheet"},
    {"content.xml", "text/xml"},
    {"styles.xml", "text/xml"},
    {"settings.xml", "text/xml"},
    {"meta.xml", "text/xml"},
    {"mimetype", "text/plain"},
  };
  for (const auto& entry : entries) {
    manifest += FX::FXStringFormat("<manifest:file-entry manifest:full-path=\"%s\" manifest:media-type=\"%s\"/>",
                                   entry[0], entry[1]);
  }
  member("META-INF/manifest.xml", manifest + "</manifest:manifest>");
}

bool ODSGenerator::closeOutput() {
  if (!opened) return false;
  // Cleared before closing, so that nothing can be written to the archive afterwards, even when
  // closing fails.
  opened = false;
  errno = 0;
  if (!zip->close()) {
    fail("a tömörített fájl lezárása nem sikerült", errno);
    return false;
  }
  return true;
}

}
