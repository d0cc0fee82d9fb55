/*
 * Checks what MarkerPainter draws for a Chart fixture: cursor and hover circles with value labels,
 * label plates, 2-D crossings and hover points, and time and plane measurements with dashed
 * arrows. Each test sets up a fresh chart, adjusts the wave, hub and painter, and calls
 * chart.paint(). It then inspects the recorded paths, lines, rects and texts, or raw pixels in the
 * last test. The checks rely on the fixture's layout: x pixel is five times the sample index, and
 * channels 0, 1 and 2 sit on rows 300, 200 and 100. That layout is how circle centres are mapped
 * back to channels.
 */
#include "markerchart.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <cmath>

// What the marker painter draws: cursor and hover markers, their value labels, and measurements.
class tst_MarkerDrawing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Points HOME at a temporary directory so anything stored under the home directory stays
        // out of the real one.
        QVERIFY(home_.isValid());
        qputenv("HOME", home_.path().toUtf8());
    }

    void cursorMarkers_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("pointIndex");
        QTest::addColumn<bool>("hidePoint");
        QTest::addColumn<bool>("hideText");
        QTest::addColumn<int>("hidden");
        QTest::addColumn<double>("mouseY");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("circles");
        QTest::addColumn<int>("radius");
        // Channel 1 shows two digits, the others the hub's six.
        const QStringList all{"0.000000", "10.00", "20.000000"};
        // Row fields are cursor line (-1 all, -2 none, otherwise a channel), sample index, hide
        // flags, a channel to hide, pointer y, expected labels, circle count and radius. A pointer
        // y of -1e4 keeps the pointer far from every row.
        QTest::newRow("All: one per shown curve")
            << -1 << 40 << false << false << -1 << -1e4 << all << 3 << 6;
        QTest::newRow("All skips a hidden curve")
            << -1 << 40 << false << false << 1 << -1e4 << QStringList{"0.000000", "20.000000"} << 2 << 6;
        QTest::newRow("None: the curve at the pointer")
            << -2 << 40 << false << false << -1 << 203.0 << QStringList{"10.00"} << 1 << 6;
        // With radius 60, y 150 is 50 pixels from both row 200 and row 100, so it is inside both.
        // Still only channel 1 is drawn.
        QTest::newRow("None: only the first curve near the pointer")
            << -2 << 40 << false << false << -1 << 150.0 << QStringList{"10.00"} << 1 << 60;
        // Y 250 is 50 pixels from rows 300 and 200, beyond radius 6, so None draws nothing.
        QTest::newRow("None: nothing away from the curves")
            << -2 << 40 << false << false << -1 << 250.0 << QStringList() << 0 << 6;
        QTest::newRow("one channel") << 2 << 40 << false << false << -1 << -1e4 << QStringList{"20.000000"}
                                     << 1 << 6;
        QTest::newRow("one hidden channel")
            << 2 << 40 << false << false << 2 << -1e4 << QStringList() << 0 << 6;
        QTest::newRow("a channel the hub lacks")
            << 9 << 40 << false << false << -1 << -1e4 << QStringList() << 0 << 6;
        QTest::newRow("hide_point") << -1 << 40 << true << false << -1 << -1e4 << QStringList() << 0 << 6;
        // hide_text drops the labels and their leader lines but keeps all three circles.
        QTest::newRow("hide_text") << -1 << 40 << false << true << -1 << -1e4 << QStringList() << 3 << 6;
        // A cursor before the drawn window, or past the end of the store, draws nothing.
        QTest::newRow("before the window")
            << -1 << -3 << false << false << -1 << -1e4 << QStringList() << 0 << 6;
        QTest::newRow("past the store")
            << -1 << kSize << false << false << -1 << -1e4 << QStringList() << 0 << 6;
    }

    void cursorMarkers()
    {
        QFETCH(int, line);
        QFETCH(int, pointIndex);
        QFETCH(bool, hidePoint);
        QFETCH(bool, hideText);
        QFETCH(int, hidden);
        QFETCH(double, mouseY);
        QFETCH(QStringList, labels);
        QFETCH(int, circles);
        QFETCH(int, radius);
        Chart chart;
        chart.marker.set_circle_radius(radius);
        // The window reaches past the store, so only the store bounds that row.
        if (pointIndex >= kSize)
            chart.wave.set_draw_index_end(kSize + 50);
        chart.hub.set_decimal(1, 3);
        if (hidden >= 0)
            chart.hub.set_if_draws(hidden, false);
        chart.wave.set_mouse_y_pixel(mouseY);
        MarkerPainter &m = chart.marker;
        const int id = m.add_cursor(pointIndex, line);
        m.set_cursor_hide_point(id, hidePoint);
        m.set_cursor_hide_text(id, hideText);
        const auto device = chart.paint();
        QCOMPARE(device->textList(), labels);
        QCOMPARE(device->paths().size(), circles);
        for (const DrawnPath &circle : device->paths()) {
            QCOMPARE(circle.bounds.width(), 2.0 * radius);
            // The centre x is 5 pixels per sample, so index 40 gives x 200. The centre y maps back
            // to a channel by rounding (300 - y) / 100; for example, y 200 gives channel 1.
            QCOMPARE(circle.bounds.center().x(), 5.0 * pointIndex);
            const int channel = int(std::lround((300 - circle.bounds.center().y()) / 100));
            QCOMPARE(circle.pen.color(), chart.hub.color(channel));
            QCOMPARE(circle.pen.widthF(), 1.0);
        }
        // Every label hangs on a leader line in its marker's colour.
        QCOMPARE(device->lines().size(), labels.size());
    }

    void valueLabelsSitOnPlates_data()
    {
        QTest::addColumn<QColor>("background");
        QTest::addColumn<int>("plates");
        QTest::newRow("a plate behind each label") << QColor(1, 2, 3, 200) << 3;
        // A transparent label background skips the plate rectangles entirely.
        QTest::newRow("a transparent background draws none") << QColor(Qt::transparent) << 0;
    }

    void valueLabelsSitOnPlates()
    {
        QFETCH(QColor, background);
        QFETCH(int, plates);
        Chart chart;
        chart.marker.set_label_background(background);
        chart.marker.set_label_color(QColor(250, 240, 230));
        chart.marker.add_cursor(40, -1);
        const auto device = chart.paint();
        QCOMPARE(device->texts().size(), 3);
        QCOMPARE(device->rects().size(), plates);
        for (int i = 0; i < device->rects().size(); ++i) {
            const DrawnRect &plate = device->rects().at(i);
            QCOMPARE(plate.brush.color(), background);
            const DrawnText &text = device->texts().at(i);
            // Rects and texts are paired by draw order. Each plate holds the point just above its
            // text's baseline and starts left of it, so the text sits inside its plate.
            QVERIFY2(plate.rect.contains(text.baseline - QPointF(0, 1)), qPrintable(text.text));
            QVERIFY(plate.rect.left() < text.baseline.x());
            // Outlined in the channel's colour, the text in the label colour.
            const int channel = int(std::lround((300 - plate.rect.center().y()) / 100));
            QCOMPARE(plate.pen.color(), chart.hub.color(channel));
            QCOMPARE(text.pen.color(), QColor(250, 240, 230));
        }
        // Without a plate the text keeps the channel's colour.
        if (plates == 0)
            QCOMPARE(device->texts().first().pen.color(), chart.hub.color(0));
    }

    // Curves a pixel apart: their values under one cursor each keep a plate of their own.
    void closeValuesKeepTheirLabelsApart()
    {
        Chart chart;
        // Widening the value range to -1000..3000 crowds the values 0, 10 and 20 together on
        // screen. The plates must be moved apart to pass the pairwise check below.
        chart.wave.set_top_value(3000);
        chart.wave.set_bottom_value(-1000);
        chart.marker.add_cursor(40, -1);
        const auto device = chart.paint();
        const QVector<DrawnRect> &plates = device->rects();
        QCOMPARE(plates.size(), 3);
        for (int i = 0; i < plates.size(); ++i) {
            for (int j = 0; j < i; ++j)
                QVERIFY2(!plates[i].rect.intersects(plates[j].rect),
                         qPrintable(device->textList().join('|')));
        }
    }

    void hoverMarker()
    {
        Chart chart;
        // Index 40.9 picks sample 40 at x 200. Y 101 is one pixel from channel 2's row at 100, so
        // only its value 20 gets a circle and a label.
        chart.marker.set_mouse_index(40.9);
        chart.wave.set_mouse_y_pixel(101);
        const auto device = chart.paint();
        QCOMPARE(device->textList(), QStringList{"20.000000"});
        QCOMPARE(device->paths().size(), 1);
        QCOMPARE(device->paths().first().bounds.center(), QPointF(200, 100));
    }

    void planeMarkers()
    {
        Chart chart;
        chart.wave.set_two_d_mode(true);
        MarkerPainter &m = chart.marker;
        m.add_cursor_f(1.0);
        m.add_cursor_f(2.0);
        m.add_cursor_f(3.0);
        // Cursor 1 hides its points and cursor 2 hides its text, while cursor 0 draws both.
        m.set_cursor_hide_point(1, true, 1);
        m.set_cursor_hide_text(2, true, 1);
        QVector<WaveCursor> crossings = chart.wave.cursors2d();
        for (WaveCursor &c : crossings) {
            // Every cursor gets two crossings, at pixels (100, 50) and (100, 150) on channels 0
            // and 2, at its own x.
            c.crossing_x_pixels = {100, 100};
            c.crossing_y_pixels = {50, 150};
            c.crossing_x_values = {c.cursor_x, c.cursor_x};
            c.crossing_y_values = {2.0, -1.5};
            c.crossing_channels = {0, 2};
        }
        // A record whose lists disagree in length is read only as far as all reach.
        crossings[2].crossing_channels = {1};
        FrameReport report;
        report.cursors_updated = true;
        report.cursors2d = crossings;
        report.hover.found = true;
        report.hover.channel = 1;
        report.hover.x = 0.25;
        report.hover.y = 10.0;
        report.hover.pixel_x = 300;
        report.hover.pixel_y = 200;
        // applyFrame feeds the hand-built crossings and a hover point on channel 1 at (0.25, 10)
        // into the wave, in place of a computed frame.
        chart.wave.applyFrame(report);
        chart.hub.set_decimal(0, 2);

        const auto device = chart.paint();
        // The hover label comes first, then only cursor 0's two crossings, since cursor 1 hides
        // points and cursor 2 hides text. Channel 0's y uses its own decimals; the other values
        // use six.
        QCOMPARE(device->textList(),
                 (QStringList{"(0.250000,10.000000)", "(1.000000,2.0)", "(1.000000,-1.500000)"}));
        // The paths are the hover circle, cursor 0's two crossing circles, and cursor 2's single
        // circle. Cursor 2 gets one circle because its one-entry channel list limits it to channel
        // 1.
        QCOMPARE(device->paths().size(), 1 + 2 + 1);
        QCOMPARE(device->paths().at(0).pen.color(), QColor(Qt::green));
        QCOMPARE(device->paths().at(1).bounds.center(), QPointF(100, 50));
        QCOMPARE(device->paths().at(2).pen.color(), QColor(Qt::blue));
        // The colours show channel 1 drawn green and channel 2 drawn blue, for the hover point and
        // the crossings alike.
        QCOMPARE(device->paths().at(3).pen.color(), QColor(Qt::green));
    }

    void timeMeasurement()
    {
        Chart chart;
        MarkerPainter &m = chart.marker;
        m.set_measure_color(Qt::magenta);
        chart.wave.set_unit_a(1.0);
        chart.wave.set_unit_text(QString());
        // Three picks on channel 0 sort into indices 0, 40 and 100. With one unit per sample and
        // no unit text, the texts include 40, 100 and a duty of 40 out of 100.
        m.select_point(0, 0);
        m.select_point(100, 0);
        m.select_point(40, 0);
        QCOMPARE(selectedIndices(m), (QVector<int>{0, 40, 100}));
        const auto device = chart.paint();
        const QStringList texts = device->textList();
        for (const char *text : {"40", "100", "duty=40.0000%"})
            QVERIFY2(texts.contains(QLatin1String(text)), qPrintable(texts.join('|')));
        // Each point gets its forced marker with its value; both rises are 0.
        QCOMPARE(texts.count("0.000000"), 3 + 2);
        QCOMPARE(device->paths().size(), 3);
        // The measurement arrows are the dashed lines, drawn in the measure colour with round
        // caps.
        const QVector<DrawnLine> arrows = dashed(device->lines());
        QVERIFY(!arrows.isEmpty());
        for (const DrawnLine &arrow : arrows) {
            QCOMPARE(arrow.pen.color(), QColor(Qt::magenta));
            QCOMPARE(arrow.pen.capStyle(), Qt::RoundCap);
        }
    }

    void cursorsWithoutCurveMeasureAlongTheEdge_data()
    {
        QTest::addColumn<bool>("histogram");
        QTest::newRow("bottom edge") << false;
        QTest::newRow("top edge over a histogram") << true;
    }

    void cursorsWithoutCurveMeasureAlongTheEdge()
    {
        QFETCH(bool, histogram);
        Chart chart;
        chart.wave.set_if_draw_histog(histogram);
        chart.wave.set_unit_a(0.5);
        chart.wave.set_unit_text(QStringLiteral("ms"));
        MarkerPainter &m = chart.marker;
        // Cursors at indices 10 and 60 use lines -1 and -2. At 0.5 units per sample the 50-sample
        // gap reads 25ms.
        m.select_cursor(m.add_cursor(10, -1));
        m.select_cursor(m.add_cursor(60, -2));
        const auto device = chart.paint();
        // The cursors' own markers carry the values; the measurement adds no circle.
        QCOMPARE(device->paths().size(), 3);
        const QVector<DrawnLine> arrows = dashed(device->lines());
        QCOMPARE(arrows.size(), 3);
        // The arrow row sits the label font height plus six times the default radius 6 from the
        // edge. That is the bottom edge normally, or the top edge over a histogram. The arrow
        // spans x 50 to 300, the two cursors' pixels.
        const int fromEdge = labelFontHeight() + 6 * 6;
        const int row = histogram ? fromEdge : kHeight - fromEdge;
        QCOMPARE(arrows.first().line, QLineF(50, row, 300, row));
        QVERIFY(device->textList().contains(QLatin1String("25ms")));
        // The span label is drawn last. It sits above the row at the bottom edge and below it at
        // the top edge.
        const DrawnText span = device->texts().last();
        QCOMPARE(span.text, QStringLiteral("25ms"));
        QCOMPARE(span.baseline.y() < row, !histogram);
    }

    void planeMeasurement()
    {
        Chart chart;
        chart.wave.set_two_d_mode(true);
        chart.wave.set_axis_x_begin(-5);
        chart.wave.set_axis_x_end(5);
        MarkerPainter &m = chart.marker;
        // Picking (0, 0) and then (3, 4) yields a measurement whose labels read 3, 4 and 5 after
        // the two point labels.
        chart.hover(true, 0, 0.0, 0.0);
        m.select_point2d();
        chart.hover(true, 0, 3.0, 4.0);
        m.select_point2d();
        chart.hover(false);
        const auto device = chart.paint();
        QCOMPARE(device->textList(),
                 (QStringList{"(0.000000,0.000000)", "(3.000000,4.000000)", "3", "4", "5"}));
        QCOMPARE(dashed(device->lines()).size(), 3 + 3 + 1);
    }

    void nothingDrawn_data()
    {
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("wave");
        QTest::newRow("no channels") << 0 << kSize << true;
        QTest::newRow("no samples") << 3 << 0 << true;
        QTest::newRow("curves switched off") << 3 << kSize << false;
    }

    void nothingDrawn()
    {
        QFETCH(int, channels);
        QFETCH(int, size);
        QFETCH(bool, wave);
        // With no channels, no samples, or curves switched off, the cursor, the hover point and
        // both picks must all draw nothing.
        Chart chart(channels, size);
        chart.wave.set_if_draw_wave(wave);
        chart.marker.add_cursor(40, -1);
        chart.marker.set_mouse_index(40);
        chart.marker.select_point(10, 0);
        chart.marker.select_point(20, 0);
        const auto device = chart.paint();
        QVERIFY(device->paths().isEmpty());
        QVERIFY(device->lines().isEmpty());
        QVERIFY(device->texts().isEmpty());
    }

    void paintsIntoAnImage()
    {
        Chart chart;
        // A cursor on channel 0 at index 40 puts a circle around pixel (200, 300).
        chart.marker.add_cursor(40, 0);
        QImage image(kWidth, kHeight, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            chart.marker.paint(&painter);
        }
        // The circle around (200, 300) has radius 6; its centre stays clear.
        QRgb strongest = 0;
        // Samples a 3x3 block around x 206, where the radius-6 ring crosses on the right. It keeps
        // the most opaque pixel, since antialiasing spreads the stroke across neighbours.
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                const QRgb pixel = image.pixel(206 + dx, 300 + dy);
                if (qAlpha(pixel) > qAlpha(strongest))
                    strongest = pixel;
            }
        }
        QVERIFY(qAlpha(strongest) > 100);
        // The ring is strongly red, which is channel 0's colour here.
        QVERIFY(qRed(strongest) > 200 && qGreen(strongest) < 50 && qBlue(strongest) < 50);
        // A fully transparent centre shows the marker is an outline, not a filled disc.
        QCOMPARE(qAlpha(image.pixel(200, 300)), 0);
    }

private:
    QTemporaryDir home_;
};

QTEST_MAIN(tst_MarkerDrawing)
#include "tst_markerdrawing.moc"
