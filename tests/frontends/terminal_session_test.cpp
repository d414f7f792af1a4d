// The terminal front end in process: keys through a pipe or a pseudo
// terminal, escape codes read back from a pipe, the signal loop's steps
// called directly.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "console/console.h"
#include "frontends/common/spawn.h"
#include "frontends/scoped_env.h"
#include "frontends/scoped_temp_dir.h"
#include "frontends/terminal/session.h"
#include "frontends/terminal/terminal.h"

namespace zarv {
namespace {

using namespace std::chrono_literals;

Text Extended(int scan) { return Text({'\0', static_cast<char>(scan)}); }

// A session on pipes (or a pseudo terminal for the keys), its output
// collected by a reader thread, its size set by the test.
class TerminalFixture : public ::testing::Test {
 protected:
  void SetUp() override { Open(false); }

  void Open(bool pseudoTerminal) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    outRead_ = out[0];
    if (pseudoTerminal) {
      keys_ = posix_openpt(O_RDWR | O_NOCTTY);
      ASSERT_GE(keys_, 0);
      ASSERT_EQ(grantpt(keys_), 0);
      ASSERT_EQ(unlockpt(keys_), 0);
      in_ = open(ptsname(keys_), O_RDWR | O_NOCTTY);
    } else {
      int in[2];
      ASSERT_EQ(pipe(in), 0);
      in_ = in[0];
      keys_ = in[1];
    }
    ASSERT_GE(in_, 0);
    ended_ = false;
    session_ = std::make_unique<TerminalSession>(
        TerminalSession::Ports{in_, out[1],
                               [this] {
                                 return TerminalSize{columns_, rows_};
                               },
                               [this] { return orphaned_.load(); }, [this] { ++stops_; },
                               [this](double seconds) {
                                 std::lock_guard lock(mutex_);
                                 slept_.push_back(seconds);
                               }});
    reader_ = std::thread([this] {
      char bytes[4096];
      ssize_t got;
      while ((got = read(outRead_, bytes, sizeof bytes)) > 0) {
        std::lock_guard lock(mutex_);
        output_.append(bytes, static_cast<std::size_t>(got));
        arrived_.notify_all();
      }
    });
    outWrite_ = out[1];
  }

  void TearDown() override {
    if (game_.joinable()) {
      session_->Stop();
      game_.join();
    }
    session_.reset();
    close(outWrite_);
    reader_.join();
    for (int fd : {outRead_, in_, keys_})
      if (fd >= 0) close(fd);
  }

  // Closes the keyboard's end, as a terminal that hangs up.
  void HangUp() {
    close(keys_);
    keys_ = -1;
  }
  void Type(const std::string& bytes) {
    ASSERT_EQ(write(keys_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Waits until the game thread has read everything typed.
  void AllRead() {
    for (int i = 0; i < 500; ++i) {
      int left = 0;
      ioctl(in_, FIONREAD, &left);
      if (left == 0) return;
      std::this_thread::sleep_for(2ms);
    }
    FAIL() << "the keys were not read";
  }
  // True once the output since the last Forget() holds `text`.
  bool Shows(const std::string& text) {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, 5s,
                             [&] { return output_.find(text, from_) != std::string::npos; });
  }
  void Forget() {
    std::lock_guard lock(mutex_);
    from_ = output_.size();
  }
  std::string Output() {
    std::lock_guard lock(mutex_);
    return output_.substr(from_);
  }
  void Resize(int columns, int rows) {
    columns_ = columns;
    rows_ = rows;
    session_->Resized();
  }
  void Run(std::function<void()> game) {
    game_ = std::thread([this, game = std::move(game)] {
      RunGame(*session_, game);
      ended_ = true;
    });
  }
  bool RunEnds() {
    for (int i = 0; i < 500 && !ended_; ++i) std::this_thread::sleep_for(2ms);
    return ended_;
  }
  // A game that shows `text` (and runs `first`), then takes keys into `keys`
  // until the run ends.
  void RunShowingAndCollecting(const Text& text, std::function<void()> first = {}) {
    Run([this, text, first = std::move(first)] {
      PrintText(text);
      if (first) first();
      for (;;) {
        const Text key = PollKey();
        std::lock_guard lock(mutex_);
        if (!key.empty()) collected_.push_back(key);
      }
    });
  }
  std::vector<Text> Keys() {
    std::lock_guard lock(mutex_);
    return collected_;
  }
  void ClearKeys() {
    std::lock_guard lock(mutex_);
    collected_.clear();
  }
  // The seconds the session held the game thread for through its sleep port;
  // the fixture sleeps none of them.
  std::vector<double> Slept() {
    std::lock_guard lock(mutex_);
    return slept_;
  }

  std::unique_ptr<TerminalSession> session_;
  std::atomic<int> columns_{80}, rows_{25};
  std::atomic<bool> orphaned_{false};  // what the session is told of its process group
  std::atomic<int> stops_{0};          // the stops of the process it asked for
  std::thread game_;
  std::atomic<bool> ended_{false};
  int in_ = -1;

 private:
  std::vector<Text> collected_;
  std::vector<double> slept_;
  int keys_ = -1, outRead_ = -1, outWrite_ = -1;
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::string output_;
  std::size_t from_ = 0;
};

TEST_F(TerminalFixture, KeysInGiveTheBytesPollKeyReturns) {
  struct {
    const char* name;
    std::string bytes;
    Text key;
  } const kCases[] = {
      {"F1", "\x1bOP", Extended(59)},
      {"F2", "\x1bOQ", Extended(60)},
      {"F3", "\x1b[13~", Extended(61)},
      {"F4", "\x1b[14~", Extended(62)},
      {"F5", "\x1b[15~", Extended(63)},
      {"F6", "\x1b[17~", Extended(64)},
      {"F7", "\x1b[18~", Extended(65)},
      {"F8", "\x1b[19~", Extended(66)},
      {"F9", "\x1b[20~", Extended(67)},
      {"F10", "\x1b[21~", Extended(68)},
      {"up", "\x1b[A", Extended(72)},
      {"left", "\x1b[D", Extended(75)},
      {"right", "\x1b[C", Extended(77)},
      {"down", "\x1b[B", Extended(80)},
      {"enter", "\r", "\r"},
      {"backspace", "\x7f", "\b"},
      {"ctrl+a", "\x01", "\x01"},
      {"ctrl+n", "\x0e", "\x0e"},
      {"ctrl+z stays a key", "\x1a", "\x1a"},
      {"ctrl+c stays a key", "\x03", "\x03"},
      {"esc, alone at the end", "\x1b", "\x1b"},
  };
  RunGame(*session_, [&] {
    for (const auto& c : kCases) {
      SCOPED_TRACE(c.name);
      Type(c.bytes);
      Text key;
      while (key.empty()) key = PollKey();
      EXPECT_EQ(key, c.key);
    }
  });
}

TEST_F(TerminalFixture, AResizeRedrawsEverything) {
  session_->Enter();
  RunShowingAndCollecting("HELLO");
  ASSERT_TRUE(Shows("HELLO"));
  Forget();
  Resize(100, 30);
  ASSERT_TRUE(Shows("HELLO"));
  EXPECT_NE(Output().find("\x1b[2J"), std::string::npos);
}

TEST_F(TerminalFixture, TheErrorBoxSurvivesResizeAndStopUntilAnswered) {
  struct {
    const char* answer;
    bool goesOn;
  } const kCases[] = {{"y", true}, {"\r", true}, {"n", false}, {"\x1b", false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.answer);
    TearDown();
    Open(false);
    session_->Enter();
    Forget();
    std::atomic<bool> wentOn{false};
    Type("n");  // typed before the box: no answer to it
    Run([&] {
      RaiseError(5, "STEP");
      PollEvents();
      wentOn = true;
    });
    ASSERT_TRUE(Shows("Unhandled Error #5"));
    AllRead();
    Forget();
    Resize(90, 30);
    ASSERT_TRUE(Shows("Unhandled Error #5"));
    Forget();
    session_->Suspend();
    session_->Resume();
    ASSERT_TRUE(Shows("Unhandled Error #5"));
    EXPECT_FALSE(wentOn);
    Type(c.answer);
    game_.join();
    EXPECT_EQ(wentOn, c.goesOn);
  }
}

TEST_F(TerminalFixture, TooSmallKeysAreDiscardedAndGrowingBackRedraws) {
  session_->Enter();
  RunShowingAndCollecting("HELLO");
  ASSERT_TRUE(Shows("HELLO"));
  Resize(60, 20);
  ASSERT_TRUE(Shows("Enlarge it"));
  Type("QUIT\r\x1bOP");
  AllRead();
  Forget();
  Resize(80, 25);
  ASSERT_TRUE(Shows("HELLO"));
  Type("x");
  AllRead();
  for (int i = 0; i < 500 && Keys().empty(); ++i) std::this_thread::sleep_for(2ms);
  EXPECT_EQ(Keys(), std::vector<Text>{"x"});
}

// Keys beyond the console's buffer of 15 were dropped: a pasted command
// lost its Enter.
TEST_F(TerminalFixture, ThreeHundredBytesInOneReadReachLineEntryInOrder) {
  std::string first, second;
  for (int i = 0; i < 200; ++i) first += static_cast<char>('A' + i % 26);
  for (int i = 0; i < 98; ++i) second += static_cast<char>('0' + i % 10);
  Type(first + '\r' + second + '\r');
  std::vector<Text> lines;
  std::atomic<bool> read{false};
  Run([&] {
    lines.push_back(ReadLine(Entry::Line));
    lines.push_back(ReadLine(Entry::Line));
    read = true;
  });
  for (int i = 0; i < 5000 && !read; ++i) std::this_thread::sleep_for(2ms);
  ASSERT_TRUE(read) << "an Enter was lost";
  game_.join();
  EXPECT_EQ(lines, (std::vector<Text>{first, second}));
}

// An Esc that waited for its sequence when the notice came up ended as a key
// once the terminal grew back.
TEST_F(TerminalFixture, AnEscPendingWhenTheNoticeComesIsDiscardedWithWhatFollows) {
  session_->Enter();
  RunShowingAndCollecting("HELLO");
  ASSERT_TRUE(Shows("HELLO"));
  for (int attempt = 0; attempt < 5; ++attempt) {
    const auto start = std::chrono::steady_clock::now();
    Type("\x1b");
    AllRead();
    Resize(60, 20);
    Type("[A");
    AllRead();
    // The Esc must still have waited for its sequence when "[A" came.
    if (std::chrono::steady_clock::now() - start > 300ms || !Keys().empty()) {
      Resize(80, 25);
      for (int i = 0; i < 500 && Keys().empty(); ++i) std::this_thread::sleep_for(2ms);
      ClearKeys();
      continue;
    }
    Resize(80, 25);
    Type("y");
    for (int i = 0; i < 500 && Keys().empty(); ++i) std::this_thread::sleep_for(2ms);
    std::this_thread::sleep_for(std::chrono::duration<double>(KeyDecoder::kEscTimeout));
    EXPECT_EQ(Keys(), std::vector<Text>{"y"});
    return;
  }
  GTEST_SKIP() << "the machine was too slow to type within the Esc timeout";
}

TEST_F(TerminalFixture, ASecondShrinkShowsTheNewSize) {
  session_->Enter();
  RunShowingAndCollecting("HELLO");
  ASSERT_TRUE(Shows("HELLO"));
  Resize(60, 20);
  ASSERT_TRUE(Shows("60 x 20"));
  Forget();
  Resize(50, 15);
  EXPECT_TRUE(Shows("50 x 15"));  // not the notice of the first shrink
}

TEST_F(TerminalFixture, CtrlCLeavesFromTheTooSmallNotice) {
  Resize(40, 10);
  session_->Enter();
  RunShowingAndCollecting("HELLO");
  ASSERT_TRUE(Shows("Enlarge"));
  Type("\x03");
  EXPECT_TRUE(RunEnds());
}

// The notice's lines: the cursor placed at row and column, then the text.
struct NoticeLine {
  int row, column;
  std::string text;
};
std::vector<NoticeLine> NoticeLines(const std::string& out) {
  const std::regex line("\x1b\\[(\\d+);(\\d+)H([^\x1b]*)");
  std::vector<NoticeLine> lines;
  for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator();
       ++it) {
    lines.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), (*it)[3]});
  }
  return lines;
}

TEST(TerminalNotice, IsCentredWrappedAtWordsAndSaysHowToLeave) {
  for (const TerminalSize size :
       {TerminalSize{60, 20}, TerminalSize{79, 25}, TerminalSize{30, 8}}) {
    SCOPED_TRACE(std::to_string(size.columns) + "x" + std::to_string(size.rows));
    const std::vector<NoticeLine> lines = NoticeLines(TooSmallNotice(size));
    std::string words;
    for (const NoticeLine& line : lines) {
      words += (words.empty() ? "" : " ") + line.text;
      EXPECT_LE(static_cast<int>(line.text.size()), size.columns) << line.text;
      ASSERT_FALSE(line.text.empty());
      EXPECT_NE(line.text.front(), ' ') << line.text;
      EXPECT_NE(line.text.back(), ' ') << line.text;
      const int right = size.columns - (line.column - 1) - static_cast<int>(line.text.size());
      EXPECT_LE(std::abs(right - (line.column - 1)), 1) << line.text;
    }
    ASSERT_GT(lines.size(), 1u);
    // Centred top to bottom.
    EXPECT_LE(std::abs((size.rows - lines.back().row) - (lines.front().row - 1)), 1);
    EXPECT_NE(words.find("this one is " + std::to_string(size.columns) + " x " +
                         std::to_string(size.rows) +
                         ". Enlarge it to go on, or press Ctrl+C to "
                         "leave."),
              std::string::npos)
        << words;  // whole words only: joined with blanks they read as written
  }
}

// The size broke as "79 x" / "25", and on a small terminal the hint was cut off.
TEST(TerminalNotice, KeepsTheSizesAndTheHintWholeDownToTwentyByFive) {
  struct {
    TerminalSize size;
    const char* hint;  // the part of the hint that stays on one line
  } const kCases[] = {
      {{79, 25}, "or press Ctrl+C to leave."}, {{33, 12}, "or press Ctrl+C to leave."},
      {{27, 9}, "or press Ctrl+C to leave."},  {{23, 6}, "press Ctrl+C to leave."},
      {{20, 5}, "Ctrl+C to leave."},           {{21, 4}, "Ctrl+C to leave."},
  };
  for (const auto& c : kCases) {
    const TerminalSize size = c.size;
    SCOPED_TRACE(std::to_string(size.columns) + "x" + std::to_string(size.rows));
    const std::vector<NoticeLine> lines = NoticeLines(TooSmallNotice(size));
    ASSERT_LE(static_cast<int>(lines.size()), size.rows);
    bool hint = false, ownSize = false, needed = false;
    for (const NoticeLine& line : lines) {
      EXPECT_LE(static_cast<int>(line.text.size()), size.columns) << line.text;
      EXPECT_GE(line.row, 1);
      EXPECT_LE(line.row, size.rows);
      hint = hint || line.text.find(c.hint) != std::string::npos;
      ownSize = ownSize || line.text.find(std::to_string(size.columns) + " x " +
                                          std::to_string(size.rows)) != std::string::npos;
      needed = needed || line.text.find("80 x 25") != std::string::npos;
    }
    EXPECT_TRUE(hint);
    EXPECT_TRUE(needed || size.rows < 5);
    EXPECT_TRUE(ownSize || size.rows < 8);
  }
}

TEST_F(TerminalFixture, StopAndContinueGiveTheTerminalBackAndTakeItAgain) {
  TearDown();
  Open(true);
  const auto canonical = [this] {
    termios mode{};
    tcgetattr(in_, &mode);
    return (mode.c_lflag & ICANON) != 0;
  };
  EXPECT_TRUE(canonical());
  session_->Enter();
  EXPECT_FALSE(canonical());
  RunShowingAndCollecting("HELLO");
  ASSERT_TRUE(Shows("HELLO"));
  Forget();
  session_->Suspend();
  EXPECT_TRUE(canonical());
  ASSERT_TRUE(Shows("\x1b[?1049l"));  // the normal screen
  EXPECT_NE(Output().find("\x1b[?25h"), std::string::npos);
  Forget();
  session_->Resume();
  EXPECT_FALSE(canonical());
  ASSERT_TRUE(Shows("HELLO"));
  EXPECT_NE(Output().find("\x1b[?1049h"), std::string::npos);
  Type("\x1a");  // Ctrl+Z typed in the game is a key
  for (int i = 0; i < 500 && Keys().empty(); ++i) std::this_thread::sleep_for(2ms);
  EXPECT_EQ(Keys(), std::vector<Text>{"\x1a"});
}

TEST_F(TerminalFixture, TheTitleIsSetAndThePreviousOneGivenBack) {
  session_->Enter();
  EXPECT_TRUE(Shows("\x1b[22;0t"));  // the terminal's title pushed
  RunGame(*session_, [] { SetWindowTitle("ZARV32"); });
  EXPECT_TRUE(Shows("\x1b]2;ZARV32\x07"));
  session_->Leave();
  EXPECT_TRUE(Shows("\x1b[23;0t"));  // and popped
}

// Process `pid`'s state letter, 0 when it is gone.
char StateOf(pid_t pid) {
  const std::optional<ProcessStatus> status = StatusOf(pid);
  return status ? status->state : 0;
}

// A stand-in for the player's shell, set as $SHELL for one scope: a script
// `body` in a folder of its own, `$d` in it, where it may leave files.
class StandInShell {
 public:
  explicit StandInShell(const std::string& body) : dir_(folder_.Path()) {
    std::ofstream(dir_ / "shell") << "#!/bin/sh\nd='" << dir_.string() << "'\n" << body;
    chmod((dir_ / "shell").c_str(), 0700);
    env_.emplace("SHELL", (dir_ / "shell").c_str());
  }
  // A shell a failed test left stopped or waiting would hold up the game.
  ~StandInShell() {
    const pid_t pid = Pid();
    const std::optional<ProcessStatus> status = pid > 0 ? StatusOf(pid) : std::nullopt;
    if (status && status->parent == getpid() && status->state != 'Z') kill(pid, SIGKILL);
  }
  StandInShell(const StandInShell&) = delete;
  StandInShell& operator=(const StandInShell&) = delete;

  bool Has(const char* name) const { return std::filesystem::exists(dir_ / name); }
  void Make(const char* name) const { std::ofstream(dir_ / name) << ""; }
  // The shell's process, once it has written "$$" to the file "pid".
  pid_t Pid() const {
    pid_t pid = 0;
    std::ifstream(dir_ / "pid") >> pid;
    return pid;
  }

 private:
  const ScopedTempDir folder_;  // removed once the shell is gone
  const std::filesystem::path dir_;
  std::optional<ScopedEnv> env_;
};

// Waits up to 5 s until `done` holds.
bool Eventually(const std::function<bool()>& done) {
  for (int i = 0; i < 2500; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(2ms);
  }
  return done();
}

// The tone is the terminal's bell, after what the game printed before it, and
// the game waits out the tone and its silence, as it would the sound: 0.45 s,
// no less and no more.
TEST_F(TerminalFixture, TheToneRingsTheBellAfterTheTextAndTakesItsTime) {
  session_->Enter();
  RunGame(*session_, [] {
    PrintText("HIT");
    AlertTone();
  });
  ASSERT_TRUE(Shows("\a"));
  ASSERT_TRUE(Shows("HIT"));
  EXPECT_LT(Output().find("HIT"), Output().find('\a'));
  EXPECT_EQ(Slept(), std::vector<double>{0.45});
}

// With no sleep handed in, the game thread itself sleeps the tone out.
TEST(TerminalTone, TheGameThreadSleepsItsTimeWhenNoSleepIsHandedIn) {
  int in[2], out[2];
  ASSERT_EQ(pipe(in), 0);
  ASSERT_EQ(pipe(out), 0);
  {
    TerminalSession session(TerminalSession::Ports{in[0], out[1], {}, {}, {}, {}});
    const auto start = std::chrono::steady_clock::now();
    RunGame(session, [] { AlertTone(); });
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took.count(), 0.45);
  }
  for (const int fd : {in[0], in[1], out[0], out[1]}) close(fd);
}

// The shell's terminal showed old text and a bare prompt, not how to come back.
TEST_F(TerminalFixture, TheShellFindsTheGamesTextOnTheNormalScreen) {
  const ScopedEnv shell("SHELL", "/bin/true");  // a stand-in that returns at once
  session_->Enter();
  ASSERT_TRUE(Shows("\x1b[?1049h"));
  Forget();
  RunGame(*session_, [] {
    ClearScreen();
    for (int i = 0; i < 5; ++i) PrintText("", true);
    PrintText("Type EXIT to return to program...", true);
    // Control bytes on the screen are glyphs, never terminal commands.
    LocateCursor(9, 3);
    PrintText("\x1b[31m\x07\xb3   ");
    OpenShell();
  });
  const std::string normalScreen = "\x1b[?1049l\x1b[23;0t";
  std::string out;
  std::size_t from = 0, taken = std::string::npos;
  // The game's screen drawn again in full on its own screen comes last.
  const bool redrawn = Eventually([&] {
    out = Output();
    const std::size_t left = out.find(normalScreen);
    if (left == std::string::npos) return false;
    from = left + normalScreen.size();
    taken = out.find("\x1b[22;0t\x1b[?1049h", from);
    return taken != std::string::npos && out.find("Type EXIT", taken) != std::string::npos;
  });
  ASSERT_NE(taken, std::string::npos);
  EXPECT_EQ(out.substr(from, taken - from),
            "Type EXIT to return to program...\r\n\r\n\r\n  \u2190[31m\u2022\u2502\r\n");
  EXPECT_TRUE(redrawn);
}

// A stop that came just before the shell started, continued while it ran,
// left the game off its screen, unseen, after the shell ended. The shell
// starts only once the game goes on.
TEST_F(TerminalFixture, AStopBeforeTheShellHoldsItsStartUntilTheGameGoesOn) {
  const StandInShell shell("echo $$ > \"$d/pid\"\ntouch \"$d/on\"\n");
  session_->Enter();
  ASSERT_TRUE(Shows("\x1b[?1049h"));
  session_->Suspend();
  Forget();
  Run([] { OpenShell(); });
  ASSERT_TRUE(Eventually([&] { return session_->HandedOver(); }));
  std::this_thread::sleep_for(100ms);
  EXPECT_FALSE(shell.Has("on"));
  session_->Resume();
  EXPECT_TRUE(Eventually([&] { return shell.Has("on"); }));
  EXPECT_TRUE(Shows("\x1b[?1049h"));
  EXPECT_TRUE(RunEnds());
}

// The terminal's resize signal goes to the shell: the game came back to draw
// its whole screen into a terminal too small for it, and took keys.
TEST_F(TerminalFixture, AResizeWhileTheShellRunsShowsTheNoticeAfterIt) {
  const StandInShell shell("echo $$ > \"$d/pid\"\nwhile [ ! -e \"$d/go\" ]; do sleep 0.01; done\n");
  session_->Enter();
  RunShowingAndCollecting("HELLO", [] { OpenShell(); });
  ASSERT_TRUE(Eventually([&] { return shell.Has("pid"); }));
  columns_ = 70;
  rows_ = 20;
  Forget();
  shell.Make("go");
  ASSERT_TRUE(Shows("70 x 20"));
  Type("x");
  AllRead();
  Resize(80, 25);
  ASSERT_TRUE(Shows("HELLO"));
  Type("y");
  ASSERT_TRUE(Eventually([&] { return !Keys().empty(); }));
  EXPECT_EQ(Keys(), std::vector<Text>{"y"});
}

// A shell that stopped itself left the game waiting for ever. Under a
// job-control shell the game asks to stop with it, and the continue brings
// the shell back; with none, the shell is continued at once.
TEST_F(TerminalFixture, AShellThatStopsItselfGoesOnWhenTheGameDoes) {
  for (const bool orphaned : {false, true}) {
    SCOPED_TRACE(orphaned ? "orphaned" : "under a job-control shell");
    TearDown();
    Open(false);
    orphaned_ = orphaned;
    stops_ = 0;
    const StandInShell shell(
        "echo $$ > \"$d/pid\"\nkill -STOP $$\nkill -STOP $$\ntouch \"$d/on\"\n");
    session_->Enter();
    Run([] { OpenShell(); });
    if (!orphaned) {
      for (int stop = 1; stop <= 2; ++stop) {
        ASSERT_TRUE(Eventually([&] { return stops_ == stop; }));
        // As the signal loop does for the stop and the continue; the second
        // stop is dropped, the group orphaned by then, so no Suspend.
        if (stop == 1) session_->Suspend();
        EXPECT_FALSE(shell.Has("on"));
        Forget();
        session_->Resume();
      }
    }
    ASSERT_TRUE(Eventually([&] { return shell.Has("on"); }));
    EXPECT_TRUE(Shows("\x1b[?1049h"));
    EXPECT_TRUE(RunEnds());
    EXPECT_EQ(stops_, orphaned ? 0 : 2);
  }
}

// Stopped while its shell ran, the game left the shell reading the terminal
// in the background, where it took the player's "fg" and stopped.
TEST_F(TerminalFixture, AStopOfTheGameStopsTheShellUntilTheGameGoesOn) {
  const StandInShell shell(
      "echo $$ > \"$d/pid\"\nwhile [ ! -e \"$d/go\" ]; do sleep 0.01; done\ntouch \"$d/on\"\n");
  session_->Enter();
  Run([] { OpenShell(); });
  ASSERT_TRUE(Eventually([&] { return shell.Pid() > 0; }));
  session_->Suspend();
  ASSERT_TRUE(Eventually([&] { return StateOf(shell.Pid()) == 'T'; }));
  shell.Make("go");
  // The game's own stop of the shell is not taken for the shell's.
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(stops_, 0);
  EXPECT_FALSE(shell.Has("on"));
  Forget();
  session_->Resume();
  ASSERT_TRUE(Eventually([&] { return shell.Has("on"); }));
  EXPECT_TRUE(Shows("\x1b[?1049h"));
  EXPECT_TRUE(RunEnds());
  EXPECT_EQ(stops_, 0);
}

// Ended while its shell was held stopped, the game waited for ever: the
// shell's hang-up stayed pending until someone continued it.
TEST_F(TerminalFixture, AnEndWhileTheShellIsHeldHangsItUp) {
  const StandInShell shell("echo $$ > \"$d/pid\"\nwhile :; do sleep 0.01; done\n");
  session_->Enter();
  Run([] { OpenShell(); });
  ASSERT_TRUE(Eventually([&] { return shell.Pid() > 0; }));
  session_->Suspend();
  ASSERT_TRUE(Eventually([&] { return StateOf(shell.Pid()) == 'T'; }));
  session_->Stop();
  EXPECT_TRUE(RunEnds());
}

TEST_F(TerminalFixture, AStopOrAHangUpEndsTheRun) {
  session_->Enter();
  Run([] {
    for (;;) PollKey();
  });
  session_->Stop();
  game_.join();

  TearDown();
  Open(false);
  session_->Enter();
  Run([] {
    for (;;) PollKey();
  });
  HangUp();
  EXPECT_TRUE(RunEnds());
}

// A terminal that stopped reading woke a waiting game every 250 ms to try the
// whole picture again.
TEST(TerminalFrozen, AWaitSleepsUntilTheTerminalTakesOutputAgain) {
  int in[2], out[2];
  ASSERT_EQ(pipe(in), 0);
  ASSERT_EQ(pipe2(out, O_NONBLOCK), 0);
  char fill[4096] = {};
  while (write(out[1], fill, sizeof fill) > 0) {
  }
  auto session =
      std::make_unique<TerminalSession>(TerminalSession::Ports{in[0],
                                                               out[1],
                                                               [] {
                                                                 return TerminalSize{80, 25};
                                                               },
                                                               {},
                                                               {},
                                                               {}});
  session->Enter();
  std::atomic<int> polls{0};
  std::thread game([&] {
    RunGame(*session, [&] {
      PrintText("HELLO");
      for (;;) {
        PollKey();
        ++polls;
      }
    });
  });
  for (int i = 0; i < 2500 && polls == 0; ++i) std::this_thread::sleep_for(2ms);
  const int before = polls;
  std::this_thread::sleep_for(1s);
  EXPECT_LE(polls, before + 1);
  // Once it reads again, the picture comes whole.
  std::string shown;
  for (int i = 0; i < 2500 && shown.find("HELLO") == std::string::npos; ++i) {
    char bytes[4096];
    const ssize_t got = read(out[0], bytes, sizeof bytes);
    if (got > 0)
      shown.append(bytes, static_cast<std::size_t>(got));
    else
      std::this_thread::sleep_for(2ms);
  }
  EXPECT_NE(shown.find("HELLO"), std::string::npos);
  session->Stop();
  game.join();
  session.reset();
  for (const int fd : {in[0], in[1], out[0], out[1]}) close(fd);
}

// A stop of an orphaned group is discarded by the kernel: the game gave the
// terminal back and ran on in cooked mode.
TEST(TerminalStop, TellsAnOrphanedProcessGroup) {
  struct {
    const char* name;
    bool newSession;  // else a group of its own in this session
    bool fromMember;  // asked by a second member whose parent is in the group
    bool orphaned;
  } const kCases[] = {
      {"own group, parent in the session", false, false, false},
      {"second member, the leader's parent in the session", false, true, false},
      {"new session", true, false, true},
      {"second member of a new session", true, true, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    int answer[2];
    ASSERT_EQ(pipe(answer), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (c.newSession ? setsid() < 0 : setpgid(0, 0) != 0) _exit(2);
      pid_t member = 0;
      if (c.fromMember && (member = fork()) != 0) {
        int status = 0;
        waitpid(member, &status, 0);
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 2);
      }
      const char result = ProcessGroupOrphaned() ? '1' : '0';
      _exit(write(answer[1], &result, 1) == 1 ? 0 : 2);
    }
    close(answer[1]);
    char result = '?';
    EXPECT_EQ(read(answer[0], &result, 1), 1);
    close(answer[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(result, c.orphaned ? '1' : '0');
  }
}

TEST(TerminalAddressable, NeedsATermThatPlacesTheCursor) {
  struct {
    const char* term;  // null: unset
    bool addressable;
  } const kCases[] = {{nullptr, false}, {"", false}, {"dumb", false}, {"xterm", true}};
  const char* saved = getenv("TERM");
  const std::string before = saved != nullptr ? saved : "";
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.term != nullptr ? c.term : "(unset)");
    if (c.term == nullptr) {
      unsetenv("TERM");
    } else {
      setenv("TERM", c.term, 1);
    }
    EXPECT_EQ(TerminalAddressable(), c.addressable);
  }
  if (saved != nullptr) setenv("TERM", before.c_str(), 1);
}

}  // namespace
}  // namespace zarv
