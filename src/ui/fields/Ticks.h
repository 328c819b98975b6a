#pragma once

// Times of user input in ticks of 1/60 s. Fields read them from a source that tests replace.

#include <QtGlobal>

#include <functional>

namespace Ticks {

using Source = std::function<qint64()>;

// The ticks of a monotonic clock.
qint64 SystemTicks();
// The desktop's double-click interval in ticks.
qint64 DoubleClickTicks();

} // namespace Ticks
