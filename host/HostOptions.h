#pragma once

#include <filesystem>

#include "host/SocialSdk.h"

namespace host {

// How the platform stand-ins behave in this run.
struct HostOptions {
  std::filesystem::path dataDir;  // where analytics.jsonl goes
  bool adsAvailable = true;       // --ads always (true) or never (false)
  bool headless = true;           // headless adverts wait for the script
  SocialSdk::Outcome socialOutcome = SocialSdk::Outcome::Succeed;
};

}  // namespace host
