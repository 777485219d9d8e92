#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Application.h"

namespace engine {

// The host's inbound channel: named messages with one string argument, each
// addressed to a root scene object by name. The host may post from any
// thread; the frame loop delivers them on the main thread at its
// host-messages stage, between frames, with GameObject::SendMessage. The
// object is looked up in every loaded scene (the DontDestroyOnLoad one
// included) when the message is delivered; a message for an object that is
// not there is logged and dropped.
class HostMessages final : public EngineSystem {
 public:
  struct Message {
    std::string objectName;
    std::string method;
    std::string arg;
  };

  // The queue of `app`, added to it on first use. Main thread only; a host
  // thread keeps the reference it was handed at start-up.
  static HostMessages& Of(Application& app);

  // Queues a message for delivery at the next host-messages stage. Safe
  // from any thread.
  void Post(std::string objectName, std::string method, std::string arg);
  // Messages waiting for delivery. Safe from any thread.
  std::size_t Pending() const;

  // Delivers what was queued before this stage began; messages posted while
  // delivering wait for the next frame.
  void Step(FrameStage stage) override;

 private:
  explicit HostMessages(Application& app) : app_(app) {}
  void Deliver(const Message& message);

  Application& app_;
  mutable std::mutex mutex_;
  std::vector<Message> queue_;  // guarded by mutex_
};

}  // namespace engine
