// The processes of the terminal job-control test, each a role of this one
// program, in a session of their own on a pseudo terminal:
//   session SLAVE  makes SLAVE its controlling terminal, starts the player's
//                  shell and reaps every process of the session to the last;
//   (forked)       the player's job-control shell: starts the game in the
//                  foreground, takes the terminal back when it stops, and
//                  obeys the test's commands on file descriptor 3;
//   game           the game in the terminal front end: it opens its shell,
//                  then plays until "q";
//   (no argument)  the game's shell ($SHELL), a job-control shell that reads
//                  commands from the terminal.
// Each writes its process id to a file named after it in $ZARV_JOB_DIR.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/console.h"
#include "frontends/terminal/terminal.h"

namespace {

constexpr int kCommands = 3;  // the test's commands to the player's shell

void WritePid(const char* name, pid_t pid) {
  const std::string path = std::string(std::getenv("ZARV_JOB_DIR")) + '/' + name;
  const std::string text = std::to_string(pid) + '\n';
  // Renamed into place, so the test never reads half a number.
  const int fd = open((path + ".new").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(90);
  close(fd);
  rename((path + ".new").c_str(), path.c_str());
}

void Say(const std::string& text) {
  [[maybe_unused]] const ssize_t ignored = write(STDOUT_FILENO, text.data(), text.size());
}

// One line from the terminal, without its end; false at its end or when it
// cannot be read (from the background, say). Read in pieces until its end,
// for a terminal in non-canonical mode.
bool ReadLine(std::string& line) {
  line.clear();
  while (line.empty() || (line.back() != '\n' && line.back() != '\r')) {
    // Waited for in poll: a thread-sanitizer runtime holds a caught signal
    // back during a read, but runs its handler during a poll.
    pollfd input{STDIN_FILENO, POLLIN, 0};
    while (poll(&input, 1, -1) < 0 && errno == EINTR) {
    }
    char bytes[256];
    ssize_t got;
    while ((got = read(STDIN_FILENO, bytes, sizeof bytes)) < 0 && errno == EINTR) {
    }
    if (got <= 0) return false;
    line.append(bytes, static_cast<std::size_t>(got));
  }
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return true;
}

// An interactive shell ignores the job-control signals; what it starts gets
// them back.
void JobSignals(void (*action)(int)) {
  for (const int number : {SIGTSTP, SIGTTIN, SIGTTOU}) signal(number, action);
}

// A child that ends with the process that forked it, so that none is left
// behind when that one is killed.
void EndWithParent(pid_t parent) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(0);
}

char gStopMark[512];  // the file a full-screen job creates when it gets SIGTSTP

// As a full-screen program does, the job takes note of the stop (here: a
// file), then stops.
void OnJobStop(int) {
  const int fd = open(gStopMark, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) {
    [[maybe_unused]] const ssize_t ignored = write(fd, "1\n", 2);
    close(fd);
  }
  kill(getpid(), SIGSTOP);
}

// Starts a job in a process group of its own in the foreground, as the
// shells do (both sides, whichever runs first); it echoes what it reads
// until "exit". A `screen` job acts as a full-screen program: a terminal mode
// of its own (non-canonical, no echo; the old one back at "exit") and
// SIGTSTP caught. Waits until it ends or stops, then takes the terminal back.
void RunJob(bool screen) {
  const pid_t job = fork();
  if (job == 0) {
    setpgid(0, 0);
    tcsetpgrp(STDIN_FILENO, getpid());
    JobSignals(SIG_DFL);
    // As a real job, it outlives its shell (the session reaps it, the test
    // ends it) and a hang-up ends it: the shell's own handler is not the job's.
    signal(SIGHUP, SIG_DFL);
    termios before{};
    tcgetattr(STDIN_FILENO, &before);
    if (screen) {
      termios own = before;
      own.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
      own.c_cc[VMIN] = 1;
      own.c_cc[VTIME] = 0;
      tcsetattr(STDIN_FILENO, TCSANOW, &own);
      const std::string mark = std::string(std::getenv("ZARV_JOB_DIR")) + "/job-tstp";
      std::strncpy(gStopMark, mark.c_str(), sizeof gStopMark - 1);
      struct sigaction action {};
      action.sa_handler = OnJobStop;
      action.sa_flags = SA_RESTART;
      sigemptyset(&action.sa_mask);
      sigaction(SIGTSTP, &action, nullptr);
    }
    WritePid("job", getpid());
    std::string line;
    while (ReadLine(line) && line != "exit") Say("job-read: " + line + "\r\n");
    if (screen) tcsetattr(STDIN_FILENO, TCSANOW, &before);
    _exit(0);
  }
  setpgid(job, job);
  tcsetpgrp(STDIN_FILENO, job);
  int status = 0;
  while (waitpid(job, &status, WUNTRACED) < 0 && errno == EINTR) {
  }
  tcsetpgrp(STDIN_FILENO, getpgrp());
  if (WIFSTOPPED(status)) Say("job stopped\r\n");
}

pid_t gFirstGroup = -1;  // the group the game's shell started in

// As real shells do when they end, the terminal goes back to the group the
// shell started in, even from the background.
void GiveBackTerminal() {
  sigset_t ttou, previous;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &previous);
  tcsetpgrp(STDIN_FILENO, gFirstGroup);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

// Hung up, the shell ends without passing the hang-up on to its job, as
// some shells do.
void OnHangUp(int) {
  GiveBackTerminal();
  _exit(0);
}

// The game's shell: a group of its own that holds the terminal, a second
// member in it (as a command substitution is), and commands from the
// terminal: "job", "job screen", "suspend" (stops its own group, as the
// builtin does) and "exit", which gives the terminal back to the group it
// started in, as a hang-up does.
int GamesShell() {
  gFirstGroup = getpgrp();
  JobSignals(SIG_IGN);
  signal(SIGHUP, OnHangUp);
  setpgid(0, 0);
  tcsetpgrp(STDIN_FILENO, getpid());
  const pid_t shell = getpid();
  const pid_t helper = fork();
  if (helper == 0) {
    EndWithParent(shell);
    for (;;) pause();
  }
  WritePid("helper", helper);
  WritePid("shell", shell);
  std::string line;
  for (;;) {
    Say("stand-in$ ");
    if (!ReadLine(line) || line == "exit") break;
    if (line == "job" || line == "job screen") RunJob(line == "job screen");
    if (line == "suspend") kill(0, SIGSTOP);
  }
  signal(SIGHUP, SIG_IGN);
  GiveBackTerminal();
  kill(helper, SIGKILL);
  waitpid(helper, nullptr, 0);
  return 0;
}

int Game() {
  WritePid("game", getpid());
  return zarv::RunTerminal([] {
    zarv::PrintText("GAME");
    zarv::OpenShell();
    while (zarv::PollKey() != "q") {
    }
  });
}

// The player's shell, in the session's first group: the test's 'f' brings the
// game back to the foreground ("fg"), its 'o' takes this shell out of the
// session, which orphans the game's group. When the game stops, it takes the
// terminal and sets its own mode, as real shells do. Ends with the game's
// status, after noting who had the terminal's foreground when the game ended
// ("ended-front").
int PlayersShell() {
  JobSignals(SIG_IGN);
  termios own{};
  tcgetattr(STDIN_FILENO, &own);
  const pid_t game = fork();
  if (game == 0) {
    setpgid(0, 0);
    tcsetpgrp(STDIN_FILENO, getpid());
    JobSignals(SIG_DFL);
    execl("/proc/self/exe", "zarv_job_control_tool", "game", nullptr);
    _exit(127);
  }
  setpgid(game, game);
  tcsetpgrp(STDIN_FILENO, game);
  bool commands = true;
  for (;;) {
    pollfd command{commands ? kCommands : -1, POLLIN, 0};
    if (poll(&command, 1, 10) > 0) {
      char what = 0;
      if (read(kCommands, &what, 1) != 1) commands = false;
      if (what == 'f') {
        tcsetpgrp(STDIN_FILENO, game);
        kill(-game, SIGCONT);
      }
      if (what == 'o') setsid();
    }
    int status = 0;
    const pid_t changed = waitpid(game, &status, WNOHANG | WUNTRACED);
    if (changed == game && WIFSTOPPED(status)) {
      tcsetpgrp(STDIN_FILENO, getpgrp());
      tcsetattr(STDIN_FILENO, TCSANOW, &own);
    }
    if (changed == game && !WIFSTOPPED(status)) WritePid("ended-front", tcgetpgrp(STDIN_FILENO));
    if (changed == game && WIFEXITED(status)) return WEXITSTATUS(status);
    if (changed == game && WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  }
}

int Session(const char* slave) {
  // The first terminal a session leader opens becomes its controlling one.
  if (setsid() < 0) return 91;
  const int terminal = open(slave, O_RDWR);
  if (terminal < 0) return 92;
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(terminal, fd);
  if (terminal > STDERR_FILENO) close(terminal);
  fcntl(kCommands, F_SETFD, FD_CLOEXEC);  // the player's shell's alone
  // Orphans of the session come here, so every one is reaped.
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  const pid_t players = fork();
  if (players == 0) _exit(PlayersShell());
  int result = 93;
  for (;;) {
    int status = 0;
    const pid_t ended = wait(&status);
    if (ended < 0 && errno == EINTR) continue;
    if (ended < 0) break;
    if (ended == players) result = WIFEXITED(status) ? WEXITSTATUS(status) : 94;
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 1) return GamesShell();
  if (argc == 2 && std::strcmp(argv[1], "game") == 0) return Game();
  if (argc == 3 && std::strcmp(argv[1], "session") == 0) return Session(argv[2]);
  return 2;
}
