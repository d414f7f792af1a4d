// The terminal front end without its signal loop: the FrontEnd the game thread
// talks to, fed by a file descriptor for keys and one for output, and the
// steps the signal loop (or a test) calls from another thread. Every write to
// the terminal happens under one lock, so a redraw from the signal loop never
// interleaves with one from the game.
#pragma once

#include <termios.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "console/frontend.h"
#include "console/screen.h"
#include "frontends/terminal/keys.h"

namespace zarv {

struct TerminalSize {
  int columns = kColumns;
  int rows = kRows;
  bool Enough() const { return columns >= kColumns && rows >= kRows; }
};

// What a terminal smaller than the screen shows instead of it: the notice,
// wrapped at word boundaries and centred, with the cursor hidden.
std::string TooSmallNotice(TerminalSize size);

// The key that leaves the game from the too-small notice.
inline constexpr char kLeaveKey = 3;  // Ctrl+C

class TerminalSession final : public FrontEnd {
 public:
  struct Ports {
    int input = 0;   // the keyboard; raw mode is set on it when it is a terminal
    int output = 1;  // where the escape codes go
    std::function<TerminalSize()> size;
    // True when nothing could continue a stop of the process (no job-control
    // shell above it); unset: false.
    std::function<bool()> orphaned;
    // Stops the process as SIGTSTP does: Suspend, the stop, and Resume once
    // it is continued. Unset: the process is never stopped.
    std::function<void()> stop;
    // Holds the game thread for `seconds`, as the tone does. Unset: it sleeps.
    std::function<void(double seconds)> sleep;
  };

  explicit TerminalSession(Ports ports);
  ~TerminalSession() override;
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Takes the terminal: raw mode, the title pushed, the alternate screen, a
  // full redraw.
  void Enter();
  // Gives it back: colours reset, cursor shown, normal screen, the title
  // popped, the saved mode. Nothing when it is not taken.
  void Leave();
  // The same with only write and tcsetattr, for signal handlers.
  void LeaveFromSignal();

  // ---- The signal loop's steps (any thread) ------------------------------
  // The terminal's size changed: redraw everything.
  void Resized();
  // Before the process stops: the terminal goes back to the shell. A running
  // command interpreter stops with the game, and so does the job it runs in
  // the foreground; the terminal's mode is kept for their return.
  void Suspend();
  // After it continues, or after a stop that did not happen (`mayStop`
  // false; nothing then when nothing was stopped for it): taken again and
  // redrawn, the error box included. A command
  // interpreter held stopped gets the terminal and goes on instead. Continued
  // in the background (another group has the terminal), it takes and
  // continues nothing: with `mayStop` it returns false, and the process is to
  // stop again.
  bool Resume(bool mayStop = true);
  // Ends the run at the game's next check; a running command interpreter is
  // hung up, with its foreground job, so the game gets back to a check. The
  // terminal stays with the group that has it.
  void Stop();
  // True while the command interpreter has the terminal.
  bool HandedOver() const { return handedOver_; }

  // ---- FrontEnd (game thread) ---------------------------------------------
  LocalTime Now() override;
  double Monotonic() override;
  std::optional<Input> NextInput() override;
  bool StopRequested() override { return stop_; }
  void Wait(double seconds, bool keyWanted) override;
  void Show(const Screen& screen) override;
  void SetTitle(const Text& title) override;
  bool AskToContinue(int code, const Text& message, const Text& step) override;
  void Tone() override;
  void Shell() override;

 private:
  struct Box {
    int code;
    Text message, step;
  };

  // Polls the keyboard and the wake pipe for up to `milliseconds` (-1: no
  // limit) and takes in what came. The keyboard is read only while few keys
  // wait here, so the rest wait in the terminal's own buffer.
  void ReadInput(int milliseconds);
  // The rest need `mutex_`.
  // Writes what the terminal takes; false when it took nothing for a while
  // and the rest was dropped (a full redraw then follows).
  bool Write(const std::string& bytes);
  // Appends what the keyboard has now, without blocking; false when it hung up.
  bool ReadLocked(std::string& bytes);
  void EnterLocked();
  void LeaveLocked();
  void DrawLocked();
  void FlushLocked();
  // Waits until the command interpreter `child` has ended, answering its stops.
  void AwaitShell(pid_t child);
  // Continues the held command interpreter and its job, giving them the
  // terminal, in the mode they had, first when `giveTerminal`.
  void ContinueShellLocked(bool giveTerminal);
  // The terminal's foreground group when it is the command interpreter's or
  // a job of it; else -1.
  pid_t ShellFrontLocked() const;

  Ports ports_;
  int output_ = -1;  // the output opened again without blocking, or ports_.output
  int wake_[2] = {-1, -1};
  KeyDecoder decoder_;  // game thread only
  std::atomic<bool> stop_{false};

  termios saved_{};
  bool haveSaved_ = false;
  std::atomic<bool> taken_{false};
  std::atomic<bool> handedOver_{false};
  std::atomic<pid_t> shell_{-1};

  std::mutex mutex_;
  TerminalSize size_;
  bool suspended_ = false;
  bool held_ = false;           // the command interpreter is stopped until the game goes on
  bool stilled_ = false;        // Suspend has stopped it and its job, and kept the mode
  pid_t job_ = -1;              // the group of the job it ran in the foreground, stopped with it
  std::vector<pid_t> between_;  // the groups of the shells between, stopped too
  termios jobMode_{};           // the terminal's mode when they stopped
  bool haveJobMode_ = false;
  // The group that had the terminal when the game ended without it; the
  // command interpreter, leaving, may hand the terminal to the game.
  pid_t giveBackTo_ = -1;
  std::condition_variable mayStart_;  // no stop of the game holds the interpreter's start
  Screen latest_;
  Screen shown_;
  std::optional<Box> box_;
  Text title_;
  bool pending_ = true;
  bool redrawAll_ = true;
  bool noticeUp_ = false;  // the too-small notice is what the terminal shows
  bool cut_ = false;       // a write was cut short: the terminal's picture is unknown
  std::string setAside_;   // keys read while giving the terminal back, not yet decoded
  double lastFlush_ = 0;
};

}  // namespace zarv
