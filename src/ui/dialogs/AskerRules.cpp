#include "ui/dialogs/AskerRules.h"

std::optional<RepeatedScheme> FindRepeatedScheme(const QString& text)
{
    struct Completion {
        QStringView completed;
        QStringView typed[2];
    };
    static constexpr Completion kCompletions[] = {
        { u"http://", { u"https://", u"http://" } },
        { u"mailto:", { u"mailto:", {} } },
        { u"ftp://", { u"ftp://", {} } },
    };
    for (const Completion& c : kCompletions) {
        if (!text.startsWith(c.completed, Qt::CaseInsensitive))
            continue;
        const QStringView tail = QStringView(text).mid(c.completed.size());
        for (const QStringView typed : c.typed) {
            if (typed.isEmpty())
                continue;
            if (tail.startsWith(typed, Qt::CaseInsensitive))
                return RepeatedScheme { int(c.completed.size() + typed.size()), tail.left(typed.size()).toString() };
            // The completed letter, then the rest of the scheme as the writer typed it.
            const QStringView rest = typed.mid(1);
            if (tail.startsWith(rest, Qt::CaseInsensitive)) {
                const QChar first = tail.front().isUpper() ? text.front().toUpper() : text.front().toLower();
                return RepeatedScheme { int(c.completed.size() + rest.size()), first + tail.left(rest.size()) };
            }
        }
    }
    return std::nullopt;
}

bool TestURL(const QString& text)
{
    if (FindRepeatedScheme(text))
        return false;
    if (!text.contains(u':') || !text.contains(u'.'))
        return false;
    if (text.startsWith(u"http", Qt::CaseInsensitive) && text.contains(u"//"))
        return true;
    if (text.startsWith(u"mailto", Qt::CaseInsensitive) && text.contains(u'@'))
        return true;
    return text.contains(u'/');
}

bool IsOneComponent(const QString& name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(QChar(0));
}

bool AskerRules::Accepts(const QString& text) const
{
    // The refused and allowed characters and the limit bind typed keys only: a default or pasted
    // text keeps them (a page named "Release 2.0" is renamed from a question that refuses a point),
    // and the callers that make files or anchors of the answer check it themselves.
    if (text.isEmpty())
        return false;
    if (isURL && !TestURL(text))
        return false;
    return !asFileName || IsOneComponent(text);
}
