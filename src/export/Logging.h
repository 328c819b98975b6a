#pragma once

// The logging category of the export library. Its debug messages show with
// QT_LOGGING_RULES="quillory.export.debug=true".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcExport)
