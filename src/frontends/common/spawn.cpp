/*
 * Finds and starts programs and inspects processes through /proc. FindProgram resolves names for
 * UserShell and FindTerminalEmulator, and Spawn starts a program with an empty signal mask and
 * default dispositions. StatusOf parses one stat line, and ForEachProcess applies it to every
 * numeric /proc entry for GroupDescendsFrom and GroupMembers. AwaitChildChange peeks at a child's
 * stop or exit without consuming it, and TakeChildStop consumes a stop afterwards.
 */
#include "frontends/common/spawn.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace zarv {

std::optional<std::string> FindProgram(const std::string& name) {
  if (name.empty()) return std::nullopt;
  if (name.find('/') != std::string::npos) {
    if (access(name.c_str(), X_OK) == 0) return name;
    return std::nullopt;
  }
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  // The loop runs once past a trailing ':' so that an empty last entry is tried too. For example,
  // "a::b" tries a, then the current directory, then b.
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    // An empty entry means the current directory.
    std::string candidate = end > start ? dirs.substr(start, end - start) : std::string(".");
    candidate += '/';
    candidate += name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return std::nullopt;
}

std::string UserShell() {
  const char* shell = std::getenv("SHELL");
  // $SHELL counts only when it is executable as given or can be found in PATH.
  if (shell != nullptr && *shell != '\0' && FindProgram(shell)) return shell;
  return "/bin/sh";
}

std::optional<std::string> FindTerminalEmulator() {
  const char* chosen = std::getenv("TERMINAL");
  if (chosen != nullptr && *chosen != '\0') {
    if (auto found = FindProgram(chosen)) return found;
  }
  for (const char* name : {"x-terminal-emulator", "xterm"}) {
    if (auto found = FindProgram(name)) return found;
  }
  return std::nullopt;
}

pid_t Spawn(const std::string& program, const std::vector<std::string>& argv) {
  std::vector<char*> args;
  // The pointers borrow argv's strings, so argv must outlive the call, and the array ends with the
  // null that posix_spawn requires.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t child = -1;
  const int failed =
      posix_spawn(&child, program.c_str(), nullptr, &attributes, args.data(), environ);
  posix_spawnattr_destroy(&attributes);
  // posix_spawn returns an error number instead of setting errno, and any failure becomes -1.
  return failed == 0 ? child : -1;
}

void WaitForChild(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

std::optional<ProcessStatus> StatusOf(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/stat";
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  char text[512];
  const ssize_t got = read(fd, text, sizeof text - 1);
  close(fd);
  if (got <= 0) return std::nullopt;
  text[got] = '\0';
  // "pid (name) state ppid pgrp ...": the name may hold blanks and ')'.
  const char* after = std::strrchr(text, ')');
  ProcessStatus status;
  int parent = 0, group = 0;
  if (after == nullptr ||
      std::sscanf(after + 1, " %c %d %d", &status.state, &parent, &group) != 3) {
    return std::nullopt;
  }
  status.parent = parent;
  status.group = group;
  return status;
}

void ForEachProcess(const std::function<bool(pid_t, const ProcessStatus&)>& visit) {
  DIR* processes = opendir("/proc");
  if (processes == nullptr) return;
  while (const dirent* entry = readdir(processes)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    // Entries that are not whole positive numbers, such as "self", are skipped, and so are
    // processes that are gone before their stat is read.
    if (pid <= 0 || *end != '\0') continue;
    const std::optional<ProcessStatus> status = StatusOf(static_cast<pid_t>(pid));
    if (status && !visit(static_cast<pid_t>(pid), *status)) break;
  }
  closedir(processes);
}

bool GroupDescendsFrom(pid_t group, pid_t ancestor) {
  if (group <= 0 || ancestor <= 0) return false;
  bool any = false, all = true;
  ForEachProcess([&](pid_t pid, const ProcessStatus& status) {
    if (status.group != group) return true;
    any = true;
    // A chain of parents is short; the bound only guards against a loop that
    // reused ids could show mid-walk.
    pid_t at = pid;
    std::optional<ProcessStatus> step = status;
    // The walk ends at the ancestor, at a parent of 0 or 1, at a vanished process, or after 256
    // steps. A member that is the ancestor itself matches at once, and the first member that
    // misses ends the scan.
    for (int depth = 0; at != ancestor && step && step->parent > 1 && depth < 256; ++depth) {
      at = step->parent;
      step = StatusOf(at);
    }
    all = at == ancestor;
    return all;
  });
  return any && all;
}

std::vector<pid_t> GroupMembers(pid_t group) {
  std::vector<pid_t> members;
  ForEachProcess([&](pid_t pid, const ProcessStatus& status) {
    if (status.group == group) members.push_back(pid);
    return true;
  });
  return members;
}

ChildChange AwaitChildChange(pid_t child) {
  for (;;) {
    siginfo_t info{};
    // WNOWAIT leaves the report for TakeChildStop or WaitForChild to take later, and any error
    // other than EINTR counts as Ended.
    if (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WSTOPPED | WNOWAIT) == 0) {
      return info.si_code == CLD_STOPPED ? ChildChange::Stopped : ChildChange::Ended;
    }
    if (errno != EINTR) return ChildChange::Ended;
  }
}

bool TakeChildStop(pid_t child) {
  siginfo_t info{};
  while (waitid(P_PID, static_cast<id_t>(child), &info, WSTOPPED | WNOHANG) != 0) {
    if (errno != EINTR) return false;
  }
  // With WNOHANG and nothing to report, waitid succeeds without filling the zeroed info, so a zero
  // si_pid means no stop was taken.
  return info.si_pid == child;
}

}  // namespace zarv
