#pragma once

// Showing an item in the desktop's file manager. Apart from the other platform services, since
// it needs the session bus: the command-line tools never reveal anything and so do not load it.

#include <QString>

namespace Globals {

void RevealFolder(const QString& item);

} // namespace Globals
