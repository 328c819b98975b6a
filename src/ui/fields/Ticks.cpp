/*
 * Converts milliseconds to ticks, multiplying before the integer division so that little is lost:
 * 400 ms gives 24 ticks.
 */
#include "ui/fields/Ticks.h"

#include <QApplication>

#include <chrono>

namespace Ticks {

qint64 SystemTicks()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() * 60 / 1000;
}

qint64 DoubleClickTicks() { return qint64(QApplication::doubleClickInterval()) * 60 / 1000; }

} // namespace Ticks
