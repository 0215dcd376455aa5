/*
 * Times the reading of one generated XML file by three SAX readers in this process and by an
 * xmllint child process. The readers add work step by step: the bare parser, the path-following
 * one, and one that also gathers texts. All benchmarks share the file behind file(), which is
 * written on the first call; each benchmark makes that call before its timed loop, so writing the
 * file is not measured. An empty path means that the file could not be made, and the benchmark is
 * then skipped.
 */
#include "XMLParser.h"

#include <benchmark/benchmark.h>
#include <fx.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// Reading an invoice-like XML file with our SAX reader beside libxml2's own
// streaming reader (xmllint --stream). The file holds KORVANE_BENCH_XML_MB
// megabytes (4 by default; 50 for the figures of record).
namespace {

// Returns an empty string when the file cannot be created. A setting that is not a number counts
// as 0, which leaves a document with only its root element.
std::string makeFile() {
  const char* size = std::getenv("KORVANE_BENCH_XML_MB");
  const long megabytes = size ? std::atol(size) : 4;
  std::string path = FX::FXSystem::getTempDirectory().text();
  path += "/korvane-bench-XXXXXX.xml";
  // The 4 is the length of ".xml", which mkstemps must leave alone; it writes the real name over
  // the X letters in path itself.
  int fd = mkstemps(&path[0], 4);
  FILE* out = fd >= 0 ? fdopen(fd, "w") : nullptr;
  if (!out) return std::string();
  std::fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<sz:szamlak xmlns:sz=\"urn:korvane:invoice\" xmlns:ext=\"urn:korvaine:plugin:itemdata\">\n",
             out);
  // The size is checked only between invoices, so 4 megabytes means the first whole invoice that
  // ends at or after byte 4000000.
  for (long invoice = 1; std::ftell(out) < megabytes * 1000000; ++invoice) {
    std::fprintf(out,
                 "<sz:szamla Id=\"%ld\"><sz:fejlec><sz:szlasorszam>2020/%06ld</sz:szlasorszam>"
                 "<sz:szladatum>2020-06-30</sz:szladatum><sz:teljdatum>2020-06-30</sz:teljdatum></sz:fejlec>\n"
                 "<sz:elado><sz:nev>Korvane Kft.</sz:nev><sz:adoszam>12345678-2-42</sz:adoszam></sz:elado>\n",
                 invoice, invoice);
    for (int item = 1; item <= 8; ++item)
      std::fprintf(out,
                   "<sz:tetel nr=\"%d\"><sz:termeknev>Term\xC3\xA9k %d &amp; t\xC3\xA1rsa</sz:termeknev>"
                   "<sz:menny>%d.0000</sz:menny><sz:mertekegys>db</sz:mertekegys>"
                   "<sz:nettoegysar>1250.00</sz:nettoegysar><sz:afakulcs>27</sz:afakulcs>"
                   "<ext:megjegyzes>sor %d</ext:megjegyzes></sz:tetel>\n",
                   item, item, item, item);
    std::fputs("</sz:szamla>\n", out);
  }
  std::fputs("</sz:szamlak>\n", out);
  std::fclose(out);
  return path;
}

// Keeps the file for the whole run and removes it at exit.
struct BenchmarkFile {
  std::string path = makeFile();
  long long bytes() const {
    FX::FXStat info;
    return FX::FXStat::statFile(path.c_str(), info) ? info.size() : 0;
  }
  ~BenchmarkFile() {
    if (!path.empty()) unlink(path.c_str());
  }
};

const BenchmarkFile& file() {
  // A local static is built once and destroyed at normal exit, which is when the file is unlinked.
  static BenchmarkFile instance;
  return instance;
}

// What an invoice reader does: follows the path and collects field texts.
class InvoiceReader : public Korvane::XMLParser {
public:
  long items = 0;
  std::string text;

  void startElement(const std::string& uri, const std::string& localName, const std::string& qName,
                    const XMLHelper::AttributeList& attributes) override {
    Korvane::XMLParser::startElement(uri, localName, qName, attributes);
    // Clearing at each start tag means that an element without children ends with exactly its own
    // text here.
    text.clear();
  }
  void endElement(const std::string& uri, const std::string& localName, const std::string& qName) override {
    if (isInPath("}tetel")) ++items;
    Korvane::XMLParser::endElement(uri, localName, qName);
  }
  // A SAX parser may hand over one text in several pieces, so they are joined.
  void characters(const std::string& piece) override { text += piece; }
};

template <class Reader>
void KorvaneSAXReader(benchmark::State& state) {
  if (file().path.empty()) {
    state.SkipWithError("cannot write the benchmark file");
    return;
  }
  for (auto _ : state) {
    // A new reader for each pass keeps state from carrying over; making it is part of the measured
    // time.
    Reader reader;
    if (!XMLHelper::parseWithSAXFromFile(file().path, &reader)) state.SkipWithError("not well-formed");
  }
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  // The whole process's high-water mark: it stays where it is whatever the file's size.
  state.counters["peak_rss_MB"] = usage.ru_maxrss / 1024.0;
  state.SetBytesProcessed(state.iterations() * file().bytes());
}

void XmllintStream(benchmark::State& state) {
  if (file().path.empty()) {
    state.SkipWithError("cannot write the benchmark file");
    return;
  }
  for (auto _ : state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both output streams go to /dev/null, so writing to a terminal is not measured.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // argv needs writable strings, hence the local copies.
    std::string path = file().path;
    char program[] = "xmllint";
    char stream[] = "--stream";
    char noout[] = "--noout";
    char* argv[] = {program, stream, noout, &path[0], nullptr};
    pid_t child;
    int spawned = posix_spawnp(&child, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // The order matters: child is only set when the spawn succeeded, and status only when the wait
    // did.
    if (spawned != 0 || waitpid(child, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("xmllint is not available");
      return;
    }
  }
  state.SetBytesProcessed(state.iterations() * file().bytes());
}

}

// Wall time is used because xmllint works in another process, whose CPU time is not counted in
// this one.
BENCHMARK_TEMPLATE(KorvaneSAXReader, XMLHelper::SAXParser)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(KorvaneSAXReader, Korvane::XMLParser)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(KorvaneSAXReader, InvoiceReader)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(XmllintStream)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
