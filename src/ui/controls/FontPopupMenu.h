#pragma once

// A popup of font names: the book's document fonts first, a "-" row drawn as a line, then the
// installed fonts. init refills it and selects a name, with Ignore set throughout, so a host's
// change handler can tell the popup's own filling from the writer's choice.

#include <QComboBox>
#include <QStringList>

class FontPopupMenu : public QComboBox {
    Q_OBJECT
public:
    explicit FontPopupMenu(QWidget* parent = nullptr);

    // What init puts in: the rows, the row it selects and the name it was asked for.
    struct Fill {
        QStringList rows;
        int selected = 0;
        // -1 without document fonts.
        int separatorRow = -1;
        QString defaultFont;
    };
    // Document fonts of at least two characters and without a comma, then "-" when the list has
    // any entry, then installed fonts of at least two characters. The last document font equal
    // to the name (ignoring case) is selected, else the last equal installed font, else row 0.
    static Fill Rows(const QString& name, const QStringList& documentFonts, const QStringList& installed,
        bool withDocumentFonts, const QString& systemFont);
    // The first row equal to the name, ignoring case; -1 when none is.
    static int FindRow(const QStringList& rows, const QString& name);

    // The desktop's general font family, which stands in for an empty name.
    static QString SystemFont();

    void init(const QString& name, const QStringList& documentFonts, bool withDocumentFonts);
    // Selects the first row holding the name; does nothing while Ignore is set.
    void SetFont(const QString& name);
    // A stored font that no row holds (one not installed here) on a row of its own on top, in
    // italics with the note as its tip, selected; while that row is there, it takes the name.
    // So a text or a style keeps its font unless the writer picks another.
    void ShowStoredFont(const QString& name, const QString& note);
    bool HasStoredFont() const { return pStoredFont; }
    // Takes the row of the stored font away.
    void DropStoredFont();
    QStringList RowTexts() const;

    QString DefaultFont;
    bool Ignore = false;

private:
    bool pStoredFont = false;
};
