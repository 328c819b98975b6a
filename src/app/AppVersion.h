#pragma once

// The application's version fields and the texts made from them.

#include <QString>

struct AppVersion {
    enum Stage { Development = 0, Alpha = 1, Beta = 2, Final = 3 };
    int MajorVersion = 0;
    int MinorVersion = 0;
    int BugVersion = 0;
    int StageCode = Final;
    int NonReleaseVersion = 0;

    // The version this program was built as.
    static AppVersion Current();
};

namespace Globals {

// The short version text: 5.0, 5.1.2b3, 5.2d0.
QString VersionString(const AppVersion& version);
QString VersionString();
// The long version text: the product name and the short version.
QString LongVersion();

} // namespace Globals
