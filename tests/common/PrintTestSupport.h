#ifndef KORVANE_TEST_PRINTTESTSUPPORT_H
#define KORVANE_TEST_PRINTTESTSUPPORT_H

#include "TempEnvironment.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace KorvaneTest {

// A file name as one shell word.
inline std::string shellWord(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// The standard output of a shell command (the readers of printed files).
inline std::string commandOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

// What pdfinfo says of a PDF after `field` ("Pages", "Page size"), trimmed.
inline std::string pdfInfo(const std::string& path, const std::string& field) {
  const std::string info = commandOutput("pdfinfo " + shellWord(path) + " 2>/dev/null");
  const std::string key = field + ":";
  std::string::size_type at = info.find("\n" + key);
  if (info.compare(0, key.size(), key) == 0) at = 0;
  else if (at == std::string::npos) return "";
  else at++;
  std::string::size_type end = info.find('\n', at);
  std::string value = info.substr(at + key.size(), end == std::string::npos ? std::string::npos : end - at - key.size());
  value.erase(0, value.find_first_not_of(' '));
  return value;
}

inline int pdfPages(const std::string& path) { return atoi(pdfInfo(path, "Pages").c_str()); }

// The text of one page (from 1), or of every page for 0, in reading order.
inline std::string pdfText(const std::string& path, int page = 0) {
  std::string range = page > 0 ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
  return commandOutput("pdftotext -layout" + range + " " + shellWord(path) + " - 2>/dev/null");
}

// Renders the first page of a PDF as "<pngBase>.png" (pdftoppm) and answers its path.
inline std::string pdfFirstPageAsPNG(const std::string& path, const std::string& pngBase, int dpi = 72) {
  commandOutput("pdftoppm -png -r " + std::to_string(dpi) + " -f 1 -l 1 -singlefile " + shellWord(path) + " " +
                shellWord(pngBase));
  return pngBase + ".png";
}

// A grey-scale raster of a PDF page (pdftoppm at `dpi`), 0 black to 255 white.
struct GreyPage {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;
  unsigned char at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

inline GreyPage pdfGreyPage(const std::string& path, int page, int dpi) {
  GreyPage grey;
  const std::string raw = commandOutput("pdftoppm -gray -r " + std::to_string(dpi) + " -f " + std::to_string(page) +
                                        " -l " + std::to_string(page) + " " + shellWord(path) + " 2>/dev/null");
  // "P5\n<width> <height>\n255\n" followed by the bytes.
  int maxValue = 0, consumed = 0;
  if (sscanf(raw.c_str(), "P5 %d %d %d%n", &grey.width, &grey.height, &maxValue, &consumed) != 3) return GreyPage();
  const size_t start = size_t(consumed) + 1, size = size_t(grey.width) * size_t(grey.height);
  if (raw.size() < start + size) return GreyPage();
  grey.pixels.assign(raw.begin() + long(start), raw.begin() + long(start + size));
  return grey;
}

// A folder first on PATH while the object lives, holding the stand-in
// programs that tests write into it.
class FakePrograms {
public:
  FakePrograms() : folder(TempEnvironment::work() + "/fakebin"), previous(getenv("PATH") ? getenv("PATH") : "") {
    makeFolders(folder);
    setenv("PATH", (folder + ":" + previous).c_str(), 1);
  }
  ~FakePrograms() { setenv("PATH", previous.c_str(), 1); }
  FakePrograms(const FakePrograms&) = delete;
  FakePrograms& operator=(const FakePrograms&) = delete;

  // A shell script `name` with `body` after its "#!/bin/sh" line.
  std::string add(const std::string& name, const std::string& body) {
    const std::string path = folder + "/" + name;
    writeFile(path, "#!/bin/sh\n" + body + "\n");
    chmod(path.c_str(), 0755);
    return path;
  }

  // An `lpr` that writes its arguments one a line to "<name>.args" and its
  // input to "<name>.input" in the folder, then exits with `exitCode`.
  std::string addRecordingLpr(int exitCode = 0, const std::string& name = "lpr") {
    add(name, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > " + shellWord(recorded(name, "args")) + "\ncat > " +
                  shellWord(recorded(name, "input")) + "\nexit " + std::to_string(exitCode));
    return folder + "/" + name;
  }
  std::string recorded(const std::string& name, const std::string& what) const {
    return folder + "/" + name + "." + what;
  }

  const std::string folder;

private:
  const std::string previous;
};

}

#endif
