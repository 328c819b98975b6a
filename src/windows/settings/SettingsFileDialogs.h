#pragma once

// The settings pages' dialogs on the desktop: the folder, file and colour choosers.

#include "windows/settings/SettingsContainerInterface.h"

class QWidget;

class SettingsFileDialogs final : public SettingsDialogs {
public:
    explicit SettingsFileDialogs(QWidget* parent)
        : pParent(parent)
    {
    }
    QString ChooseFolder(const QString& prompt, const QString& initialFolder) override;
    QString ChooseFile(const QString& prompt, const QStringList& patterns) override;
    std::optional<Color> ChooseColor(const QString& prompt, Color initial) override;
    qint32 ChooseIndexPageToDelete(const QStringList& names) override;

private:
    QWidget* pParent;
};
