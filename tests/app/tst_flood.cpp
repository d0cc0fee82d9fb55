#include "floodrig.h"
#include "temphome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QtTest>

#include <vector>

// The real window fed as fast as a loopback TCP peer can write: memory stays bounded
// and is given back when the flood ends, and a click still takes effect at once.
// The soak script under bench/ runs the same floods for minutes, with figures.
class tst_Flood : public QObject
{
    Q_OBJECT

    static constexpr double kMiB = 1024.0 * 1024.0;
    // Generous bounds for a shared, loaded test machine; the aims (100 MB, 20 %) are
    // the soak's, which measures 50-100 MB and 20-25 %. Before the idle trim handed
    // back the fonts' pages and the flood's large buffers, 10 s after a flood was
    // 35-45 % over the baseline.
    static constexpr double kPeakGrowthMiB = 160;
    static constexpr double kAfterGrowth = 0.35;
    static constexpr double kClickMs = 250;

private slots:
    void initTestCase()
    {
        QVERIFY(home_.isValid());
        qApp->setQuitOnLastWindowClosed(false);
        QVERIFY(rig_.start(QString::fromLocal8Bit(qgetenv("PEXO_RUN_DIR"))));
        QVERIFY(rig_.setHexView(false));
        // The baseline is the idle program, after the trim that follows start-up.
        QTest::qWait(5000);
        baseline_ = FloodRig::rssBytes();
    }

    void cleanupTestCase() { rig_.stop(); }

    // Random bytes in the text view drew every character the fonts have, and each new
    // glyph grew a texture that was never given back: 1.5 GB after a few floods.
    void memoryStaysBoundedAndReturns()
    {
        QVERIFY(rig_.open({QStringLiteral("DureRidiv"), QStringLiteral("random"), 15, 0}));
        qint64 peak = 0;
        while (rig_.flooding()) {
            QTest::qWait(100);
            peak = qMax(peak, FloodRig::rssBytes());
        }
        QVERIFY(rig_.waitDone(20000));
        QTest::qWait(10000);
        const qint64 after = FloodRig::rssBytes();
        const QByteArray figures =
            QStringLiteral("%1 MiB over %2 s; RSS baseline %3, peak %4, 10 s after %5 MiB")
                .arg(rig_.bytesWritten() / kMiB, 0, 'f', 0)
                .arg(rig_.secondsWritten(), 0, 'f', 1)
                .arg(baseline_ / kMiB, 0, 'f', 1)
                .arg(peak / kMiB, 0, 'f', 1)
                .arg(after / kMiB, 0, 'f', 1)
                .toUtf8();
        qInfo("%s", figures.constData());
        QVERIFY2(peak < baseline_ + qint64(kPeakGrowthMiB * kMiB), figures.constData());
        QVERIFY2(after < baseline_ + qint64(kAfterGrowth * double(baseline_)), figures.constData());
    }

    void clickTakesEffectDuringAFlood_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("stream");
        QTest::newRow("random bytes") << "DureRidiv"
                                      << "random";
        QTest::newRow("sample lines") << "DureRidiv"
                                      << "dureridiv";
        QTest::newRow("binary frames") << "VuraDadiz"
                                       << "vuradadiz";
    }

    // A chip of the console's header, clicked with the press and release queued like
    // a person's: they wait their turn behind whatever the flood put on the GUI thread.
    void clickTakesEffectDuringAFlood()
    {
        QFETCH(QString, engine);
        QFETCH(QString, stream);
        QVERIFY(rig_.open({engine, stream, 12, 0}));
        QTest::qWait(1500);
        QQuickItem *chip = rig_.item("consoleSentChip");
        std::vector<double> waits;
        for (int i = 0; i < 9 && rig_.flooding(); ++i) {
            QSignalSpy toggled(chip, SIGNAL(toggled()));
            QElapsedTimer clock;
            clock.start();
            rig_.postClick(chip);
            QVERIFY(toggled.wait(5000));
            waits.push_back(clock.nsecsElapsed() / 1e6);
            QTest::qWait(200);
        }
        QVERIFY(rig_.waitDone(30000));
        QVERIFY(waits.size() >= 5);
        const double median = percentile(waits, 0.5);
        qInfo("click to effect: median %.0f ms, worst %.0f ms", median, percentile(waits, 1.0));
        QVERIFY2(median < kClickMs, qPrintable(QString::number(median)));
    }

private:
    TempHome home_;
    FloodRig rig_{qApp};
    qint64 baseline_ = 0;
};

QTEST_MAIN(tst_Flood)
#include "tst_flood.moc"
