#pragma once

#include <fftw3.h>

class Spectrum;

// Buffers and FFTW plans of one complex 1-D transform length. Unnormalised in both
// directions: backward(forward(x)) = n·x. GUI thread only (FFTW's planner is not
// thread-safe); each user owns its own instance.
class FFTCalc
{
public:
    FFTCalc() = default;
    ~FFTCalc();
    FFTCalc(const FFTCalc&) = delete;
    FFTCalc& operator=(const FFTCalc&) = delete;

    // Nothing when n is the current length; n <= 0 only frees.
    void setSize(int n);
    void freeAll();
    // in1[k] = (v[k], 0) for k < n, then the forward transform. v holds n values.
    void transform(const double* v);
    // The spectrum's y values, zero-padded past its point count.
    void transformSpectrum(const Spectrum& s);
    // |out1[k]| for every k; null when nothing is allocated. Owned here, valid until
    // the next resize or freeAll.
    double* magnitude();
    // in2 = v (n values), then the backward transform into out2.
    void inverseTransform(const fftw_complex* v);

    int n = 0;
    fftw_complex* in1 = nullptr;
    fftw_complex* out1 = nullptr;
    fftw_complex* in2 = nullptr;
    fftw_complex* out2 = nullptr;
    fftw_plan forward = nullptr;
    fftw_plan backward = nullptr;
    double* magnitudes = nullptr;

private:
    bool ready() const;
};
