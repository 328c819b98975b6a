#pragma once

// Three toggle buttons, bold, italic and underline, that show and edit the flags of a StyleDef
// held by reference: a completed click changes the host's object and raises ButtonPressed. A
// press released outside a button changes nothing. init sets the buttons without muting them.

#include <QWidget>

#include <memory>

class QToolButton;
class StyleDef;

class StyleBtnsCC : public QWidget {
    Q_OBJECT
public:
    explicit StyleBtnsCC(QWidget* parent = nullptr);

    // Shows the style's flags and takes the object itself as Style.
    void init(const std::shared_ptr<StyleDef>& style);
    QToolButton* StyleBtn(int index) const;

    std::shared_ptr<StyleDef> Style;

Q_SIGNALS:
    // After the button has toggled; the host reads StyleBtn(index)'s state.
    void ButtonPressed(int index);

private:
    QToolButton* pButtons[3] = { nullptr, nullptr, nullptr };
    bool pInInit = false;
};
