#pragma once

// The logging category of the update library: the update check's diagnostic lines. They show with
// QT_LOGGING_RULES="quillory.update.debug=true".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcUpdate)
