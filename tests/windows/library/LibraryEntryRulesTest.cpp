// The rules of the glossary, placeholder and snippet editors: typed keys and the refusals of OK.

#include "windows/library/LibraryEntryRules.h"
#include "model/GlossaryEntry.h"
#include "model/LibraryStore.h"

#include <gtest/gtest.h>

namespace {

using LibraryEntryRules::KeyAction;
using LibraryEntryRules::Kind;

// Checks the two functions behind the editors' fields as plain tables of cases, without a dialog.
// FilterKey decides about one typed key: refuse it, let it pass or press OK. OKRefusal decides
// about the finished key when OK is pressed, against the dictionary of its kind, and gives back
// either nothing or a message with a beep. The two are independent: brackets refused one by one in
// typing can still arrive in a finished key, which is why the second table holds them again.
TEST(LibraryEntryRules, KeysInTheFields)
{
    struct Case {
        const char* key;
        bool refuseBlank;
        KeyAction expected;
    };
    // Square brackets are refused and "\x03" presses OK whether or not blanks are refused. The
    // flag changes the answer for the blank alone, and a curly bracket passes.
    const Case cases[] = {
        { "[", false, KeyAction::Refuse },
        { "]", true, KeyAction::Refuse },
        { "\x03", false, KeyAction::PressOK },
        { "\x03", true, KeyAction::PressOK },
        { " ", true, KeyAction::Refuse },
        { " ", false, KeyAction::Pass },
        { "\r", false, KeyAction::Pass },
        { "a", true, KeyAction::Pass },
        { "{", true, KeyAction::Pass },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(LibraryEntryRules::FilterKey(QString::fromLatin1(c.key), c.refuseBlank), c.expected);
    }
}

// Runs OKRefusal over one library for new and edited keys of the three kinds. A refusal is
// compared by its full message, and an accepted key by an empty string.
TEST(LibraryEntryRules, WhatOKRefuses)
{
    LibraryStore library;
    library.AddBuiltInPlaceholders();
    // The same two keys go into all three dictionaries, so that a difference between kinds comes
    // from their rules and not from their contents.
    for (const char* key : { "abc", "Other" }) {
        const QString name = QString::fromLatin1(key);
        library.GlossaryDict.SetValue(name, std::make_shared<GlossaryEntry>(name, QStringLiteral("t")));
        library.PlaceholderDict.SetValue(name, std::make_shared<GlossaryEntry>(name, QStringLiteral("t")));
        library.HTMLEntriesDict.SetValue(name, std::make_shared<GlossaryEntry>(name, QStringLiteral("t")));
    }
    // Added to the refusal of a navigation built-in only; "ZOV-Omit-From-Web" is refused without
    // it.
    const QString navigation = QStringLiteral(
        "\n\nYou can define the text to use in pages for Previous and Next links in the Settings window's Content "
        "tab for this Help book file.");
    // The original key counts only for an edit: it is the one key the entry may clash with, since
    // that is its own.
    struct Case {
        const char* name;
        Kind kind;
        const char* key;
        bool editing;
        const char* original;
        QString expected; // empty: accepted
    };
    // "ABC" shows the rule: as a new key it clashes with "abc", as an edit of "abc" it is
    // accepted, and "other" in that same edit clashes with "Other". An edit with an empty original
    // key has no entry of its own, so "abc" is refused there.
    const Case cases[] = {
        { "a new key taken in another case", Kind::Glossary, "ABC", false, "",
            QStringLiteral("You already have a glossary entry for ABC") },
        { "a new key that is free", Kind::Glossary, "new one", false, "", QString() },
        { "an edit keeping its key", Kind::Glossary, "abc", true, "abc", QString() },
        { "an edit changing only the case", Kind::Glossary, "ABC", true, "abc", QString() },
        { "an edit taking another's key", Kind::Glossary, "other", true, "abc",
            QStringLiteral("You already have a glossary entry for other") },
        { "an added selection, empty original key", Kind::Glossary, "abc", true, "",
            QStringLiteral("You already have a glossary entry for abc") },
        { "a new placeholder named like a built-in", Kind::Placeholder, "zov-next-page-link", false, "",
            QStringLiteral("You already have a placeholder entry for zov-next-page-link") },
        { "an edited placeholder renamed to a navigation built-in", Kind::Placeholder, "ZOV-Next-Page-Link", true,
            "abc",
            QStringLiteral("There is already a default entry for ZOV-Next-Page-Link which cannot be overwritten.")
                + navigation },
        { "renamed to another built-in", Kind::Placeholder, "ZOV-Omit-From-Web", true, "abc",
            QStringLiteral("There is already a default entry for ZOV-Omit-From-Web which cannot be overwritten.") },
        { "a glossary key may look like a built-in placeholder", Kind::Glossary, "ZOV-Omit-From-Web", false, "",
            QString() },
        { "a snippet named like another", Kind::Snippet, "OTHER", false, "",
            QStringLiteral("You already have a HTML snippet entry for OTHER") },
        { "a snippet name with blanks", Kind::Snippet, "  ", false, "", QString() },
        { "a snippet name with a quote", Kind::Snippet, "a\"b", false, "", QString() },
        { "a snippet name with brackets", Kind::Snippet, "a[[b]]", true, "a[[b]]", QString() },
        { "a pasted quote", Kind::Placeholder, "a\"b", false, "",
            QStringLiteral("Placeholder names cannot hold double quotes, \"[[\" or \"]]\".") },
        { "pasted brackets", Kind::Placeholder, "a[[b", false, "",
            QStringLiteral("Placeholder names cannot hold double quotes, \"[[\" or \"]]\".") },
        { "pasted closing brackets", Kind::Glossary, "a]]", true, "abc",
            QStringLiteral("Abbreviations cannot hold double quotes, \"[[\" or \"]]\".") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to be the dictionary of the case's kind. That is why "ZOV-Omit-From-Web" is free as
        // a glossary key: the built-in is held among the placeholders.
        const LibraryStore::EntryDict* dictionary = c.kind == Kind::Glossary ? &library.GlossaryDict
            : c.kind == Kind::Placeholder                                    ? &library.PlaceholderDict
                                                                             : &library.HTMLEntriesDict;
        const auto refusal = LibraryEntryRules::OKRefusal(
            c.kind, QString::fromLatin1(c.key), c.editing, QString::fromLatin1(c.original), dictionary);
        // A missing refusal is turned into an empty string, so that one comparison serves both
        // outcomes.
        EXPECT_EQ(refusal ? refusal->message : QString(), c.expected);
        if (refusal) {
            EXPECT_TRUE(refusal->beep);
        }
    }
}

} // namespace
