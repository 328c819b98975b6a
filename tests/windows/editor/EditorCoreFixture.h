#pragma once

// A whole headless page editor over a QTextDocument, with its own library of quick styles and
// CSS definitions, the last applied quick style and an Option key the test holds down.

#include "TestPrompts.h"
#include "model/LibraryStore.h"
#include "model/StyleDef.h"
#include "model/UserDefCSS.h"
#include "windows/editor/DocumentTextArea.h"
#include "windows/editor/PageEditorCore.h"

#include <QTextDocument>

#include <memory>

struct EditorCoreFixture {
    QTextDocument document;
    DocumentTextArea area { &document };
    TestPrompts prompts;
    EditorStrips strips;
    PageClips clips;
    qint64 now = 1000;
    PageEditorCore core { area, prompts, strips, clips, [this] { return now; } };
    EditorState& state = core.state;
    LibraryStore library;
    std::shared_ptr<StyleDef> lastStyle;
    bool optionDown = false;

    EditorCoreFixture()
    {
        core.SetLibrary(&library, &lastStyle);
        core.context.hooks.optionKeyDown = [this] { return optionDown; };
        auto plain = std::make_shared<StyleDef>(QString(), 0, false, false, false, Color(0), true);
        plain->UseBaseSize = true;
        AddStyle(QStringLiteral("Default style"), plain);
    }

    std::shared_ptr<StyleDef> AddStyle(const QString& name, std::shared_ptr<StyleDef> style)
    {
        style->StyleName = name;
        library.SetQuickStyle(name, style);
        return style;
    }
    std::shared_ptr<StyleDef> Heading()
    {
        return AddStyle(QStringLiteral("Heading"),
            std::make_shared<StyleDef>(QStringLiteral("Geneva"), 18, true, false, false, Color(0x336699), false));
    }
    void AddCSS(const QString& name, bool builtIn = false)
    {
        auto css = std::make_shared<UserDefCSS>(name);
        css->DefaultStyle = builtIn;
        library.CSSDict.SetValue(name, css);
    }

    // Plain text in the page's base look; "\r" ends a paragraph.
    void SetText(const QString& text)
    {
        document.clear();
        area.Select(0, 0);
        area.SetSelText(text);
        area.Select(0, area.Length());
        area.SetSelFont(state.BaseFont);
        area.SetSelSize(state.BaseSize);
        area.SetSelTextColor(Color(0));
        area.Select(0, 0);
        core.history.UndoInit();
        core.context.SetDirty(false);
    }
    // A selection the user made: the tracking widens it and sets the flags.
    void Place(int start, int length = 0)
    {
        area.Select(start, length);
        core.tracking.HandleSelChange();
    }
    int Pos(const QString& find) const { return int(area.Text().indexOf(find)); }
};
