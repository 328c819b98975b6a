#pragma once

// Bringing up the preferences window: as it was left, or at one of its tabs for windows that send
// the user there to set something first (the application that shows a page's HTML source).

class PreferencesHost {
public:
    // The tabs of the preferences window, in their order.
    enum Tab { kTextEntryTab = 0, kHTMLTab = 1, kRTFTab = 2, kTroubleshootingTab = 3, kUpdatesTab = 4 };

    virtual ~PreferencesHost() = default;
    // Selects the tab of the preferences window (made when none is open) and brings the window to
    // the front. Returns at once: the window is not modal.
    virtual void ShowPreferencesTab(int index) = 0;
    // Shows the preferences window at the tab it was left at and brings it to the front.
    virtual void ShowPrefs() = 0;
};
