// The command prompt as the command loop and the handlers print it.
#pragma once

inline constexpr char kHint[] = "Press ? <Enter> for command list, Press F1 for help";
// The handlers' hint: four blanks more, over whatever row 25 showed.
inline constexpr char kHandlerHint[] = "Press ? <Enter> for command list, Press F1 for help    ";

// `hint` on row 25 in RED with the cursor left where it was, then
// "Command ? " in BLUE.
void PrintPrompt(const char* hint);
