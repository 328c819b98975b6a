#pragma once

// A check box that asks before the writer's click or key turns it: the question comes once the
// button is released, so that the release never lands in the question's box, and a No leaves
// the box as it was. Code that sets the box asks nothing.

#include <QCheckBox>

#include <functional>

class AskingCheckBox final : public QCheckBox {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AskingCheckBox)
public:
    explicit AskingCheckBox(const QString& text, QWidget* parent = nullptr);

    // True to let the box turn; unset lets every turn go ahead.
    std::function<bool()> AskToToggle;

protected:
    void nextCheckState() override;
};
