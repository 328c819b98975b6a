#pragma once

// Spelling marks for a one-line field: the misspelt words of its text, found again at every
// change and drawn by the field as a red wavy underline. The marks live beside the text: its
// value, its undo history and its change signals never see them.

#include "ui/SpellWords.h"

#include <QList>
#include <QObject>

#include <memory>

class QLineEdit;
class QPainter;
class QRect;
class SpellChecker;

class LineSpelling final : public QObject {
    Q_OBJECT
public:
    // Belongs to the field. Until SetChecker is called, the desktop's dictionary is loaded when
    // the field first holds text.
    explicit LineSpelling(QLineEdit* field);

    // Checks with this checker from now on; null checks nothing. The text is checked again.
    void SetChecker(std::shared_ptr<const SpellChecker> checker);
    const QList<SpellWords::Range>& Marks() const { return pMarks; }
    // Draws the marks over the field's text; the field calls it once it has painted, with the
    // rectangle of its caret (QLineEdit::cursorRect), the one place of its laid-out text it tells.
    void Paint(QPainter& painter, const QRect& caret) const;

private:
    void Recheck();

    QLineEdit* pField;
    std::shared_ptr<const SpellChecker> pChecker;
    bool pCheckerChosen = false;
    QList<SpellWords::Range> pMarks;
};
