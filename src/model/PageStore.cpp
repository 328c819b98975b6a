#include "model/PageStore.h"

#include "foundation/StringUtils.h"
#include "foundation/TextHelpers.h"
#include "model/BookSettings.h"
#include "model/DeletedPage.h"
#include "model/ImageRef.h"
#include "model/ModelContext.h"
#include "model/PageFiles.h"
#include "model/PageMarkup.h"
#include "model/PageSaveJournal.h"
#include "platform/Database.h"
#include "platform/HtmlEntities.h"
#include "platform/SafeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariantList>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include <unistd.h>

namespace PageStore {

namespace {

Database* ConnectedStoreDB(const BookSettings* book)
{
    if (book == nullptr || book->DB() == nullptr || !book->DB()->IsConnected())
        return nullptr;
    return book->DB();
}

qint32 PageId(const PageData& page) { return page.SourceRef ? page.SourceRef->id : 0; }

QString PlainTextOf(const QString& rtf, const PageEditorHooks& hooks)
{
    return hooks.rtfToPlainText ? hooks.rtfToPlainText(rtf) : rtf;
}

// Each complete image tag of a text, markers included. Stored page text carries its quotes as
// entities, so the tag is decoded before its values are read.
QStringList ImageTags(const QString& text)
{
    QStringList tags;
    for (const PageMarkup::TagPair& pair :
        PageMarkup::PairTags(text, PageMarkup::kImageLinkOpen, PageMarkup::kImageLinkClose)) {
        const int length = pair.closeStart + int(PageMarkup::kImageLinkClose.size()) - pair.openStart;
        tags.append(HtmlEntities::DecodingFromHTML(Text::Mid(text, pair.openStart, length)));
    }
    return tags;
}

bool ImageFileFound(const QString& tag, const BookFolderState& folders)
{
    const QString file = ImageRef::GetImageFile(tag, folders);
    return !file.isEmpty() && QFileInfo(file).isFile();
}

// Deletes the page's rows whose key column holds none of the kept texts (all of the page's
// rows when none is kept). Its outcome does not stop the save.
void DeleteRowsExcept(Database* db, const QString& table, const QString& column, qint32 pageId, const QStringList& kept)
{
    QString sql = QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE PageID = ?");
    QVariantList values { pageId };
    if (!kept.isEmpty()) {
        QStringList marks;
        for (const QString& text : kept) {
            marks.append(QStringLiteral("?"));
            values.append(text);
        }
        sql += QStringLiteral(" AND ") + column + QStringLiteral(" NOT IN (") + marks.join(QStringLiteral(", ")) + u')';
    }
    db->SQLExecute(sql, values);
}

// Rows of the page under the record's key other than the record's own: the duplicates that earlier
// saves left, and the row of a record that was replaced. A record never saved keeps none.
void DeleteOtherRows(
    Database* db, const QString& table, const QString& column, qint32 pageId, const QString& key, qint32 keptId)
{
    db->SQLExecute(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE PageID = ? AND ") + column
            + QStringLiteral(" = ? AND id <> ?"),
        { pageId, key, keptId });
}

bool RowExists(Database* db, const QString& table, qint32 id)
{
    auto rs = db->SQLSelect(QStringLiteral("SELECT id FROM ") + table + QStringLiteral(" WHERE id = ?"), { id });
    return rs != nullptr && !rs->AtEnd();
}

// Whether the row of the id is the page's row under the key. A record read from a database
// file that another program has since replaced carries an id that may name another page's row.
bool RowIsTheRecords(
    Database* db, const QString& table, const QString& column, qint32 id, qint32 pageId, const QString& key)
{
    auto rs = db->SQLSelect(QStringLiteral("SELECT id FROM ") + table
            + QStringLiteral(" WHERE id = ? AND PageID = ? AND ") + column + QStringLiteral(" = ?"),
        { id, pageId, key });
    return rs != nullptr && !rs->AtEnd();
}

// Saves a record; when its row was removed by other means the record gets a new row rather
// than failing at every save from now on. A failure gives the database's reason in why.
template <typename Record> bool SaveRecord(Record& record, Database* db, const QString& table, QString& why)
{
    if (record.Save(db))
        return true;
    why = db->ErrorMessage();
    if (record.id == 0 || RowExists(db, table, record.id))
        return false;
    record.id = 0;
    if (record.Save(db))
        return true;
    why = db->ErrorMessage();
    return false;
}

void AppendSaveErrors(PageData& page, const QStringList& lines)
{
    if (!lines.isEmpty())
        page.SaveErrors += lines.join(u'\n') + u'\n';
}

void AppendLines(QString& text, const QStringList& lines)
{
    if (lines.isEmpty())
        return;
    if (!text.isEmpty())
        text += u'\n';
    text += lines.join(u'\n');
}

// The link rows, then the anchor rows, as one change of the database.
void SaveRows(PageData& page, const PageEditorHooks& hooks)
{
    Database* db = ConnectedStoreDB(page.book);
    if (db == nullptr || (!page.PageLinks && !page.PageAnchors))
        return;
    Database::Transaction transaction(*db);
    if (page.PageLinks)
        SavePageLinks(page, hooks);
    if (page.PageAnchors)
        SavePageAnchors(page);
    if (transaction.Active() && !transaction.Commit())
        page.SaveErrors += QStringLiteral("The links and anchors of this page were not saved in the index database \"")
            + QDir::toNativeSeparators(db->ConnectedFile()) + QStringLiteral("\": ") + db->ErrorMessage() + u'\n';
}

bool DefaultPreprocessZOVHTML(const PageData& page, const ModelContext& context)
{
    if (PageMarkup::UnmatchedZOVHTMLTag(page.plainText) == 0)
        return true;
    context.Alert(QStringLiteral("You appear to have a \"ZOVHTML\" opening tag without a matching closing tag, or "
                                 "possibly embedded ZOVHTML tags. Please fix this problem or remove the opening tag."),
        true);
    return false;
}

void ReencodeAttributes(pugi::xml_node node)
{
    for (pugi::xml_attribute attribute = node.first_attribute(); attribute; attribute = attribute.next_attribute()) {
        const QString value = QString::fromUtf8(attribute.value());
        attribute.set_value(Globals::AssureXMLText(value).toUtf8().constData());
    }
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element)
            ReencodeAttributes(child);
    }
}

// Where one font table entry's name stands in the RTF: [start, end), its blanks left out.
struct FontTableName {
    qsizetype start = 0;
    qsizetype end = 0;
};

// The name of the first entry of the font table opening at table (its "{") that is name as a
// whole, ignoring case; none when no entry is, or when the table never closes (a damaged text
// is left as it is). An entry's name is its text up to its ";", after its control words and
// outside its "{\*...}" groups; "\'hh", "\uN" and the escaped "\\", "\{" and "\}" are text.
std::optional<FontTableName> FindFontTableName(const QString& rtf, qsizetype table, const QString& name)
{
    struct Entry {
        qsizetype start = -1;
        qsizetype end = -1;
        QString text;
        bool broken = false; // a group stands inside the name
    };
    std::vector<Entry> levels(1);
    std::optional<FontTableName> found;
    const qsizetype size = rtf.size();
    const auto addText = [&](qsizetype from, qsizetype to, const QString& text) {
        Entry& entry = levels.back();
        if (entry.start < 0) {
            if (text.trimmed().isEmpty())
                return;
            entry.start = from;
        }
        entry.text += text;
        if (!text.trimmed().isEmpty())
            entry.end = to;
    };
    qsizetype i = table + 1;
    while (i < size) {
        const QChar c = rtf[i];
        if (c == u'{') {
            if (rtf.mid(i + 1, 2) == QStringLiteral("\\*")) {
                // An ignorable destination (an alternate name, a panose number) is no part of
                // the name: skipped whole.
                int depth = 0;
                for (; i < size; ++i) {
                    if (rtf[i] == u'\\') {
                        ++i;
                    } else if (rtf[i] == u'{') {
                        ++depth;
                    } else if (rtf[i] == u'}' && --depth == 0) {
                        break;
                    }
                }
                ++i;
                continue;
            }
            if (levels.back().start >= 0)
                levels.back().broken = true;
            levels.emplace_back();
            ++i;
            continue;
        }
        if (c == u'}') {
            levels.pop_back();
            if (levels.empty())
                return found;
            ++i;
            continue;
        }
        if (c == u';') {
            Entry entry = std::exchange(levels.back(), Entry());
            if (!found && entry.start >= 0 && !entry.broken
                && entry.text.trimmed().compare(name, Qt::CaseInsensitive) == 0)
                found = FontTableName { entry.start, entry.end };
            ++i;
            continue;
        }
        if (c == u'\r' || c == u'\n') {
            ++i;
            continue;
        }
        if (c != u'\\') {
            addText(i, i + 1, QString(c));
            ++i;
            continue;
        }
        // A control symbol or word.
        if (i + 1 >= size)
            break;
        const QChar next = rtf[i + 1];
        if (next == u'\\' || next == u'{' || next == u'}') {
            addText(i, i + 2, QString(next));
            i += 2;
            continue;
        }
        if (next == u'\'') {
            bool ok = false;
            const int code = rtf.mid(i + 2, 2).toInt(&ok, 16);
            addText(i, i + 4, ok ? QString(QChar(code)) : QString());
            i += 4;
            continue;
        }
        if (!next.isLetter()) {
            i += 2;
            continue;
        }
        qsizetype j = i + 1;
        while (j < size && rtf[j].isLetter() && rtf[j].unicode() < 0x80)
            ++j;
        const QStringView word = QStringView(rtf).mid(i + 1, j - i - 1);
        const qsizetype digits = j;
        if (j < size && rtf[j] == u'-')
            ++j;
        while (j < size && rtf[j].isDigit())
            ++j;
        const qsizetype parameterEnd = j;
        if (j < size && rtf[j] == u' ')
            ++j;
        if (word == u"u" && parameterEnd > digits) {
            // A Unicode character, then its one-character stand-in for older readers.
            const int code = rtf.mid(digits, parameterEnd - digits).toInt();
            if (j < size && rtf[j] != u'\\' && rtf[j] != u'{' && rtf[j] != u'}' && rtf[j] != u';')
                ++j;
            addText(i, j, QString(QChar(char16_t(code < 0 ? code + 65536 : code))));
        }
        i = j;
    }
    return std::nullopt;
}

// A font name as RTF text: the characters that would end or open something are escaped, and a
// ";" would end the entry early.
QString RTFFontName(const QString& name)
{
    QString text;
    text.reserve(name.size());
    for (const QChar c : name) {
        if (c == u'\\' || c == u'{' || c == u'}')
            text += u'\\';
        if (c != u';')
            text += c;
    }
    return text;
}

} // namespace

// --- The page file ---

std::unique_ptr<pugi::xml_document> EFToXML(PageData& page, const ModelContext& context, const PageEditorHooks& hooks)
{
    page.saveFailureTold = false;
    // A refused tag check tells what to fix; the Save command then also says the page was not
    // saved.
    const bool wellFormed
        = hooks.preprocessZOVHTML ? hooks.preprocessZOVHTML(page) : DefaultPreprocessZOVHTML(page, context);
    if (!wellFormed)
        return nullptr;
    page.SaveErrors.clear();
    if (page.rtf.isEmpty())
        return nullptr;
    return SavePageDocument(page, page.rtf, hooks);
}

std::unique_ptr<pugi::xml_document> SavePageDocument(PageData& page, const QString& rtf, const PageEditorHooks& hooks)
{
    PageFileContent content;
    content.textFont = page.BaseFont.isEmpty() ? page.fieldFont : page.BaseFont;
    content.fontSize = page.BaseSize != 0 ? page.BaseSize : page.fieldSize;
    if (page.SourceRef) {
        content.title = page.SourceRef->name;
        content.isIndex = page.SourceRef->isIndex;
    }
    content.paragraphAlignments = page.paragraphAlignments;
    content.plainText = page.plainText;
    content.rtf = rtf;
    content.metaData = page.MetaData ? &*page.MetaData : nullptr;
    content.images = &page.imageDict;
    auto doc = PageDocument::Build(content);

    // The rows go before the file is written; problems with them do not stop the save. They are
    // told with the file's own outcome (SaveFile).
    SaveRows(page, hooks);
    return doc;
}

namespace {

// True when the page file is as it was read, or the user chose to write over it. Don't Save and
// Reload write nothing: neither the file nor the page's rows. The answer that loses nobody's
// text comes first, so that Return picks it.
bool MayWriteOver(PageData& page, const QString& file, const ModelContext& context, const PageEditorHooks& hooks)
{
    if (!page.diskStamp || file.isEmpty())
        return true;
    // A file that is gone holds nobody's text: the write puts it back, or says why it cannot.
    const FileStamp now = FileStamp::Of(file);
    if (now == *page.diskStamp || !now.exists)
        return true;
    const QString name = page.SourceRef ? page.SourceRef->DisplayName(context) : QString();
    QString explanation = QStringLiteral("Don't Save keeps this window's text here, unsaved, and the file as the "
                                         "other program left it.");
    if (hooks.reloadFromDisk)
        explanation += QStringLiteral(" Reload shows the page as the file now holds it and drops the text of this "
                                      "window.");
    explanation += QStringLiteral(" Overwrite saves this window's text over the file, and the other program's "
                                  "text in it is lost.")
        + u'\n' + QDir::toNativeSeparators(file);
    const qint32 answer = context.prompts == nullptr
        ? UserPrompts::kActionButton
        : context.prompts->Alert(UserPrompts::AlertTypes::Caution,
            QStringLiteral("The file of the page \"") + name
                + QStringLiteral("\" was changed by another program since it was opened here."),
            explanation, QStringLiteral("Don't Save"), hooks.reloadFromDisk ? QStringLiteral("Reload") : QString(),
            QStringLiteral("Overwrite"));
    if (answer == UserPrompts::kAlternateButton)
        return true;
    page.saveFailureTold = true;
    if (answer == UserPrompts::kCancelButton && hooks.reloadFromDisk)
        hooks.reloadFromDisk(page);
    return false;
}

} // namespace

bool SaveFile(PageData& page, const ModelContext& context, const PageEditorHooks& hooks)
{
    // Nothing goes into an index database that another program has replaced: the book is read
    // again first, and the page's rows go into the file now there.
    if (context.readAgainIfReplaced && !context.readAgainIfReplaced()) {
        page.saveFailureTold = true;
        return false;
    }
    QString file = page.SourceRef ? page.SourceRef->SourceFile(context) : QString();
    // Told once, before any row is tried: each link and anchor row would otherwise fail in the
    // database's own words for it.
    if (const QString folder = file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
        !folder.isEmpty() && QFileInfo(folder).isDir() && ::access(QFile::encodeName(folder).constData(), W_OK) != 0) {
        const QString why = QString::fromStdString(std::generic_category().message(errno));
        context.Alert(QStringLiteral("There was a problem saving this file.\n\nThe folder of the book's pages \"")
                + QDir::toNativeSeparators(folder) + QStringLiteral("\" cannot be written: ") + why
                + QStringLiteral(". Neither the text of the page nor its links and anchors were saved."),
            true);
        page.saveFailureTold = true;
        return false;
    }
    // Before the document is built: building it already replaces the page's rows. A page the
    // book no longer lists is written only when the writer puts it back, and a page whose number
    // is another page's only under a number of its own.
    bool putBack = false;
    if (page.numberTaken) {
        if (DeletedPage::SettleTakenNumber(page, context) != DeletedPage::Choice::PutBack) {
            page.saveFailureTold = true;
            return false;
        }
        file = page.SourceRef->SourceFile(context);
        putBack = true;
    } else if (DeletedPage::IsDeleted(page)) {
        if (DeletedPage::Settle(page, file, context) != DeletedPage::Choice::PutBack) {
            page.saveFailureTold = true;
            return false;
        }
        putBack = true;
    }
    // A page file that went with the page is written anew without a second question.
    if (!(putBack && !QFileInfo::exists(file)) && !MayWriteOver(page, file, context, hooks))
        return false;
    // The rows are committed only with the file in place, and the journal finishes a save that
    // stops between the two when the book is opened next: the page's file and rows are the old
    // ones or the new ones, never a mix.
    Database* db = ConnectedStoreDB(page.book);
    if (db != nullptr && !file.isEmpty())
        PageSaveJournal::FinishInterrupted(*db, file);
    std::optional<Database::Transaction> rows;
    if (db != nullptr)
        rows.emplace(*db);
    const auto doc = EFToXML(page, context, hooks);
    if (!doc) {
        if (!page.SaveErrors.isEmpty())
            context.Alert(QStringLiteral("There were errors saving this file:\n\n") + page.SaveErrors, false);
        return false;
    }
    std::optional<PageSaveJournal::Save> journal;
    if (rows && rows->Active() && !file.isEmpty()) {
        journal.emplace(*db, PageId(page), file);
        if (!journal->Begin())
            journal.reset();
    }
    bool written = !file.isEmpty() && PageDocument::Write(file, doc.get());
    QString writeError = written ? QString() : SafeFiles::LastWriteError();
    if (written && rows && rows->Active() && !rows->Commit()) {
        written = false;
        writeError
            = QStringLiteral("its links and anchors could not be saved in the index database: ") + db->ErrorMessage();
    }
    if (journal) {
        if (written)
            journal->Finish();
        else
            journal->Undo();
    }
    if (!written) {
        // One message: what was not saved and why, the rows' troubles included.
        QString message = QStringLiteral("There was a problem saving this file.");
        if (file.isEmpty())
            message
                += QStringLiteral("\n\nThe page has no file in the book's source folder, so its text was not saved.");
        else
            message += QStringLiteral("\n\nThe text of the page was not saved in \"") + QDir::toNativeSeparators(file)
                + QStringLiteral("\": ") + writeError;
        if (!page.SaveErrors.isEmpty())
            message += QStringLiteral("\n\n") + page.SaveErrors.trimmed();
        context.Alert(message, true);
        page.saveFailureTold = true;
        return false;
    }
    if (!page.SaveErrors.isEmpty())
        context.Alert(QStringLiteral("There were errors saving this file:\n\n") + page.SaveErrors, false);
    if (page.diskStamp)
        page.diskStamp = FileStamp::Of(file);
    if (page.MetaData)
        page.MetaData->Dirty = false;
    page.SourceRef->SaveUpdateTime(context.CurrentBook.get());
    return true;
}

bool ReadRTFXML(PageData& page, const pugi::xml_node& root, bool display, const PageEditorHooks& hooks)
{
    if (!root)
        return false;

    page.rtf = PageDocument::PageText(root);
    page.plainText = PlainTextOf(page.rtf, hooks);
    page.paragraphAlignments
        = PageDocument::ParagraphAlignments(QString::fromUtf8(root.attribute("paragraphalignment").value()));
    if (display) {
        const pugi::xml_node meta = root.child("metadata");
        page.MetaData = meta ? MetaDataInfo(meta) : MetaDataInfo();
    }

    page.badLinks.clear();
    page.badImages.clear();
    page.badPlaceholders.clear();
    page.badQuickStyles.clear();
    if (hooks.checkStyles)
        hooks.checkStyles(page);
    if (hooks.parseFieldForLinks)
        hooks.parseFieldForLinks(page);
    if (hooks.checkTextForPlaceholders)
        hooks.checkTextForPlaceholders(page);
    if (hooks.checkZOVLinks)
        hooks.checkZOVLinks(page);

    QStringList links = page.badLinks;
    if (!display) {
        for (QString& line : links)
            line.prepend(QStringLiteral("Broken link: "));
    }
    page.PageCheckResult = links.join(u'\n');

    // Every record whose tag is in the text stays, also when its file is missing: the check
    // below reports it, and the next save keeps it for when the file is back.
    const QSet<qint32> ids = ImageTagIds(page.plainText);
    if (auto images = PageDocument::LoadImages(root, &ids))
        page.imageDict = std::move(*images);
    CheckTextForImages(page, hooks.folders);

    AppendLines(page.PageCheckResult, page.badImages);
    if (!display) {
        AppendLines(page.PageCheckResult, page.badPlaceholders);
        AppendLines(page.PageCheckResult, page.badQuickStyles);
    }
    return true;
}

bool ReadXMLDoc(PageData& page, const pugi::xml_document* doc, bool batch, const ModelContext& context,
    const PageEditorHooks& hooks)
{
    if (doc == nullptr || !page.SourceRef)
        return false;
    const QString file = page.SourceRef->SourceFile(context);
    if (file.isEmpty() || !QFileInfo::exists(file))
        return false;
    ReadPageLinks(page, page.book);
    const pugi::xml_node root = doc->first_child();
    if (!root)
        return false;
    return ReadRTFXML(page, root, !batch, hooks);
}

QString BrokenLinksMessage(const QStringList& badLinks)
{
    if (badLinks.isEmpty())
        return {};
    const QString heading = badLinks.size() == 1
        ? QStringLiteral("There was missing information for the following link. You should check its validity:")
        : QStringLiteral("There was missing information for the following links. You should check their validity:");
    return heading + QStringLiteral("\n\n") + badLinks.join(u'\n');
}

QString OpenForBatchOperation(
    PageData& page, const FolderRefPtr& node, const ModelContext& context, const PageEditorHooks& hooks)
{
    if (!node)
        return {};
    page.SourceRef = node;
    const auto doc = PageFiles::GetXMLDocForFolderRef(context, node.get());
    if (!doc || !ReadXMLDoc(page, doc.get(), true, context, hooks))
        return {};
    return page.PageCheckResult;
}

QString TextForPage(PageData& page, ImageDict& images, const ModelContext& context, const PageEditorHooks& hooks)
{
    if (!page.SourceRef)
        return {};
    const auto doc = PageFiles::GetXMLDocForFolderRef(context, page.SourceRef.get());
    if (!doc)
        return {};
    const pugi::xml_node root = doc->first_child();
    if (!root || !root.first_child())
        return {};

    // The translation writer decodes the entities itself.
    page.rtf = PageDocument::StoredPageText(root);
    page.plainText = PlainTextOf(page.rtf, hooks);

    const QSet<qint32> ids = ImageTagIds(page.plainText);
    if (auto records = PageDocument::LoadImages(root, &ids)) {
        page.imageDict = std::move(*records);
        for (const auto& [id, image] : page.imageDict)
            images.SetValue(id, image);
    }
    page.badImages.clear();
    page.badPlaceholders.clear();
    CheckTextForImages(page, hooks.folders);
    if (hooks.checkTextForPlaceholders)
        hooks.checkTextForPlaceholders(page);
    const pugi::xml_node meta = root.child("metadata");
    page.MetaData = meta ? MetaDataInfo(meta) : MetaDataInfo();
    return page.plainText;
}

bool UpdatePageFont(const ModelContext& context, const FolderRef* node)
{
    if (node == nullptr)
        return false;
    return UpdatePageFont(node->SourceFile(context), context.baseFont);
}

FontUpdate PageTextWithBaseFont(const QString& pageFile, const QString& baseFont, QByteArray& text)
{
    // No book folder to look in: nothing was updated.
    if (pageFile.isEmpty())
        return FontUpdate::Failed;
    if (!QFileInfo::exists(pageFile))
        return FontUpdate::NoFile;
    const auto doc = PageFiles::GetXMLDocForFile(pageFile);
    if (!doc)
        return FontUpdate::Failed;
    pugi::xml_node root = doc->first_child();
    if (!root)
        return FontUpdate::Failed;
    const QString oldFont = PageDocument::ReadRootInfo(root).BaseFontName();
    const QString rtf = PageDocument::PageText(root);
    pugi::xml_node textNode = root.first_child();
    if (!textNode)
        return FontUpdate::Failed;

    // The parser decoded every attribute and the page serialiser writes them as they are: each is
    // encoded once here, the title included, and never again.
    ReencodeAttributes(root);
    pugi::xml_attribute textFont = root.attribute("textfont");
    if (!textFont)
        textFont = root.append_attribute("textfont");
    textFont.set_value(Globals::EncodeForHTML(baseFont).toUtf8().constData());

    const QString updated = SetZOVBaseFontInRTF(rtf, oldFont, baseFont);
    if (!updated.isEmpty() && textNode.type() != pugi::node_element)
        textNode.set_value(Globals::EncodeForHTML(updated).toUtf8().constData());
    text = PageDocument::ToText(*doc).toUtf8();
    return FontUpdate::Updated;
}

bool UpdatePageFont(const QString& pageFile, const QString& baseFont)
{
    QByteArray text;
    switch (PageTextWithBaseFont(pageFile, baseFont, text)) {
    case FontUpdate::NoFile:
        return true;
    case FontUpdate::Failed:
        return false;
    case FontUpdate::Updated:
        break;
    }
    return SafeFiles::AtomicWrite(pageFile, text);
}

QString SetZOVBaseFontInRTF(const QString& rtf, const QString& oldFont, const QString& newFont)
{
    if (oldFont.isEmpty())
        return rtf;
    const qsizetype table = rtf.indexOf(QStringLiteral("{\\fonttbl"), 0, Qt::CaseInsensitive);
    if (table < 0)
        return rtf;
    const std::optional<FontTableName> name = FindFontTableName(rtf, table, oldFont);
    if (!name)
        return rtf;
    return rtf.left(name->start) + RTFFontName(newFont) + rtf.mid(name->end);
}

// --- Image tags ---

QSet<qint32> ImageTagIds(const QString& text)
{
    QSet<qint32> ids;
    for (const QString& tag : ImageTags(text))
        ids.insert(ImageRef::TagId(tag));
    return ids;
}

void CheckTextForImages(PageData& page, const BookFolderState& folders)
{
    for (const QString& tag : ImageTags(page.plainText)) {
        const ImageRef image(tag);
        if (page.imageDict.HasKey(image.id) && ImageFileFound(tag, folders))
            continue;
        page.badImages.append(QStringLiteral("Missing image: ") + image.ImageName);
    }
}

BookFolderState FolderStateOf(const ModelContext& context)
{
    BookFolderState state;
    state.hasCurrentBook = context.CurrentBook != nullptr;
    if (context.CurrentBook)
        state.imageFolder = context.CurrentBook->ImageFolder;
    state.sourceFolder = context.SourceFolder;
    return state;
}

// --- Link and anchor rows ---

void ReadPageLinks(PageData& page, BookSettings* book)
{
    Database* db = ConnectedStoreDB(book);
    if (db == nullptr || !page.SourceRef)
        return;
    auto rs = db->SQLSelect(QStringLiteral("SELECT * FROM LinksTable WHERE PageID = ?"), { PageId(page) });
    if (rs == nullptr)
        return;
    LinkDict links;
    for (; !rs->AtEnd(); rs->MoveNext()) {
        const LinkRef link(rs.get());
        if (!link.LinkText.isEmpty())
            links.SetValue(link.LinkText, link);
    }
    page.PageLinks = std::move(links);
}

void ReadPageAnchors(PageData& page, BookSettings* book)
{
    Database* db = ConnectedStoreDB(book);
    if (db == nullptr || !page.SourceRef)
        return;
    auto rs = db->SQLSelect(QStringLiteral("SELECT * FROM AnchorsTable WHERE PageID = ?"), { PageId(page) });
    if (rs == nullptr)
        return;
    AnchorDict anchors;
    for (; !rs->AtEnd(); rs->MoveNext()) {
        const AnchorRef anchor(rs.get());
        if (!anchor.Name.isEmpty())
            anchors.SetValue(anchor.Name, anchor);
    }
    page.PageAnchors = std::move(anchors);
}

namespace {

// Whether the link's text shares a character with one of the links found in the text.
bool OverlapsAny(const LinkRef& link, const QList<LinkRef>& found)
{
    const qint64 start = link.TextStart;
    const qint64 end = start + qMax(link.TextLen, 1);
    return std::any_of(found.cbegin(), found.cend(), [start, end](const LinkRef& other) {
        return other.TextStart < end && start < qint64(other.TextStart) + qMax(other.TextLen, 1);
    });
}

} // namespace

void SavePageLinks(PageData& page, const PageEditorHooks& hooks)
{
    Database* db = ConnectedStoreDB(page.book);
    // Rows that were never read are left alone.
    if (db == nullptr || !page.PageLinks)
        return;
    if (hooks.parseFieldForLinks)
        hooks.parseFieldForLinks(page);

    LinkDict& links = *page.PageLinks;
    QStringList found;
    QSet<QString> foundSet;
    for (const LinkRef& detected : std::as_const(page.LinkDetectArr)) {
        // The scan places each run; its record remembers where. A run whose record was cleared
        // keeps no row.
        LinkRef* link = links.Find(detected.LinkText);
        if (link == nullptr)
            continue;
        found.append(detected.LinkText);
        foundSet.insert(detected.LinkText);
        link->TextStart = detected.TextStart;
        link->TextLen = detected.TextLen;
    }

    const qint32 pageId = PageId(page);
    Database::Transaction transaction(*db);
    DeleteRowsExcept(db, QStringLiteral("LinksTable"), QStringLiteral("LinkText"), pageId, found);

    QStringList errors;
    const QList<QString> keys = links.Keys();
    for (const QString& key : keys) {
        LinkRef* link = links.Find(key);
        link->PageID = pageId;
        // A link whose text was typed away lost its row just now; a record that never had a
        // row still gets one and loses it at the next save.
        if (link->id != 0 && !foundSet.contains(link->LinkText))
            continue;
        // Nor does one whose text a link of the text now covers: rows of a page never overlap.
        if (!foundSet.contains(link->LinkText) && OverlapsAny(*link, page.LinkDetectArr))
            continue;
        // Never another page's row, nor another link's.
        if (link->id != 0
            && !RowIsTheRecords(
                db, QStringLiteral("LinksTable"), QStringLiteral("LinkText"), link->id, pageId, link->LinkText))
            link->id = 0;
        DeleteOtherRows(db, QStringLiteral("LinksTable"), QStringLiteral("LinkText"), pageId, link->LinkText, link->id);
        if (QString why; !SaveRecord(*link, db, QStringLiteral("LinksTable"), why))
            errors.append(
                QStringLiteral("Error saving Link reference for ") + link->LinkText + QStringLiteral(": ") + why);
    }
    if (transaction.Active() && !transaction.Commit())
        errors.append(QStringLiteral("Error saving the link references: ") + db->ErrorMessage());
    AppendSaveErrors(page, errors);
}

void SavePageAnchors(PageData& page)
{
    Database* db = ConnectedStoreDB(page.book);
    if (db == nullptr || !page.PageAnchors)
        return;
    AnchorDict& anchors = *page.PageAnchors;
    QStringList names;
    for (const auto& [key, anchor] : anchors) {
        Q_UNUSED(key);
        names.append(anchor.Name);
    }

    const qint32 pageId = PageId(page);
    Database::Transaction transaction(*db);
    DeleteRowsExcept(db, QStringLiteral("AnchorsTable"), QStringLiteral("Name"), pageId, names);

    QStringList errors;
    const QList<QString> keys = anchors.Keys();
    for (const QString& key : keys) {
        AnchorRef* anchor = anchors.Find(key);
        anchor->pageID = pageId;
        if (anchor->id != 0
            && !RowIsTheRecords(
                db, QStringLiteral("AnchorsTable"), QStringLiteral("Name"), anchor->id, pageId, anchor->Name))
            anchor->id = 0;
        DeleteOtherRows(db, QStringLiteral("AnchorsTable"), QStringLiteral("Name"), pageId, anchor->Name, anchor->id);
        if (QString why; !SaveRecord(*anchor, db, QStringLiteral("AnchorsTable"), why))
            errors.append(
                QStringLiteral("Error saving Anchor reference for ") + anchor->Text + QStringLiteral(": ") + why);
    }
    if (transaction.Active() && !transaction.Commit())
        errors.append(QStringLiteral("Error saving the anchor references: ") + db->ErrorMessage());
    AppendSaveErrors(page, errors);
}

} // namespace PageStore
