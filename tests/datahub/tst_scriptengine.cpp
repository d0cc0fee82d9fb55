/*
 * Tests the Script data engine plug-in by loading example scripts and scripts written on the spot,
 * then checking the frames, images and errors it gives. initTestCase must run first: it points
 * HOME at a temporary directory and loads the plug-in whose meta-object newEngine uses to make one
 * fresh engine per case. Each engine gets its script through the source_file property and is fed
 * either through ProcessData directly or through the decode helper with a chosen chunking. Errors
 * are caught by spying on the engine_error signal, and a broken script must give one error and
 * fall back to text frames.
 */
#include "checksum.h"
#include "enginedecode.h"

#include <QPluginLoader>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Builds a QByteArray from a string literal and keeps embedded zero bytes, which the plain const
// char* constructor would cut at.
template <int N> QByteArray raw(const char (&literal)[N])
{
    // N counts the literal's terminating zero, so "\xAA\x55" gives N = 3 and 2 bytes.
    return QByteArray(literal, N - 1);
}

// A packet of the binary example: AA 55, length, little-endian floats, CRC low first.
QByteArray packet(const QVector<float> &values, bool goodCrc = true)
{
    // The length byte is the payload size at four bytes per float, so eight values give 32; char()
    // wraps past 255, so a packet holds at most 63 values.
    QByteArray bytes = raw("\xAA\x55") + char(values.size() * 4) + floatBytes(values);
    // A bad packet differs from a good one only in the CRC's lowest bit, so the decoder can reject
    // it on the checksum alone.
    const quint32 crc = Checksum::compute(Checksum::Kind::Crc16Modbus, bytes) ^ (goodCrc ? 0 : 1);
    // The low byte comes first, then the high byte; crc >> 8 relies on the 16-bit checksum fitting
    // in two bytes.
    return bytes + char(crc & 0xFF) + char(crc >> 8);
}

QString examplePath(const QString &name)
{
    // The examples are read from the build's run directory, not from the temporary home.
    return qEnvironmentVariable("PEXO_RUN_DIR") + QStringLiteral("/plugins/dataengines/scripts/") + name;
}

} // namespace

// The Script engine plug-in with our two example decoders and with scripts that go
// wrong in the ways a user's script does.
class tst_ScriptEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void examplesDecodeHoweverCut_data();
    void examplesDecodeHoweverCut();

    void brokenScriptStopsWithItsLine_data();
    void brokenScriptStopsWithItsLine();
    void changedFileIsLoadedAgain();
    void imageFromTheScript();
    void eachThreadHasItsOwnEngine();

private:
    std::unique_ptr<QObject> newEngine(const QString &file);
    QString writeScript(const QString &name, const QByteArray &text);

    // This directory serves as HOME and holds the scripts writeScript makes; it is removed when
    // the test object is destroyed.
    QTemporaryDir home_;
    // The test object, as its QObject parent, deletes the loader.
    QPluginLoader *loader_ = nullptr;
};

void tst_ScriptEngine::initTestCase()
{
    QVERIFY(home_.isValid());
    // HOME is set before the plug-in loads, so any path the plug-in builds from HOME falls inside
    // the temporary directory.
    qputenv("HOME", home_.path().toLocal8Bit());
    loader_ = new QPluginLoader(
        qEnvironmentVariable("PEXO_RUN_DIR") + QStringLiteral("/plugins/dataengines/libscript.so"), this);
    QVERIFY2(loader_->load(), qPrintable(loader_->errorString()));
    // The root instance only serves as a template; newEngine makes every engine the tests use from
    // its meta-object.
    QCOMPARE(loader_->instance()->metaObject()->className(), "Script");
}

std::unique_ptr<QObject> tst_ScriptEngine::newEngine(const QString &file)
{
    // Every call makes a separate instance, so no held bytes or script state pass from one case or
    // chunking to the next.
    std::unique_ptr<QObject> engine(loader_->instance()->metaObject()->newInstance());
    engine->setProperty("source_file", file);
    return engine;
}

QString tst_ScriptEngine::writeScript(const QString &name, const QByteArray &text)
{
    const QString path = home_.filePath(name);
    QFile file(path);
    // A file that cannot be written in full gives an empty path, which then becomes the engine's
    // source_file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        return QString();
    return path;
}

void tst_ScriptEngine::examplesDecodeHoweverCut_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QList<Frame>>("frames");

    // Each row takes the stream's bytes and the frames expected from them.
    auto row = [](const char *name, const char *script, const Stream &stream) {
        QTest::newRow(name) << QString::fromLatin1(script) << stream.bytes << stream.frames;
    };
    // 0xAA inside the payload and the CRC, a false header, a damaged packet: the
    // decoder skips what is not a packet and finds the next one.
    row("packets", "packet.js",
        Stream()
            .wave(packet({1.5f, -10, 0, 3.25f, -0.0f, 1e30f, -7, 42}),
                  {1.5f, -10, 0, 3.25f, -0.0f, 1e30f, -7, 42})
            .text(raw("noise\xAA\x01\xAA"))
            .wave(packet({-1}), {-1})
            .text(packet({2, 3}, false))
            .wave(packet({float(0xAA55AA55u)}), {float(0xAA55AA55u)})
            .text(raw("\xAA\x55\x03\x00\x00\x00\x10\x20"))
            .wave(packet({0.5f}), {0.5f})
            .wave(packet({5, 6}), {5, 6})
            .held(raw("\xAA\x55\x08\x00")));
    // Pairs here are split by comma, semicolon or space, with signed, exponent and leading-dot
    // numbers; lines without a number are text, and the unfinished "t=1" is held.
    row("keyValueLines", "keyvalue.js",
        Stream()
            .wave("temp=21.5, hum=40.2, fan=1\n", {21.5f, 40.2f, 1})
            .text("booting...\n")
            .wave("a=-1e3;b=.5 c=+7\r\n", {-1000, 0.5f, 7})
            .text("\n")
            .text("x=y\n")
            .wave("level=3\n", {3})
            .held("t=1"));
}

void tst_ScriptEngine::examplesDecodeHoweverCut()
{
    QFETCH(QString, script);
    QFETCH(QByteArray, stream);
    QFETCH(QList<Frame>, frames);
    // chunkings gives several ways to cut the stream, and each gets a new engine so the results
    // can be compared from a clean start.
    for (const QVector<int> &chunks : chunkings(stream.size())) {
        const std::unique_ptr<QObject> object = newEngine(examplePath(script));
        QSignalSpy errors(object.get(), SIGNAL(engine_error(QString)));
        const QList<Frame> decoded =
            decode(qobject_cast<DataEngineInterface *>(object.get()), stream, chunks);
        // On failure, the message is the text of the first error.
        QVERIFY2(errors.isEmpty(), qPrintable(errors.value(0).value(0).toString()));
        if (decoded != frames)
            qInfo() << "chunks of" << chunks.mid(0, 3) << "... (" << chunks.size() << "chunks )";
        QCOMPARE(decoded, frames);
    }
}

void tst_ScriptEngine::brokenScriptStopsWithItsLine_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("error");

    QTest::newRow("syntax") << QByteArray("function decode(b) {\n  return {\n}\n") << "bad.js:4: SyntaxError";
    QTest::newRow("throws") << QByteArray("\nfunction decode(b) {\n  null.x = 1\n}\n")
                            << "bad.js:3: TypeError";
    QTest::newRow("noDecode") << QByteArray("var x = 1\n") << "bad.js: no function decode(bytes)";
    // An endless loop is cut off after 500 ms, whether it runs in decode or while the script
    // loads.
    QTest::newRow("endlessLoop") << QByteArray("function decode(b) { for (;;) {} }")
                                 << "bad.js: stopped after 500 ms";
    QTest::newRow("endlessAtLoad") << QByteArray("while (true) {}\nfunction decode(b) {}")
                                   << "bad.js: stopped after 500 ms";
    QTest::newRow("notAnObject") << QByteArray("function decode(b) { return 3 }")
                                 << "bad.js: decode() returned 3";
    QTest::newRow("framesOverlap") << QByteArray(
                                          "function decode(b) { return { frames: [{ start: 0, end: 2 },"
                                          " { start: 1, end: 3 }] } }")
                                   << "bad.js: decode() returned frame 1 with start 1 and end 3";
    QTest::newRow("beyondTheBytes")
        << QByteArray("function decode(b) { return { frames: [{ start: 0, end: 99 }] } }")
        << "bad.js: decode() returned frame 0 with start 0 and end 99";
    QTest::newRow("valueNotANumber")
        << QByteArray("function decode(b) { return { frames: [{ start: 0, end: 1, values: ['1'] }] } }")
        << "bad.js: decode() returned frame 0 with the value \"1\"";
    // With Math.floor replaced, fractional positions must be rejected as unreadable, not passed
    // through by the script's own builtin.
    QTest::newRow("builtInsReplaced")
        << QByteArray("Math.floor = function (v) { return v }\n"
                      "function decode(b) { return { frames: [{ start: 0.5, end: 1.5, values: [1] }] } }")
        << "bad.js: the answer of decode() could not be read";
    // Eight bytes are fed, so b.length + 1 is 9.
    QTest::newRow("consumedTooFar") << QByteArray("function decode(b) { return { consumed: b.length + 1 } }")
                                    << "bad.js: decode() returned consumed 9";
}

// The error is a console line naming the line of the script; the script stops, and
// the bytes are shown as text rather than piling up.
void tst_ScriptEngine::brokenScriptStopsWithItsLine()
{
    QFETCH(QByteArray, script);
    QFETCH(QString, error);
    const std::unique_ptr<QObject> object = newEngine(writeScript(QStringLiteral("bad.js"), script));
    auto *engine = qobject_cast<DataEngineInterface *>(object.get());
    QSignalSpy errors(object.get(), SIGNAL(engine_error(QString)));
    QElapsedTimer clock;
    clock.start();
    // Each of the three calls must give one text frame over bytes 0 to 7, the end counted
    // inclusive, so the eight bytes do not pile up.
    for (int call = 0; call < 3; ++call) {
        engine->ProcessData("12345678", 8);
        QCOMPARE(engine->frames.size(), 1);
        QCOMPARE(engine->frames[0]->start, 0);
        QCOMPARE(engine->frames[0]->end, 7);
        QVERIFY(!engine->frames[0]->is_wave);
    }
    // One error over three calls: once the script fails, it is not run again.
    QCOMPARE(errors.count(), 1);
    const QString line = errors.at(0).at(0).toString();
    // The error line starts with the "Script - " prefix and then the expected text.
    QVERIFY2(line.startsWith(QStringLiteral("Script - ") + error), qPrintable(line));
    // Only the first call ran the script.
    QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
}

void tst_ScriptEngine::changedFileIsLoadedAgain()
{
    // This first version throws a TypeError and gives the one expected error.
    const QString path = writeScript(QStringLiteral("edit.js"), "function decode(b) { null.x }");
    const std::unique_ptr<QObject> object = newEngine(path);
    auto *engine = qobject_cast<DataEngineInterface *>(object.get());
    QSignalSpy errors(object.get(), SIGNAL(engine_error(QString)));
    engine->ProcessData("ab", 2);
    QCOMPARE(errors.count(), 1);
    // A longer file, so the change shows even within the file system's time stamp.
    writeScript(QStringLiteral("edit.js"),
                "// fixed\nfunction decode(b) { return { frames: [{ start: 0, end: 1, values: [b[0]] }] } }");
    // ProcessData is called again and again until the rewritten file is picked up; 'a' is byte 97,
    // so a value of 97 shows that the new script ran.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            engine->ProcessData("ab", 2);
            return engine->frames.size() == 1 && engine->frames[0]->values == QVector<float>{97};
        }(),
        5000);
    // The count stays at 1, so the reloaded script raises no further error.
    QCOMPARE(errors.count(), 1);
}

void tst_ScriptEngine::imageFromTheScript()
{
    const std::unique_ptr<QObject> object = newEngine(writeScript(
        QStringLiteral("image.js"),
        "function decode(b) { return { frames: [{ start: 0, end: 2, values: [1] },"
        " { start: 2, end: 7, image: { channel: 1, size: 3, format: 'jpg', width: 4, height: 5 } }] } }"));
    auto *engine = qobject_cast<DataEngineInterface *>(object.get());
    // One chunk of seven bytes; the last three are the image data the script sizes at 3.
    const QList<Frame> frames = decode(engine, raw("v:I:\xff\xd8\x00"), {7});
    QCOMPARE(frames.size(), 2);
    QCOMPARE(frames[0].values, QVector<float>{1});
    QCOMPARE(frames[1].imageSize, 3);
    const QList<Image> images = imagesOf(engine);
    // The script places its image on channel 1, and the list holds one entry per channel up to
    // that one, which makes two.
    QCOMPARE(images.size(), 2);
    QCOMPARE(images[1], (Image{raw("\xff\xd8\x00"), 27, 4, 5}));
}

// The hub calls the engine from a link's thread and from the window's: each thread
// gets an engine of its own, and a finished thread's engine goes with it.
void tst_ScriptEngine::eachThreadHasItsOwnEngine()
{
    const std::unique_ptr<QObject> object = newEngine(examplePath(QStringLiteral("keyvalue.js")));
    auto *engine = qobject_cast<DataEngineInterface *>(object.get());
    QSignalSpy errors(object.get(), SIGNAL(engine_error(QString)));
    auto decodeLine = [engine] {
        engine->ProcessData("a=1,b=2\n", 8);
        return engine->frames.size() == 1 ? engine->frames[0]->values : QVector<float>();
    };
    QCOMPARE(decodeLine(), (QVector<float>{1, 2}));
    // Each round runs decodeLine on a new thread that then finishes, and each must decode alike.
    for (int round = 0; round < 3; ++round) {
        QVector<float> onThread;
        // onThread is captured by reference and is only read after wait has returned.
        std::unique_ptr<QThread> thread(QThread::create([&] { onThread = decodeLine(); }));
        thread->start();
        QVERIFY(thread->wait(10000));
        QCOMPARE(onThread, (QVector<float>{1, 2}));
    }
    // After the threads are gone, the main thread's engine still decodes the line.
    QCOMPARE(decodeLine(), (QVector<float>{1, 2}));
    QCOMPARE(errors.count(), 0);
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(tst_ScriptEngine)
#include "tst_scriptengine.moc"
