#pragma once

// The logging category of the ui library. Its debug messages show with
// QT_LOGGING_RULES="quillory.ui.debug=true".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcUi)
