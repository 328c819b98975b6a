/*
 * Keeps a list of book paths in memory and carries it to and from an XML file. Save writes two
 * forms of each book, a readable path and a base64 block made by SaveInfo. Read looks only at the
 * block and resolves it to a path again, so the readable attribute plays no part in finding a
 * book.
 */
#include "app/RecentItems.h"

#include "platform/FilesAndFolders.h"
#include "platform/HtmlEntities.h"
#include "platform/RegularFiles.h"
#include "platform/SaveInfo.h"
#include "platform/XMLEncoding.h"
#include "platform/XMLFiles.h"

#include <QFileInfo>

#include <pugixml.hpp>

#include <algorithm>

QStringList RecentItems::NewestFirst() const
{
    QStringList items = pItems;
    std::reverse(items.begin(), items.end());
    return items;
}

void RecentItems::Read(const QString& file)
{
    QByteArray bytes;
    if (RegularFiles::Read(file, bytes, RegularFiles::kMaxListFileBytes) != RegularFiles::ReadResult::Ok)
        return;
    pItems.clear();
    pugi::xml_document document;
    if (!XMLEncoding::ToUTF8(bytes).Ok()
        || !document.load_buffer(
            bytes.constData(), std::size_t(bytes.size()), pugi::parse_default, pugi::encoding_utf8))
        return;
    const pugi::xml_node root = document.first_child();
    for (const pugi::xml_node& entry : root.children()) {
        // A missing attribute reads as empty text in pugixml, so a child without data is passed
        // over like one with empty data.
        const QByteArray data = QByteArray::fromBase64(QByteArray(entry.attribute("data").value()));
        if (data.isEmpty())
            continue;
        const QString book = SaveInfo::Resolve(data);
        if (!book.isEmpty() && QFileInfo(book).isFile())
            pItems.append(book);
    }
}

bool RecentItems::Save(const QString& file) const
{
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("root");
    for (const QString& book : pItems) {
        pugi::xml_node entry = root.append_child("recentfolder");
        const QByteArray data = SaveInfo::Make(book);
        // The fresh data is resolved once as a test, so attributes are written only for data that
        // leads back to a path.
        if (SaveInfo::Resolve(data).isEmpty())
            continue;
        entry.append_attribute("filepath")
            .set_value(Globals::EncodeForHTML(Globals::CleanShellPath(book)).toUtf8().constData());
        entry.append_attribute("data").set_value(data.toBase64().constData());
    }
    return Globals::WriteXML(file, &document);
}

void RecentItems::Add(const QString& book)
{
    // Taking the old place out first keeps the length unchanged for a known book: A, B, C with A
    // added becomes B, C, A. A new book on a full list of 13 makes 14, and the oldest goes.
    const qsizetype at = pItems.indexOf(book);
    if (at >= 0)
        pItems.removeAt(at);
    pItems.append(book);
    if (pItems.size() > kMaxAfterAdd)
        pItems.removeFirst();
}
