/*
 * Tests the shared link machinery through TestLink, whose ticks, writes and thread state can be
 * inspected, together with CommonThread, a DataHub and its OutBuffer. Cases cover repeated
 * open/close and reopen-while-closing, deleting a running link, ticks with and without a hub,
 * echoing queued bytes, repeated commands, and chunked file sending with progress and
 * cancellation. Helpers build file content that can be reproduced, join recorded writes, read the
 * hub's text buffer through a TextEditHost document, and log progress from whichever thread emits
 * it. initTestCase points HOME at a temporary directory before any link exists.
 */
#include "commonthread.h"
#include "datahub.h"
#include "testlink.h"
#include "textedithost.h"

#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <memory>
#include <mutex>

namespace {

// Upper bound in ms for each timed wait.
constexpr int kLong = 20000;

// Bytes repeat 0..250. Since 4096 % 251 = 80, successive 4096-byte chunks start at different
// values, so a shifted or reordered chunk fails the comparison.
QByteArray fileContent(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i % 251);
    return bytes;
}

// Concatenates recorded writes in order so they can be compared with the whole file.
QByteArray joined(const QList<TestLink::Write> &writes)
{
    QByteArray all;
    for (const TestLink::Write &write : writes)
        all += write.bytes;
    return all;
}

// Attaches the host's document to the text buffer, calls text() for its effect on that document
// and ignores the result, then reads the document back as plain text.
QString consoleText(DataHub &hub, TextEditHost &host)
{
    hub.text_buffer()->set_doc(host.doc());
    hub.text_buffer()->text();
    return host.document()->toPlainText();
}

// Progress values as the file thread publishes them, whichever thread that is.
class ProgressLog
{
public:
    // DirectConnection runs the lambda on the emitting thread right away, so each value is the
    // progress at that signal. The mutex lets values() copy the list while another thread appends.
    explicit ProgressLog(OutBuffer *out)
    {
        connection_ = QObject::connect(
            out, &OutBuffer::sending_progress_changed, out,
            [this, out] {
                std::lock_guard<std::mutex> lock(mutex_);
                values_.append(out->sending_progress());
            },
            Qt::DirectConnection);
    }
    // Disconnecting first keeps a later emission from reaching a destroyed log.
    ~ProgressLog() { QObject::disconnect(connection_); }

    QList<int> values() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return values_;
    }

private:
    QMetaObject::Connection connection_;
    mutable std::mutex mutex_;
    QList<int> values_;
};

// Shared between the routine's thread and the test thread, hence atomic.
std::atomic<int> routineSaw{0};
std::atomic<bool> routineRelease{false};

// Records the int it was handed, then sleeps in 1 ms steps until released, so the test controls
// how long the thread stays busy.
void holdingRoutine(void *obj)
{
    routineSaw = *static_cast<int *>(obj);
    while (!routineRelease)
        QThread::msleep(1);
}

} // namespace

class tst_DebugWayInterface : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(home_.isValid());
        // Set before any link runs, so paths under HOME point into the temporary directory.
        qputenv("HOME", home_.path().toLocal8Bit());
        QVERIFY(files_.isValid());
    }

    void commonThreadRunsOneRoutineAtATime()
    {
        CommonThread thread;
        // No routine is set yet, so start is refused.
        QVERIFY(!thread.start_routine());

        int first = 1;
        int second = 2;
        routineRelease = false;
        thread.set_thread_routine(&holdingRoutine);
        thread.set_obj(&first);
        QVERIFY(thread.start_routine());
        // A second start while the routine is still running is refused.
        QVERIFY(!thread.start_routine());
        // Changing obj while the routine runs must not reach it: it already read 1.
        thread.set_obj(&second);
        QTRY_COMPARE(routineSaw.load(), 1);
        QVERIFY(thread.isRunning());
        routineRelease = true;
        QVERIFY(thread.wait(kLong));

        // After the thread finished, a new start is accepted and the routine sees the new object,
        // 2.
        thread.set_obj(&second);
        QVERIFY(thread.start_routine());
        QVERIFY(thread.wait(kLong));
        QCOMPARE(routineSaw.load(), 2);
    }

    void opensAndClosesRepeatedly()
    {
        TestLink link;
        for (int i = 0; i < 10; ++i) {
            link.open();
            QTRY_VERIFY_WITH_TIMEOUT(link.connected(), kLong);
            link.close();
            QTRY_VERIFY_WITH_TIMEOUT(!link.ioThreadRunning(), kLong);
            QVERIFY(!link.connected());
        }
        // Each of the 10 cycles ran exactly one initialisation and one deinitialisation, and the
        // tick interval reads 0 once closed.
        QCOMPARE(link.initialisations(), 10);
        QCOMPARE(link.deinitialisations(), 10);
        QVERIFY(link.objectsOnIoThread());
        QCOMPARE(link.tickInterval(), 0);
    }

    void reopenedWhileClosingStaysOpen()
    {
        TestLink link;
        for (int i = 0; i < 10; ++i) {
            link.open();
            QTRY_VERIFY_WITH_TIMEOUT(link.connected(), kLong);
            link.close();
            // Reopens right after close, before the I/O thread has stopped. ticks > ticks + 1
            // needs at least two new ticks, which proves the link kept running.
            link.open();
            const int ticks = link.ticks();
            QTRY_VERIFY_WITH_TIMEOUT(link.ticks() > ticks + 1, kLong);
            QVERIFY(link.connected());
            QVERIFY(link.ioThreadRunning());
            link.close();
            QTRY_VERIFY_WITH_TIMEOUT(!link.ioThreadRunning(), kLong);
        }
        // Every opening ran its own initialisation, also the ones right after a close.
        QCOMPARE(link.initialisations(), 20);
        // Every initialisation was matched by a deinitialisation.
        QCOMPARE(link.initialisations(), link.deinitialisations());
        QVERIFY(link.objectsOnIoThread());
    }

    void destroyingARunningLinkStopsItsThreads()
    {
        DataHub hub;
        // 1 MiB, so sending can still be under way when the link is deleted.
        const QString path = writeFile("large", 1 << 20);
        QVERIFY(hub.out_buffer()->appendFile(path));

        auto *link = new TestLink;
        std::atomic<int> changes{0};
        connect(
            link, &TestLink::connected_changed, link, [&changes] { ++changes; }, Qt::DirectConnection);
        link->set_datahub(&hub);
        link->open();
        QTRY_VERIFY_WITH_TIMEOUT(link->fileThreadRunning(), kLong);
        delete link;
        // Two changes: one on open and one from the destructor.
        QCOMPARE(changes.load(), 2);
        // The file thread stopped as if cancelled.
        QCOMPARE(hub.out_buffer()->sending_progress(), 50);
        QVERIFY(hub.out_buffer()->is_sending_file());

        // The next link's tick ends the abandoned send instead of restarting it.
        TestLink next;
        next.set_datahub(&hub);
        next.open();
        QTRY_VERIFY_WITH_TIMEOUT(!hub.out_buffer()->is_sending_file(), kLong);
        QVERIFY(!next.fileThreadRunning());
        // The cancelled send's progress value is kept; the takeover doesn't change it.
        QCOMPARE(hub.out_buffer()->sending_progress(), 50);
    }

    void tickDoesNothingWithoutHub()
    {
        // The link is never given this hub, so ticks run without writing, and all 6 bytes of
        // "queued" stay pending.
        DataHub hub;
        hub.out_buffer()->appendData("queued");
        TestLink link;
        link.open();
        QTRY_VERIFY_WITH_TIMEOUT(link.ticks() >= 3, kLong);
        QVERIFY(link.writes().isEmpty());
        QCOMPARE(hub.out_buffer()->pending_size(), 6);
    }

    void writesQueuedBytesOnTheTickAndEchoesThem()
    {
        DataHub hub;
        std::atomic<int> echoes{0};
        // Counts text updates at once on the emitting thread.
        connect(
            &hub, &DataHub::text_message_updated, &hub, [&echoes] { ++echoes; }, Qt::DirectConnection);
        TestLink link;
        link.set_datahub(&hub);
        link.open();
        QTRY_VERIFY_WITH_TIMEOUT(link.connected(), kLong);
        hub.out_buffer()->appendData("hello");
        QTRY_COMPARE_WITH_TIMEOUT(link.writes().size(), 1, kLong);
        QCOMPARE(link.writes().at(0).bytes, QByteArray("hello"));
        // 50 ms is the normal pace between writes, and heart_beat shows the tick reached the hub.
        QCOMPARE(link.writes().at(0).interval_ms, 50);
        QVERIFY(hub.heart_beat());
        // Exactly one echo for the written bytes.
        QTRY_COMPARE(echoes.load(), 1);
        TextEditHost host;
        QVERIFY(consoleText(hub, host).contains("hello"));
    }

    void repeatsCommandsThenRestoresTheNormalPace()
    {
        DataHub hub;
        OutBuffer *out = hub.out_buffer();
        TestLink link;
        link.set_datahub(&hub);
        link.open();
        QTRY_VERIFY_WITH_TIMEOUT(link.connected(), kLong);
        // Hex 41 42 is written as the bytes AB, 3 times at 20 ms each, after which repeating ends.
        out->appendRepeatCmd(QJsonObject{{"cmd_hex", "41 42"}, {"loop_count", 3}, {"loop_ms", 20}}, {0});
        QTRY_VERIFY_WITH_TIMEOUT(!out->repeating(), kLong);
        const QList<TestLink::Write> writes = link.writes();
        QCOMPARE(writes.size(), 3);
        for (const TestLink::Write &write : writes) {
            QCOMPARE(write.bytes, QByteArray("AB"));
            QCOMPARE(write.interval_ms, 20);
        }
        // Once repeating ends, the position and index are cleared, the tick returns to 50 ms and
        // no further write happens.
        QVERIFY(out->current_cmd_position().isEmpty());
        QCOMPARE(out->repeating_command_index(), -1);
        QTRY_COMPARE_WITH_TIMEOUT(link.tickInterval(), 50, kLong);
        QCOMPARE(link.writes().size(), 3);
    }

    void sendsAFile_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("cancelAt");
        QTest::addColumn<QList<int>>("chunks");
        QTest::addColumn<QList<int>>("progress");
        QTest::addColumn<QString>("summary");

        // 4096-byte chunks, 10000 = 4096 + 4096 + 1808. Progress runs 40 (4096/10000 = 40.96,
        // truncated), then 81 (8192/10000), then 100.
        QTest::newRow("10000 bytes") << 10000 << -1 << QList<int>{4096, 4096, 1808}
                                     << QList<int>{0, 40, 81, 100} << "10000/10000 bytes, 100%]";
        // An empty file writes nothing; progress goes 0 then 50.
        QTest::newRow("empty") << 0 << -1 << QList<int>{} << QList<int>{0, 50} << "0/0 bytes, 0%]";
        // Whether the tick took the first chunk before the cancel is a matter of
        // timing; the summary counts it either way.
        QTest::newRow("cancelled after the first chunk")
            << 10000 << 4096 << QList<int>{} << QList<int>{0, 40, 50} << "4096/10000 bytes, 40%]";
    }

    void sendsAFile()
    {
        QFETCH(int, size);
        QFETCH(int, cancelAt);
        QFETCH(QList<int>, chunks);
        QFETCH(QList<int>, progress);
        QFETCH(QString, summary);

        DataHub hub;
        OutBuffer *out = hub.out_buffer();
        std::atomic<int> echoes{0};
        connect(
            &hub, &DataHub::text_message_updated, &hub, [&echoes] { ++echoes; }, Qt::DirectConnection);
        // Cancels on the emitting thread as soon as at least cancelAt bytes count as sent, so the
        // cancel falls at a chunk boundary.
        if (cancelAt >= 0) {
            connect(
                out, &OutBuffer::file_sent_size_changed, out,
                [out, cancelAt] {
                    if (out->file_sent_size() >= cancelAt)
                        out->set_is_sending_file(false);
                },
                Qt::DirectConnection);
        }
        TestLink link;
        link.set_datahub(&hub);
        link.open();
        QTRY_VERIFY_WITH_TIMEOUT(link.connected(), kLong);

        const QByteArray content = fileContent(size);
        // The log is attached before appendFile so the opening 0 is recorded.
        ProgressLog log(out);
        QVERIFY(out->appendFile(writeFile(QTest::currentDataTag(), size)));
        // Sending is over once the flag is clear, the file thread has stopped and progress has
        // moved off 0.
        QTRY_VERIFY_WITH_TIMEOUT(
            !out->is_sending_file() && !link.fileThreadRunning() && out->sending_progress() != 0, kLong);
        // After a file, the tick goes back to the 50 ms pace.
        QTRY_COMPARE_WITH_TIMEOUT(link.tickInterval(), 50, kLong);

        const QList<TestLink::Write> writes = link.writes();
        if (cancelAt < 0) {
            QList<int> sizes;
            for (const TestLink::Write &write : writes)
                sizes.append(write.bytes.size());
            QCOMPARE(sizes, chunks);
            // File chunks are written at 10 ms intervals.
            for (const TestLink::Write &write : writes)
                QCOMPARE(write.interval_ms, 10);
            QCOMPARE(joined(writes), content);
        } else {
            const QByteArray written = joined(writes);
            // Either nothing was written or exactly the first 4096 bytes, whichever way the timing
            // fell.
            QVERIFY(written.isEmpty() || written == content.left(cancelAt));
        }
        QCOMPARE(log.values(), progress);
        // file_size resets to 0 while file_sent_size keeps the full count. File bytes are not
        // echoed as text messages.
        QCOMPARE(out->file_size(), 0);
        QCOMPARE(out->file_sent_size(), size);
        QCOMPARE(echoes.load(), 0);
        TextEditHost host;
        QVERIFY(host.isValid());
        // The console ends the send with a summary line; for the cancelled row it reads 4096/10000
        // bytes, 40%.
        QVERIFY2(consoleText(hub, host).contains(QStringLiteral("[已发送文件: ") + summary),
                 qPrintable(consoleText(hub, host)));
    }

private:
    // Writes fileContent(size) under files_ and returns the path. It returns an empty string if
    // the file can't be opened or written in full.
    QString writeFile(const QString &name, int size)
    {
        const QString path = files_.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(fileContent(size)) != size)
            return QString();
        return path;
    }

    // Becomes HOME for the whole test run.
    QTemporaryDir home_;
    // Holds the files that the file-sending tests read.
    QTemporaryDir files_;
};

QTEST_MAIN(tst_DebugWayInterface)
#include "tst_debugwayinterface.moc"
