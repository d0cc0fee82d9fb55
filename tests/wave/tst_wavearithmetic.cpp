/*
 * Checks the chart's arithmetic as plain functions, with no window or GL context. It covers
 * clamping a draw window to the stored samples, mapping indices to ring slots and splitting
 * wrapped runs, keeping a mirror copy of a ring in step with a store, and plot transforms. It also
 * covers the FFT and single-sided spectrum, histogram bins, bar layout, auto-scaling, thick-line
 * quads, and the XY pass that finds cursor crossings and the hovered point. Most slots are
 * data-driven: a _data table of named rows feeds a body that fetches the columns and compares. The
 * anonymous-namespace helpers supply references: a direct DFT to hold the FFT against, a sine
 * ring, and a chain of spectrumInput, fft and singleSidedAmplitude. The test class holds no
 * fields, so no slot depends on another having run.
 */
#include "autoscale.h"
#include "barlayout.h"
#include "fft.h"
#include "plottransform.h"
#include "quads.h"
#include "ringmirror.h"
#include "ringstore.h"
#include "ringwindow.h"
#include "xysearch.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// The transform written out with the full-precision angle: X[k] = sum x[j] e^(-2 pi i jk/n).
std::vector<Complex> directDft(const std::vector<Complex> &x)
{
    const int n = int(x.size());
    // Value-initialised to zero, so the inner loop can accumulate with +=.
    std::vector<Complex> out(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        // The product j*k is reduced modulo n before scaling, which keeps the angle within one
        // turn: for n = 8, j = 3 and k = 5 the angle is -2 pi 7/8 rather than -2 pi 15/8. The
        // largest product, 511 * 511 for n = 512, fits in an int.
        for (int j = 0; j < n; ++j)
            out[size_t(k)] += x[size_t(j)] * std::polar(1.0, -2.0 * M_PI * double((j * k) % n) / n);
    }
    return out;
}

// Sample i is amplitude * sin(2 pi periods i / size), so with size 512 and 8 periods each period
// spans 64 samples and sample 64 is back at 0.
std::vector<float> sineRing(int size, double amplitude, int periods)
{
    std::vector<float> ring(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i)
        ring[size_t(i)] = float(amplitude * std::sin(2.0 * M_PI * periods * i / size));
    return ring;
}

// Single-sided amplitudes of a 512-sample window of `ring`, as the spectrum shows them.
std::vector<double> spectrumOf(const std::vector<float> &ring, int start, int numPoints, int bins,
                               int *effective)
{
    // A transform of 2 * (bins - 1) points has bins single-sided outputs, from DC to the Nyquist
    // bin: 257 bins give a 512-point buffer.
    std::vector<Complex> buffer(size_t(2 * (bins - 1)));
    *effective = spectrumInput(ring.data(), int(ring.size()), start, numPoints, 1.0f, 0.0f, buffer);
    // The round-trip test shows forward then inverse returns n times the input, so neither
    // direction divides by n; the amplitudes below come from singleSidedAmplitude, not from the
    // raw buffer.
    fft(buffer.data(), int(buffer.size()), true);
    std::vector<double> amplitudes(static_cast<size_t>(bins));
    for (int i = 0; i < bins; ++i)
        amplitudes[size_t(i)] = singleSidedAmplitude(buffer, bins, i);
    return amplitudes;
}

} // namespace

class tst_WaveArithmetic : public QObject
{
    Q_OBJECT

private slots:
    // Columns are the window's first and last index, ring size and samples stored, then the first
    // index and count expected. The last index is inclusive (10 to 19 gives 10), yet a one-sample
    // window gives 0. While filling, only the newest stored indices exist: 300 of 1000 are indices
    // 700 to 999, so 0 to 999 clamps to 700 with 300, and 0 to 600 to nothing.
    void clampWindow_data()
    {
        QTest::addColumn<int>("begin");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        QTest::newRow("inside") << 10 << 19 << 1000 << 1000 << 10 << 10;
        QTest::newRow("single sample draws nothing") << 5 << 5 << 1000 << 1000 << 5 << 0;
        QTest::newRow("reaches left of the oldest") << -100 << 99 << 1000 << 1000 << 0 << 100;
        QTest::newRow("reaches past the newest") << 990 << 1200 << 1000 << 1000 << 990 << 10;
        QTest::newRow("whole ring") << -5 << 5000 << 1000 << 1000 << 0 << 1000;
        QTest::newRow("entirely after the newest") << 1200 << 1300 << 1000 << 1000 << 1200 << 0;
        QTest::newRow("entirely before the oldest") << -50 << -10 << 1000 << 1000 << 0 << 0;
        QTest::newRow("empty ring") << 0 << 10 << 0 << 0 << 0 << 0;
        QTest::newRow("filling: starts at the oldest sample") << 0 << 999 << 1000 << 300 << 700 << 300;
        QTest::newRow("filling: inside the samples") << 800 << 899 << 1000 << 300 << 800 << 100;
        QTest::newRow("filling: only the unfilled part") << 0 << 600 << 1000 << 300 << 700 << 0;
        QTest::newRow("nothing stored") << 0 << 999 << 1000 << 0 << 1000 << 0;
        QTest::newRow("more stored than fits") << 0 << 999 << 1000 << 5000 << 0 << 1000;
    }

    void clampWindow()
    {
        QFETCH(int, begin);
        QFETCH(int, end);
        QFETCH(int, size);
        QFETCH(int, stored);
        QFETCH(int, first);
        QFETCH(int, count);
        // The global qualifier reaches the free function that the slot of the same name hides.
        const ClampedWindow window = ::clampWindow(begin, end, size, stored);
        QCOMPARE(window.begin, first);
        QCOMPARE(window.count(), count);
    }

    // Slot maps a window index to a ring slot from the head and a shift that moves it back. The
    // extreme rows expect 353 and 648, which are -2147483647 and +2147483648 modulo 1000; the
    // second is outside int range, so these rows hold slot to a reduction that does not overflow.
    void ringSlotAndRuns_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("head");
        QTest::addColumn<int>("shift");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("firstRun");
        QTest::newRow("no wrap") << 0 << 0 << 0 << 1000 << 0 << 1000;
        // (490 + 500) mod 1000 = 990: ten slots to the ring end, then the other 500 from slot 0.
        QTest::newRow("starts 10 before the ring end") << 490 << 500 << 0 << 510 << 990 << 10;
        QTest::newRow("positive shift looks back") << 0 << 0 << 3 << 5 << 997 << 3;
        // 995 + 10 = 1005 wraps to slot 5, leaving the whole run of 5 before the ring end.
        QTest::newRow("negative shift looks ahead") << 995 << 0 << -10 << 5 << 5 << 5;
        QTest::newRow("largest shift") << 0 << 0 << std::numeric_limits<int>::max() << 5 << 353 << 5;
        QTest::newRow("smallest shift") << 0 << 0 << std::numeric_limits<int>::min() << 5 << 648 << 5;
    }

    void ringSlotAndRuns()
    {
        QFETCH(int, index);
        QFETCH(int, head);
        QFETCH(int, shift);
        QFETCH(int, count);
        QFETCH(int, slot);
        QFETCH(int, firstRun);
        const int size = 1000;
        QCOMPARE(RingStore::slot(index, head, shift, size), slot);
        // The first run goes from slot toward the ring end, at most count long; the second takes
        // the rest from slot 0, so the two always add up to count.
        const RingRuns runs = splitRuns(slot, count, size);
        QCOMPARE(runs.firstCount, firstRun);
        QCOMPARE(runs.firstCount + runs.secondCount, count);
    }

    // Each row lists batch sizes pushed one sample at a time into a 7-slot store. A negative batch
    // is what resizes the store, to 9 slots and back to 7, before pushing; a 0 batch pushes
    // nothing.
    void ringCopyFollowsTheStore_data()
    {
        // Batches of pushes into a 7-slot store; 0 resizes the store to 7 slots afresh.
        QTest::addColumn<QVector<int>>("batches");
        QTest::newRow("one sample at a time past the ring end") << QVector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1};
        QTest::newRow("batches wrapping the ring end") << QVector<int>{3, 5, 4, 6};
        QTest::newRow("a batch of exactly the ring") << QVector<int>{2, 7, 1};
        // 19 pushes overwrite the 7 slots more than twice over; the stale count is still checked
        // to stay within the ring.
        QTest::newRow("a batch of more than the ring") << QVector<int>{3, 19, 2};
        QTest::newRow("nothing new") << QVector<int>{4, 0, 0};
        QTest::newRow("laid out afresh") << QVector<int>{5, -1, 3};
    }

    // A copy updated with only the stale slots after each batch equals the rings, with
    // slot 0 repeated after the end.
    void ringCopyFollowsTheStore()
    {
        QFETCH(QVector<int>, batches);
        const int size = 7;
        RingStore store;
        store.setChannels(1);
        store.resize(size);
        // One element longer than the ring: the extra element mirrors slot 0, as the check after
        // each batch demands.
        std::vector<float> copy(size + 1, 0.0f);
        // Starting from the store's write counter makes only later pushes count as stale.
        std::uint64_t copied = store.writes();
        float next = 1.0f;
        for (int batch : batches) {
            if (batch < 0) {
                // A new length and back keeps the newest samples at new slots.
                store.resize(size + 2);
                store.resize(size);
            }
            for (int k = 0; k < batch; ++k) {
                store.push(&next);
                next += 1.0f;
            }
            // Writes since the last copy, with the head, give at most two runs: one from
            // stale.first toward the end and one from slot 0.
            const StaleSlots stale = staleSlots(copied, store.writes(), store.head(), size);
            // Recorded right after use so that the next batch copies only what was pushed since
            // this one.
            copied = store.writes();
            QVERIFY(stale.count() <= size);
            const float *ring = store.ring(0);
            for (int k = 0; k < stale.firstCount; ++k)
                copy[size_t(stale.first + k)] = ring[stale.first + k];
            for (int k = 0; k < stale.secondCount; ++k)
                copy[size_t(k)] = ring[k];
            // Whenever slot 0 is refreshed, the mirror element after the end must be refreshed
            // with it.
            if (stale.includesSlotZero())
                copy[size] = ring[0];
            // After a resize the copy can match only if the write counter and head the store
            // reports make staleSlots cover every slot whose sample moved.
            QCOMPARE(std::vector<float>(copy.begin(), copy.begin() + size),
                     std::vector<float>(ring, ring + size));
            QCOMPARE(copy[size], ring[0]);
        }
    }

    // Runs of a window copied out of a 100-slot ring, each as slot, x of its first sample and
    // count. Joined lines add the repeated slot 0 to the first run: start 90 with 30 samples gives
    // slots 90 to 99 plus the mirror, 11, then 20 more from slot 0 at x 40 + 10 = 50. Points take
    // only the 10 real slots, and a window ending on slot 99 has an empty second run.
    void copyRuns_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("joined");
        QTest::addColumn<QVector<int>>("runs"); // slot, x, count of both runs
        // A 100-slot ring; the window's first sample has x 40.
        QTest::newRow("no wrap") << 10 << 50 << true << QVector<int>{10, 40, 50, 0, 90, 0};
        QTest::newRow("ending on the last slot") << 50 << 50 << true << QVector<int>{50, 40, 50, 0, 90, 0};
        QTest::newRow("wrapped line joins on the repeated slot 0")
            << 90 << 30 << true << QVector<int>{90, 40, 11, 0, 50, 20};
        QTest::newRow("wrapped points need no join")
            << 90 << 30 << false << QVector<int>{90, 40, 10, 0, 50, 20};
    }

    void copyRuns()
    {
        QFETCH(int, start);
        QFETCH(int, count);
        QFETCH(bool, joined);
        QFETCH(QVector<int>, runs);
        // x 40 is the window's first sample in every row.
        const CopyRuns found = ::copyRuns(start, 40, count, 100, joined);
        QCOMPARE((QVector<int>{found.first.slot, found.first.x, found.first.count, found.second.slot,
                               found.second.x, found.second.count}),
                 runs);
    }

    void rangesOfAWrappedWindow()
    {
        std::vector<float> ring(100, 0.0f);
        ring[97] = -4.0f;
        ring[2] = 9.0f;
        ring[50] = 100.0f; // outside the window
        // The window is slots 95 to 99 then 0 to 4, so slots 97 and 2 fall inside and slot 50 does
        // not.
        const RawRange raw = rawRange(ring.data(), 100, 95, 10);
        QCOMPARE(raw.maximum, 9.0f);
        QCOMPARE(raw.minimum, -4.0f);
        // A scale of -2 and offset 1 maps 9 to -17 and -4 to 9, so a negative scale swaps which
        // raw end becomes the maximum.
        const RawRange flipped = scaledRange(raw, -2.0f, 1.0f);
        QCOMPARE(flipped.maximum, 9.0f);
        QCOMPARE(flipped.minimum, -17.0f);
    }

    void transform()
    {
        // A window from -100 to 99 on a 400-pixel item with a 40-pixel axis strip: the
        // oldest sample is 100/199 of the plot from its left edge.
        PlotTransform t;
        t.left = -100.0f;
        t.right = 99.0f;
        t.top = 1.0f;
        t.bottom = -1.0f;
        // 2 * (400 - 40) / 400 = 1.8: the plot's share of the item within a coordinate span of 2.
        t.hspan = PlotTransform::horizontalSpan(400.0, 40.0);
        QCOMPARE(t.hspan, 1.8f);
        // The plot is 400 - 40 = 360 pixels wide, and index 0 is 100 of the 199 steps from -100.
        QVERIFY(qFuzzyCompare(t.pixelX(0.0f, 400.0f), 360.0f * 100.0f / 199.0f));
        // The right end lands at -1 + 1.8 = 0.8, leaving the rest of the span to the axis strip.
        QVERIFY(qFuzzyCompare(t.x(99.0f), 0.8f));
        // Top maps to -1 and bottom to pixel 200 on a 200-pixel item, so y runs downward as pixel
        // rows do.
        QCOMPARE(t.y(1.0f), -1.0f);
        QCOMPARE(t.y(0.0f), 0.0f);
        QCOMPARE(t.pixelY(-1.0f, 200.0f), 200.0f);
    }

    void fftMatchesDirectDft_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("seed");
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("2") << 2 << 2;
        QTest::newRow("8") << 8 << 3;
        QTest::newRow("512") << 512 << 4;
    }

    void fftMatchesDirectDft()
    {
        QFETCH(int, n);
        QFETCH(int, seed);
        // A fixed seed per row makes the random input repeat from run to run.
        QRandomGenerator random(static_cast<quint32>(seed));
        std::vector<Complex> x(static_cast<size_t>(n));
        for (Complex &v : x)
            v = Complex(random.bounded(20.0) - 10.0, random.bounded(20.0) - 10.0);
        const std::vector<Complex> expected = directDft(x);
        // Since |X[k]| can never exceed the sum of |x[j]|, a bound relative to that sum scales
        // with the input at every n.
        double total = 0.0;
        for (const Complex &v : x)
            total += std::abs(v);
        fft(x.data(), n, true);
        // The twiddles' 6.28318 differs from 2 pi by about 1e-6 of a turn, which moves
        // each output by a small fraction of the input's total; a wrong twiddle sign
        // or bit reversal moves it by the order of the total itself.
        for (int k = 0; k < n; ++k) {
            const double error = std::abs(x[size_t(k)] - expected[size_t(k)]);
            QVERIFY2(error < 1e-5 * total, qPrintable(QStringLiteral("bin %1 off by %2").arg(k).arg(error)));
        }
    }

    void fftRoundTripAndBadLengths()
    {
        std::vector<Complex> x{1.0, 2.0, -3.0, 0.5};
        const std::vector<Complex> original = x;
        fft(x.data(), 4, true);
        // Forward then inverse gives 4 times the input, which the division by 4 below undoes.
        fft(x.data(), 4, false);
        for (size_t k = 0; k < x.size(); ++k)
            QVERIFY(std::abs(x[k] / 4.0 - original[k]) < 1e-4);
        // Not a power of two: the bit reversal would reach past the array.
        std::vector<Complex> six(6, Complex(1.0, 0.0));
        // A length that is not a power of two is expected to leave the array untouched.
        fft(six.data(), 6, true);
        QVERIFY(six == std::vector<Complex>(6, Complex(1.0, 0.0)));
    }

    void spectrum_data()
    {
        QTest::addColumn<QString>("signal");
        QTest::addColumn<int>("numPoints");
        QTest::addColumn<int>("effective");
        QTest::addColumn<int>("peakBin");
        QTest::addColumn<double>("peak");
        QTest::addColumn<double>("tolerance");
        // The DC bin of a constant 3 reads 3, and 1000 samples fill the 512-point transform, so
        // the count is 512. The sine row expects its amplitude 2 at bin 8, its 8 periods per 512
        // samples.
        QTest::newRow("constant 3") << "constant" << 1000 << 512 << 0 << 3.0 << 1e-6;
        // The 6.28318 twiddle constant moves the peak a little off 2.
        QTest::newRow("sine of amplitude 2, 8 periods") << "sine" << 512 << 512 << 8 << 2.0 << 1e-5;
        // 100 samples are too few: the count is 0, and every bin, bin 0 included, must stay near
        // 0.
        QTest::newRow("fewer samples than the transform") << "sine" << 100 << 0 << 0 << 0.0 << 1e-6;
    }

    void spectrum()
    {
        QFETCH(QString, signal);
        QFETCH(int, numPoints);
        QFETCH(int, effective);
        QFETCH(int, peakBin);
        QFETCH(double, peak);
        QFETCH(double, tolerance);
        const int size = 1024;
        std::vector<float> ring =
            signal == "constant" ? std::vector<float>(size_t(size), 3.0f) : std::vector<float>();
        if (ring.empty()) {
            // 8 periods per 512 samples, written from slot 600 on so the window wraps.
            ring.assign(size_t(size), 0.0f);
            const std::vector<float> sine = sineRing(512, 2.0, 8);
            for (int i = 0; i < 512; ++i)
                ring[size_t((600 + i) % size)] = sine[size_t(i)];
        }
        int covered = -1;
        // The window starts at slot 600, where the sine was written, with 257 bins for a 512-point
        // transform.
        const std::vector<double> amplitudes = spectrumOf(ring, 600, numPoints, 257, &covered);
        QCOMPARE(covered, effective);
        QVERIFY2(std::abs(amplitudes[size_t(peakBin)] - peak) < tolerance,
                 qPrintable(QString::number(amplitudes[size_t(peakBin)], 'g', 10)));
        for (int i = 0; i < 257; ++i) {
            // The peak and its two neighbours are exempt; every other bin must stay under 0.01.
            if (i != peakBin && std::abs(i - peakBin) > 1)
                QVERIFY2(amplitudes[size_t(i)] < 0.01, qPrintable(QString::number(i)));
        }
    }

    void histogramBin_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<int>("bin");
        // Range [0, 10) in 10 bins of width 1: 9.99 is bin 9 and 10.0 is past the open top. -0.5
        // lands in bin 0, as truncation toward zero gives, while -1.5 is out. NaN and 3e38 give -1
        // as well.
        QTest::newRow("9.99 in the last bin") << 9.99f << 9;
        QTest::newRow("10.0 past the range") << 10.0f << -1;
        QTest::newRow("-0.5 truncated into bin 0") << -0.5f << 0;
        QTest::newRow("-1.5 below the range") << -1.5f << -1;
        QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << -1;
        QTest::newRow("huge") << 3e38f << -1;
    }

    void histogramBin()
    {
        QFETCH(float, value);
        QFETCH(int, bin);
        // The bin width is (10 - 0) / 10 = 1.
        QCOMPARE(::histogramBin(value, 0.0, float((10.0 - 0.0) / 10), 10), bin);
    }

    void histogramCountsAWrappedWindow()
    {
        const std::vector<float> ring{1.0f, 2.0f, 50.0f, 4.5f, 4.6f};
        std::vector<double> counts(5, 0.0);
        // Slots 3, 4, 0, 1 with scale 2: 9, 9.2, 2, 4 in bins of width 2 over [0, 10).
        countHistogram(ring.data(), 5, 3, 4, 2.0f, 0.0f, 0.0, 10.0, counts);
        // In five bins of width 2 over [0, 10), 9 and 9.2 fall in bin 4, 2 in bin 1 and 4 in bin
        // 2; the 50 in slot 2 is outside the window.
        QCOMPARE(counts, (std::vector<double>{0.0, 1.0, 1.0, 0.0, 2.0}));
        std::vector<double> none;
        // With no bins to fill, the vector stays empty.
        countHistogram(ring.data(), 5, 0, 5, 1.0f, 0.0f, 0.0, 10.0, none);
        QVERIFY(none.empty());
    }

    void barLayout_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<double>("firstX"); // fraction of the rect width
        QTest::addColumn<double>("barWidth");
        // Positions -3 to 4 are 8 bar widths; the 5 real bars start at position 3, so the first
        // sits 3/8 across and each is 1/8 wide.
        QTest::newRow("left -3, right 4 on 5 bars") << 5 << -3 << 4 << 0 << 4 << 3.0 / 8 << 1.0 / 8;
        QTest::newRow("exactly the set") << 5 << 0 << 4 << 0 << 4 << 0.0 << 1.0 / 5;
        QTest::newRow("a part of the set") << 10 << 2 << 5 << 2 << 5 << 0.0 << 1.0 / 4;
        QTest::newRow("one bar") << 1 << 0 << 0 << 0 << 0 << 0.0 << 1.0;
        // No bars gives last -1, and crossed ends give first 3 and last 1; both count as nothing
        // to draw.
        QTest::newRow("no bars") << 0 << 0 << 4 << 0 << -1 << 0.0 << 0.0;
        QTest::newRow("ends crossed") << 5 << 3 << 1 << 3 << 1 << 0.0 << 0.0;
    }

    void barLayout()
    {
        QFETCH(int, count);
        QFETCH(int, left);
        QFETCH(int, right);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(double, firstX);
        QFETCH(double, barWidth);
        const BarSpan span = barSpan(count, left, right);
        // A negative count, as crossed ends give, compares as 0.
        QCOMPARE(std::max(span.count(), 0), std::max(last - first + 1, 0));
        if (span.count() < 1)
            return;
        QCOMPARE(span.first, first);
        QCOMPARE(span.last, last);
        std::vector<double> values(size_t(count), 5.0);
        std::vector<double> pixels(size_t(count), 0.0);
        BarLayout layout;
        // The rect starts at x -1 with width 1.6, so each fraction of the width is scaled by 1.6
        // and offset by -1.
        const QRectF rect(-1.0, -1.0, 1.6, 2.0);
        layoutBars(values, span, rect, 10.0f, 0.0f, 1.0f, left, right, 200.0f, layout, pixels);
        // Four vertices per bar; vertices 0 and 2 sit on the left and right edges of the first
        // bar.
        QCOMPARE(int(layout.vertices.size()), 4 * span.count());
        QVERIFY(std::abs(layout.vertices[0].x - (-1.0 + firstX * 1.6)) < 1e-6);
        QVERIFY(std::abs(layout.vertices[2].x - layout.vertices[0].x - barWidth * 1.6) < 1e-6);
    }

    void barHeightsAndBase()
    {
        // Values 7.5 and -5 with top 10, bottom -10 and the base at mid-height.
        const std::vector<double> values{7.5, -5.0};
        std::vector<double> pixels(2, 0.0);
        BarLayout layout;
        layoutBars(values, barSpan(2, 0, 1), QRectF(-1.0, -1.0, 2.0, 2.0), 10.0f, -10.0f, 0.5f, 0, 1, 200.0f,
                   layout, pixels);
        // Pixel rows from the top: (10 - 7.5) / 20 * 200 = 25 and (10 + 5) / 20 * 200 = 150.
        QCOMPARE(pixels, (std::vector<double>{25.0, 150.0}));
        QCOMPARE(layout.maximum, 7.5);
        QCOMPARE(layout.minimum, -5.0);
        // Above the base the value end comes first, below it the base.
        QCOMPARE(layout.vertices[0].y, -0.75f);
        QCOMPARE(layout.vertices[1].y, 0.0f);
        QCOMPARE(layout.vertices[4].y, 0.0f);
        QCOMPARE(layout.vertices[5].y, 0.5f);
        // Neighbours share their edge, so the strip joining them has no area.
        QCOMPARE(layout.vertices[3].x, layout.vertices[4].x);
    }

    void sharedBarColor_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<int>("visible");
        QTest::addColumn<int>("alpha");
        // The rows expect alpha halved once more than one channel is visible, 255 to 128 and 50 to
        // 25, and left alone for one; the colour itself never changes.
        QTest::newRow("a lone channel stays opaque") << QColor(255, 0, 127) << 1 << 255;
        QTest::newRow("several channels let each other through") << QColor(255, 0, 127) << 3 << 128;
        QTest::newRow("a dimmed channel dims further") << QColor(255, 0, 127, 50) << 2 << 25;
    }

    void sharedBarColor()
    {
        QFETCH(QColor, color);
        QFETCH(int, visible);
        QFETCH(int, alpha);
        const QColor shared = ::sharedBarColor(color, visible);
        QCOMPARE(shared.rgb(), color.rgb());
        QCOMPARE(shared.alpha(), alpha);
    }

    void autoScale_data()
    {
        QTest::addColumn<bool>("fill");
        QTest::addColumn<double>("maxValue");
        QTest::addColumn<double>("minValue");
        QTest::addColumn<int>("visible");
        QTest::addColumn<bool>("barsBelow");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("bottom");
        // Centring keeps the x span of 2 around 2 and widens it five times, to -3 .. 7. A data
        // span of 4 widens to 20 around 2, giving 12 to -8, so the data fill the middle fifth;
        // with bars below, the same 20 is shifted to 8 to -12. A flat line gets 1 on each side,
        // and nothing visible gives 5 to -5.
        QTest::newRow("centre a flat line") << false << 2.0 << 2.0 << 1 << false << 3.0 << 1.0;
        QTest::newRow("centre in the middle fifth") << false << 4.0 << 0.0 << 1 << false << 12.0 << -8.0;
        QTest::newRow("centre above the bars") << false << 4.0 << 0.0 << 1 << true << 8.0 << -12.0;
        QTest::newRow("centre with nothing drawn") << false << 4.0 << 0.0 << 0 << false << 5.0 << -5.0;
        // Fill takes the data's own range and leaves the axis at 1 .. 3; above a histogram the
        // bottom drops by a full span, so 10 .. 0 becomes 10 .. -10.
        QTest::newRow("fill") << true << 10.0 << 0.0 << 2 << false << 10.0 << 0.0;
        QTest::newRow("fill above the histogram") << true << 10.0 << 0.0 << 1 << true << 10.0 << -10.0;
        QTest::newRow("fill a flat line") << true << -3.0 << -3.0 << 1 << false << -2.0 << -4.0;
        // Max is below min by the largest float magnitude; with nothing visible the result is 5 ..
        // -5, as for centring.
        QTest::newRow("fill with nothing drawn")
            << true << -3.4028235e38 << 3.4028235e38 << 0 << false << 5.0 << -5.0;
    }

    void autoScale()
    {
        QFETCH(bool, fill);
        QFETCH(double, maxValue);
        QFETCH(double, minValue);
        QFETCH(int, visible);
        QFETCH(bool, barsBelow);
        QFETCH(double, top);
        QFETCH(double, bottom);
        AutoScaleInput in;
        in.maxValue = maxValue;
        in.minValue = minValue;
        in.axisXMax = 3.0;
        in.axisXMin = 1.0;
        in.visibleCount = visible;
        in.barsBelow = barsBelow;
        const AutoScaleResult r = fill ? autoFillRange(in) : autoCenterRange(in);
        QCOMPARE(r.top, top);
        QCOMPARE(r.bottom, bottom);
        QCOMPARE(r.axisXBegin, fill ? 1.0 : -3.0);
        QCOMPARE(r.axisXEnd, fill ? 3.0 : 7.0);
    }

    void thickSegment_data()
    {
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QVector<float>>("quad"); // (y, x) four times
        // A width of 3 puts the corners 1.5 either side of the line, across its direction: above
        // and below for a horizontal segment, left and right for a vertical one.
        QTest::newRow("horizontal: a quad 3 pixels high")
            << QPointF(10, 50) << QPointF(20, 50)
            << QVector<float>{51.5f, 10.0f, 48.5f, 10.0f, 51.5f, 20.0f, 48.5f, 20.0f};
        QTest::newRow("vertical: a quad 3 pixels wide")
            << QPointF(10, 50) << QPointF(10, 60)
            << QVector<float>{50.0f, 8.5f, 50.0f, 11.5f, 60.0f, 8.5f, 60.0f, 11.5f};
        // With no direction to turn across, all four corners sit on the point.
        QTest::newRow("zero length: no area, no NaN")
            << QPointF(10, 50) << QPointF(10, 50)
            << QVector<float>{50.0f, 10.0f, 50.0f, 10.0f, 50.0f, 10.0f, 50.0f, 10.0f};
    }

    void thickSegment()
    {
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(QVector<float>, quad);
        float out[8];
        segmentQuad(float(from.x()), float(from.y()), float(to.x()), float(to.y()), 3.0f, out);
        QCOMPARE(QVector<float>(out, out + 8), quad);
    }

    void thickQuadsFollowTheWindow()
    {
        // A flat window of 4 samples at value 0 on a 100 x 100 item, drawn across the
        // whole width (no axis strip) with top 1, bottom -1: a band at y = 50 +- 1.
        const std::vector<float> ring{0.0f, 0.0f, 9.0f, 0.0f, 0.0f};
        QuadParams p;
        p.transform.left = 0.0f;
        p.transform.right = 3.0f;
        p.width = 100.0f;
        p.height = 100.0f;
        p.lineWidth = 2.0f;
        p.transform.top = 1.0f;
        p.transform.bottom = -1.0f;
        std::vector<float> quads(8 * 3, -1.0f);
        // Slots 3, 4, 0, 1: the 9 at slot 2 is outside the window.
        const RawRange raw = buildThickQuads(ring.data(), 5, 3, 4, nullptr, 0, p, quads.data());
        QCOMPARE(raw.maximum, 0.0f);
        for (int q = 0; q < 3; ++q) {
            // Value 0 maps to row 50 of 100, and width 2 puts the edges at 51 and 49.
            QCOMPARE(quads[size_t(8 * q)], 51.0f);
            QCOMPARE(quads[size_t(8 * q + 2)], 49.0f);
            // Quad q starts 100 q / 3 across. Adding 1 to both sides keeps qFuzzyCompare usable at
            // x 0, where it cannot compare against zero.
            QVERIFY(qFuzzyCompare(quads[size_t(8 * q + 1)] + 1.0f, 100.0f * q / 3 + 1.0f));
        }
        // 6 indices per quad: 98298 / 6 = 16383 quads over 4 * 16383 = 65532 vertices, the last
        // being 65528 to 65531, within unsigned short.
        QCOMPARE(quadIndices().size(), 98298);
        QCOMPARE(quadIndices().mid(98292),
                 (QVector<unsigned short>{65528, 65529, 65530, 65529, 65530, 65531}));
    }

    void crossings_data()
    {
        // At 10 pixels per unit, curves 0.3 apart (3 pixels) leave one crossing, that of the first
        // curve, while 0.6 apart (6 pixels) leaves both. A line index of 1 limits the cursor to
        // that curve, and -2 to none.
        QTest::addColumn<int>("lineIndex");
        QTest::addColumn<QVector<double>>("curveYs"); // one curve per value, all at x = 0
        QTest::addColumn<QVector<int>>("channels");   // channels of the recorded crossings
        // 200 pixels high, top 10, bottom -10: 10 pixels per unit.
        QTest::newRow("two curves 3 pixels apart: one crossing, the first curve")
            << -1 << QVector<double>{0.0, -0.3} << QVector<int>{0};
        QTest::newRow("two curves 6 pixels apart: two crossings")
            << -1 << QVector<double>{0.0, -0.6} << QVector<int>{0, 1};
        QTest::newRow("bound to the second curve") << 1 << QVector<double>{0.0, -5.0} << QVector<int>{1};
        QTest::newRow("bound to no curve") << -2 << QVector<double>{0.0, -5.0} << QVector<int>{};
    }

    void crossings()
    {
        QFETCH(int, lineIndex);
        QFETCH(QVector<double>, curveYs);
        QFETCH(QVector<int>, channels);
        XYView view;
        view.width = 400.0;
        view.height = 200.0;
        view.axisXBegin = -10.0;
        view.axisXEnd = 10.0;
        view.top = 10.0;
        view.bottom = -10.0;
        QVector<WaveCursor> cursors(1);
        cursors[0].line_index = lineIndex;
        cursors[0].cursor_x = 0.0;
        // Width 400 over -10 .. 10 with no offset puts x 0 at pixel 200, the column the crossings
        // expect.
        cursors[0].pixel_x = view.pixelX(0.0);
        HoverPoint hover;
        XYRange range;
        const std::vector<float> xs{-1.0f, 0.0f, 1.0f};
        // One pass per curve, with the curve index as its channel, accumulating into the same
        // cursors and range.
        for (int c = 0; c < curveYs.size(); ++c) {
            const std::vector<float> ys(3, float(curveYs[c]));
            std::vector<float> out(3);
            runXYPass(view, XYChannel{xs.data(), 1.0f, 0.0f}, XYChannel{ys.data(), 1.0f, 0.0f}, c, 3, 0, 3,
                      out.data(), hover, cursors, range);
        }
        QCOMPARE(cursors[0].crossing_channels, channels);
        QCOMPARE(cursors[0].crossing_x_pixels.size(), channels.size());
        if (!channels.isEmpty()) {
            QCOMPARE(cursors[0].crossing_x_pixels[0], 200);
            // The crossing row is the recorded curve's value in pixels: 0 gives row 100.
            QCOMPARE(cursors[0].crossing_y_pixels[0], int(view.pixelY(curveYs[channels[0]])));
        }
        // The range holds the x values -1 .. 1, the same for every curve.
        QCOMPARE(range.maximum, 1.0);
        QCOMPARE(range.minimum, -1.0);
        QVERIFY(!hover.found);
    }

    void hover()
    {
        // Mouse 2 pixels from the second sample of a shifted, scaled x channel.
        XYView view;
        view.width = 440.0;
        view.height = 200.0;
        // With a 40-pixel offset the plot is 400 pixels for 0 .. 10, 40 pixels per unit, and pixel
        // x still starts at 0.
        view.xOffsetPixel = 40.0;
        view.axisXBegin = 0.0;
        view.axisXEnd = 10.0;
        view.top = 10.0;
        view.bottom = -10.0;
        view.mouseXPixel = 82.0;
        // y 5 with top 10 and bottom -10 over 200 pixels is row 50, so the mouse sits 2 pixels
        // right of the sample at (80, 50).
        view.mouseYPixel = 50.0;
        const std::vector<float> xRaw{1.0f, 2.0f, 3.0f};
        const std::vector<float> yRaw{0.0f, 5.0f, 5.0f};
        QVector<WaveCursor> cursors;
        HoverPoint hover;
        XYRange range;
        std::vector<float> xs(3);
        // x = 2 * raw - 2: 0, 2, 4 -> pixels 0, 80, 160.
        runXYPass(view, XYChannel{xRaw.data(), 2.0f, -2.0f}, XYChannel{yRaw.data(), 1.0f, 0.0f}, 7, 3, 0, 3,
                  xs.data(), hover, cursors, range);
        QCOMPARE(xs, (std::vector<float>{0.0f, 2.0f, 4.0f}));
        QVERIFY(hover.found);
        QCOMPARE(hover.pixel_x, 80);
        QCOMPARE(hover.pixel_y, 50);
        QCOMPARE(hover.x, 2.0);
        QCOMPARE(hover.y, 5.0);
        QCOMPARE(hover.channel, 7);
        // A hover already found stays with its curve.
        view.mouseXPixel = 160.0;
        // Sample x 4 of channel 8 lies at (160, 50), right under the mouse, yet channel 7 must
        // still be reported.
        runXYPass(view, XYChannel{xRaw.data(), 2.0f, -2.0f}, XYChannel{yRaw.data(), 1.0f, 0.0f}, 8, 3, 0, 3,
                  xs.data(), hover, cursors, range);
        QCOMPARE(hover.channel, 7);
        // Infinite and NaN pixels are clamped to plus and minus 1e9 rather than converted.
        QCOMPARE(truncPixel(std::numeric_limits<double>::infinity()), 1000000000);
        QCOMPARE(truncPixel(std::numeric_limits<double>::quiet_NaN()), -1000000000);
    }
};

// No application object is created, so none of these slots may need a GUI or an event loop.
QTEST_APPLESS_MAIN(tst_WaveArithmetic)
#include "tst_wavearithmetic.moc"
