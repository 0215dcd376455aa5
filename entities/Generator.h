#ifndef KORVANE_GENERATOR_H
#define KORVANE_GENERATOR_H

#include <fx.h>

#include <map>

namespace FXExt { class FXZipFile; }

namespace Korvane {

// Writes a table received cell by cell, row by row: column 0 opens a row,
// column columnCount - 1 closes it. The file is complete after close(), or
// when the writer is destroyed.
class Generator {
public:
  explicit Generator(const FX::FXString& fileName);
  virtual ~Generator();
  Generator(const Generator&) = delete;
  Generator& operator=(const Generator&) = delete;

  virtual int processValue(const FX::FXString& columnTitle, int column, int columnCount,
                           const FX::FXString& value) = 0;

  // Finishes and closes the file once; false when it could not be created
  // or written, getFailure() then tells why.
  bool close();

  const FX::FXString& getFileName() const { return fileName; }
  const FX::FXString& getFailure() const { return failure; }

protected:
  // What the format writes after the last row.
  virtual void writeEnd() {}
  // Closes the output; false on a failure recorded with fail().
  virtual bool closeOutput() = 0;
  // Keeps the first failure, with the system's reason when errno has one.
  void fail(const FX::FXString& what, int error);

  FX::FXString fileName;

private:
  FX::FXString failure;
  bool closed;
};

// A writer of one plain file, through a buffered file stream.
class FileGenerator : public Generator {
public:
  explicit FileGenerator(const FX::FXString& fileName);
  ~FileGenerator() override;

  // The line end of the format: CR LF.
  virtual void saveEOL();

protected:
  void save(const FX::FXString& text);
  bool closeOutput() override;

  FX::FXFileStream* stream;
  FX::FXuchar ownsStream;
};

// Every value in double quotes, comma-separated, CR LF after a row, no titles.
class CSVGenerator : public FileGenerator {
public:
  explicit CSVGenerator(const FX::FXString& fileName);
  ~CSVGenerator() override;
  int processValue(const FX::FXString& columnTitle, int column, int columnCount, const FX::FXString& value) override;
};

// Element names and escaping of the XML formats.
class XMLWriter {
public:
  XMLWriter(FX::FXStream* stream, const FX::FXString& rootName, const FX::FXString& rowName);

  // The element name of a column title: bracketed parts and blanks dropped,
  // the character after a blank in upper case, then made a valid XML name.
  FX::FXString safeElementName(const FX::FXString& title);
  void saveOpenElement(const FX::FXString& title);
  void saveCloseElement(const FX::FXString& title);
  void saveTextElement(const FX::FXString& text);

  // "&" and "<" escaped, characters XML forbids dropped.
  static FX::FXString escapeText(const FX::FXString& text);
  // Any text as an XML name: forbidden characters become "_", and "_" goes
  // before a first character that cannot start a name.
  static FX::FXString validName(const FX::FXString& name);
  // "<name attr="value" ...>" or "<name .../>" and a line feed, from
  // `count` pairs of attribute names and values.
  static FX::FXString getXMLNode(FX::FXString name, FX::FXuchar selfClosing, int count, ...);

protected:
  FX::FXStream* xmlStream;
  FX::FXString rootName;
  FX::FXString rowName;

private:
  std::map<FX::FXString, FX::FXString> elementNames;
};

// Plain XML: a root element named after the list, one element per row and
// one per cell named after the column title.
class XMLGenerator : public FileGenerator, public XMLWriter {
public:
  XMLGenerator(const FX::FXString& fileName, const FX::FXString& rootName, const FX::FXString& rowName);
  ~XMLGenerator() override;
  int processValue(const FX::FXString& columnTitle, int column, int columnCount, const FX::FXString& value) override;
  // A line feed.
  void saveEOL() override;

protected:
  void writeEnd() override;
};

// A flat, single-file OpenDocument spreadsheet.
class FODSGenerator : public XMLGenerator {
public:
  explicit FODSGenerator(const FX::FXString& fileName);
  ~FODSGenerator() override;
  int processValue(const FX::FXString& columnTitle, int column, int columnCount, const FX::FXString& value) override;

protected:
  void writeEnd() override;
};

// An OpenDocument spreadsheet: a zip archive of its six members.
class ODSGenerator : public Generator, public XMLWriter {
public:
  explicit ODSGenerator(const FX::FXString& fileName);
  ~ODSGenerator() override;
  int processValue(const FX::FXString& columnTitle, int column, int columnCount, const FX::FXString& value) override;

protected:
  void writeEnd() override;
  bool closeOutput() override;

private:
  // Writes into the open member, recording minizip's failure.
  void put(const FX::FXString& text);
  void member(const FX::FXString& name, const FX::FXString& content);
  void beginMember(const FX::FXString& name);
  void endMember();

  FX::FXuchar columnsWritten;
  FXExt::FXZipFile* zip;
  bool opened;
};

}

#endif
