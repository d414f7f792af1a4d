// COMSCREEN: the nine help pages of F1, one key per page, then back to the
// main screen with the tick on.
#include <vector>

#include "game/print.h"
#include "game/procedures.h"
#include "game/state.h"
#include "game/tables.h"

namespace {

// A run's colour; HueColor reads the matching G field at print time, and kPaletteWord carries no
// items but prints a word chosen by the background.
enum class Hue { kRed, kBlue, kOrange, kFred, kPurple, kPaletteWord };

// Items that stand for the name set and the Berserker's cell code.
constexpr char kM[] = "\x01";  // MENEMIES
// ItemText matches a marker only when it is a whole item, so a marker must stand alone in a run's
// list and not inside a longer string.
constexpr char kB[] = "\x02";  // BENEMIES
constexpr char kBerserker[] = "\x03";

// Items of one run are printed back to back in one colour, with no separator.
struct Run {
  Hue hue;
  std::vector<const char*> items;
};

// row is the 1-based screen row; PrintPage only moves forward, so a row not above the previous one
// just prints on the next line.
struct Row {
  int row;
  std::vector<Run> runs;
};

struct Page {
  // Every page but the last ends in kMore; the last ends in kBack.
  std::vector<Row> rows;  // the last one is the prompt
};

const char kMore[] = "HIT ANY KEY TO SEE MORE COMMANDS...";
const char kBack[] = "HIT ANY KEY TO RETURN TO GAME...";

// Builders that keep the table below short.
Run Red(std::vector<const char*> items) { return {Hue::kRed, std::move(items)}; }
Run Blue(std::vector<const char*> items) { return {Hue::kBlue, std::move(items)}; }
Run Orange(std::vector<const char*> items) { return {Hue::kOrange, std::move(items)}; }
Run Fred(std::vector<const char*> items) { return {Hue::kFred, std::move(items)}; }
Run Purple(std::vector<const char*> items) { return {Hue::kPurple, std::move(items)}; }

// Built once on first call and returned by reference; ShowPages and PrintPage find the last page
// and row by address, which relies on this single vector.
const std::vector<Page>& Pages() {
  static const std::vector<Page> pages = {
      {{
          {1, {Red({"COMMAND SYNTAX:"})}},
          {3,
           {Blue({"The characters typed in "}),
            {Hue::kPaletteWord, {}},
            Blue({" are those used to execute these commands."})}},
          {5, {Red({" ABANDON"}), Blue({"          ship is abandoned."})}},
          {7, {Orange({"TO RAISE OR LOWER CLOAKING DEVICE :"})}},
          {8,
           {Red({" CL"}), Blue({"                     This command changes the Cloaking Device"})}},
          {9, {Blue({"                        If up ---> change to down."})}},
          {10, {Blue({"                        If down ---> change to up."})}},
          {12, {Orange({"To dock/undock at a Star Base :"})}},
          {13,
           {Red({" D"}),
            Blue({"                energy, torpedoes replenished. Repairs can be made."})}},
          {15, {Orange({"To temporarily hide from your co-workers and boss that you are"})}},
          {16, {Orange({"diddiling around with this game rather than working:"})}},
          {17, {Red({" F"}), Blue({"                 Flips a fake Lotus 123-looking screen up."})}},
          {18, {Blue({"                 Hitting the TAB key brings the game back."})}},
          {19, {Blue({"                 Hitting % silently kills the game and "})}},
          {20, {Blue({"                 prints a fake error message. Hitting / runs a DOS"})}},
          {21, {Blue({"                 shell."})}},
          {24, {Red({kMore})}},
      }},
      {{
          {1, {Orange({"For rescue by a Star Base :"})}},
          {2, {Red({" HELP"}), Blue({"             The nearest Star Base will make"})}},
          {3, {Blue({"                  three attempts at using the experimental"})}},
          {4, {Blue({"                  galactic transporter beam to transport"})}},
          {5, {Blue({"                  the ship to safty."})}},
          {7, {Orange({"To perform a long range scan :"})}},
          {8, {Red({" L"}), Blue({"        long range sensors can detect regular ", kM})}},
          {9, {Blue({"          and stars in adjacent quadrants. The various cloaking"})}},
          {10,
           {Blue({"          devices of ", kM, " Commanders ("}), Red({"C"}),
            Blue({"), ", kM, " Super Commanders ("}), Fred({"S"}), Blue({"),"})}},
          {11,
           {Blue({"          Romulans ("}), Orange({"R"}), Blue({") and the ", kB, " machines ("}),
            Purple({kBerserker}), Blue({") allow them"})}},
          {12,
           {Blue({"          to escape detection except possibly at close range. "}),
            Purple({"Romulans"})}},
          {13, {Purple({"         can very often escape detection even at short range if they"})}},
          {14, {Purple({"         have sufficient energy. In this case, they will appear to be"})}},
          {15,
           {Purple(
               {"         invisible until they are too weak to power their cloaking devices."})}},
          {17, {Blue({"    The map of the explored galaxy quadrants is read as"})}},
          {18, {Blue({"         #Regular ", kM, "s, Base, #Stars"})}},
          {20,
           {Blue({"    For example  803 means 8 regular ", kM, "s, no Star Bases and 3 stars."})}},
          {21, {Blue({"                 2B6 means 2 regular ", kM, ", a Star Base and 6 stars."})}},
          {23, {Red({kMore})}},
      }},
      {{
          {1, {Orange({"TO MOVE SHIP - manually :"})}},
          {2,
           {Red({" M M x y "}),
            Blue({"         displaces ship by x & y sectors within the quadrant"})}},
          {3,
           {Red({" M M qx qy x y "}),
            Blue({"   displaces ship by qx & qy quadants within the galaxy"})}},
          {4, {Blue({"                  and by x & y sectors relative to its current position."})}},
          {5, {Orange({"             - automatically :"})}},
          {6,
           {Red({" M A x y "}),
            Blue({"         automatically moves ship to sector x,y within the quadrant"})}},
          {7,
           {Red({" M A qx qy x y "}),
            Blue({"   automatically moves ship to quadrant qx,qy within the galaxy"})}},
          {8, {Blue({"                  and to sector x,y within quadant qx,qy"})}},
          {11, {Blue({"             qx,qy,x & y ARE IN THE RANGE OF -9 TO 9"})}},
          {13, {Fred({"          ALL MOVE COMMANDS MUST FOLLOW THE ABOVE SYNTAX"})}},
          {16, {Red({kMore})}},
      }},
      {{
          {1, {Orange({"TO FIRE PHASORS - automatically :"})}},
          {2, {Red({" P A n"}), Blue({"                  n is the number energy units the fire"})}},
          {3, {Blue({"                        control computer is allowed to use. The computer"})}},
          {4,
           {Blue({"                        evaluates each threat in the quadrant and targets "})}},
          {5, {Blue({"                        the energy for maximum kills against the largest"})}},
          {6,
           {Blue({"                        threats. If n is omitted, n = 1000 or half of the "
                  "ships"})}},
          {7, {Blue({"                        energy, whichever is less."})}},
          {8, {Orange({"                - manually :"})}},
          {9,
           {Red({" P M"}),
            Blue({"                    The fire control computer performs a threat"})}},
          {10, {Blue({"                        analysis and asks how much energy you wish to"})}},
          {11,
           {Blue({"                        direct against each target. It will inform you of"})}},
          {12, {Blue({"                        its analysis of each target."})}},
          {14, {Orange({"TO QUIT THE GAME :"})}},
          {15, {Red({" QUIT"}), Blue({"                 Ends the game and gives you the score."})}},
          {18, {Red({kMore})}},
      }},
      {{
          {1, {Orange({"TO FIND THE LENGTHS OF EQUIPMENT REPAIRS :"})}},
          {2, {Red({" RS"}), Blue({"                    produces a listing of all damagable"})}},
          {3, {Blue({"                       equipment on board and the in flight repair times"})}},
          {4, {Blue({"                       and Star Base docked repair times. Use the"})}},
          {5,
           {Blue({"                       "}), Red({"W"}), Blue({" command to effect repairs"})}},
          {6, {Blue({"                       or allow them to be repaired as you travel."})}},
          {8, {Orange({"TO PERFORM A SHORT RANGE SCAN :"})}},
          {9, {Red({" S    "}), Blue({"           This command gives a short-range "})}},
          {10, {Blue({"                 scan report about the current sector. Report includes"})}},
          {11,
           {Blue({"                 information about planets and their resources, detectable"})}},
          {12,
           {Blue({"                 enemies, stars and bases. Planets which contain crystals"})}},
          {13,
           {Blue({"                 can be mined and the crystals used to reenergise the ship."})}},
          {14,
           {Blue({"                 Fully cloaked Romulans will not be seen on-screen or by "})}},
          {15, {Blue({"                 these sensors."})}},
          {17, {Orange({"TO CHANGE SHIELD ENERGY :"})}},
          {18,
           {Red({" SE n"}),
            Blue({"                   n is the number of energy units to raise shields."})}},
          {19,
           {Blue({"                        If n>0 then shield energy is increased (10000 unit "
                  "max)"})}},
          {20, {Blue({"                        If n<0 then shield energy is lowered."})}},
          {23, {Red({kMore})}},
      }},
      {{
          {1, {Orange({"TO RAISE OR LOWER SHIELDS :"})}},
          {2, {Red({" SH"}), Blue({"                     This command changes the shields"})}},
          {3, {Blue({"                        If up ---> change to down."})}},
          {4, {Blue({"                        If down ---> change to up."})}},
          {6, {Orange({"TO FIRE PHOTON TORPEDOES (up to 3) :"})}},
          {7,
           {Red({" T n x1 y1 x2 y2 x3 y3 "}), Blue({" n is the number of torpedoes (1,2 or 3)."})}},
          {8,
           {Blue({"                        xi yi are the target coordinates for each torpedoe."})}},
          {10,
           {Blue({"                        At least one target coordinate pair must be "
                  "specified."})}},
          {11, {Blue({"                        If more torpedoes than target coordinates are"})}},
          {12,
           {Blue({"                        specified, the ships computer will assume multiple"})}},
          {13, {Blue({"                        torpedoes go to the last coordinate pair. "})}},
          {14, {Blue({"                        For Example:"})}},
          {15,
           {Blue({"                                 T 3 5 5 will be treated as T 3 5 5 5 5 5 5"})}},
          {16,
           {Blue({"                                 T 3 2 3 1 3 wil be treated as T 3 2 3 1 3 1 "
                  "3"})}},
          {19, {Red({kMore})}},
      }},
      {{
          {1, {Orange({"TO TRANSPORT TO AND FROM A PLANET :"})}},
          {2, {Red({" TR  "}), Blue({"            This beams a landing party up or"})}},
          {3,
           {Blue({"                 down from a planet surface. If the planet contains "
                  "dilithium"})}},
          {4,
           {Blue({"                 crystals, then they will be mined. Shields must be down to"})}},
          {5, {Blue({"                 beam up or down and you cannot leave the landing"})}},
          {6, {Blue({"                 party stranded."})}},
          {9, {Red({kMore})}},
      }},
      {{
          {1, {Orange({"TO SET SHIP SPEED :"})}},
          {2, {Red({" W n"}), Blue({"             This command sets the ships speed to warp n."})}},
          {3, {Blue({"                 If n is omitted or illegal, you will be prompted."})}},
          {4, {Blue({"                 This value can be from warp 0 to warp 10."})}},
          {5, {Blue({"                 Running at speeds in excess of warp 8 is dangerous -"})}},
          {6, {Blue({"                 the dual warp pods lose coherence causing possible"})}},
          {7, {Blue({"                 time warping instead of pure space warping. Above"})}},
          {8, {Blue({"                 warp 8 but below warp 9.8, the ship will sometimes"})}},
          {9, {Blue({"                 warp correctly and sometimes timewarp. The larger "})}},
          {10,
           {Blue({"                 the warp setting the more likly a time warp will occur."})}},
          {11, {Blue({"                 Above warp 9.8 the warp drive is purely time warping."})}},
          {12, {Blue({"                 This means you change temporal location but don't move"})}},
          {13, {Blue({"                 spacially. "})}},
          {14, {Red({"                 If you end up having gone backward through time,"})}},
          {15, {Red({"                 you may find the enemies you killed alive again!"})}},
          {16, {Red({"                 Don't bet on timewarping forward to find you enemies"})}},
          {17, {Red({"                 dead of old age. Timewarps also have a nasty habit of"})}},
          {18, {Red({"                 draining the antimatter reactors."})}},
          {19, {Blue({"                 Warp settings of less than 1 run the impulse engines."})}},
          {20,
           {Blue({"                 Use this mode ( WARP <= 1 ) when Warp Drive is damaged."})}},
          {23, {Red({kMore})}},
      }},
      {{
          {1, {Orange({"TO WAIT WHILE REPAIRS ARE UNDERWAY :"})}},
          {2,
           {Red({" WA  "}),
            Blue({"                          Will ask for the number of Star Dates to wait."})}},
          {5, {Red({kBack})}},
      }},
  };
  return pages;
}

// Colours are read at print time, so the monochrome set borrowed by StartUpPalette applies to
// every run.
float HueColor(Hue hue) {
  switch (hue) {
    case Hue::kRed:
      return G.RED;
    case Hue::kOrange:
      return G.ORANGE;
    case Hue::kFred:
      return G.FRED;
    case Hue::kPurple:
      return G.PURPLE;
    case Hue::kBlue:
    // The palette word picks its own colour in PrintRun; this case only keeps the switch complete.
    case Hue::kPaletteWord:
      break;
  }
  return G.BLUE;
}

// MENEMIES and BENEMIES are read on each print, so the pages show whatever names the game
// currently uses.
Text ItemText(const char* item) {
  const Text text = item;
  if (text == kM) return G.MENEMIES;
  if (text == kB) return G.BENEMIES;
  if (text == kBerserker) return CharText(kBerserkerCode);
  return text;
}

void PrintRun(const Run& run) {
  if (run.hue == Hue::kPaletteWord) {
    // Monochrome has no red to name, so the word names the capitals instead.
    if (G.BACKGROUND == 7) {
      // Red stays set after the word until the next run sets its own colour.
      UseColor(G.RED);
      PrintItem("RED ");
    } else {
      // No UseColor here: the word keeps the colour of the run before it, which on page 1 is BLUE.
      PrintItem("CAPITALS ");
    }
    return;
  }
  UseColor(HueColor(run.hue));
  for (const char* item : run.items) PrintItem(ItemText(item));
}

// Rows the table leaves out are empty lines; the prompt of every page but the
// last keeps its line end back, so page 1's prompt on row 24 scrolls nothing.
void PrintPage(const Page& page, bool last) {
  // row counts from 1 to match the cursor after the clear.
  ClearScreen();
  int row = 1;
  for (const Row& r : page.rows) {
    // On page 1, row 1's line end leaves row at 2, so reaching row 3 takes one more EndLine.
    for (; row < r.row; ++row) EndLine();
    for (const Run& run : r.runs) PrintRun(run);
    // On the last page the kBack prompt does get its line end.
    if (&r != &page.rows.back() || last) EndLine();
    ++row;
  }
}

// Before the game's palette is chosen every colour variable is 0, which would
// print the pages black on black; they borrow the monochrome set meanwhile.
struct StartUpPalette {
  // All nine colour variables are saved in ColorSet order; the set is borrowed only when RED and
  // BACKGROUND are both 0, the state before a palette is chosen.
  StartUpPalette()
      : saved{G.BACKGROUND, G.BLACK, G.BLUE, G.RED, G.GREEN, G.FRED, G.FBLUE, G.PURPLE, G.ORANGE},
        borrowed(G.RED == 0 && G.BACKGROUND == 0) {
    if (borrowed) UseColorSet(kMonochromeSet);
  }
  // Restoring only what was borrowed leaves a real palette untouched; the restore runs when the
  // scope in COMSCREEN closes.
  ~StartUpPalette() {
    if (borrowed) UseColorSet(saved);
  }
  // A copy would restore the saved colours a second time.
  StartUpPalette(const StartUpPalette&) = delete;
  StartUpPalette& operator=(const StartUpPalette&) = delete;

  ColorSet saved;
  bool borrowed;
};

// Pages print in table order, each followed by a wait for a key, the last one included.
void ShowPages() {
  const std::vector<Page>& pages = Pages();
  for (const Page& page : pages) {
    PrintPage(page, &page == &pages.back());
    WaitForKey();
  }
}

}  // namespace

// The tick is off for the whole help, and the window covers rows 1 to 24 so the pages use the full
// screen above the hint line.
void COMSCREEN() {
  DisableTimerEvent();
  SetTextWindow(1, 24);

  if (G.STARTINGUP == 1) {
    // A later game's help key during its start-up questions: there is no main
    // screen yet, so the questions get their whole screen back, in their own
    // colours, with the tick left off, and go on at the top rather than
    // squeezed into the message area.
    {
      // The inner block ends the palette's life, restoring the start-up colours before SetColor
      // and the clear below.
      const StartUpPalette palette;
      ShowPages();
    }
    SetColor(7, 0);
    // Row 25 joins the window again, so the start-up questions have the whole screen.
    SetTextWindow(1, 25);
    ClearScreen();
    return;
  }

  // Outside start-up the main screen is rebuilt from scratch once the pages are done.
  ShowPages();
  ClearScreen();
  LocateCursor(24, 1);
  // MAKEDISPLAY's drawings leave the window on the message area, rows 21 to 24; the tick is turned
  // back on only after the redraw.
  MAKEDISPLAY();
  EnableTimerEvent();
}
