#pragma once

// The book title row of the Folders page; each change of the text after the first filling goes
// to the page as "titletext".

#include <QWidget>

#include <functional>

class BookSettings;
class QLineEdit;

class SettingsTitleContainer final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsTitleContainer)
public:
    explicit SettingsTitleContainer(QWidget* parent = nullptr);

    void init(const BookSettings* book, const QString& target);
    QLineEdit* TitleEF() const { return pTitleEF; }

    // The Folders page's outlet.
    std::function<void(const QString& key, const QVariant& value)> HandleSettingsChange;

private:
    QLineEdit* pTitleEF;
    bool inited = false;
    QString type;
};
