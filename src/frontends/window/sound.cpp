#include "frontends/window/sound.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <thread>
#include <vector>

namespace zarv {

namespace {

constexpr int kSampleRate = 44100;
constexpr double kFrequency = 783.99;
constexpr double kToneSeconds = 0.2;
constexpr double kSilenceSeconds = 0.25;
// How long the sound may run past its length on a late device, and how often
// its end is looked for then.
constexpr auto kStallWait = std::chrono::seconds(1);
constexpr auto kStateCheck = std::chrono::milliseconds(5);

// Audio libraries report a missing sound card on stderr; the game has
// nothing to say about it, so stderr goes to /dev/null while the device opens.
class QuietStderr {
 public:
  QuietStderr() : saved_(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, STDERR_FILENO);
      close(null);
    }
  }
  ~QuietStderr() {
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

}  // namespace

std::vector<std::int16_t> AlertToneSamples(int sampleRate) {
  // The silence is played too, so the game waits out the sound as the device
  // plays it, and the wait's length is the buffer's.
  std::vector<std::int16_t> samples(
      static_cast<std::size_t>(std::lround(sampleRate * (kToneSeconds + kSilenceSeconds))), 0);
  const auto tone = static_cast<std::size_t>(std::lround(sampleRate * kToneSeconds));
  for (std::size_t i = 0; i < tone; ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    samples[i] =
        static_cast<std::int16_t>(12000.0 * std::sin(2.0 * std::numbers::pi * kFrequency * t));
  }
  return samples;
}

struct AlertToneVoice::Voice {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  ALuint buffer = 0;
  ALuint source = 0;
  double seconds = 0;  // the buffer's length
};

AlertToneVoice::AlertToneVoice() : voice_(std::make_unique<Voice>()) {
  QuietStderr quiet;
  Voice& voice = *voice_;
  voice.device = alcOpenDevice(nullptr);
  if (voice.device == nullptr) return;
  voice.context = alcCreateContext(voice.device, nullptr);
  if (voice.context == nullptr || alcMakeContextCurrent(voice.context) == ALC_FALSE) return;

  const std::vector<std::int16_t> samples = AlertToneSamples(kSampleRate);
  alGetError();
  alGenBuffers(1, &voice.buffer);
  alBufferData(voice.buffer, AL_FORMAT_MONO16, samples.data(),
               static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), kSampleRate);
  voice.seconds = static_cast<double>(samples.size()) / kSampleRate;
  alGenSources(1, &voice.source);
  alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(voice.buffer));
  ready_ = alGetError() == AL_NO_ERROR;
}

AlertToneVoice::~AlertToneVoice() {
  Voice& voice = *voice_;
  if (voice.source != 0) alDeleteSources(1, &voice.source);
  if (voice.buffer != 0) alDeleteBuffers(1, &voice.buffer);
  if (voice.context != nullptr) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(voice.context);
  }
  if (voice.device != nullptr) alcCloseDevice(voice.device);
}

void AlertToneVoice::Play() {
  if (!ready_) return;
  const Voice& voice = *voice_;
  const auto start = std::chrono::steady_clock::now();
  const auto end = start + std::chrono::duration<double>(voice.seconds);
  alSourcePlay(voice.source);
  std::this_thread::sleep_until(end);
  // The device may have started it late; one that stalls holds the game up
  // for a second at most.
  ALint state = AL_PLAYING;
  for (;;) {
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING || std::chrono::steady_clock::now() >= end + kStallWait) break;
    std::this_thread::sleep_for(kStateCheck);
  }
  alSourceStop(voice.source);
}

void PlayAlertTone() {
  // Closed at exit, when the game thread has ended, or the audio library
  // complains of a device left open.
  static AlertToneVoice voice;
  voice.Play();
}

}  // namespace zarv
