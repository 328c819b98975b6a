/*
 * Searches the text area and selects what it finds. Hits are 1-based positions with 0 for none,
 * and FindTextShowFind turns them into 0-based selections. FindInWindow and FindText both store
 * their request, which Find Again then repeats; HiliteText leaves it alone.
 */
#include "windows/editor/EditorFind.h"

#include "foundation/BusyScope.h"
#include "foundation/TextHelpers.h"
#include "ui/FindMatching.h"
#include "windows/editor/EditorTextArea.h"

EditorFind::EditorFind(EditorTextArea& area, EditorFindView& view)
    : pArea(area)
    , pView(view)
{
}

bool EditorFind::_EditFindAgain_Action()
{
    if (pFindHdlr)
        FindInWindow(pFindHdlr, -1);
    return true;
}

bool EditorFind::FindInWindow(const FindHandlerPtr& handler, int start)
{
    if (!handler)
        return false;
    // A selection of 3 characters from 0-based 4 gives 8, the 1-based position of the character
    // after it.
    if (start == -1)
        start = pArea.SelStart() + pArea.SelLength() + 1;
    pFindHdlr = handler;
    const QString text = pArea.Text();
    const int hit = FindMatching::NextHit(text, *handler, start);
    if (hit > 0 && FindMatching::InMarkupDelimiter(text, handler->FindStr, hit))
        return false;
    if (hit == 0) {
        pArea.Select(0, 0);
        pView.ScrollToLineOf(0);
        pView.Beep();
        return false;
    }
    FindTextShowFind(hit, *handler);
    return true;
}

int EditorFind::FindText(const FindHandlerPtr& handler, int count)
{
    if (!handler)
        return -1;
    pFindHdlr = handler;
    pLastFindOffset = 0;
    const QString text = pArea.Text();
    int counted = 0;
    int hit = 0;
    while (counted < count) {
        hit = FindMatching::NextHit(text, *handler, pLastFindOffset);
        if (hit == 0) {
            pView.Beep();
            return 0;
        }
        ++counted;
        // The search resumes one past the hit's start, not its end: a hit at 5 continues from 6
        // however long the sought text is.
        pLastFindOffset = hit + 1;
        BusyScope::Yield();
    }
    if (hit > 0 && FindMatching::InMarkupDelimiter(text, handler->FindStr, hit))
        hit = 0;
    return FindTextShowFind(hit, *handler);
}

int EditorFind::FindTextShowFind(int position, const FindHandler& handler)
{
    // Only a current-window request beeps and drops the application's request; other kinds get a
    // quiet 0.
    if (position <= 0) {
        if (handler.FindType != FindHandler::kCurrentWindow)
            return 0;
        pView.ClearAppFind();
        pView.Beep();
        return -1;
    }
    pView.ShowFront();
    pArea.Select(position - 1, int(handler.FindStr.size()));
    pView.ScrollToLineOf(position - 1);
    pView.HandleSelChange();
    // A hit at 5 with 3 characters selected gives 9.
    return position + pArea.SelLength() + 1;
}

void EditorFind::HiliteText(const QString& text)
{
    const int at = Text::InStr(pArea.Text(), text);
    if (at == 0 || text.isEmpty())
        return;
    pView.ShowFront();
    pView.SelectQuietly(at - 1, int(text.size()));
    pView.ScrollToLineOf(at - 1);
}
