/*
 * Writes and reads the two small text forms that carry a page id out of the tree, the link and the
 * cut node. Both readers go through PositiveID, so they share one idea of a valid id: 1 to
 * 2147483647.
 */
#include "windows/project/PageDragData.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QRegularExpression>

namespace PageDragData {

namespace {

std::optional<qint32> PositiveID(QStringView digits)
{
    // The pattern refuses a sign or inner spaces, which the number conversion might let by. Ten
    // digits fit in 64 bits, so the range is checked before narrowing: "2147483648" is refused,
    // not wrapped.
    static const QRegularExpression kDigits(QStringLiteral("^[0-9]{1,10}$"));
    if (!kDigits.match(digits).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    if (!ok || value < 1 || value > 2147483647)
        return std::nullopt;
    return qint32(value);
}

} // namespace

QByteArray LinkData(qint32 id, const QString& name) { return (QString::number(id) + u": " + name).toUtf8(); }

std::optional<PageLink> ParseLinkData(const QByteArray& data)
{
    const QString text = QString::fromUtf8(data);
    // The first ": " divides, so "12: Notes: more" gives id 12 and the name "Notes: more".
    const qsizetype colon = text.indexOf(QStringLiteral(": "));
    if (colon < 0)
        return std::nullopt;
    const std::optional<qint32> id = PositiveID(QStringView(text).left(colon));
    const QString name = text.mid(colon + 2).trimmed();
    if (!id || name.isEmpty())
        return std::nullopt;
    return PageLink { *id, name };
}

QByteArray CutData(qint32 id) { return QByteArray::number(id); }

std::optional<qint32> ParseCutData(const QByteArray& data)
{
    const QString text = QString::fromUtf8(data);
    // Without a tab the whole text must be the id: "42" and "42\tx" both give 42.
    return PositiveID(QStringView(text).left(text.indexOf(u'\t') < 0 ? text.size() : text.indexOf(u'\t')));
}

void PutCutOnClipboard(qint32 id)
{
    auto* cutData = new QMimeData;
    cutData->setData(QLatin1String(kCutType), CutData(id));
    // The clipboard takes ownership of the data.
    QGuiApplication::clipboard()->setMimeData(cutData);
}

std::optional<qint32> CutOnClipboard()
{
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    if (clip == nullptr || !clip->hasFormat(QLatin1String(kCutType)))
        return std::nullopt;
    return ParseCutData(clip->data(QLatin1String(kCutType)));
}

} // namespace PageDragData
