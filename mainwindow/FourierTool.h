#pragma once
// Over the scan grid, how strongly each Fourier component of a box's raw spectrum follows
// the box sum of the first image: per frequency index k the sums of g², h² and g·h and
// their correlation, g the box sum and h the magnitude of component k.
#include <QList>
#include <functional>

#include "AnalyzeCond.h"

class FFTCalc;
class Spectrum;
class TiffData;

struct FourierToolLine
{
    int k = 0;
    double sumGG = 0, sumHH = 0, sumGH = 0;
    double r = 0;  // sumGH / sqrt(|sumGG · sumHH|), inf or nan when that is 0
};

// The raw spectrum of the box of half widths (hw, vw) around (ix, iy).
using RawSpectrumAt = std::function<Spectrum(int ix, int iy, int hw, int vw)>;

// One line per image index k; none without images. The scan is walked from its first
// point for every k.
QList<FourierToolLine> fourierCorrelation(const QList<TiffData*>& i1Images,
                                          const AnalyzeCond& scan, bool oddSquare,
                                          const RawSpectrumAt& rawSpectrum, FFTCalc& fft);

// The tool as the main window runs it: nothing without images, else "2da FA 1:" with the
// time and one "Res" debug line per k.
void runFourierTool(const QList<TiffData*>& i1Images, const AnalyzeCond& scan, bool oddSquare,
                    const RawSpectrumAt& rawSpectrum, FFTCalc& fft);
