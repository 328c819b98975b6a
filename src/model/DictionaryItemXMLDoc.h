#pragma once

// The XML file of one library (glossary, placeholders, HTML snippets, quick styles, CSS
// definitions) or of the preview window sizes: a "root" element with one child per item. The
// caller names the file and the kind; the file itself carries no kind.

#include "foundation/OrderedDict.h"
#include "model/DictionaryItemInterface.h"

#include <QList>
#include <QString>
#include <pugixml.hpp>

#include <memory>
#include <type_traits>

// A named size of the HTML preview window, kept in the preview sizes file.
class DefaultHTMLPreviewStyle : public DictionaryItemInterface {
public:
    DefaultHTMLPreviewStyle() = default;
    DefaultHTMLPreviewStyle(const QString& sizeName, qint32 width, qint32 height)
        : name(sizeName)
        , WinWidth(width)
        , WinHeight(height)
    {
    }

    // A size from an element's "Name", "WinWidth" and "WinHeight"; missing ones give the empty
    // name and 0. Always gives a size; the element's name is not checked.
    static std::shared_ptr<DefaultHTMLPreviewStyle> NewStyle(const pugi::xml_node& node);

    QString KeyName() const override { return name; }

    QString name;
    qint32 WinWidth = 0;
    qint32 WinHeight = 0;
};

class DictionaryItemXMLDoc {
public:
    using ItemPtr = std::shared_ptr<DictionaryItemInterface>;

    // The kinds, compared ignoring case.
    static inline const QString kGlossary = QStringLiteral("Glossary");
    static inline const QString kPlaceholder = QStringLiteral("Placeholder");
    static inline const QString kHTMLSnippets = QStringLiteral("HTML Snippets");
    static inline const QString kQuickStyle = QStringLiteral("QuickStyle");
    static inline const QString kCSSDefinitions = QStringLiteral("CSS Definitions");
    static inline const QString kPreviewStyles = QStringLiteral("defaultHTMLPreviewStyles");

    enum class ReadStatus {
        NotRead,
        NoFile, // no file was given
        Missing, // the file does not exist yet: a library that was never saved
        Unreadable, // the file exists but could not be opened, or is not a regular file (a FIFO)
        Malformed, // the file is not well-formed XML (an empty file included)
        Read,
    };

    // Binds the object to a file (an absolute path; empty for none) and a kind. Nothing is read.
    DictionaryItemXMLDoc(const QString& file, const QString& diType);
    DictionaryItemXMLDoc(const DictionaryItemXMLDoc&) = delete;
    DictionaryItemXMLDoc& operator=(const DictionaryItemXMLDoc&) = delete;

    // Loads the file and appends its items to items, in document order; isValid becomes true
    // when the file was loaded, also when it held no item. Elements that do not fit the kind are
    // skipped. A file that exists but cannot be loaded leaves isValid false and is told through
    // Status and Problem; the caller decides how to tell the user.
    void Read();
    // The same over bytes read before from the file (the file is not read).
    void ReadBytes(QByteArray bytes);

    // Writes the dictionary's values, in its order, as a new file of the bound kind, atomically:
    // on failure the old file stays as it was. A file that already gives exactly these items is
    // not written. One that holds more than its items (comments, unknown elements or attributes,
    // entries the reader passes over) is first copied to "<name> (previous).xml" (numbered when
    // taken), and Problem says so. Null values and values of another type are
    // skipped; the keys are not written (each item carries its own). False without a file or
    // dictionary, and when the file could not be written. A file on disk that cannot be read is
    // never overwritten: with no item to write it is left as it is and the write fails; else it
    // is first renamed to "<name> (unreadable).xml" (numbered when taken), the write succeeds and
    // Problem tells the user where the old file went.
    template <typename T, typename R> bool Write(const OrderedDict<QString, std::shared_ptr<T>, R>* dictionary)
    {
        static_assert(std::is_base_of_v<DictionaryItemInterface, T>, "library items implement DictionaryItemInterface");
        if (dictionary == nullptr)
            return false;
        QList<ItemPtr> values;
        values.reserve(dictionary->Count());
        for (int i = 0; i < dictionary->Count(); ++i)
            values.append(dictionary->ValueAt(i));
        return WriteItems(values);
    }
    // The same for a list of items in the order to write them.
    bool WriteItems(const QList<ItemPtr>& values);
    // The text the item is stored as in a file of the bound kind; empty for an item the file
    // leaves out (of another type, or "Default style").
    QByteArray ItemText(const ItemPtr& value) const;

    // Whether the file last read belongs to another kind than the bound one: its root names
    // another kind, or it holds elements and none of them is an item of the bound kind.
    // Glossaries, placeholders and snippets share one form, so only a named kind tells them apart.
    bool HoldsOtherKind() const;

    ReadStatus Status() const { return pStatus; }
    // What the user must be told about the last Read or Write: why it failed, or that a write
    // kept the unreadable file it replaced under another name. Empty otherwise, and for a file
    // that does not exist yet.
    QString Problem() const { return pProblem; }

    QString File() const { return pFile; }
    QString Kind() const { return pKind; }
    // The document the last Read loaded; Write never writes it back.
    const pugi::xml_document& Document() const { return pDocument; }

    bool isValid = false;
    QList<ItemPtr> items;
    // Written as the root's "kind" attribute when set, as a library set names its kind.
    QString RootKind;

private:
    // How the file on disk stands to a new text for it.
    enum class FileState {
        Same, // the file gives exactly the new text: nothing to write
        HoldsMore, // the file holds what the reader passes over (comments, unknown parts)
        Differs,
    };

    ItemPtr ReadItem(const pugi::xml_node& element) const;
    // The root element with one child per value of the bound kind.
    // markKind: the root names RootKind when it is set.
    bool BuildDocument(const QList<ItemPtr>& values, pugi::xml_document& document, bool markKind = true) const;
    static QByteArray Serialized(const pugi::xml_document& document, bool compact = false);
    FileState CompareWithFile(const QByteArray& wanted, bool compact) const;
    // Copies the file to a free "<name> (previous)" name beside it; that path, or empty.
    QString KeepPreviousFile() const;
    // True when the file on disk holds something that could not be read and would be lost.
    bool FileHoldsUnreadableContent() const;
    // Renames the file to a free "<name> (unreadable)" name beside it; that path, or empty when
    // it could not be renamed.
    QString SetUnreadableFileAside() const;

    QString pFile;
    QString pKind;
    pugi::xml_document pDocument;
    ReadStatus pStatus = ReadStatus::NotRead;
    QString pProblem;
};
