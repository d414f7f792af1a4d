// The terminal front end's job control for its shell, on a pseudo terminal
// that is the controlling terminal of a session of the test's own: a stand-in
// for the player's job-control shell runs the real program's terminal loop
// in the foreground, and the game's shell is a stand-in job-control shell
// (job_control_tool.cpp). The test sees what the player would: who holds the
// terminal's foreground, which processes are stopped, the terminal's mode.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "frontends/common/spawn.h"
#include "frontends/scoped_temp_dir.h"

extern char** environ;

namespace zarv {
namespace {

using namespace std::chrono_literals;

// Waits up to 10 s until `done` holds.
bool Eventually(const std::function<bool()>& done) {
  for (int i = 0; i < 5000; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(2ms);
  }
  return done();
}

char StateOf(pid_t pid) {
  const std::optional<ProcessStatus> status = StatusOf(pid);
  return status ? status->state : 0;
}
bool Stopped(pid_t pid) { return StateOf(pid) == 'T'; }
bool Running(pid_t pid) {
  const char state = StateOf(pid);
  return state != 0 && state != 'T' && state != 't' && state != 'Z';
}

// True while signal `number` waits for process `pid` as a whole.
bool Pending(pid_t pid, int number) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("ShdPnd:", 0) == 0) {
      return (std::stoull(line.substr(7), nullptr, 16) >> (number - 1) & 1) != 0;
    }
  }
  return false;
}

// Every process below `root`, however deep.
std::vector<pid_t> Descendants(pid_t root) {
  std::map<pid_t, pid_t> parents;
  std::error_code gone;  // a process may end while /proc is read
  for (std::filesystem::directory_iterator entry("/proc", gone), end; !gone && entry != end;
       entry.increment(gone)) {
    const pid_t pid = std::atoi(entry->path().filename().c_str());
    if (const std::optional<ProcessStatus> status = pid > 0 ? StatusOf(pid) : std::nullopt) {
      parents[pid] = status->parent;
    }
  }
  std::vector<pid_t> below;
  for (const auto& [pid, parent] : parents) {
    for (pid_t up = parent; up > 1; up = parents.count(up) ? parents[up] : 0) {
      if (up == root) {
        below.push_back(pid);
        break;
      }
    }
  }
  return below;
}

// Holds one thread of another process still (a ptrace stop) while the
// others run: here the game's main thread, which runs its signal loop.
class HeldThread {
 public:
  explicit HeldThread(pid_t thread) : thread_(thread) {
    if (ptrace(PTRACE_SEIZE, thread, nullptr, nullptr) != 0) return;
    seized_ = true;
    int status = 0;
    if (ptrace(PTRACE_INTERRUPT, thread, nullptr, nullptr) != 0 ||
        waitpid(thread, &status, __WALL) != thread || !WIFSTOPPED(status)) {
      return;
    }
    held_ = true;
    // Stopped at a signal's delivery rather than by the interrupt: the signal
    // is handed back when the thread goes on.
    if (status >> 16 == 0) signal_ = WSTOPSIG(status);
  }
  ~HeldThread() { Release(); }
  HeldThread(const HeldThread&) = delete;
  HeldThread& operator=(const HeldThread&) = delete;

  bool Held() const { return held_; }
  void Release() {
    if (seized_) ptrace(PTRACE_DETACH, thread_, nullptr, signal_);
    seized_ = held_ = false;
  }

 private:
  pid_t thread_;
  bool seized_ = false, held_ = false;
  long signal_ = 0;
};

class TerminalJobControl : public ::testing::Test {
 protected:
  void SetUp() override { Start(); }
  void TearDown() override { End(); }

  // A new session on a new terminal of 80 x 25: the player's shell starts the
  // game, and the game its shell at once.
  void Start() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    const winsize size{25, 80, 0, 0};
    ASSERT_EQ(ioctl(master_, TIOCSWINSZ, &size), 0);
    const std::string slave = ptsname(master_);
    // Held open by the test too, so the master reads until the test is done.
    slave_ = open(slave.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(slave_, 0);
    reader_ = std::thread([this] {
      char bytes[4096];
      ssize_t got;
      while ((got = read(master_, bytes, sizeof bytes)) > 0 || (got < 0 && errno == EINTR)) {
        std::lock_guard lock(mutex_);
        if (got > 0) output_.append(bytes, static_cast<std::size_t>(got));
        arrived_.notify_all();
      }
    });

    int commands[2];
    ASSERT_EQ(pipe2(commands, O_CLOEXEC), 0);
    // Above 3, so that its copy to 3 clears close-on-exec.
    const int toRead = fcntl(commands[0], F_DUPFD_CLOEXEC, 10);
    close(commands[0]);
    commands_ = commands[1];
    const std::string tool = ZARV_JOB_CONTROL_TOOL;
    std::vector<std::string> env = {"TERM=xterm", "SHELL=" + tool,
                                    "ZARV_JOB_DIR=" + dir_.Path().string()};
    for (char** variable = environ; *variable != nullptr; ++variable) {
      const std::string name = std::string(*variable).substr(0, std::strcspn(*variable, "="));
      if (name != "TERM" && name != "SHELL" && name != "ZARV_JOB_DIR") env.push_back(*variable);
    }
    std::vector<char*> envp, argv;
    for (std::string& variable : env) envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string args[] = {tool, "session", slave};
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toRead, 3);
    pid_t session = -1;
    const int failed =
        posix_spawn(&session, tool.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(toRead);
    ASSERT_EQ(failed, 0);
    session_ = session;

    game_ = Pid("game");
    shell_ = Pid("shell");
    helper_ = Pid("helper");
    ASSERT_TRUE(Shows("stand-in$ "));
  }

  // Ends whatever is left: each process below the session's first is
  // killed, the first reaps them all, then the test reaps it.
  void End() {
    if (commands_ >= 0) close(commands_);
    commands_ = -1;
    if (session_ > 0) {
      for (int i = 0; i < 500 && !Ended(); ++i) {
        for (const pid_t pid : Descendants(session_)) kill(pid, SIGKILL);
        std::this_thread::sleep_for(10ms);
      }
      if (!Ended()) {
        kill(session_, SIGKILL);
        waitpid(session_, nullptr, 0);
      }
      session_ = -1;
    }
    if (slave_ >= 0) close(slave_);
    slave_ = -1;
    if (reader_.joinable()) reader_.join();
    if (master_ >= 0) close(master_);
    master_ = -1;
    output_.clear();
    from_ = 0;
    std::error_code ignored;
    for (const auto& file : std::filesystem::directory_iterator(dir_.Path(), ignored)) {
      std::filesystem::remove(file.path(), ignored);
    }
  }

  // True once the session's first process has ended and been reaped; its
  // status in `status_`.
  bool Ended() {
    if (session_ <= 0) return true;
    if (waitpid(session_, &status_, WNOHANG) != session_) return false;
    session_ = -1;
    return true;
  }

  // Ends the game with its key and waits for the whole session to end.
  // The job back in front reads a line; it and the shell exit, and the game
  // holds the terminal again in its own mode.
  void JobReadsThenShellLeaves() {
    Type("after fg\n");
    EXPECT_TRUE(Shows("job-read: after fg"));
    Type("exit\n");
    ASSERT_TRUE(Shows("stand-in$ "));
    Type("exit\n");
    ASSERT_TRUE(Eventually([&] { return Foreground() == game_ && !Canonical(); }));
    Finish();
  }

  void Finish() {
    Type("q");
    ASSERT_TRUE(Eventually([&] { return Ended(); }));
    EXPECT_TRUE(WIFEXITED(status_) && WEXITSTATUS(status_) == 0) << status_;
  }

  // The id a role wrote once it started (0 when it did not).
  pid_t Pid(const char* role) {
    pid_t pid = 0;
    Eventually([&] {
      std::ifstream(dir_.Path() / role) >> pid;
      return pid > 0;
    });
    EXPECT_GT(pid, 0) << role;
    return pid;
  }

  // What a role wrote to its file, without waiting; nothing when it wrote none.
  std::optional<pid_t> Noted(const char* name) {
    pid_t value = 0;
    if (std::ifstream(dir_.Path() / name) >> value) return value;
    return std::nullopt;
  }

  void Type(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // True once the terminal showed `text` after what was awaited before.
  bool Shows(const std::string& text) {
    std::unique_lock lock(mutex_);
    std::size_t at = std::string::npos;
    arrived_.wait_for(lock, 10s,
                      [&] { return (at = output_.find(text, from_)) != std::string::npos; });
    if (at == std::string::npos) return false;
    from_ = at + text.size();
    return true;
  }
  void Command(char what) { ASSERT_EQ(write(commands_, &what, 1), 1); }

  pid_t Foreground() const { return tcgetpgrp(master_); }
  bool Canonical() const {
    termios mode{};
    tcgetattr(master_, &mode);
    return (mode.c_lflag & ICANON) != 0;
  }
  bool Echoes() const {
    termios mode{};
    tcgetattr(master_, &mode);
    return (mode.c_lflag & ECHO) != 0;
  }
  // The player's shell: the game's parent.
  pid_t Players() {
    const std::optional<ProcessStatus> game = StatusOf(game_);
    return game ? game->parent : 0;
  }

  pid_t session_ = -1;  // also the process group of the player's shell
  pid_t game_ = 0, shell_ = 0, helper_ = 0;
  int status_ = 0;

 private:
  ScopedTempDir dir_;
  int master_ = -1, slave_ = -1, commands_ = -1;
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::string output_;
  std::size_t from_ = 0;
};

// A game stopped from outside while its shell runs a job stops the shell's
// whole group and the job, and the player's shell gets the terminal; "fg"
// gives it to the job, not to the shell, and continues both. Pinned: the job
// came back without the terminal or stayed stopped, the shell's second
// member ran on.
TEST_F(TerminalJobControl, AStopHoldsTheShellAndItsJobAndFgBringsThemBack) {
  Type("job\n");
  const pid_t job = Pid("job");
  ASSERT_TRUE(Eventually([&] { return Foreground() == job; }));

  kill(game_, SIGTSTP);
  EXPECT_TRUE(Eventually([&] { return Stopped(game_) && Foreground() == session_; }));
  for (const pid_t pid : {shell_, helper_, job}) {
    EXPECT_TRUE(Eventually([&] { return Stopped(pid); })) << pid;
  }

  Command('f');
  EXPECT_TRUE(Eventually([&] { return Foreground() == job; }));
  for (const pid_t pid : {game_, shell_, helper_, job}) {
    EXPECT_TRUE(Eventually([&] { return Running(pid); })) << pid;
  }
  JobReadsThenShellLeaves();
}

// However its shell ends, the game holds the terminal again, in its own mode.
// Pinned: a killed shell left the foreground to its dead group, and the game,
// coming back in the background, stopped.
TEST_F(TerminalJobControl, AfterItsShellTheGameHoldsTheTerminalAgain) {
  for (const bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "shell killed" : "shell left");
    if (killed) {
      End();
      ASSERT_NO_FATAL_FAILURE(Start());
      kill(shell_, SIGKILL);
    } else {
      Type("exit\n");
    }
    EXPECT_TRUE(Eventually([&] { return Foreground() == game_ && !Canonical(); }));
    Finish();
  }
}

// A shell that stops itself is held until the game stops and goes on. Pinned:
// when the game's group was orphaned (the player's shell left the session)
// after the game asked to stop but before its signal loop took the stop, the
// stop was rightly dropped but the held shell stayed stopped for ever. The
// loop is held still to put the orphaning in between.
TEST_F(TerminalJobControl, AStopFoundOrphanedLetsTheHeldShellGoOn) {
  const std::optional<ProcessStatus> game = StatusOf(game_);
  ASSERT_TRUE(game);
  const pid_t players = game->parent;  // the player's shell
  HeldThread loop(game_);
  if (!loop.Held()) GTEST_SKIP() << "a thread of another process cannot be held here (ptrace)";
  Type("suspend\n");
  ASSERT_TRUE(Eventually([&] { return Stopped(shell_) && Stopped(helper_); }));
  ASSERT_TRUE(Eventually([&] { return Pending(game_, SIGTSTP); }));
  Command('o');
  ASSERT_TRUE(Eventually([&] { return getsid(players) == players; }));
  loop.Release();

  EXPECT_TRUE(Eventually([&] { return Running(shell_) && Running(helper_); }));
  EXPECT_TRUE(Running(game_));
  Type("exit\n");
  ASSERT_TRUE(Eventually([&] { return Foreground() == game_ && !Canonical(); }));
  Finish();
}

// A stop of the game that finds the player's shell holding the terminal
// (the game was stopped by SIGSTOP, which it cannot see, then continued in
// the background) stops the game's shell and the game, never the player's
// shell. Pinned: the foreground group, whoever's, was taken as the shell's
// job and stopped.
TEST_F(TerminalJobControl, AStopNeverTakesThePlayersShellForTheShellsJob) {
  const pid_t players = Players();
  ASSERT_GT(players, 0);
  kill(game_, SIGSTOP);
  ASSERT_TRUE(Eventually([&] { return Stopped(game_) && Foreground() == session_; }));
  kill(game_, SIGCONT);
  kill(game_, SIGTSTP);
  ASSERT_TRUE(Eventually([&] { return Stopped(game_) && Stopped(shell_); }));
  // The job, had it been taken for one, was stopped before the game stopped.
  ASSERT_TRUE(Running(players));
  ASSERT_TRUE(Running(session_));
  EXPECT_TRUE(Stopped(helper_));
  EXPECT_EQ(Foreground(), session_);

  Command('f');
  EXPECT_TRUE(Eventually([&] { return Foreground() == shell_; }));
  EXPECT_TRUE(Eventually([&] { return Running(game_) && Running(shell_); }));
  Type("exit\n");
  ASSERT_TRUE(Eventually([&] { return Foreground() == game_ && !Canonical(); }));
  Finish();
}

// A job that acts as a full-screen program is stopped with SIGTSTP, which it
// sees, and after "fg" has its own terminal mode back before it runs, though
// the player's shell set its own meanwhile. Pinned: SIGSTOP alone; the mode
// neither kept at the stop nor set again before the job got the terminal.
TEST_F(TerminalJobControl, AStoppedJobSeesSIGTSTPAndGetsItsModeBack) {
  Type("job screen\n");
  const pid_t job = Pid("job");
  ASSERT_TRUE(Eventually([&] { return Foreground() == job && !Canonical() && !Echoes(); }));

  kill(game_, SIGTSTP);
  ASSERT_TRUE(Eventually([&] { return Stopped(game_) && Foreground() == session_; }));
  EXPECT_TRUE(Noted("job-tstp").has_value()) << "the job got no SIGTSTP";
  EXPECT_TRUE(Stopped(job));
  EXPECT_TRUE(Stopped(shell_));
  ASSERT_TRUE(Eventually([&] { return Canonical() && Echoes(); }));  // the player's shell's

  Command('f');
  ASSERT_TRUE(Eventually([&] { return Foreground() == job; }));
  EXPECT_FALSE(Canonical());
  EXPECT_FALSE(Echoes());
  EXPECT_TRUE(Eventually([&] { return Running(job) && Running(shell_) && Running(game_); }));
  JobReadsThenShellLeaves();
}

// Two stops sent back to back while the shell runs are one stop: one "fg"
// brings the game and its shell back. Pinned: a second stop that came while
// the first was handled stopped the game again at once after "fg". It has
// to land in that window: in odd rounds it is sent as soon as the shell is
// seen stopped (the game's first step), watched without a pause.
TEST_F(TerminalJobControl, TwoStopsInARowNeedOneFg) {
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    kill(game_, SIGTSTP);
    if (round % 2 == 1) {
      const auto limit = std::chrono::steady_clock::now() + 10s;
      while (!Stopped(shell_) && std::chrono::steady_clock::now() < limit) {
      }
    }
    kill(game_, SIGTSTP);
    ASSERT_TRUE(
        Eventually([&] { return Stopped(game_) && Stopped(shell_) && Foreground() == session_; }));
    Command('f');
    ASSERT_TRUE(
        Eventually([&] { return Running(game_) && Running(shell_) && Foreground() == shell_; }));
  }
  Type("exit\n");
  ASSERT_TRUE(Eventually([&] { return Foreground() == game_ && !Canonical(); }));
  Finish();
}

// The game ended while its shell runs: it ends, and with it the shell and
// the job the shell runs in the foreground, though the shell does not pass
// its hang-up on. Held stopped, the game ends on SIGTERM and SIGCONT (what
// "kill %1" sends), also after a continue in the background, which stops it
// again; the player's shell has the terminal afterwards. Pinned: a
// background continue ran the game (and its shell) without the terminal; the
// leaving shell's give-back to the game's group stayed there, with no
// process left in it; the job lived on.
TEST_F(TerminalJobControl, AnEndedGameTakesItsShellAlong) {
  struct Case {
    const char* name;
    bool held, continuedFirst, job;
  };
  const Case cases[] = {{"held", true, false, false},
                        {"held, continued in the background first", true, true, false},
                        {"running a job", false, false, true}};
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!first) {
      End();
      ASSERT_NO_FATAL_FAILURE(Start());
    }
    first = false;
    const pid_t players = session_;  // its group; session_ is cleared once it ended
    pid_t job = 0;
    if (c.job) {
      Type("job\n");
      job = Pid("job");
      ASSERT_TRUE(Eventually([&] { return Foreground() == job; }));
    }
    if (c.held) {
      kill(game_, SIGTSTP);
      ASSERT_TRUE(Eventually(
          [&] { return Stopped(game_) && Stopped(shell_) && Foreground() == session_; }));
    }
    if (c.continuedFirst) {
      kill(game_, SIGCONT);  // no longer stopped once the signal is sent
      EXPECT_TRUE(Eventually([&] { return Stopped(game_); }));
      EXPECT_TRUE(Stopped(shell_));
      EXPECT_EQ(Foreground(), session_);
    }
    kill(game_, SIGTERM);
    if (c.held) kill(game_, SIGCONT);
    if (c.job) {
      ASSERT_TRUE(Eventually([&] { return StateOf(job) == 0; })) << "the job lives on";
    }
    ASSERT_TRUE(Eventually([&] { return Ended(); }));
    EXPECT_TRUE(WIFEXITED(status_) && WEXITSTATUS(status_) == 128 + SIGTERM) << status_;
    for (const pid_t pid : {shell_, helper_}) EXPECT_EQ(StateOf(pid), 0) << pid;
    if (c.held) {
      EXPECT_EQ(Noted("ended-front"), std::optional<pid_t>(players));
    }
  }
}

}  // namespace
}  // namespace zarv
