/*
 * Checks that ShowOnlyEffectPage counts effects from one while tabs count from zero: 2 leaves only
 * tab 1 visible and current, and a later 3 hides it again and moves to tab 2.
 */
#include <gtest/gtest.h>

#include <QTabWidget>
#include <QWidget>

#include "ui/widgets/EffectPages.h"

using namespace sonavis;

namespace {

TEST(EffectPages, OnlyTheChosenEffectsPageShows) {
    QTabWidget pages;
    for (const char* caption : {"first", "second", "third"})
        pages.addTab(new QWidget, QString::fromLatin1(caption));
    ShowOnlyEffectPage(pages, 2);
    EXPECT_FALSE(pages.isTabVisible(0));
    EXPECT_TRUE(pages.isTabVisible(1));
    EXPECT_FALSE(pages.isTabVisible(2));
    EXPECT_EQ(pages.currentIndex(), 1);
    ShowOnlyEffectPage(pages, 3);
    EXPECT_FALSE(pages.isTabVisible(1));
    EXPECT_TRUE(pages.isTabVisible(2));
    EXPECT_EQ(pages.currentIndex(), 2);
}

} // namespace
