/*
 * Reads a colour palette from an XML file into a list the caller already holds, and writes such a
 * list back. Reading and the check before a write parse through the same function with the same
 * options, so both sides agree on what counts as XML. No state is kept between calls; the folder
 * and the list carry everything. A write first renames an unreadable file, then writes the new
 * one, and tries to undo the rename when that write fails.
 */
#include "model/ColorsFile.h"

#include "foundation/Utilities.h"
#include "platform/RegularFiles.h"
#include "platform/XMLEncoding.h"
#include "platform/XMLFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>

namespace ColorsFile {

namespace {

constexpr int kEntriesRead = 16;
// Comments count as children: the entries are read by position.
constexpr unsigned kColorsParseOptions = pugi::parse_default | pugi::parse_comments | pugi::parse_pi;

// The bytes come by value because the conversion to UTF-8 works on them in place. pugixml's
// load_buffer copies what it parses, so the document stays valid after the bytes are gone.
bool Parse(QByteArray bytes, pugi::xml_document& document)
{
    return XMLEncoding::ToUTF8(bytes).Ok()
        && document.load_buffer(bytes.constData(), std::size_t(bytes.size()), kColorsParseOptions, pugi::encoding_utf8);
}

QString FilePath(const QString& folder) { return QDir(folder).filePath(kFileName); }

// A file that exists, holds something, and cannot be read as XML.
bool HoldsUnreadableContent(const QString& file)
{
    const QFileInfo info(file);
    // A link whose target is gone does not "exist" but still occupies the path, so it goes on to
    // the read below.
    if (!info.exists() && !info.isSymLink())
        return false;
    if (info.isFile() && info.size() == 0)
        return false;
    QByteArray bytes;
    if (RegularFiles::Read(file, bytes, RegularFiles::kMaxLibraryFileBytes) != RegularFiles::ReadResult::Ok)
        return true;
    pugi::xml_document probe;
    return !Parse(bytes, probe);
}

QString SetAside(const QString& file)
{
    const QFileInfo info(file);
    if (!info.isFile())
        return {};
    QString aside = info.dir().filePath(info.completeBaseName() + QStringLiteral(" (unreadable).xml"));
    // A dangling link counts as a taken name too. With "ZOV Colors (unreadable).xml" present, the
    // next try is "ZOV Colors (unreadable 2).xml".
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = info.dir().filePath(
            info.completeBaseName() + QStringLiteral(" (unreadable ") + QString::number(n) + QStringLiteral(").xml"));
    return QFile::rename(file, aside) ? aside : QString();
}

} // namespace

bool ParseHexColor(const QString& text, Color& color)
{
    const QString digits = text.trimmed();
    if (digits.size() != 6 && digits.size() != 8)
        return false;
    for (const QChar c : digits) {
        if (!c.isDigit() && !QStringLiteral("abcdefABCDEF").contains(c))
            return false;
    }
    // Of eight digits the first two are dropped: "FF102030" gives the colour of "102030". On
    // failure color is left untouched, which lets ReadColors keep the entry it had.
    color = Utilities::StringToColor(digits.right(6));
    return true;
}

ReadStatus ReadColors(const QString& folder, QList<Color>& colors)
{
    if (folder.isEmpty())
        return ReadStatus::Missing;
    QByteArray bytes;
    switch (RegularFiles::Read(FilePath(folder), bytes, RegularFiles::kMaxLibraryFileBytes)) {
    case RegularFiles::ReadResult::Ok:
        break;
    case RegularFiles::ReadResult::Missing:
        return ReadStatus::Missing;
    default:
        return ReadStatus::Unreadable;
    }
    pugi::xml_document document;
    if (!Parse(bytes, document))
        return ReadStatus::Unreadable;
    // The root element, whatever its name; never the declaration or a comment before it.
    pugi::xml_node child = document.document_element().first_child();
    // The position advances for every kind of child, also for those skipped below. With a color, a
    // comment and a color under the root, the second color goes to colors[2]. Whitespace between
    // elements makes no node under the parse options, so indentation does not shift the positions.
    for (int position = 0; position < kEntriesRead && child; ++position, child = child.next_sibling()) {
        if (child.type() != pugi::node_element
            || QString::fromUtf8(child.name()).compare(u"color", Qt::CaseInsensitive) != 0)
            continue;
        Color color;
        // The list is never grown: positions beyond its size are ignored, so the caller supplies
        // the defaults and decides how many entries there are.
        if (position < colors.size() && ParseHexColor(QString::fromUtf8(child.attribute("TextColor").value()), color))
            colors[position] = color;
    }
    return ReadStatus::Read;
}

QString WriteColors(const QString& folder, const QList<Color>& colors)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    const QString file = FilePath(folder);
    QString aside;
    if (HoldsUnreadableContent(file)) {
        aside = SetAside(file);
        if (aside.isEmpty())
            return QStringLiteral("The colors file \"") + kFileName
                + QStringLiteral("\" could not be read and could not be kept under another name, so it was not "
                                 "replaced.");
    }
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("root");
    for (const Color color : colors) {
        pugi::xml_node element = root.append_child("color");
        element.append_attribute("TextColor").set_value(Utilities::ColorToString(color).toUtf8().constData());
    }
    if (!Globals::WriteXML(file, &document)) {
        // Puts the old file back under its own name, but only when the failed write left nothing
        // there.
        if (!aside.isEmpty() && !QFileInfo::exists(file))
            QFile::rename(aside, file);
        return QStringLiteral("The colors file \"") + kFileName + QStringLiteral("\" could not be written.");
    }
    // The save has succeeded here; the text is a notice, so a caller cannot take every non-empty
    // result as a failure.
    if (!aside.isEmpty())
        return QStringLiteral("The colors file \"") + kFileName
            + QStringLiteral("\" could not be read. It was kept as \"") + QFileInfo(aside).fileName()
            + QStringLiteral("\" and the colors were saved in a new file.");
    return {};
}

} // namespace ColorsFile
