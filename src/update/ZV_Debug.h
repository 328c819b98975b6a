#pragma once

// The reporter library's debug helpers: an assertion that does nothing in a shipped program, and
// the exception a database layer raises with a message and a detail.

#include "foundation/RuntimeException.h"

namespace ZV_Debug {

inline void Assert(bool /*condition*/, const QString& /*message*/) { }

} // namespace ZV_Debug

class ZV_DatabaseException : public RuntimeException {
public:
    // The message, then two line endings and the detail when there is one.
    ZV_DatabaseException(const QString& message, const QString& detail);
};
