#include "model/LibraryStore.h"

#include "model/DictionaryItemXMLDoc.h"
#include "model/GlossaryEntry.h"
#include "model/StyleDef.h"
#include "model/UserDefCSS.h"
#include "platform/FilesAndFolders.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

QString LibraryStore::ExistingLibraryFolder()
{
    const QString folder = Utilities::UserAppSupportFolder() + u'/' + QString::fromUtf16(Preferences::kBundleIdentifier)
        + QStringLiteral("/Library Files");
    return QFileInfo(folder).isDir() ? folder : QString();
}

void LibraryStore::ReadLibraryFolder(const QString& folder)
{
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    ReadGlossaryFile(dir.filePath(kGlossaryFile));
    ReadPlaceholdersFile(dir.filePath(kPlaceholdersFile));
    ReadCSSFile(dir.filePath(kCSSDefinitionsFile));
    QString styles = dir.filePath(kQuickStylesFile);
    if (!QFileInfo::exists(styles))
        styles = dir.filePath(kLegacyQuickStylesFile);
    ReadStylesFile(styles);
    if (!NamedStyleDict.ValidKey(kDefaultStyleName))
        CreateDefaultStyle();
}

QList<LibraryStore::WriteProblem> LibraryStore::WriteLibraryFolder(const QString& folder) const
{
    QList<WriteProblem> problems;
    if (folder.isEmpty())
        return problems;
    const QDir dir(folder);
    const auto write = [&problems](const QString& file, const QString& kind, const QString& failure, auto dictionary) {
        DictionaryItemXMLDoc doc(file, kind);
        const bool written = doc.Write(dictionary);
        QString message;
        if (!written)
            message = failure;
        if (!doc.Problem().isEmpty())
            message += (message.isEmpty() ? QString() : QStringLiteral(" ")) + doc.Problem();
        if (!message.isEmpty())
            problems.append({ QFileInfo(file).fileName(), message });
    };
    write(dir.filePath(kQuickStylesFile), DictionaryItemXMLDoc::kQuickStyle,
        QStringLiteral("There is a problem saving the QuickStyles"), &NamedStyleDict);
    write(dir.filePath(kPlaceholdersFile), DictionaryItemXMLDoc::kPlaceholder,
        QStringLiteral("There is a problem saving the Placeholders file"), &PlaceholderDict);
    write(dir.filePath(kCSSDefinitionsFile), DictionaryItemXMLDoc::kCSSDefinitions,
        QStringLiteral("There is a problem saving the user-defined CSS styles."), &CSSDict);
    return problems;
}

void LibraryStore::ReadGlossaryFile(const QString& file)
{
    ReadFile<GlossaryEntry>(file, DictionaryItemXMLDoc::kGlossary,
        [this](const std::shared_ptr<GlossaryEntry>& entry) { GlossaryDict.SetValue(entry->KeyName(), entry); });
}

void LibraryStore::ReadPlaceholdersFile(const QString& file)
{
    ReadFile<GlossaryEntry>(file, DictionaryItemXMLDoc::kPlaceholder,
        [this](const std::shared_ptr<GlossaryEntry>& entry) { PlaceholderDict.SetValue(entry->KeyName(), entry); });
}

void LibraryStore::ReadCSSFile(const QString& file)
{
    ReadFile<UserDefCSS>(file, DictionaryItemXMLDoc::kCSSDefinitions,
        [this](const std::shared_ptr<UserDefCSS>& definition) { CSSDict.SetValue(definition->KeyName(), definition); });
}

void LibraryStore::ReadStylesFile(const QString& file)
{
    ReadFile<StyleDef>(file, DictionaryItemXMLDoc::kQuickStyle,
        [this](const std::shared_ptr<StyleDef>& style) { SetQuickStyle(style->KeyName(), style); });
}

void LibraryStore::CreateDefaultStyle()
{
    auto style = std::make_shared<StyleDef>(Preferences::StringValue(PreferenceKeys::kDefaultTextFont, QString()),
        Preferences::IntegerValue(PreferenceKeys::kDefaultTextSize, 0));
    style->StyleName = kDefaultStyleName;
    style->UseBaseFont = true;
    style->UseBaseSize = true;
    SetQuickStyle(kDefaultStyleName, style);
}

void LibraryStore::StampStyleSave() { LastStyleSave = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }

void LibraryStore::SetQuickStyle(const QString& name, const std::shared_ptr<StyleDef>& style)
{
    NamedStyleDict.Set(name, style);
}

template <typename Item, typename Store>
void LibraryStore::ReadFile(const QString& file, const QString& kind, Store store)
{
    DictionaryItemXMLDoc doc(file, kind);
    doc.Read();
    if (!doc.isValid && doc.Status() != DictionaryItemXMLDoc::ReadStatus::Missing && !doc.Problem().isEmpty())
        pProblems.append({ QFileInfo(file).fileName(), doc.Problem() });
    for (const auto& item : doc.items) {
        if (auto typed = std::dynamic_pointer_cast<Item>(item))
            store(typed);
    }
}
