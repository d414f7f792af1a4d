// Which terminal emulator and shell the shell escape starts, and how.
#include "frontends/common/spawn.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontends/scoped_env.h"
#include "frontends/scoped_temp_dir.h"

namespace zarv {
namespace {

// A directory of empty executables, the only one in PATH.
class FakePath {
 public:
  explicit FakePath(const std::vector<std::string>& programs) {
    if (dir_.Path().empty()) return;
    for (const std::string& name : programs) {
      std::ofstream(dir_.Path() / name) << "#!/bin/sh\n";
      chmod((dir_.Path() / name).c_str(), 0755);
    }
  }

  std::string Dir() const { return dir_.Path().string(); }
  std::string Path(const std::string& name) const { return (dir_.Path() / name).string(); }

 private:
  const ScopedTempDir dir_;
};

TEST(Spawn, TerminalEmulatorIsTheFirstPresentOfTerminalThenTheSystemsThenXterm) {
  struct {
    const char* name;
    std::vector<std::string> present;
    const char* terminal;  // $TERMINAL, nullptr when unset
    const char* expected;  // nullptr: none found
  } const kCases[] = {
      {"TERMINAL present", {"myterm", "x-terminal-emulator", "xterm"}, "myterm", "myterm"},
      {"TERMINAL missing", {"x-terminal-emulator", "xterm"}, "myterm", "x-terminal-emulator"},
      {"TERMINAL empty", {"x-terminal-emulator", "xterm"}, "", "x-terminal-emulator"},
      {"no system choice", {"xterm"}, nullptr, "xterm"},
      {"nothing", {}, nullptr, nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const FakePath path(c.present);
    const ScopedEnv pathEnv("PATH", path.Dir().c_str());
    const ScopedEnv terminalEnv("TERMINAL", c.terminal);
    const std::optional<std::string> found = FindTerminalEmulator();
    if (c.expected == nullptr) {
      EXPECT_FALSE(found) << *found;
    } else {
      EXPECT_EQ(found, path.Path(c.expected));
    }
  }
}

TEST(Spawn, ShellIsShellWhenItIsAProgramElseBinSh) {
  const FakePath dir({"zsh"});
  {
    const ScopedEnv shell("SHELL", dir.Path("zsh").c_str());
    EXPECT_EQ(UserShell(), dir.Path("zsh"));
  }
  const ScopedEnv missing("SHELL", dir.Path("fish").c_str());
  EXPECT_EQ(UserShell(), "/bin/sh");
}

// Arguments reach the program one by one and untouched: no shell reads them.
TEST(Spawn, PassesEachArgumentVerbatim) {
  const FakePath dir({});
  const std::string out = dir.Path("args");
  const std::vector<std::string> argv = {
      "/bin/sh", "-c", "printf '%s|' \"$@\" >\"$0\"", out, "two words", "$(exit 1); *", ""};
  const pid_t child = Spawn(argv[0], argv);
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::ifstream file(out);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "two words|$(exit 1); *||");
  EXPECT_EQ(Spawn("/nonexistent/zarv-program", {"zarv-program"}), -1);
}

// The terminal's shell tells its own stops from the game's by peeking at a
// stop, then taking it: taken once, and gone once the child is continued.
TEST(Spawn, AStopIsPeekedAtThenTakenOnceUnlessContinuedFirst) {
  const pid_t child = Spawn("/bin/sh", {"/bin/sh", "-c", "kill -STOP $$; kill -STOP $$; exit 3"});
  ASSERT_GT(child, 0);
  EXPECT_EQ(AwaitChildChange(child), ChildChange::Stopped);
  EXPECT_TRUE(TakeChildStop(child));
  EXPECT_FALSE(TakeChildStop(child));
  kill(child, SIGCONT);
  EXPECT_EQ(AwaitChildChange(child), ChildChange::Stopped);
  kill(child, SIGCONT);
  EXPECT_FALSE(TakeChildStop(child));
  EXPECT_EQ(AwaitChildChange(child), ChildChange::Ended);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
}

// A child of the test in process group `group`, waiting to be killed.
pid_t Idler(pid_t group) {
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, group);
    for (;;) pause();
  }
  if (pid > 0) setpgid(pid, group);  // either side may win the race
  return pid;
}

// The game signals a group only when all of it is its shell's: a group that a
// stranger has joined, or one of the game's own ancestors, is not.
TEST(Spawn, AGroupDescendsFromAProcessOnlyWhenEachMemberDoes) {
  // Leader A with its child B in a group of A's; C, the test's child, joins it.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t leader = fork();
  ASSERT_GE(leader, 0);
  if (leader == 0) {
    setpgid(0, 0);
    const pid_t member = fork();
    if (member == 0) {
      for (;;) pause();
    }
    [[maybe_unused]] const ssize_t told = write(ready[1], &member, sizeof member);
    for (;;) pause();
  }
  setpgid(leader, leader);
  pid_t stranger = -1;
  // However the test ends, the group goes with it.
  const std::unique_ptr<void, std::function<void(void*)>> ends(
      reinterpret_cast<void*>(1), [&](void*) {
        kill(-leader, SIGKILL);
        for (const pid_t pid : {leader, stranger}) {
          if (pid > 0) waitpid(pid, nullptr, 0);
        }
      });
  pid_t member = -1;
  ASSERT_EQ(read(ready[0], &member, sizeof member), static_cast<ssize_t>(sizeof member));
  close(ready[0]);
  close(ready[1]);

  struct {
    const char* name;
    pid_t group, ancestor;
    bool descends;
  } const kCases[] = {
      {"leader and its child", leader, leader, true},
      {"not from the child", leader, member, false},
      {"the test's own group", getpgrp(), leader, false},
      {"no such group", 0x3ffffff0, leader, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GroupDescendsFrom(c.group, c.ancestor), c.descends);
  }
  const auto members = [&] {
    std::vector<pid_t> found = GroupMembers(leader);
    std::sort(found.begin(), found.end());
    return found;
  };
  std::vector<pid_t> both{leader, member};
  std::sort(both.begin(), both.end());
  EXPECT_EQ(members(), both);

  stranger = Idler(leader);
  ASSERT_GT(stranger, 0);
  for (int i = 0; i < 2000 && getpgid(stranger) != leader; ++i) usleep(1000);
  EXPECT_FALSE(GroupDescendsFrom(leader, leader));
  both.push_back(stranger);
  std::sort(both.begin(), both.end());
  EXPECT_EQ(members(), both);
}

}  // namespace
}  // namespace zarv
