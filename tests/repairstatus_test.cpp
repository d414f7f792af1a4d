// The damage report: its rows and figures, docked or not, the key that ends
// it and the main screen after it.
#include <gtest/gtest.h>

#include <string>

#include "command_turn.h"
#include "game/tables.h"

namespace {

const float kBg = kColorSet.BACKGROUND;

std::string Row(std::string name, const std::string& undocked, const std::string& docked) {
  name.resize(35, ' ');
  return name + undocked + "        " + docked;
}

TEST(DamageReport, RowsAndFiguresDockedOrNot) {
  static float gCondition = 0;
  for (float condition : {1.0f, -1.0f}) {
    SCOPED_TRACE(condition);
    gCondition = condition;
    HeadlessFrontEnd fe;
    RecordingFrontEnd recording(fe);
    PlayTurns(recording, fe, "RS\rx", [] {
      G.CONDITION = gCondition;
      G.DLEN(2) = 2.5f;  // a twentieth is exactly 0.125: the half rounds up
      G.DLEN(3) = 3;
      G.DLEN(6) = 12345.678f;
      G.SHIELDS = -1;  // the status does not enter the report
      G.PHASORS = 0;
      G.ENERGY = 5;
    });

    const Screen* report = nullptr;
    for (const Screen& screen : recording.Screens()) {
      if (TrimmedLine(screen, 13) == "Hit any key to return to game...") report = &screen;
    }
    ASSERT_NE(report, nullptr);
    const std::string kRows[] = {
        "DEVICE           REPAIR TIMES:     UNDOCKED        DOCKED",
        "",
        Row("WARP DRIVE", "   0.00", "   0.00"),
        Row("SHIELDS", "   2.50", "   0.13"),
        Row("PHASORS", "   3.00", "   0.15"),
        Row("PHOTON TORPEDOE TUBES", "   0.00", "   0.00"),
        Row("CLOAKING DEVICE", "   0.00", "   0.00"),
        // Too wide for its field: printed whole, the rest of the row moved.
        Row("COMPUTER", "%12345.68", " 617.28"),
        Row("LIFE SUPPORT SYSTEMS", "   0.00", "   0.00"),
        Row("DILITHIUM CRYSTALS", "   0.00", "   0.00"),
        "",
        "",
        "Hit any key to return to game...",
        "",
    };
    for (int row = 1; row <= 14; ++row) {
      SCOPED_TRACE(row);
      EXPECT_EQ(TrimmedLine(*report, row), kRows[row - 1]);
    }
    EXPECT_EQ(report->At(1, 1).foreground, kColorSet.RED);
    for (int row = 3; row <= 10; ++row) EXPECT_EQ(report->At(row, 1).foreground, kColorSet.ORANGE);
    EXPECT_EQ(report->At(13, 1).foreground, kColorSet.BLUE);
    EXPECT_EQ(report->At(13, 1).background, kBg);

    // The key goes no further; the main screen is back, refilled while docked.
    EXPECT_EQ(G.C, "RS");
    EXPECT_EQ(fe.Row(1).substr(0, 31), "            Explored Galaxy Map");
    EXPECT_EQ(TrimmedLine(fe.LastScreen(), 24), "Command ?");
    EXPECT_EQ(G.ENERGY, condition < 0 ? 20000 : 5);
    EXPECT_EQ(G.DLEN(2), 2.5f);
    EXPECT_TRUE(fe.Errors().empty());
  }
}

}  // namespace
