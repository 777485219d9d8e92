/*
 * Stands between the game and a device that another thread is opening, giving out its own voice
 * numbers from the start. The thread writes only result_, error_ and the opened_ flag, and the
 * rest of the state belongs to the calling thread. Each call polls first, and the poll that sees
 * the flag moves the device over and starts the waiting loops. From then on a voice is looked up
 * in voices_ and its call passed to the device.
 */
#include "engine/audio/DeviceOpeningBackend.h"

#include "engine/core/Log.h"

namespace engine {

DeviceOpeningBackend::DeviceOpeningBackend(Opener open) {
  opener_ = std::thread([this, open = std::move(open)] {
    result_ = open(error_);
    // The release pairs with the acquire in Poll: a caller that sees true also sees result_ and
    // error_ as written above.
    opened_.store(true, std::memory_order_release);
  });
}

DeviceOpeningBackend::~DeviceOpeningBackend() {
  // Destroying a joinable std::thread ends the program; after TakeOver it is already joined.
  if (opener_.joinable()) opener_.join();
  // The device closes before anything it played from goes.
  voices_.clear();
  device_.reset();
  // Holds a device only when it opened but no call took it over.
  result_.reset();
}

void DeviceOpeningBackend::Poll() {
  if (!settled_ && opened_.load(std::memory_order_acquire)) TakeOver();
}

void DeviceOpeningBackend::TakeOver() {
  // The thread has already set its flag, so this join hardly waits; it also leaves nothing for the
  // destructor to join.
  opener_.join();
  settled_ = true;
  device_ = std::move(result_);
  if (!device_) {
    Log::Warn("Audio: no sound device (" + error_ + "); the game runs silent");
    waiting_.clear();
    return;
  }
  Log::Info("Audio: sound device open");
  // In the order they were asked for: with one music channel the last wins.
  for (auto& [voice, loop] : waiting_) {
    // The map is sorted by our rising voice numbers, which gives that order. A loop stopped while
    // waiting is no longer in it.
    const Voice started = device_->Play({*loop.clip, loop.source, loop.volume, true});
    if (started == 0) continue;
    voices_[voice] = started;
    if (loop.paused) device_->Pause(started);
  }
  waiting_.clear();
}

AudioBackend::Voice DeviceOpeningBackend::DeviceVoice(Voice voice) const {
  // A loop the device refused to start has no entry, so it reads as 0 and later calls on it do
  // nothing.
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0 : it->second;
}

AudioBackend::Voice DeviceOpeningBackend::Play(const Request& request) {
  Poll();
  if (settled_) {
    if (!device_) return 0;
    const Voice started = device_->Play(request);
    if (started == 0) return 0;
    // The two numberings differ: if loop 1 was stopped while waiting and loop 2 started, our 2 may
    // be the device's 1.
    voices_[next_] = started;
    return next_++;
  }
  if (!request.loop) return 0;  // an effect now would sound late, or cut into the music
  waiting_[next_] = {std::make_shared<const AudioClip>(request.clip), request.source.Name(), request.volume};
  return next_++;
}

void DeviceOpeningBackend::Stop(Voice voice) {
  // Polling first matters: if the device has just opened, the loop has moved from waiting_ to
  // voices_ and must be stopped there.
  Poll();
  waiting_.erase(voice);
  if (const Voice on = DeviceVoice(voice)) device_->Stop(on);
  voices_.erase(voice);
}

void DeviceOpeningBackend::Pause(Voice voice) {
  Poll();
  if (auto it = waiting_.find(voice); it != waiting_.end()) it->second.paused = true;
  if (const Voice on = DeviceVoice(voice)) device_->Pause(on);
}

void DeviceOpeningBackend::Resume(Voice voice) {
  Poll();
  if (auto it = waiting_.find(voice); it != waiting_.end()) it->second.paused = false;
  if (const Voice on = DeviceVoice(voice)) device_->Resume(on);
}

void DeviceOpeningBackend::SetVolume(Voice voice, float volume) {
  Poll();
  // TakeOver starts the loop with the last volume set here.
  if (auto it = waiting_.find(voice); it != waiting_.end()) it->second.volume = volume;
  if (const Voice on = DeviceVoice(voice)) device_->SetVolume(on, volume);
}

void DeviceOpeningBackend::Release(Voice voice) {
  Poll();
  waiting_.erase(voice);
  if (const Voice on = DeviceVoice(voice)) device_->Release(on);
  voices_.erase(voice);
}

}  // namespace engine
