// SDL's video subsystem, held once by each display and each window.
#pragma once

#include <string>

namespace zant::platform {

// False with SDL's reason in *why when given.
bool StartSdlVideo(std::string* why);
// Releases one hold; the last one shuts the subsystem down.
void StopSdlVideo();

}  // namespace zant::platform
