#include "app/App.h"

// The preferences window comes with its own change; until then the request has nowhere to go.
void App::ShowPreferencesTab(int index) { Q_UNUSED(index) }
