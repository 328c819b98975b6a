// The application's side of the page editors: the project window's editor factory, closing
// every editor, and the keyword palette that follows the front editor.

#include "app/App.h"
#include "model/GlossaryEntry.h"
#include "model/LibraryStore.h"
#include "ui/MenuCommands.h"
#include "windows/editor/QuickStyleCheck.h"
#include "windows/editor/TextWin.h"
#include "windows/project/winMain.h"

void App::InstallEditorFactory()
{
    MainWin->SetEditorFactory([this](const FolderRefPtr& node, std::shared_ptr<BookSettings> book) {
        TextWinHosts services;
        services.model = &MainWin->Context();
        services.prompts = &pPrompts;
        services.clips = &pClips;
        services.host = this;
        services.project = MainWin;
        services.MetaWin = [this]() -> PageMetaDataPalette* { return MetaWin.data(); };
        std::shared_ptr<LibraryStore> library = pLibrary;
        services.library = library.get();
        services.lastStyle = &MainWin->LastStyle;
        services.glossary = GlossaryLookup();
        services.checkStyles = [library, this](PageData& page) {
            QuickStyleCheck::Library access;
            access.GetQuickStyle = [library](const QString& name) { return library->GetQuickStyle(name); };
            access.SetQuickStyle = [library](const QString& name, const std::shared_ptr<StyleDef>& style) {
                library->SetQuickStyle(name, style);
            };
            QuickStyleCheck(access, &pPrompts).CheckStyles(page, true);
        };
        auto* editor = new TextWin(node, std::move(book), std::move(services));
        if (editor->EditorWidget() == nullptr) {
            delete editor;
            return static_cast<PageEditorWindow*>(nullptr);
        }
        // A page that could not be loaded has closed its editor; the project window drops it.
        editor->init();
        return static_cast<PageEditorWindow*>(editor);
    });
}

bool App::CloseAllTextWins()
{
    if (MainWin == nullptr)
        return true;
    const QList<PageEditorWindow*> editors = MainWin->OpenEditors();
    for (auto it = editors.rbegin(); it != editors.rend(); ++it) {
        QWidget* widget = (*it)->EditorWidget();
        if (widget != nullptr && !widget->close())
            return false;
    }
    return true;
}

GlossaryExpansion::Lookup App::GlossaryLookup() const
{
    std::shared_ptr<LibraryStore> library = pLibrary;
    return [library](const QString& abbreviation) -> const GlossaryEntry* {
        return library->GlossaryDict.HasKey(abbreviation) ? library->GlossaryDict.Value(abbreviation).get() : nullptr;
    };
}

bool App::_WindowShowMetaDataPalette_Action()
{
    const QString item = MenuCommands::kWindowShowMetaDataPalette;
    if (MetaWin != nullptr) {
        MetaWin->close();
        pAppMenuState.SetText(item, QStringLiteral("Show Keyword Palette"));
        return true;
    }
    MetaWin = new MetaDataWin(pPrompts, GetHelpID(QStringLiteral("Adding keywords for indexing")), GlossaryLookup());
    connect(MetaWin, &MetaDataWin::Closed, this,
        [this, item] { pAppMenuState.SetText(item, QStringLiteral("Show Keyword Palette")); });
    MetaWin->show();
    pAppMenuState.SetText(item, QStringLiteral("Hide Keyword Palette"));
    if (MainWin != nullptr) {
        PageEditorWindow* editor = MainWin->FrontWindow();
        if (PageMetaDataHost* page = editor != nullptr ? editor->MetaHost() : nullptr)
            MetaWin->init(page);
    }
    return true;
}
