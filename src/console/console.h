// The console layer: everything the game needs of its platform.
//
// The game calls these free functions from its one game thread. Every
// operation ends by calling PollEvents(), so due key and timer handlers run
// between two steps of the game, never inside an operation. Numbers the game
// passes are 32-bit floats; where an integer is needed the float is rounded to
// the nearest whole number, an exact half to the even neighbour. An argument
// out of range raises run-time error 5 and the operation changes nothing.
#pragma once

#include <initializer_list>
#include <string>

namespace zarv {

using Text = std::string;  // a byte string in code page 437; may hold any byte

// ---- Screen -----------------------------------------------------------------
// 80 x 25 cells; rows and columns count from 1. Printing goes to the text
// window (rows top..bottom); row 25 stays reachable with LocateCursor.

// Writes `text` at the cursor in the current colours, wrapping at column 80
// and scrolling the text window. A text that ends exactly at column 80 without
// a line end holds the cursor there; the next output starts a new line, and a
// line end right after it moves down once, not twice. Byte 13 ends the line,
// byte 9 moves to the next tab stop (columns 9, 17, ...); every other byte
// shows as its glyph. On row 25 below the window nothing scrolls: a new line
// there goes back to column 1 of row 25.
void PrintText(const Text& text, bool lineEnd = false);
// Starts a new line when `text` would not fit on the rest of the current line.
void FitOnLine(const Text& text);
// One blank, then blanks up to the next print zone (columns 15, 29, 43, 57);
// from column 58 on, blanks through column 80, so the next output starts a new
// line.
void NextPrintZone();
// Fills the text window and row 25 with blanks in the current colours; the
// cursor goes to the window's top row, column 1.
void ClearScreen();
// Foreground 0..31 (16..31 blink), background 0..15 (kept as background AND 7).
void SetColor(float foreground, float background);
// Row within the text window or 25; column 1..80.
void LocateCursor(float row, float column);
// Rows top..bottom (1 <= top <= bottom <= 25); the cursor goes to (top, 1).
void SetTextWindow(float top, float bottom);
float CursorRow();
float CursorColumn();
// Selects the 80 x 25 text screen; nothing happens when it is selected already.
void SetTextMode();
void SetWindowTitle(const Text& title);

// ---- Numbers ----------------------------------------------------------------

// Leading blank when not negative, at most 7 significant digits, no zero
// before the point, exponent form ("1E+07", "1.234E-07") when fixed notation
// would not do. No trailing blank.
Text NumberToText(float value);
// Formats the values into the mask's numeric fields ("##", "#.###", ...),
// reusing the mask from its start while values remain.
Text FormatWithMask(const Text& mask, std::initializer_list<float> values);
float RoundToInteger(float value);  // nearest, ties to even
// The same; error 6 (and 0) when the result lies outside -32768..32767.
float RoundToShort(float value);
float FloorValue(float value);
float Sign(float value);  // -1, 0 or 1
float AbsValue(float value);
float SquareRoot(float value);         // error 5 below 0
float Power(float base, float power);  // error 5: negative base, fractional power
// The number at the start of `text` (sign, digits, point, exponent with E or
// D); blanks are skipped wherever they stand. 0 when there is none; a number
// too large for a float raises error 6 and gives 0.
float TextToNumber(const Text& text);
// Whether TextToNumber(text) gives its number without overflow, so a command
// can refuse a number beyond a float's range before error 6 is raised.
bool NumberFitsFloat(const Text& text);

// ---- Texts ------------------------------------------------------------------
// Positions count from 1. LeftText and RightText give the empty text for a
// count of 0 or less and the whole text for a count above its length; the other
// helpers raise error 5 for a start below 1 or a count below 0 (or above
// 32767).

float TextLength(const Text& text);
Text LeftText(const Text& text, float count);
Text RightText(const Text& text, float count);
Text MidText(const Text& text, float start);  // from `start` to the end
Text MidText(const Text& text, float start, float count);
// 1-based position of `needle` in `text` from `start` on, or 0.
float FindText(const Text& text, const Text& needle);
float FindText(float start, const Text& text, const Text& needle);
Text CharText(float code);                            // one byte, 0..255
float CharCode(const Text& text);                     // the first byte; error 5 when empty
Text RepeatChar(float count, const Text& character);  // the first byte, repeated
Text TrimLeft(const Text& text);                      // blanks only
Text TrimRight(const Text& text);                     // blanks only
Text UpperCase(const Text& text);                     // a..z only

// ---- Randomness and clock ---------------------------------------------------

// Mixes the upper 32 bits of the double's bit pattern into the generator.
void SeedRandom(double seed);
// The 24-bit generator: 0 <= r < 1. Its state is 0x50000 at program start.
float RandomNumber();
// Local time of day in seconds, in steps of 1/18.2 s.
float SecondsSinceMidnight();
Text DateText();  // "MM-DD-YYYY"
Text TimeText();  // "HH:MM:SS"

// ---- Keyboard ---------------------------------------------------------------

// Returns at once: empty when no key waits; one byte for a character key;
// byte 0 and the scan code for an extended key (F1 is 0, 59). The buffer
// holds 15 keys; keys that arrive while it is full wait their turn in the
// front end, none dropped. A poll that follows an empty one sleeps until a
// key may have come, an event is due or a clock read since the last poll
// shows another value, so a loop of polls never spins and never shows a
// stale clock.
Text PollKey();

enum class Entry {
  Item,    // a text item: refuses a comma outside a quoted part
  Line,    // the whole line, every byte
  Number,  // refuses every key that would not continue a number
};
// Lets the player type one entry at the cursor, ended by Enter; Backspace
// removes the last byte and its echo; a new line follows. Extended keys and
// refused keys do nothing; an entry holds at most 255 bytes. A number entry
// takes a sign first, digits with one point, then an exponent letter (E or D)
// after a digit with its own sign and digits. No handler runs while it waits;
// due events run right after it returns; a closed window ends it at once.
Text ReadLine(Entry kind);
// A number entry: TextToNumber of what was typed, 0 when empty.
float ReadNumber();

// ---- Events -----------------------------------------------------------------

using Handler = void (*)();
inline constexpr int kKeyF1 = 1;

// Period above 0 up to 86400 seconds, else error 5.
void SetTimerHandler(float periodSeconds, Handler handler);
void EnableTimerEvent();   // on while on changes nothing
void DisableTimerEvent();  // drops a due tick; the next enable starts a full period
// Key numbers 1..10 are F1..F10; others raise error 5. While a key's event is
// on and a handler is bound, that key stays out of the keyboard buffer and
// runs the handler instead, once for every press, also for the presses made
// while the handler runs (those run after it has returned).
void SetKeyHandler(int key, Handler handler);
void EnableKeyEvent(int key);
// The check after every step: ends the game thread when a stop was asked,
// shows a pending run-time error, then runs due handlers (key events before
// the tick). A handler is never started again while it runs.
void PollEvents();
// While held (holds nest), key events wait; they run at the first check after
// the last release. The screen drawings hold them so that a handler cannot
// move the text window under a drawing that is still placing its texts.
void HoldKeyEvents();
void ReleaseKeyEvents();

// ---- Errors and program services --------------------------------------------

// Reports error `code` at the next PollEvents: "Unhandled Error #<code>", the
// step that raised it and "Continue?". Yes goes on; No ends the program.
// Codes the game meets: 5 "Illegal function call", 6 "Overflow",
// 9 "Subscript out of range". Of several errors before one check, the first
// is reported.
void RaiseError(int code, const char* step);

// "Press any key to continue" on row 25, waits for a key (any key, F1
// included; no handler runs), ends the program.
[[noreturn]] void EndProgram();
// The platform's command interpreter in a console of its own; returns when the
// player leaves it.
void OpenShell();
// 783.99 Hz for 0.2 s, then 0.25 s of silence.
void AlertTone();
// Sleeps until a key may have arrived, an event is due or `seconds` passed.
// Every loop that waits on the clock calls it, so waiting never spins a core.
void IdleWait(float seconds);

}  // namespace zarv

// The game calls the console unqualified; these are the only names it brings
// into the global scope, none of which a platform header uses.
using zarv::AbsValue;
using zarv::AlertTone;
using zarv::CharCode;
using zarv::CharText;
using zarv::ClearScreen;
using zarv::CursorColumn;
using zarv::CursorRow;
using zarv::DateText;
using zarv::DisableTimerEvent;
using zarv::EnableKeyEvent;
using zarv::EnableTimerEvent;
using zarv::EndProgram;
using zarv::Entry;
using zarv::FindText;
using zarv::FitOnLine;
using zarv::FloorValue;
using zarv::FormatWithMask;
using zarv::Handler;
using zarv::HoldKeyEvents;
using zarv::IdleWait;
using zarv::kKeyF1;
using zarv::LeftText;
using zarv::LocateCursor;
using zarv::MidText;
using zarv::NextPrintZone;
using zarv::NumberFitsFloat;
using zarv::NumberToText;
using zarv::OpenShell;
using zarv::PollEvents;
using zarv::PollKey;
using zarv::Power;
using zarv::PrintText;
using zarv::RaiseError;
using zarv::RandomNumber;
using zarv::ReadLine;
using zarv::ReadNumber;
using zarv::ReleaseKeyEvents;
using zarv::RepeatChar;
using zarv::RightText;
using zarv::RoundToInteger;
using zarv::RoundToShort;
using zarv::SecondsSinceMidnight;
using zarv::SeedRandom;
using zarv::SetColor;
using zarv::SetKeyHandler;
using zarv::SetTextMode;
using zarv::SetTextWindow;
using zarv::SetTimerHandler;
using zarv::SetWindowTitle;
using zarv::Sign;
using zarv::SquareRoot;
using zarv::Text;
using zarv::TextLength;
using zarv::TextToNumber;
using zarv::TimeText;
using zarv::TrimLeft;
using zarv::TrimRight;
using zarv::UpperCase;
