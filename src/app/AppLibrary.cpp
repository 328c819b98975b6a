// The application's side of the library palette: opening it, the book's default sets as the
// project window selects and closes books, and the front page editor as the palette applies
// library items to it.

#include "app/App.h"
#include "model/BookSettings.h"
#include "model/LibrarySets.h"
#include "model/LibraryStore.h"
#include "platform/FilesAndFolders.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "ui/MenuCommands.h"
#include "windows/editor/TextWin.h"
#include "windows/editor/TextWinEditField.h"
#include "windows/find/FindResultsWin.h"
#include "windows/library/LibraryPaletteWin.h"
#include "windows/library/StyleEditorCC.h"
#include "windows/links/AnchorListWin.h"
#include "windows/links/LinksWin.h"
#include "windows/preview/HTMLPreviewWin.h"
#include "windows/project/winMain.h"
#include "windows/reports/InfoReportWin.h"

namespace {

// A page editor as the palette acts on it.
class EditorLibraryTarget final : public LibraryTarget {
public:
    explicit EditorLibraryTarget(TextWin* editor)
        : pEditor(editor)
    {
    }

    TextWin* Editor() const { return pEditor; }

    QString SelText() const override
    {
        if (pEditor == nullptr || pEditor->ef() == nullptr)
            return {};
        return pEditor->ef()->textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n');
    }
    void SetSelText(const QString& text) override
    {
        if (pEditor == nullptr || pEditor->ef() == nullptr)
            return;
        QTextCursor cursor = pEditor->ef()->textCursor();
        cursor.insertText(text);
        pEditor->ef()->setTextCursor(cursor);
    }
    void WrapSelText(const QString& open, const QString& close) override
    {
        if (pEditor != nullptr)
            pEditor->WrapSelection(open, close);
    }
    void ApplyStyleDef(const std::shared_ptr<StyleDef>& style, bool withoutTag) override
    {
        if (pEditor != nullptr)
            pEditor->ApplyStyleDef(style, withoutTag);
    }
    void UpdateStyles() override
    {
        if (pEditor != nullptr)
            pEditor->UpdateStyles();
    }
    void ApplyPlaceHolder(const QString& name) override
    {
        if (pEditor != nullptr)
            pEditor->ApplyPlaceHolder(name);
    }
    void FocusText() override
    {
        // The keys go to the page, out of the palette that applied to it.
        if (pEditor == nullptr || pEditor->ef() == nullptr)
            return;
        pEditor->activateWindow();
        pEditor->ef()->setFocus(Qt::ActiveWindowFocusReason);
    }
    void ShowFront() override
    {
        if (pEditor == nullptr)
            return;
        pEditor->show();
        pEditor->raise();
        pEditor->activateWindow();
    }
    QTextEdit* TextField() override { return pEditor != nullptr ? pEditor->ef() : nullptr; }

private:
    QPointer<TextWin> pEditor;
};

} // namespace

void App::InitializeToolsWin()
{
    if (ToolsPalette == nullptr) {
        LibraryPaletteHosts hosts;
        hosts.libraries = this;
        hosts.host = this;
        hosts.prompts = &pPrompts;
        hosts.glossary = this;
        hosts.styleHosts = [this] {
            StyleEditorHosts style { pPrompts };
            style.fonts = this;
            style.target = this;
            style.palette = this;
            style.help = this;
            return style;
        };
        ToolsPalette = new LibraryPaletteWin(std::move(hosts));
        connect(ToolsPalette, &LibraryPaletteWin::Closed, this, [this] {
            // Gone at once, though the window is deleted later.
            ToolsPalette = nullptr;
            // The quit has stored whether the palette comes back; its closing keeps that.
            if (!pClosingWindows)
                Preferences::SetBooleanValue(PreferenceKeys::kShowLibraryPalette, false);
        });
        ShowPalette(ToolsPalette);
        Preferences::SetBooleanValue(PreferenceKeys::kShowLibraryPalette, true);
    }
    for (const QString& kind : LibraryPaletteCore::Kinds())
        ToolsPalette->InitListFile(
            kind, LibrarySets::SettingsToolWinFile(LibraryFolder(), CurrentBook().get(), kind), true);
    ToolsPalette->Init();
}

bool App::_WindowShowTools_Action()
{
    if (ToolsPalette != nullptr) {
        ToolsPalette->close();
        return true;
    }
    InitializeToolsWin();
    // Shown by the writer, the palette takes the keys.
    ToolsPalette->TakeFocus();
    return true;
}

void App::OpenSettingsFiles(const std::shared_ptr<BookSettings>& book)
{
    if (!book)
        return;
    const QList<LibrarySets::LoadedSet> loaded = LibrarySets::LoadBookSets(*pLibrary, LibraryFolder(), *book);
    if (ToolsPalette == nullptr)
        return;
    // The palette learns where each library now comes from, then lists again.
    for (const LibrarySets::LoadedSet& set : loaded) {
        if (set.kind != LibrarySets::kGlossary && set.kind != LibrarySets::kCSSDefinitions)
            ToolsPalette->InitListFile(set.kind, set.file, true);
    }
    InitializeToolsWin();
}

void App::BookOpened()
{
    if (Preferences::BooleanValue(PreferenceKeys::kShowLibraryPalette, false))
        InitializeToolsWin();
}

void App::BookSelected()
{
    if (AnchorListWin* anchors = AnchorsWindow())
        anchors->LoadBookAnchors(CurrentBook(), false);
    if (ShowToolsOnLaunch)
        InitializeToolsWin();
}

void App::BookClosed()
{
    // The links report, the batch page check's report, the anchors palette, the preview and the
    // search results belong to the book.
    if (LinkCheckWin != nullptr)
        LinkCheckWin->close();
    CloseLinksWin();
    if (AnchorListWin* anchors = AnchorsWindow())
        anchors->close();
    if (PreviewWindow != nullptr)
        PreviewWindow->close();
    if (FindResultsWin* results = FindResultsWin::Current())
        results->close();
    BookDeselected();
}

void App::BookDeselected()
{
    // The palette acts on a book's pages: it comes back with the next book loaded.
    if (ToolsPalette == nullptr)
        return;
    ShowToolsOnLaunch = true;
    ToolsPalette->close();
}

LibraryTarget* App::FrontWindow()
{
    if (!HasMainWin())
        return nullptr;
    auto* editor = dynamic_cast<TextWin*>(FrontEditor());
    if (editor == nullptr)
        return nullptr;
    auto* current = static_cast<EditorLibraryTarget*>(pLibraryTarget.get());
    if (current == nullptr || current->Editor() != editor)
        pLibraryTarget = std::make_unique<EditorLibraryTarget>(editor);
    return pLibraryTarget.get();
}

std::shared_ptr<BookSettings> App::CurrentBook() const { return MainWin != nullptr ? MainWin->CurrentBook() : nullptr; }

bool App::WriteBookSettings(BookSettings& book) { return MainWin != nullptr && book.Write(MainWin->Context()); }

QString App::LibraryFolder() const { return Globals::GetLibraryFilesFolder(); }

void App::ShowHelpFor(const QString& key) { ShowAppHelp(GetHelpID(key), QString(), QString()); }
