/*
 * Decides, without touching any window, what a typed key does and whether a finished name may be
 * accepted. FilterKey judges single keys during typing; OKRefusal judges the whole name on OK and
 * returns the message to show, or nothing if the name is fine.
 */
#include "windows/library/LibraryEntryRules.h"

#include "foundation/TextHelpers.h"
#include "model/LibraryBuiltIns.h"
#include "model/LibraryItemNames.h"
#include "ui/fields/KeyCodes.h"

#include <QStringList>

namespace LibraryEntryRules {

namespace {

// The built-in placeholders whose text the book settings give.
bool IsNavigationPlaceholder(const QString& name)
{
    static const QStringList names { QStringLiteral("ZOV-Previous-Page-Link"), QStringLiteral("ZOV-Next-Page-Link"),
        QStringLiteral("ZOV-Print-Page-Link"), QStringLiteral("ZOV-Up-To-Chapter-Link") };
    return names.contains(name, Qt::CaseInsensitive);
}

Refusal Duplicate(Kind kind, const QString& key)
{
    return { QStringLiteral("You already have a ") + KindWord(kind) + QStringLiteral(" entry for ") + key, true };
}

QString RefusedNameMessage(Kind kind)
{
    return kind == Kind::Glossary ? QStringLiteral("Abbreviations cannot hold double quotes, \"[[\" or \"]]\".")
                                  : QStringLiteral("Placeholder names cannot hold double quotes, \"[[\" or \"]]\".");
}

} // namespace

QString KindWord(Kind kind)
{
    switch (kind) {
    case Kind::Glossary:
        return QStringLiteral("glossary");
    case Kind::Placeholder:
        return QStringLiteral("placeholder");
    // Snippet leaves the switch for the shared return below, so every path gives a word.
    case Kind::Snippet:
        break;
    }
    return QStringLiteral("HTML snippet");
}

// Square brackets are refused in every field, blanks only where refuseBlank asks for it.
KeyAction FilterKey(const QString& key, bool refuseBlank)
{
    if (key == QStringLiteral("[") || key == QStringLiteral("]"))
        return KeyAction::Refuse;
    const int code = KeyCodes::Code(key);
    if (code == KeyCodes::kEnter)
        return KeyAction::PressOK;
    if (refuseBlank && key == QStringLiteral(" "))
        return KeyAction::Refuse;
    return KeyAction::Pass;
}

// The first rule that fails gives the message. A null library turns off both duplicate checks but
// not the others.
std::optional<Refusal> OKRefusal(
    Kind kind, const QString& key, bool isEditing, const QString& originalKey, const LibraryStore::EntryDict* library)
{
    const bool taken = library != nullptr && library->HasKey(key);
    if (!isEditing && taken)
        return Duplicate(kind, key);
    // Applies to new and edited entries alike, so even an unchanged built-in name is refused.
    if (kind == Kind::Placeholder && LibraryBuiltIns::PlaceholderNames().contains(key, Qt::CaseInsensitive)) {
        QString message = QStringLiteral("There is already a default entry for ") + key
            + QStringLiteral(" which cannot be overwritten.");
        if (IsNavigationPlaceholder(key))
            message += QStringLiteral("\n\nYou can define the text to use in pages for Previous and Next links in the "
                                      "Settings window's Content tab for this Help book file.");
        return Refusal { message, true };
    }
    // An edited entry finds its own key in the library, so only a changed key can be a duplicate:
    // keeping "abc" passes, changing it to an existing "xyz" does not.
    if (isEditing && !Text::Equals(key, originalKey) && taken)
        return Duplicate(kind, key);
    // Abbreviations and placeholder names stand in page markup; a snippet's name never does.
    if (kind != Kind::Snippet && LibraryItemNames::IsRefused(key))
        return Refusal { RefusedNameMessage(kind), true };
    return std::nullopt;
}

} // namespace LibraryEntryRules
