/*
 * Measures, for each element row, the absorption jump across its edge, the edge position and the
 * mean signal in a region of interest. Each row adds one entry to every per-row list, with
 * background values standing in where the jump is too small, so an index means the same row
 * throughout. The normalised jumps need the main target's jump and are therefore filled in a
 * second pass.
 */
#include "ElemAnalysis.h"

#include "PointIndex.h"

namespace {
// The measured points of one spectrum, read as the windows need them: an index outside
// the points reads 0.
struct Points {
    // Borrowed from the spectrum's list, so a Points must not outlive that spectrum or see it
    // modified.
    const QPointF* p;
    int n;
    double sigma;

    double mu(int i) const { return i >= 0 && i < n ? p[i].y() : 0.0; }
    // Energy without the spectrum's shift.
    double e(int i) const { return i >= 0 && i < n ? p[i].x() - sigma : 0.0; }
    // Both ends included; an empty window gives 0.
    double mean(int a, int b) const
    {
        // Also keeps the divisor below from being 0 when b is a - 1.
        if (b < a)
            return 0;
        double sum = 0;
        for (int i = a; i <= b; i++)
            sum += mu(i);
        return sum / (b - a + 1);
    }
};
}

ElemsAnswer elemAnalysis(const XafsSpectrum& s, const QList<ElemRowInput>& elems, int mainT,
                         const ElemBgValues& bg, bool)
{
    ElemsAnswer a;
    const Points pt{s.points.constData(), int(s.points.size()), s.useShift ? s.shift : 0.0};
    const double sg = pt.sigma;
    auto idx = [&s](double t) { return nearestPointIndex(s, t); };

    for (const ElemRowInput& row : elems) {
        const double e0 = row.e0, d = row.prePostDE;
        // With e0 = 7112 and d = 50, mp averages 7162 to 7212 and mm 7012 to 7062; sg moves these
        // onto the shifted scale of the points.
        const double mp = pt.mean(idx(e0 + d + sg), idx(e0 + 2 * d + sg));
        const double mm = pt.mean(idx(e0 - 2 * d + sg), idx(e0 - d + sg));
        const double dmut = mp - mm;
        a.elemDMutRaw << dmut;
        // Negated so that a NaN jump also gets the background values. elemDMutRaw already holds
        // the measured jump.
        if (!(dmut > row.thDMut)) {
            a.elemDMut0 << bg.bgDMut;
            a.elemMutPlus << bg.bgDMut;
            a.elemMutMinus << bg.bgDMut;
            a.elemDE << bg.bgDE;
            a.elemROI << bg.bgROI;
            a.elemNROI << bg.bgNROI;
            continue;
        }
        const double mid = (mp + mm) / 2;
        double posSum = 0;
        int crossings = 0;
        const int hi = idx(e0 + d + sg);
        for (int i = idx(e0 - d + sg); i < hi; i++) {
            // Counts rising crossings only. The strict test on the left makes a point exactly at
            // mid count once: 0.4, 0.5, 0.6 with mid 0.5 is one crossing.
            if (pt.mu(i) < mid && mid <= pt.mu(i + 1)) {
                posSum += (pt.e(i) + pt.e(i + 1)) / 2;
                crossings++;
            }
        }
        const double de = crossings > 0 ? posSum / crossings - e0 : 0.0;

        const int ra = idx(row.roiStart + sg), rb = idx(row.roiEnd + sg);
        double roi = 0;
        // The point at rb is left out, matching the divisor rb - ra; a region that falls on a
        // single point gives 0.
        if (rb > ra) {
            for (int i = ra; i < rb; i++)
                roi += pt.mu(i) - mm;
            roi /= rb - ra;
        }
        a.elemDMut0 << dmut;
        a.elemMutPlus << mp;
        a.elemMutMinus << mm;
        a.elemDE << de;
        // Only the two region values are replaced; the jump and edge position stay as measured.
        if (row.noNeg && roi < 0) {
            a.elemROI << bg.bgROI;
            a.elemNROI << bg.bgNROI;
        } else {
            a.elemROI << roi;
            a.elemNROI << roi / dmut;
        }
    }

    const int m = int(a.elemDMut0.size());
    if (m > 0) {
        // A main target that names no row leaves the jumps as they are.
        double t = mainT >= 0 && mainT < m ? a.elemDMut0.at(mainT) : 1.0;
        // Jumps 0.5 and 2 with mainT 1 become 0.25 and 1. A main row below its threshold supplies
        // bgDMut as divisor, which may be 0.
        if (t == 0)
            t = 1;
        for (double v : std::as_const(a.elemDMut0))
            a.elemDMutN << v / t;
    }
    return a;
}
