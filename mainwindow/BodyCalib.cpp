// The main window's energy calibration: the point-by-point scan that builds the
// energy-shift map, its cleaning and clearing, the standard, and the ".emp" map files.
#include "Body.h"

#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QTextStream>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "CalibCtrl.h"
#include "FileNames.h"
#include "Helpers.h"
#include "ImgDispA.h"
#include "ScanSettings.h"
#include "TextUtils.h"

namespace {
// Builds a map of energy shifts by comparing the spectrum at each scanned point with a standard,
// and writes and reads such maps as text files of Bragg-angle differences. execCalibration
// prepares the scan, calibNextPoint works through it in short turns that are chained by signals,
// and finishCalib fits the surface and computes the statistics. The shared flag calibrating marks
// a running scan: clearing it stops the scan, and the places that clear it also call
// writeWaitingEMaps to release the saves held back meanwhile. Saving and loading are inverse
// conversions and must use the same constants.
constexpr double kHc = 12398.424360387684;  // eV x angstrom
// Used by braggDeg for the angles and by loadMap for the way back to energies. Changing it in one
// direction only would shift the maps that are read back.
constexpr double kPi10 = 3.1415926535;      // the files' own value of pi
// 2^28 = 268435456. loadMap applies it to the number of map cells and, separately, to the number
// of scan points; a map of 16384 x 16384 is exactly at the limit and still accepted.
constexpr qint64 kMaxMapPoints = qint64(1) << 28;

// Bragg angle in degrees of energy e (eV) at spacing d (angstrom); -1 without one.
double braggDeg(double e, double d)
{
    // Bragg's law: the wavelength is kHc / e and the sine of the angle is the wavelength over 2d.
    // With e = 12398.42 and d = 1 the sine is 0.5 and the angle 30 degrees.
    const double x = kHc / e / (2 * d);
    // Written as a negation so that NaN is turned away too. An energy of 0 gives infinity and also
    // ends here. For positive e and d the real angles lie between 0 and 90, so -1 can't be
    // mistaken for one.
    if (!(std::fabs(x) <= 1))
        return -1;
    return std::asin(x) * 180 / kPi10;
}

// Whether the point's spectrum shows an edge at all; a flat or empty curve has none.
bool hasEdgeOf(const XafsSpectrum& xs)
{
    // All three conditions are needed: the callers go on to use midx in a subtraction or start a
    // search, and neither means anything without an edge.
    return !xs.points.isEmpty() && xs.hasEdge && std::isfinite(xs.midx);
}

// One data token as a number; locale-free and without QString's slower path for the
// common short token. Non-finite results are left to the caller.
bool tokenToDouble(QStringView tok, double& v)
{
    // A stack buffer avoids an allocation per token, which counts with one token per map cell.
    // Tokens of 64 characters or more take the QString route instead of overrunning it.
    char buf[64];
    if (tok.size() >= qsizetype(sizeof buf)) {
        bool ok = false;
        v = tok.toDouble(&ok);
        return ok;
    }
    qsizetype n = 0;
    for (QChar c : tok) {
        // The cast to char below would cut a wider character down to some other one, so it is
        // refused before that.
        if (c.unicode() > 127)
            return false;
        buf[n++] = char(c.unicode());
    }
    const char* b = buf;
    // std::from_chars doesn't accept a leading plus, so it is skipped: "+5" reads as 5. In "+-5"
    // the plus is kept, so that the token fails instead of reading as -5.
    if (n > 1 && buf[0] == '+' && buf[1] != '-')
        ++b;
    const auto r = std::from_chars(b, buf + n, v);
    // The whole token must be used up. For "1.5x" from_chars reads 1.5 and stops at the x, and the
    // comparison of the end pointer refuses it. A value out of range fails through the error code.
    return r.ec == std::errc() && r.ptr == buf + n;
}

// The coefficients stand in the order c², r², c·r, c, r, constant, with c the column and r the
// row. With only c[3] = 2 and c[5] = 1 set, column 3 gives 7 in any row.
double surfaceAt(const QuadSurfaceFit& f, double c, double r)
{
    return f.c[0] * c * c + f.c[1] * r * r + f.c[2] * c * r + f.c[3] * c + f.c[4] * r + f.c[5];
}

// A quadratic surface needs points in three rows and three columns; with fewer the
// system is singular and rounding makes the coefficients arbitrary off the points.
// Clearing the sums keeps the coefficients 0 through every later solve.
void dropDegenerateSurface(Analyzed2DRes& map, int distinctColumns, int distinctRows)
{
    // Both directions must pass: a scan of 50 columns by 2 rows loses its surface although it has
    // 100 points.
    if (distinctColumns >= 3 && distinctRows >= 3)
        return;
    map.fit.clear();
    qDebug().noquote() << QStringLiteral("Energy shift surface not fitted: points span %1 "
                                         "column(s) and %2 row(s), at least 3 of each needed")
                              .arg(distinctColumns)
                              .arg(distinctRows);
}

// The same check over the points of a scan that got a shift.
void dropDegenerateSurface(Analyzed2DRes& map, const QList<QPoint>& points)
{
    // Without a single point there is nothing to judge; the fit is left as it is and no message
    // appears.
    if (points.isEmpty())
        return;
    // Sets, because what counts is the number of different columns and rows, not the number of
    // points.
    QSet<int> columns, rows;
    for (const QPoint& p : points) {
        columns.insert(p.x());
        rows.insert(p.y());
    }
    dropDegenerateSurface(map, int(columns.size()), int(rows.size()));
}

// saveEMap ends the header with this line and loadMapHeader looks for it; a file without it is
// refused. A different text here would make the existing map files unreadable.
const char* const kTerminator = "##-----------------";
}

// ---- The scan ------------------------------------------------------------------------

void Body::execCalibration()
{
    // Comes first even when this call only stops a calibration, since a running two-dimensional
    // scan reads the shift map that is changed below.
    stopScanBeforeInputChange();
    // The same call starts and stops: a second one during a calibration ends it. The points
    // measured so far stay in the map, but the mean and sigma are not computed, as that is
    // finishCalib's work. This test precedes the one for images, so a stop works without them.
    if (calibrating) {
        calibrating = false;
        // The points so far may span too few rows or columns for a surface.
        dropDegenerateSurface(eShiftMap, calibPoints);
        writeWaitingEMaps();
        return;
    }
    if (i1Images.isEmpty())
        return;
    // Must be set before the signal at the end, because calibNextPoint returns at once while it is
    // false.
    calibrating = true;
    debugWithTime(QStringLiteral("Start Calibration"));

    // The selected rectangle if there is one, otherwise the part of the image now in view.
    const QRectF area = dispA->areaSelected
                            ? QRectF(dispA->areaX, dispA->areaY, dispA->areaW, dispA->areaH)
                            : QRectF(dispA->viewX, dispA->viewY, dispA->viewW, dispA->viewH);
    calibCond.set(imgW, imgH, aHWidth(), aVWidth(), area, -1, -1);
    // The map takes the condition the scan will walk with, before the first point is stored in it.
    eShiftMap.setAnalyzeCond(calibCond);

    const TiffData* first = i1Images.first();
    calibCtrl->setWidth(first->width);
    calibCtrl->setHeight(first->height);
    calibCtrl->setXOffset(first->offX);
    calibCtrl->setYOffset(first->offY);
    // The offset is kept twice, in the calibration window and here. clearShiftMap and loadMap also
    // set both together, and a new place that changes one must change the other.
    mapX0 = first->offX;
    mapY0 = first->offY;

    // Start values beyond any real shift, so that the first measured point replaces both the
    // minimum and the maximum.
    calibMin = 1e300;
    calibMax = -1e300;
    calibSum = 0;
    calibSigma = 0;
    calibCount = 0;
    calibPoints.clear();

    if (calibCtrl->CalibTypeInnerP->isChecked()) {
        // Only a warning; the scan starts all the same. The negated test also catches NaN. A step
        // of 0.1 with a minimum of 0.5 triggers it, since the search step can't begin below its
        // own lower limit.
        const double s = calibCtrl->dEs(), m = calibCtrl->minDEs();
        if (!(s > 0 && m > 0 && s >= m))
            qDebug().noquote() << QStringLiteral("Calibration: E-step %1 and Min. E-step %2 "
                                                 "give no search; every point fails")
                                      .arg(calibCtrl->DEs->text(), calibCtrl->MinDEs->text());
    }
    emit doCalibNextPoint();
}

void Body::calibNextPoint()
{
    // A stop may come between the signal and this call; the call then ends without asking for
    // another point.
    if (destroying || !calibrating)
        return;
    // Points until the turn's time is spent, then back to the event loop, where a stop
    // or any other event lands between two points.
    QElapsedTimer turn;
    turn.start();
    // The body runs before the clock is read, so a turn does at least one point however short its
    // time is, and the scan can't stand still.
    bool more = true;
    do {
        // false means that the scan was stopped during this point. Neither signal is sent then,
        // because whoever cleared the flag has already dealt with the map and the waiting saves.
        if (!calibNextPointOfTurn(more))
            return;
    } while (more && turn.nsecsElapsed() < calibTurnNs);
    // The loop ends for one of two reasons: time is up with points left, or the last point is
    // done. more tells them apart.
    if (more)
        emit doCalibNextPoint();
    else
        emit doFinishCalib();
}

// Measures the point calibCond stands on and steps to the next one. Returns false only after a
// stop, and then leaves more unchanged; otherwise more says whether another point follows.
bool Body::calibNextPointOfTurn(bool& more)
{
    // Read from the controls at each point, so a change made during the scan applies to the points
    // still to come.
    const bool innerP = calibCtrl->CalibTypeInnerP->isChecked();
    const double e0 = stdSpectrum.midx;
    const SuggestElm sElm = currentSuggestElm();

    const int ix = calibCond.ix, iy = calibCond.iy;
    if (calibCond.newLine) {
        // The progress is counted in lines: with y0 = 100, y1 = 300 and iy = 150 it reports 25
        // percent. An area of a single line has span 0 and reports 0 instead of dividing by it.
        const int span = calibCond.y1 - calibCond.y0;
        emit calibProgress(span > 0 ? double(iy - calibCond.y0) / double(span) * 100 : 0.0);
        if (!calibrating)  // stopped from a progress handler
            return false;
    }

    const Spectrum s = spectrumAtAPoint(ix, iy, vHWidth(), vVWidth());
    if (!s.points.isEmpty()) {
        const int lin = calibCtrl->TargetBGVictreen->isChecked() ? 0 : 1;
        // Energy correction 0: the map being rebuilt must not shift its own input.
        const XafsSpectrum xs(s, QStringLiteral("Body-Calib"), lin, lin, 0, sElm);
        bool ok = hasEdgeOf(xs);
        // NaN until a branch below sets it, so a shift that was not measured fails the finite
        // test.
        double shift = std::numeric_limits<double>::quiet_NaN();
        if (ok && innerP) {
            // Two ways to a shift: a search for the best match with the standard, which reports
            // its own success through ok, or the plain difference of the edge midpoints. A
            // midpoint of 7112.5 against a standard at 7112.0 gives 0.5.
            shift = xs.findShift(stdSpectrum, calibCtrl->dEw(), calibCtrl->dEs(),
                                 calibCtrl->minDEs(), useDBLNorm, &ok);
        } else if (ok) {
            // A tile without a jump stands back to the suggested edge: no measurement.
            ok = xs.dMut > 0;
            shift = xs.midx - e0;
        }
        // A failed point leaves its map cells alone and enters neither the sums nor calibPoints,
        // so the mean covers measured points only.
        if (ok && std::isfinite(shift)) {
            eShiftMap.setData(ix, iy, calibCond.hw, calibCond.vw, shift);
            if (shift < calibMin)
                calibMin = shift;
            if (shift > calibMax)
                calibMax = shift;
            calibSum += shift;
            calibCount += 1;
            // finishCalib goes back to exactly these points for sigma and for the check of the
            // surface.
            calibPoints.append(QPoint(ix, iy));
        }
    }
    more = calibCond.next();
    return true;
}

void Body::finishCalib()
{
    calibrating = false;
    emit calibProgress(100);

    if (calibCount > 0) {
        // From here on calibSum holds the mean, on which the sigma loop below relies: shifts of
        // 0.2, 0.4 and 0.6 add up to 1.2 and give 0.4.
        calibSum /= calibCount;
        calibCtrl->setDEMin(calibMin);
        calibCtrl->setDEMax(calibMax);
        calibCtrl->setDEAvr(calibSum);
    } else {
        // Shows zeros instead of the start values of 1e300 and -1e300, which were never replaced.
        calibSum = 0;
        calibCtrl->setDEMin(0);
        calibCtrl->setDEMax(0);
        calibCtrl->setDEAvr(0);
        qDebug() << "Calibration: no point gave a shift";
    }
    // Rewound, not rebuilt: the view or the settings may have changed during the scan.
    calibCond.rewind();

    // The fit must be solved before the check that may clear it, and both before the loop below,
    // which can read the surface.
    eShiftMap.fit.fit();
    dropDegenerateSurface(eShiftMap, calibPoints);

    // With the fitted surface switched on, sigma measures how far the surface lies from the mean
    // at the measured points; otherwise it uses the map's own values there.
    const bool useSurface = QuadSurfFittedEShift->isChecked();
    calibSigma = 0;
    for (const QPoint& p : std::as_const(calibPoints)) {
        // valueAt is called only for points inside the map; a point outside enters the sum with
        // the value 0.
        const bool inMap = p.x() >= 0 && p.y() >= 0 && p.x() < eShiftMap.width()
                           && p.y() < eShiftMap.height();
        double v = 0;
        if (inMap)
            v = useSurface ? surfaceAt(eShiftMap.fit, p.x(), p.y())
                           : eShiftMap.valueAt(p.x(), p.y());
        calibSigma += (v - calibSum) * (v - calibSum);
    }
    // Divides by the number of points, not by one less. For 0.2, 0.4 and 0.6 the squares add up to
    // 0.08, and sqrt(0.08 / 3) gives about 0.163.
    calibSigma = calibCount > 0 ? std::sqrt(calibSigma / calibCount) : 0;
    calibCtrl->setDESigma(calibSigma);

    eShiftMap.genImg();
    dispA->update();
    debugWithTime(QStringLiteral("End Calibration   "));
    // Last, so that the saves held back during the scan write the finished map.
    writeWaitingEMaps();
}

void Body::normalizeEShift()
{
    stopScanBeforeInputChange();
    debugWithTime(QStringLiteral("Start Normalize E Shift"));
    eShiftMap.deglitch2(40);
    // Takes the result of the step before into the map's data. It has to stand between the
    // cleaning and genImg, and a second call of this method starts from data already cleaned.
    eShiftMap.copyProc2Data();
    eShiftMap.genImg();
    dispA->update();
    debugWithTime(QStringLiteral("End Normalize E Shift  "));
}

void Body::clearShiftMap()
{
    stopScanBeforeInputChange();
    // A running scan would stamp over the cleared map; what it did is saved first.
    if (calibrating) {
        calibrating = false;
        // Must happen before the map is cleared: saveEMap refuses an empty map, so the waiting
        // saves would produce no file.
        writeWaitingEMaps();
    }
    eShiftMap.clear();
    calibCtrl->setWidth(0);
    calibCtrl->setHeight(0);
    calibCtrl->setXOffset(0);
    calibCtrl->setYOffset(0);
    mapX0 = mapY0 = 0;
}

void Body::newStdFile()
{
    // Without a newly loaded standard the one in use stays.
    if (!calibCtrl->standard)
        return;
    // By value: the window deletes its standard at the next choice.
    xafsView->standard = *calibCtrl->standard;
    stdSpectrum = *calibCtrl->standard;
}

// ---- Map files -----------------------------------------------------------------------

void Body::saveEMap(const QString& fname)
{
    // Saves the live shift map. The other overload takes any map, but the offsets, the spacing and
    // the standard's name still come from the calibration window.
    saveEMap(fname, eShiftMap);
}

// All refusals come before the file is opened, so an existing file keeps its content when there is
// nothing fit to write.
void Body::saveEMap(const QString& fname, const Analyzed2DRes& map)
{
    if (fname.isEmpty()) {
        qDebug() << "Energy map not written: no file name";
        return;
    }
    if (!map.hasData()) {
        qDebug().noquote() << "Energy map not written: the map is empty :" << fname;
        return;
    }
    // The standard's midpoint comes first and the window's edge energy is the fallback. loadMap
    // chooses the other way round for its own e0: the window's value first, then the one in the
    // file.
    double e0 = stdSpectrum.midx;
    if (!(e0 > 0 && std::isfinite(e0)))
        e0 = calibCtrl->edgeEnergy();
    if (!(e0 > 0)) {
        qDebug().noquote() << "Energy map not written: no standard and no edge energy :"
                           << fname;
        return;
    }
    const double d = calibCtrl->crystalD();
    const double t0 = braggDeg(e0, d);
    // The largest shift gives the lowest energy e0 - a and thus the largest sine. If that one has
    // a Bragg angle, all smaller shifts have one too, so a single test covers the map. With e0 =
    // 7112 and shifts up to 5 it is the angle at 7107 that is tested.
    double largest = -std::numeric_limits<double>::infinity();
    for (double v : map.data)
        if (std::isfinite(v) && v > largest)
            largest = v;
    if (t0 == -1 || !(e0 - largest > 0) || braggDeg(e0 - largest, d) == -1) {
        qDebug().noquote() << QStringLiteral("Energy map not written: no Bragg angle at %1 eV "
                                             "with shifts up to %2 eV :")
                                  .arg(e0)
                                  .arg(largest)
                           << fname;
        return;
    }

    const QString path = fileNameWithSuffix(fname, QStringLiteral("emp"), true, true);
    // QSaveFile writes to a temporary file and replaces the target only in commit(); each return
    // before that leaves the old file in place.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) {
        qDebug().noquote() << "Can not open" << fname;
        return;
    }
    const AnalyzeCond& ac = map.ac;
    const int w = map.width(), h = map.height();
    QTextStream out(&f);
    out << "###Lumora::LMRA\n";
    out << "Record Date             : "
        << QDateTime::currentDateTime().toString(QStringLiteral("yy/MM/dd hh:mm:ss.zzz")) << "\n";
    // The labels, with their padding, must match those in loadMapHeader character for character,
    // or the loader passes over the line.
    out << "Std Edge Energy [eV]    : " << e0 << "\n";
    out << "Spacing [nm]            : " << d << "\n";
    out << "X Offset [pix]          : " << calibCtrl->xOffset() << "\n";
    out << "Y Offset [pix]          : " << calibCtrl->yOffset() << "\n";
    out << "Width [pix]             : " << ac.width << "\n";
    out << "Height [pix]            : " << ac.height << "\n";
    out << "Bin Half Width [pix]    : " << ac.hw << "\n";
    out << "Bin Half Height [pix]   : " << ac.vw << "\n";
    out << "Area X0                 : " << ac.x0 << "\n";
    out << "Area X1                 : " << ac.x1 << "\n";
    out << "Area Y0                 : " << ac.y0 << "\n";
    out << "Area Y1                 : " << ac.y1 << "\n";
    out << "Std File Name           : " << calibCtrl->SelectStd->Selected->text() << "\n";
    out << "Map Height              : " << h << "\n";
    // One line per row with its index and width. loadMapHeader has no label for these, nor for the
    // map height, the date and the standard's name; it skips them.
    for (int i = 0; i < h; ++i)
        out << "Map Width               : " << i << " " << w << "\n";
    out << kTerminator << "\n";

    debugWithTime(QStringLiteral("EMap Write Start : "));
    // The data block goes straight to the file: six significant digits in the %g form,
    // each value followed by one blank, locale-free.
    out.flush();
    // The flush before this puts the header into the file ahead of the data, which bypasses the
    // stream's buffer. A header that failed to go out stops the row loop before its first pass.
    bool written = out.status() == QTextStream::Ok;
    QByteArray line;
    // Six significant digits with sign, point and a three-digit exponent, as in -1.23457e-105,
    // take 13 characters; with the blank that makes 14 per value, plus the line end.
    line.reserve(w * 14 + 1);
    char buf[32];
    for (int i = 0; i < h && written; ++i) {
        line.clear();
        for (int j = 0; j < w; ++j) {
            // The file holds the angle at the corrected energy minus the angle at e0. A shift of 0
            // is written as 0; a positive shift lowers the energy, raises the angle and gives a
            // positive number.
            const double a = map.valueAt(j, i);
            const auto r = std::to_chars(buf, buf + sizeof buf, braggDeg(e0 - a, d) - t0,
                                         std::chars_format::general, 6);
            line.append(buf, r.ptr - buf);
            line.append(' ');
        }
        line.append('\n');
        written = f.write(line) == line.size();
    }
    debugWithTime(QStringLiteral("EMap Write End   : "));
    // The target is replaced only if every row was written in full. Without commit the temporary
    // file is dropped.
    if (!written || !f.commit()) {
        qDebug().noquote() << "Can not write" << fname;
        return;
    }
    calibCtrl->EMPFileName->setText(fname);
}

void Body::loadEMap(const QString& fname)
{
    stopScanBeforeInputChange();
    qDebug() << "loading emap" << fname;
    EMPHeader empH;
    loadMap(fname, eShiftMap, empH);
}

// Reads up to and including the terminator line and leaves the stream at the first data value,
// where loadMap carries on with the same stream. Check valid before using the result.
EMPHeader Body::loadMapHeader(QTextStream& in)
{
    EMPHeader h;
    const QString first = in.readLine();
    if (!first.startsWith(QLatin1String("###LMRA"))
        && !first.startsWith(QLatin1String("###Lumora::LMRA"))) {
        qDebug() << "Not a emp file.";
        return h;
    }
    // Pairs each label with the header member it fills, so another whole-number entry needs only
    // one more row in the table.
    struct IntLabel { const char* label; int EMPHeader::*field; };
    static const IntLabel intLabels[] = {
        {"X Offset [pix]          : ", &EMPHeader::xOffset},
        {"Y Offset [pix]          : ", &EMPHeader::yOffset},
        {"Width [pix]             : ", &EMPHeader::width},
        {"Height [pix]            : ", &EMPHeader::height},
        {"Bin Half Width [pix]    : ", &EMPHeader::binHalfW},
        {"Bin Half Height [pix]   : ", &EMPHeader::binHalfH},
        {"Area X0                 : ", &EMPHeader::areaX0},
        {"Area X1                 : ", &EMPHeader::areaX1},
        {"Area Y0                 : ", &EMPHeader::areaY0},
        {"Area Y1                 : ", &EMPHeader::areaY1},
    };
    const QString energyLabel = QStringLiteral("Std Edge Energy [eV]    : ");
    const QString spacingLabel = QStringLiteral("Spacing [nm]            : ");
    bool terminated = false, seenW = false, seenH = false, seenE = false, seenD = false;
    auto firstItem = [](const QString& line, const QString& label) {
        const QStringList items = itemsAfterPrefix(line, label);
        return items.isEmpty() ? QString() : items.first();
    };
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1String(kTerminator))) {
            terminated = true;
            break;
        }
        for (const IntLabel& l : intLabels) {
            const QString label = QLatin1String(l.label);
            if (!line.startsWith(label))
                continue;
            // Writes through the member pointer. A label that occurs twice overwrites the first
            // value, so the last one counts.
            h.*l.field = settingInt(firstItem(line, label));
            if (l.field == &EMPHeader::width) {
                seenW = true;
                qDebug() << "emp W" << h.width;
            } else if (l.field == &EMPHeader::height) {
                seenH = true;
                qDebug() << "emp H" << h.height;
            }
        }
        if (line.startsWith(energyLabel)) {
            h.stdEdgeEnergy = finiteNumber(firstItem(line, energyLabel));
            seenE = true;
        }
        if (line.startsWith(spacingLabel)) {
            h.spacing = finiteNumber(firstItem(line, spacingLabel));
            seenD = true;
        }
    }
    // Terminator, size, energy and spacing are required; offsets, bin sizes and area may be
    // absent. The seen flags only tell that a label was there, not that its number is usable,
    // which loadMap tests for the sizes, the spacing and the energy.
    h.valid = terminated && seenW && seenH && seenE && seenD;
    return h;
}

void Body::loadMap(QString fname, Analyzed2DRes& map, EMPHeader& empH)
{
    // Every load, whatever its outcome, moves a waiting batch on; nothing changes unless
    // the whole file is good.
    auto refuse = [&](const QString& why) {
        qDebug().noquote() << why + fname;
        empH.valid = false;
        emit finishBatchExec(EX_CALIB_LOAD_MAP);
    };

    QFile f(fname);
    if (fname.isEmpty() || !f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug().noquote() << "Can not open" << fname;
        emit finishBatchExec(EX_CALIB_LOAD_MAP);
        return;
    }
    QTextStream in(&f);
    const EMPHeader h = loadMapHeader(in);
    // The caller gets the header before the checks, so after a later refusal it still holds the
    // file's figures, with valid set to false.
    empH = h;
    if (!h.valid) {
        refuse(QStringLiteral("Invalid Energy Map Data File : "));
        return;
    }

    // Multiplied in 64 bits: 70000 x 70000 is 4.9e9 and would overflow an int before the limit
    // could refuse it.
    const qint64 n = qint64(h.width) * qint64(h.height);
    if (h.width <= 0 || h.height <= 0 || n > kMaxMapPoints) {
        refuse(QStringLiteral("Energy map size %1 x %2 is refused : ").arg(h.width).arg(h.height));
        return;
    }
    AnalyzeCond cond;
    // The area's width and height are differences of numbers from the file, taken in 64 bits so
    // that extreme values can't overflow.
    cond.set(h.width, h.height, h.binHalfW, h.binHalfH,
             QRectF(h.areaX0, h.areaY0, double(qint64(h.areaX1) - h.areaX0),
                    double(qint64(h.areaY1) - h.areaY0)),
             -1, -1);
    // Tested apart from the map size, because the area in the header is independent of the width
    // and height there.
    if (cond.pointCount() > kMaxMapPoints) {
        refuse(QStringLiteral("Energy map scan of %1 points is refused : ").arg(cond.pointCount()));
        return;
    }
    // Has to precede the Bragg angles, which divide by the spacing.
    if (!(h.spacing > 0)) {
        refuse(QStringLiteral("Energy map spacing is not positive : "));
        return;
    }
    const bool checkSize = calibCtrl->CheckSize->isChecked();
    // Negative sizes mean that no image is loaded. There is then nothing to compare with, and
    // further down the map's own size is adopted instead.
    const bool imagesLoaded = imgW >= 0 || imgH >= 0;
    if (checkSize && imagesLoaded && (h.width != imgW || h.height != imgH)) {
        qDebug().noquote() << QStringLiteral("Loading Energy Map size : %1 x %2 : is not matched "
                                             "to the current image size : %3 x %4")
                                  .arg(h.width)
                                  .arg(h.height)
                                  .arg(imgW)
                                  .arg(imgH);
        empH.valid = false;
        emit finishBatchExec(EX_CALIB_LOAD_MAP);
        return;
    }
    const double edge = calibCtrl->edgeEnergy();
    // The angles in the file are differences from the angle at the reference energy, so the shifts
    // come out relative to the energy chosen here.
    const double e0 = edge > 0 ? edge : h.stdEdgeEnergy;
    const double t0 = e0 > 0 ? braggDeg(e0, h.spacing) : -1;
    if (t0 == -1) {
        refuse(QStringLiteral("No Bragg angle at %1 eV : ").arg(e0));
        return;
    }
    // n values take at least 2n - 1 bytes (a digit each, a separator between two). Room
    // for all of them is taken only when the file can hold them; a shorter file is read
    // to the end all the same, so that the refusal names how many values it has.
    const bool fits = f.size() - in.pos() >= 2 * n - 1;

    debugWithTime(QStringLiteral("Start Reading EMP file "));
    std::vector<double> shifts;
    // The reservation follows the file's real length, so a short file with a huge size in its
    // header doesn't claim memory for it.
    if (fits)
        shifts.reserve(size_t(n));
    // Tokens split on any white space, line ends included; the rows are not checked.
    QString line;
    qint64 k = 0;
    // Stops after n values, also in the middle of a line; whatever follows in the file is not
    // looked at.
    while (k < n && in.readLineInto(&line)) {
        const QChar* p = line.constData();
        const qsizetype len = line.size();
        qsizetype i = 0;
        while (k < n) {
            while (i < len && p[i].isSpace())
                ++i;
            qsizetype j = i;
            while (j < len && !p[j].isSpace())
                ++j;
            if (j == i)
                break;
            double v = 0;
            const bool ok = tokenToDouble(QStringView(p + i, j - i), v);
            // Undoes saveEMap's conversion: add the reference angle, turn the angle into an energy
            // and subtract that from e0. With e0 = 12398.42 and spacing 1 the reference angle is
            // 30; a value of 0 gives a shift of 0, and a value of 60 gives 90 degrees, 6199.21 eV
            // and a shift of 6199.21.
            const double a = v + t0;
            const double s = e0 - kHc / (2 * std::sin(a / 180 * kPi10) * h.spacing);
            // "nan" and "inf" pass as numbers in from_chars and are caught here. The angle must
            // lie strictly between 0 and 180, where the sine is positive; at 0 the energy would be
            // a division by zero.
            if (!ok || !std::isfinite(v) || !(a > 0 && a < 180) || !std::isfinite(s)) {
                // k counts values from 0 through the whole map, so with a width of 10 the value k
                // = 25 is at row 2, column 5, both counted from 0.
                refuse(QStringLiteral("Energy map value at row %1 column %2 is not a number : ")
                           .arg(k / h.width)
                           .arg(k % h.width));
                return;
            }
            shifts.push_back(s);
            ++k;
            i = j;
        }
    }
    if (k < n) {
        refuse(QStringLiteral("Energy map data ends after %1 of %2 values : ").arg(k).arg(n));
        return;
    }
    f.close();

    // The refusals all lie above; from here on the load goes through and members may change.
    if (checkSize && !imagesLoaded) {
        imgW = h.width;
        imgH = h.height;
    }
    // The scan condition, the offsets and the window's fields belong to the body's own map only.
    // Loading into another map leaves them, and a running calibration, alone.
    if (&map == &eShiftMap) {
        // A running scan would stamp over the loaded map; what it did is saved first.
        if (calibrating) {
            // Cleared before the saves go out, so that a save requested in answer to one of their
            // completion signals is written directly instead of joining a queue that nobody
            // empties any more.
            calibrating = false;
            writeWaitingEMaps();
        }
        calibCtrl->setWidth(h.width);
        calibCtrl->setHeight(h.height);
        calibCtrl->setXOffset(h.xOffset);
        calibCtrl->setYOffset(h.yOffset);
        mapX0 = h.xOffset;
        mapY0 = h.yOffset;
        calibCond = cond;
    }
    map.setAnalyzeCond(cond);
    size_t next = 0;
    // Row by row, the order in which saveEMap writes. The half sizes are 0 because the file has a
    // value of its own for each cell, whereas the scan passes its bin sizes.
    for (int iy = 0; iy < h.height; ++iy)
        for (int ix = 0; ix < h.width; ++ix)
            map.setData(ix, iy, 0, 0, shifts[next++]);
    map.genImg();
    dropDegenerateSurface(map, h.width, h.height);
    dispA->update();
    debugWithTime(QStringLiteral("End Reading EMP file   "));
    calibCtrl->EMPFileName->setText(fname);
    // Sent last, so that a waiting batch goes on only when the map, its image and the window's
    // fields are in place.
    emit finishBatchExec(EX_CALIB_LOAD_MAP);
}
