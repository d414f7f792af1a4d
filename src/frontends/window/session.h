// The window front end without freeglut: the FrontEnd the game thread talks
// to, the hand-over to the main thread that owns the window, and the main
// thread's picture of it. The freeglut shell feeds it keyboard callbacks and
// draws its frames; a test feeds it keys directly and reads the frames.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "console/frontend.h"
#include "console/screen.h"
#include "frontends/common/font.h"
#include "frontends/window/render.h"

namespace zarv {

class WindowSession final : public FrontEnd {
 public:
  struct Hooks {
    // Wakes the main thread: the picture, the title or the game's state
    // changed. Called at most once until the main thread takes what changed.
    std::function<void()> wake;
    // The alert tone; returns when it is over.
    std::function<void()> tone;
  };

  explicit WindowSession(Hooks hooks);
  ~WindowSession() override;
  WindowSession(const WindowSession&) = delete;
  WindowSession& operator=(const WindowSession&) = delete;

  // ---- Main thread ----------------------------------------------------------
  // A key from the keyboard callbacks (nothing for keys without bytes).
  void Key(std::optional<Text> key);
  // The window is gone: the game ends at its next check.
  void Close();
  // The game's run returned (called on the game thread).
  void GameOver();
  bool Over();
  // Waits up to `seconds` for the game's run to return; true once it has.
  bool AwaitOver(double seconds);
  // The title, when it changed since the last take.
  std::optional<Text> TakeTitle();
  // The picture (the screen with the error box or the notice over it), when
  // it changed since the last take.
  bool TakePicture(Screen& picture);

  // ---- FrontEnd (game thread) -----------------------------------------------
  LocalTime Now() override;
  double Monotonic() override;
  std::optional<Input> NextInput() override;
  bool StopRequested() override;
  void Wait(double seconds, bool keyWanted) override;
  void Show(const Screen& screen) override;
  void SetTitle(const Text& title) override;
  bool AskToContinue(int code, const Text& message, const Text& step) override;
  void Tone() override;
  void Shell() override;

 private:
  // Lets a shell's waiter, which may outlive the session, reach it.
  struct Link {
    std::mutex mutex;
    WindowSession* session = nullptr;
  };

  // Needs `mutex_`.
  void ChangedLocked();
  void ShellEnded();

  Hooks hooks_;
  std::mutex mutex_;
  std::condition_variable arrived_;  // a key came, the window closed, a shell or the game ended
  std::deque<Text> keys_;            // every key typed, until the game has room for it
  bool closed_ = false;
  bool over_ = false;
  bool awake_ = false;  // a wake-up was sent and what changed is not taken yet
  Screen screen_;
  std::optional<Screen> box_;  // the screen with the error box over it
  Text notice_;                // a message on row 25 until the next key
  bool pictureChanged_ = true;
  std::optional<Text> title_;
  bool shellDone_ = false;
  std::shared_ptr<Link> link_;
};

// The main thread's frame of the session's picture at the window's size.
class WindowView {
 public:
  explicit WindowView(const Font& font) : font_(font) {}

  enum class Redraw { kNone, kBlink, kFull };

  // Brings the frame up to date with the session's picture, the window size
  // and the blink phase at `now`; says what changed: nothing, the blinking
  // cells only (within BlinkAreas) or the whole frame.
  Redraw Update(WindowSession& session, int width, int height, double now);
  // The frame's pixels that hold the blinking cells: one area for the
  // cursor's cell when it lies outside the blinking text, one around that.
  const std::vector<Layout>& BlinkAreas() const { return blinkAreas_; }
  // When the blink phase next flips, while anything blinks (the cursor too).
  std::optional<double> NextFlip(double now) const;
  const Frame& Pixels() const { return frame_; }
  const Screen& Picture() const { return picture_; }

 private:
  std::vector<Layout> BlinkingCells(int width, int height) const;

  const Font& font_;
  Screen picture_;
  Frame frame_;
  bool blinkVisible_ = true;
  bool blinking_ = false;
  bool drawn_ = false;
  std::vector<Layout> blinkAreas_;
};

}  // namespace zarv
