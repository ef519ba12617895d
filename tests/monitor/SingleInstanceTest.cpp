// The one-instance lock and the request of a later start to show the window.
#include "monitor/SingleInstance.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using monitor::SingleInstance;

TEST(SingleInstanceTest, SecondStartFindsTheFirstUntilItEnds)
{
    QTemporaryDir runtime;
    auto first = std::make_unique<SingleInstance>(runtime.path());
    SingleInstance second(runtime.path());

    EXPECT_FALSE(first->AnotherInstanceRunning());
    EXPECT_FALSE(first->AnotherInstanceRunning()); // asking again keeps the lock
    EXPECT_TRUE(second.AnotherInstanceRunning());

    first.reset();
    EXPECT_FALSE(second.AnotherInstanceRunning());
}

TEST(SingleInstanceTest, NoRuntimeFolderIsNoOtherInstance)
{
    SingleInstance instance(QStringLiteral("/nonexistent/plugwatch-runtime"));
    EXPECT_FALSE(instance.AnotherInstanceRunning());
}

TEST(SingleInstanceTest, LaterStartAsksTheRunningOneToShowItsWindow)
{
    QTemporaryDir runtime;
    SingleInstance first(runtime.path());
    ASSERT_FALSE(first.AnotherInstanceRunning());
    int shown = 0;
    first.ServeShowRequests([&] { ++shown; });

    SingleInstance later(runtime.path());
    ASSERT_TRUE(later.AnotherInstanceRunning());
    EXPECT_TRUE(later.AskRunningInstanceToShow());
    for (int i = 0; i < 200 && shown == 0; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    EXPECT_EQ(shown, 1);
}

TEST(SingleInstanceTest, NobodyToAskWhenNoInstanceServes)
{
    QTemporaryDir runtime;
    SingleInstance later(runtime.path());
    EXPECT_FALSE(later.AskRunningInstanceToShow());
}

} // namespace
