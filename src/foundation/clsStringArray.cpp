/*
 * Changes by position refuse anything below 1, and Rebound, Promote and Sort leave index 0 alone,
 * so the reserved element survives each edit made here.
 */
#include "foundation/clsStringArray.h"

#include "foundation/TextHelpers.h"

#include <algorithm>

clsStringArray::clsStringArray(int count) { Rebound(count); }

void clsStringArray::Append(const QString& text, bool appendEmpty)
{
    if (text.isEmpty() && !appendEmpty)
        return;
    myArray.append(text);
}

int clsStringArray::Find(const QString& text) const
{
    for (qsizetype i = 0; i < myArray.size(); ++i) {
        if (Text::Equals(myArray.at(i), text))
            return int(i);
    }
    return -1;
}

QString clsStringArray::Get(int position) const
{
    if (position < 0 || position >= myArray.size())
        return {};
    return myArray.at(position);
}

bool clsStringArray::Insert(const QString& text, int position)
{
    // Count() + 1 equals the backing size, so inserting there appends.
    if (position < 1 || position > Count() + 1)
        return false;
    myArray.insert(position, text);
    return true;
}

void clsStringArray::Promote(const QString& text)
{
    if (text.isEmpty())
        return;
    const int at = Find(text);
    // Removed before the insert, while the found index still holds; later duplicates stay.
    if (at > 0)
        myArray.removeAt(at);
    myArray.insert(1, text);
}

void clsStringArray::Rebound(int count)
{
    // One extra for the reserved element: 3 gives size 4, a negative count gives 1, an empty list.
    const qsizetype wanted = qMax(count, 0) + 1;
    myArray.resize(wanted);
}

bool clsStringArray::Remove(int position)
{
    if (position < 1 || position > Count())
        return false;
    myArray.removeAt(position);
    return true;
}

bool clsStringArray::Set(int position, const QString& text)
{
    if (position < 1 || position > Count())
        return false;
    myArray[position] = text;
    return true;
}

void clsStringArray::Sort()
{
    // Stable, so entries differing only in letter case keep their order.
    std::stable_sort(
        myArray.begin() + 1, myArray.end(), [](const QString& a, const QString& b) { return Text::Compare(a, b) < 0; });
}
