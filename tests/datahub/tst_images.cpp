/*
 * Tests that raw and encoded picture records become QImages through decodeEngineImage and reach
 * QML through the hub's ImageProvider and ColorImageProvider, with applyEffectToPics checked on
 * its own. Helpers build engine records and "VuraDadiz" frames from little-endian words. Each
 * decode case sets a format code, declared sides and a declared byte count, and expects either a
 * picture of a given size or a null one. A hub test feeds frames on several channels and checks
 * which picture each channel serves. initTestCase points HOME at a temporary folder and creates a
 * shared hub and an icon, which the later tests rely on.
 */
#include "colorimageprovider.h"
#include "datahub.h"
#include "imagedecode.h"
#include "imageeffect.h"
#include "imageprovider.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QtEndian>
#include <QtTest>

#include <climits>
#include <memory>

namespace {

// Encodes a 32-bit value as four little-endian bytes, the unit every frame header is built from.
QByteArray word(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A "VuraDadiz" picture for image channel `channel`.
QByteArray imageFrame(const QByteArray &payload, int format, int width, int height, int channel = 0)
{
    // The header is seven words: channel, payload byte count, width, height and format, then two
    // fixed words, followed by the payload itself.
    return word(quint32(channel)) + word(quint32(payload.size())) + word(quint32(width)) +
           word(quint32(height)) + word(quint32(format)) + word(0x7F800000) + word(0x7F800000) + payload;
}

QByteArray picture(int n)
{
    QFile file(QStringLiteral(PEXO_PICTURES_DIR "/%1.jpg").arg(n));
    // An unreadable picture gives an empty array, which initTestCase checks for picture 1 so later
    // tests don't fail for a less obvious reason.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

EngineImage engineImage(const QByteArray &bytes, int format, int width, int height, int size)
{
    EngineImage image;
    // Copies the bytes into the entry's own vector, so the decode test can overwrite them later
    // without touching the caller's array.
    image.data = QVector<unsigned char>(bytes.cbegin(), bytes.cend());
    image.format = format;
    image.width = width;
    image.height = height;
    image.size = size;
    return image;
}

QImage placeholder()
{
    // Converted to ARGB32 so samePixels and size checks compare it with served pictures whatever
    // format the resource loads in.
    return QImage(QStringLiteral(":/content/place_holder_img.png")).convertToFormat(QImage::Format_ARGB32);
}

bool samePixels(const QImage &a, const QImage &b)
{
    // Both sides are brought to ARGB32 first, so a picture and its placeholder match by pixel
    // values even when their QImage formats differ.
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

// The colour of a pixel with its alpha taken out, and its alpha.
QColor straight(const QImage &image, int x, int y)
{
    return QColor::fromRgba(image.pixel(x, y));
}

} // namespace

class tst_Images : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // HOME is moved into the temporary folder so nothing the hub writes lands in the real home
        // directory.
        QVERIFY(home_.isValid());
        qputenv("HOME", home_.path().toLocal8Bit());
        DataEngineLoader::setRunPath(qEnvironmentVariable("PEXO_RUN_DIR"));
        // The first hub brings the library's resources in.
        hub_ = std::make_unique<DataHub>();
        QVERIFY(!picture(1).isEmpty());
        // The placeholder is 160 x 120; the provider tests below recognise it by this size.
        QCOMPARE(placeholder().size(), QSize(160, 120));

        // A 32 x 32 icon: an opaque black square, one half-transparent pixel, the rest clear.
        QImage icon(32, 32, QImage::Format_ARGB32);
        icon.fill(Qt::transparent);
        QPainter painter(&icon);
        // The square covers pixels 10 to 21 on both axes, so (15, 15) lies inside it, (8, 15) is
        // two pixels to its left and (3, 15) seven.
        painter.fillRect(10, 10, 12, 12, Qt::black);
        painter.end();
        icon.setPixel(16, 4, qRgba(0, 0, 0, 128));
        iconPath_ = home_.filePath("icon.png");
        QVERIFY(icon.save(iconPath_));
    }

    // Columns give the entry exactly as the engine would: bytes, a format code, declared sides and
    // a declared byte count. Where the last column is invalid, the decode must come back null.
    void decodeEngineImage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("size");
        QTest::addColumn<QSize>("decoded"); // invalid: undecodable

        const QByteArray jpeg = picture(1);
        // Eight bytes: a 4 x 2 Grayscale8 picture exactly, or a 3 x 2 one once each 3-byte row is
        // padded to 4 bytes.
        const QByteArray eight("\x00\x40\x80\xFF\x10\x20\x30\x40", 8);
        QTest::newRow("JPEG whatever the size says")
            << jpeg << 27 << 4 << 2 << jpeg.size() << QSize(320, 240);
        QTest::newRow("bytes that are no JPEG") << QByteArray(500, 'x') << 27 << 320 << 240 << 500 << QSize();
        QTest::newRow("Grayscale8") << eight << 24 << 4 << 2 << 8 << QSize(4, 2);
        QTest::newRow("rows padded to 32 bits") << eight << 24 << 3 << 2 << 8 << QSize(3, 2);
        // 4 x 2 at one byte per pixel needs 8 bytes, and a declared size of 7 is refused even
        // though 8 bytes are present.
        QTest::newRow("one byte short") << eight << 24 << 4 << 2 << 7 << QSize();
        // Six bytes hold 3 x 2 pixels but not the row padding: two rows of 4 bytes need 8.
        QTest::newRow("padding missing") << eight.left(6) << 24 << 3 << 2 << 6 << QSize();
        QTest::newRow("RGB32 far larger than its bytes") << eight << 4 << 1000 << 1000 << 8 << QSize();
        QTest::newRow("size beyond the bytes") << eight << 24 << 1000 << 1000 << 1000000 << QSize();
        // 65535 x 65535 pixels at four bytes each is about 17 GB, far beyond what an int byte
        // count can hold.
        QTest::newRow("sides whose product overflows") << eight << 5 << 65535 << 65535 << 8 << QSize();
        QTest::newRow("negative width") << eight << 24 << -4 << 2 << 8 << QSize();
        QTest::newRow("zero height") << eight << 24 << 4 << 0 << 8 << QSize();
        QTest::newRow("invalid format") << eight << 0 << 4 << 2 << 8 << QSize();
        QTest::newRow("negative format") << eight << -3 << 4 << 2 << 8 << QSize();
        QTest::newRow("format beyond the table") << eight << 35 << 4 << 2 << 8 << QSize();
        QTest::newRow("empty entry") << QByteArray() << 24 << 4 << 2 << 0 << QSize();
        QTest::newRow("Indexed8 without palette") << eight << 3 << 4 << 2 << 8 << QSize(4, 2);
        // Five one-bit pixels pad to a 4-byte row, so two rows take exactly the 8 bytes given.
        QTest::newRow("Mono") << eight.left(8) << 1 << 5 << 2 << 8 << QSize(5, 2);

        // Formats whose channel bits QImage stores in wider pixels: a record sized by
        // the channel bits is short, and copying it read past the engine's buffer.
        QTest::newRow("RGB666 sized by its 18 bits") << QByteArray(100, 'x') << 9 << 8 << 5 << 100 << QSize();
        QTest::newRow("RGB666 at 24 bits") << QByteArray(120, 'x') << 9 << 8 << 5 << 120 << QSize(8, 5);
        // 32 pixels of 15 bits are 60 bytes, while QImage's 16-bit pixels need 64.
        QTest::newRow("RGB555 sized by its 15 bits") << QByteArray(60, 'x') << 11 << 32 << 1 << 60 << QSize();
        QTest::newRow("ARGB8555 sized by its 23 bits")
            << QByteArray(92, 'x') << 12 << 32 << 1 << 92 << QSize();
        QTest::newRow("RGB444 sized by its 12 bits") << QByteArray(60, 'x') << 14 << 8 << 5 << 60 << QSize();
        // 8 pixels at 16 bits make 16 bytes a row, so 5 rows are 80 bytes, against 60 when sized
        // by 12 bits.
        QTest::newRow("RGB444 at 16 bits") << QByteArray(80, 'x') << 14 << 8 << 5 << 80 << QSize(8, 5);

        // A few bytes of SVG may declare any size; the picture is refused before the
        // decoder allocates it.
        const auto svg = [](int width, int height) {
            return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\">"
                                  "<rect width=\"10\" height=\"10\" fill=\"red\"/></svg>")
                .arg(width)
                .arg(height)
                .toLatin1();
        };
        const QByteArray small = svg(40, 30);
        const QByteArray huge = svg(20000, 20000);
        // Side 0 x 0 in the entry: for encoded formats the declared sides are ignored and the
        // picture sizes itself.
        QTest::newRow("SVG") << small << 34 << 0 << 0 << small.size() << QSize(40, 30);
        QTest::newRow("SVG of 20000 x 20000") << huge << 34 << 0 << 0 << huge.size() << QSize();
        // 16384 is accepted as a side; 16384 x 4 x 4 bytes is only 256 KB.
        QTest::newRow("SVG at the side limit")
            << svg(16384, 4) << 34 << 0 << 0 << svg(16384, 4).size() << QSize(16384, 4);
        QTest::newRow("SVG one beyond the side limit")
            << svg(16385, 4) << 34 << 0 << 0 << svg(16385, 4).size() << QSize();
        // Each side is under the limit, but 10000 x 10000 x 4 bytes is 400 MB, beyond 256 MB, so
        // the total is refused as well.
        QTest::newRow("SVG within the sides, beyond 256 MB")
            << svg(10000, 10000) << 34 << 0 << 0 << svg(10000, 10000).size() << QSize();
        // Qt's GIF reader sizes its canvas by the first frame where the screen is
        // missing: a screen of 0 x 0 and a frame of 10000 x 10000 at x = 60000.
        const auto gif = [](quint16 screen, quint16 left, quint16 side) {
            // Writes a 16-bit value low byte first, as the GIF fields need.
            const auto le = [](quint16 v) { return QByteArray(1, char(v & 0xFF)) + char(v >> 8); };
            // Builds a screen of screen x screen holding one frame of side x side at x = left.
            return "GIF89a" + le(screen) + le(screen) + QByteArray("\x80\0\0\0\0\0\xFF\xFF\xFF,", 10) +
                   le(left) + le(0) + le(side) + le(side) + QByteArray("\0\x02\x02\x44\x01\0;", 7);
        };
        QTest::newRow("GIF") << gif(1, 0, 1) << 26 << 0 << 0 << gif(1, 0, 1).size() << QSize(1, 1);
        QTest::newRow("GIF frame far outside its screen")
            << gif(0, 60000, 10000) << 26 << 0 << 0 << gif(0, 60000, 10000).size() << QSize();
        // Found by fuzzing: the reader's size() says 58 x 570, yet it decodes the
        // 61242 x 570 screen.
        const QByteArray understated("GIF89a\x3A\xEF\x3A\x02\x3A\x44\x3E\x2C\x3A\0\0\0\0\0\0\0\0\0\0"
                                     "\xFE\xFF\xFF\x65\0\0\x02\0;;",
                                     35);
        QTest::newRow("GIF decoding larger than it declares")
            << understated << 26 << 0 << 0 << understated.size() << QSize();
        // Found by fuzzing: an empty control extension, after which Qt reads one more
        // sub-block size, hides a frame that makes the canvas 65281 x 260.
        const QByteArray emptyExtension("GIF89a\x01\xFF\0\0\x01\xFF\x80!\xF9\0\0,\0\0\x04\x01@\0\0\0,"
                                        "\0\0\0\0\0\0\0\0\0\0\0\0\x1A",
                                        40);
        QTest::newRow("GIF frame behind an empty extension")
            << emptyExtension << 26 << 0 << 0 << emptyExtension.size() << QSize();
        // Found by fuzzing: Qt's reader takes bytes without a signature for a GIF and,
        // to say so, decodes them; 35 such bytes kept it busy for seconds.
        const QByteArray noSignature = QByteArray(6, '\0') + gif(1, 0, 1).mid(6);
        QTest::newRow("GIF without its signature")
            << noSignature << 26 << 0 << 0 << noSignature.size() << QSize();
        // The first 19 bytes plus ';' make 20, which the size column states directly.
        QTest::newRow("GIF without a frame") << gif(1, 0, 1).left(19) + ';' << 26 << 0 << 0 << 20 << QSize();
        // Bytes are decoded only as the format their code names.
        QTest::newRow("SVG sent as a JPG") << small << 27 << 0 << 0 << small.size() << QSize();
    }

    void decodeEngineImage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, format);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, size);
        QFETCH(QSize, decoded);
        EngineImage entry = engineImage(bytes, format, width, height, size);
        const QImage image = ::decodeEngineImage(entry);
        // A null QImage reports 0 x 0, so an expected failure is compared as that size.
        QCOMPARE(image.size(), decoded.isValid() ? decoded : QSize(0, 0));
        if (image.isNull())
            return;
        // The picture owns its pixels: changing the engine's bytes leaves it as it was.
        const QImage before = image.copy();
        // Overwrites the engine's vector after decoding. The comparison below fails if the picture
        // still points into that memory.
        std::fill(entry.data.begin(), entry.data.end(), 0x55);
        QCOMPARE(image, before);
        // Converting and showing every raw format must work, palette or not.
        QVERIFY(!QPixmap::fromImage(image).isNull());
    }

    void rawImageBytes_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // qint64 so counts beyond int can be stated. -1 is the expected result on overflow.
        QTest::addColumn<qint64>("bytes");
        // 33 one-bit pixels pad to 64 bits, 8 bytes a row, 16 bytes for two rows.
        QTest::newRow("Mono rows padded to 32 bits") << 1 << 33 << 2 << qint64(16);
        QTest::newRow("RGB666 in 24 bits") << 9 << 8 << 5 << qint64(120);
        // Each INT_MAX-bit row pads to 2^31 bits, which is 268435456 bytes; times INT_MAX rows
        // still fits in 64 bits.
        QTest::newRow("Mono of INT_MAX x INT_MAX") << 1 << INT_MAX << INT_MAX << qint64(268435456) * INT_MAX;
        // 4 x INT_MAX x INT_MAX is close to 2^64, beyond qint64, so the function reports -1
        // instead of a wrapped value.
        QTest::newRow("ARGB32 of INT_MAX x INT_MAX overflows") << 5 << INT_MAX << INT_MAX << qint64(-1);
        QTest::newRow("RGB888 of INT_MAX x INT_MAX overflows") << 13 << INT_MAX << INT_MAX << qint64(-1);
    }

    void rawImageBytes()
    {
        QFETCH(int, format);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(qint64, bytes);
        QCOMPARE(::rawImageBytes(format, width, height), bytes);
    }

    void grayscaleTakesItsBytesRowByRow()
    {
        const QByteArray bytes("\x00\x40\x80\xFF\x10\x20\x30\x40", 8);
        // Rows are taken in order: row 0 is 00 40 80 FF and row 1 is 10 20 30 40, so pixel (1, 1)
        // is 0x20.
        const QImage image = ::decodeEngineImage(engineImage(bytes, QImage::Format_Grayscale8, 4, 2, 8));
        QCOMPARE(image.format(), QImage::Format_Grayscale8);
        QCOMPARE(qGray(image.pixel(2, 0)), 0x80);
        QCOMPARE(qGray(image.pixel(3, 0)), 0xFF);
        QCOMPARE(qGray(image.pixel(1, 1)), 0x20);
    }

    void hubServesTheNewestPictureOrThePlaceholder()
    {
        DataHub hub;
        // Before any engine is chosen, channel 0 already serves the placeholder instead of a null
        // picture.
        QVERIFY(samePixels(hub.image(0), placeholder()));
        DataEngineLoader *loader = hub.data_engine_loader();
        loader->loadEngines();
        loader->selectEngine(loader->name_list().indexOf("VuraDadiz"));
        QVERIFY(loader->currentEngine());
        QVERIFY(samePixels(hub.image(0), placeholder()));

        const auto feed = [&hub](const QByteArray &bytes) {
            hub.PutRawData(bytes.constData(), bytes.size(), QDateTime::currentDateTime());
        };
        // Frames go to channels 0, 0, 1, 2 and 3; channel 0 gets two, and the later one must win.
        feed(imageFrame(picture(1), 27, 4, 2));
        feed(imageFrame(picture(3), 27, 4, 2));
        feed(imageFrame(QByteArray("\x00\x40\x80\xFF\x10\x20\x30\x40", 8), 24, 4, 2, 1));
        // Declares 1000 x 1000 RGB32 with 8 bytes, so channel 2 holds an entry that cannot decode.
        feed(imageFrame(QByteArray(8, 'x'), 4, 1000, 1000, 2));
        // An 8 x 5 RGB666 record of 100 bytes: 20 bytes short of what QImage reads.
        feed(imageFrame(QByteArray(100, 'x'), 9, 8, 5, 3));
        // Channels 2 and 3 still count toward the four even though they serve only the
        // placeholder.
        QCOMPARE(hub.image_count(), 4);
        QVERIFY(samePixels(hub.image(0), QImage::fromData(picture(3), "JPG")));
        QCOMPARE(hub.image(1).size(), QSize(4, 2));
        QCOMPARE(qGray(hub.image(1).pixel(3, 0)), 0xFF);
        QVERIFY(samePixels(hub.image(2), placeholder()));
        QVERIFY(samePixels(hub.image(3), placeholder()));
        QVERIFY(samePixels(hub.image(4), placeholder()));
        // Indices past the last channel and negative ones both fall back to the placeholder.
        QVERIFY(samePixels(hub.image(-1), placeholder()));
    }

    void dataProviderServesTheHubsPictures_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QSize>("served");
        QTest::newRow("channel 0") << "0" << QSize(320, 240);
        QTest::newRow("not a number means 0") << "x" << QSize(320, 240);
        QTest::newRow("channel without picture") << "7" << QSize(160, 120);
        // Text after '?' is ignored, so "7?12" asks for channel 7.
        QTest::newRow("refresh tick after the channel") << "7?12" << QSize(160, 120);
    }

    void dataProviderServesTheHubsPictures()
    {
        QFETCH(QString, id);
        QFETCH(QSize, served);
        auto hub = std::make_unique<DataHub>();
        DataEngineLoader *loader = hub->data_engine_loader();
        loader->loadEngines();
        loader->selectEngine(loader->name_list().indexOf("VuraDadiz"));
        const QByteArray frame = imageFrame(picture(2), 27, 1, 1);
        hub->PutRawData(frame.constData(), frame.size(), QDateTime::currentDateTime());

        std::unique_ptr<ImageProvider> provider(hub->takeImageProvider());
        QVERIFY(provider);
        // The provider can be taken only once; the second call returns null.
        QVERIFY(!hub->takeImageProvider());
        QCOMPARE(provider->imageType(), QQmlImageProviderBase::Pixmap);
        QSize size;
        // The requested 10 x 10 does not scale the result, and the size out-parameter reports 100
        // x 50 for every id in the table.
        QCOMPARE(provider->requestPixmap(id, &size, QSize(10, 10)).size(), served);
        QCOMPARE(size, QSize(100, 50));
        // The QML engine may outlive the hub.
        hub.reset();
        // After the hub is gone the provider must return a null pixmap and not reach into freed
        // hub data.
        QVERIFY(provider->requestPixmap(id, nullptr, QSize()).isNull());
    }

    void colorProviderPaintsTheIconWithAShadow()
    {
        ColorImageProvider provider;
        QCOMPARE(provider.imageType(), QQmlImageProviderBase::Pixmap);
        // The id is a colour, a middle field left empty here, and a file path, separated by '/';
        // the icon's opaque pixels take the colour.
        const QImage image = provider.requestPixmap("#FF0000//" + iconPath_, nullptr, QSize())
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(32, 32));
        QCOMPARE(straight(image, 15, 15), QColor(255, 0, 0));
        // The half-transparent pixel is recoloured too while it keeps roughly its alpha of 128.
        const QColor half = straight(image, 16, 4);
        QVERIFY2(half.red() > 200 && half.green() < 40 && half.alpha() >= 120,
                 qPrintable(half.name(QColor::HexArgb)));
        // Beside the square only the light grey shadow shows, fading outwards.
        const QColor near = straight(image, 8, 15);
        const QColor far = straight(image, 3, 15);
        // The shadow is light grey, about 0xD0 in each channel, within a tolerance of 8.
        QVERIFY2(qAbs(near.red() - 0xD0) <= 8 && qAbs(near.green() - 0xD0) <= 8 &&
                     qAbs(near.blue() - 0xD0) <= 8,
                 qPrintable(near.name(QColor::HexArgb)));
        QVERIFY2(near.alpha() > far.alpha() && near.alpha() < 255, qPrintable(near.name(QColor::HexArgb)));
        // The corner lies beyond the shadow's reach and stays fully clear.
        QCOMPARE(straight(image, 0, 0).alpha(), 0);
    }

    void colorProviderIds_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QSize>("served"); // invalid: null pixmap
        QTest::addColumn<QColor>("centre");

        QTest::newRow("empty") << "" << QSize() << QColor();
        QTest::newRow("colour only") << "#FF0000" << QSize() << QColor();
        // A single '/' is not enough to find the path, so nothing is served.
        QTest::newRow("one separator") << "#FF0000/" + iconPath_ << QSize() << QColor();
        QTest::newRow("missing picture") << "#FF0000//" + home_.filePath("none.png") << QSize() << QColor();
        // An empty colour field leaves the icon's black, and the text in the middle field does not
        // recolour it.
        QTest::newRow("no colour keeps the icon's")
            << "/#0000FF/" + iconPath_ << QSize(32, 32) << QColor(Qt::black);
        QTest::newRow("invalid colour keeps the icon's")
            << "nocolour//" + iconPath_ << QSize(32, 32) << QColor(Qt::black);
        // A resource path is accepted after the second '/', and the placeholder's centre turns
        // green.
        QTest::newRow("resource path")
            << "#00FF00/#000000/:/content/place_holder_img.png" << QSize(160, 120) << QColor(0, 255, 0);
    }

    void colorProviderIds()
    {
        QFETCH(QString, id);
        QFETCH(QSize, served);
        QFETCH(QColor, centre);
        ColorImageProvider provider;
        const QImage image = provider.requestPixmap(id, nullptr, QSize()).toImage();
        QCOMPARE(image.size(), served.isValid() ? served : QSize(0, 0));
        if (centre.isValid())
            QCOMPARE(straight(image, image.width() / 2, image.height() / 2).rgb(), centre.rgb());
    }

    void effectWithRoomAroundThePicture()
    {
        QImage square(10, 10, QImage::Format_ARGB32);
        square.fill(Qt::blue);
        // A null picture gives a null result even with a real effect.
        QVERIFY(applyEffectToPics(QImage(), new QGraphicsDropShadowEffect, 4).isNull());
        // With no effect the picture comes back unchanged.
        QCOMPARE(applyEffectToPics(square, nullptr, 4), square);

        auto *effect = new QGraphicsDropShadowEffect;
        effect->setBlurRadius(6);
        effect->setOffset(0, 0);
        effect->setColor(Qt::red);
        const QImage image = applyEffectToPics(square, effect, 5);
        // The margin of 5 is added on every side: 10 + 2 x 5 = 20.
        QCOMPARE(image.size(), QSize(20, 20));
        QCOMPARE(image.format(), QImage::Format_ARGB32);
        QCOMPARE(straight(image, 10, 10), QColor(Qt::blue));
        // x = 3 lies in the margin, two pixels left of the blue square at 5 to 14, so only the red
        // shadow shows there.
        const QColor shadow = straight(image, 3, 10);
        QVERIFY2(shadow.alpha() > 0 && shadow.red() > 200 && shadow.blue() < 40,
                 qPrintable(shadow.name(QColor::HexArgb)));
    }

private:
    // Stands in for HOME for the whole run, and holds icon.png.
    QTemporaryDir home_;
    // Kept alive for the whole run so the library's resources stay loaded for the later hubs and
    // providers.
    std::unique_ptr<DataHub> hub_;
    // The 32 x 32 icon written by initTestCase, used by every colour-provider id.
    QString iconPath_;
};

QTEST_MAIN(tst_Images)
#include "tst_images.moc"
