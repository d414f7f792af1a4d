// The numbers that the commands read, typed on the command line or at a
// question.
#pragma once

#include "console/console.h"

// The number at the start of `text`. A figure beyond a float's range stands
// for an infinite amount of its sign, so the command's own rules decide about
// it and no overflow error is raised.
float NumberOrInfinity(const Text& text);
// Reads a number entry after its question, the same way.
float ReadNumberEntry();
