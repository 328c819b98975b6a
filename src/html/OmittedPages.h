#pragma once

// The ids of the pages a build leaves out, in the order they were left out, each looked up in
// constant time: a wide book may leave out thousands, and every page and contents entry asks.

#include <QList>
#include <QSet>

#include <initializer_list>

class OmittedPages {
public:
    OmittedPages() = default;
    OmittedPages(std::initializer_list<qint32> ids)
    {
        for (const qint32 id : ids)
            append(id);
    }

    // A page already listed stays where it was: the build finds its left-out pages before it
    // converts them, and the conversion tells each one again.
    void append(qint32 id)
    {
        if (pIds.contains(id))
            return;
        pOrder.append(id);
        pIds.insert(id);
    }
    bool contains(qint32 id) const { return pIds.contains(id); }
    bool isEmpty() const { return pOrder.isEmpty(); }
    qsizetype size() const { return pOrder.size(); }
    void clear()
    {
        pOrder.clear();
        pIds.clear();
    }
    const QList<qint32>& ids() const { return pOrder; }
    QList<qint32>::const_iterator begin() const { return pOrder.cbegin(); }
    QList<qint32>::const_iterator end() const { return pOrder.cend(); }
    bool operator==(const QList<qint32>& other) const { return pOrder == other; }

private:
    QList<qint32> pOrder;
    QSet<qint32> pIds;
};
