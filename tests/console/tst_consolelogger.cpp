/*
 * Checks two classes. ConsoleLogger starts and stops a log file of received and, optionally, sent
 * data. LogFileWriter writes raw bytes or timestamped text lines and rotates files by size.
 * ConsoleLogger accepts received and sent calls from another thread and writes the file itself, so
 * tests wait with QTRY macros or call stop() before reading; a failed write stops it and emits
 * failed. Writer tests call open, write, flush and finish directly, each in a fresh temporary
 * directory that init sets up.
 */
#include "consolelogger.h"
#include "logfilewriter.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares equal to no
// bytes.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Bytes of every value, in an order that shows a lost, doubled or moved chunk.
QByteArray pattern(int size, int seed = 0)
{
    QByteArray bytes(size, '\0');
    // Each byte is the low byte of a state mixed by three shift-and-xor steps; the seed moves the
    // starting state.
    quint32 x = 2463534242u + quint32(seed);
    for (int i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes[i] = char(x);
    }
    return bytes;
}

// Chunks of one direction each: true for sent.
using Chunks = QList<QPair<bool, QByteArray>>;

// One fixed time for every call, so text lines have a known prefix.
const QDateTime kTime(QDate(2026, 3, 4), QTime(5, 6, 7, 89));

} // namespace

class tst_ConsoleLogger : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test: replacing dir_ deletes the previous temporary directory with its
    // files, so no test sees another's log.
    void init()
    {
        dir_.reset(new QTemporaryDir);
        QVERIFY(dir_->isValid());
        path_ = dir_->filePath("log.bin");
    }

    void rawKeepsEveryByteInOrder_data()
    {
        QTest::addColumn<bool>("logSent");
        QTest::newRow("received only") << false;
        QTest::newRow("received and sent") << true;
    }

    void rawKeepsEveryByteInOrder()
    {
        QFETCH(bool, logSent);
        ConsoleLogger logger;
        logger.set_file(path_);
        logger.set_log_sent(logSent);
        QVERIFY(logger.start());
        QVERIFY(logger.running());
        QByteArray expected;
        const QByteArray stream = pattern(300000);
        for (int at = 0, k = 0; at < stream.size(); ++k) {
            // Chunk lengths run from 1 to 5000 and keep changing: k = 0 gives 1, k = 1 gives 7919
            // % 5000 + 1 = 2920, and k = 2 gives 839.
            const int len = qMin(1 + (k * 7919) % 5000, stream.size() - at);
            logger.received(stream.constData() + at, len, kTime);
            expected.append(stream.constData() + at, len);
            at += len;
            // Every tenth chunk is followed by a reply such as "tx0", which belongs in the file
            // only when sent data is logged.
            if (k % 10 == 0) {
                const QByteArray reply = "tx" + QByteArray::number(k);
                logger.sent(reply, kTime);
                if (logSent)
                    expected += reply;
            }
        }
        logger.stop();
        QVERIFY(!logger.running());
        QCOMPARE(readAll(path_), expected);
    }

    // Starting again appends: an earlier log is never overwritten.
    void startAppends()
    {
        ConsoleLogger logger;
        logger.set_file(path_);
        for (const char *part : {"first ", "second"}) {
            QVERIFY(logger.start());
            logger.received(part, int(qstrlen(part)), kTime);
            logger.stop();
        }
        QCOMPARE(readAll(path_), QByteArray("first second"));
    }

    void flushedWithoutStop()
    {
        ConsoleLogger logger;
        logger.set_file(path_);
        QVERIFY(logger.start());
        logger.received("alive", 5, kTime);
        // Nothing stops or closes the logger, so it must write the bytes out by itself within 1.5
        // s.
        QTRY_COMPARE_WITH_TIMEOUT(readAll(path_), QByteArray("alive"), 1500);
        logger.stop();
    }

    // Raw files are cut exactly at the limit; the newest bytes are in the current file,
    // older ones in name.1, name.2 ..., and nothing beyond the kept count remains.
    void rawRotatesAtLimit()
    {
        ConsoleLogger logger;
        logger.set_file(path_);
        // A limit of 1 KB means 1024 bytes per file. The 5000 bytes fill offsets 0–4095 across
        // four files and leave 904 in the current one. With two kept, .1 holds 3072–4095, .2 holds
        // 2048–3071, and 0–2047 are gone.
        logger.set_limit_kb(1);
        logger.set_keep_files(2);
        QVERIFY(logger.start());
        const QByteArray stream = pattern(5000);
        for (int at = 0; at < stream.size(); at += 333)
            logger.received(stream.constData() + at, qMin(333, stream.size() - at), kTime);
        logger.stop();
        QCOMPARE(readAll(path_), stream.mid(4096));
        QCOMPARE(readAll(LogFileWriter::rotatedName(path_, 1)), stream.mid(3072, 1024));
        QCOMPARE(readAll(LogFileWriter::rotatedName(path_, 2)), stream.mid(2048, 1024));
        QVERIFY(!QFile::exists(LogFileWriter::rotatedName(path_, 3)));
    }

    void textRotatesOnWholeLines()
    {
        LogFileSettings settings;
        settings.path = path_;
        settings.raw = false;
        // 200 bytes per file with three kept; each older file must stay within the limit and end
        // on a whole line.
        settings.limit = 200;
        settings.keep = 3;
        LogFileWriter writer(settings);
        QVERIFY(writer.open());
        for (int i = 0; i < 40; ++i)
            QVERIFY(writer.write(false, kTime, "line " + QByteArray::number(i) + "\n"));
        QVERIFY(writer.finish());
        QStringList lines;
        for (int n = 3; n >= 1; --n) {
            const QByteArray older = readAll(LogFileWriter::rotatedName(path_, n));
            QVERIFY(older.size() <= 200);
            QVERIFY(older.endsWith('\n'));
            lines += QString::fromUtf8(older).split('\n', Qt::SkipEmptyParts);
        }
        lines += QString::fromUtf8(readAll(path_)).split('\n', Qt::SkipEmptyParts);
        QVERIFY(lines.size() > 10 && lines.size() < 40);
        for (int i = 0; i < lines.size(); ++i)
            QCOMPARE(lines.at(i),
                     "[2026-03-04 05:06:07.089] RX: line " + QString::number(40 - lines.size() + i));
    }

    void textLines_data()
    {
        QTest::addColumn<QString>("encoder");
        QTest::addColumn<Chunks>("chunks");
        QTest::addColumn<QString>("expected");
        const QString rx = "[2026-03-04 05:06:07.089] RX: ";
        const QString tx = "[2026-03-04 05:06:07.089] TX: ";
        // \r\n ends a line just like \n, and a line split across chunks is written once complete.
        QTest::newRow("lines across chunks")
            << "UTF-8" << Chunks{{false, "ab"}, {false, "c\r\nde"}, {false, "f\n"}}
            << rx + "abc\n" + rx + "def\n";
        // A change of direction closes the pending received line before the TX line starts.
        QTest::newRow("direction change ends the line")
            << "UTF-8" << Chunks{{false, "temp=2"}, {true, "AT\r\n"}, {false, "1\n"}}
            << rx + "temp=2\n" + tx + "AT\n" + rx + "1\n";
        // A character's bytes are split between chunks, so the writer must hold the first part
        // until the rest arrives.
        QTest::newRow("character split across chunks")
            << "GBK" << Chunks{{false, "\xC4"}, {false, "\xE3\xBA\xC3\n"}}
            << rx + QString::fromUtf8("你好\n");
        // finish() writes a line that has no line end and adds one.
        QTest::newRow("partial line written at the end") << "UTF-8" << Chunks{{false, "> "}} << rx + "> \n";
    }

    void textLines()
    {
        QFETCH(QString, encoder);
        QFETCH(Chunks, chunks);
        QFETCH(QString, expected);
        LogFileSettings settings;
        settings.path = path_;
        settings.raw = false;
        settings.encoder = encoder;
        LogFileWriter writer(settings);
        QVERIFY(writer.open());
        for (const auto &chunk : chunks)
            QVERIFY(writer.write(chunk.first, kTime, chunk.second));
        QVERIFY(writer.finish());
        // The file is UTF-8 whatever encoder decoded the input.
        QCOMPARE(QString::fromUtf8(readAll(path_)), expected);
    }

    // A prompt without its line end still reaches the file while the device waits.
    void partialLineWrittenAfterWaiting()
    {
        LogFileSettings settings;
        settings.path = path_;
        settings.raw = false;
        LogFileWriter writer(settings);
        QVERIFY(writer.open());
        QVERIFY(writer.write(false, kTime, "login: "));
        // flush(now, wait) writes a pending partial line only after wait ms: 999 ms after the data
        // is too soon, and 1000 is enough.
        QVERIFY(writer.flush(kTime.addMSecs(999), 1000));
        QCOMPARE(readAll(path_), QByteArray());
        QVERIFY(writer.flush(kTime.addMSecs(1000), 1000));
        // The line keeps the time of its data, not the later flush time.
        QCOMPARE(readAll(path_), QByteArray("[2026-03-04 05:06:07.089] RX: login: \n"));
        QVERIFY(writer.finish());
    }

    // Producers flood while the user stops: the file is a whole prefix of what came,
    // nothing torn, nothing out of order.
    void stopMidStreamLeavesWholePrefix()
    {
        ConsoleLogger logger;
        logger.set_file(path_);
        QVERIFY(logger.start());
        // 64 MiB offered in 4096-byte chunks from another thread while the main thread calls stop.
        const QByteArray stream = pattern(64 * 1024 * 1024);
        std::atomic<int> offered{0};
        std::thread producer([&] {
            for (int at = 0; at < stream.size(); at += 4096) {
                logger.received(stream.constData() + at, 4096, kTime);
                offered = at + 4096;
            }
        });
        // Waits until over 1 MiB has been handed over, and that much must reach the file.
        QTRY_VERIFY(offered > 1024 * 1024);
        logger.stop();
        producer.join();
        const QByteArray written = readAll(path_);
        QVERIFY(written.size() >= 1024 * 1024);
        QVERIFY(written.size() <= stream.size());
        // Whatever was written must equal the start of the stream byte for byte.
        QVERIFY(written == stream.left(written.size()));
    }

    void failureStopsWithAlert_data()
    {
        QTest::addColumn<QString>("why");
        QTest::newRow("disk full") << "full";
        QTest::newRow("folder vanished") << "vanished";
    }

    void failureStopsWithAlert()
    {
        QFETCH(QString, why);
        ConsoleLogger logger;
        QSignalSpy failed(&logger, &ConsoleLogger::failed);
        QTemporaryDir dir;
        const QString folder = dir.filePath("usb");
        QVERIFY(QDir().mkpath(folder));
        // /dev/full opens but fails every write for lack of space; the other case removes the
        // folder once the first write has landed.
        logger.set_file(why == "full" ? QStringLiteral("/dev/full") : folder + "/log.bin");
        QVERIFY(logger.start());
        logger.received("before", 6, kTime);
        if (why == "vanished") {
            QTRY_COMPARE(readAll(folder + "/log.bin"), QByteArray("before"));
            QVERIFY(QDir(folder).removeRecursively());
        }
        logger.received("after", 5, kTime);
        // The failure emits failed exactly once, with a message, and leaves the logger stopped.
        QTRY_COMPARE(failed.count(), 1);
        QVERIFY(!logger.running());
        QVERIFY(!failed.at(0).at(0).toString().isEmpty());
        // Producers carry on without waiting for a writer that is gone.
        logger.received("later", 5, kTime);
        logger.stop();
    }

    void unusableFileRefusesToStart()
    {
        ConsoleLogger logger;
        QSignalSpy failed(&logger, &ConsoleLogger::failed);
        // Two attempts, first with no file set and then with a directory as the file; both refuse
        // to start and each emits failed.
        QVERIFY(!logger.start());
        logger.set_file(dir_->path());
        QVERIFY(!logger.start());
        QCOMPARE(failed.count(), 2);
        QVERIFY(!logger.running());
    }

    void missingFolderIsMade()
    {
        ConsoleLogger logger;
        // start creates the missing folders on the path.
        logger.set_file(dir_->filePath("new/folder/log.bin"));
        QVERIFY(logger.start());
        logger.received("x", 1, kTime);
        logger.stop();
        QCOMPARE(readAll(dir_->filePath("new/folder/log.bin")), QByteArray("x"));
    }

    void saveTextWritesUtf8()
    {
        ConsoleLogger logger;
        // The text is stored as its UTF-8 bytes.
        QVERIFY(logger.saveText(path_, QString::fromUtf8("温度 21\n")));
        QCOMPARE(readAll(path_), QByteArray("温度 21\n"));
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString path_;
};

QTEST_GUILESS_MAIN(tst_ConsoleLogger)
#include "tst_consolelogger.moc"
