/*
 * Keeps one application-wide host pointer, null until set, without owning it.
 */
#include "ui/AppHost.h"

namespace {
AppHost* gHost = nullptr;
}

AppHost* App() { return gHost; }

void SetAppHost(AppHost* host) { gHost = host; }
