/*
 * Carries a link between its three forms: the object, a LinksTable row and a line of tab-separated
 * text. Reading a row goes through column positions looked up by name, which a caller can keep for
 * many rows. Save first looks for a row with the same page and link text and then updates or
 * inserts, while Insert goes straight to a new row. Both check the connection before they reach
 * the private writers, which use the database without a check of their own.
 */
#include "model/LinkRef.h"

#include "foundation/Utilities.h"
#include "model/DBManager.h"
#include "platform/Database.h"

#include <QRegularExpression>
#include <QStringList>
#include <QVariantList>

#include <cmath>
#include <limits>

LinkRef::Columns::Columns(const RecordSet& rs)
    : id(rs.FieldIndex(QStringLiteral("id")))
    , pageID(rs.FieldIndex(QStringLiteral("pageID")))
    , LinkID(rs.FieldIndex(QStringLiteral("LinkID")))
    , LinkText(rs.FieldIndex(QStringLiteral("LinkText")))
    , WebURL(rs.FieldIndex(QStringLiteral("WebURL")))
    , anchor(rs.FieldIndex(QStringLiteral("anchor")))
    , start(rs.FieldIndex(QStringLiteral("start")))
    , length(rs.FieldIndex(QStringLiteral("length")))
    , ShowInNewWindow(rs.FieldIndex(QStringLiteral("ShowInNewWindow")))
    , isWebLink(rs.FieldIndex(QStringLiteral("isWebLink")))
    , ExternalBook(rs.FieldIndex(QStringLiteral("ExternalBook")))
    , isAHVLink(rs.FieldIndex(QStringLiteral("isAHVLink")))
{
}

LinkRef::LinkRef(const RecordSet* rs)
{
    // Tested before the columns are looked up, since that needs a record set to read from.
    if (rs == nullptr || rs->AtEnd())
        return;
    *this = LinkRef(rs, Columns(*rs));
}

LinkRef::LinkRef(const RecordSet* rs, const Columns& c)
{
    // Tested again because callers that keep their own Columns come here directly.
    if (rs == nullptr || rs->AtEnd())
        return;
    id = qint32(rs->IntegerField(c.id));
    PageID = qint32(rs->IntegerField(c.pageID));
    LinkID = rs->TextField(c.LinkID);
    LinkText = rs->TextField(c.LinkText);
    WebURL = rs->TextField(c.WebURL);
    anchor = rs->TextField(c.anchor);
    TextStart = qint32(rs->IntegerField(c.start));
    TextLen = qint32(rs->IntegerField(c.length));
    // Only a stored 1 counts as true; any other number reads as false.
    ShowInNewWindow = rs->IntegerField(c.ShowInNewWindow) == 1;
    isWebLink = rs->IntegerField(c.isWebLink) == 1;
    ExternalBook = rs->TextField(c.ExternalBook);
    isAHVLink = rs->IntegerField(c.isAHVLink) == 1;
}

LinkRef::LinkRef(const QString& text)
{
    // The order of the fields must stay that of ToString. A short line fills what it has: "Home",
    // an empty field and "12" set LinkText and LinkID and leave the rest at their defaults. The
    // id, PageID and isWebLink are not part of the text, so they keep their defaults too.
    const QStringList fields = text.split(u'\t');
    const auto count = fields.size();
    if (count >= 1)
        LinkText = fields.at(0);
    if (count >= 2)
        anchor = fields.at(1);
    if (count >= 3)
        LinkID = fields.at(2);
    if (count >= 4)
        WebURL = fields.at(3);
    if (count >= 5)
        TextStart = Utilities::IntegerVal(fields.at(4));
    if (count >= 6)
        TextLen = Utilities::IntegerVal(fields.at(5));
    if (count >= 7)
        ExternalBook = fields.at(6);
    if (count >= 8)
        ShowInNewWindow = Utilities::StringToBool(fields.at(7));
    if (count >= 9)
        isAHVLink = Utilities::StringToBool(fields.at(8));
}

LinkRef::LinkRef(
    const QString& target, const QString& linkText, qint32 start, qint32 length, const QString& anchorName, bool web)
    : anchor(anchorName)
    , LinkID(target)
    , LinkText(linkText)
    , TextLen(length)
    , TextStart(start)
{
    // The target is in LinkID either way. PageID is still 0 here and has to be set before the
    // record is saved to a page.
    if (web)
        WebURL = target;
}

QString LinkRef::ToString() const
{
    // Changing the order or number of these fields means changing the constructor that reads them
    // by position.
    const QStringList fields { LinkText, anchor, LinkID, WebURL, Utilities::FormatAsInteger(TextStart),
        Utilities::FormatAsInteger(TextLen), ExternalBook, Utilities::BoolToString(ShowInNewWindow),
        Utilities::BoolToString(isAHVLink) };
    return fields.join(u'\t');
}

bool LinkRef::Save(Database* db)
{
    if (db == nullptr || !db->IsConnected())
        return false;
    auto rs = db->SQLSelect(
        QStringLiteral("SELECT id FROM LinksTable WHERE pageID = ? AND LinkText = ?"), { PageID, LinkText });
    if (rs == nullptr)
        return false;
    // A match replaces the id the record came with. If the record has id 7 but row 4 holds the
    // same page and text, row 4 is written and row 7 stays as it is.
    if (!rs->AtEnd())
        id = qint32(rs->IntegerField(QStringLiteral("id")));
    // Lets go of the lookup's rows before the same table is written.
    rs.reset();
    // With no match, a record that has an id updates its own row, which is how a changed link text
    // reaches the table; id 0 means it has no row yet.
    return id != 0 ? DBUpdate(db) : DBInsert(db);
}

bool LinkRef::Insert(Database* db) { return db != nullptr && db->IsConnected() && DBInsert(db); }

bool LinkRef::DBInsert(Database* db)
{
    // Values are bound by position, so the list must follow the column list exactly. The last one
    // stamps the time of this save.
    const bool ok = db->SQLExecute(
        QStringLiteral("INSERT INTO LinksTable(PageID, LinkID, LinkText, WebURL, Anchor, start, length, "
                       "ShowInNewWindow, isWebLink, isAHVLink, ExternalBook, lastSave) "
                       "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        { PageID, LinkID, LinkText, WebURL, anchor, TextStart, TextLen, ShowInNewWindow, isWebLink, isAHVLink,
            ExternalBook, DBManager::SQLDateTimeNow() });
    if (!ok)
        return false;
    // Read right after the insert, before another one on this connection can replace it. A failed
    // insert leaves the id alone.
    id = qint32(db->LastRowID());
    return true;
}

bool LinkRef::DBUpdate(Database* db)
{
    // The id comes last, for the WHERE clause. PageID is written as well, so an update can move
    // the row to another page.
    const bool ok = db->SQLExecute(
        QStringLiteral("UPDATE LinksTable SET PageID = ?, linkID = ?, LinkText = ?, WebURL = ?, Anchor = ?, "
                       "start = ?, length = ?, ShowInNewWindow = ?, isWebLink = ?, isAHVLink = ?, "
                       "ExternalBook = ?, lastSave = ? WHERE id = ?"),
        { PageID, LinkID, LinkText, WebURL, anchor, TextStart, TextLen, ShowInNewWindow, isWebLink, isAHVLink,
            ExternalBook, DBManager::SQLDateTimeNow(), id });
    // The row of this id is gone: nothing was written, so this is no success.
    return ok && db->Changes() > 0;
}
