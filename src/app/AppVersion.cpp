/*
 * Collects the version numbers set at build time and formats them as text, leaving out a bug
 * number of zero and adding a stage suffix before the final release.
 */
#include "app/AppVersion.h"

#include "foundation/Utilities.h"

AppVersion AppVersion::Current()
{
    AppVersion version;
    version.MajorVersion = QUILLORY_VERSION_MAJOR;
    version.MinorVersion = QUILLORY_VERSION_MINOR;
    version.BugVersion = QUILLORY_VERSION_BUG;
    version.StageCode = QUILLORY_VERSION_STAGE;
    version.NonReleaseVersion = QUILLORY_VERSION_NON_RELEASE;
    return version;
}

namespace Globals {

QString VersionString(const AppVersion& version)
{
    QString text
        = Utilities::FormatAsInteger(version.MajorVersion) + u'.' + Utilities::FormatAsInteger(version.MinorVersion);
    if (version.BugVersion > 0)
        text += u'.' + Utilities::FormatAsInteger(version.BugVersion);
    // Stages 0, 1 and 2 pick d, a and b; a negative stage counts as 0. Version 3.4 with bug 0,
    // stage Alpha and non-release 7 gives "3.4a7".
    if (version.StageCode < AppVersion::Final) {
        static const char16_t letters[] = u"dab";
        text += QChar(letters[std::max(0, version.StageCode)]) + Utilities::FormatAsInteger(version.NonReleaseVersion);
    }
    return text;
}

QString VersionString() { return VersionString(AppVersion::Current()); }

QString LongVersion() { return QStringLiteral("Quillory ") + VersionString(); }

} // namespace Globals
