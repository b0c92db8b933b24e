#pragma once
// An absorption spectrum mu(E) with its normalisation: smoothed copy, edge, pre-edge and
// post-edge lines, edge position midx, edge jump dMut and four normalised variants.
#include "Spectrum.h"
#include "SuggestElm.h"
#include "VictLine.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>

class XafsSpectrum : public Spectrum {
public:
    XafsSpectrum();
    XafsSpectrum(const Spectrum& s, const QString& name, int preLinear, int postLinear,
                 double eCorr, const SuggestElm& sElm);

    // The settings of the constructor without a source spectrum and without normalising.
    void setup(const QString& name, const SuggestElm& sElm);
    void normalize(int preLinear, int postLinear);
    bool fitPrePost(double edge, int preLinear, int postLinear);
    // NaN when mu crosses the level nowhere (no edge).
    double findMidx(double fraction) const;
    double setMidxFraction(double fraction);
    // Energy shift of this spectrum against ref with the best correlation. ok (when
    // given) is false, and the result 0, when there is nothing to search: step or minStep
    // not finite and positive, or no overlap with ref.
    double findShift(const XafsSpectrum& ref, double range, double step, double minStep,
                     bool dbl, bool* ok = nullptr) const;
    double correlation(double shift, const XafsSpectrum& ref, bool dbl) const;

    // Spectrum text formats.
    void writeText(QByteArray& out, bool withECorr) const;
    bool save(const QString& fileName, bool withECorr) const;
    static int detectKind(const QString& fileName);
    bool read(const QString& fileName);
    bool readAndNormalize(const QString& fileName);
    bool read9809(const QString& fileName);
    bool readPlainXY(const QString& fileName);

    int fileKind;
    QString name;
    SuggestElm sElm;
    VictLine pre, post;
    int preLinear, postLinear;
    double preHi, postLo;
    Spectrum i0, i1;
    Spectrum normalized;
    Spectrum dblNormalized;
    Spectrum postResid;
    Spectrum postResidDbl;
    double eCorr;
    bool outOfRange;
    bool noisy;
    // A crossing of the half-jump level was found by the last normalisation.
    bool hasEdge;
    double midx;
    double dMut;
    double midxFraction;
    // The shift in force when the derived curves were last computed: their energies are
    // the points' less this value.
    double normShift = 0;

    // findShift's pass limit, so a tiny minStep cannot run for ever.
    static const int kMaxShiftPasses = 20;

private:
    void applySuggestion(const SuggestElm& se);
    // E(k) = x(k) - shift; 0 for an index outside the points.
    double energyAt(int k) const
    {
        if (k < 0 || k >= points.size())
            return 0;
        return useShift ? points.at(k).x() - shift : points.at(k).x();
    }
    void reverseIfDescending(bool withIntensities);
};

Q_DECLARE_METATYPE(XafsSpectrum)
