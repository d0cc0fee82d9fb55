/*
 * Tests three data-engine plug-ins, loaded from the run tree, by feeding them byte streams and
 * comparing the frames and images they decode with expected ones. Each table row pairs a stream
 * with its expected frames and per-channel images. checkEveryChunking replays the row under every
 * split from chunkings, each time on a fresh engine from newEngine, first through ProcessData and
 * then, when the object also implements DataEngineRowsInterface, through ProcessRows. Further
 * slots check that seeded mixed streams decode the same however they are cut, that records and row
 * storage are reused across calls, and that one call yields a bounded number of frames.
 * initTestCase must run first, because it redirects HOME and fills loaders_, which every other
 * slot reads.
 */
#include "enginedecode.h"

#include <QPluginLoader>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>
#include <memory>
#include <random>

namespace {

// Word that follows the five preamble words of a VuraDadiz image announcement: two in a row make
// an image, one alone leaves the words a sample. It is also the expected bit pattern when
// DureRidiv reads inf or Infinity.
constexpr quint32 kTail = 0x7F800000;
// Expected value where decimal text overflows float, as with 1e39 or 1e400.
const float kInf = std::numeric_limits<float>::infinity();

// Keeps embedded NUL bytes, which QByteArray(const char *) would stop at. N counts the terminator,
// so raw("\x00\n") has N = 3 and gives 2 bytes.
template <int N> QByteArray raw(const char (&literal)[N])
{
    return QByteArray(literal, N - 1);
}

void addRow(const char *name, const Stream &stream, const QList<Image> &images = {})
{
    // The value order must match the columns declared in addColumns. The default empty images list
    // means the engine must report no picture.
    QTest::newRow(name) << stream.bytes << stream.frames << images;
}

// counting(3, 1) gives {1, 2, 3}; a count of zero or less gives an empty vector.
QVector<float> counting(int count, float from)
{
    QVector<float> values;
    for (int i = 0; i < count; ++i)
        values.append(from + float(i));
    return values;
}

QByteArray sample(const QVector<float> &values)
{
    // One VuraDadiz frame: the values' bytes followed by the tail bytes.
    return floatBytes(values) + tailBytes();
}

// Builds floats from exact bit patterns, so NaN signs and payloads can be stated, which float
// literals cannot do.
QVector<float> fromWords(const QVector<quint32> &words)
{
    QVector<float> values;
    for (quint32 word : words)
        values.append(floatFromBits(word));
    return values;
}

// A few kilobytes of frames, images, garbage and near-misses in random order.
QByteArray mixedStream(const QString &engine, unsigned seed)
{
    // A fixed seed gives the same stream on every run, so a failing seed can be replayed.
    std::mt19937 random(seed);
    // Yields 0 to n - 1 by modulo; n must be positive.
    auto below = [&random](int n) { return int(random() % unsigned(n)); };
    // Bytes that mean something to the decoders (line ends, separators, digits, the announcement
    // prefix), used to build near-misses.
    const QByteArray junk = raw("\x00\x7f\x80\r\n:,.-e9 image:");
    QByteArray stream;
    // Pieces are appended until the stream reaches 3000 bytes, so the last piece may carry it past
    // that size.
    while (stream.size() < 3000) {
        // Kind 0, one time in six, adds 1 to 6 junk bytes; the other kinds build engine-specific
        // pieces.
        const int kind = below(6);
        if (kind == 0) {
            for (int i = below(6) + 1; i > 0; --i)
                stream += junk.at(below(junk.size()));
        } else if (engine == "DureRidiv") {
            // An announcement on channel 0 to 2 with a length of 1 to 9, followed by 8 bytes. The
            // payload may therefore end inside the newline padding or reach into the next piece.
            // Other kinds give a sample line whose exponent can reach 89, so some values overflow.
            if (kind == 1)
                stream += "image:" + QByteArray::number(below(3)) + ',' + QByteArray::number(below(9) + 1) +
                          ",1,1,27\n\xFF\xD8" + QByteArray(6, '\n');
            else
                stream += "s:" + QByteArray::number(below(2000) - 1000) + ",1e" +
                          QByteArray::number(below(90)) + (below(4) ? "\r\n" : "\n");
        } else {
            // Kind 1 is a preamble with a second tail three times in four, so it is sometimes an
            // image and sometimes a plain sample. Kind 2 is 0 to 3 leading tail bytes. Other kinds
            // are four-word samples, one time in four with 0 to 3 leading bytes dropped to break
            // alignment.
            if (kind == 1)
                stream += wordBytes({quint32(below(3)), quint32(below(9) + 1), 1, 1, 27, kTail,
                                     below(4) ? kTail : 0u}) +
                          QByteArray(8, '\0');
            else if (kind == 2)
                stream += tailBytes().left(below(4));
            else
                stream += sample(fromWords({0, quint32(random()), 0x7FC00000, quint32(random())}))
                              .mid(below(4) ? 0 : below(4));
        }
    }
    return stream;
}

} // namespace

// Each engine is the real plug-in file from the run tree. Every row is decoded whole,
// in small chunks and cut at every position, and must give the same frames each time,
// through ProcessData and, where the engine has it, through ProcessRows.
class tst_Engines : public QObject
{
    Q_OBJECT

private slots:
    // Sets HOME to a temporary directory, then loads each plug-in and checks that its root object
    // has the engine's class name and implements DataEngineInterface.
    void initTestCase();

    // Each engine's table feeds checkEveryChunking under that engine's name.
    void dureRidiv_data();
    void dureRidiv() { checkEveryChunking("DureRidiv"); }
    void vuraDadiz_data();
    void vuraDadiz() { checkEveryChunking("VuraDadiz"); }
    void kesaTorin_data();
    void kesaTorin() { checkEveryChunking("KesaTorin"); }

    // Random mixed streams for the two engines that produce frames.
    void sameFramesHoweverCut_data();
    void sameFramesHoweverCut();

    void recordsReusedInSteadyState_data();
    void recordsReusedInSteadyState();
    void framesPerCallBounded_data();
    void framesPerCallBounded();

private:
    // Declares the three columns shared by the per-engine tables, in the order addRow writes them.
    void addColumns();
    void checkEveryChunking(const QString &engine);
    // A fresh engine from the plug-in, so no state carries over between runs.
    std::unique_ptr<QObject> newEngine(const QString &name);

    // Given to the engines as HOME, so they never see the user's real home directory. It is
    // removed when the test object is destroyed.
    QTemporaryDir home_;
    // Keyed by engine name; newEngine only works for the three names loaded here. The loaders are
    // children of the test object.
    QMap<QString, QPluginLoader *> loaders_;
};

void tst_Engines::initTestCase()
{
    QVERIFY(home_.isValid());
    // Set before any plug-in loads, so code that runs at load time already sees the temporary
    // directory.
    qputenv("HOME", home_.path().toLocal8Bit());
    const QString dir = qEnvironmentVariable("PEXO_RUN_DIR") + QStringLiteral("/plugins/dataengines/");
    for (const QString name : {"DureRidiv", "VuraDadiz", "KesaTorin"}) {
        // The engine name is lowered for the file name, e.g. KesaTorin gives libkesatorin.so.
        auto *loader = new QPluginLoader(dir + "lib" + name.toLower() + ".so", this);
        QVERIFY2(loader->load(), qPrintable(loader->errorString()));
        // Ties each map key to the class the plug-in really provides.
        QCOMPARE(loader->instance()->metaObject()->className(), qPrintable(name));
        QVERIFY(qobject_cast<DataEngineInterface *>(loader->instance()));
        loaders_.insert(name, loader);
    }
}

std::unique_ptr<QObject> tst_Engines::newEngine(const QString &name)
{
    // instance() hands back the same root object every time, so decoding on it would carry
    // buffered state from run to run. newInstance builds a separate object of the same class; it
    // needs a Q_INVOKABLE constructor and gives null without one.
    return std::unique_ptr<QObject>(loaders_.value(name)->instance()->metaObject()->newInstance());
}

void tst_Engines::addColumns()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QList<Frame>>("frames");
    QTest::addColumn<QList<Image>>("images");
}

void tst_Engines::checkEveryChunking(const QString &name)
{
    QFETCH(QByteArray, stream);
    QFETCH(QList<Frame>, frames);
    QFETCH(QList<Image>, images);
    // A new engine for each split, so bytes held back by an earlier split cannot leak into the
    // next one.
    for (const QVector<int> &chunks : chunkings(stream.size())) {
        const std::unique_ptr<QObject> object = newEngine(name);
        auto *engine = qobject_cast<DataEngineInterface *>(object.get());
        QVERIFY(engine);
        const QList<Frame> decoded = decode(engine, stream, chunks);
        // The split is logged before comparing, since QCOMPARE returns at the first mismatch. Only
        // the first three sizes and the count are printed to keep the log short.
        if (QTest::currentTestFailed() || decoded != frames || imagesOf(engine) != images)
            qInfo() << "chunks of" << chunks.mid(0, 3) << "... (" << chunks.size() << "chunks )";
        // A failed check inside a helper only returns from that helper, so the test state must be
        // read here before going on.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(decoded, frames);
        QCOMPARE(imagesOf(engine), images);
        // The rows pass is skipped for engines that lack DataEngineRowsInterface.
        if (!qobject_cast<DataEngineRowsInterface *>(object.get()))
            continue;
        // A second fresh engine keeps the rows pass free of anything the ProcessData pass left
        // behind.
        const std::unique_ptr<QObject> rowsObject = newEngine(name);
        const QList<Frame> rows = decodeRows(rowsObject.get(), stream, chunks);
        if (QTest::currentTestFailed() || rows != frames)
            qInfo() << "rows, chunks of" << chunks.mid(0, 3) << "... (" << chunks.size() << "chunks )";
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(rows, frames);
        QCOMPARE(imagesOf(qobject_cast<DataEngineInterface *>(rowsObject.get())), images);
    }
}

void tst_Engines::dureRidiv_data()
{
    addColumns();
    // Lines ending in CRLF, each with a name before the colon, give one frame per line.
    addRow("demoSamples", Stream()
                              .wave("demo:-1.234000,0.047118,0.003927,0.062791,0.015707\r\n",
                                    {-1.234f, 0.047118f, 0.003927f, 0.062791f, 0.015707f})
                              .wave("demo:0.500000,0.094108,0.007854,0.125333,0.031411\r\n",
                                    {0.5f, 0.094108f, 0.007854f, 0.125333f, 0.031411f}));
    // The name is optional, blanks and tabs around values are allowed, and "-0" gives negative
    // zero.
    addRow("anyNotationNameOptional", Stream()
                                          .wave("1e3,-2.5E-2,+.5,7.,  -0 \n", {1000, -0.025f, 0.5f, 7, -0.0f})
                                          .wave("x y: 12 ,\t3\r\n", {12, 3})
                                          .wave(":-1.5e+2\n", {-150}));
    addRow("nanAndInfinity", Stream().wave("v:nan,-inf,inf,Infinity,-NaN\n",
                                           fromWords({0x7FC00000, 0xFF800000, kTail, kTail, 0xFFC00000})));
    // Out-of-range values behave as strtof: overflow gives ±infinity, 1e-50 and -1e-400 underflow
    // to a signed zero, and 1e-40 stays as a subnormal.
    addRow("outOfRangeLikeStrtof",
           Stream().wave("1e39,-1e39,1e-50,1e400,-1e-400,1e-40\n", {kInf, -kInf, 0, kInf, -0.0f, 1e-40f}));
    // Rejected lines include an empty field, space-separated values, a trailing word, an empty
    // value list, a doubled sign, an exponent without digits, hex and a trailing comma.
    addRow("otherLinesAreText", Stream()
                                    .text("hello\n")
                                    .text("1,,2\n")
                                    .text("1 2\n")
                                    .text("x:1,y\n")
                                    .text(":\n")
                                    .text("\r\n")
                                    .text("--1\n")
                                    .text("1e\n")
                                    .text("0x10\n")
                                    .text("1,2,\n")
                                    .wave("a:1\n", {1}));
    addRow("garbageBetweenSamples", Stream()
                                        .wave("a:1,2\n", {1, 2})
                                        .text(raw("\x01\x02garbage\x00\n"))
                                        .wave("a:3,4\r\n", {3, 4})
                                        .text("zz1,2\n")
                                        .wave("b:5\n", {5}));
    // A lone "\r" does not end a line, so those bytes stay held and produce nothing.
    addRow("unfinishedLineHeld", Stream().wave("a:1\n", {1}).held("a:2\r"));
    // The announcement gives channel, length, width, height and format. Images compare as {bytes,
    // format, width, height}. The payload's newline and NUL are taken by count, not parsed as
    // lines.
    addRow("image", Stream().image("image:0,6,30,40,27\n", raw("\xff\xd8\n\x00\r\n")).wave("a:1\n", {1}),
           {{raw("\xff\xd8\n\x00\r\n"), 27, 30, 40}});
    // Images are listed by channel, so channel 1 is empty here and the second channel-2 picture
    // replaces the first. Blanks around fields are accepted.
    addRow("imageOnLaterChannelReplacesLatest",
           Stream()
               .image("image: 2 ,2,0,0,29\r\n", "P1")
               .image("image:2,3,0,0,29\n", "P22")
               .image("image:0,1,1,1,24\n", "g"),
           {{"g", 24, 1, 1}, {}, {"P22", 29, 0, 0}});
    // Refused: a length of 16777217, channel 16, length 0, format 35, a missing field, width 65536
    // and a negative channel.
    addRow("refusedAnnouncementsAreText", Stream()
                                              .text("image:0,16777217,30,40,27\n")
                                              .text("image:16,4,30,40,27\n")
                                              .text("image:0,0,30,40,27\n")
                                              .text("image:0,4,30,40,35\n")
                                              .text("image:0,4,30,40\n")
                                              .text("image:0,4,65536,40,27\n")
                                              .text("image:-1,4,30,40,27\n")
                                              .wave("a:1\n", {1}));
    // Only 5 of the 10 announced bytes arrive, so the whole announcement stays held.
    addRow("imagePayloadHeld", Stream()
                                   .wave("a:1\n", {1})
                                   .held("image:0,10,30,40,27\n\xFF\xD8"
                                         "345"));
    addRow("signatureHeld", Stream().wave("a:1\n", {1}).held("image:0,100,0,0,28\n\x89PN"));
    // Formats 34, 32 and 30 take whatever bytes follow, newlines included.
    addRow("formatsWithoutSignatureTakeAnyBytes",
           Stream()
               .image("image:0,3,0,0,34\n", "abc")
               .image("image:1,2,0,0,32\n", "\n\n")
               .image("image:2,4,0,0,30\n", "P6\n1")
               .wave("a:1\n", {1}),
           {{"abc", 34, 0, 0}, {"\n\n", 32, 0, 0}, {"P6\n1", 30, 0, 0}});
    // A line that announces a picture whose bytes cannot follow is text, and the
    // samples after it are decoded instead of being taken for its payload.
    addRow("payloadThatCannotBeThePictureIsText", Stream()
                                                      .text("image:0,16777216,0,0,27\n")
                                                      .wave("a:1\n", {1})
                                                      .text("image:0,40,0,0,28\n")
                                                      .text("\x89PNG\r\n\x1B\n")
                                                      .text("image:0,1,0,0,25\n")
                                                      .text("B\n")
                                                      .text("image:0,9,2,1,24\n")
                                                      .text("image:0,4,0,5,24\n")
                                                      .wave("a:2\n", {2}));
    // A payload of exactly 16777216 bytes, the largest length accepted in the rows above.
    QByteArray largest(16 * 1024 * 1024, 'j');
    largest[0] = '\xFF';
    largest[1] = '\xD8';
    addRow("largestImage", Stream().image("image:0,16777216,30,40,27\n", largest), {{largest, 27, 30, 40}});

    // A payload that starts as the picture's format does is taken whole, sample lines
    // or not; decoding resumes after its bytes.
    QByteArray blinded = "\xFF\xD8" + QByteArray("a:1\n").repeated(1000);
    // Padded so the payload is exactly the largest length; the thousand sample lines inside it
    // must give no frames.
    blinded += QByteArray(16 * 1024 * 1024 - blinded.size(), 'j');
    addRow("announcementTakesWhatFollows",
           Stream().image("image:0,16777216,0,0,27\n", blinded).wave("a:2\n", {2}), {{blinded, 27, 0, 0}});

    // 256 values are accepted; the same line with a 257th value is text.
    QByteArray channels256 = "c:0";
    for (int i = 1; i < 256; ++i)
        channels256 += ',' + QByteArray::number(i);
    addRow(
        "channelBound",
        Stream().wave(channels256 + '\n', counting(256, 0)).text(channels256 + ",256\n").wave("a:1\n", {1}));
    // A line of 16381 + 3 = 16384 bytes with its end decodes; the one below, 16389 bytes, is text.
    addRow("lineBound", Stream()
                            .wave(QByteArray(16381, 'n') + ":1\n", {1})
                            .text(QByteArray(16384, 'n') + ":1,2\n")
                            .wave("a:2\n", {2}));
    // A run with no line end is not held forever but given up as text.
    addRow("runWithoutLineEndIsText", Stream().text(QByteArray(20000, 'x')));
}

void tst_Engines::vuraDadiz_data()
{
    addColumns();
    const QVector<float> demo1{0.1f, 0.047118f, 0.003927f, 0.062791f, 0.015707f};
    const QVector<float> demo2{-1.7f, 0.094108f, 0.007854f, 0.125333f, 0.031411f};
    addRow("demoFrames", Stream().wave(sample(demo1), demo1).wave(sample(demo2), demo2));
    const QVector<float> special = fromWords({0x7FC00000, 0x7F800001, 0xFF800000, 0x80000000});
    addRow("nanAndNegativeInfinity", Stream().wave(sample(special), special));
    // Each tail closes its own frame, so two samples give two frames.
    addRow("positiveInfinityEndsFrame", Stream().wave(sample({1}), {1}).wave(sample({2}), {2}));
    const QVector<float> straddling{0.0f, floatFromBits(0x3F807F80)};
    // The decoder checks for the tail word by word, so a pattern spread across two values does not
    // end the frame.
    addRow("tailPatternAcrossValuesIgnoredInStep",
           Stream().wave(sample({5, 6}), {5, 6}).wave(sample(straddling), straddling));

    // Runs of 3 and 1 garbage bytes, not a multiple of 4, are given up as text and the next frame
    // still decodes.
    addRow("misalignedGarbageResyncsAtOnce", Stream()
                                                 .wave(sample({1, 2}), {1, 2})
                                                 .text("\x01\x02\x03")
                                                 .wave(sample({3, 4}), {3, 4})
                                                 .text("\x05")
                                                 .wave(sample({5, 6, 7}), {5, 6, 7})
                                                 .wave(sample({8}), {8}));
    addRow("alignedGarbageJoinsFrame",
           Stream()
               .wave(raw("\x01\x02\x03\x04") + sample({1, 2}), {floatFromBits(0x04030201), 1, 2})
               .wave(sample({3, 4}), {3, 4}));
    addRow("longTextRunEndsAtTail",
           Stream().text(QByteArray(1100, 't') + sample({1, 2})).wave(sample({3, 4}), {3, 4}));
    // With no tail in 1100 bytes, all but the last three are given up as text, and those three
    // stay held.
    addRow("tailNeverComes", Stream().text(QByteArray(1097, 't')).held("ttt"));
    // A 500-byte run after a frame is kept waiting instead.
    addRow("shortRunHeld", Stream().wave(sample({1}), {1}).held(QByteArray(500, 't')));
    // As for DureRidiv, 256 values are accepted and 257 make the frame text.
    addRow("channelBound", Stream()
                               .wave(sample(counting(256, 1)), counting(256, 1))
                               .text(sample(counting(257, 1)))
                               .wave(sample({1}), {1}));
    // A tail with no values before it is text, not an empty frame.
    addRow("loneTailIsText", Stream().wave(sample({1}), {1}).text(tailBytes()).wave(sample({2}), {2}));

    const QByteArray jpeg = raw("\xff\xd8\x00\x00\x80\x7f\xff\xd9");
    // Preamble words: channel, length, width, height, format, then two tails; the 8 payload bytes
    // are taken by count, whatever they hold.
    addRow("image",
           Stream().image(wordBytes({0, 8, 200, 300, 27, kTail, kTail}), jpeg).wave(sample({1}), {1}),
           {{jpeg, 27, 200, 300}});
    // Four aligned garbage bytes before the preamble do not stop the image, which lands on channel
    // 2.
    addRow("imageAfterAlignedGarbage",
           Stream().text("abcd").image(wordBytes({2, 8, 4, 2, 24, kTail, kTail}), "grey8px!"),
           {{}, {}, {"grey8px!", 24, 4, 2}});
    const QVector<quint32> oversized{0, 16 * 1024 * 1024 + 1, 200, 300, 27};
    // A length one past 16 MiB is refused: the preamble and first tail decode as an ordinary
    // sample, and the second tail is left alone as text.
    addRow("oversizedImageIsNoImage", Stream()
                                          .wave(wordBytes(oversized) + tailBytes(), fromWords(oversized))
                                          .text(tailBytes())
                                          .wave(sample({1}), {1}));
    const QVector<quint32> preambleWords{0, 5, 200, 300, 27};
    addRow("preambleShapeWithoutSecondTailIsSample",
           Stream()
               .wave(wordBytes(preambleWords) + tailBytes(), fromWords(preambleWords))
               .wave(sample({1}), {1}));
    // With the stream ending after the first tail, the bytes are held, since a second tail may
    // still come.
    addRow("preambleAwaitsSecondTail",
           Stream().wave(sample({1}), {1}).held(wordBytes(preambleWords) + tailBytes()));
    // Only 100 of the 1000 payload bytes have arrived, so everything from the preamble on stays
    // held.
    addRow("imagePayloadHeld",
           Stream()
               .wave(sample({1}), {1})
               .held(wordBytes({0, 1000, 200, 300, 27, kTail, kTail}) + QByteArray(100, 'p')));
    const QByteArray largest(16 * 1024 * 1024, 'j');
    addRow("largestImage",
           Stream().image(wordBytes({0, 16 * 1024 * 1024, 200, 300, 27, kTail, kTail}), largest),
           {{largest, 27, 200, 300}});
}

void tst_Engines::kesaTorin_data()
{
    addColumns();
    // An empty stream gives nothing.
    addRow("nothing", Stream());
    addRow("unfinishedLineShownAtOnce", Stream().text("abc"));
    // KesaTorin shows other engines' frames and a 20000-byte run as text.
    addRow("framesOfOtherEnginesAreText", Stream().text(tailBytes() + "image:0,5,1,1,27\n" + "a:1,2\n" +
                                                        sample({1}) + QByteArray(20000, 'x')));
}

void tst_Engines::sameFramesHoweverCut_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QByteArray>("stream");
    for (const char *engine : {"DureRidiv", "VuraDadiz"}) {
        // Four seeds per engine. KesaTorin is left out because these streams are built from the
        // other two formats.
        for (unsigned seed = 1; seed <= 4; ++seed)
            QTest::addRow("%s %u", engine, seed) << engine << mixedStream(engine, seed);
    }
}

// Where the chunk boundaries fall must never change what a stream decodes to.
void tst_Engines::sameFramesHoweverCut()
{
    QFETCH(QString, engine);
    QFETCH(QByteArray, stream);
    QList<Frame> whole;
    for (const QVector<int> &chunks : chunkings(stream.size())) {
        const std::unique_ptr<QObject> object = newEngine(engine);
        const QList<Frame> decoded =
            decode(qobject_cast<DataEngineInterface *>(object.get()), stream, chunks);
        if (QTest::currentTestFailed())
            return;
        // The one-chunk split is the reference. The comparisons below need it to come first from
        // chunkings. More than 10 frames confirms the stream really holds frames to compare.
        if (chunks.size() == 1) {
            whole = decoded;
            QVERIFY(whole.size() > 10);
            continue;
        }
        if (decoded != whole)
            qInfo() << "chunks of" << chunks.mid(0, 3) << "... (" << chunks.size() << "chunks )";
        QCOMPARE(decoded, whole);
        // Run on a fresh engine for every split except the one-chunk reference.
        const std::unique_ptr<QObject> rowsObject = newEngine(engine);
        const QList<Frame> rows = decodeRows(rowsObject.get(), stream, chunks);
        if (QTest::currentTestFailed())
            return;
        if (rows != whole)
            qInfo() << "rows, chunks of" << chunks.mid(0, 3) << "... (" << chunks.size() << "chunks )";
        QCOMPARE(rows, whole);
    }
}

void tst_Engines::recordsReusedInSteadyState_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QByteArray>("block");
    QByteArray lines;
    QByteArray frames;
    for (int i = 0; i < 50; ++i) {
        // Fifty lines and fifty binary frames with the same values, one block per engine.
        lines += "m:-12.345678,1,2,3,4,5,6," + QByteArray::number(i) + "\r\n";
        frames += sample({-12.345678f, 1, 2, 3, 4, 5, 6, float(i)});
    }
    QTest::newRow("DureRidiv") << "DureRidiv" << lines;
    QTest::newRow("VuraDadiz") << "VuraDadiz" << frames;
}

// Steady-state decoding keeps its frame records and their value storage, and the
// storage of its rows.
void tst_Engines::recordsReusedInSteadyState()
{
    QFETCH(QString, engine);
    QFETCH(QByteArray, block);
    const std::unique_ptr<QObject> object = newEngine(engine);
    auto *decoder = qobject_cast<DataEngineInterface *>(object.get());
    QList<const void *> first;
    // The same block three times; the addresses of each record and of its values' storage must
    // match round 0, so nothing is reallocated.
    for (int round = 0; round < 3; ++round) {
        decoder->ProcessData(block.constData(), block.size());
        QCOMPARE(decoder->frames.size(), 50);
        QList<const void *> storage;
        for (const EngineFrame *frame : qAsConst(decoder->frames))
            storage << frame << frame->values.constData();
        if (round == 0)
            first = storage;
        else
            QCOMPARE(storage, first);
    }
    // The same object continues with ProcessRows. It must leave frames empty and return all 50
    // values in one row, keeping that row's storage address across rounds.
    auto *rows = qobject_cast<DataEngineRowsInterface *>(object.get());
    QVERIFY(rows);
    const void *firstRows = nullptr;
    for (int round = 0; round < 3; ++round) {
        rows->ProcessRows(block.constData(), block.size());
        QVERIFY(decoder->frames.isEmpty());
        QCOMPARE(rows->rows.size(), 1);
        QCOMPARE(rows->rows.at(0).count, 50);
        if (round == 0)
            firstRows = rows->rows.at(0).values;
        else
            QCOMPARE(static_cast<const void *>(rows->rows.at(0).values), firstRows);
    }
}

void tst_Engines::framesPerCallBounded_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QByteArray>("frame");
    QTest::newRow("DureRidiv") << "DureRidiv" << QByteArray("1\n");
    // The smallest frame for each engine: 2 bytes for DureRidiv, one value and a tail for
    // VuraDadiz.
    QTest::newRow("VuraDadiz") << "VuraDadiz" << sample({1});
}

// One huge batch of tiny frames yields a bounded number of records per call; the rest
// stays unconsumed and comes first in the next call.
void tst_Engines::framesPerCallBounded()
{
    QFETCH(QString, engine);
    QFETCH(QByteArray, frame);
    // Each call may yield at most 65536 frames; the block holds 10 more.
    const int limit = 1 << 16;
    const QByteArray block = frame.repeated(limit + 10);
    const std::unique_ptr<QObject> object = newEngine(engine);
    auto *decoder = qobject_cast<DataEngineInterface *>(object.get());
    decoder->ProcessData(block.constData(), block.size());
    QCOMPARE(decoder->frames.size(), limit);
    // end is the index of a frame's last byte within the data passed to that call, so end + 1 is
    // the count consumed. For DureRidiv that is 65536 × 2 = 131072.
    const int consumed = decoder->frames.last()->end + 1;
    QCOMPARE(consumed, limit * frame.size());
    // The unconsumed rest goes in again and gives the last 10 frames. Their ends count from the
    // new start, e.g. 10 × 2 - 1 = 19 for DureRidiv.
    decoder->ProcessData(block.constData() + consumed, block.size() - consumed);
    QCOMPARE(decoder->frames.size(), 10);
    QCOMPARE(decoder->frames.last()->end, block.size() - consumed - 1);
}

// Runs on a QCoreApplication, as no part of the test needs a GUI.
QTEST_GUILESS_MAIN(tst_Engines)
#include "tst_engines.moc"
