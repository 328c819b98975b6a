#pragma once

// What each settings page's (key, value) post does to a book's settings: one table per handler
// of the settings window. Keys compare ignoring case; values are read as the handler's kind
// (numbers from their leading digits, texts from numbers, no value as empty, false or 0).

#include <QString>
#include <QVariant>

class BookSettings;

class SettingsPosts {
public:
    // The settings window's six handlers, by the pages that post to them.
    enum class Handler {
        CHMContainer,
        FolderSettings,
        FontSettings,
        HTMLContainer,
        LinkStyleContainer,
        MetaDataAutoGen
    };

    explicit SettingsPosts(BookSettings& book)
        : pBook(book)
    {
    }

    // Stores the value in the property the handler's table names for the key; false when the
    // table holds no such key, and then nothing changes.
    bool Apply(Handler handler, const QString& key, const QVariant& value);

    // The readings the tables use.
    static qint32 ReadInteger(const QVariant& value);
    static QString ReadText(const QVariant& value);
    static bool ReadBoolean(const QVariant& value);
    // A version as a page posts it: a plain decimal number (or nothing) as its number, so that
    // "2.50" is kept as 2.5 and the empty text as 0; any other text ("1.2.3") as typed.
    static QVariant VersionValue(const QString& text);
    // A folder or file given as its reference text: the empty text is none.
    static QString ReadLocation(const QVariant& value);

private:
    bool ApplyCHM(const QString& key, const QVariant& value);
    bool ApplyFolder(const QString& key, const QVariant& value);
    bool ApplyFont(const QString& key, const QVariant& value);
    bool ApplyHTML(const QString& key, const QVariant& value);
    bool ApplyLinkStyle(const QString& key, const QVariant& value);
    bool ApplyMetaData(const QString& key, const QVariant& value);

    BookSettings& pBook;
};
