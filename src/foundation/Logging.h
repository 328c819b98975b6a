#pragma once

// The logging category of the foundation library. Its debug messages show with
// QT_LOGGING_RULES="quillory.foundation.debug=true".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcFoundation)
