#pragma once

// One column of the column widths dialog: its label ("Col 2:") and a small field that takes
// digits and the percent sign from the keyboard; pasted text passes.

#include <QWidget>

class QLabel;
class SelectAllEditField;
class UserPrompts;

class ColWidthContainer final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 139;
    static constexpr int kHeight = 42;

    // The designed first column, "Col 1:" with an empty field.
    explicit ColWidthContainer(UserPrompts& prompts, QWidget* parent = nullptr);
    // Column index, its label numbered so, holding text.
    ColWidthContainer(UserPrompts& prompts, qint32 index, const QString& text, QWidget* parent = nullptr);

    QString GetWidth() const;
    void SetText(const QString& text);
    // Focuses the field.
    void SetFocus();

    // Whether a typed key is refused: not with Command held, not a control key, not one of
    // "0123456789%".
    static bool KeyRefused(const QString& key, bool command);

    QLabel* st() const { return pLabel; }
    SelectAllEditField* ef() const { return pField; }

private:
    UserPrompts& pPrompts;
    QLabel* pLabel = nullptr;
    SelectAllEditField* pField = nullptr;
};
