#pragma once

// A headless page editor: a QTextDocument behind the text area, the shared editor state, the
// test prompts and strips that record what they are told.

#include "TestPrompts.h"
#include "windows/editor/DocumentTextArea.h"
#include "windows/editor/EditorContext.h"

#include <QStringList>
#include <QTextDocument>

class RecordingStrips final : public EditorStrips {
public:
    QStringList calls;
    bool styleEnabled = true;
    bool alignEnabled = true;
    bool linkButtons = false;
    const LinkRef* shownLink = nullptr;

    void SetLink(const LinkRef* link) override { shownLink = link; }
    void EnableLinkButtons(bool enabled) override { linkButtons = enabled; }
    void SetStyleEnabled(bool enabled, bool align) override
    {
        styleEnabled = enabled;
        alignEnabled = align;
    }
    void SetAlign(int index) override { calls.append(QStringLiteral("align %1").arg(index)); }
    void SetFontMenu(const QString& name) override { calls.append(QStringLiteral("font ") + name); }
    void SetSizeMenu(const QString& size) override { calls.append(QStringLiteral("size ") + size); }
    void SetColor(Color color) override { calls.append(QStringLiteral("color %1").arg(color.rgb, 6, 16, QChar(u'0'))); }
    void SetStyleButttons(bool b, bool i, bool u) override
    {
        calls.append(QStringLiteral("buttons %1%2%3").arg(int(b)).arg(int(i)).arg(int(u)));
    }
};

struct EditorFixture {
    QTextDocument document;
    DocumentTextArea area { &document };
    EditorState state;
    TestPrompts prompts;
    RecordingStrips strips;
    EditorContext context { area, state, prompts, strips, {} };

    // Plain text in the base look; "\r" or "\n" end paragraphs. The caret goes to caret.
    void SetText(const QString& text, int caret = 0)
    {
        document.clear();
        area.Select(0, 0);
        area.SetSelText(text);
        area.Select(0, area.Length());
        area.SetSelFont(state.BaseFont);
        area.SetSelSize(state.BaseSize);
        area.Select(caret, 0);
    }

    // The text with "|" at the caret, or "<...>" around the selection.
    QString Shown() const
    {
        QString shown = area.Text();
        const int start = area.SelStart();
        if (area.SelLength() == 0)
            return shown.insert(start, u'|');
        shown.insert(start + area.SelLength(), u'>');
        return shown.insert(start, u'<');
    }
};
