#include "idletrim.h"

#include <QDirIterator>
#include <QFile>
#include <QQuickWindow>
#include <QtTest>

#include <sys/mman.h>

#include <cctype>

// Freed heap goes back to the system once when the windows stop drawing, never while
// they draw; the resident pages of mapped font files also go while they draw.
class tst_IdleTrim : public QObject
{
    Q_OBJECT

private slots:
    void trimsOnceWhenDrawingStops()
    {
        QQuickWindow window;
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        int trims = 0;
        int drawingPeriods = 0;
        IdleTrim trim([&trims] { ++trims; }, [&drawingPeriods] { ++drawingPeriods; }, 300);

        // A redraw asked for every 20 ms, for longer than several periods.
        QTimer redraw;
        connect(&redraw, &QTimer::timeout, &window, &QQuickWindow::update);
        redraw.start(20);
        QTest::qWait(1500);
        QCOMPARE(trims, 0);
        QVERIFY(drawingPeriods >= 2);

        redraw.stop();
        QTRY_COMPARE_WITH_TIMEOUT(trims, 1, 20000);
        // Staying idle trims no more; drawing again and stopping trims once more.
        const int drawn = drawingPeriods;
        QTest::qWait(1000);
        QCOMPARE(trims, 1);
        QCOMPARE(drawingPeriods, drawn);
        redraw.start(20);
        QTest::qWait(700);
        redraw.stop();
        QTRY_COMPARE_WITH_TIMEOUT(trims, 2, 20000);
    }

    // A flood of random text reads glyphs from every fallback font; the pages of the
    // mapped font files it touched are handed back, and read again when needed.
    void dropsResidentPagesOfMappedFonts()
    {
        const QString path = fontFile();
        QVERIFY2(!path.isEmpty(), "no font file found");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const qint64 size = file.size();
        void *mapped = mmap(nullptr, size_t(size), PROT_READ, MAP_PRIVATE, file.handle(), 0);
        QVERIFY(mapped != MAP_FAILED);
        const auto *bytes = static_cast<const unsigned char *>(mapped);
        unsigned sum = 0;
        for (qint64 i = 0; i < size; i += 4096)
            sum += bytes[i];
        QVERIFY(residentKiB(mapped) > 0);

        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        QVERIFY(IdleTrim::dropFontPages(maps.readAll()) >= size);
        QCOMPARE(residentKiB(mapped), 0);
        // The bytes read back are the file's own.
        unsigned again = 0;
        for (qint64 i = 0; i < size; i += 4096)
            again += bytes[i];
        QCOMPARE(again, sum);
        munmap(mapped, size_t(size));
    }

private:
    static QString fontFile()
    {
        QDirIterator it(QStringLiteral("/usr/share/fonts"), {"*.ttf", "*.otf", "*.ttc"}, QDir::Files,
                        QDirIterator::Subdirectories);
        return it.hasNext() ? it.next() : QString();
    }

    // The resident size of the mapping that starts at `start`, in KiB.
    static int residentKiB(const void *start)
    {
        QFile smaps(QStringLiteral("/proc/self/smaps"));
        if (!smaps.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray head = QByteArray::number(quintptr(start), 16) + '-';
        bool inside = false;
        for (const QByteArray &line : smaps.readAll().split('\n')) {
            // A mapping's header starts with its address range in lower-case hex; its
            // fields with a capitalised name.
            if (!line.isEmpty() && std::isxdigit(static_cast<unsigned char>(line.at(0))) &&
                !std::isupper(static_cast<unsigned char>(line.at(0))))
                inside = line.startsWith(head);
            else if (inside && line.startsWith("Rss:"))
                return line.mid(4).trimmed().split(' ').first().toInt();
        }
        return -1;
    }
};

QTEST_MAIN(tst_IdleTrim)
#include "tst_idletrim.moc"
