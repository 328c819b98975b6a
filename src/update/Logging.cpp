/*
 * Defines the update category; by default warnings show, debug lines don't.
 */
#include "update/Logging.h"

Q_LOGGING_CATEGORY(lcUpdate, "quillory.update", QtWarningMsg)
