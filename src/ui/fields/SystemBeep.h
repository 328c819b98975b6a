#pragma once

// The system alert sound of the edit fields. Tests put a counter in its place.

#include <functional>

namespace SystemBeep {

using Sounder = std::function<void()>;

void Sound();
// Installs what Sound calls; an empty one restores the system beep. Returns the one replaced.
Sounder Replace(Sounder sounder);

} // namespace SystemBeep
