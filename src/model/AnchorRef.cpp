#include "model/AnchorRef.h"

#include "foundation/Utilities.h"

#include "model/LinkRef.h"
#include "platform/Database.h"

#include <QStringList>
#include <QVariantList>

AnchorRef::AnchorRef(const RecordSet* rs)
{
    if (rs == nullptr || rs->AtEnd())
        return;
    id = qint32(rs->IntegerField(QStringLiteral("id")));
    Length = qint32(rs->IntegerField(QStringLiteral("length")));
    Name = rs->TextField(QStringLiteral("name"));
    Start = qint32(rs->IntegerField(QStringLiteral("start")));
    Text = rs->TextField(QStringLiteral("text"));
    pageID = qint32(rs->IntegerField(QStringLiteral("pageID")));
}

AnchorRef::AnchorRef(const QString& text)
{
    const QStringList fields = text.split(u'\t');
    const auto count = fields.size();
    if (count >= 1)
        Name = fields.at(0);
    if (count >= 2)
        Text = fields.at(1);
    if (count >= 3)
        Start = Utilities::IntegerVal(fields.at(2));
    if (count >= 4)
        Length = Utilities::IntegerVal(fields.at(3));
}

AnchorRef::AnchorRef(const QString& name, const QString& text)
    : Name(name)
    , Text(text)
{
}

bool AnchorRef::Save(Database* db)
{
    if (db == nullptr || !db->IsConnected())
        return false;
    return id != 0 ? DBUpdate(db) : DBInsert(db);
}

bool AnchorRef::DBInsert(Database* db)
{
    if (!db->SQLExecute(QStringLiteral("INSERT INTO AnchorsTable(Length, Name, Start, Text, pageID) "
                                       "VALUES(?, ?, ?, ?, ?)"),
            { Length, Name, Start, Text, pageID }))
        return false;
    id = qint32(db->LastRowID());
    return true;
}

bool AnchorRef::DBUpdate(Database* db)
{
    const bool ok = db->SQLExecute(
        QStringLiteral("UPDATE AnchorsTable SET length = ?, name = ?, start = ?, text = ?, pageID = ? WHERE id = ?"),
        { Length, Name, Start, Text, pageID, id });
    // The row of this id is gone: nothing was written, so this is no success.
    return ok && db->Changes() > 0;
}
