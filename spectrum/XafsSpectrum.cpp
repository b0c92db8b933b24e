/*
 * Reads an absorption spectrum, normalises it between two fitted background lines, compares it
 * with a reference and writes it as text. The readers fill points in ascending energy. normalize
 * then smooths them, finds the steepest rise, fits and joins the pre and post lines around it,
 * refines the edge energy and fills four derived curves. findShift and correlation work on those
 * curves and on midx, so both spectra have to be normalised beforehand. writeText uses the lines
 * and the double-normalised curve in the same way.
 */
#include "XafsSpectrum.h"

#include <QDebug>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
const double kHcOverE = 12398.424360387684;
const double kDefaultLatticeD = 3.13553; // Si(111), A
const double kPi = 3.1415926535;
// A shift search of more candidates per pass than this is refused: it would not end in
// any useful time.
const double kMaxShiftCandidates = 1e6;

// Spectra and suggestions travel by value in queued signals.
const int kMetaTypes[] = {qRegisterMetaType<Spectrum>("Spectrum"),
                          qRegisterMetaType<SuggestElm>("SuggestElm"),
                          qRegisterMetaType<XafsSpectrum>("XafsSpectrum")};

QStringList itemsOf(const QByteArray& line)
{
    // simplified turns tabs and runs of blanks into single blanks and removes the line end, so an
    // empty line gives an empty list.
    return QString::fromUtf8(line).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

double numberOf(const QString& item)
{
    return item.toDouble(); // 0 when it is not a number
}

void appendNumber(QByteArray& out, double v)
{
    out += QByteArray::number(v, 'g', 6);
}

void refill(Spectrum& s, const QList<QPointF>& pts)
{
    s.clearPoints();
    s.points.reserve(pts.size());
    for (const QPointF& p : pts)
        s.add(p.x(), p.y());
}

void reversed(Spectrum& s)
{
    // The copy is needed because refill empties s before it reads pts. Refilling through add also
    // brings the indices of the extremes in line with the new order.
    QList<QPointF> pts = s.points;
    std::reverse(pts.begin(), pts.end());
    refill(s, pts);
}

// A file read replaces the spectrum and its intensities, even when the file will not open.
bool startReading(XafsSpectrum& s, QFile& f)
{
    s.clearPoints();
    s.i0.clearPoints();
    s.i1.clearPoints();
    return f.open(QIODevice::ReadOnly | QIODevice::Text);
}
}

XafsSpectrum::XafsSpectrum()
    : fileKind(1), name(QStringLiteral("No Name")), preLinear(1), postLinear(1), preHi(-10),
      postLo(10), eCorr(0), outOfRange(false), noisy(false), hasEdge(false), midx(0), dMut(0),
      midxFraction(0.5)
{
    (void)kMetaTypes;
}

XafsSpectrum::XafsSpectrum(const Spectrum& s, const QString& name_, int preLinear_,
                           int postLinear_, double eCorr_, const SuggestElm& sElm_)
    : Spectrum(s), fileKind(1), name(name_), preLinear(preLinear_), postLinear(postLinear_),
      preHi(-10), postLo(10), eCorr(eCorr_), outOfRange(false), noisy(false), hasEdge(false), midx(0),
      dMut(0), midxFraction(0.5)
{
    // Has to come before normalize, which reads the suggestion for its edge search and takes the
    // fit limits from preHi and postLo.
    applySuggestion(sElm_);
    normalize(preLinear_, postLinear_);
}

void XafsSpectrum::applySuggestion(const SuggestElm& se)
{
    sElm = se;
    // Both values are offsets from the edge in eV. With a valid suggestion of -20 and 20, an edge
    // at 9000 ends the pre fit at 8980 and starts the post fit at 9020; without one the limits are
    // 8990 and 9010.
    preHi = se.valid ? se.lowOff : -10;
    postLo = se.valid ? se.highOff : 10;
}

void XafsSpectrum::setup(const QString& name_, const SuggestElm& sElm_)
{
    // Only the labels, settings and results go back to their defaults. The points, the shift and
    // the derived curves stay until they are refilled.
    name = name_;
    preLinear = 1;
    postLinear = 1;
    eCorr = 0;
    fileKind = 1;
    applySuggestion(sElm_);
    outOfRange = false;
    noisy = false;
    hasEdge = false;
    midx = 0;
    dMut = 0;
}

void XafsSpectrum::normalize(int preLin, int postLin)
{
    const int n = int(points.size());
    // An empty spectrum keeps the results of an earlier run.
    if (n == 0)
        return;
    smooth(2);
    const double* S = smoothed.constData();
    const QPointF* p = points.constData();
    const double sh = useShift ? shift : 0.0;
    normShift = sh;

    int s = 0, t = n - 1;
    if (sElm.valid) {
        const double from = sElm.E0 + sElm.lowOff;
        const double to = sElm.E0 + sElm.highOff;
        // Both ends start at the last point, so a suggested window above all the data leaves
        // nothing to search. Otherwise each end is the first interval whose middle lies past the
        // limit. With points every 10 eV and limits 8980 and 9020, s is the point at 8980 (middle
        // 8985) and t the point at 9020 (middle 9025).
        s = t = n - 1;
        bool haveS = false, haveT = false;
        for (int k = 0; k <= n - 2 && !(haveS && haveT); ++k) {
            const double mid = ((p[k].x() - sh) + (p[k + 1].x() - sh)) / 2;
            if (!haveS && mid > from) {
                s = k;
                haveS = true;
            }
            if (!haveT && mid > to) {
                t = k;
                haveT = true;
            }
        }
    }
    int f = 0;
    double best = 0;
    for (int k = s; k < t; ++k) {
        const double rise = S[k + 1] - S[k];
        // Only a positive rise counts, and of equal rises the first wins. Without any rise f stays
        // 0, the first point.
        if (rise > best) {
            best = rise;
            f = k;
        }
    }
    double edge = energyAt(f);
    // The rise found can lie outside the suggested window, for instance when f stayed 0. The fits
    // are then placed around the suggested energy.
    if (sElm.valid && (edge < sElm.E0 + sElm.lowOff || edge > sElm.E0 + sElm.highOff))
        edge = sElm.E0;
    midx = edge;

    fitPrePost(edge, preLin, postLin);

    midxFraction = 0.5;
    midx = findMidx(0.5);
    // findMidx answers NaN when no rise crosses the half level. The first energy then stands in,
    // so that dMut can still be evaluated.
    hasEdge = !std::isnan(midx);
    if (!hasEdge)
        midx = energyAt(0);
    dMut = post.valueAt(midx) - pre.valueAt(midx);

    // Filled in place rather than appended point by point: this loop runs for every
    // scan step. The extremes follow exactly as with add.
    Spectrum* derived[4] = {&normalized, &dblNormalized, &postResid, &postResidDbl};
    QPointF* out[4];
    for (int j = 0; j < 4; ++j) {
        derived[j]->clearPoints();
        derived[j]->points.resize(n);
        out[j] = derived[j]->points.data();
    }
    for (int i = 0; i < n; ++i) {
        const double e = p[i].x() - sh;
        const double m = p[i].y();
        const double pr = pre.valueAt(e);
        const double po = post.valueAt(e);
        const double resid = (m - po) / dMut;
        // normalized divides by the one step dMut, while dblNormalized divides by the distance of
        // the lines at this energy. With pre 0.2, post 1.2, m 0.7 and dMut 0.8, resid is -0.625,
        // normalized 0.375 and dblNormalized 0.5. The order of v matches the order of derived.
        const double v[4] = {resid + 1, (m - pr) / (po - pr), resid, (m - po) / (po - pr)};
        for (int j = 0; j < 4; ++j) {
            // The energies stored here already have the shift taken off.
            out[j][i] = QPointF(e, v[j]);
            derived[j]->noteExtremes(i, e, v[j]);
        }
    }

    outOfRange = false;
    noisy = false;
    // dMut is cleared only now because the loop above divides by it.
    if (!hasEdge && !sElm.valid)
        dMut = 0;
    if (sElm.valid) {
        outOfRange = !hasEdge || !std::isfinite(midx) || !std::isfinite(dMut) || midx > sElm.E0 + sElm.highOff
                     || midx < sElm.E0 + sElm.lowOff;
        // The step has to lie below both scaled residuals to count as noise. With a factor of 1, a
        // step of 0.05 and residuals of 0.08 and 0.02, it does not.
        noisy = dMut < sElm.noiseFactor * post.rms && dMut < sElm.noiseFactor * pre.rms;
        if (outOfRange || noisy) {
            // Only the reported edge and step are replaced. The lines and derived curves keep what
            // was computed.
            midx = sElm.E0;
            dMut = 0;
        }
    }
}

bool XafsSpectrum::fitPrePost(double edge, int preLin, int postLin)
{
    const int n = int(points.size());
    pre.fit(*this, energyAt(0), edge + preHi, preLin);
    post.fit(*this, edge + postLo, energyAt(n - 1), postLin);
    const double h = post.valueAt(edge) - pre.valueAt(edge);
    if (h < 0) {
        // Moves the lines further apart; kept as the established behaviour.
        pre.c0 += 0.55 * std::fabs(h);
        post.c0 -= 0.55 * std::fabs(h);
    }
    // The joins copy slopes and intercepts into their own coefficients, so they have to follow the
    // change of c0 above. Otherwise the bent part would no longer meet its line.
    pre.joinAbove(post);
    post.joinBelow(pre);
    return pre.ok && post.ok;
}

double XafsSpectrum::findMidx(double fraction) const
{
    const int n = int(points.size());
    const bool haveSmoothed = smoothed.size() == points.size();
    auto S = [&](int k) { return haveSmoothed ? smoothed.at(k) : points.at(k).y(); };
    // The level lies between the two lines: 0 is the pre line, 1 the post line and 0.5 halfway.
    auto level = [&](double e) { return post.valueAt(e) * fraction + pre.valueAt(e) * (1 - fraction); };

    int a = 0;
    if (n >= 3) {
        double best = 0;
        for (int k = 1; k <= n - 2; ++k) {
            // The rise is taken over both neighbours, so the first and last points cannot be
            // chosen. That is also why a = 0 can mean that nothing was found.
            const double rise = S(k + 1) - S(k - 1);
            if (!(rise > best))
                continue;
            const double L = level(energyAt(k));
            // A steeper rise that does not pass through the level is ignored, so a jump well above
            // or below the edge is not taken for it.
            if (S(k - 1) < L && L < S(k + 1)) {
                best = rise;
                a = k;
            }
        }
    }
    // Nothing crosses the level: there is no edge to refine.
    if (a == 0)
        return std::numeric_limits<double>::quiet_NaN();
    const double c = energyAt(a - 1);
    const double h = energyAt(a);
    const double t = energyAt(a + 1);
    // The smoothed curve is read at the point itself (the lookup applies the shift).
    auto D = [&](double e) { return level(e) - smoothedValueAt(e); };
    const double Dc = D(c), Dh = D(h), Dt = D(t);
    // Three straight-line estimates of where the level meets the smoothed curve, one for each pair
    // of the three points. With energies 100, 101, 102 and differences 0.3, 0.1, -0.3 they are
    // 101.5, 101.25 and 101, with a mean of 101.25. Equal differences give an infinite or NaN
    // estimate, which the test below turns away.
    const double B1 = c + (h - c) * Dc / (Dc - Dh);
    const double B2 = h + (t - h) * Dh / (Dh - Dt);
    const double B3 = c + (t - c) * Dc / (Dc - Dt);
    const double r = (B1 + B2 + B3) / 3;
    // A crossing lies between the neighbours of its point; an estimate that leaves them
    // (flat stretches, curved lines) is replaced by the two-sided one, then by the point.
    const double lo = std::min(c, t), hi = std::max(c, t);
    auto bracketed = [&](double v) { return std::isfinite(v) && v >= lo && v <= hi; };
    if (bracketed(r))
        return r;
    return bracketed(B3) ? B3 : h;
}

double XafsSpectrum::setMidxFraction(double fraction)
{
    // midx and dMut are left alone, and the result can be NaN. The next normalize puts the
    // fraction back to 0.5.
    midxFraction = fraction;
    return findMidx(fraction);
}

double XafsSpectrum::correlation(double s, const XafsSpectrum& ref, bool dbl) const
{
    const Spectrum& mine = dbl ? dblNormalized : normalized;
    const Spectrum& theirs = dbl ? ref.dblNormalized : ref.normalized;
    const qsizetype nMine = mine.points.size();
    double srd = 0, srr = 0, sdd = 0;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const double e = points.at(i).x() - s;
        if (!(e >= ref.minX && e <= ref.maxX))
            continue;
        // Value i of the normalised curve belongs to point i, which holds as long as the points
        // have not changed since normalize.
        const double d = i < nMine ? mine.points.at(i).y() : 0.0;
        const double r = theirs.valueAt(e);
        if (!std::isfinite(d) || !std::isfinite(r))
            continue;
        srd += r * d;
        srr += r * r;
        sdd += d * d;
    }
    if (sdd > 0 && srr > 0)
        return srd / std::sqrt(srr * sdd);
    return 0;
}

double XafsSpectrum::findShift(const XafsSpectrum& ref, double range, double step, double minStep,
                               bool dbl, bool* ok) const
{
    if (ok)
        *ok = false;
    // Written so that NaN, zero and negative steps are all refused. The return value 0 is also a
    // possible shift, so a caller has to look at ok to tell the two apart.
    if (!(std::isfinite(step) && step > 0 && std::isfinite(minStep) && minStep > 0))
        return 0;
    if (step < minStep)
        return 0;
    if (!std::isfinite(range) || range / step > kMaxShiftCandidates)
        return 0;
    // The difference of the two edge energies is the starting guess, and the offsets below are
    // added to it.
    const double centre = midx - ref.midx;
    if (!std::isfinite(centre))
        return 0;

    double best = -1e300;
    double result = 0;
    bool scored = false;
    for (int pass = 0; step >= minStep && pass < kMaxShiftPasses; ++pass) {
        if (range >= 0) {
            for (double o = -range; o <= range; o += step) {
                const double c = correlation(centre + o, ref, dbl);
                // correlation gives 0 when the curves do not overlap, so a nonzero value shows
                // that at least one candidate was really compared.
                if (c != 0)
                    scored = true;
                if (c > best) {
                    best = c;
                    result = centre + o;
                }
                // When step is too small to change o in double precision, the loop would otherwise
                // never end.
                if (o + step == o)
                    break;
            }
        }
        step *= 0.1;
        range *= 0.1;
    }
    // Nothing overlapped: there is no shift to report.
    if (!scored)
        return 0;
    if (ok)
        *ok = true;
    return result;
}

void XafsSpectrum::writeText(QByteArray& out, bool withECorr) const
{
    // The text is appended, so out may already hold something. Numbers carry six significant
    // digits: 8984.36029 is written as 8984.36.
    out += "###Lumora::XafsSpectrum\n";
    out += "# midx    : ";
    appendNumber(out, midx);
    out += "\n# dMut    : ";
    appendNumber(out, dMut);
    auto coefficientLine = [&](const char* label, const VictLine& l) {
        out += label;
        const QList<double> c = l.coefficients();
        for (int i = 0; i < c.size(); ++i) {
            if (i > 0)
                out += ' ';
            appendNumber(out, c[i]);
        }
        out += '\n';
    };
    out += '\n';
    coefficientLine("# pre   vic : ", pre);
    coefficientLine("# poste vic : ", post);
    out += "#\n";
    out += "# x  double-normalized-pre-base y pre post\n";

    const qsizetype nDbl = dblNormalized.points.size();
    for (qsizetype i = 0; i < points.size(); ++i) {
        const double e = points.at(i).x() - (useShift ? shift : 0.0);
        // The energy correction changes only the written energy. Both lines are still evaluated at
        // the uncorrected one, on which they were fitted.
        const double f[5] = {withECorr ? e - eCorr : e, i < nDbl ? dblNormalized.points.at(i).y() : 0.0,
                             points.at(i).y(), pre.valueAt(e), post.valueAt(e)};
        // Readers of these files cannot tell a NaN row from data: leave such rows out.
        bool finite = true;
        for (double v : f)
            finite = finite && std::isfinite(v);
        if (!finite)
            continue;
        for (int k = 0; k < 5; ++k) {
            if (k > 0)
                out += '\t';
            appendNumber(out, f[k]);
        }
        out += '\n';
    }
}

bool XafsSpectrum::save(const QString& fileName, bool withECorr) const
{
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        qDebug() << "Can't open" << fileName;
        return false;
    }
    QByteArray text;
    writeText(text, withECorr);
    const bool written = f.write(text) == text.size();
    f.close();
    // Writes are buffered, so a full disk may show only when close flushes them. The error is
    // therefore read after closing.
    if (!written || f.error() != QFileDevice::NoError) {
        qDebug() << "Can't write" << fileName;
        return false;
    }
    return true;
}

int XafsSpectrum::detectKind(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return 1;
    const QStringList items = itemsOf(f.readLine());
    // The first word of the first line decides. A file that is empty or will not open counts as
    // plain columns, and the reader chosen for it then reports the failure.
    return (!items.isEmpty() && items.first() == QLatin1String("9809")) ? 0 : 1;
}

bool XafsSpectrum::read(const QString& fileName)
{
    fileKind = detectKind(fileName);
    return fileKind == 0 ? read9809(fileName) : readPlainXY(fileName);
}

bool XafsSpectrum::readAndNormalize(const QString& fileName)
{
    if (!read(fileName))
        return false;
    normalize(preLinear, postLinear);
    return true;
}

void XafsSpectrum::reverseIfDescending(bool withIntensities)
{
    // Every lookup bisects an ascending list.
    if (points.size() < 2 || !(points.last().x() < points.first().x()))
        return;
    // The test above looks only at the first and last energies, so a list in mixed order is not
    // sorted. The intensities are turned together with the points to keep equal indices on the
    // same measurement.
    reversed(*this);
    if (withIntensities) {
        reversed(i0);
        reversed(i1);
    }
}

bool XafsSpectrum::read9809(const QString& fileName)
{
    QFile f(fileName);
    if (!startReading(*this, f))
        return false;
    double d = kDefaultLatticeD;
    bool inHeader = true;
    // The Mode line gives one code per column; 3 marks a fluorescence channel, whose
    // signal grows with the absorption instead of falling.
    bool fluorescence = false;
    while (!f.atEnd()) {
        const QStringList items = itemsOf(f.readLine());
        if (inHeader) {
            for (int k = 0; k + 1 < items.size(); ++k) {
                // The value is the item after the separate word D=, and the last one found in the
                // header wins.
                if (items.at(k) == QLatin1String("D="))
                    d = numberOf(items.at(k + 1));
            }
            if (!items.isEmpty() && items.first() == QLatin1String("Mode"))
                fluorescence = items.size() > 4 && numberOf(items.at(4)) == 3;
            if (!items.isEmpty() && items.first() == QLatin1String("Offset"))
                inHeader = false;
            continue;
        }
        if (items.size() < 5)
            continue;
        const double theta = numberOf(items.at(1));
        const double I0 = numberOf(items.at(3));
        const double I = numberOf(items.at(4));
        const double sinT = std::sin(theta * kPi / 180);
        // Also drops rows whose angle is not a number, since that reads as 0.
        if (!(sinT > 0))
            continue;
        // Bragg's law in first order, with the wavelength turned into an energy. For d = 3.13553
        // and 30 degrees the sine is 0.5 and E is about 3954.2 eV.
        const double E = kHcOverE / (2 * d * sinT);
        // A zero or non-numeric lattice spacing gives no usable energy either.
        if (!(std::isfinite(E) && E > 0))
            continue;
        if (fluorescence && !(I0 > 0))
            continue;
        // Transmission gives ln(I0 / I), so 1000 and 500 lead to 0.693. When the product is not
        // positive the logarithm has no use, and the row is kept with the value 1. Fluorescence
        // takes the plain ratio, whose divisor was checked above.
        const double mu = fluorescence ? I / I0 : (I0 * I > 0) ? std::log(I0 / I) : 1.0;
        // The three curves grow together, so one index names the same row in each of them.
        add(E, mu);
        i0.add(E, I0);
        i1.add(E, I);
    }
    reverseIfDescending(true);
    return true;
}

bool XafsSpectrum::readPlainXY(const QString& fileName)
{
    QFile f(fileName);
    if (!startReading(*this, f))
        return false;
    while (!f.atEnd()) {
        const QStringList items = itemsOf(f.readLine());
        // Only the first two columns count. A file from writeText therefore reads back as its
        // energy and double-normalised value, not as the raw y in the third column.
        if (items.size() < 2 || items.first().startsWith(QLatin1Char('#')))
            continue;
        bool okX = false, okY = false;
        const double x = items.at(0).toDouble(&okX);
        const double y = items.at(1).toDouble(&okY);
        // Header words and energies that are not numbers are no points.
        if (!okX || !okY || !std::isfinite(x))
            continue;
        // y may still be NaN or infinite here; the smoothing and the line fits leave such values
        // out.
        add(x, y);
    }
    reverseIfDescending(false);
    return !points.isEmpty();
}
