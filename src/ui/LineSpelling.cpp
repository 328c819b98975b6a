/*
 * Keeps the ranges of misspelt words for a line edit and draws them as red waves. Every text
 * change and every new checker goes through Recheck, which replaces the ranges and asks for a
 * repaint. Paint only reads them, so they must belong to the text the field holds at that moment.
 */
#include "ui/LineSpelling.h"

#include "ui/SpellChecker.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

LineSpelling::LineSpelling(QLineEdit* field)
    : QObject(field)
    , pField(field)
{
    connect(field, &QLineEdit::textChanged, this, &LineSpelling::Recheck);
    // Text the field already held sends no textChanged, so the first check is made here.
    Recheck();
}

void LineSpelling::SetChecker(std::shared_ptr<const SpellChecker> checker)
{
    pChecker = std::move(checker);
    // Set for a null checker too: otherwise Recheck would load the desktop's dictionary over a
    // choice to check nothing.
    pCheckerChosen = true;
    Recheck();
}

void LineSpelling::Recheck()
{
    const QString text = pField->text();
    // The dictionary is loaded only once there is something to check.
    if (!pCheckerChosen && !text.isEmpty()) {
        pChecker = SpellChecker::ForDesktop();
        pCheckerChosen = true;
    }
    pMarks = pChecker ? pChecker->MisspeltRanges(text) : QList<SpellWords::Range>();
    pField->update();
}

void LineSpelling::Paint(QPainter& painter, const QRect& caret) const
{
    if (pMarks.isEmpty() || pField->echoMode() != QLineEdit::Normal)
        return;
    const QString text = pField->text();
    const QFontMetrics metrics(pField->font());
    // Every character lies its advance away from the caret, whose rectangle reaches 5 pixels
    // left of it.
    const int caretX = caret.left() + 5;
    // Measuring from the caret takes in the field's sideways scrolling. With caretX 40, a caret
    // advance of 60 and a word starting at advance 30, the wave starts at 40 + 30 - 60 = 10.
    const int caretAdvance = metrics.horizontalAdvance(text.left(pField->cursorPosition()));
    const qreal y = caret.top() + metrics.ascent() + 2.5;
    painter.save();
    painter.setClipRect(pField->rect().adjusted(2, 0, -2, 0));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::red, 1));
    for (const SpellWords::Range& word : pMarks) {
        const qreal left = caretX + metrics.horizontalAdvance(text.left(word.start)) - caretAdvance;
        const qreal right = caretX + metrics.horizontalAdvance(text.left(word.start + word.length)) - caretAdvance;
        QPainterPath wave(QPointF(left, y));
        bool up = true;
        // From 10 to 15 the wave gets points at 12 and 14; a rest under 2 pixels stays bare.
        for (qreal x = left + 2; x <= right; x += 2, up = !up)
            wave.lineTo(x, up ? y - 1.5 : y);
        painter.drawPath(wave);
    }
    painter.restore();
}
