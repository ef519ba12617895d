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
    // Held by pointer so the first instance can be destroyed partway through the test with reset.
    auto first = std::make_unique<SingleInstance>(runtime.path());
    SingleInstance second(runtime.path());

    // The first instance asks before the second does, so it is the one that takes the lock.
    EXPECT_FALSE(first->AnotherInstanceRunning());
    EXPECT_FALSE(first->AnotherInstanceRunning()); // asking again keeps the lock
    EXPECT_TRUE(second.AnotherInstanceRunning());

    first.reset();
    // Once the first instance is gone, the second one's ask finds no one else and takes the lock
    // itself.
    EXPECT_FALSE(second.AnotherInstanceRunning());
}

TEST(SingleInstanceTest, NoRuntimeFolderIsNoOtherInstance)
{
    // A runtime folder that does not exist is reported as no other instance, not as an error.
    SingleInstance instance(QStringLiteral("/nonexistent/plugwatch-runtime"));
    EXPECT_FALSE(instance.AnotherInstanceRunning());
}

TEST(SingleInstanceTest, LaterStartAsksTheRunningOneToShowItsWindow)
{
    QTemporaryDir runtime;
    SingleInstance first(runtime.path());
    ASSERT_FALSE(first.AnotherInstanceRunning());
    int shown = 0;
    // The callback runs from the event loop, not inside the later instance's ask.
    first.ServeShowRequests([&] { ++shown; });

    SingleInstance later(runtime.path());
    ASSERT_TRUE(later.AnotherInstanceRunning());
    EXPECT_TRUE(later.AskRunningInstanceToShow());
    // Pumps events for up to 200 rounds of 10 ms each, about two seconds, stopping as soon as the
    // callback has run.
    for (int i = 0; i < 200 && shown == 0; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    EXPECT_EQ(shown, 1);
}

// A crashed instance leaves its socket behind: the next one takes its place.
// Anything else at that place is not touched, and no show request is heard.
TEST(SingleInstanceTest, SocketLeftBehindIsReplacedAndAFileIsLeftAlone)
{
    // Runs the same steps twice: once with a stale socket at the socket's place and once with an
    // ordinary file there.
    for (const bool leftBySocket : {true, false}) {
        SCOPED_TRACE(leftBySocket ? "socket" : "file");
        QTemporaryDir runtime;
        const QString place = runtime.filePath(QStringLiteral("plugwatch.socket"));
        {
            SingleInstance crashed(runtime.path());
            ASSERT_FALSE(crashed.AnotherInstanceRunning());
            crashed.ServeShowRequests([] {});
            ASSERT_TRUE(QFile::exists(place));
            // Gone without removing the socket, as after a crash.
            QFile::rename(place, place + QStringLiteral(".kept"));
        }
        // Only in the socket case is the old socket moved back; in the file case a plain file
        // holding "mine" sits at that place.
        if (leftBySocket)
            QFile::rename(place + QStringLiteral(".kept"), place);
        else {
            QFile file(place);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("mine");
        }

        SingleInstance first(runtime.path());
        ASSERT_FALSE(first.AnotherInstanceRunning());
        int shown = 0;
        first.ServeShowRequests([&] { ++shown; });
        SingleInstance later(runtime.path());
        ASSERT_TRUE(later.AnotherInstanceRunning());
        // Asking reaches a server only when the first instance could take over the place, that is,
        // only in the socket case.
        EXPECT_EQ(later.AskRunningInstanceToShow(), leftBySocket);
        // A shorter wait of about half a second, since in the file case nothing is expected to
        // arrive.
        for (int i = 0; i < 50 && shown == 0; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(shown, leftBySocket ? 1 : 0);
        if (!leftBySocket) {
            QFile file(place);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            // The file keeps its content, so the new instance did not remove or overwrite it.
            EXPECT_EQ(file.readAll(), "mine");
        }
    }
}

TEST(SingleInstanceTest, NobodyToAskWhenNoInstanceServes)
{
    QTemporaryDir runtime;
    SingleInstance later(runtime.path());
    // Without any instance calling ServeShowRequests, asking returns false.
    EXPECT_FALSE(later.AskRunningInstanceToShow());
}

} // namespace
