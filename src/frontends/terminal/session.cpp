#include "frontends/terminal/session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <thread>

#include "console/host_clock.h"
#include "frontends/common/boxes.h"
#include "frontends/common/cp437.h"
#include "frontends/common/spawn.h"
#include "frontends/common/timeout.h"
#include "frontends/terminal/render.h"

namespace zarv {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kToneSeconds = 0.45;

// The alternate screen and the title stack: taken on entry, given back on
// leaving. Terminals without a title stack ignore its sequences.
constexpr char kTake[] = "\x1b[22;0t\x1b[?1049h";
constexpr char kGiveBack[] = "\x1b[0m\x1b[?25h\x1b[?1049l\x1b[23;0t";
constexpr char kClear[] = "\x1b[0m\x1b[2J";
// Ends an escape sequence that a cut-short write left open.
constexpr char kCancel[] = "\x18";

// A terminal that takes nothing for this long is taken as frozen (a stalled
// ssh link): the rest of a write is dropped, so neither the game nor the
// signal loop waits on it, and a signal is still answered well within a second.
constexpr int kStallMilliseconds = 250;
// Keys decoded and waiting for the game before the keyboard is read again.
constexpr std::size_t kHeldKeys = 64;
constexpr std::size_t kReadBytes = 256;

// False when the terminal took nothing for `stallMilliseconds`.
bool WriteAll(int fd, const char* data, std::size_t size, int stallMilliseconds) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written > 0) {
      data += written;
      size -= static_cast<std::size_t>(written);
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd room{fd, POLLOUT, 0};
      const int ready = poll(&room, 1, stallMilliseconds);
      if (ready > 0 || (ready < 0 && errno == EINTR)) continue;
    }
    return false;
  }
  return true;
}

// The output again, in a file description of its own that does not block:
// the shell shares the original one, so its flags stay as they are.
int NonBlockingCopy(int fd) {
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  const int copy = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  return copy >= 0 ? copy : fd;
}

termios RawMode(termios mode) {
  mode.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
  mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  mode.c_cflag |= CS8;
  // No signal keys: Ctrl+C, Ctrl+Z and the like are the game's keys.
  mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  return mode;
}

std::string TitleSequence(const Text& title) {
  std::string out = "\x1b]2;";
  for (const char c : title) AppendUtf8(out, Cp437ToUnicode(static_cast<std::uint8_t>(c)));
  return out + "\x07";
}

// Joins words that must stay on one line; WrapWords breaks only at blanks.
constexpr char kJoin = '\x01';

Text Joined(Text text) {
  std::replace(text.begin(), text.end(), ' ', kJoin);
  return text;
}

// The hint, its longest tail that fits `width` joined, so that "Ctrl+C" and
// what it does stay together on narrow terminals too.
Text JoinedHint(std::size_t width) {
  const Text hint = "or press Ctrl+C to leave.";
  std::size_t from = 0;
  while (hint.size() - from > width) {
    const std::size_t blank = hint.find(' ', from);
    if (blank == Text::npos) break;
    from = blank + 1;
  }
  return hint.substr(0, from) + Joined(hint.substr(from));
}

// The screen's rows from the first to the last that shows a character, as
// plain text: left on the normal screen, it keeps what the game printed last
// (how to come back) above the shell's prompt. Every glyph maps to a visible
// character, so no control byte reaches the terminal.
std::string PlainRows(const Screen& screen) {
  const auto blank = [](const Cell& cell) { return cell.glyph == ' ' || cell.glyph == 0; };
  std::string out, gap;
  for (const auto& row : screen.cells) {
    const auto end = std::find_if_not(row.rbegin(), row.rend(), blank).base();
    if (end == row.begin()) {
      if (!out.empty()) gap += "\r\n";  // a blank row between two kept ones
      continue;
    }
    out += gap;
    gap.clear();
    for (auto cell = row.begin(); cell != end; ++cell) {
      AppendUtf8(out, Cp437ToUnicode(cell->glyph));
    }
    out += "\r\n";
  }
  return out;
}

// Sends `number` to the command interpreter's process group (an interactive
// shell makes one of its own), or to it alone when it stayed in the game's or
// joined one that is not all its own.
void SignalShell(pid_t shell, int number) {
  const pid_t group = getpgid(shell);
  const bool own = group > 0 && group != getpgrp() && GroupDescendsFrom(group, shell);
  kill(own ? -group : shell, number);
}

// Waits, `seconds` at most, until none of `processes` runs: a signal's stop
// comes some time after it is sent. Only these are watched, found once: the
// process table may be long, and the signal loop waits.
bool AwaitStopped(std::vector<pid_t> processes, double seconds) {
  const double until = SteadySeconds() + seconds;
  for (;;) {
    std::erase_if(processes, [](pid_t pid) {
      const std::optional<ProcessStatus> status = StatusOf(pid);
      return !status || status->state == 'T' || status->state == 't' || status->state == 'Z' ||
             status->state == 'X';
    });
    if (processes.empty()) return true;
    if (SteadySeconds() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool AwaitGroupStopped(pid_t group, double seconds) {
  return AwaitStopped(GroupMembers(group), seconds);
}

// Stops job `group` as a job-control shell does: SIGTSTP first, so that a
// full-screen program gives the terminal back and redraws when continued;
// SIGSTOP for one that will not stop.
void StopJob(pid_t group) {
  kill(-group, SIGTSTP);
  if (AwaitGroupStopped(group, 0.3)) return;
  kill(-group, SIGSTOP);
  AwaitGroupStopped(group, 0.5);
}

// The process groups between `shell` and the members of its job `job`:
// shells the shell started, which started the job. Top down, none of them
// the shell's own group or the job.
std::vector<pid_t> GroupsBetween(pid_t shell, pid_t job) {
  std::vector<pid_t> groups;
  const pid_t own = getpgid(shell);
  for (const pid_t member : GroupMembers(job)) {
    std::optional<ProcessStatus> step = StatusOf(member);
    for (int depth = 0; step && step->parent > 1 && step->parent != shell && depth < 256; ++depth) {
      step = StatusOf(step->parent);
      if (step && step->group != own && step->group != job &&
          std::find(groups.begin(), groups.end(), step->group) == groups.end()) {
        groups.insert(groups.begin(), step->group);
      }
    }
  }
  return groups;
}

// True when terminal `fd` is in the game's hands: its group is the
// terminal's foreground group, or `fd` is no controlling terminal (so no job
// control applies to it). Safe in a signal handler.
bool Foreground(int fd) {
  if (!isatty(fd)) return true;
  const pid_t front = tcgetpgrp(fd);
  return front < 0 || front == getpgrp();
}

// Makes `group` the foreground group of terminal `fd`, only while group `from`
// has it. The game never takes the terminal from the background: `from` is
// the game's own group, or a group that is gone (SIGTTOU blocked for that).
void GiveTerminal(int fd, pid_t group, pid_t from) {
  if (!isatty(fd) || group <= 0) return;
  sigset_t ttou, previous;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  pthread_sigmask(SIG_BLOCK, &ttou, &previous);
  if (tcgetpgrp(fd) == from) tcsetpgrp(fd, group);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

// True when process group `group` has a process in it.
bool GroupLives(pid_t group) { return group > 0 && (kill(-group, 0) == 0 || errno == EPERM); }

}  // namespace

std::string TooSmallNotice(TerminalSize size) {
  const int columns = std::max(size.columns, 1);
  const int rows = std::max(size.rows, 1);
  const auto width = static_cast<std::size_t>(columns > 24 ? columns - 2 : columns);
  const Text body = "The game needs a terminal of at least " + Joined("80 x 25") +
                    " characters; this one is " +
                    Joined(std::to_string(size.columns) + " x " + std::to_string(size.rows)) +
                    ". Enlarge it to go on,";
  std::vector<Text> lines = WrapWords(body + ' ' + JoinedHint(width), width);
  // Short of rows, the hint keeps its lines at the bottom and the start of
  // the text fills the rest.
  const std::vector<Text> hint = WrapWords(JoinedHint(width), width);
  const auto keep = static_cast<std::size_t>(rows);
  if (lines.size() > keep) {
    std::vector<Text> cut = WrapWords(body, width);
    cut.resize(keep > hint.size() ? keep - hint.size() : 0);
    cut.insert(cut.end(), hint.begin(), hint.end());
    if (cut.size() > keep) cut.erase(cut.begin(), cut.end() - static_cast<long>(keep));
    lines = cut;
  }
  std::string out = std::string(kClear) + "\x1b[?25l";
  const int top = (rows - static_cast<int>(lines.size())) / 2 + 1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::replace(lines[i].begin(), lines[i].end(), kJoin, ' ');
    const int column = (columns - static_cast<int>(lines[i].size())) / 2 + 1;
    out += "\x1b[" + std::to_string(top + static_cast<int>(i)) + ';' + std::to_string(column) +
           'H' + lines[i];
  }
  return out;
}

TerminalSession::TerminalSession(Ports ports) : ports_(std::move(ports)) {
  if (!ports_.sleep) {
    ports_.sleep = [](double seconds) {
      std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    };
  }
  if (pipe2(wake_, O_NONBLOCK | O_CLOEXEC) != 0) wake_[0] = wake_[1] = -1;
  if (ports_.size) size_ = ports_.size();
  haveSaved_ = isatty(ports_.input) && tcgetattr(ports_.input, &saved_) == 0;
  output_ = NonBlockingCopy(ports_.output);
}

TerminalSession::~TerminalSession() {
  Leave();
  for (const int fd : wake_)
    if (fd >= 0) close(fd);
  if (output_ != ports_.output) close(output_);
}

bool TerminalSession::Write(const std::string& bytes) {
  const std::string out = cut_ ? kCancel + bytes : bytes;
  if (WriteAll(output_, out.data(), out.size(), kStallMilliseconds)) {
    cut_ = false;
    return true;
  }
  cut_ = true;
  redrawAll_ = true;
  noticeUp_ = false;
  pending_ = true;
  // The game thread may sleep on the keyboard alone: it now watches for room.
  const char note = 'w';
  [[maybe_unused]] const ssize_t ignored = write(wake_[1], &note, 1);
  return false;
}

bool TerminalSession::ReadLocked(std::string& bytes) {
  int waiting = 0;
  if (ioctl(ports_.input, FIONREAD, &waiting) != 0) waiting = 0;
  // Nothing waiting after a poll said so: the end of the input, or another
  // thread took it (then the read would block, so it is not made).
  if (waiting == 0) {
    pollfd hangUp{ports_.input, POLLIN, 0};
    if (poll(&hangUp, 1, 0) <= 0 || !(hangUp.revents & (POLLHUP | POLLERR | POLLIN))) return true;
  }
  char chunk[kReadBytes];
  const ssize_t got = read(ports_.input, chunk, sizeof chunk);
  if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) return false;
  if (got > 0) bytes.append(chunk, static_cast<std::size_t>(got));
  return true;
}

void TerminalSession::Enter() {
  std::lock_guard lock(mutex_);
  EnterLocked();
}

void TerminalSession::Leave() {
  std::lock_guard lock(mutex_);
  LeaveLocked();
}

void TerminalSession::LeaveFromSignal() {
  if (!taken_.exchange(false)) return;
  // One try: a terminal that does not read must not hold up the exit. The
  // cancel ends a sequence the game thread may have been cut off in.
  if (WriteAll(output_, kCancel, sizeof kCancel - 1, 0)) {
    WriteAll(output_, kGiveBack, sizeof kGiveBack - 1, 0);
  }
  // From the background the mode is the foreground job's business, and
  // setting it would stop the process.
  if (haveSaved_ && Foreground(ports_.input)) {
    tcflush(ports_.input, TCIFLUSH);
    tcsetattr(ports_.input, TCSANOW, &saved_);
  }
}

void TerminalSession::EnterLocked() {
  if (haveSaved_) {
    const termios raw = RawMode(saved_);
    tcsetattr(ports_.input, TCSAFLUSH, &raw);
  }
  // Taken already (a continue without our own stop): the shell may have reset
  // the mode and the screen, but the title stays pushed once.
  std::string out = taken_.exchange(true) ? "\x1b[?1049h" : kTake;
  if (!title_.empty()) out += TitleSequence(title_);
  Write(out);
  redrawAll_ = true;
  noticeUp_ = false;
  DrawLocked();
}

void TerminalSession::LeaveLocked() {
  if (!taken_.exchange(false)) return;
  Write(kGiveBack);
  // From the background, reading or setting the mode would stop the process;
  // the group in the foreground has set its own.
  if (haveSaved_ && Foreground(ports_.input)) {
    // Keys typed for the game stay the game's: what waits is set aside, not
    // left for the shell; the mode is set at once, since waiting for the
    // output to drain would hang on a terminal that stopped reading.
    std::size_t before = 0;
    do {
      before = setAside_.size();
    } while (ReadLocked(setAside_) && setAside_.size() > before &&
             setAside_.size() < kReadBytes * kHeldKeys);
    tcflush(ports_.input, TCIFLUSH);
    tcsetattr(ports_.input, TCSANOW, &saved_);
  }
}

void TerminalSession::DrawLocked() {
  pending_ = false;
  lastFlush_ = SteadySeconds();
  if (!taken_ || suspended_) {
    redrawAll_ = true;  // drawn in full once the terminal is ours again
    return;
  }
  if (!size_.Enough()) {
    if (!noticeUp_ && !Write(TooSmallNotice(size_))) return;
    noticeUp_ = true;  // it stands until the size changes
    redrawAll_ = true;
    return;
  }
  Screen next = latest_;
  if (box_) DrawErrorBox(next, box_->code, box_->message, box_->step);
  std::string out = RenderTerminal(redrawAll_ ? nullptr : &shown_, next);
  if (redrawAll_) out = kClear + out;
  if (!Write(out)) return;
  shown_ = next;
  redrawAll_ = false;
  noticeUp_ = false;
}

void TerminalSession::FlushLocked() {
  if (pending_) DrawLocked();
}

void TerminalSession::Resized() {
  std::lock_guard lock(mutex_);
  if (ports_.size) size_ = ports_.size();
  redrawAll_ = true;
  noticeUp_ = false;  // a notice for the old size is no longer right
  DrawLocked();
}

void TerminalSession::Suspend() {
  std::lock_guard lock(mutex_);
  suspended_ = true;
  if (handedOver_) {
    // The shell stops with the game, or it would read the terminal behind the
    // back of the job-control shell that now has it; so does the job it runs
    // in the foreground, after it, so that the shell never sees that job stop.
    // A second stop before the continue finds them stopped already.
    if (const pid_t shell = shell_; shell > 0 && !stilled_) {
      held_ = stilled_ = true;
      job_ = -1;
      SignalShell(shell, SIGSTOP);
      AwaitStopped({shell}, 0.5);
      const pid_t front = ShellFrontLocked();
      if (front > 0 && front != getpgid(shell)) {
        // A shell started in the shell, which started the job, stops first:
        // left running, it would see its job stop and read the terminal.
        between_ = GroupsBetween(shell, front);
        for (const pid_t group : between_) {
          kill(-group, SIGSTOP);
          AwaitGroupStopped(group, 0.5);
        }
        StopJob(front);
        job_ = front;
      }
      // Their mode, to give back with the terminal: the player's shell sets
      // its own meanwhile. Not when another group had the terminal already.
      haveJobMode_ =
          (front > 0 || Foreground(ports_.input)) && tcgetattr(ports_.input, &jobMode_) == 0;
    }
    return;
  }
  LeaveLocked();
}

bool TerminalSession::Resume(bool mayStop) {
  std::lock_guard lock(mutex_);
  // A stop that did not happen, with nothing stopped for it: all stays as is.
  if (!mayStop && !suspended_ && !held_) return true;
  const bool front = Foreground(ports_.input);
  // Another group than the game's, its shell's or their job's has the
  // terminal: a continue in the background.
  if (!front && mayStop && !stop_ && !(handedOver_ && ShellFrontLocked() > 0)) return false;
  // A stop that came just before the shell started is over too: the game
  // takes the terminal back once the shell ends.
  suspended_ = false;
  if (ports_.size) size_ = ports_.size();
  const bool take = (front || !mayStop) && !stop_;
  if (handedOver_) {
    if (held_) {
      ContinueShellLocked(front && !stop_);
    } else if (const pid_t shell = shell_; shell > 0 && front && !stop_) {
      // Stopped in a way the game cannot see (SIGSTOP), then brought back
      // with the terminal: the terminal is the shell's.
      const pid_t group = getpgid(shell);
      if (group > 0 && GroupDescendsFrom(group, shell)) {
        GiveTerminal(ports_.input, group, getpgrp());
      }
    }
    mayStart_.notify_all();
    return true;
  }
  if (take) EnterLocked();
  return true;
}

pid_t TerminalSession::ShellFrontLocked() const {
  const pid_t shell = shell_;
  const pid_t front = isatty(ports_.input) ? tcgetpgrp(ports_.input) : -1;
  // The group the shell leads is its own, whoever else has joined it.
  const bool shells = front == shell || GroupDescendsFrom(front, shell);
  return shell > 0 && front > 0 && front != getpgrp() && shells ? front : -1;
}

void TerminalSession::ContinueShellLocked(bool giveTerminal) {
  if (const pid_t shell = shell_; shell > 0) {
    // The job the shell ran in the foreground gets the terminal back and goes
    // on before the shell, which so finds it running. A group id can be
    // reused: the job is the one remembered only while it is the shell's.
    const bool job = job_ > 0 && GroupDescendsFrom(job_, shell);
    const pid_t group = job ? job_ : getpgid(shell);
    if (giveTerminal) {
      if (haveJobMode_) tcsetattr(ports_.input, TCSANOW, &jobMode_);
      GiveTerminal(ports_.input, group, getpgrp());
    }
    if (job) kill(-job_, SIGCONT);
    for (auto shellBetween = between_.rbegin(); shellBetween != between_.rend(); ++shellBetween) {
      if (GroupDescendsFrom(*shellBetween, shell)) kill(-*shellBetween, SIGCONT);
    }
    SignalShell(shell, SIGCONT);
  }
  held_ = stilled_ = haveJobMode_ = false;
  job_ = -1;
  between_.clear();
}

void TerminalSession::Stop() {
  stop_ = true;
  const char note = 's';
  [[maybe_unused]] const ssize_t ignored = write(wake_[1], &note, 1);
  std::lock_guard lock(mutex_);
  if (const pid_t shell = shell_; shell > 0) {
    // Whoever has the terminal keeps it; a shell leaving hands it to the game,
    // which gives it back to a group that is not the game's nor the shell's.
    const pid_t front = isatty(ports_.input) ? tcgetpgrp(ports_.input) : -1;
    const pid_t ours = ShellFrontLocked();
    if (front > 0 && front != getpgrp() && ours < 0 && giveBackTo_ < 0) giveBackTo_ = front;
    // The job in the foreground is hung up too, as a terminal's hang-up does:
    // not every shell passes its own on. First, while it is still the
    // shell's: once the shell is gone, its children are no longer known as
    // its own.
    const pid_t job = held_ && job_ > 0 ? job_ : ours;
    if (job > 0 && job != getpgid(shell) && GroupDescendsFrom(job, shell)) {
      const std::vector<pid_t> between = held_ ? between_ : GroupsBetween(shell, job);
      kill(-job, SIGHUP);
      for (auto group = between.rbegin(); group != between.rend(); ++group) {
        if (GroupDescendsFrom(*group, shell)) kill(-*group, SIGHUP);
      }
    }
    kill(shell, SIGHUP);
  }
  // Hung up, a shell held stopped is continued too, to take the hang-up, and
  // so is its job; neither is held again.
  if (held_) ContinueShellLocked(false);
  mayStart_.notify_all();
}

LocalTime TerminalSession::Now() { return LocalNow(); }

double TerminalSession::Monotonic() { return SteadySeconds(); }

void TerminalSession::ReadInput(int milliseconds) {
  bool tooSmall = false, owed = false, aside = false;
  {
    std::lock_guard lock(mutex_);
    tooSmall = !size_.Enough();
    owed = cut_ && taken_ && !suspended_;
    aside = !setAside_.empty();
  }
  if (aside) milliseconds = 0;
  // Behind the notice every key is read, to be discarded.
  const bool room = tooSmall || decoder_.Ready() < kHeldKeys;
  pollfd fds[3] = {{room ? ports_.input : -1, POLLIN, 0},
                   {wake_[0], POLLIN, 0},
                   {owed ? output_ : -1, POLLOUT, 0}};
  if (poll(fds, 3, milliseconds) < 0) return;
  if (fds[1].revents & POLLIN) {
    char drain[64];
    while (read(wake_[0], drain, sizeof drain) > 0) {
    }
  }
  const bool fresh = (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
  std::string bytes;
  {
    std::lock_guard lock(mutex_);
    if (fds[2].revents & (POLLOUT | POLLERR)) FlushLocked();
    tooSmall = !size_.Enough();
    bytes = std::move(setAside_);
    setAside_.clear();
    if (fresh && !ReadLocked(bytes)) stop_ = true;  // the terminal hung up
  }
  if (bytes.empty()) return;
  if (!tooSmall) {
    decoder_.Feed(bytes, SteadySeconds());
    return;
  }
  // Behind the notice keys do nothing, but one leaves the game. Keys typed
  // before it stay; an Esc waiting for its sequence goes with what followed.
  decoder_.DropUnfinished();
  if (bytes.find(kLeaveKey) != std::string::npos) stop_ = true;
}

std::optional<Input> TerminalSession::NextInput() {
  if (!stop_ && decoder_.Ready() == 0) ReadInput(0);
  if (stop_) return Input{Input::Kind::Stop, {}};
  if (std::optional<Text> key = decoder_.Next(SteadySeconds())) {
    return Input{Input::Kind::Key, std::move(*key)};
  }
  return std::nullopt;
}

void TerminalSession::Wait(double seconds, bool keyWanted) {
  {
    std::lock_guard lock(mutex_);
    // A picture cut short is drawn once the terminal has room, which the wait
    // below watches for; trying again now would stall on it each time.
    if (!cut_) FlushLocked();
  }
  if (stop_) return;
  if (keyWanted && decoder_.Ready() > 0) return;
  if (const std::optional<double> deadline = decoder_.Deadline()) {
    seconds = std::fmin(seconds, *deadline - SteadySeconds());
  }
  ReadInput(PollMilliseconds(seconds));
}

void TerminalSession::Show(const Screen& screen) {
  std::lock_guard lock(mutex_);
  latest_ = screen;
  pending_ = true;
  if (SteadySeconds() - lastFlush_ >= kFrameSeconds) DrawLocked();
}

void TerminalSession::SetTitle(const Text& title) {
  std::lock_guard lock(mutex_);
  title_ = title;
  if (taken_ && !suspended_) Write(TitleSequence(title_));
}

bool TerminalSession::AskToContinue(int code, const Text& message, const Text& step) {
  // Only a key typed while the box shows answers it, not one typed ahead.
  ReadInput(0);
  decoder_.Clear();
  {
    std::lock_guard lock(mutex_);
    box_ = Box{code, message, step};
    DrawLocked();
  }
  std::optional<bool> answer;
  while (!answer && !stop_) {
    while (std::optional<Text> key = decoder_.Next(SteadySeconds())) {
      answer = ErrorBoxAnswer(*key);
      if (answer) break;
    }
    if (answer || stop_) break;
    const std::optional<double> deadline = decoder_.Deadline();
    ReadInput(deadline ? PollMilliseconds(*deadline - SteadySeconds()) : -1);
  }
  std::lock_guard lock(mutex_);
  box_.reset();
  DrawLocked();
  return answer.value_or(false);
}

void TerminalSession::Tone() {
  {
    std::lock_guard lock(mutex_);
    FlushLocked();
    if (taken_ && !suspended_) Write("\a");
  }
  ports_.sleep(kToneSeconds);
}

void TerminalSession::Shell() {
  const std::string shell = UserShell();
  pid_t child = -1;
  {
    std::unique_lock lock(mutex_);
    FlushLocked();
    // Only a screen the player sees is copied, and none when the game is
    // ending: no shell would follow it.
    const bool shown = taken_ && !stop_;
    LeaveLocked();
    if (shown) Write(PlainRows(latest_));
    handedOver_ = true;
    // A stop of the game that came first is waited out: the shell would run
    // while the game is stopped. Started under the lock, so that a later stop
    // or end finds it.
    mayStart_.wait(lock, [&] { return !suspended_ || stop_; });
    if (!stop_) child = Spawn(shell, {shell});
    shell_ = child;
  }
  if (child > 0) AwaitShell(child);
  std::unique_lock lock(mutex_);
  if (isatty(ports_.input)) {
    const pid_t front = tcgetpgrp(ports_.input);
    if (front == getpgrp() && GroupLives(giveBackTo_)) {
      // Ended without the terminal, the game got it from the leaving shell.
      GiveTerminal(ports_.input, giveBackTo_, front);
    } else if (front > 0 && front != getpgrp() && (front == child || !GroupLives(front))) {
      // The shell kept its own group in front, or one that is gone.
      GiveTerminal(ports_.input, getpgrp(), front);
    }
  }
  giveBackTo_ = -1;
  handedOver_ = false;
  // A resize meanwhile was signalled to the shell, not to the game.
  if (ports_.size) size_ = ports_.size();
  if (suspended_ || stop_) return;
  if (Foreground(ports_.input) || !ports_.stop) {
    EnterLocked();
    return;
  }
  // Another group has the terminal: the game stops until it is given back.
  suspended_ = true;
  lock.unlock();
  ports_.stop();
}

// Who stopped the shell is decided under the mutex: Suspend marks it held as
// it stops it, and Resume continues it as it clears the mark. A stop is peeked
// at, then taken under the mutex without waiting: one that a continue made
// stale is gone by then, and one taken while the shell is not held is its own.
void TerminalSession::AwaitShell(pid_t child) {
  while (AwaitChildChange(child) == ChildChange::Stopped) {
    // With no job-control shell above the game, nothing could continue it.
    const bool goOn = !ports_.stop || (ports_.orphaned && ports_.orphaned());
    std::unique_lock lock(mutex_);
    if (!TakeChildStop(child) || held_) continue;
    // A game that is ending neither stops nor leaves the shell stopped; the
    // shell keeps the terminal it has (taking it from the background would
    // stop the game).
    if (goOn || stop_) {
      ContinueShellLocked(!stop_);
      continue;
    }
    // The game stops with it, so the player's own shell gets its prompt; the
    // continue that brings the game back brings the shell back.
    held_ = true;
    lock.unlock();
    ports_.stop();
  }
  std::lock_guard lock(mutex_);
  WaitForChild(child);
  shell_ = -1;
  held_ = false;
  job_ = -1;
  between_.clear();
}

}  // namespace zarv
