/*
 * Tests the hub's record files: saving the stored samples as comma-separated text and loading such
 * text back, both done on a separate record routine. Helpers fill the hub under its data lock,
 * dump the valid samples oldest first, and collect alert, single-line and datas_loaded signals in
 * a Reports object. After each saveTo or loadFrom, settle waits until record_busy clears and only
 * then processes events, so the test sees the routine's results in order. The cases cover number
 * formatting per channel, ring order, odd and hostile files, failures and their messages, dropped
 * requests while busy, hub destruction and saves racing a feeding thread.
 */
#include "datahub.h"
#include "recordformat.h"

#include <QtTest>

#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <thread>

namespace {

// Milliseconds to wait for the record routine or for a condition before giving up.
constexpr int kLong = 20000;

// The single-line message a successful save emits when reporting is asked for.
const QString kSaved = QStringLiteral("数据保存成功！");
// The single-line message expected when a save finds no channels to write.
const QString kNoData = QStringLiteral("无数据，您需要先按照协议格式发送数据！");

QString openFailed(const QString &path)
{
    // The alert for a file that cannot be opened: a fixed line, then the path.
    return QStringLiteral("文件打开失败\n") + path;
}

QString loaded(int count)
{
    // The single-line message after a load, carrying the number of samples kept.
    return QStringLiteral("已载入 ") + QString::number(count) + QStringLiteral(" 组数据");
}

// Stores `rows` samples of `channels` channels; sample r of channel c is value(r, c).
void fill(DataHub &hub, int channels, int rows, const std::function<float(int, int)> &value)
{
    QVector<float> sample(channels);
    // The lock is held around all rows, so a reader never sees a sample half written and the
    // record routine waits until the whole batch is in.
    hub.lockDatas();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < channels; ++c)
            sample[c] = value(r, c);
        hub.PutData(sample, false);
    }
    hub.unlockDatas();
}

// The valid samples, oldest first: "1,2;3,4".
QString dump(DataHub &hub)
{
    QStringList rows;
    hub.lockDatas();
    // The valid samples are the last effective_size() of size() slots, so i starts at the oldest
    // one; with 3 valid of 10 it runs from 7 to 9.
    for (int i = hub.size() - hub.effective_size(); i < hub.size(); ++i) {
        QStringList row;
        for (int c = 0; c < hub.num_lines(); ++c)
            row << QString::number(hub.data_at(c, i));
        rows << row.join(',');
    }
    hub.unlockDatas();
    return rows.join(';');
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be read gives a marker that matches no expected content, so a missing
    // file fails the comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // QVERIFY returns from this helper only, so callers continue even when the write failed.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// What the record thread reported, delivered queued to this thread as the documents
// receive it.
struct Reports : QObject
{
    // Qt picks a queued connection here because the signals come from the record thread; the slots
    // then run only when settle processes events.
    explicit Reports(DataHub &hub)
    {
        connect(&hub, &DataHub::alert, this, [this](const QString &msg) { alerts << msg; });
        connect(&hub, &DataHub::alert_single_line, this, [this](const QString &msg) { lines << msg; });
        connect(&hub, &DataHub::datas_loaded, this, [this](const QList<QString> &names) { loads << names; });
    }
    QStringList alerts;
    QStringList lines;
    QList<QStringList> loads;
};

} // namespace

class tst_Records : public QObject
{
    Q_OBJECT

private:
    // Waits for the record routine, then delivers what it posted. Events are left
    // alone until the routine is seen finished: that hand-over is what orders the
    // routine's work before the slots for ThreadSanitizer, which cannot see into Qt's
    // event queue.
    static bool settle(DataHub &hub)
    {
        QElapsedTimer clock;
        clock.start();
        // Polls for up to kLong ms without handling events; handling them earlier could deliver
        // signals before the routine's end is seen.
        while (hub.record_busy() && clock.elapsed() < kLong)
            std::this_thread::yield();
        QCoreApplication::processEvents();
        // False means the routine still ran after the wait, and the caller's QVERIFY fails.
        return !hub.record_busy();
    }

    QString path(const QString &name) const { return dir_.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(home_.isValid() && dir_.isValid());
        qputenv("HOME", home_.path().toLocal8Bit());
    }

    // The writer's own fixed notation against Qt's, including halves, values that round
    // to zero, negative zero and magnitudes beyond what it handles itself.
    void valuesAreWrittenAsQtWritesThem_data()
    {
        QTest::addColumn<int>("precision");
        // -1 and kMaxPrecision are the edge cases; 12 and 13 sit on either side of a point where
        // the writer's own digits may stop.
        for (int precision : {-1, 0, 1, 2, 3, 6, 9, 12, 13, RecordFormat::kMaxPrecision})
            QTest::addRow("precision %d", precision) << precision;
    }

    void valuesAreWrittenAsQtWritesThem()
    {
        QFETCH(int, precision);
        std::vector<float> values{0.0f,    -0.0f,  0.5f,    -0.5f,   2.5f,     -2.5f,   0.125f,
                                  -0.001f, 1e-45f, -1e-45f, 3.4e38f, -3.4e38f, 9.2e18f, 123456789.0f};
        for (int i = -3000; i <= 3000; ++i)
            values.push_back(float(i) / 1024.0f); // exact halves at many precisions
        // A fixed seed makes the same 40000 values come up on every run.
        std::mt19937 random(11);
        std::uniform_real_distribution<float> near(-1000.0f, 1000.0f);
        for (int i = 0; i < 20000; ++i) {
            const quint32 bits = random();
            float any;
            std::memcpy(&any, &bits, sizeof(any));
            // Random bit patterns cover subnormals and every exponent; a NaN or infinity pattern
            // is replaced by an ordinary value.
            values.push_back(std::isfinite(any) ? any : near(random));
            values.push_back(near(random));
        }
        for (float value : values) {
            QByteArray written = "x";
            RecordFormat::appendValue(written, value, precision);
            // The expected text is Qt's fixed notation for the same value as a double, compared
            // byte for byte after the same "x" prefix.
            const QByteArray expected = "x" + QString::number(double(value), 'f', precision).toLatin1();
            if (written != expected)
                QFAIL(qPrintable(QString("%1: %2 instead of %3")
                                     .arg(double(value), 0, 'g', 9)
                                     .arg(QString(written), QString(expected))));
        }
    }

    void saveWritesEachChannelWithItsDecimals_data()
    {
        QTest::addColumn<int>("globalDecimal");
        QTest::addColumn<QList<int>>("decimals");
        QTest::addColumn<QByteArray>("row");
        // -7 follows the global setting, 3 means two digits, 0 means Qt's default six.
        QTest::newRow("global 6") << 6 << QList<int>{-7, 3, 0} << QByteArray("1.500000,-2.25,0.125000");
        QTest::newRow("global 2") << 2 << QList<int>{-7, 3, 0} << QByteArray("1.50,-2.25,0.125000");
        QTest::newRow("halves round away from zero")
            << 6 << QList<int>{1, 3, 3} << QByteArray("2,-2.25,0.13");
        QTest::newRow("absurd decimals are capped")
            << 6 << QList<int>{INT_MAX, 2, -1} << QByteArray("1.50000000000000000000,-2.3,0.125000");
    }

    void saveWritesEachChannelWithItsDecimals()
    {
        QFETCH(int, globalDecimal);
        QFETCH(QList<int>, decimals);
        QFETCH(QByteArray, row);
        DataHub hub;
        hub.set_size(1000);
        // Only sample 0 carries the three test values; sample 1 is all zeros.
        fill(hub, 3, 2, [](int r, int c) { return r == 0 ? QList<float>{1.5f, -2.25f, 0.125f}[c] : 0.0f; });
        hub.set_global_decimal(globalDecimal);
        for (int c = 0; c < 3; ++c)
            hub.set_decimal(c, decimals[c]);
        Reports reports(hub);

        QVERIFY(hub.saveTo(path("decimals.csv"), {"a", "b", "c"}));
        QVERIFY(settle(hub));
        const QList<QByteArray> lines = readAll(path("decimals.csv")).split('\n');
        QCOMPARE(lines.value(0), QByteArray("a,b,c\r"));
        QCOMPARE(lines.value(1), row + '\r');
        // Lines end in "\r\n", so splitting on '\n' leaves '\r' on each line and an empty piece
        // after the last one.
        QCOMPARE(lines.size(), 4); // two samples and the empty rest after the last "\n"
        // The names passed to saveTo become the hub's channel names.
        QCOMPARE(hub.names(), QStringList({"a", "b", "c"}));
        QCOMPARE(reports.lines, QStringList{kSaved});
    }

    // The valid samples only, oldest first, also when the ring has wrapped.
    void saveWritesTheValidSamplesOldestFirst_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("samples");
        QTest::newRow("10 of 1000") << 1000 << 10;
        QTest::newRow("full") << 5 << 5;
        QTest::newRow("wrapped") << 5 << 7;
    }

    void saveWritesTheValidSamplesOldestFirst()
    {
        QFETCH(int, size);
        QFETCH(int, samples);
        DataHub hub;
        hub.set_size(size);
        hub.set_global_decimal(0);
        fill(hub, 2, samples, [](int r, int c) { return float(r * 10 + c); });

        QVERIFY(hub.saveTo(path("order.csv"), {"x", "y"}, false));
        QVERIFY(settle(hub));
        QByteArray expected = "x,y\r\n";
        // Only the newest `size` samples survive; with size 5 and 7 samples, rows 2 to 6 are
        // written.
        for (int r = std::max(samples - size, 0); r < samples; ++r)
            expected += QByteArray::number(r * 10) + ',' + QByteArray::number(r * 10 + 1) + "\r\n";
        QCOMPARE(readAll(path("order.csv")), expected);
    }

    void recordRoundTrips()
    {
        DataHub hub;
        hub.set_size(100);
        fill(hub, 3, 40, [](int r, int c) { return float(r) * 0.5f - float(c) * 100.0f; });
        // A comma or line break in a name would shift the names or start a sample line.
        QVERIFY(hub.saveTo(path("trip.csv"), {"温度", "a,b", "c\nd"}, false));
        QVERIFY(settle(hub));

        DataHub other;
        Reports reports(other);
        QVERIFY(other.loadFrom(path("trip.csv"), false));
        QVERIFY(settle(other));
        // A load makes the whole ring valid-sized: size() becomes max_size().
        QCOMPARE(other.size(), other.max_size());
        QCOMPARE(other.num_lines(), 3);
        QCOMPARE(other.effective_size(), 40);
        QCOMPARE(dump(other), dump(hub));
        // The comma and the line break in the saved names come back as spaces.
        const QStringList names{"温度", "a b", "c d"};
        QCOMPARE(other.names(), names);
        QCOMPARE(reports.loads, QList<QStringList>{names});
        QVERIFY(reports.alerts.isEmpty() && reports.lines.isEmpty());
    }

    void loadKeepsTheNewestMaxSizeSamples()
    {
        QByteArray text = "n\r\n";
        for (int i = 0; i < 60000; ++i)
            text += QByteArray::number(i) + "\r\n";
        writeAll(path("long.csv"), text);
        DataHub hub;
        hub.set_size(10);
        fill(hub, 2, 25, [](int r, int) { return float(r); });
        Reports reports(hub);

        QVERIFY(hub.loadFrom(path("long.csv")));
        QVERIFY(settle(hub));
        // A load replaces the earlier set_size(10) ring. Of 60000 rows only the newest 50000 are
        // kept, so the oldest kept value is 10000.
        QCOMPARE(hub.size(), 50000);
        QCOMPARE(hub.num_lines(), 1);
        QCOMPARE(hub.effective_size(), 50000);
        hub.lockDatas();
        QCOMPARE(hub.data_at(0, 0), 10000.0f);
        QCOMPARE(hub.data_at(0, 49999), 59999.0f);
        hub.unlockDatas();
        QCOMPARE(reports.lines, QStringList{loaded(50000)});
        QCOMPARE(reports.loads, QList<QStringList>{QStringList{"n"}});
    }

    void loadOddFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("loadedNames");
        QTest::addColumn<QStringList>("channelNames");
        QTest::addColumn<QString>("samples");

        QTest::newRow("empty name") << QByteArray("a,,c\r\n1,2,3\r\n") << QStringList{"a", "", "c"}
                                    << QStringList{"a", "", "c"} << "1,2,3";
        // Fields that do not parse become 0; a sign and spaces around a number are accepted, so
        // "+2, 3 " gives 2 and 3.
        QTest::newRow("fields that are not numbers")
            << QByteArray("x,y\r\n1,abc\r\n+2, 3 \r\n1e2,\r\n") << QStringList{"x", "y"}
            << QStringList{"x", "y"} << "1,0;2,3;100,0";
        // Infinities, NaNs and values beyond float range such as 1e39 all become 0.
        QTest::newRow("non-finite fields are not numbers")
            << QByteArray("x,y,z\r\nInf,1,infinity\r\nNaN,nan(12),-nan\r\n1e39,-1e39,-inf\r\n+inf,2,3\r\n")
            << QStringList{"x", "y", "z"} << QStringList{"x", "y", "z"} << "0,1,0;0,0,0;0,0,0;0,2,3";
        QTest::newRow("rows wider than the store are dropped")
            << QByteArray("x\r\n") + QByteArray("5,").repeated(DataHub::kMaxChannels) + "5\r\n1\r\n" +
                   QByteArray(1 << 16, ',') + "\r\n2\r\n"
            << QStringList{"x"} << QStringList{"x"} << "1;2";
        QTest::newRow("rows of another width are dropped")
            << QByteArray("x,y\r\n1,2\r\n7,8,9\r\n5\r\n3,4\r\n") << QStringList{"x", "y"}
            << QStringList{"x", "y"} << "1,2;3,4";
        QTest::newRow("blank lines hold no sample")
            << QByteArray("x,y\r\n1,2\r\n") + QByteArray("\r\n  \r\n").repeated(15) + "3,4\r\n"
            << QStringList{"x", "y"} << QStringList{"x", "y"} << "1,2;3,4";
        // The hub keeps only as many names as a row has values, while datas_loaded still reports
        // all four.
        QTest::newRow("more names than values")
            << QByteArray("a,b,c,d\r\n1,2\r\n") << QStringList{"a", "b", "c", "d"} << QStringList{"a", "b"}
            << "1,2";
        // Channels without a name in the header are named "I".
        QTest::newRow("fewer names than values") << QByteArray("a\r\n1,2,3\r\n") << QStringList{"a", "I", "I"}
                                                 << QStringList{"a", "I", "I"} << "1,2,3";
        QTest::newRow("bare line feeds, no final one")
            << QByteArray(" p , q \n1,2\n3,4") << QStringList{"p ", " q"} << QStringList{"p ", " q"}
            << "1,2;3,4";
        // A header with no sample row leaves no channels at all.
        QTest::newRow("header only") << QByteArray("a,b\r\n") << QStringList{"a", "b"} << QStringList{} << "";
        QTest::newRow("empty file") << QByteArray() << QStringList{} << QStringList{} << "";
        QTest::newRow("byte order mark")
            << QByteArray("\xEF\xBB\xBFu\r\n1\r\n") << QStringList{"u"} << QStringList{"u"} << "1";
        QTest::newRow("over-long line skipped")
            << QByteArray("a\r\n1\r\n") + QByteArray(RecordFormat::kMaxLineBytes + 10, '7') + "\r\n2\r\n"
            << QStringList{"a"} << QStringList{"a"} << "1;2";
    }

    void loadOddFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, loadedNames);
        QFETCH(QStringList, channelNames);
        QFETCH(QString, samples);
        writeAll(path("odd.csv"), content);
        DataHub hub;
        hub.set_size(10);
        // The hub starts with 4 channels of 10 samples, so each case also proves the load replaces
        // them.
        fill(hub, 4, 10, [](int r, int c) { return float(r + c); });
        Reports reports(hub);

        QVERIFY(hub.loadFrom(path("odd.csv")));
        QVERIFY(settle(hub));
        QCOMPARE(hub.names(), channelNames);
        QCOMPARE(dump(hub), samples);
        QCOMPARE(reports.loads, QList<QStringList>{loadedNames});
        // The message carries the count actually kept, so it is taken from the hub after loading.
        QCOMPARE(reports.lines, QStringList{loaded(hub.effective_size())});
    }

    // A row is given up at its first field too many, however long the line, so a file
    // of comma-only lines costs no buffered values.
    void parseRowStopsAtTheFieldLimit_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("fields"); // -1: no sample
        // 255 commas split into 256 empty fields, exactly the limit of 256.
        QTest::newRow("at the limit") << QByteArray(255, ',') << 256;
        QTest::newRow("one beyond") << QByteArray(256, ',') << -1;
        QTest::newRow("a megabyte of commas") << QByteArray(RecordFormat::kMaxLineBytes, ',') << -1;
    }

    void parseRowStopsAtTheFieldLimit()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, fields);
        QVector<float> values{1, 2, 3};
        // Returns true only when the row fits within the limit; on failure it leaves values empty,
        // and on success it replaces the three starting entries.
        QCOMPARE(RecordFormat::parseRow(line.constData(), line.size(), 256, values), fields >= 0);
        QCOMPARE(values.size(), std::max(fields, 0));
        // Capacity stays small because parsing stops at field 257 instead of storing a field for
        // every comma.
        QVERIFY(values.capacity() < 1024);
    }

    void binaryFileLoadsHarmlessly()
    {
        std::mt19937 random(7);
        QByteArray junk(1 << 20, '\0');
        for (char &byte : junk)
            byte = char(random());
        writeAll(path("junk.bin"), junk);
        DataHub hub;
        Reports reports(hub);
        QVERIFY(hub.loadFrom(path("junk.bin")));
        QVERIFY(settle(hub));
        // However the random bytes parse, the load finishes and reports once, within the channel
        // and size limits.
        QCOMPARE(reports.loads.size(), 1);
        QVERIFY(hub.effective_size() <= hub.max_size());
        QVERIFY(hub.num_lines() <= DataHub::kMaxChannels);
    }

    void failuresAndMessages_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("report");
        QTest::addColumn<bool>("changes");
        QTest::addColumn<QString>("alert");
        QTest::addColumn<QString>("line");

        const QString missing = dir_.filePath("no/such/folder/r.csv");
        QTest::newRow("save") << true << path("ok.csv") << true << true << "" << kSaved;
        // Without reporting, neither the alert nor the single-line message is emitted, success or
        // failure.
        QTest::newRow("save quietly") << true << path("ok.csv") << false << true << ""
                                      << "";
        QTest::newRow("save into a missing folder")
            << true << missing << true << false << openFailed(missing) << "";
        QTest::newRow("save into a missing folder quietly") << true << missing << false << false << ""
                                                            << "";
        QTest::newRow("save onto a folder")
            << true << dir_.path() << true << false << openFailed(dir_.path()) << "";
        // ok.csv holds three samples, so the message reports 3.
        QTest::newRow("load") << false << path("ok.csv") << true << true << "" << loaded(3);
        QTest::newRow("load quietly") << false << path("ok.csv") << false << true << ""
                                      << "";
        QTest::newRow("load a missing file")
            << false << missing << true << false << openFailed(missing) << "";
        QTest::newRow("load a missing file quietly") << false << missing << false << false << ""
                                                     << "";
        QTest::newRow("load a folder")
            << false << dir_.path() << true << false << openFailed(dir_.path()) << "";
    }

    // A file that cannot be opened is reported only when asked and changes nothing.
    void failuresAndMessages()
    {
        QFETCH(bool, save);
        QFETCH(QString, file);
        QFETCH(bool, report);
        QFETCH(bool, changes);
        QFETCH(QString, alert);
        QFETCH(QString, line);
        writeAll(path("ok.csv"), "p,q\r\n1,2\r\n3,4\r\n5,6\r\n");
        DataHub hub;
        hub.set_size(20);
        hub.set_global_decimal(0);
        fill(hub, 2, 5, [](int r, int c) { return float(r * 2 + c); });
        hub.set_name(0, "x");
        const QString before = dump(hub);
        Reports reports(hub);

        // Both calls return true even when the file cannot be opened; the outcome shows only in
        // the messages and in the data.
        QVERIFY(save ? hub.saveTo(file, {"x", "y"}, report) : hub.loadFrom(file, report));
        QVERIFY(settle(hub));
        QCOMPARE(reports.alerts, alert.isEmpty() ? QStringList() : QStringList{alert});
        QCOMPARE(reports.lines, line.isEmpty() ? QStringList() : QStringList{line});
        QCOMPARE(reports.loads.size(), !save && changes ? 1 : 0);
        if (save && changes)
            QCOMPARE(readAll(file), QByteArray("x,y\r\n0,1\r\n2,3\r\n4,5\r\n6,7\r\n8,9\r\n"));
        if (!changes) {
            QCOMPARE(dump(hub), before);
            QCOMPARE(hub.size(), 20);
            // A failed save still sets the names it was given; a failed load leaves the name "x"
            // and the default "I" of channel 1.
            QCOMPARE(hub.names(), save ? QStringList({"x", "y"}) : QStringList({"x", "I"}));
        }
    }

    // Saving an empty hub must not replace the last record by an empty one.
    void saveWithoutChannelsKeepsTheFile_data()
    {
        QTest::addColumn<bool>("report");
        QTest::newRow("asked") << true;
        QTest::newRow("quiet") << false;
    }

    void saveWithoutChannelsKeepsTheFile()
    {
        QFETCH(bool, report);
        writeAll(path("last.csv"), "a\r\n1\r\n");
        DataHub hub;
        Reports reports(hub);
        // With no channels the save writes nothing, so the earlier record survives untouched.
        QVERIFY(hub.saveTo(path("last.csv"), {}, report));
        QVERIFY(settle(hub));
        QCOMPARE(readAll(path("last.csv")), QByteArray("a\r\n1\r\n"));
        QCOMPARE(reports.lines, report ? QStringList{kNoData} : QStringList());
        QVERIFY(reports.alerts.isEmpty());
    }

    void requestWhileBusyIsDropped()
    {
        writeAll(path("other.csv"), "z\r\n9\r\n");
        DataHub hub;
        hub.set_size(10);
        fill(hub, 1, 3, [](int r, int) { return float(r); });
        Reports reports(hub);
        // The save waits for the lock this thread holds, so the load comes while it runs.
        hub.lockDatas();
        // The save routine starts and blocks on the lock held here, so record_busy() is true at
        // once.
        QVERIFY(hub.saveTo(path("busy.csv"), {"k"}));
        QVERIFY(hub.record_busy());
        // Returns true, but the routine is busy, so the request is dropped: no datas_loaded and no
        // change to the samples.
        QVERIFY(hub.loadFrom(path("other.csv")));
        hub.unlockDatas();
        QVERIFY(settle(hub));
        // Without set_global_decimal, values come out with six decimals.
        QCOMPARE(readAll(path("busy.csv")), QByteArray("k\r\n0.000000\r\n1.000000\r\n2.000000\r\n"));
        QCOMPARE(reports.lines, QStringList{kSaved});
        QVERIFY(reports.loads.isEmpty());
        QCOMPARE(dump(hub), QString("0;1;2"));
    }

    void destroyingTheHubFinishesTheRecord()
    {
        {
            DataHub hub;
            hub.set_size(50000);
            fill(hub, 4, 50000, [](int r, int c) { return float(r - c); });
            // The hub goes out of scope while the save of 50000 rows is still running; its
            // destructor has to let the record finish.
            QVERIFY(hub.saveTo(path("exit.csv"), {"a", "b", "c", "d"}, false));
        }
        const QList<QByteArray> lines = readAll(path("exit.csv")).split('\n');
        // A header, 50000 rows and the empty piece after the final "\n".
        QCOMPARE(lines.size(), 50002);
        // Piece 50000 is the last sample, r = 49999, so values r - c are 49999 down to 49996.
        QCOMPARE(lines.at(50000), QByteArray("49999.000000,49998.000000,49997.000000,49996.000000\r"));
    }

    // Samples keep arriving from a link's thread while records are saved and loaded.
    void recordsWhileDataArrives()
    {
        DataHub hub;
        hub.set_size(2000);
        // Room in this thread's posted-event queue before other threads post into it:
        // Qt grows the queue under a lock ThreadSanitizer cannot see.
        for (int i = 0; i < 64; ++i)
            QCoreApplication::postEvent(this, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
        Reports reports(hub);
        std::atomic<bool> stop{false};
        std::thread link([&hub, &stop] {
            // r counts up across every value, so each sample and batch holds different numbers.
            int r = 0;
            while (!stop)
                fill(hub, 3, 10, [&r](int, int c) { return float(r++ + c); });
        });
        // Waits until the feeding thread has created the three channels; saving before that would
        // find none.
        QTRY_COMPARE_WITH_TIMEOUT(hub.num_lines(), 3, kLong);
        for (int round = 0; round < 6; ++round) {
            // Reporting alternates by round, so both paths run while samples arrive.
            QVERIFY(hub.saveTo(path("live.csv"), {"a", "b", "c"}, round % 2 == 0));
            QVERIFY(settle(hub));
            QVERIFY(hub.loadFrom(path("live.csv"), round % 2 == 0));
            QVERIFY(settle(hub));
            (void)hub.names();
            (void)hub.rt_values();
        }
        stop = true;
        link.join();
        // Each of the six loads succeeded and reported once.
        QCOMPARE(reports.loads.size(), 6);
        QVERIFY(reports.alerts.isEmpty());
        const QList<QByteArray> lines = readAll(path("live.csv")).split('\n');
        QCOMPARE(lines.first(), QByteArray("a,b,c\r"));
        for (int i = 1; i + 1 < lines.size(); ++i)
            QCOMPARE(lines.at(i).count(','), 2);
    }

private:
    // Stands in for HOME during the run.
    QTemporaryDir home_;
    // Holds every record file the tests write and read.
    QTemporaryDir dir_;
};

QTEST_MAIN(tst_Records)
#include "tst_records.moc"
