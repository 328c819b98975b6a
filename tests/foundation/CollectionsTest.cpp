/*
 * Exercises three containers: a dictionary that keeps the order of adding, a string list whose
 * entries count from 1, and a dictionary of shared objects. The tests make small changes and then
 * compare the full key or entry list, so a misplaced item shows up as well as a wrong value. The
 * string list carries an empty element 0 in front of its entries, which a helper cuts off before
 * comparing. Each test builds its own containers.
 */
#include "TestText.h"
#include "foundation/OpaqueDictionary.h"
#include "foundation/OrderedDict.h"
#include "foundation/clsStringArray.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// A list without entries still has one element in All(), so the result is then an empty list.
QStringList Entries(const clsStringArray& list) { return list.All().mid(1); }

TEST(OrderedDict, KeepsOrderAndFirstSpelling)
{
    OrderedDict<QString, int> dict;
    dict.SetValue(S("Beta"), 1);
    dict.SetValue(S("alpha"), 2);
    // The default key rule ignores case, so this replaces the value 1 of "Beta" and keeps its
    // spelling and place.
    dict.SetValue(S("BETA"), 3);
    EXPECT_EQ(dict.Count(), 2);
    EXPECT_EQ(dict.Keys(), (QStringList { S("Beta"), S("alpha") }));
    EXPECT_EQ(dict.Value(S("beta")), 3);
    EXPECT_TRUE(dict.HasKey(S("ALPHA")));
    // The fallback 9 is returned but not stored; the next check finds the key still absent.
    EXPECT_EQ(dict.Lookup(S("gamma"), 9), 9);
    EXPECT_FALSE(dict.HasKey(S("gamma")));
}

TEST(OrderedDict, RemoveKeepsTheRestFindable)
{
    OrderedDict<int, QString> dict;
    for (int i = 0; i < 5; ++i)
        dict.SetValue(i * 10, QString::number(i));
    // Removing position 2 moves 30 and 40 down one place; lookups by key must follow that shift.
    EXPECT_TRUE(dict.Remove(20));
    EXPECT_FALSE(dict.Remove(20));
    EXPECT_EQ(dict.Keys(), (QList<int> { 0, 10, 30, 40 }));
    EXPECT_EQ(dict.Value(40), S("4"));
    EXPECT_EQ(dict.Key(2), 30);
    dict.SetValue(20, S("back"));
    // A key added again goes to the end, not back to its old position 2.
    EXPECT_EQ(dict.Key(4), 20);
}

TEST(OrderedDict, SetValueAtKeepsKeyAndPlace)
{
    OrderedDict<QString, int> dict;
    dict.SetValue(S("Beta"), 1);
    dict.SetValue(S("alpha"), 2);
    dict.SetValueAt(0, 7);
    EXPECT_EQ(dict.Keys(), (QStringList { S("Beta"), S("alpha") }));
    EXPECT_EQ(dict.Value(S("BETA")), 7);
    EXPECT_EQ(dict.ValueAt(1), 2);
    // Two entries fill positions 0 and 1, so 2 must throw instead of appending.
    EXPECT_THROW(dict.SetValueAt(2, 0), std::out_of_range);
}

TEST(OrderedDict, ExactKeysDistinguishCase)
{
    OrderedDict<QString, int, ExactKeys<QString>> dict;
    dict.SetValue(S("a"), 1);
    dict.SetValue(S("A"), 2);
    EXPECT_EQ(dict.Count(), 2);
    EXPECT_EQ(dict.Value(S("a")), 1);
}

TEST(clsStringArray, NewListAndBounds)
{
    clsStringArray list;
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Get(0), S(""));
    EXPECT_EQ(list.Get(1), S(""));
    EXPECT_EQ(list.Get(-1), S(""));
    EXPECT_FALSE(list.Set(1, S("x")));
    EXPECT_FALSE(list.Remove(1));
    // In an empty list only position 1, just behind the last entry, can take an insert; 2 would
    // leave a gap.
    EXPECT_FALSE(list.Insert(S("x"), 2));
    EXPECT_TRUE(list.Insert(S("x"), 1));
    EXPECT_EQ(Entries(list), (QStringList { S("x") }));

    clsStringArray sized(2);
    EXPECT_TRUE(sized.Set(2, S("two")));
    EXPECT_EQ(sized.Get(2), S("two"));
    EXPECT_EQ(sized.Count(), 2);
}

TEST(clsStringArray, AppendFindPromote)
{
    clsStringArray list;
    list.Append(S(""));
    EXPECT_EQ(list.Count(), 0);
    // Empty text is dropped unless the second argument asks to keep it.
    list.Append(S(""), true);
    EXPECT_EQ(list.Count(), 1);

    clsStringArray abc;
    for (const char* t : { "a", "b", "c" })
        abc.Append(S(t));
    EXPECT_EQ(abc.Find(S("C")), 3);
    EXPECT_EQ(abc.IndexOf(S("d")), -1);
    EXPECT_EQ(abc.Find(S("")), 0);

    // An entry found without regard to case moves to the front and takes the new spelling; an
    // unknown text is added there, and empty text is ignored.
    abc.Promote(S("B"));
    EXPECT_EQ(Entries(abc), (QStringList { S("B"), S("a"), S("c") }));
    abc.Promote(S("d"));
    EXPECT_EQ(Entries(abc), (QStringList { S("d"), S("B"), S("a"), S("c") }));
    abc.Promote(S(""));
    EXPECT_EQ(abc.Count(), 4);
}

TEST(clsStringArray, ReboundRemoveSort)
{
    clsStringArray list;
    for (const char* t : { "c", "A", "b" })
        list.Append(S(t));
    list.Sort();
    EXPECT_EQ(list.All(), (QStringList { S(""), S("A"), S("b"), S("c") }));
    EXPECT_TRUE(list.Remove(2));
    EXPECT_EQ(Entries(list), (QStringList { S("A"), S("c") }));
    list.Rebound(4);
    EXPECT_EQ(Entries(list), (QStringList { S("A"), S("c"), S(""), S("") }));
    list.Rebound(0);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.All().size(), 1);
}

struct Style {
    int size = 0;
};

TEST(OpaqueDictionary, GetGivesTheStoredObject)
{
    OpaqueDictionary<std::shared_ptr<Style>> styles;
    EXPECT_EQ(styles.Get(S("missing")), nullptr);
    EXPECT_FALSE(styles.ValidKey(S("missing")));
    EXPECT_EQ(styles.Count(), 0);

    styles.Set(S("Heading"), std::make_shared<Style>(Style { 12 }));
    styles.Set(S("Heading"), std::make_shared<Style>(Style { 14 }));
    EXPECT_EQ(styles.Count(), 1);
    // The change goes through the returned pointer into the stored object; a copy would still read
    // 14 below.
    styles.Get(S("Heading"))->size = 18;
    EXPECT_EQ(styles.Get(S("Heading"))->size, 18);
    EXPECT_TRUE(styles.ValidKey(S("Heading")));
}

} // namespace
