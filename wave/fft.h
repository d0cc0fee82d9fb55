#pragma once

#include <complex>
#include <vector>

// Amplitude spectra of a chart's window: an in-place radix-2 transform and the helpers
// that feed it from a channel ring and turn its output into single-sided amplitudes.

using Complex = std::complex<double>;

// e^(i * 6.28318 * k / n). The angle constant is 6.28318 rather than full-precision 2 pi,
// which every spectrum this program shows has always been computed with.
inline Complex omega(int n, int k)
{
    const double angle = 6.28318 * k / n;
    return Complex(std::cos(angle), std::sin(angle));
}

inline bool isPowerOfTwo(int n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

// Iterative decimation in time over a[0 .. n-1]; the forward transform uses the
// conjugated twiddles and is not normalised. n must be a power of two: for any other
// length the bit reversal would reach past the array, so nothing is done.
inline void fft(Complex *a, int n, bool forward)
{
    if (!isPowerOfTwo(n))
        return;
    int bits = 0;
    while ((1 << bits) < n)
        ++bits;
    for (int i = 0; i < n; ++i) {
        int r = 0;
        for (int b = 0; b < bits; ++b)
            r |= ((i >> b) & 1) << (bits - 1 - b);
        if (r > i)
            std::swap(a[i], a[r]);
    }
    for (int len = 2; len <= n; len <<= 1) {
        const int half = len / 2;
        for (int s = 0; s < n; s += len) {
            for (int j = 0; j < half; ++j) {
                const Complex w = forward ? std::conj(omega(len, j)) : omega(len, j);
                const Complex t = a[s + j + half] * w;
                a[s + j + half] = a[s + j] - t;
                a[s + j] = a[s + j] + t;
            }
        }
    }
}

// The transform input for `bins` spectrum bins: N = 2 * (bins - 1) scaled samples taken
// every numPoints / N samples of the window that starts at ring slot `start`. With
// fewer window samples than N the step is 0 and every entry is the first sample.
// Returns the number of window samples covered, N * step.
inline int spectrumInput(const float *ring, int size, int start, int numPoints, float scale, float offset,
                         std::vector<Complex> &buffer)
{
    const int n = int(buffer.size());
    const int step = numPoints / n;
    for (int k = 0; k < n; ++k) {
        const int slot = int((start + (long long)k * step) % size);
        buffer[size_t(k)] = Complex(ring[slot] * scale + offset, 0.0);
    }
    return n * step;
}

// Single-sided amplitude of bin i of a forward transform of length 2 * (bins - 1):
// the DC bin over N, the others over N / 2.
inline double singleSidedAmplitude(const std::vector<Complex> &transformed, int bins, int i)
{
    const double d = i == 0 ? double(transformed.size()) : double(bins - 1);
    return std::abs(transformed[size_t(i)]) / d;
}
