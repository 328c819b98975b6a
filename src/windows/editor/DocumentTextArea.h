#pragma once

// The text area over a QTextDocument. Without a widget it keeps its own cursor, which serves the
// headless tests; the editor's QTextEdit serves through a subclass that hands over the widget's
// cursor instead.

#include "windows/editor/EditorTextArea.h"

#include <QTextCursor>

#include <map>

class QTextDocument;

class DocumentTextArea : public EditorTextArea {
public:
    explicit DocumentTextArea(QTextDocument* document);

    QTextDocument* Document() const { return pDocument; }

    QString Text() const override;
    int Length() const override;
    int SelStart() const override;
    int SelLength() const override;
    QString SelText() const override;
    int SelAnchor() const override;
    void Select(int start, int length) override;
    void SetSelText(const QString& text) override;

    StyledTextFormat::CharStyle SelStyle() const override;
    void SetSelFont(const QString& family) override;
    void SetSelSize(int points) override;
    void SetSelBold(bool on) override;
    void SetSelItalic(bool on) override;
    void SetSelUnderline(bool on) override;
    void SetSelTextColor(Color color) override;
    int SelAlignment() const override;
    void SetSelAlignment(int code) override;

    QString RTFData() const override;
    void SetRTFData(const QString& rtf) override;
    QString SelRTFData() const override;
    void InsertRTF(const QString& rtf) override;

    QList<StyleRun> StyleRuns() const override;
    void SetMarkFinder(MarkSource source, MarkFinder finder) override;
    QList<Mark> Marks() const override;
    void BeginChanges() override;
    void EndChanges() override;

    // Qt's separators as the page counts them: U+2029, U+2028 and LF read as CR.
    static QString ToPageText(QString text);

protected:
    virtual QTextCursor Cursor() const;
    virtual void SetCursor(const QTextCursor& cursor);

private:
    void MergeFormat(const QTextCharFormat& format);

    QTextDocument* pDocument;
    QTextCursor pCursor;
    std::map<MarkSource, MarkFinder> pFinders;
};
