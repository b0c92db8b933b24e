/*
 * Correlates, over the points of a scan, the first image's box sum with one Fourier component of
 * the box's spectrum. Both entry points check the inputs and then make one full pass per frequency
 * index, one returning the lines and the other printing them. The caller's transform object is
 * shared by all passes and overwritten at each point.
 */
#include "FourierTool.h"

#include <QDebug>
#include <QString>
#include <cmath>

#include "FFTCalc.h"
#include "Helpers.h"
#include "Spectrum.h"
#include "TiffData.h"

namespace {
// One pass over the scan for frequency index k; the transform is redone at every point.
FourierToolLine pass(int k, const QList<TiffData*>& i1Images, const AnalyzeCond& scan,
                     bool oddSquare, const RawSpectrumAt& rawSpectrum, FFTCalc& fft)
{
    const TiffData* first = i1Images.first();
    const int n = int(i1Images.size());
    AnalyzeCond w = scan;
    // The copy is rewound, so each pass covers the whole scan whatever point the caller's scan
    // stood at.
    w.rewind();
    FourierToolLine l;
    l.k = k;
    do {
        const double g = first->boxSum(w.ix, w.iy, w.hw, w.vw, oddSquare);
        const Spectrum raw = rawSpectrum(w.ix, w.iy, w.hw, w.vw);
        fft.setSize(n);
        fft.transformSpectrum(raw);
        const double* mag = fft.magnitude();
        // A transform that yields no magnitudes counts as 0, while its g still enters sumGG.
        const double h = mag ? mag[k] : 0;
        l.sumGH += g * h;
        l.sumGG += g * g;
        l.sumHH += h * h;
    } while (w.next());
    // No means are subtracted, so r is 1 when h is proportional to g: g = 1, 2 and h = 2, 4 give
    // 10 / sqrt(5 · 20) = 1.
    l.r = l.sumGH / std::sqrt(std::abs(l.sumGG * l.sumHH));
    return l;
}

bool usable(const QList<TiffData*>& i1Images, const RawSpectrumAt& rawSpectrum)
{
    // Calling an empty std::function throws, so an unset spectrum source is turned away here.
    return !i1Images.isEmpty() && i1Images.first() && rawSpectrum;
}
}

QList<FourierToolLine> fourierCorrelation(const QList<TiffData*>& i1Images,
                                          const AnalyzeCond& scan, bool oddSquare,
                                          const RawSpectrumAt& rawSpectrum, FFTCalc& fft)
{
    QList<FourierToolLine> lines;
    if (!usable(i1Images, rawSpectrum))
        return lines;
    for (int k = 0; k < int(i1Images.size()); k++)
        lines << pass(k, i1Images, scan, oddSquare, rawSpectrum, fft);
    return lines;
}

void runFourierTool(const QList<TiffData*>& i1Images, const AnalyzeCond& scan, bool oddSquare,
                    const RawSpectrumAt& rawSpectrum, FFTCalc& fft)
{
    if (!usable(i1Images, rawSpectrum))
        return;
    debugWithTime(QStringLiteral("2da FA 1:"));
    // Each line goes out as its pass ends: on a long run they are the only sign of life.
    for (int k = 0; k < int(i1Images.size()); k++) {
        const FourierToolLine l = pass(k, i1Images, scan, oddSquare, rawSpectrum, fft);
        qDebug() << QStringLiteral("Res") << l.k << l.sumGG << l.sumHH << l.sumGH << l.r;
    }
}
