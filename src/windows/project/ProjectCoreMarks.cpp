// The project core's marks that this process holds its books open, and the question before a
// book that another Quillory process holds is opened here too.

#include "windows/project/ProjectCore.h"

#include "platform/OpenBookMarks.h"
#include "windows/project/ProjectCorePrompts.h"

#include <QFileInfo>

// With no other holder this returns true without asking. Otherwise one caution alert names every
// holder, and its first button is the one that leaves the book closed.
bool ProjectCore::MayOpenHeldBook(const QString& file)
{
    const QList<OpenBookMark::Holder> holders = OpenBookMark::OthersHolding(file);
    if (holders.isEmpty())
        return true;
    QStringList where;
    for (const OpenBookMark::Holder& holder : holders)
        where.append(OpenBookMark::Describe(holder));
    const qint32 answer = pPrompts->Alert(UserPrompts::AlertTypes::Caution,
        QStringLiteral("The book \"") + QFileInfo(file).fileName() + QStringLiteral("\" is open in another Quillory: ")
            + where.join(QStringLiteral("; ")) + u'.',
        QStringLiteral("Two Quillory processes on one book each write over what the other changes in its pages, "
                       "its chapters and its libraries. Close the book there first, or open it here anyway.")
            + u'\n' + QFileInfo(file).absoluteFilePath(),
        QStringLiteral("Don't Open"), QString(), QStringLiteral("Open Anyway"));
    // Only the third button, Open Anyway, lets the book open; whatever else the alert returns
    // counts as a no.
    return answer == UserPrompts::kAlternateButton;
}

void ProjectCore::MarkBookHeld(const QString& file)
{
    // The check comes first because the argument of emplace is evaluated before the map looks for
    // the key: without it, a book already marked would have Take run on it again.
    if (pMarks.count(file) == 0)
        pMarks.emplace(file, OpenBookMark::Take(file));
}

void ProjectCore::ReleaseMarksOfClosedBooks()
{
    // A mark stays only while some row's file equals its key exactly. Since erasing invalidates
    // the iterator, the loop goes on from the one erase returns.
    for (auto it = pMarks.begin(); it != pMarks.end();) {
        bool listed = false;
        for (int row = 0; row < pView.BookCount() && !listed; ++row)
            listed = pView.BookFileAt(row) == it->first;
        it = listed ? std::next(it) : pMarks.erase(it);
    }
}
