#pragma once

// A list of texts whose positions start at 1. Element 0 of the backing array is reserved and
// holds the empty text, so a position is an index into the backing array.

#include <QString>
#include <QStringList>

class clsStringArray {
public:
    clsStringArray() = default;
    explicit clsStringArray(int count);
    virtual ~clsStringArray() = default;

    // The backing array itself, reserved element included.
    QStringList& All() { return myArray; }
    const QStringList& All() const { return myArray; }

    // Adds the text after the last entry; an empty text only when appendEmpty is true.
    void Append(const QString& text, bool appendEmpty = false);
    int Count() const { return int(myArray.size()) - 1; }
    // The position of the first entry equal to the text (ignoring case); -1 when none. The empty
    // text finds the reserved element, position 0.
    int Find(const QString& text) const;
    // The entry at the position; the empty text beyond the last entry. Positions below 0 are
    // refused the same way.
    QString Get(int position) const;
    int IndexOf(const QString& text) const { return Find(text); }
    // Inserts the text as the entry at the position (1 to Count() + 1); false when out of range.
    bool Insert(const QString& text, int position);
    // Moves the text to position 1, spelled as given; an empty text does nothing.
    void Promote(const QString& text);
    void Rebound(int count);
    bool Remove(int position);
    bool Set(int position, const QString& text);
    // Orders the entries ascending ignoring case; the reserved element stays first.
    void Sort();

protected:
    QStringList myArray { QString() };
};
