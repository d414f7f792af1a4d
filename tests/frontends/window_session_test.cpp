// The window front end in process: keys as the freeglut callbacks hand them
// over, the picture and the frame the main thread draws, the error box and a
// close, without a display.
#include <GL/freeglut.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "console/console.h"
#include "frontends/scoped_env.h"
#include "frontends/window/keys.h"
#include "frontends/window/session.h"
#include "frontends/window/sound.h"

namespace zarv {
namespace {

using namespace std::chrono_literals;

Text Extended(int scan) { return Text({'\0', static_cast<char>(scan)}); }

std::string Row(const Screen& screen, int row) {
  std::string text;
  for (int column = 1; column <= kColumns; ++column)
    text += static_cast<char>(screen.At(row, column).glyph);
  return text;
}

bool Holds(const Screen& screen, const std::string& text) {
  for (int row = 1; row <= kRows; ++row)
    if (Row(screen, row).find(text) != std::string::npos) return true;
  return false;
}

Font TestFont() {
  Font font;
  font.rows.assign(256 * 16, 0);
  return font;
}

class WindowFixture : public ::testing::Test {
 protected:
  void TearDown() override {
    if (game_.joinable()) {
      session->Close();
      game_.join();
    }
  }
  void Run(std::function<void()> game) {
    game_ = std::thread([this, game = std::move(game)] {
      RunGame(*session, game);
      session->GameOver();
    });
  }
  // Updates the view, as the main thread does on a wake-up, until the picture
  // holds `text`.
  bool Shows(const std::string& text, int width = 640, int height = 400) {
    for (int i = 0; i < 1000; ++i) {
      view_->Update(*session, width, height, 0.0);
      if (Holds(view_->Picture(), text)) return true;
      std::this_thread::sleep_for(2ms);
    }
    return false;
  }
  bool RunEnds() {
    for (int i = 0; i < 500 && !session->Over(); ++i) std::this_thread::sleep_for(2ms);
    return session->Over();
  }

  std::atomic<int> wakes_{0};
  // A fresh session and view.
  void Reset() {
    session = std::make_unique<WindowSession>(WindowSession::Hooks{[this] { ++wakes_; }, nullptr});
    view_ = std::make_unique<WindowView>(font_);
  }

  std::unique_ptr<WindowSession> session =
      std::make_unique<WindowSession>(WindowSession::Hooks{[this] { ++wakes_; }, nullptr});
  Font font_ = TestFont();
  std::unique_ptr<WindowView> view_ = std::make_unique<WindowView>(font_);
  std::thread game_;
};

TEST_F(WindowFixture, KeysFromTheCallbacksGiveTheBytesPollKeyReturns) {
  struct {
    const char* name;
    std::optional<Text> bytes;
    Text key;
  } const kCases[] = {
      {"F1", SpecialKeyBytes(GLUT_KEY_F1), Extended(59)},
      {"F2", SpecialKeyBytes(GLUT_KEY_F2), Extended(60)},
      {"F3", SpecialKeyBytes(GLUT_KEY_F3), Extended(61)},
      {"F4", SpecialKeyBytes(GLUT_KEY_F4), Extended(62)},
      {"F5", SpecialKeyBytes(GLUT_KEY_F5), Extended(63)},
      {"F6", SpecialKeyBytes(GLUT_KEY_F6), Extended(64)},
      {"F7", SpecialKeyBytes(GLUT_KEY_F7), Extended(65)},
      {"F8", SpecialKeyBytes(GLUT_KEY_F8), Extended(66)},
      {"F9", SpecialKeyBytes(GLUT_KEY_F9), Extended(67)},
      {"F10", SpecialKeyBytes(GLUT_KEY_F10), Extended(68)},
      {"up", SpecialKeyBytes(GLUT_KEY_UP), Extended(72)},
      {"left", SpecialKeyBytes(GLUT_KEY_LEFT), Extended(75)},
      {"right", SpecialKeyBytes(GLUT_KEY_RIGHT), Extended(77)},
      {"down", SpecialKeyBytes(GLUT_KEY_DOWN), Extended(80)},
      {"esc", CharacterKeyBytes(27), "\x1b"},
      {"enter", CharacterKeyBytes(13), "\r"},
      {"backspace", CharacterKeyBytes(8), "\b"},
      {"ctrl+a", CharacterKeyBytes(1), "\x01"},
      {"ctrl+n", CharacterKeyBytes(14), "\x0e"},
      {"ctrl+z", CharacterKeyBytes(26), "\x1a"},
  };
  RunGame(*session, [&] {
    for (const auto& c : kCases) {
      SCOPED_TRACE(c.name);
      session->Key(c.bytes);
      Text key;
      while (key.empty()) key = PollKey();
      EXPECT_EQ(key, c.key);
    }
  });
}

TEST_F(WindowFixture, F1RunsItsKeyHandlerWhenItsEventIsOn) {
  static bool ran;
  ran = false;
  session->Key(SpecialKeyBytes(GLUT_KEY_F1));
  session->Key(CharacterKeyBytes('q'));
  RunGame(*session, [] {
    SetKeyHandler(kKeyF1, [] { ran = true; });
    EnableKeyEvent(kKeyF1);
    while (PollKey() != "q") {
    }
  });
  EXPECT_TRUE(ran);
}

TEST_F(WindowFixture, AResizeRedrawsTheFrameAtTheNewSize) {
  Screen screen;
  screen.cells[0][0].glyph = 'A';
  session->Show(screen);
  using Redraw = WindowView::Redraw;
  ASSERT_EQ(view_->Update(*session, 640, 400, 0.0), Redraw::kFull);
  EXPECT_EQ(view_->Update(*session, 640, 400, 0.0), Redraw::kNone);  // nothing changed
  ASSERT_EQ(view_->Update(*session, 1280, 800, 0.0), Redraw::kFull);
  EXPECT_EQ(view_->Pixels().width, 1280);
  EXPECT_EQ(view_->Pixels().height, 800);
  EXPECT_EQ(Row(view_->Picture(), 1)[0], 'A');
}

TEST_F(WindowFixture, TheMainThreadWakesOnlyWhenSomethingIsDue) {
  Screen screen;
  screen.cursorVisible = false;
  session->Show(screen);
  view_->Update(*session, 640, 400, 0.0);
  EXPECT_EQ(view_->NextFlip(0.1), std::nullopt);  // nothing blinks: no timer at all
  // 16, the lowest blinking colour.
  screen.cells[0][0] = {'E', 16, 0};
  const int before = wakes_;
  session->Show(screen);
  session->Show(screen);
  EXPECT_EQ(wakes_, before + 1);  // one wake-up until the change is taken
  view_->Update(*session, 640, 400, 0.1);
  ASSERT_TRUE(view_->NextFlip(0.1));
  EXPECT_DOUBLE_EQ(*view_->NextFlip(0.1), kBlinkPhaseSeconds);
  // The flip redraws the blinking cell alone, here the top left one at scale 2.
  EXPECT_EQ(view_->Update(*session, 1280, 800, kBlinkPhaseSeconds), WindowView::Redraw::kFull);
  EXPECT_EQ(view_->Update(*session, 1280, 800, 2 * kBlinkPhaseSeconds), WindowView::Redraw::kBlink);
  ASSERT_EQ(view_->BlinkAreas().size(), 1u);
  const Layout area = view_->BlinkAreas()[0];
  EXPECT_EQ(area.x, 0);
  EXPECT_EQ(area.y, 0);
  EXPECT_EQ(area.width, 17);   // 16 pixels and one for rounding
  EXPECT_EQ(area.height, 33);  // 32 pixels and one
}

// The cursor blinks like a text-mode cursor, on the same flips as blinking
// text, so it adds no wake-ups; each flip puts only small areas in the window.
TEST_F(WindowFixture, TheCursorBlinksInStepWithTheText) {
  Font font;
  font.rows.assign(256 * 16, 0);
  for (int y = 0; y < 16; ++y) font.rows[static_cast<std::size_t>('E' * 16 + y)] = 0xFF;  // solid
  WindowView view(font);
  struct {
    const char* name;
    bool blinkingText;
    int row, column;
    std::size_t areas;
  } const kCases[] = {
      {"the cursor alone", false, 25, 10, 1},
      {"the cursor beside the ship", true, 5, 21, 2},
      {"the cursor on the ship", true, 5, 20, 1},
  };
  for (const auto& c : kCases) {
    for (const auto& [width, height] :
         {std::pair{640, 400}, {1280, 800}, {1000, 700}, {500, 300}, {333, 217}}) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(width) + "x" +
                   std::to_string(height));
      Screen screen;
      screen.cells[4][19] = {'E', static_cast<std::uint8_t>(c.blinkingText ? 30 : 14), 0};
      screen.cursorRow = c.row;
      screen.cursorColumn = c.column;
      session->Show(screen);
      ASSERT_EQ(view.Update(*session, width, height, 0.0), WindowView::Redraw::kFull);
      // Its own due time when nothing else blinks, the same one when text does.
      ASSERT_TRUE(view.NextFlip(0.1));
      EXPECT_DOUBLE_EQ(*view.NextFlip(0.1), kBlinkPhaseSeconds);
      const Frame shown = view.Pixels();
      ASSERT_EQ(view.Update(*session, width, height, kBlinkPhaseSeconds),
                WindowView::Redraw::kBlink);
      EXPECT_EQ(view.BlinkAreas().size(), c.areas);
      const Frame hidden = view.Pixels();
      // Every pixel the flip changed lies in an area that goes into the window.
      int changed = 0;
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          if (shown.At(x, y) == hidden.At(x, y)) continue;
          ++changed;
          bool inside = false;
          for (const Layout& a : view.BlinkAreas())
            inside |= x >= a.x && x < a.x + a.width && y >= a.y && y < a.y + a.height;
          ASSERT_TRUE(inside) << x << "," << y;
        }
      }
      EXPECT_GT(changed, 0);
      // The cursor's underline is gone in the hidden phase and back in the next.
      const Layout cell = FitScreen(width, height, font);
      const int cursorX = cell.x + ((c.column - 1) * 8 + 4) * cell.width / (kColumns * 8);
      const int cursorY = cell.y + ((c.row - 1) * 16 + 14) * cell.height / (kRows * 16);
      if (!c.blinkingText || c.row != 5 || c.column != 20) {
        EXPECT_FALSE(shown.At(cursorX, cursorY) == hidden.At(cursorX, cursorY));
      }
      EXPECT_EQ(view.Update(*session, width, height, 2 * kBlinkPhaseSeconds),
                WindowView::Redraw::kBlink);
      EXPECT_TRUE(view.Pixels().rgb == shown.rgb);
    }
  }
}

// Pins the skipped redraw: the game repaints the same text in place all the
// time (the status panel after every command), and each must not cost a frame.
TEST_F(WindowFixture, AScreenShownAgainUnchangedIsNotRedrawn) {
  Screen screen;
  screen.cells[0][0].glyph = 'A';
  session->Show(screen);
  ASSERT_EQ(view_->Update(*session, 640, 400, 0.0), WindowView::Redraw::kFull);
  const int before = wakes_;
  session->Show(screen);
  EXPECT_EQ(wakes_, before);
  EXPECT_EQ(view_->Update(*session, 640, 400, 0.0), WindowView::Redraw::kNone);
  screen.cursorColumn = 2;  // the cursor alone moved: that is drawn
  session->Show(screen);
  EXPECT_EQ(wakes_, before + 1);
  EXPECT_EQ(view_->Update(*session, 640, 400, 0.0), WindowView::Redraw::kFull);
}

TEST_F(WindowFixture, TheErrorBoxSurvivesResizeUntilAnsweredYesOrNo) {
  struct {
    unsigned char answer;
    bool goesOn;
  } const kCases[] = {{'y', true}, {13, true}, {'n', false}, {27, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    std::atomic<bool> wentOn{false};
    session->Key(CharacterKeyBytes('n'));  // typed before the box: no answer to it
    Run([&] {
      RaiseError(9, "STEP");
      PollEvents();
      wentOn = true;
    });
    ASSERT_TRUE(Shows("Unhandled Error #9"));
    ASSERT_TRUE(Shows("Unhandled Error #9", 1000, 700));  // resized
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(wentOn);
    EXPECT_FALSE(session->Over());
    session->Key(CharacterKeyBytes(c.answer));
    ASSERT_TRUE(RunEnds());
    game_.join();
    EXPECT_EQ(wentOn, c.goesOn);
    view_->Update(*session, 640, 400, 0.0);
    EXPECT_FALSE(Holds(view_->Picture(), "Unhandled Error #9"));
    Reset();
  }
}

TEST(WindowTone, SoundsThroughTheToneHookOncePerCall) {
  int tones = 0;
  WindowSession session(WindowSession::Hooks{nullptr, [&] { ++tones; }});
  RunGame(session, [] {
    AlertTone();
    AlertTone();
  });
  EXPECT_EQ(tones, 2);
}

// The pitch is measured from the rising zero crossings, interpolated between
// samples: exact to well under 0.01 Hz over the tone's length. The silence is
// counted in samples, so a longer one fails here whatever the machine's load.
TEST(WindowTone, IsTwoTenthsOfASecondOf78399HertzThenAQuarterOfSilence) {
  constexpr int kRate = 44100;
  constexpr std::size_t kTone = 8820;  // 0.2 s
  const std::vector<std::int16_t> samples = AlertToneSamples(kRate);
  EXPECT_EQ(samples.size(), kTone + 11025);  // and 0.25 s
  ASSERT_GT(samples.size(), kTone);
  // Sounding to its last sample, and not one beyond.
  EXPECT_NE(samples[kTone - 1], 0);
  EXPECT_EQ(std::count(samples.begin() + kTone, samples.end(), 0),
            static_cast<std::ptrdiff_t>(samples.size() - kTone));
  std::vector<double> rises;
  for (std::size_t i = 1; i < kTone; ++i) {
    if (samples[i - 1] < 0 && samples[i] >= 0) {
      const double a = samples[i - 1], b = samples[i];
      rises.push_back((static_cast<double>(i) - b / (b - a)) / kRate);
    }
  }
  ASSERT_GE(rises.size(), 100u);
  const double hertz = static_cast<double>(rises.size() - 1) / (rises.back() - rises.front());
  EXPECT_NEAR(hertz, 783.99, 0.002);
}

// The sound as the audio library plays it, written by its wave-file output:
// each tone sounds for its 0.2 s, and the game waits out the tone and its
// silence before it goes on, in the device's samples as on the clock.
TEST(WindowTone, SoundsTheToneThenWaitsOutItsSilence) {
  // The library reads its settings once a process, so their paths are the
  // process's own; each run writes the wave file anew.
  const std::string stem = testing::TempDir() + "zarv-tone-" + std::to_string(getpid());
  const std::filesystem::path settings = stem + ".conf", wave = stem + ".wav";
  struct Removed {
    std::filesystem::path a, b;
    ~Removed() {
      std::error_code ignored;
      std::filesystem::remove(a, ignored);
      std::filesystem::remove(b, ignored);
    }
  } removed{settings, wave};
  std::ofstream(settings) << "[general]\ndrivers = wave\nchannels = mono\nsample-type = int16\n"
                          << "frequency = 44100\n[wave]\nfile = " << wave.string() << "\n";
  {
    const ScopedEnv config("ALSOFT_CONF", settings.c_str());
    const ScopedEnv drivers("ALSOFT_DRIVERS", nullptr);  // it would win over the file
    AlertToneVoice voice;
    ASSERT_TRUE(voice.Ready());
    for (int tone = 0; tone < 2; ++tone) {
      const auto start = std::chrono::steady_clock::now();
      voice.Play();
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
      EXPECT_GE(took.count(), 0.45);
    }
  }  // the device closes, and the file is complete

  std::ifstream file(wave, std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(file), {});
  const std::size_t data = bytes.find("data");
  ASSERT_NE(data, std::string::npos);
  // The sounding spans, in samples: runs of loud samples with short gaps.
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  for (std::size_t at = data + 8, i = 0; at + 1 < bytes.size(); at += 2, ++i) {
    std::int16_t sample;
    std::memcpy(&sample, bytes.data() + at, 2);
    if (std::abs(sample) < 200) continue;
    if (spans.empty() || i - spans.back().second > 200) spans.push_back({i, i});
    spans.back().second = i;
  }
  ASSERT_EQ(spans.size(), 2u);
  for (const auto& [first, last] : spans) EXPECT_NEAR(last - first, 8820, 120);
  EXPECT_GE(spans[1].first - spans[0].first, 19845u - 120);
}

TEST_F(WindowFixture, ACloseEndsTheRun) {
  Run([] {
    for (;;) PollKey();
  });
  std::this_thread::sleep_for(10ms);
  EXPECT_FALSE(session->Over());
  session->Close();
  EXPECT_TRUE(RunEnds());
}

}  // namespace
}  // namespace zarv
