#pragma once

// The logging category of the platform library. Its debug messages show with
// QT_LOGGING_RULES="quillory.platform.debug=true".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
