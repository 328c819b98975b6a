/*
 * Fills an editable font box and turns choosing and typing into settled names. init lists the
 * fonts both as rows and in ContentsDict, from which keyPressEvent completes typed characters. A
 * chosen row is handled in Chosen, a typed name in focusOutEvent, and both store the name with the
 * document fonts before they raise Change. Ignore mutes the handlers during a refill, and pEdited
 * marks typing not yet reported.
 */
#include "ui/controls/FontComboBox.h"

#include "ui/DocumentFontsHost.h"
#include "ui/FontFamilies.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardItemModel>

FontComboBox::FontComboBox(DocumentFontsHost* fonts, QWidget* parent)
    : QComboBox(parent)
    , pFonts(fonts)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // The box completes typed names itself.
    setCompleter(nullptr);
    setAccessibleName(QStringLiteral("Font"));
    lineEdit()->setAccessibleName(QStringLiteral("Font"));
    connect(this, &QComboBox::activated, this, [this](int row) { Chosen(row); });
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { pEdited = pEdited || !Ignore; });
}

void FontComboBox::init(const QString& name, QStringList* list, bool matchQuoted, bool withDocumentFonts)
{
    initFont = name;
    ContentsDict.clear();
    Ignore = true;
    clear();
    // Document fonts are compared with the name stripped of its quotes in either case; installed
    // fonts accept a quoted name only with matchQuoted.
    const QString unquoted = QString(name).remove(u'"');
    int documentMatch = -1;
    int installedMatch = -1;
    if (withDocumentFonts && pFonts != nullptr) {
        const QStringList documentFonts = pFonts->DocumentFonts();
        for (const QString& font : documentFonts) {
            if (font.isEmpty())
                continue;
            // count() is the row this font is about to get, so the test has to come before
            // addItem.
            if (documentMatch < 0 && font.compare(unquoted, Qt::CaseInsensitive) == 0)
                documentMatch = count();
            addItem(font);
            ContentsDict.append(font);
        }
        if (!documentFonts.isEmpty()) {
            // The line is a row but not part of ContentsDict, so completion never offers it.
            addItem(QStringLiteral("-"));
            setItemData(count() - 1, QStringLiteral("separator"), Qt::AccessibleDescriptionRole);
        }
    }
    for (const QString& font : FontFamilies::Installed()) {
        if (font.isEmpty())
            continue;
        if (installedMatch < 0
            && (font.compare(name, Qt::CaseInsensitive) == 0
                || (matchQuoted && QString(u'"' + font + u'"').compare(name, Qt::CaseInsensitive) == 0)))
            installedMatch = count();
        addItem(font);
        ContentsDict.append(font);
        if (list != nullptr)
            list->append(font);
    }
    // A name listed nowhere shows row 0, while initFont still holds the name asked for.
    setCurrentIndex(documentMatch >= 0 ? documentMatch : installedMatch >= 0 ? installedMatch : 0);
    pEdited = false;
    Ignore = false;
}

QString FontComboBox::Completion(
    const QStringList& names, const QString& text, int selStart, int selLength, QChar typed)
{
    // With "Arial" in the field, "ial" selected and "i" typed, the candidate is "Ari", which finds
    // "Arial" again.
    const QString candidate = QString(text).remove(selStart, selLength) + typed;
    for (const QString& name : names) {
        if (name.startsWith(candidate, Qt::CaseInsensitive))
            return name;
    }
    return {};
}

void FontComboBox::Chosen(int row)
{
    if (Ignore || row < 0)
        return;
    // The line puts back the name the box was filled with.
    if (itemText(row) == QStringLiteral("-"))
        setEditText(initFont);
    else if (!currentText().isEmpty())
        SaveInDocFonts(currentText());
    // Cleared so that leaving the field later does not report the same choice again.
    pEdited = false;
    Q_EMIT Change();
}

void FontComboBox::SaveInDocFonts(const QString& name)
{
    if (pFonts != nullptr)
        pFonts->AddDocumentFont(name);
}

void FontComboBox::keyPressEvent(QKeyEvent* event)
{
    // The field is the box's focus proxy: typed keys come here, and the box hands them to the
    // field without its event filters.
    const QString typed = event->text();
    // Control characters such as Backspace, and keys with Ctrl, go to the normal handling, so
    // deleting is not undone by a completion.
    if (!Ignore && typed.size() == 1 && typed.at(0).unicode() > 31
        && !event->modifiers().testFlag(Qt::ControlModifier)) {
        QLineEdit* field = lineEdit();
        const int start = field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
        const int length = int(field->selectedText().size());
        const QString name = Completion(ContentsDict, field->text(), start, length, typed.at(0));
        if (!name.isEmpty()) {
            // The length without the suggested tail: "Arial" with "ial" selected and one character
            // typed gives 5 - 3 + 1 = 3.
            const int typedLength = int(field->text().size()) - length + 1;
            field->setText(name);
            // The negative length selects backwards from the end, here the last two characters,
            // and leaves the cursor after the typed part, so the next key replaces the suggestion.
            field->setSelection(int(name.size()), typedLength - int(name.size()));
            // setText does not emit textEdited, so the edit is noted by hand.
            pEdited = true;
            event->accept();
            return;
        }
    }
    QComboBox::keyPressEvent(event);
}

void FontComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    // Opening the list takes the focus for a moment; that is no leaving.
    if (Ignore || event->reason() == Qt::PopupFocusReason)
        return;
    // Done before the name is saved, so neither an empty text nor the line's "-" is stored as
    // typed.
    if (currentText().isEmpty() || currentText() == QStringLiteral("-"))
        setEditText(initFont);
    // A name shown but never edited (a stand-in for a list that names no installed font, say)
    // is not the writer's choice.
    if (pEdited) {
        pEdited = false;
        if (!currentText().isEmpty())
            SaveInDocFonts(currentText());
        Q_EMIT Change();
    }
    Q_EMIT LostFocus();
}
