#include "model/FolderRef.h"

#include <gtest/gtest.h>

namespace {

TEST(FolderRef, ConstructorSetsIdNameParent)
{
    const FolderRef node(7, QStringLiteral("Intro"), 3);
    EXPECT_EQ(node.id, 7);
    EXPECT_EQ(node.name, QStringLiteral("Intro"));
    EXPECT_EQ(node.parent, 3);
    EXPECT_FALSE(node.directory);
    EXPECT_EQ(node.Count(), 0);
}

} // namespace
