#ifndef KORVANE_TEST_PROGRAMRUNNER_H
#define KORVANE_TEST_PROGRAMRUNNER_H

#include <functional>
#include <string>
#include <utility>
#include <vector>
#include <sys/types.h>

namespace KorvaneTest {

struct ProgramResult {
  int exitCode = -1;     // exit status, or -1 when the process did not exit normally
  int signal = 0;        // the signal that ended it, 0 when it exited
  bool timedOut = false;
  std::string out;
  std::string err;
};

// A throw-away installation of the built program inside the test's temporary
// folder: bin/korvane links to the built executable, share/ to the built data
// folder, and etc/ is the installation's own (empty) settings folder.
class Installation {
public:
  Installation();

  const std::string& prefix() const { return prefixFolder; }
  std::string program() const { return prefixFolder + "/bin/korvane"; }
  std::string settingsFile() const { return prefixFolder + "/etc/Korvane.ini"; }
  // Gives the installation a data folder of its own whose upgrade scripts
  // record an owning company (OwnerRecord.h): the programs it starts then
  // show no setup wizard.
  bool recordOwner();

  // Runs the program with the arguments; `whileRunning` is called with the
  // child's pid once it has started (to signal it or look at its windows).
  ProgramResult run(const std::vector<std::string>& args, int timeoutSeconds = 120,
                    const std::function<void(pid_t)>& whileRunning = {}) const;
  // Runs the program until its main window shows and it routes SIGINT (its
  // start-up is over), then sends it SIGINT; `windowSeen` tells whether the
  // window showed. Boxes on the way are answered as DisplayUser's
  // firstStartAnswers say.
  ProgramResult runUntilWindowShows(const std::vector<std::string>& args, bool& windowSeen) const;
  // The same with the answers given; `answered` gets the titles of the boxes
  // answered, in order.
  ProgramResult runUntilWindowShows(const std::vector<std::string>& args, bool& windowSeen,
                                    const std::vector<std::pair<std::string, std::string>>& answers,
                                    std::vector<std::string>& answered) const;

private:
  std::string prefixFolder;
};

// Waits until a top-level window whose title contains `title` is mapped on the
// display named by DISPLAY; false after the time-out.
bool waitForWindow(const std::string& title, int timeoutSeconds);

// Whether process `pid` has a handler for `signal` (it has started routing it).
bool catchesSignal(pid_t pid, int signal);

// A user at the display named by DISPLAY who answers the message boxes of a
// program under test by their titles, with the keyboard: "Return" presses
// the box's default button (OK, Yes), "Escape" refuses it.
class DisplayUser {
public:
  typedef std::vector<std::pair<std::string, std::string>> Answers;  // exact title, key name

  // The boxes of a first start on a new database: both first-run questions refused, the setup wizard finished
  // as it stands without its test data, the quit question accepted.
  static Answers firstStartAnswers();

  explicit DisplayUser(Answers answers);
  ~DisplayUser();
  DisplayUser(const DisplayUser&) = delete;
  DisplayUser& operator=(const DisplayUser&) = delete;

  // Answers every box on the display now; false when none was shown.
  bool answerShownBoxes();
  // Titles of the boxes answered, in order.
  std::vector<std::string> answered;

private:
  Answers answers;
  void* display;
  long pings = 0;
};

}

#endif
