#pragma once

// The floating window that lists HTML Tidy's messages for the page previewed last, one message
// per line, under a title that names the page.

#include "ui/WinCheckWin.h"

class QPlainTextEdit;

class TidyPreviewWin final : public WinCheckWin {
    Q_OBJECT
public:
    explicit TidyPreviewWin(QWidget* parent = nullptr);

    // The open Tidy window made last; null when none is open.
    static TidyPreviewWin* Current();

    // Replaces the title and the text, then shows the window in front.
    void DisplayContentsWithTitle(const QStringList& lines, const QString& title);

    QPlainTextEdit* fld() const { return pFld; }

protected:
    void Open() override;

private:
    QPlainTextEdit* pFld;
};
