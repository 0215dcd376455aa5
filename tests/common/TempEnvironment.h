#ifndef KORVANE_TEST_TEMPENVIRONMENT_H
#define KORVANE_TEST_TEMPENVIRONMENT_H

#include <string>
#include <vector>

namespace KorvaneTest {

// Every test runs with HOME and the working folder in a fresh temporary folder,
// removed when the test ends.
class TempEnvironment {
public:
  static void install();

  // The test's own temporary folder (it holds "home" and "work").
  static std::string root();
  static std::string home();
  static std::string work();
};

// Helpers on files of the test's temporary folder.
std::string readFile(const std::string& path);
bool writeFile(const std::string& path, const std::string& content);
bool makeFolders(const std::string& path);
bool fileExists(const std::string& path);
void removeTree(const std::string& path);
// The names in a folder, hidden ones included, sorted.
std::vector<std::string> namesIn(const std::string& folder);

// The year of today's local date.
int currentYear();

}

#endif
