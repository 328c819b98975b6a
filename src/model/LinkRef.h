#pragma once

// One link of a page: a run of its text that points to another page (optionally an anchor in
// it), a web address, a help-viewer search or a page of another book. Stored as a LinksTable
// row, found again by (page id, link text) compared exactly; its tab-separated text form is the
// clipboard payload of copied links.

#include <QString>

class Database;
class RecordSet;

class LinkRef {
public:
    LinkRef() = default;
    // From the current row of a LinksTable query; null keeps the defaults.
    explicit LinkRef(const RecordSet* rs);

    // Where each field sits in a LinksTable query's rows (1-based, 0 when the query lacks it).
    // Every row of one record set has the same columns, so a reader of many rows finds them once.
    struct Columns {
        explicit Columns(const RecordSet& rs);
        int id, pageID, LinkID, LinkText, WebURL, anchor, start, length, ShowInNewWindow, isWebLink, ExternalBook,
            isAHVLink;
    };
    // From the current row of a record set whose columns are given; null keeps the defaults.
    LinkRef(const RecordSet* rs, const Columns& columns);
    // From one line of the text form.
    explicit LinkRef(const QString& text);
    // As the editor's link commands make it; web also puts target into WebURL.
    LinkRef(
        const QString& target, const QString& linkText, qint32 start, qint32 length, const QString& anchor, bool web);

    QString anchor;
    QString ExternalBook;
    qint32 id = 0;
    bool isAHVLink = false;
    bool isWebLink = false;
    QString LinkID;
    QString LinkText;
    qint32 PageID = 0;
    bool ShowInNewWindow = false;
    qint32 TextLen = 0;
    qint32 TextStart = 0;
    QString WebURL;

    // Writes the record's row: the row of the same page and link text when there is one (whose
    // id the record takes), else the row of the record's id, else a new row. False without a
    // connection, on a database error, and when the row to update no longer exists.
    bool Save(Database* db);
    // Writes the record as a new row, whatever rows the page has; takes the new row's id.
    bool Insert(Database* db);
    // The text form: nine tab-separated fields, no line end.
    QString ToString() const;

    // The whole number at the start of a field of a text form (leading blanks, a sign, digits,
    // a fraction dropped toward zero); 0 when the field does not begin with a number.

private:
    bool DBInsert(Database* db);
    bool DBUpdate(Database* db);
};
