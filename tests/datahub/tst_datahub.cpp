/*
 * Drives DataHub the way the program does: raw bytes enter through PutRawData, wait in a raw
 * buffer until the batch window given by set_timeout_ms closes, and are then decoded by the
 * selected engine into values for a ring store and text for a console buffer. hubWith() loads a
 * real engine, which decodes runs of rows, while perFrameHubWith() wraps the same engine in
 * "FramesOnly", which decodes one frame record at a time; storeOf() and consoleText() snapshot
 * both hubs so they can be compared. Other tests cover batch timestamps, channel-count switching,
 * resizing, raw buffer limits, image summaries, channel settings, frame rate steps and feeding
 * from a second thread while the store is read and resized.
 */
#include "datahub.h"
#include "enginedecode.h"
#include "textedithost.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <atomic>
#include <deque>
#include <memory>
#include <thread>

namespace {

// Milliseconds a QTRY_ wait allows for batched decoding or painting before failing.
constexpr int kLong = 20000;

// A hub as the program runs it, with the real engine `engine` selected.
std::unique_ptr<DataHub> hubWith(const QString &engine, int size = 1000)
{
    auto hub = std::make_unique<DataHub>();
    DataEngineLoader *loader = hub->data_engine_loader();
    loader->loadEngines();
    // An unknown name gives index -1, which selects no engine.
    loader->selectEngine(loader->name_list().indexOf(engine));
    hub->set_size(size);
    return hub;
}

void feed(DataHub &hub, const QByteArray &bytes, const QDateTime &time = QDateTime::currentDateTime())
{
    // The time is passed in so tests can find it in the console's timestamps.
    hub.PutRawData(bytes.constData(), bytes.size(), time);
}

// One "DureRidiv" sample line of `channels` values first, first + 1, ...
QByteArray sampleLine(int channels, int first = 1)
{
    // For example sampleLine(3, 1) is "1,2,3\n"; zero channels give an empty line.
    QByteArray line;
    for (int c = 0; c < channels; ++c)
        line += QByteArray::number(first + c) + (c + 1 < channels ? "," : "\n");
    return line;
}

QByteArray word(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A "VuraDadiz" image: the preamble, then `payload`.
QByteArray imageFrame(const QByteArray &payload)
{
    // Seven little-endian words and then the payload; the second word carries the payload length,
    // so the engine knows where the image ends.
    return word(0) + word(quint32(payload.size())) + word(4) + word(2) + word(27) + word(0x7F800000) +
           word(0x7F800000) + payload;
}

// A hub whose engine has no rows interface: it decodes with our engine `engine`
// through ProcessData alone, frame record by frame record.
std::unique_ptr<DataHub> perFrameHubWith(const QString &engine, int size)
{
    // The run path is switched only long enough to scan the folder holding "FramesOnly", which is
    // given the real engine's library as its file, and is then restored so later hubs load the
    // real engines.
    const QString runDir = qEnvironmentVariable("PEXO_RUN_DIR");
    DataEngineLoader::setRunPath(QStringLiteral(FRAMES_ONLY_RUN_DIR));
    auto hub = std::make_unique<DataHub>();
    DataEngineLoader *loader = hub->data_engine_loader();
    loader->loadEngines();
    loader->set_engine_file(runDir + "/plugins/dataengines/lib" + engine.toLower() + ".so");
    loader->selectEngine(loader->name_list().indexOf("FramesOnly"));
    DataEngineLoader::setRunPath(runDir);
    hub->set_size(size);
    return hub;
}

// Everything the store holds, as one comparable list: channels, effective size, head,
// the latest values and every ring slot in display order.
QList<qreal> storeOf(DataHub &hub)
{
    // The lock spans the whole snapshot, so head, latest values and ring slots are read together;
    // every slot up to size() is read, not only the filled ones.
    DataHub::Locker lock(hub);
    QList<qreal> values{qreal(hub.num_lines()), qreal(hub.effective_size()), hub.head()};
    values += hub.rt_values();
    for (int line = 0; line < hub.num_lines(); ++line) {
        for (int i = 0; i < hub.size(); ++i)
            values.append(qreal(hub.data_at(line, i)));
    }
    return values;
}

QString consoleText(DataHub &hub)
{
    // The buffer renders into the document it is attached to; it is detached again before the host
    // is destroyed on return.
    TextEditHost host;
    hub.text_buffer()->set_doc(host.doc());
    hub.text_buffer()->text();
    hub.text_buffer()->set_doc(nullptr);
    return host.document()->toPlainText();
}

QString clock(const QDateTime &time)
{
    // The format of the console's timestamps, which the tests look for between brackets.
    return time.toString(QStringLiteral("hh:mm:ss.zzz"));
}

} // namespace

class tst_DataHub : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(home_.isValid());
        qputenv("HOME", home_.path().toLocal8Bit());
        DataEngineLoader::setRunPath(qEnvironmentVariable("PEXO_RUN_DIR"));
        // The hub made here is discarded; it only proves that the real engines load from
        // PEXO_RUN_DIR.
        QVERIFY(hubWith("DureRidiv")->data_engine_loader()->currentEngine());
    }

    void framesCarryTheTimeOfTheirBatch_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<bool>("secondOwnTime");
        QTest::newRow("at once") << 0 << true;
        QTest::newRow("batched") << 100 << false;
    }

    void framesCarryTheTimeOfTheirBatch()
    {
        QFETCH(int, window);
        QFETCH(bool, secondOwnTime);
        auto hub = hubWith("DureRidiv");
        hub->set_timeout_ms(window);
        const QDateTime first = QDateTime::currentDateTime();
        const QDateTime second = first.addMSecs(40);
        // With a window of 0 each feed is decoded at once with its own time; with 100 ms the
        // second feed joins the first batch and its line shows the first feed's time.
        feed(*hub, "a:1,2\r\n", first);
        feed(*hub, "a:3,4\r\n", second);
        // The batch is still open, so nothing is stored yet.
        if (window > 0)
            QCOMPARE(hub->effective_size(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(hub->effective_size(), 2, kLong);
        QCOMPARE(hub->rt_values(), QList<qreal>({3, 4}));
        hub->lockDatas();
        // Newest sample in the last slot of the 1000-slot ring: channel 1 holds 2, then 4.
        QCOMPARE(hub->data_at(1, 998), 2.0f);
        QCOMPARE(hub->data_at(1, 999), 4.0f);
        hub->unlockDatas();

        const QString text = consoleText(*hub);
        QVERIFY2(text.contains('[' + clock(first) + "] a:1,2"), qPrintable(text));
        const QDateTime expected = secondOwnTime ? second : first;
        QVERIFY2(text.contains('[' + clock(expected) + "] a:3,4"), qPrintable(text));
        // Everything fed has been decoded, so no raw bytes are left waiting.
        QCOMPARE(hub->raw_count(), 0);
    }

    void storeFollowsAChannelCountAfterTwentyFrames_data()
    {
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("stored");

        const QList<int> five{5};
        const auto threes = [](int n) { return QVector<int>(n, 3).toList(); };
        // A frame whose width differs from the store's is dropped until 20 frames of one other
        // width come in a row; the twentieth switches the store. A frame of the store's own width
        // resets the run, as the fourth row shows.
        QTest::newRow("first frame sets the count") << QList<int>{4} << 4 << 1;
        QTest::newRow("nineteen dropped") << five + threes(19) << 5 << 1;
        QTest::newRow("twentieth switches") << five + threes(20) << 3 << 2;
        QTest::newRow("a match resets the run") << five + threes(10) + five + threes(19) << 5 << 2;
        // Garbage decoded as frames varies in width: it must not pick the store's.
        QList<int> varying;
        // Widths alternate 3, 4, 3, ..., so no width ever repeats twenty times in a row.
        for (int i = 0; i < 40; ++i)
            varying << 3 + i % 2;
        QTest::newRow("varying widths never switch") << five + varying << 5 << 1;
        // The single frame of width 4 breaks the run of threes, and 10 + 19 never reaches 20.
        QTest::newRow("another width restarts the run")
            << five + threes(10) + QList<int>{4} + threes(19) << 5 << 1;
    }

    void storeFollowsAChannelCountAfterTwentyFrames()
    {
        QFETCH(QList<int>, counts);
        QFETCH(int, channels);
        QFETCH(int, stored);
        auto hub = hubWith("DureRidiv");
        QSignalSpy lines(hub.get(), &DataHub::num_lines_changed);
        // The first frame starts at 10 and every later one at 20, so the newest slot of channel 0
        // shows which frame was stored last.
        feed(*hub, sampleLine(counts.first(), 10));
        for (int c = 0; c < counts.first(); ++c)
            hub->set_name(c, QStringLiteral("ch%1").arg(c));
        for (int i = 1; i < counts.size(); ++i)
            feed(*hub, sampleLine(counts.at(i), 20));

        QCOMPARE(hub->num_lines(), channels);
        QCOMPARE(hub->effective_size(), stored);
        // One signal for the first frame setting the count, a second one only if the count
        // switched.
        QCOMPARE(lines.count(), channels == counts.first() ? 1 : 2);
        QStringList names;
        for (int c = 0; c < channels; ++c)
            names << QStringLiteral("ch%1").arg(c);
        QCOMPARE(hub->names(), names);
        QCOMPARE(hub->rt_values().size(), channels);
        hub->lockDatas();
        QCOMPARE(hub->data_at(0, 999), stored == 2 ? 20.0f : 10.0f);
        hub->unlockDatas();
    }

    void setSizeKeepsTheNewestSamples_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("writes");
        QTest::addColumn<int>("newSize");
        QTest::newRow("grow a full ring") << 1000 << 1000 << 2000;
        QTest::newRow("grow a wrapped ring") << 1000 << 1700 << 2000;
        QTest::newRow("grow a partly filled ring") << 1000 << 300 << 1500;
        QTest::newRow("shrink, more kept than written since the wrap") << 1000 << 1300 << 800;
        QTest::newRow("shrink within what was written since the wrap") << 1000 << 1700 << 500;
        QTest::newRow("shrink a partly filled ring") << 1000 << 400 << 200;
        QTest::newRow("to nothing") << 1000 << 10 << 0;
    }

    void setSizeKeepsTheNewestSamples()
    {
        QFETCH(int, size);
        QFETCH(int, writes);
        QFETCH(int, newSize);
        auto hub = hubWith("DureRidiv", size);
        // What the display shows, oldest first.
        std::deque<float> shown(size_t(size), 0.0f);
        // The lock is held across the direct PutData calls and the reads below.
        hub->lockDatas();
        for (int i = 1; i <= writes; ++i) {
            hub->PutData({float(i), float(-i)}, false);
            shown.pop_front();
            shown.push_back(float(i));
        }
        hub->unlockDatas();
        const int effective = hub->effective_size();
        QCOMPARE(effective, qMin(writes, size));

        QSignalSpy sizes(hub.get(), &DataHub::size_changed);
        hub->set_size(newSize);
        QCOMPARE(sizes.count(), 1);
        QCOMPARE(hub->size(), newSize);
        QCOMPARE(hub->head(), 0.0);
        QCOMPARE(hub->effective_size(), qMin(effective, newSize));
        QCOMPARE(hub->num_lines(), newSize == 0 ? 0 : 2);
        // The newest newSize samples are kept and missing older ones read as 0. For "grow a
        // wrapped ring" the model holds 701..1700 and grows to 1000 zeros followed by 701..1700,
        // with effective size min(1000, 2000) = 1000.
        while (int(shown.size()) > newSize)
            shown.pop_front();
        while (int(shown.size()) < newSize)
            shown.push_front(0.0f);
        hub->lockDatas();
        for (int i = 0; i < newSize; ++i) {
            QCOMPARE(hub->data_at(0, i), shown[size_t(i)]);
            QCOMPARE(hub->data_at(1, i), -shown[size_t(i)]);
        }
        hub->unlockDatas();
        // Setting the size it already has emits no second size_changed.
        hub->set_size(newSize);
        QCOMPARE(sizes.count(), 1);
    }

    void rawBufferIsDroppedWhenTooMuchWaits_data()
    {
        QTest::addColumn<QList<int>>("chunks");
        QTest::addColumn<QList<int>>("waiting");
        // While bytes wait, raw_count grows by each chunk until waiting plus new bytes would pass
        // kRawLimit; then the waiting bytes are dropped and the new chunk alone is kept, even a
        // chunk longer than the limit, as the third row shows: 10 bytes, then the long chunk
        // alone, then 1 byte alone.
        QTest::newRow("up to the limit") << QList<int>{DataHub::kRawInitial, DataHub::kRawInitial}
                                         << QList<int>{DataHub::kRawInitial, DataHub::kRawLimit};
        QTest::newRow("one byte past it")
            << QList<int>{DataHub::kRawInitial, DataHub::kRawInitial + 1, 5}
            << QList<int>{DataHub::kRawInitial, DataHub::kRawInitial + 1, DataHub::kRawInitial + 6};
        QTest::newRow("a chunk larger than the limit")
            << QList<int>{10, DataHub::kRawLimit + 1, 1} << QList<int>{10, DataHub::kRawLimit + 1, 1};
    }

    void rawBufferIsDroppedWhenTooMuchWaits()
    {
        QFETCH(QList<int>, chunks);
        QFETCH(QList<int>, waiting);
        auto hub = hubWith("DureRidiv");
        // A batch that stays open for the whole test: nothing is decoded.
        hub->set_timeout_ms(3600000);
        for (int i = 0; i < chunks.size(); ++i) {
            feed(*hub, QByteArray(chunks.at(i), 'x'));
            QCOMPARE(hub->raw_count(), waiting.at(i));
        }
    }

    void batchLargerThanOneEngineCallIsDecodedWhole()
    {
        // More frames than an engine returns from one call, all in one batch.
        const int frames = 100000;
        auto hub = hubWith("DureRidiv", 50000);
        hub->set_timeout_ms(3600000);
        QByteArray bytes;
        for (int i = 0; i < frames; ++i)
            bytes += sampleLine(2, i);
        feed(*hub, bytes);
        // Closes the batch at once instead of waiting for the window.
        hub->ProcessRawData(QDateTime::currentDateTime());
        QCOMPARE(hub->raw_count(), 0);
        // The 50000-slot ring keeps the newest half of the 100000 frames; the last of them starts
        // with 99999.
        QCOMPARE(hub->effective_size(), 50000);
        hub->lockDatas();
        QCOMPARE(hub->data_at(0, 50000 - 1), float(frames - 1));
        hub->unlockDatas();
    }

    void laterEnginePassShowsItsOwnBytes()
    {
        // The second engine pass over one batch starts inside the raw buffer, after the
        // first pass's frames: its text comes from there, not from the buffer's start.
        // The console's view holds the last hundred lines or so, all from that pass.
        const int frames = 65536 + 300;
        const int checked = 100;
        auto hub = hubWith("DureRidiv", 50000);
        hub->set_timeout_ms(3600000);
        QByteArray bytes;
        for (int i = 0; i < frames; ++i)
            bytes += sampleLine(1, i);
        feed(*hub, bytes);
        hub->ProcessRawData(QDateTime::currentDateTime());
        QCOMPARE(hub->raw_count(), 0);
        const QStringList lines = consoleText(*hub).split('\n', Qt::SkipEmptyParts);
        QVERIFY(lines.size() >= checked);
        for (int back = 1; back <= checked; ++back) {
            // Drops the timestamp prefix, leaving the sample as fed: for back = 1 that is 65835.
            const QString shown = lines.at(lines.size() - back).section("] ", -1);
            QCOMPARE(shown, QString::number(frames - back));
        }
    }

    void bytesWithoutEngineOnlyBeat()
    {
        DataHub hub;
        QSignalSpy beats(&hub, &DataHub::heart_beat_changed);
        // With no engine selected the bytes are not kept, so raw_count and num_lines stay 0 and
        // only the heartbeat reacts.
        feed(hub, "1,2\n");
        feed(hub, "1,2\n");
        QVERIFY(hub.heart_beat());
        // Two feeds, but only one change: the heartbeat was already on for the second.
        QCOMPARE(beats.count(), 1);
        QCOMPARE(hub.raw_count(), 0);
        QCOMPARE(hub.num_lines(), 0);
        // The heartbeat goes off after one timer tick plus fps() more, with a second change
        // signal.
        hub.timer_update();
        for (int i = 0; i < hub.fps(); ++i)
            hub.timer_update();
        QVERIFY(!hub.heart_beat());
        QCOMPARE(beats.count(), 2);
    }

    void imageFramesAreSummarised_data()
    {
        QTest::addColumn<int>("payloadSize");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<QString>("summary");
        // Payloads are bytes 1, 2, 3, ... in hex; up to 15 bytes are shown whole, longer ones as
        // their first 8 and last 8 bytes, so 20 bytes show 01..08 and 0d..14.
        QTest::newRow("small payload whole") << 3 << false << "[Batch size=3 data:01 02 03]";
        QTest::newRow("fifteen bytes whole")
            << 15 << false << "[Batch size=15 data:01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f]";
        QTest::newRow("larger payload by its ends")
            << 20 << false << "[Batch size=20 begin:01 02 03 04 05 06 07 08 end:0d 0e 0f 10 11 12 13 14]";
        QTest::newRow("hidden") << 20 << true << "";
    }

    void imageFramesAreSummarised()
    {
        QFETCH(int, payloadSize);
        QFETCH(bool, hidden);
        QFETCH(QString, summary);
        auto hub = hubWith("VuraDadiz");
        hub->set_is_hide_image_text(hidden);
        QSignalSpy counts(hub.get(), &DataHub::image_count_changed);
        QByteArray payload;
        for (int i = 1; i <= payloadSize; ++i)
            payload += char(i);
        feed(*hub, imageFrame(payload));
        QCOMPARE(hub->image_count(), 1);
        QCOMPARE(counts.count(), 1);
        QCOMPARE(hub->image_tick(), 1);
        QCOMPARE(hub->raw_count(), 0);
        const QString text = consoleText(*hub);
        if (hidden)
            QVERIFY2(!text.contains("Batch"), qPrintable(text));
        else
            QVERIFY2(text.contains(summary), qPrintable(text));
    }

    void rowsAndFramesFillTheStoreAlike_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QByteArray>("stream");
        // Each value as its little-endian float bits, followed by the frame tail word.
        auto frame = [](std::initializer_list<float> values) {
            QByteArray bytes;
            for (float value : values)
                bytes += word(qFromLittleEndian<quint32>(&value));
            return bytes + word(0x7F800000);
        };
        QByteArray valid, garbage, widths, textBetween;
        for (int i = 0; i < 24; ++i) {
            valid += frame({float(i), -float(i), 0.5f});
            // Three stray bytes after frames 3, 10 and 17.
            garbage += frame({float(i), 1}) + (i % 7 == 3 ? QByteArray("\x01zz", 3) : QByteArray());
            // A text line after frames 0, 9 and 18.
            textBetween += frame({float(i)}) + (i % 9 == 0 ? QByteArray("note\n") : QByteArray());
        }
        // Short runs of another width are dropped, a long one takes the store over.
        for (int i = 0; i < 5; ++i)
            widths += frame({1, float(i)});
        for (int i = 0; i < 25; ++i)
            widths += frame({2, float(i), 3});
        for (int i = 0; i < 3; ++i)
            widths += frame({4});
        widths += frame({5, 6, 7});
        QTest::newRow("VuraDadiz valid") << "VuraDadiz" << valid;
        QTest::newRow("VuraDadiz garbage") << "VuraDadiz" << garbage;
        QTest::newRow("VuraDadiz widths") << "VuraDadiz" << widths;
        QTest::newRow("VuraDadiz text and image between")
            << "VuraDadiz" << textBetween + imageFrame("\xFF\xD8pict") + valid.left(90);
        QByteArray lines;
        for (int i = 0; i < 30; ++i)
            lines += sampleLine(i < 24 ? 2 : 3, i) + (i % 5 == 0 ? "text\r\n" : "");
        QTest::newRow("DureRidiv widths and text") << "DureRidiv" << lines;
    }

    // Runs of rows must leave the store, the console and the counts exactly as the
    // same frames one record at a time do, however the stream is cut, with the
    // frames' text shown (every other cut) or hidden.
    void rowsAndFramesFillTheStoreAlike()
    {
        QFETCH(QString, engine);
        QFETCH(QByteArray, stream);
        const QDateTime start = QDateTime::currentDateTime();
        const QList<QVector<int>> cuts = chunkings(stream.size());
        for (int cut = 0; cut < cuts.size(); ++cut) {
            const QVector<int> &chunks = cuts.at(cut);
            // Wave text is hidden on every other cut.
            const bool hideWaves = cut % 2;
            // 37 slots, so the ring wraps while the stream is fed.
            auto rows = hubWith(engine, 37);
            auto frames = perFrameHubWith(engine, 37);
            // The rows hub must decode through the rows interface and the frames hub must not, or
            // the two would not be compared across paths.
            QVERIFY(rows->data_engine_loader()->currentRowsEngine());
            QVERIFY(frames->data_engine_loader()->currentEngine());
            QVERIFY(!frames->data_engine_loader()->currentRowsEngine());
            for (DataHub *hub : {rows.get(), frames.get()}) {
                hub->set_is_hide_wave_text(hideWaves);
                hub->text_buffer()->set_if_show_time(true);
                int at = 0;
                for (int length : chunks) {
                    // Each chunk is stamped with its byte offset, so both hubs show the same times
                    // for the same bytes in the console.
                    feed(*hub, stream.mid(at, length), start.addMSecs(at));
                    at += length;
                }
            }
            const QString where = QStringLiteral("%1 chunks, first %2, text %3")
                                      .arg(chunks.size())
                                      .arg(chunks.first())
                                      .arg(hideWaves ? "hidden" : "shown");
            QVERIFY2(storeOf(*rows) == storeOf(*frames), qPrintable(where));
            QVERIFY2(consoleText(*rows) == consoleText(*frames), qPrintable(where));
            QVERIFY2(rows->raw_count() == frames->raw_count(), qPrintable(where));
            QVERIFY2(rows->image_count() == frames->image_count(), qPrintable(where));
            QVERIFY2(rows->image_tick() == frames->image_tick(), qPrintable(where));
        }
        // The store really took frames, and the last row set the latest values.
        auto whole = hubWith(engine, 37);
        // Without this the comparisons above could pass on two empty stores.
        feed(*whole, stream);
        QVERIFY(whole->effective_size() > 10);
    }

    void rowsSideBySideGoInAsOneByOne_data()
    {
        QTest::addColumn<int>("channels");
        QTest::addColumn<QVector<int>>("batches"); // rows pushed together, into 7 slots
        for (int channels : {1, 3, 4, 8, 9}) {
            QTest::addRow("%d channels, wrapping", channels) << channels << QVector<int>{3, 5, 4, 6};
            QTest::addRow("%d channels, more than the ring", channels) << channels << QVector<int>{2, 19, 1};
        }
    }

    // The store takes samples laid side by side as it takes them one at a time.
    void rowsSideBySideGoInAsOneByOne()
    {
        QFETCH(int, channels);
        QFETCH(QVector<int>, batches);
        const int size = 7;
        // Two stores of 7 slots fed the same values, one through pushRows and one row by row.
        RingStore rows, single;
        for (RingStore *store : {&rows, &single}) {
            store->setChannels(channels);
            store->resize(size);
        }
        float next = 1.0f;
        for (int batch : batches) {
            std::vector<float> values;
            // Rows are laid one after another, channels values each: row k starts at k * channels.
            for (int k = 0; k < batch * channels; ++k)
                values.push_back(next++);
            // A batch of 19 rows is more than the 7 slots hold, so the ring wraps several times in
            // one call.
            rows.pushRows(values.data(), batch);
            for (int k = 0; k < batch; ++k)
                single.push(values.data() + k * channels);
            QCOMPARE(rows.head(), single.head());
            QCOMPARE(rows.effectiveSize(), single.effectiveSize());
            QCOMPARE(rows.writes(), single.writes());
            for (int c = 0; c < channels; ++c)
                QCOMPARE(std::vector<float>(rows.ring(c), rows.ring(c) + size),
                         std::vector<float>(single.ring(c), single.ring(c) + size));
        }
    }

    void waveTextCanBeHidden()
    {
        auto hub = hubWith("DureRidiv");
        hub->set_is_hide_wave_text(true);
        // The text line stays in the console; the sample line is stored but its text is not shown.
        feed(*hub, "hello\n1,2\n");
        QCOMPARE(hub->effective_size(), 1);
        const QString text = consoleText(*hub);
        QVERIFY2(text.contains("hello") && !text.contains("1,2"), qPrintable(text));
    }

    void channelSettingsAndTheirFallbacks()
    {
        auto hub = hubWith("DureRidiv");
        hub->set_theme_color(QColor("#123456"));
        // Before any channel exists, channel 0's colour is the theme colour.
        QCOMPARE(hub->color(0), QColor("#123456"));
        feed(*hub, sampleLine(2, 10));
        feed(*hub, sampleLine(2, 20));
        for (int c = 0; c < 2; ++c) {
            QCOMPARE(hub->names().at(c), QStringLiteral("I"));
            QCOMPARE(hub->color(c), QColor("#FFFFFF"));
            QCOMPARE(hub->scale(c), 1.0);
            QCOMPARE(hub->offset(c), 0.0);
            QCOMPARE(hub->xoffset(c), 0);
            QCOMPARE(hub->decimal(c), -7);
            QVERIFY(hub->if_draws(c));
        }
        // Indexes outside the two channels fall back: the theme colour, scale 1, offset 0, xoffset
        // 0, decimal 0, not drawn.
        QCOMPARE(hub->color(-1), QColor("#123456"));
        QCOMPARE(hub->scale(-1), 1.0);
        QCOMPARE(hub->offset(99), 0.0);
        QCOMPARE(hub->xoffset(2), 0);
        QCOMPARE(hub->decimal(2), 0);
        QVERIFY(!hub->if_draws(2));

        QSignalSpy scales(hub.get(), &DataHub::scales_changed);
        // Out-of-range channels are ignored and emit nothing.
        hub->set_scale(2, 5.0);
        hub->set_scale(-1, 5.0);
        QCOMPARE(scales.count(), 0);

        hub->set_scale(0, 2.0);
        hub->set_offset(0, 1.0);
        hub->lockDatas();
        // Scale and offset apply to the stored samples when they are read: 20 * 2 + 1 = 41 and 10
        // * 2 + 1 = 21.
        QCOMPARE(hub->data_at(0, 999), 41.0f);
        QCOMPARE(hub->data_at(0, 998), 21.0f);
        hub->unlockDatas();
        hub->set_xoffset(0, 1);
        hub->lockDatas();
        // An xoffset of 1 reads one slot older, so the newest slot shows the earlier sample's 21;
        // channel 2 does not exist and reads 0.
        QCOMPARE(hub->data_at(0, 999), 21.0f);
        QCOMPARE(hub->data_at(2, 999), 0.0f);
        hub->unlockDatas();

        QSignalSpy visible(hub.get(), &DataHub::need_update_visible_count);
        QSignalSpy draws(hub.get(), &DataHub::if_draws_changed);
        hub->set_if_draws(1, false);
        QVERIFY(!hub->if_draws(1));
        QCOMPARE(visible.count(), 1);
        QCOMPARE(draws.count(), 1);

        // After close() the stored samples read 0.
        hub->close();
        hub->lockDatas();
        QCOMPARE(hub->data_at(0, 999), 0.0f);
        hub->unlockDatas();
    }

    void xoffsetWrapsAroundTheRing_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("read");
        // The offset is taken modulo the 1000-slot ring and keeps its sign: 1500 gives 500, -1500
        // gives -500, 999 stays.
        QTest::newRow("past the ring") << 1500 << 500;
        QTest::newRow("negative past the ring") << -1500 << -500;
        QTest::newRow("within") << 999 << 999;
    }

    void xoffsetWrapsAroundTheRing()
    {
        QFETCH(int, stored);
        QFETCH(int, read);
        auto hub = hubWith("DureRidiv");
        feed(*hub, sampleLine(1));
        hub->set_xoffset(0, stored);
        QCOMPARE(hub->xoffset(0), read);
    }

    void resetDecimalsFollowsTheGlobalSetting()
    {
        auto hub = hubWith("DureRidiv");
        feed(*hub, sampleLine(2));
        hub->set_decimal(0, 3);
        hub->set_global_decimal(2);
        QSignalSpy global(hub.get(), &DataHub::global_decimal_changed);
        QSignalSpy decimals(hub.get(), &DataHub::decimals_changed);
        // Resetting sets the global value to 6 and every channel to -6, emitting only
        // global_decimal_changed, once.
        hub->reset_decimals();
        QCOMPARE(hub->decimal(0), -6);
        QCOMPARE(hub->decimal(1), -6);
        QCOMPARE(hub->global_decimal(), 6);
        QCOMPARE(global.count(), 1);
        QCOMPARE(decimals.count(), 0);
    }

    void clearRemovesEveryChannel()
    {
        auto hub = hubWith("DureRidiv");
        feed(*hub, sampleLine(3));
        QSignalSpy effective(hub.get(), &DataHub::effective_size_changed);
        hub->clear();
        QCOMPARE(hub->num_lines(), 0);
        QCOMPARE(hub->effective_size(), 0);
        // Clearing emits effective_size_changed exactly once.
        QCOMPARE(effective.count(), 1);
        QVERIFY(hub->names().isEmpty());
        QVERIFY(hub->rt_values().isEmpty());
    }

    void fpsSteps_data()
    {
        QTest::addColumn<int>("fps");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("expected");
        // Steps of one between 10 and 62, clamped at both ends; from 60 a step up gives 62.
        QTest::newRow("30 up") << 30 << true << 31;
        QTest::newRow("30 down") << 30 << false << 29;
        QTest::newRow("top") << 62 << true << 62;
        QTest::newRow("bottom") << 10 << false << 10;
        QTest::newRow("60 up") << 60 << true << 62;
    }

    void fpsSteps()
    {
        QFETCH(int, fps);
        QFETCH(bool, up);
        QFETCH(int, expected);
        DataHub hub;
        hub.set_fps(fps);
        QSignalSpy changes(&hub, &DataHub::fps_changed);
        up ? hub.fps_up() : hub.fps_down();
        QCOMPARE(hub.fps(), expected);
        QCOMPARE(changes.count(), expected == fps ? 0 : 1);
        // The rate the timer reaches with whole milliseconds: for 62, 1000 / 62 = 16 ms, and 1000
        // / 16 = 62.
        QCOMPARE(hub.real_fps(), 1000 / (1000 / expected));
    }

    void paintingPacesNeedUpdate()
    {
        DataHub hub;
        QSignalSpy updates(&hub, &DataHub::need_update);
        hub.set_fps(50);
        hub.start_paint();
        // Painting at 50 fps must emit need_update repeatedly on its own.
        QTRY_VERIFY_WITH_TIMEOUT(updates.count() >= 3, kLong);
        hub.stop_paint();
        const int count = updates.count();
        // After stop_paint, update_all emits exactly one more need_update, at once.
        hub.update_all();
        QCOMPARE(updates.count(), count + 1);
    }

    void sentAndErrorTextReachTheConsole()
    {
        DataHub hub;
        QSignalSpy messages(&hub, &DataHub::text_message_updated);
        hub.PutSentData("ping");
        hub.PutErrorData("DebugDemo - Socket unconnected.");
        // One text_message_updated for each message.
        QCOMPARE(messages.count(), 2);
        const QString text = consoleText(hub);
        QVERIFY2(text.contains("ping") && text.contains("DebugDemo - Socket unconnected."), qPrintable(text));
    }

    // A link's I/O thread feeding while the documents read and resize the store.
    void intakeFromAnotherThread_data()
    {
        QTest::addColumn<int>("window");
        QTest::newRow("at once") << 0;
        QTest::newRow("batched") << 5;
    }

    void intakeFromAnotherThread()
    {
        QFETCH(int, window);
        auto hub = hubWith("DureRidiv");
        hub->set_timeout_ms(window);
        constexpr int kFrames = 3000;
        // Room in this thread's posted-event queue before the link's thread posts into
        // it: Qt grows the queue under a lock ThreadSanitizer cannot see.
        for (int i = 0; i < 64; ++i)
            QCoreApplication::postEvent(this, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
        std::atomic<bool> done{false};
        // Stands in for a link's I/O thread: 3000 three-channel lines, fed 7 at a time, the last 4
        // together.
        std::thread link([&hub, &done] {
            QByteArray chunk;
            for (int i = 0; i < kFrames; ++i) {
                chunk += sampleLine(3, i);
                if (i % 7 == 6 || i + 1 == kFrames) {
                    feed(*hub, chunk);
                    chunk.clear();
                }
            }
            done = true;
        });
        int round = 0;
        // Meanwhile this thread reads under the lock, changes scale and size, and runs events, so
        // batches are processed while the link thread still feeds.
        while (!done) {
            hub->lockDatas();
            (void)hub->data_at(0, hub->size() - 1);
            hub->unlockDatas();
            (void)hub->rt_values();
            (void)hub->names();
            hub->set_scale(0, round % 3);
            hub->set_size(round % 2 ? 1000 : 1200);
            QCoreApplication::processEvents();
            ++round;
        }
        link.join();
        // Batches still open when the thread ends are decoded before the checks.
        QTRY_COMPARE_WITH_TIMEOUT(hub->raw_count(), 0, kLong);
        QCOMPARE(hub->num_lines(), 3);
        // The last line fed was sampleLine(3, 2999).
        QCOMPARE(hub->rt_values(), QList<qreal>({kFrames - 1, kFrames, kFrames + 1}));
    }

private:
    // HOME points at this folder for the whole run.
    QTemporaryDir home_;
};

QTEST_MAIN(tst_DataHub)
#include "tst_datahub.moc"
