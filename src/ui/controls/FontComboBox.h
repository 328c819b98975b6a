#pragma once

// An editable font chooser: the book's document fonts, a line, then the installed fonts. Typing
// completes the name from the listed fonts; a name the writer settles on (an entry chosen, or
// a changed text left when the field loses the focus) joins the book's document fonts. init fills
// the box without raising anything, and leaving it unchanged raises no Change.

#include <QComboBox>
#include <QStringList>

class DocumentFontsHost;

class FontComboBox : public QComboBox {
    Q_OBJECT
public:
    // The document fonts come from the host; null lists installed fonts only and adds nothing.
    explicit FontComboBox(DocumentFontsHost* fonts, QWidget* parent = nullptr);

    // Refills the box and selects the name. A given list receives the installed fonts' names.
    // With matchQuoted, a name in double quotes also finds its installed font.
    void init(const QString& name, QStringList* list, bool matchQuoted, bool withDocumentFonts);
    void init(const QString& name, QStringList* list, bool withDocumentFonts)
    {
        init(name, list, false, withDocumentFonts);
    }

    // The completion a typed character gives: the first listed name that starts with the text
    // without its selection plus the character (ignoring case); empty when none does.
    static QString Completion(const QStringList& names, const QString& text, int selStart, int selLength, QChar typed);

    QString InitFont() const { return initFont; }
    const QStringList& Contents() const { return ContentsDict; }

Q_SIGNALS:
    void Change();
    void LostFocus();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Chosen(int row);
    void SaveInDocFonts(const QString& name);

    DocumentFontsHost* pFonts;
    QStringList ContentsDict;
    bool Ignore = false;
    QString initFont;
    // The writer typed in the field since it was filled or last reported.
    bool pEdited = false;
};
