/*
 * Runs forward and backward discrete Fourier transforms of one length through FFTW. setSize has to
 * come first: it allocates the buffers and binds both plans to them, and until then the transforms
 * do nothing. The forward path copies its input to in1, executes into out1, and magnitude then
 * reads out1. The backward path uses in2 and out2 alone, so neither direction disturbs the other's
 * result.
 */
#include "FFTCalc.h"

#include "Spectrum.h"

#include <cmath>

namespace {
// Non-finite input would spread NaN over every bin.
inline double finiteOrZero(double v)
{
    return std::isfinite(v) ? v : 0.0;
}
}

FFTCalc::~FFTCalc()
{
    freeAll();
}

bool FFTCalc::ready() const
{
    return n > 0 && in1 && out1 && in2 && out2 && forward && backward && magnitudes;
}

void FFTCalc::setSize(int newN)
{
    if (newN == n)
        return;
    freeAll();
    if (newN <= 0)
        return;
    const size_t bytes = sizeof(fftw_complex) * size_t(newN);
    in1 = static_cast<fftw_complex*>(fftw_malloc(bytes));
    out1 = static_cast<fftw_complex*>(fftw_malloc(bytes));
    in2 = static_cast<fftw_complex*>(fftw_malloc(bytes));
    out2 = static_cast<fftw_complex*>(fftw_malloc(bytes));
    magnitudes = new double[newN];
    if (!in1 || !out1 || !in2 || !out2) {
        freeAll();
        return;
    }
    forward = fftw_plan_dft_1d(newN, in1, out1, FFTW_FORWARD, FFTW_ESTIMATE);
    backward = fftw_plan_dft_1d(newN, in2, out2, FFTW_BACKWARD, FFTW_ESTIMATE);
    // n is set only once the four transform buffers exist, and freeAll puts it back to 0 when a
    // plan fails. A later call with the same length therefore tries again instead of returning at
    // the length test.
    n = newN;
    if (!forward || !backward) {
        freeAll();
        return;
    }
    // magnitude() before any transform reads zeros, not stale memory.
    for (int k = 0; k < n; ++k) {
        in1[k][0] = in1[k][1] = out1[k][0] = out1[k][1] = 0.0;
        in2[k][0] = in2[k][1] = out2[k][0] = out2[k][1] = 0.0;
        magnitudes[k] = 0.0;
    }
}

void FFTCalc::freeAll()
{
    if (forward)
        fftw_destroy_plan(forward);
    if (backward)
        fftw_destroy_plan(backward);
    // Nulled pointers and n = 0 let freeAll run twice, as after a failed setSize followed by the
    // destructor, and make ready() false.
    forward = backward = nullptr;
    fftw_free(in1);
    fftw_free(out1);
    fftw_free(in2);
    fftw_free(out2);
    in1 = out1 = in2 = out2 = nullptr;
    delete[] magnitudes;
    magnitudes = nullptr;
    n = 0;
}

void FFTCalc::transform(const double* v)
{
    if (!ready() || !v)
        return;
    for (int k = 0; k < n; ++k) {
        in1[k][0] = finiteOrZero(v[k]);
        in1[k][1] = 0.0;
    }
    fftw_execute(forward);
}

void FFTCalc::transformSpectrum(const Spectrum& s)
{
    if (!ready())
        return;
    const int np = int(s.points.size());
    for (int k = 0; k < n; ++k) {
        in1[k][0] = k < np ? finiteOrZero(s.points[k].y()) : 0.0;
        in1[k][1] = 0.0;
    }
    fftw_execute(forward);
}

double* FFTCalc::magnitude()
{
    if (!ready())
        return nullptr;
    for (int k = 0; k < n; ++k)
        magnitudes[k] = std::sqrt(out1[k][0] * out1[k][0] + out1[k][1] * out1[k][1]);
    return magnitudes;
}

void FFTCalc::inverseTransform(const fftw_complex* v)
{
    if (!ready() || !v)
        return;
    for (int k = 0; k < n; ++k) {
        in2[k][0] = finiteOrZero(v[k][0]);
        in2[k][1] = finiteOrZero(v[k][1]);
    }
    fftw_execute(backward);
}
