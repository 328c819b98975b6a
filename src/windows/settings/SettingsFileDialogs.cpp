#include "windows/settings/SettingsFileDialogs.h"

#include <QColorDialog>
#include <QFileDialog>

QString SettingsFileDialogs::ChooseFolder(const QString& prompt, const QString& initialFolder)
{
    return QFileDialog::getExistingDirectory(pParent, prompt, initialFolder);
}

QString SettingsFileDialogs::ChooseFile(const QString& prompt, const QStringList& patterns)
{
    return QFileDialog::getOpenFileName(pParent, prompt, QString(), patterns.join(u' '));
}

std::optional<Color> SettingsFileDialogs::ChooseColor(const QString& prompt, Color initial)
{
    const QColor chosen = QColorDialog::getColor(QColor::fromRgb(initial.rgb), pParent, prompt);
    if (!chosen.isValid())
        return std::nullopt;
    return Color::FromRGB(chosen.red(), chosen.green(), chosen.blue());
}
