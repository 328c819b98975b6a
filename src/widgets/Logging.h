#pragma once

// The logging category of the widgets library. Its debug messages show with
// QT_LOGGING_RULES="quillory.widgets.debug=true".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcWidgets)
