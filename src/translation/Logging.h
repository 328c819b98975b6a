#pragma once

// The logging category of the translation library. Its debug messages show with
// QT_LOGGING_RULES="quillory.translation.debug=true".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcTranslation)
