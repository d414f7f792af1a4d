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
  std::vector<std::int16_t> samples(static_cast<std::size_t>(sampleRate * kToneSeconds));
  for (std::size_t i = 0; i < samples.size(); ++i) {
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
  const auto start = std::chrono::steady_clock::now();
  alSourcePlay(voice_->source);
  std::this_thread::sleep_until(start +
                                std::chrono::duration<double>(kToneSeconds + kSilenceSeconds));
  alSourceStop(voice_->source);
}

void PlayAlertTone() {
  // Closed at exit, when the game thread has ended, or the audio library
  // complains of a device left open.
  static AlertToneVoice voice;
  voice.Play();
}

}  // namespace zarv
