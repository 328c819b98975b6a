#pragma once

// A menu button of "None" and the application's CSS definitions, each row keeping its
// definition; its help tag shows the chosen definition's CSS text. It reads the library once,
// when it opens.

#include "ui/controls/MenuBevelButton.h"

#include <memory>

class LibrariesHost;
class UserDefCSS;

class StyleBevelBtn : public MenuBevelButton {
    Q_OBJECT
public:
    explicit StyleBevelBtn(LibrariesHost& libraries, QWidget* parent = nullptr);

    // The chosen row: 0 "None", i the i-th definition. Setting it preselects a row.
    qint32 MenuValue() const { return pMenuValue; }
    void SetMenuValue(qint32 row);
    // The definition of a row; null for "None".
    std::shared_ptr<UserDefCSS> Definition(qint32 row) const;

Q_SIGNALS:
    // After the writer picked a row and the help tag was updated.
    void Change();
    // After the rows were loaded, when the button opens.
    void Opened();

private:
    void LoadStyles();
    void SetStyleHelpTag();

    LibrariesHost& pLibraries;
    qint32 pMenuValue = 0;
};

Q_DECLARE_METATYPE(std::shared_ptr<UserDefCSS>)
