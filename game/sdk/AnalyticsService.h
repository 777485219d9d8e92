#pragma once

#include <memory>
#include <string>

namespace game {

// The analytics SDK as the game uses it: started once with an application
// key and a channel, then sent events of an id and a label. What it does
// with them (batching, sending, retrying) is its own business. The platform
// start-up installs one; without it events are dropped with a log line.
class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;

  // Makes `service` the one the game reports to (nullptr removes it).
  static void Install(std::unique_ptr<AnalyticsService> service);
  // The installed service, or nullptr.
  static AnalyticsService* Current();

  // Starts the SDK; events before the start are not the game's to send.
  virtual void Start(const std::string& appKey, const std::string& channel) = 0;
  // Switches the SDK's own logging.
  virtual void SetLogEnabled(bool enabled) = 0;
  // Records one event.
  virtual void Event(const std::string& id, const std::string& label) = 0;
};

}  // namespace game
