#pragma once

// The logging category of the app library. Its debug messages show with
// QT_LOGGING_RULES="quillory.app.debug=true".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcApp)
