#pragma once

#include "host/HostOptions.h"

namespace host {

// Installs the desktop stand-ins for the phone's services: the advert host
// as the engine's host bridge, the analytics SDK and the social SDK as the
// game's services. Call before game::CreateSdkManager, which starts them.
void InstallStandIns(const HostOptions& options);
// Removes all three (tests).
void RemoveStandIns();

}  // namespace host
