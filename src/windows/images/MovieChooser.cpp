/*
 * Takes the writer through picking, name checks and copying in one pass; each early return comes
 * before the copy, so a refused or declined movie leaves the "extras" folder untouched.
 */
#include "windows/images/MovieChooser.h"

#include "export/ExportImages.h"
#include "foundation/UserPrompts.h"

#include <QFileInfo>

QString MovieChooser::initQT()
{
    // Calling an empty std::function throws, so without a panel the answer is the same as for no
    // choice.
    if (!pChooseFile)
        return {};
    // A ".qt" or ".moov" file would be looked for in the images folder: movies are ".mov" only.
    const QString file = pChooseFile(QStringLiteral("QuickTime movie to embed"), QString(), { QStringLiteral("mov") });
    if (file.isEmpty())
        return {};
    const QString name = QFileInfo(file).fileName();
    for (const QChar refused : { QChar(u'='), QChar(u';') }) {
        if (name.contains(refused)) {
            pPrompts.myAlert(QStringLiteral("The \"") + refused
                    + QStringLiteral("\" character is not allowed. Please rename the file and try again."),
                true);
            return {};
        }
    }
    QString copied = name;
    copied.replace(u' ', u'_');
    // "my film.mov" becomes "my_film.mov" and needs a yes; "film.mov" is unchanged, so the
    // question is skipped.
    if (copied != name
        && !pPrompts.MyConfirm(QStringLiteral("The file name must be changed to ") + copied
                + QStringLiteral(". Would you like to proceed?"),
            false))
        return {};
    // The call gets the address of copied, so the alerts and the returned line use the name as it
    // stands afterwards.
    const qint32 code = ExportImages::CopyFileToExtrasFolder(file, pContext, &copied);
    if (code == ExportImages::kExtrasNameTaken)
        pPrompts.myAlert(QStringLiteral("There is already a file named \"") + copied
                + QStringLiteral("\" in the \"extras\" folder. If that is not the file you want to embed, you should "
                                 "remove it from the \"extras\" folder and try embedding it again."),
            true);
    else if (code != ExportImages::kExtrasCopied)
        pPrompts.myAlert(
            QStringLiteral("There was a problem copying the QuickTime file to the \"extras\" folder."), true);
    return QStringLiteral("QuickTime Movie: ") + copied.trimmed();
}
