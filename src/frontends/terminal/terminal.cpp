// The terminal front end's shell: the process's signals, turned into the
// session's steps by one loop on the main thread.
#include "frontends/terminal/terminal.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <thread>

#include "frontends/common/spawn.h"
#include "frontends/terminal/session.h"

namespace zarv {
namespace {

// Set while the terminal is ours, for the crash handlers.
TerminalSession* gSession = nullptr;

void LeaveForCrash() {
  if (gSession != nullptr) gSession->LeaveFromSignal();
}

void OnCrash(int number) {
  LeaveForCrash();
  raise(number);  // SA_RESETHAND made the default action current
}

void InstallCrashHandlers() {
  struct sigaction action {};
  action.sa_handler = OnCrash;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int number : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(number, &action, nullptr);
  std::atexit(LeaveForCrash);
  std::set_terminate([] {
    LeaveForCrash();
    std::abort();
  });
}

// The signals the main thread waits for; blocked in every thread. SIGUSR1
// says the game is over.
sigset_t WaitedSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH, SIGTSTP, SIGCONT, SIGUSR1})
    sigaddset(&set, number);
  return set;
}

TerminalSize SizeOf(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0) return {};
  return {size.ws_col, size.ws_row};
}

// Stops the process as SIGTSTP does by default; true once it continued, false
// when the stop was discarded after all.
bool StopProcess() {
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  // A second stop that came while the first was handled is the same stop:
  // left pending, it would stop the process again once continued.
  const timespec now{0, 0};
  while (sigtimedwait(&stop, nullptr, &now) == SIGTSTP) {
  }
  pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);  // the main thread takes it, and the whole process stops
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  // Whoever continued the process sent SIGCONT, which waits blocked.
  sigset_t pending;
  sigemptyset(&pending);
  return sigpending(&pending) == 0 && sigismember(&pending, SIGCONT) == 1;
}

// Ends the process the way signal `number` would.
[[noreturn]] void DieOf(int number) {
  std::signal(number, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, number);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  raise(number);
  _exit(128 + number);
}

}  // namespace

bool ProcessGroupOrphaned() {
  const pid_t group = getpgrp();
  const pid_t session = getsid(0);
  if (access("/proc/self", F_OK) != 0) return false;  // unknown: the stop is tried
  bool orphaned = true;
  ForEachProcess([&](pid_t, const ProcessStatus& member) {
    if (member.group != group) return true;
    const pid_t parentGroup = getpgid(member.parent);
    // A job-control shell that can continue us.
    if (parentGroup >= 0 && parentGroup != group && getsid(member.parent) == session) {
      orphaned = false;
    }
    return orphaned;
  });
  return orphaned;
}

bool TerminalAvailable() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

bool TerminalAddressable() {
  const char* term = std::getenv("TERM");
  return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

int RunTerminal(const std::function<void()>& game) {
  if (!TerminalAddressable()) {
    std::fprintf(stderr,
                 "ZARV32: this terminal cannot place its cursor (TERM is dumb or unset); "
                 "start the game in a full-screen terminal\n");
    return 2;
  }
  const sigset_t waited = WaitedSignals();
  pthread_sigmask(SIG_BLOCK, &waited, nullptr);

  // The session stops the process through this loop, as a SIGTSTP would.
  TerminalSession session({STDIN_FILENO,
                           STDOUT_FILENO,
                           [] { return SizeOf(STDOUT_FILENO); },
                           ProcessGroupOrphaned,
                           [] { kill(getpid(), SIGTSTP); },
                           {}});
  gSession = &session;
  InstallCrashHandlers();
  session.Enter();

  std::thread gameThread([&] {
    RunGame(session, game);
    kill(getpid(), SIGUSR1);
  });

  int ending = 0;  // the signal that ends the program, once the game is over
  for (;;) {
    int number = 0;
    if (ending != 0) {
      // The game ends at its next check; one stuck outside the console does
      // not keep the process alive.
      const timespec limit{1, 0};
      number = sigtimedwait(&waited, nullptr, &limit);
      if (number < 0) {
        if (errno == EINTR) continue;
        session.LeaveFromSignal();
        DieOf(ending);
      }
    } else if (sigwait(&waited, &number) != 0) {
      continue;
    }
    switch (number) {
      case SIGUSR1:
        break;
      case SIGWINCH:
        session.Resized();
        continue;
      case SIGTSTP:
        // The kernel discards a stop of an orphaned group (started by a
        // service manager or `sh -c`): then the terminal stays taken, and a
        // shell held for the stop goes on.
        // A game that is ending does not stop either: it would end only once
        // continued.
        if (ending != 0 || ProcessGroupOrphaned()) {
          session.Resume(false);
          continue;
        }
        session.Suspend();
        if (!StopProcess()) session.Resume(false);
        continue;
      case SIGCONT:
        // Continued in the background: the game stops again, as job control
        // has it, but only after the signals already waiting (an end among
        // them, as `kill %1` sends it) have been taken.
        if (!session.Resume()) kill(getpid(), SIGTSTP);
        continue;
      default:
        // Keyboard signals while the shell runs are the shell's business.
        if ((number == SIGINT || number == SIGQUIT) && session.HandedOver()) continue;
        if (ending == 0) ending = number;
        session.Stop();
        continue;
    }
    break;
  }
  gameThread.join();
  session.Leave();
  gSession = nullptr;
  if (ending != 0) DieOf(ending);
  return 0;
}

}  // namespace zarv
