#pragma once

// The base of the modal dialogs and of a few palettes: a WinCheckWin whose subclasses never see
// a minimise.

#include "ui/WinCheckWin.h"

class ModalTypeWindow : public WinCheckWin {
    Q_OBJECT
public:
    using WinCheckWin::WinCheckWin;

protected:
    void Minimize() final { }
};
