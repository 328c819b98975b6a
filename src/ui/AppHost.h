#pragma once

// What the project window asks of the application: each concern's host, and the start-up and
// quit state. The application implements it; other windows take only the hosts they use.

#include "ui/BooksHost.h"
#include "ui/EditorsHost.h"
#include "ui/LibrariesHost.h"
#include "ui/MenusHost.h"

class AppHost : public MenusHost, public BooksHost, public LibrariesHost, public EditorsHost {
public:
    // Start-up and quit state.
    virtual bool HasQuitInited() const = 0;
    virtual bool IsQuitting() const = 0;
    virtual bool HasWinDict() const = 0;
    virtual void SetAbort() = 0;
    // The project window records itself while it is open.
    virtual void SetMainWin(QWidget* window) = 0;
    // The application's quit sequence, as when the project window closes.
    virtual void QuitApplication() = 0;
    // True when an open window would refuse to close, so that a quit closes nothing; that window
    // is brought to the front.
    virtual bool QuitRefusedByAWindow() { return false; }
    // The find request the application holds after a search, and its repeat (Find Again).
    virtual bool HoldsFindRequest() const { return false; }
    virtual void RepeatFind() { }
};
