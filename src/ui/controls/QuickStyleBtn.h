#pragma once

// A button that pops up the names of all quick styles, sorted, and hands the chosen one to its
// host: the library's own StyleDef, not a copy. With no quick styles it shows no menu.

#include <QStringList>
#include <QToolButton>

#include <memory>

class LibrariesHost;
class StyleDef;

class QuickStyleBtn : public QToolButton {
    Q_OBJECT
public:
    explicit QuickStyleBtn(LibrariesHost& libraries, QWidget* parent = nullptr);

    // The names the menu lists: every quick style's, empty ones left out, in ascending order.
    QStringList MenuNames() const;
    // The writer chose a name: raises HandleChoice with the library's style of that name.
    void Choose(const QString& name);

Q_SIGNALS:
    void HandleChoice(const std::shared_ptr<StyleDef>& style);

private:
    void ShowMenu();

    LibrariesHost& pLibraries;
};
