/*
 * Unit tests for the demo's frame encoder, checked row by row through Qt Test data functions.
 * noise maps a 32-bit random number to a value. sampleAt builds one sample: channel 0 is that
 * noise and the other channels are sines of the time. encodeSample, encodeCsv and pictureHeader
 * turn samples, CSV files and picture sizes into the bytes of the text or binary format that
 * formatFor picks for an engine name. The last test loads the real engine plug-ins and checks that
 * they decode these bytes back into the same values and pictures.
 */
#include "dataengineinterface.h"
#include "demoframes.h"

#include <QPluginLoader>
#include <QTemporaryDir>
#include <QtTest>

using DemoFrames::Format;

// QFETCH and addColumn need the enum registered as a metatype before Format can be used as a test
// column.
Q_DECLARE_METATYPE(DemoFrames::Format)

namespace {

QByteArray hex(const char *text)
{
    // fromHex skips characters that are not hex digits, so the expected bytes can be written in
    // space-separated groups of four.
    return QByteArray::fromHex(text);
}

// Closes every binary frame; the encodeCsv rows call it the +inf tail.
const char *const kTail = "0000807f";

} // namespace

class tst_DemoFrames : public QObject
{
    Q_OBJECT

private slots:
    void noise_data()
    {
        QTest::addColumn<quint32>("random");
        QTest::addColumn<double>("expected");
        // These rows fit 3400 steps of 0.001 upward from -1.7: 0x80000000 is step 1700, giving
        // 0.0, and the top value is step 3399, giving 1.699.
        QTest::newRow("lowest") << 0u << -1.7;
        QTest::newRow("middle") << 0x80000000u << 0.0;
        QTest::newRow("highest") << 0xFFFFFFFFu << 1.699;
        // 1263225 * 3400 is just under 2^32, so the step is still 0; 1263226 * 3400 is just over
        // 2^32, which makes it step 1.
        QTest::newRow("floors just below a step") << 1263225u << -1.7;
        QTest::newRow("first step up") << 1263226u << -1.699;
    }

    void noise()
    {
        QFETCH(quint32, random);
        QFETCH(double, expected);
        QCOMPARE(DemoFrames::noise(random), expected);
    }

    void sampleAt_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<QVector<double>>("sines");
        QTest::newRow("start") << 0.0 << QVector<double>{0, 0, 0, 0};
        // The sines are given to seven decimals, so sampleAt compares them within 1e-6 rather than
        // exactly.
        QTest::newRow("first tick") << 0.005 << QVector<double>{0.0471178, 0.0039270, 0.0627905, 0.0157073};
        QTest::newRow("half second") << 0.5 << QVector<double>{1, 0.3826834, 0, 1};
        QTest::newRow("two seconds") << 2.0 << QVector<double>{0, 1, 0, 0};
    }

    void sampleAt()
    {
        QFETCH(double, t);
        QFETCH(QVector<double>, sines);
        // A random of 0x80000000 gives noise 0.0, so channel 0 can be compared exactly while the
        // sine channels are checked against the row.
        const DemoFrames::Sample sample = DemoFrames::sampleAt(t, 0x80000000u);
        QCOMPARE(sample[0], 0.0);
        for (int k = 1; k < DemoFrames::kChannels; ++k)
            QVERIFY2(qAbs(sample[k] - sines[k - 1]) < 1e-6, qPrintable(QString::number(k)));
    }

    void encodeSample_data()
    {
        QTest::addColumn<Format>("format");
        QTest::addColumn<quint32>("random");
        QTest::addColumn<QByteArray>("expected");
        // Text sample: a "demo:" prefix, the five channels with six decimals separated by commas,
        // then CR LF; the random only changes the first field.
        QTest::newRow("text line of the first tick")
            << Format::Text << 0u << QByteArray("demo:-1.700000,0.047118,0.003927,0.062791,0.015707\r\n");
        QTest::newRow("text noise at the top")
            << Format::Text << 0xFFFFFFFFu
            << QByteArray("demo:1.699000,0.047118,0.003927,0.062791,0.015707\r\n");
        QTest::newRow("binary frame of the first tick")
            << Format::Binary << 0x80000000u << hex("00000000 e2fe403d e7ad803b 5198803d a2ac803c 0000807f");
    }

    void encodeSample()
    {
        QFETCH(Format, format);
        QFETCH(quint32, random);
        QFETCH(QByteArray, expected);
        // Every row encodes the sample at t 0.005, the "first tick" of sampleAt_data.
        QCOMPARE(DemoFrames::encodeSample(format, DemoFrames::sampleAt(0.005, random)), expected);
    }

    void formatFor_data()
    {
        QTest::addColumn<QString>("protocal");
        QTest::addColumn<Format>("expected");
        QTest::newRow("text engine") << "DureRidiv" << Format::Text;
        QTest::newRow("binary engine") << "VuraDadiz" << Format::Binary;
        // Only the exact, case-sensitive "DureRidiv" selects text; every other name, the empty one
        // included, falls back to binary.
        QTest::newRow("case matters") << "dureridiv" << Format::Binary;
        QTest::newRow("anything else") << "" << Format::Binary;
    }

    void formatFor()
    {
        QFETCH(QString, protocal);
        QFETCH(Format, expected);
        QCOMPARE(DemoFrames::formatFor(protocal), expected);
    }

    void encodeCsv_data()
    {
        QTest::addColumn<Format>("format");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray tail = hex(kTail);
        // A 1,2,3 frame: three values plus the tail, 16 bytes.
        const QByteArray oneTwoThree = hex("0000803f 00000040 00004040") + tail;

        // Each line becomes its own frame, so two lines give 2 * (3 * 4 + 4) = 32 bytes.
        QTest::newRow("two lines of three numbers: two frames, 32 bytes")
            << Format::Binary << QByteArray("1,2,3\n4,5,6\n")
            << oneTwoThree + hex("00008040 0000a040 0000c040") + tail;
        QTest::newRow("spaces, CR LF and no final line break")
            << Format::Binary << QByteArray(" 1.5 , -2 ,0\r\n1,2,3")
            << hex("0000c03f 000000c0 00000000") + tail + oneTwoThree;
        // A field that does not parse becomes 0 and the line still makes a frame; an empty last
        // field counts as a field.
        QTest::newRow("non-numeric fields give 0")
            << Format::Binary << QByteArray("1,x,\n") << hex("0000803f 00000000 00000000") + tail;
        // 1e39 is beyond the float range, so it becomes infinite and is zeroed like inf and nan.
        // As a result, no value field can hold the tail's +inf.
        QTest::newRow("values that are not finite give 0, +inf is the tail")
            << Format::Binary << QByteArray("inf,nan,1e39,-inf\n")
            << hex("00000000 00000000 00000000 00000000") + tail;
        // The header line, an empty line and a line of only a space produce no frame, so only the
        // 1,2,3 frame is left.
        QTest::newRow("header and blank lines are no samples")
            << Format::Binary << QByteArray("ch0,ch1,ch2\r\n\r\n \n1,2,3\n") << oneTwoThree;
        QTest::newRow("binary empty file") << Format::Binary << QByteArray() << QByteArray();
        QTest::newRow("text unchanged")
            << Format::Text << QByteArray("ch0,ch1\r\n1,2\r\n") << QByteArray("ch0,ch1\r\n1,2\r\n");
        // Text passes through unchanged, apart from a "\n" added when the last line has no line
        // break.
        QTest::newRow("text last line gets terminated")
            << Format::Text << QByteArray("1,2\n3,4") << QByteArray("1,2\n3,4\n");
        QTest::newRow("text empty file") << Format::Text << QByteArray() << QByteArray();
    }

    void encodeCsv()
    {
        QFETCH(Format, format);
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, expected);
        // Compared as spaced hex so that a failure prints readable bytes.
        QCOMPARE(DemoFrames::encodeCsv(format, content).toHex(' '), expected.toHex(' '));
    }

    void pictureHeader_data()
    {
        QTest::addColumn<Format>("format");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("text header line") << Format::Text << QByteArray("image:0,1234,30,40,27\n");
        // Seven 4-byte words in which the size 1234 appears, ending with the tail twice.
        QTest::newRow("binary preamble")
            << Format::Binary << hex("00000000 d2040000 c8000000 2c010000 1b000000 0000807f 0000807f");
    }

    void pictureHeader()
    {
        QFETCH(Format, format);
        QFETCH(QByteArray, expected);
        QCOMPARE(DemoFrames::pictureHeader(format, 1234).toHex(' '), expected.toHex(' '));
    }

    void naturalOrder_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("numbers by value")
            << QStringList{"10.csv", "2.csv", "1.csv"} << QStringList{"1.csv", "2.csv", "10.csv"};
        // Digit runs compare by numeric value, so run9 sorts before run10; letters still sort
        // alphabetically.
        QTest::newRow("numbers inside names") << QStringList{"run10.jpg", "b.jpg", "run9.jpg", "a.jpg"}
                                              << QStringList{"a.jpg", "b.jpg", "run9.jpg", "run10.jpg"};
    }

    void naturalOrder()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, expected);
        QCOMPARE(DemoFrames::naturalOrder(names), expected);
    }

    void listFiles()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const char *name : {"10.csv", "2.csv", "notes.txt", "pic.jpg"}) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // A directory whose name matches the pattern must not be listed; only regular files count.
        QVERIFY(QDir(dir.path()).mkdir("sub.csv"));

        // The result is in natural order, so 2.csv comes before 10.csv; files that do not match
        // the pattern are dropped.
        QCOMPARE(DemoFrames::listFiles(dir.path(), "*.csv"), (QStringList{"2.csv", "10.csv"}));
        QCOMPARE(DemoFrames::listFiles(dir.path(), "*.jpg"), QStringList{"pic.jpg"});
        QCOMPARE(DemoFrames::listFiles(dir.filePath("missing"), "*.csv"), QStringList());
        // No folder chosen is no folder, not the working directory.
        QVERIFY(QDir::setCurrent(dir.path()));
        // The working directory now holds matching files, so an empty result proves that an empty
        // path is not resolved against it.
        QCOMPARE(DemoFrames::listFiles(QString(), "*.csv"), QStringList());
    }

    // The demo's output is what our engines are written against: feed it to the real
    // plug-ins and read back the values and pictures.
    void enginesDecodeDemoOutput_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<QVector<float>>>("values");
        QTest::addColumn<int>("pictureBytes");

        const QByteArray csv("ch0,ch1,ch2\n1,2,3\n4,5,6");
        // The length is given because the payload contains zero bytes. The payload also holds the
        // tail's four bytes and a CR LF, so a decoder that did not skip the picture by its size
        // would find false frames in it.
        const QByteArray jpeg("\xff\xd8\xff\xe0 picture \x00\x00\x80\x7f\r\n\xff\xd9", 20);
        const auto sample = [](Format format) {
            return DemoFrames::encodeSample(format, DemoFrames::sampleAt(0.005, 0x80000000u));
        };
        const QVector<float> first{0.0f, 0.0471178f, 0.0039270f, 0.0627905f, 0.0157073f};
        for (Format format : {Format::Text, Format::Binary}) {
            const QString engine = format == Format::Text ? "DureRidiv" : "VuraDadiz";
            QTest::addRow("%s sample", qPrintable(engine))
                << engine << sample(format) << QList<QVector<float>>{first} << 0;
            // The CSV has no final line break; in text form encodeCsv adds one, so the appended
            // sample line does not run onto "4,5,6". The header line yields no values.
            QTest::addRow("%s CSV", qPrintable(engine))
                << engine << DemoFrames::encodeCsv(format, csv) + sample(format)
                << QList<QVector<float>>{{1, 2, 3}, {4, 5, 6}, first} << 0;
            QTest::addRow("%s picture", qPrintable(engine))
                << engine << DemoFrames::pictureHeader(format, jpeg.size()) + jpeg + sample(format)
                << QList<QVector<float>>{first} << jpeg.size();
        }
    }

    void enginesDecodeDemoOutput()
    {
        QFETCH(QString, engine);
        QFETCH(QByteArray, bytes);
        QFETCH(QList<QVector<float>>, values);
        QFETCH(int, pictureBytes);

        // The plug-in is found from PEXO_RUN_DIR, under plugins/dataengines, as lib<lower-case
        // engine name>.so.
        QPluginLoader loader(qEnvironmentVariable("PEXO_RUN_DIR") + "/plugins/dataengines/lib" +
                             engine.toLower() + ".so");
        auto *decoder = qobject_cast<DataEngineInterface *>(loader.instance());
        QVERIFY2(decoder, qPrintable(loader.errorString()));
        decoder->ProcessData(bytes.constData(), bytes.size());

        QList<QVector<float>> decoded;
        for (const EngineFrame *frame : qAsConst(decoder->frames)) {
            // Frames without values, such as a picture's header frame, are left out so that the
            // list lines up with the expected values.
            if (!frame->values.isEmpty())
                decoded.append(frame->values);
        }
        QCOMPARE(decoded.size(), values.size());
        for (int i = 0; i < values.size(); ++i) {
            QCOMPARE(decoded[i].size(), values[i].size());
            for (int k = 0; k < values[i].size(); ++k)
                QVERIFY2(qAbs(decoded[i][k] - values[i][k]) < 1e-6f,
                         qPrintable(QString("%1/%2").arg(i).arg(k)));
        }
        // The last frame has to end at the last byte, so none of the input is left undecoded.
        QCOMPARE(decoder->frames.last()->end, bytes.size() - 1);
        if (pictureBytes > 0) {
            QCOMPARE(decoder->images.size(), 1);
            QCOMPARE(decoder->images[0]->size, pictureBytes);
            // The same 27 that pictureHeader writes as its last header field.
            QCOMPARE(decoder->images[0]->format, 27);
        }
        loader.unload();
    }
};

QTEST_GUILESS_MAIN(tst_DemoFrames)
#include "tst_demoframes.moc"
