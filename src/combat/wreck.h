// The weapons officer's report of an enemy wreck leaving the map. Each
// command sweeps its wrecks with its own counts; only the report is shared.
#pragma once

// `at` is the word before the position: " at ", or "at " in the phasor
// command's report.
void ReportWreck(float x, float y, const char* at);
