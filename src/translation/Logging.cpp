#include "translation/Logging.h"

// Warnings only unless asked for, so that the library stays quiet in a normal run.
Q_LOGGING_CATEGORY(lcTranslation, "quillory.translation", QtWarningMsg)
