// The alert tone on the default audio device.
#pragma once

namespace zarv {

// 783.99 Hz for 0.2 s, then 0.25 s of silence; returns when both are over.
// Opens the device on first use; where none opens it returns at once, silently.
void PlayAlertTone();

}  // namespace zarv
