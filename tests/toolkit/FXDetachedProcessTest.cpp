/*
 * Starts programs with startDetached and checks that arguments arrive unchanged, that a failed
 * start is invisible to the caller, and that no child process remains. The program runs on its
 * own, so a test waits for the file it writes.
 */
#include "Eventually.h"
#include "FXDetachedProcess.h"
#include "TempEnvironment.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using KorvaneTest::TempEnvironment;

namespace {

// Waits for the detached program's record (it runs on its own).
std::string awaitFile(const std::string& path) {
  KorvaneTest::eventually([&] { return KorvaneTest::fileExists(path); });
  return KorvaneTest::readFile(path);
}

TEST(FXDetachedProcess, EveryArgumentArrivesAsItIsWithoutAShell) {
  const std::string record = TempEnvironment::root() + "/arguments";
  const std::string program = TempEnvironment::root() + "/record args";
  // The record is written under another name and then moved, so it is complete once it exists.
  // Zero bytes separate the arguments because one contains a newline.
  KorvaneTest::writeFile(program, "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$0.part\" && mv \"$0.part\" \"" + record + "\"\n");
  chmod(program.c_str(), 0755);
  const std::vector<std::string> arguments = {
    "-q", "két szó", "'egy'", "\"idéz\"", "$HOME", "`id`", "$(id)", "a;b|c&d", "sor\nvége", "", "*",
  };
  FX::FXArray<FX::FXString> list;
  for (const std::string& a : arguments) list.append(FX::FXString(a.c_str(), FXint(a.size())));
  ASSERT_TRUE(FXExt::startDetached(program.c_str(), list));

  const std::string content = awaitFile(record);
  std::vector<std::string> received;
  size_t start = 0;
  // Each argument ends in a zero byte, so empty ones are kept too.
  for (size_t end; (end = content.find('\0', start)) != std::string::npos; start = end + 1) {
    received.push_back(content.substr(start, end - start));
  }
  EXPECT_EQ(arguments, received);
  // The starter leaves no child of this process behind.
  EXPECT_EQ(-1, waitpid(-1, nullptr, WNOHANG));
  // ECHILD means no children at all, neither running nor waiting to be reaped.
  EXPECT_EQ(ECHILD, errno);
}

TEST(FXDetachedProcess, AMissingProgramFailsOnlyInTheNewProcess) {
  FX::FXArray<FX::FXString> none;
  EXPECT_TRUE(FXExt::startDetached("korvane-no-such-program", none));
  EXPECT_TRUE(FXExt::startDetached(FX::FXString((TempEnvironment::root() + "/missing").c_str()), none));
  // Only an empty name is refused before starting.
  EXPECT_FALSE(FXExt::startDetached("", none));
  EXPECT_EQ(-1, waitpid(-1, nullptr, WNOHANG));
}

}
