#include "dataengineloader.h"
#include "datahub.h"
#include "offscreenscene.h"
#include "ringbufferwave.h"

#include <QQuickWindow>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 200;

// Text sample lines of `channels` values each, `count` of them from sample `first`.
QByteArray sampleLines(int channels, int first, int count)
{
    QByteArray bytes;
    for (int k = first; k < first + count; ++k) {
        for (int c = 0; c < channels; ++c)
            bytes += QByteArray::number((k + 37 * c) % 200 - 100) + (c + 1 < channels ? "," : "\n");
    }
    return bytes;
}

} // namespace

// The chart's renderer reads the hub's store while a link's thread decodes into it.
// Rendered without a window, so that it runs under ThreadSanitizer with the unit
// tests.
class tst_RenderIntake : public QObject
{
    Q_OBJECT

    QTemporaryDir home_;

private slots:
    void initTestCase()
    {
        QVERIFY(home_.isValid());
        qputenv("HOME", home_.path().toUtf8());
        // llvmpipe's own rasteriser threads would only slow the run down.
        qputenv("LP_NUM_THREADS", "0");
        DataEngineLoader::setRunPath(qEnvironmentVariable("PEXO_RUN_DIR"));
    }

    void chartRendersWhileFramesArrive()
    {
        OffscreenScene scene(QSize(kWidth, kHeight), false);
        if (!scene.ok() && qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("no X display for an OpenGL context");
        QVERIFY(scene.ok());

        DataHub hub;
        hub.set_size(5000);
        DataEngineLoader *loader = hub.data_engine_loader();
        loader->loadEngines();
        loader->selectEngine(loader->name_list().indexOf("DureRidiv"));
        QVERIFY(loader->currentEngine());

        RingBufferWave wave(scene.root());
        wave.setSize(QSizeF(kWidth, kHeight));
        wave.set_datahub(&hub);
        wave.set_top_value(100.0);
        wave.set_bottom_value(-100.0);
        wave.set_draw_index_begin(0);
        wave.set_draw_index_end(4999);
        for (int c = 0; c < 4; ++c)
            wave.add_line(c);

        // Runs of frames of two, three and four channels: the store re-lays its rings
        // between frames the renderer draws.
        std::atomic<bool> done{false};
        std::thread link([&hub, &done] {
            for (int run = 0; run < 60; ++run) {
                const QByteArray bytes = sampleLines(2 + run % 3, run * 400, 400);
                for (int at = 0; at < bytes.size(); at += 512) {
                    const QByteArray chunk = bytes.mid(at, 512);
                    hub.PutRawData(chunk.constData(), chunk.size(), QDateTime::currentDateTime());
                }
            }
            done = true;
        });

        int frames = 0;
        int drawn = 0;
        while (!done || frames < 10) {
            wave.update();
            scene.frame();
            ++frames;
            drawn += wave.num_points() > 0 ? 1 : 0;
            // The interface changes the ring size meanwhile.
            if (frames % 25 == 0)
                hub.set_size(frames % 50 ? 3000 : 5000);
        }
        link.join();
        scene.frame();
        QVERIFY(drawn > 0);
        QCOMPARE(wave.num_points(), hub.size());
        QCOMPARE(hub.num_lines(), 2 + 59 % 3);
    }
};

QTEST_MAIN(tst_RenderIntake)
#include "tst_renderintake.moc"
