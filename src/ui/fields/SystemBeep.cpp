/*
 * Keeps one replaceable sounder in a function-local static, built on first use, and falls back to
 * QApplication's beep while it is empty.
 */
#include "ui/fields/SystemBeep.h"

#include <QApplication>

#include <utility>

namespace SystemBeep {

namespace {
Sounder& Installed()
{
    static Sounder sounder;
    return sounder;
}
} // namespace

void Sound()
{
    if (Installed())
        Installed()();
    else
        QApplication::beep();
}

Sounder Replace(Sounder sounder) { return std::exchange(Installed(), std::move(sounder)); }

} // namespace SystemBeep
