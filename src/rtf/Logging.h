#pragma once

// The logging category of the rtf library. Its debug messages show with
// QT_LOGGING_RULES="quillory.rtf.debug=true".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcRtf)
