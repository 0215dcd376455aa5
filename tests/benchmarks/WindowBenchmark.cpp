// The windowed program's costs: the start to the main window against the
// number of stored documents (and against the version line alone), adding
// check messages to the message panel against adding bare labels, and a
// document's line warnings filed, replaced, switched between and removed.

#include "BenchmarkSupport.h"
#include "Message.h"
#include "MessageList.h"
#include "Tobrel.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace {

std::string makeFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "korvane-bench-XXXXXX").string();
  const char* made = mkdtemp(&pattern[0]);
  return made ? made : "";
}

bool catchesSigint(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, 7, "SigCgt:") == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (SIGINT - 1)) & 1;
  }
  return false;
}

// An installation of the built program with a prepared database of
// `documents` issued invoices and an owning company. (A database the start
// makes itself would show the year-change box and the setup wizard, and the
// reporting plug-in its first-run form, which nobody answers here.)
struct Installation {
  std::string root = makeFolder();

  explicit Installation(int documents) {
    const std::string bin = root + "/bin", etc = root + "/etc";
    mkdir(bin.c_str(), 0700);
    mkdir(etc.c_str(), 0700);
    const std::string data = KorvaneBenchmark::dataFolder();
    symlink((data.substr(0, data.size() - 9) + "/../bin/korvane").c_str(), (bin + "/korvane").c_str());
    symlink(data.substr(0, data.size() - 9).c_str(), (root + "/share").c_str());
    std::ofstream(etc + "/Korvane.ini") << "[Program]\nRunWizard=false\nDownloadCurrenciesAtStart=0\n"
                                            "CheckVersionAtStart=0\nConfirmExit=false\n"
                                            "[KorvanePluginNAVESzamla]\nHideWizard=1\n";
    auto db = KorvaneBenchmark::openPreparedDatabase(etc + "/Korvane.db");
    const int year = 1900 + [] { time_t now = time(nullptr); struct tm t; localtime_r(&now, &t); return t.tm_year; }();
    db->execute(nullptr,
                ("update t_settings set value='" + std::to_string(year) + "/.:N:.' where name='ReferenceFormat';"
                 "insert into t_partner (active, vendor, name) values (1, 1, 'Mérés Kft.');"
                 "with recursive n(i) as (select 1 union all select i + 1 from n where i < " + std::to_string(documents) +
                 ") insert into t_invoice (year, serialnumber, reference, t_invoicestatus_1, sumnetto, sum, created) "
                 "select " + std::to_string(year) + ", i, '" + std::to_string(year) + "/' || i, 151, 100, 127, "
                 "date('now') from n;").c_str(),
                true);
  }
  ~Installation() { std::system(("rm -rf '" + root + "'").c_str()); }

  // Seconds from the start until the program has opened its main window and
  // routes SIGINT; it is then ended. With `versionOnly`, until `-v` exits.
  // Negative when the main window did not open within 20 seconds.
  double run(bool versionOnly) const {
    const std::string program = root + "/bin/korvane";
    const auto started = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
      setenv("HOME", root.c_str(), 1);
      freopen("/dev/null", "w", stderr);
      execl(program.c_str(), program.c_str(), versionOnly ? "-v" : nullptr, nullptr);
      _exit(127);
    }
    bool opened = true;
    if (!versionOnly) {
      const auto deadline = started + std::chrono::seconds(20);
      while (!(opened = catchesSigint(pid)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!versionOnly) kill(pid, SIGINT);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!opened) return -1;
    return versionOnly ? std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() : seconds;
  }
};

void BM_StartToMainWindow(benchmark::State& state) {
  if (!getenv("DISPLAY")) {
    state.SkipWithError("no display");
    return;
  }
  const Installation installation(int(state.range(0)));
  for (auto _ : state) {
    const double seconds = installation.run(false);
    if (seconds < 0) {
      state.SkipWithError("the main window did not open");
      break;
    }
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_StartToMainWindow)->Arg(0)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_VersionLine(benchmark::State& state) {
  const Installation installation(0);
  for (auto _ : state) state.SetIterationTime(installation.run(true));
}
BENCHMARK(BM_VersionLine)->UseManualTime()->Unit(benchmark::kMillisecond);

using KorvaneBenchmark::Screen;

void BM_MessagesIntoThePanel(benchmark::State& state) {
  if (!getenv("DISPLAY")) {
    state.SkipWithError("no display");
    return;
  }
  Screen screen;
  FX::FXObject source;
  for (auto _ : state) {
    Korvane::MessageList* panel = new Korvane::MessageList(screen.window, nullptr, 0, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
    panel->create();
    panel->setActive(&source);
    for (int i = 0; i < state.range(0); i++)
      panel->addMessage(&source, new Korvane::Message("CHK0101", 1, "Hibás adószám", "Vevő"));
    screen.settle();
    delete panel;
  }
}
BENCHMARK(BM_MessagesIntoThePanel)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

// What a document window files for N lines: one warning per line, each
// with a link to its field and a repair box, under the window's key prefix.
struct LineWarnings {
  Screen screen;
  FX::FXObject source;
  Korvane::RepairEvent repair;
  Korvane::FocusEvent focus{screen.window};
  Korvane::MessageList* panel = nullptr;

  LineWarnings() {
    panel = new Korvane::MessageList(screen.window, nullptr, 0, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
    panel->create();
    panel->setActive(&source);
    screen.settle();
  }
  ~LineWarnings() { delete panel; }

  // Files the warnings of `lines` lines (of `window`, else of `source`),
  // then runs what the event loop runs after them (the layout, the new
  // windows' events, the paints).
  void file(int lines, FX::FXObject* window = nullptr) {
    for (int i = 0; i < lines; i++)
      panel->addMessage(window ? window : &source,
                        new Korvane::Message("INV7.ITM0101", 0, "Új tétel: nincs a törzsben",
                                             FX::FXStringFormat("%d. sor", i + 1), &focus, &repair));
    screen.settle();
  }
  void remove(const char* prefix) { panel->removeMessages(&source, prefix); }
};

bool haveDisplay(benchmark::State& state) {
  if (getenv("DISPLAY")) return true;
  state.SkipWithError("no display");
  return false;
}

void BM_FileLineWarnings(benchmark::State& state) {
  if (!haveDisplay(state)) return;
  for (auto _ : state) {
    state.PauseTiming();
    LineWarnings* warnings = new LineWarnings;
    state.ResumeTiming();
    warnings->file(int(state.range(0)));
    state.PauseTiming();
    delete warnings;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FileLineWarnings)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

// A re-check: the earlier warnings withdrawn by prefix and the new ones
// filed in one go, as a document window does.
void BM_ReplaceLineWarnings(benchmark::State& state) {
  if (!haveDisplay(state)) return;
  LineWarnings warnings;
  warnings.file(int(state.range(0)));
  for (auto _ : state) {
    warnings.remove("INV7.");
    warnings.file(int(state.range(0)));
  }
}
BENCHMARK(BM_ReplaceLineWarnings)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

// Bringing another document window to the front: the warnings of one
// shown, those of the other hidden.
void BM_SwitchBetweenLineWarnings(benchmark::State& state) {
  if (!haveDisplay(state)) return;
  LineWarnings warnings;
  FX::FXObject other;
  warnings.file(int(state.range(0)));
  warnings.panel->setActive(&other);
  warnings.file(int(state.range(0)), &other);
  for (auto _ : state) {
    warnings.panel->setActive(&warnings.source);
    warnings.screen.settle();
    warnings.panel->setActive(&other);
    warnings.screen.settle();
  }
}
BENCHMARK(BM_SwitchBetweenLineWarnings)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

// Closing the window: its warnings hidden, then destroyed by the next removal.
void BM_RemoveLineWarnings(benchmark::State& state) {
  if (!haveDisplay(state)) return;
  for (auto _ : state) {
    state.PauseTiming();
    LineWarnings* warnings = new LineWarnings;
    warnings->file(int(state.range(0)));
    state.ResumeTiming();
    warnings->remove("INV7.");
    warnings->remove("");
    warnings->screen.settle();
    state.PauseTiming();
    delete warnings;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RemoveLineWarnings)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_BareLabelsIntoAFrame(benchmark::State& state) {
  if (!getenv("DISPLAY")) {
    state.SkipWithError("no display");
    return;
  }
  Screen screen;
  for (auto _ : state) {
    FX::FXVerticalFrame* frame = new FX::FXVerticalFrame(screen.window, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
    frame->create();
    for (int i = 0; i < state.range(0); i++) new FX::FXLabel(frame, "Hibás adószám");
    frame->create();
    frame->recalc();
    screen.app->runWhileEvents();
    delete frame;
  }
}
BENCHMARK(BM_BareLabelsIntoAFrame)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
