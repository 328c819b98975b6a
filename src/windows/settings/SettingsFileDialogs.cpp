/*
 * Shows the native Qt choosers over the parent window and turns their answers into the plain
 * values the pages expect, with a cancelled dialog as an empty text, none or -1.
 */
#include "windows/settings/SettingsFileDialogs.h"

#include "ui/dialogs/ListChooserWin.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QListWidget>

QString SettingsFileDialogs::ChooseFolder(const QString& prompt, const QString& initialFolder)
{
    return QFileDialog::getExistingDirectory(pParent, prompt, initialFolder);
}

QString SettingsFileDialogs::ChooseFile(const QString& prompt, const QStringList& patterns)
{
    // Spaces join the patterns into one filter, so "*.css" and "*.txt" are listed together as
    // "*.css *.txt".
    return QFileDialog::getOpenFileName(pParent, prompt, QString(), patterns.join(u' '));
}

std::optional<Color> SettingsFileDialogs::ChooseColor(const QString& prompt, Color initial)
{
    const QColor chosen = QColorDialog::getColor(QColor::fromRgb(initial.rgb), pParent, prompt);
    // A cancelled colour dialog returns an invalid QColor.
    if (!chosen.isValid())
        return std::nullopt;
    return Color::FromRGB(chosen.red(), chosen.green(), chosen.blue());
}

qint32 SettingsFileDialogs::ChooseIndexPageToDelete(const QStringList& names)
{
    ListChooserWin chooser(pParent);
    // Names may repeat: the row chosen tells them apart.
    if (chooser
            .init(names, QString(), QStringLiteral("Delete Index File"), QStringLiteral("Choose Index file to delete"),
                QStringLiteral("Delete"), QStringLiteral("Close"))
            .isEmpty())
        return -1;
    // The names only fill the list; the answer is a row, valid only against the same order of
    // names.
    return chooser.lb()->currentRow();
}
