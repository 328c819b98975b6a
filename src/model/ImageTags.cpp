/*
 * Turns image tags into file names, editor text and raw HTML, and finds out whether an image's
 * file exists and is still named by a tag. The functions share no state; they work from the tag,
 * record, folders or stored pages handed to them. Positions from the Text helpers count from 1,
 * with 0 for "not found", while QString's own start at 0 and give -1, and both kinds occur here.
 * UsedByOtherPages reads the stored pages and leaves the search within one text to
 * CountTagsNaming.
 */
#include "model/ImageTags.h"

#include "foundation/TextHelpers.h"
#include "model/FolderRef.h"
#include "model/ImageRef.h"
#include "model/ModelContext.h"
#include "model/PageFiles.h"
#include "model/PageMarkup.h"
#include "platform/HtmlEntities.h"

#include <QFileInfo>

#include <algorithm>

namespace ImageTags {

namespace {

QString FolderFor(bool isMovie, const BookFolderState& folders)
{
    return isMovie ? Globals::GetExtrasFolder(folders) : Globals::GetImageFolder(folders);
}

} // namespace

QString ImageNameFromTag(const QString& tagText)
{
    QString rest = Text::ReplaceFirst(tagText, PageMarkup::kImageLinkOpen, QString());
    rest = Text::ReplaceFirst(rest, PageMarkup::kImageLinkClose, QString());
    rest = Text::ReplaceFirst(rest, QStringLiteral("src="), QString());
    // With `a.png; id="3"` left over, the match is at 6, so the first 5 characters remain,
    // "a.png". A text without "; id" comes back whole.
    const int end = Text::InStr(rest, QStringLiteral("; id"));
    return end > 0 ? Text::Left(rest, end - 1) : rest;
}

qint32 GetNextImageID(const ImageDict& images)
{
    qint32 largest = 0;
    // Ids below 1 count as 0, so records 2, 7 and -4 give 8. Gaps are not refilled.
    for (const auto& [id, image] : images)
        largest = std::max(largest, id < 1 ? 0 : id);
    return largest + 1;
}

QString GetImageInfo(const ImageRef* image, const BookFolderState& folders)
{
    if (image == nullptr)
        return {};
    if (!Globals::HasMainSrcFolder(folders))
        return QStringLiteral("Missing source folder info");
    if (image->ImageName.isEmpty())
        return QStringLiteral("Missing image name info");
    const QString folder = FolderFor(image->isQTMovie, folders);
    // Unlike the two texts above, this one stays between the tag markers and keeps the image name.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        const QString word = image->isQTMovie ? QStringLiteral("extras") : QStringLiteral("image");
        return PageMarkup::kImageLinkOpen + QStringLiteral("Missing ") + word + QStringLiteral(" folder for: ")
            + image->ImageName + PageMarkup::kImageLinkClose;
    }
    return image->TextWinRef();
}

QString ConvertImageTagForZOVHTML(const QString& tagText)
{
    const QString opener = PageMarkup::kImageLinkOpen + QStringLiteral("src=");
    const int at = Text::InStr(tagText, opener);
    // The match position counts from 1, so adding the opener's length lands on the first character
    // after "src=".
    QString rest = at > 0 ? Text::Mid(tagText, at + int(opener.size())) : QString();
    const int close = Text::InStr(rest, PageMarkup::kImageLinkClose);
    if (close > 0)
        rest = Text::Left(rest, close - 1);
    const int semicolon = int(rest.indexOf(u';'));
    const QString name = semicolon < 0 ? rest : rest.left(semicolon);

    QString classText;
    QStringList pairs;
    const QString css = ImageRef::GetImageStringValue(tagText, QStringLiteral("cssstyle"), false);
    if (semicolon >= 0) {
        const QStringList pieces = rest.mid(semicolon + 1).split(u';');
        // Only the pieces between the name and "cssstyle" become attributes. `src=a.png; alt="x";
        // cssstyle="pic"; id="3"` gives `<img src= [IMAGEFOLDER]/a.png class="pic" alt="x">`; a
        // tag without a "cssstyle" piece gets no attributes after its name.
        const auto cssPiece = std::find_if(pieces.begin(), pieces.end(),
            [](const QString& piece) { return Text::StartsWith(piece.trimmed(), u"cssstyle"); });
        if (cssPiece != pieces.end()) {
            for (auto piece = pieces.begin(); piece != cssPiece; ++piece) {
                const QString pair = piece->trimmed();
                if (!pair.isEmpty() && !Text::StartsWith(pair, u"altistitle"))
                    pairs.append(pair);
            }
        }
    }
    if (!css.isEmpty())
        classText = QStringLiteral(" class=\"") + css + u'"';
    return QStringLiteral("<img src= [IMAGEFOLDER]/") + name + classText + u' ' + pairs.join(u' ') + u'>';
}

QString RecordFilePath(const QString& name, bool isMovie, const BookFolderState& folders)
{
    return isMovie ? BookFolders::ExtrasFilePath(folders, name) : BookFolders::ImageFilePath(folders, name);
}

bool FindImage(const QString& name, bool isMovie, const BookFolderState& folders)
{
    if (name.isEmpty() || !Globals::HasMainSrcFolder(folders))
        return false;
    const QString folder = FolderFor(isMovie, folders);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    const QString file = RecordFilePath(name, isMovie, folders);
    return !file.isEmpty() && QFileInfo::exists(file);
}

int CountTagsNaming(const QString& text, const QString& name)
{
    int count = 0;
    for (const PageMarkup::TagPair& pair :
        PageMarkup::PairTags(text, PageMarkup::kImageLinkOpen, PageMarkup::kImageLinkClose)) {
        // The length runs from the opening marker to the end of the closing one, so the whole tag
        // is cut out.
        const int length = pair.closeStart + int(PageMarkup::kImageLinkClose.size()) - pair.openStart;
        // Entities are decoded before the tag is read, because their semicolons would otherwise
        // split it: "a&amp;b.png" has to match the file name "a&b.png".
        const QString tag = HtmlEntities::DecodingFromHTML(Text::Mid(text, pair.openStart, length));
        if (ImageRef(tag).ImageName == name)
            ++count;
    }
    return count;
}

bool UsedByOtherPages(const ModelContext& context, qint32 pageId, const QString& name)
{
    if (!context.BookRef)
        return false;
    QList<FolderRefPtr> nodes;
    context.BookRef->HierarchyRefs(nodes);
    for (const FolderRefPtr& node : nodes) {
        // The edited page is skipped here, so tags in its current text have to be counted
        // separately.
        if (!node || node->id == pageId)
            continue;
        const QString file = node->SourceFile(context);
        // A page without a stored file is passed over as holding no tags; one whose file exists
        // but yields no document ends the search with true.
        if (file.isEmpty() || !QFileInfo::exists(file))
            continue;
        const auto doc = PageFiles::GetXMLDocForFolderRef(context, node.get());
        if (!doc || !doc->first_child())
            return true;
        if (CountTagsNaming(PageDocument::PageText(doc->first_child()), name) > 0)
            return true;
    }
    return false;
}

} // namespace ImageTags
