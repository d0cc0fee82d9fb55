/*
 * Drives the demo link against a real data hub and the engine plug-ins found under the run tree
 * named by PEXO_RUN_DIR, and checks what reaches the hub. init() gives each test a new hub sized
 * to 50000 samples, a new link attached to it and a new temporary folder. cleanup() destroys the
 * link before the hub it was given. A test selects an engine on the hub's loader through select()
 * and passes the same name to the link with set_protocal before open(). It then polls the hub with
 * QTRY macros until enough samples or image ticks have arrived. The helpers write files, encode
 * one-colour JPEGs and copy the oldest stored samples under the hub's lock.
 */
#include "dataengineloader.h"
#include "datahub.h"
#include "debugdemo.h"
#include "demoframes.h"
#include "textedithost.h"

#include <QElapsedTimer>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

using Sample = QVector<float>;

// Succeeds only when the file opens and the write reports every byte; a short write counts as
// failure, while empty content on an opened file returns true, which the zero-byte picture case
// relies on.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Encodes a side-by-side square of a single colour as JPEG bytes in memory, so the picture test
// can compare the hub's latest image with each source file byte for byte.
QByteArray jpeg(const QColor &colour, int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// The oldest `count` samples in the store, channel 0 first.
QVector<Sample> oldestSamples(DataHub &hub, int count)
{
    QVector<Sample> samples;
    // The lock is held for the whole copy so no sample arrives and shifts the indices midway; the
    // single return path unlocks first.
    hub.lockDatas();
    // Only the last effective_size() of the size() slots hold samples, so the oldest sits at
    // size() - effective_size(); e.g. size 50000 with 120 stored gives first = 49880.
    const int first = hub.size() - hub.effective_size();
    // Stops when the stored samples run out, so the result may hold fewer than count samples.
    for (int i = 0; i < count && first + i < hub.size(); ++i) {
        Sample sample;
        for (int line = 0; line < hub.num_lines(); ++line)
            sample.append(hub.data_at(line, first + i));
        samples.append(sample);
    }
    hub.unlockDatas();
    return samples;
}

} // namespace

// The demo link against a real data hub and our real engine plug-ins from the run tree.
class tst_DebugDemo : public QObject
{
    Q_OBJECT

private slots:
    // Points HOME at a temporary folder, so anything the program keeps under HOME lands there. It
    // then requires PEXO_RUN_DIR to contain plugins/dataengines and hands that path to the loader
    // before any test loads engines.
    void initTestCase()
    {
        QVERIFY(home_.isValid());
        qputenv("HOME", home_.path().toLocal8Bit());
        const QString runDir = qEnvironmentVariable("PEXO_RUN_DIR");
        QVERIFY(QFileInfo(runDir + "/plugins/dataengines").isDir());
        DataEngineLoader::setRunPath(runDir);
    }

    // A new hub and link for every test, so samples, image ticks and console text never carry over
    // from one test to the next.
    void init()
    {
        hub_.reset(new DataHub);
        hub_->set_size(50000);
        link_.reset(new DebugDemo);
        link_->set_datahub(hub_.get());
        folder_.reset(new QTemporaryDir);
        QVERIFY(folder_->isValid());
    }

    // The link goes first, while the hub it points at still exists; folder_ is only replaced by
    // the next init().
    void cleanup()
    {
        link_.reset();
        hub_.reset();
    }

    // The names and starting values the link panel works with.
    void propertiesAndDefaults_data()
    {
        // Each row gives a property, the value a new link reports and a value to write back; an
        // invalid value in other marks a property that is only read, as connected is.
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QVariant>("initial");
        QTest::addColumn<QVariant>("other");
        QTest::newRow("timeout") << QByteArray("timeout") << QVariant(5) << QVariant(20);
        QTest::newRow("protocal") << QByteArray("protocal") << QVariant("DureRidiv") << QVariant("VuraDadiz");
        QTest::newRow("send_picture") << QByteArray("send_picture") << QVariant(false) << QVariant(true);
        QTest::newRow("picture_dir") << QByteArray("picture_dir") << QVariant("") << QVariant("/tmp");
        QTest::newRow("picture_timeout") << QByteArray("picture_timeout") << QVariant(33) << QVariant(100);
        QTest::newRow("send_csv_list") << QByteArray("send_csv_list") << QVariant(false) << QVariant(true);
        QTest::newRow("csv_dir") << QByteArray("csv_dir") << QVariant("") << QVariant("/tmp");
        QTest::newRow("csv_timeout") << QByteArray("csv_timeout") << QVariant(33) << QVariant(100);
        QTest::newRow("connected") << QByteArray("connected") << QVariant(false) << QVariant();
    }

    // Uses a link with no hub, so only the property system is exercised: setProperty must return
    // true and the written value must read back unchanged.
    void propertiesAndDefaults()
    {
        QFETCH(QByteArray, name);
        QFETCH(QVariant, initial);
        QFETCH(QVariant, other);
        DebugDemo link;
        QCOMPARE(link.property(name), initial);
        if (other.isValid()) {
            QVERIFY(link.setProperty(name, other));
            QCOMPARE(link.property(name), other);
        }
    }

    void waveformsFollowTheDemoTime_data()
    {
        // The text engine gets a looser tolerance, 1.5e-6 against 1e-6, because its values carry
        // six decimals.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<double>("tolerance");
        QTest::newRow("binary") << "VuraDadiz" << 1e-6;
        QTest::newRow("text, six decimals") << "DureRidiv" << 1.5e-6;
    }

    // Sample k of a fresh opening must carry the time t = 0.005·(k+1), so the first sample is one
    // 5 ms period in. Example, k = 99: t = 0.5, so channel 1 should read sin(π)+sin(π/2) = 1,
    // channel 2 sin(π/8) ≈ 0.383, channel 3 sin(2π) = 0 and channel 4 sin(π/2) = 1.
    void waveformsFollowTheDemoTime()
    {
        QFETCH(QString, engine);
        QFETCH(double, tolerance);
        QVERIFY(select(engine));
        link_->set_protocal(engine);

        // Opened twice: every opening starts the demo time at 0 again.
        for (int opening = 0; opening < 2; ++opening) {
            QElapsedTimer clock;
            clock.start();
            link_->open();
            QVERIFY(link_->connected());
            // The loop below compares exactly these 100 oldest samples.
            QTRY_VERIFY_WITH_TIMEOUT(hub_->effective_size() >= 100, 30000);

            hub_->lockDatas();
            // Read under the lock. For example, 600 ms after open() at most 600/5 + 2 = 122
            // samples may be stored.
            const int stored = hub_->effective_size();
            hub_->unlockDatas();
            // One sample per 5 ms period at most; no lower bound on a busy machine.
            QVERIFY2(stored <= clock.elapsed() / 5 + 2, qPrintable(QString::number(stored)));

            QCOMPARE(hub_->num_lines(), 5);
            const QVector<Sample> samples = oldestSamples(*hub_, 100);
            for (int k = 0; k < samples.size(); ++k) {
                const Sample &s = samples[k];
                const double t = 0.005 * (k + 1);
                const double expected[] = {std::sin(2 * M_PI * t) + std::sin(M_PI * t),
                                           std::sin(M_PI * t / 4), std::sin(4 * M_PI * t),
                                           std::sin(M_PI * t)};
                // Channel 0 is held only to the range -1.7 to 1.699, not to a formula of t.
                QVERIFY2(s[0] >= -1.7f && s[0] <= 1.699f, qPrintable(QString::number(s[0])));
                for (int c = 1; c < 5; ++c) {
                    QVERIFY2(std::abs(s[c] - expected[c - 1]) <= tolerance,
                             qPrintable(QString("sample %1 channel %2: %3").arg(k).arg(c).arg(s[c])));
                }
            }

            link_->close();
            QVERIFY(!link_->connected());
            // connected must be false as soon as close() returns, but the IO thread may take up to
            // 10 s to end.
            QTRY_VERIFY_WITH_TIMEOUT(!link_->ioThreadRunning(), 10000);
            // Emptying the hub makes the second pass read the new opening's own oldest samples, so
            // it shows the time restarting at 0.
            hub_->clear();
        }
    }

    void csvFilesInNaturalOrder_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::newRow("binary") << "VuraDadiz";
        QTest::newRow("text") << "DureRidiv";
    }

    // Three files, so that the order shows even in a cycle; the header line is text
    // to one engine and skipped by the other, a sample to neither.
    void csvFilesInNaturalOrder()
    {
        QFETCH(QString, engine);
        // Each file's first value tags its rows. Text order would be 1, 10, 2, but numeric order
        // 1, 2, 10 gives the cycle 1, 2, 2, 10, since 2.csv holds two data rows. 10.csv ends
        // without a newline and its row must still count; 2.csv uses CRLF.
        QVERIFY(writeFile(folder_->filePath("10.csv"), "10,10.5,-10"));
        QVERIFY(writeFile(folder_->filePath("2.csv"), "ch0,ch1,ch2\r\n2,2.5,-2\r\n2,2.5,-2\r\n"));
        QVERIFY(writeFile(folder_->filePath("1.csv"), "1,1.5,-1\n"));
        // Outside the *.csv pattern; a 9 in the samples would break the cycle.
        QVERIFY(writeFile(folder_->filePath("notes.txt"), "9,9,9\n"));
        QVERIFY(select(engine));
        link_->set_protocal(engine);
        link_->set_send_csv_list(true);
        link_->set_csv_dir(folder_->path());
        link_->set_csv_timeout(2);
        link_->open();

        // Twelve samples are three passes over the four data rows. For example, sample 5 takes
        // cycle[5 % 4] = 2 and must equal {2, 2.5, -2}.
        QTRY_VERIFY_WITH_TIMEOUT(hub_->effective_size() >= 12, 30000);
        // Three columns per row give three lines; the header adds none.
        QCOMPARE(hub_->num_lines(), 3);
        const QVector<Sample> samples = oldestSamples(*hub_, 12);
        const float cycle[] = {1, 2, 2, 10};
        for (int k = 0; k < samples.size(); ++k) {
            const float v = cycle[k % 4];
            QCOMPARE(samples[k], (Sample{v, v + 0.5f, -v}));
        }
    }

    void picturesReachTheImageChannel_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::newRow("binary") << "VuraDadiz";
        QTest::newRow("text") << "DureRidiv";
    }

    // An 8-pixel red and a 16-pixel blue picture are played in turn while the normal samples keep
    // flowing.
    void picturesReachTheImageChannel()
    {
        QFETCH(QString, engine);
        const QByteArray red = jpeg(Qt::red, 8), blue = jpeg(Qt::blue, 16);
        QVERIFY(writeFile(folder_->filePath("2.jpg"), red));
        QVERIFY(writeFile(folder_->filePath("10.jpg"), blue));
        QVERIFY(select(engine));
        link_->set_protocal(engine);
        link_->set_send_picture(true);
        link_->set_picture_dir(folder_->path());
        link_->set_picture_timeout(10);
        link_->open();

        // Three ticks from two files means at least one file was sent again, while the hub still
        // keeps a single image slot.
        QTRY_VERIFY_WITH_TIMEOUT(hub_->image_tick() >= 3 && hub_->effective_size() >= 20, 30000);
        QCOMPARE(hub_->image_count(), 1);
        // The pictures travel between the samples without disturbing them.
        QCOMPARE(hub_->num_lines(), 5);
        hub_->lockDatas();
        // Copies size bytes out of the current engine's first image while the lock is held, so the
        // copy and format come from the same picture.
        const EngineImage *image = hub_->data_engine_loader()->currentEngine()->images.at(0);
        const QByteArray latest(reinterpret_cast<const char *>(image->data.constData()), image->size);
        const int format = image->format;
        hub_->unlockDatas();
        // Must match one source file byte for byte, whichever was sent last.
        QVERIFY(latest == red || latest == blue);
        // Both engines must record format 27 for these JPEG pictures.
        QCOMPARE(format, 27);
    }

    void emptyFoldersSendNothing_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("csvFiles");
        QTest::addColumn<QStringList>("pictures");
        // For each engine: no CSV files beside one picture, no pictures beside one CSV file, and a
        // good picture beside a zero-byte 0.jpg.
        for (const QString &engine : {QStringLiteral("VuraDadiz"), QStringLiteral("DureRidiv")}) {
            QTest::addRow("%s, no CSV files", qPrintable(engine))
                << engine << QStringList() << QStringList{"1.jpg"};
            QTest::addRow("%s, no pictures", qPrintable(engine))
                << engine << QStringList{"1.csv"} << QStringList();
            QTest::addRow("%s, empty picture file", qPrintable(engine))
                << engine << QStringList() << QStringList{"1.jpg", "0.jpg"};
        }
    }

    // Absence shows against what the other folder sends meanwhile at the same pace.
    void emptyFoldersSendNothing()
    {
        QFETCH(QString, engine);
        QFETCH(QStringList, csvFiles);
        QFETCH(QStringList, pictures);
        // Separate folders, not folder_, so a case with an empty list really has an empty folder.
        QTemporaryDir csvDir, pictureDir;
        for (const QString &name : csvFiles)
            QVERIFY(writeFile(csvDir.filePath(name), "1,2,3\n"));
        for (const QString &name : pictures)
            QVERIFY(
                writeFile(pictureDir.filePath(name), name == "0.jpg" ? QByteArray() : jpeg(Qt::green, 8)));
        QVERIFY(select(engine));
        link_->set_protocal(engine);
        link_->set_send_csv_list(true);
        link_->set_csv_dir(csvDir.path());
        link_->set_csv_timeout(10);
        link_->set_send_picture(true);
        link_->set_picture_dir(pictureDir.path());
        link_->set_picture_timeout(10);
        QSignalSpy messages(hub_.get(), &DataHub::text_message_updated);
        link_->open();

        // Without CSV files, at least five pictures must arrive while the hub gains neither lines
        // nor samples; with pictures absent, at least five samples must arrive while no image is
        // ever counted or ticked.
        if (csvFiles.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(hub_->image_tick() >= 5, 30000);
            QCOMPARE(hub_->num_lines(), 0);
            QCOMPARE(hub_->effective_size(), 0);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(hub_->effective_size() >= 5, 30000);
            QCOMPARE(hub_->image_count(), 0);
            QCOMPARE(hub_->image_tick(), 0);
        }
        // No case may raise a text message, the zero-byte picture included.
        QCOMPARE(messages.count(), 0);
    }

    void shippedSamplesPlay_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::newRow("binary") << "VuraDadiz";
        QTest::newRow("text") << "DureRidiv";
    }

    // The sample folders the build lays out beside the program.
    void shippedSamplesPlay()
    {
        QFETCH(QString, engine);
        const QString demoDir = qEnvironmentVariable("PEXO_RUN_DIR") + "/demo";
        // QList::value(0) gives an empty string on an empty list, so this also fails when the
        // folder holds no CSV file at all.
        QCOMPARE(DemoFrames::listFiles(demoDir + "/csv", "*.csv").value(0), "1.csv");
        QVERIFY(!DemoFrames::listFiles(demoDir + "/pictures", "*.jpg").isEmpty());
        QVERIFY(select(engine));
        link_->set_protocal(engine);
        link_->set_send_csv_list(true);
        link_->set_csv_dir(demoDir + "/csv");
        link_->set_send_picture(true);
        link_->set_picture_dir(demoDir + "/pictures");
        // csv_timeout and picture_timeout stay at their defaults of 33 here.
        link_->open();

        // 1000 samples and two image ticks show both folders playing together; the shipped rows
        // give four lines.
        QTRY_VERIFY_WITH_TIMEOUT(hub_->effective_size() >= 1000 && hub_->image_tick() >= 2, 30000);
        QCOMPARE(hub_->num_lines(), 4);
        QCOMPARE(hub_->image_count(), 1);
    }

    // Once close() has returned the demo is stopped: an engine may be switched at once.
    void closeReturnsWithTheDemoStopped()
    {
        QVERIFY(select("VuraDadiz"));
        link_->set_protocal("VuraDadiz");
        // A timeout of 1 instead of the default 5.
        link_->set_timeout(1);
        link_->open();
        QTRY_VERIFY_WITH_TIMEOUT(hub_->effective_size() >= 10, 30000);
        link_->close();
        QVERIFY(!link_->connected());
        // No QTRY here: the IO thread must already be gone when close() returns.
        QVERIFY(!link_->ioThreadRunning());
        hub_->lockDatas();
        const int stored = hub_->effective_size();
        hub_->unlockDatas();
        // The count read right after close() must still hold 50 ms later, so nothing was stored
        // after it.
        QTest::qWait(50);
        hub_->lockDatas();
        QCOMPARE(hub_->effective_size(), stored);
        hub_->unlockDatas();
    }

    // Sending while unconnected adds one "Socket unconnected." line and one text message but never
    // echoes the payload. Bytes queued while open reach the console with no new error line.
    void sendEchoesWhileOpenAndFailsWhileClosed()
    {
        TextEditHost host;
        QVERIFY(host.isValid());
        hub_->text_buffer()->set_doc(host.doc());
        // Each QTRY poll calls this again, so the buffer's text() is called and the document read
        // afresh every time.
        const auto console = [&] {
            hub_->text_buffer()->text();
            return host.document()->toPlainText();
        };
        QSignalSpy messages(hub_.get(), &DataHub::text_message_updated);

        link_->send("early");
        QCOMPARE(messages.count(), 1);
        QVERIFY(console().contains("DebugDemo - Socket unconnected."));
        QVERIFY(!console().contains("early"));

        // Queued bytes go out with the tick and are echoed as sent.
        QVERIFY(select("VuraDadiz"));
        link_->set_protocal("VuraDadiz");
        link_->open();
        hub_->out_buffer()->appendData("queued");
        QTRY_VERIFY_WITH_TIMEOUT(console().contains("queued"), 30000);
        // Still only the one line from the early send: the open link took the queued bytes without
        // complaint.
        QCOMPARE(console().count("DebugDemo - Socket unconnected."), 1);

        link_->close();
        QTRY_VERIFY_WITH_TIMEOUT(!link_->ioThreadRunning(), 10000);
        link_->send("late");
        // After close() and the end of the IO thread, send is back on the unconnected path and
        // adds a second line.
        QCOMPARE(console().count("DebugDemo - Socket unconnected."), 2);

        // A link never given a hub; the test only requires that send returns.
        DebugDemo orphan;
        orphan.send("nowhere");
    }

private:
    // Loads every engine from the run path and selects one by name. indexOf yields -1 for an
    // unknown name, and the result is true only if the loader then has a current engine.
    bool select(const QString &engine)
    {
        DataEngineLoader *loader = hub_->data_engine_loader();
        loader->loadEngines();
        loader->selectEngine(loader->name_list().indexOf(engine));
        return loader->currentEngine();
    }

    // Lives for the whole run because HOME points into it.
    QTemporaryDir home_;
    std::unique_ptr<DataHub> hub_;
    std::unique_ptr<DebugDemo> link_;
    // Recreated in init() so every test starts with an empty folder.
    std::unique_ptr<QTemporaryDir> folder_;
};

QTEST_MAIN(tst_DebugDemo)
#include "tst_debugdemo.moc"
