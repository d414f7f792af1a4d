// The alert tone on the default audio device.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace zarv {

// The tone's sound, 783.99 Hz for 0.2 s, then its 0.25 s of silence: 16-bit
// mono samples at `sampleRate` per second.
std::vector<std::int16_t> AlertToneSamples(int sampleRate);

// The tone on the default audio device, open for the object's life. One at a
// time: the audio library has one current context a process.
class AlertToneVoice {
 public:
  AlertToneVoice();
  ~AlertToneVoice();
  AlertToneVoice(const AlertToneVoice&) = delete;
  AlertToneVoice& operator=(const AlertToneVoice&) = delete;

  // False when no device opened.
  bool Ready() const { return ready_; }
  // The tone and its silence; returns when the device has played both (a
  // second late at most), or at once, silently, when no device opened.
  void Play();

 private:
  struct Voice;
  std::unique_ptr<Voice> voice_;
  bool ready_ = false;
};

// Plays the tone on one voice for the process, opened on first use.
void PlayAlertTone();

}  // namespace zarv
