#pragma once

// The logging category of the html library. Its debug messages show with
// QT_LOGGING_RULES="quillory.html.debug=true".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcHtml)
