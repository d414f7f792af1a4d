// The alert tone on the default audio device.
#pragma once

#include <cstdint>
#include <vector>

namespace zarv {

// The tone's sound: 16-bit mono samples at `sampleRate` per second.
std::vector<std::int16_t> AlertToneSamples(int sampleRate);

// 783.99 Hz for 0.2 s, then 0.25 s of silence; returns when both are over.
// Opens the device on first use; where none opens it returns at once, silently.
void PlayAlertTone();

}  // namespace zarv
