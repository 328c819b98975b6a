#pragma once

// The logging category of the model library. Its debug messages show with
// QT_LOGGING_RULES="quillory.model.debug=true".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcModel)
