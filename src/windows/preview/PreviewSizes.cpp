/*
 * Keeps the custom preview sizes in an XML document and turns them, with the built-in ones, into
 * menu rows and the meaning of a chosen row. Custom() filters the document's items on each call,
 * and the menu, the lookups and the writer all go through it, so there is no second list to keep
 * in step. Add and Remove change the document's items first and then write the file. Without a
 * support folder pDoc stays null: reads come back empty and changes report NoList.
 */
#include "windows/preview/PreviewSizes.h"

#include "foundation/OrderedDict.h"
#include "foundation/TextHelpers.h"

#include <QDir>
#include <QFileInfo>

PreviewSizes::PreviewSizes(const QString& supportFolder)
{
    if (supportFolder.isEmpty() || !QFileInfo(supportFolder).isDir())
        return;
    const QString file = QDir(supportFolder).filePath(kSizesFileName);
    pDoc = std::make_unique<DictionaryItemXMLDoc>(file, DictionaryItemXMLDoc::kPreviewStyles);
    pDoc->Read();
    // A fresh document for the same file replaces one that failed to read, so nothing half read
    // stays in the list.
    if (!pDoc->isValid)
        pDoc = std::make_unique<DictionaryItemXMLDoc>(file, DictionaryItemXMLDoc::kPreviewStyles);
}

QList<PreviewSizes::StylePtr> PreviewSizes::Custom() const
{
    QList<StylePtr> sizes;
    if (pDoc == nullptr)
        return sizes;
    // Items of another type, and null ones, fail the cast and are left out.
    for (const DictionaryItemXMLDoc::ItemPtr& item : pDoc->items) {
        if (auto size = std::dynamic_pointer_cast<DefaultHTMLPreviewStyle>(item))
            sizes.append(size);
    }
    return sizes;
}

// Without custom sizes there are five rows: three built-ins, a separator and the add row. Two
// named custom sizes make nine, with a second separator and the remove row.
QStringList PreviewSizes::MenuRows() const
{
    QStringList rows;
    for (const BuiltIn& size : kBuiltIns)
        rows.append(QString::fromLatin1(size.caption));
    const QList<StylePtr> custom = Custom();
    if (!custom.isEmpty()) {
        rows.append(QStringLiteral("-"));
        for (const StylePtr& size : custom) {
            if (!size->KeyName().isEmpty())
                rows.append(size->KeyName());
        }
    }
    rows.append(QStringLiteral("-"));
    rows.append(kAddRow);
    if (!custom.isEmpty())
        rows.append(kRemoveRow);
    return rows;
}

// Built-ins are told by position, so MenuRows must list them first and in array order: row 1 gives
// 320 by 460. Later rows go by caption, and the two command captions win over a custom size of the
// same name. A caption that matches nothing, such as a separator's, gives None.
PreviewSizes::Choice PreviewSizes::Choose(int row, const QString& caption) const
{
    Choice choice;
    if (row < 0)
        return choice;
    if (row < int(std::size(kBuiltIns))) {
        choice.kind = Choice::Kind::Size;
        choice.size = QSize(kBuiltIns[row].width, kBuiltIns[row].height);
    } else if (Text::Equals(caption, kAddRow)) {
        choice.kind = Choice::Kind::Add;
    } else if (Text::Equals(caption, kRemoveRow)) {
        choice.kind = Choice::Kind::Remove;
    } else if (const std::optional<QSize> size = SizeOf(caption)) {
        choice.kind = Choice::Kind::Size;
        choice.size = *size;
    }
    return choice;
}

std::optional<QSize> PreviewSizes::SizeOf(const QString& name) const
{
    for (const StylePtr& size : Custom()) {
        if (Text::Equals(size->KeyName(), name))
            return QSize(size->WinWidth, size->WinHeight);
    }
    return std::nullopt;
}

// The style must not be null, as its name is read here. After NotSaved the size is still in the
// list in memory.
PreviewSizes::Change PreviewSizes::Add(const StylePtr& style)
{
    if (pDoc == nullptr)
        return Change::NoList;
    for (const StylePtr& size : Custom()) {
        if (Text::Equals(size->KeyName(), style->name))
            return Change::Duplicate;
    }
    pDoc->items.append(style);
    return WriteCustomSizes() ? Change::Done : Change::NotSaved;
}

PreviewSizes::Change PreviewSizes::Remove(const QString& name)
{
    if (pDoc == nullptr)
        return Change::NoList;
    // Walks the document's own items rather than Custom(), because removeAt needs an index into
    // that list. It returns straight after the removal, so the shifted indexes are not used.
    for (qsizetype i = 0; i < pDoc->items.size(); ++i) {
        if (pDoc->items.at(i) && Text::Equals(pDoc->items.at(i)->KeyName(), name)) {
            pDoc->items.removeAt(i);
            return WriteCustomSizes() ? Change::Done : Change::NotSaved;
        }
    }
    return Change::NoMatch;
}

QStringList PreviewSizes::Keys() const
{
    QStringList keys;
    for (const StylePtr& size : Custom())
        keys.append(size->KeyName());
    return keys;
}

bool PreviewSizes::WriteCustomSizes()
{
    if (pDoc == nullptr)
        return false;
    OrderedDict<QString, StylePtr> table;
    for (const StylePtr& size : Custom())
        table.SetValue(size->KeyName(), size);
    return pDoc->Write(&table);
}
