/*
 * Checks a picked movie file by its name alone, remembers its path, and later copies it into the
 * book's extras folder and builds the text line for the page. Choose must have kept a path before
 * CreateResult can copy anything; without a path or a context no copy is tried and the result is
 * kExtrasNoBookOrCopy. Both steps speak to the writer through the same prompts object.
 */
#include "windows/links/MovieChooser.h"

#include "export/ExportImages.h"
#include "foundation/UserPrompts.h"

#include <QFileInfo>

bool MovieChooser::Choose(const QString& file)
{
    if (file.isEmpty())
        return false;
    const QString name = QFileInfo(file).fileName();
    // "=" and ";" end a value of the movie's tag: the name would not read back.
    for (const QChar refused : { QChar(u'='), QChar(u';') }) {
        if (name.contains(refused)) {
            pPrompts.myAlert(QStringLiteral("The \"") + refused
                    + QStringLiteral("\" character is not allowed. Please rename the file and try again."),
                true);
            return false;
        }
    }
    if (name.contains(u' ')
        && !pPrompts.MyConfirm(QStringLiteral("The file name must be changed to ") + QString(name).replace(u' ', u'_')
                + QStringLiteral(". Would you like to proceed?"),
            false))
        return false;
    pAppFile = file;
    return true;
}

QString MovieChooser::CreateResult(const std::function<void()>& beforeMessages)
{
    // Trimming comes first, so blanks at the ends vanish instead of turning into "_": " My
    // Clip.mov" goes in as "My_Clip.mov". The name is passed on by pointer, so the messages and
    // the returned line use what it holds after the call.
    QString copied = QFileInfo(pAppFile).fileName().trimmed().replace(u' ', u'_');
    const qint32 code = pContext != nullptr && !pAppFile.isEmpty()
        ? ExportImages::CopyFileToExtrasFolder(pAppFile, *pContext, &copied)
        : qint32(ExportImages::kExtrasNoBookOrCopy);
    if (beforeMessages)
        beforeMessages();
    if (code == ExportImages::kExtrasNameTaken)
        pPrompts.myAlert(QStringLiteral("There is already a file named \"") + copied
                + QStringLiteral("\" in the \"extras\" folder. If that is not the file you want to embed, you should "
                                 "remove it from the \"extras\" folder and try embedding it again."),
            true);
    else if (code != ExportImages::kExtrasCopied)
        pPrompts.myAlert(
            QStringLiteral("There was a problem copying the QuickTime file to the \"extras\" folder."), true);
    return QString::fromLatin1(kMoviePrefix) + copied;
}
