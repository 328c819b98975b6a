#pragma once

// Where an exception that a worker thread's job did not handle goes: the application reports it
// on its main thread, as it does one from its event loop. Without a handler it is only logged.

#include <exception>
#include <functional>

namespace UnhandledExceptions {

using Handler = std::function<void(const std::exception_ptr& exception)>;

// The application's handler; it must accept calls from any thread.
void SetHandler(Handler handler);
// Called from the worker, in its catch block.
void Forward(const std::exception_ptr& exception);

} // namespace UnhandledExceptions
