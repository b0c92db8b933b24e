#pragma once
// The absorption spectrum of one box of pixels, as a function of everything it depends
// on: the stacks, the dark image and dark areas, the total-I0 spectrum, the box and
// binning settings and the energy-shift map. The main window fills one from its members
// and widgets; the display, the scans, the calibration and the saved spectra all call it.
#include <QList>
#include <QRectF>
#include <QString>

#include "Spectrum.h"
#include "SuggestElm.h"
#include "XafsSpectrum.h"

class Analyzed2DRes;
class TiffData;

struct PixelSpectrum
{
    QList<TiffData*> i1;  // I1 stack in load order; not owned
    QList<TiffData*> i0;  // I0 stack, interpolated at each I1 energy; not owned
    int imgW = -1, imgH = -1;  // size of the first I1 image; -1 while none is loaded

    const TiffData* dark = nullptr;  // not owned
    double darkExpTime = 0;          // ms; no dark term unless finite and positive
    double i1ExpTime = 100, i0ExpTime = 100;  // the panels' exposure times, ms

    bool i1DarkAreaOn = false, i0DarkAreaOn = false;
    QList<double> i1DarkAreaVals, i0DarkAreaVals;  // per image, brought up to date first

    // Replaces the I0 term when usesTotalI0() says it can; not owned.
    const XafsSpectrum* totalI0 = nullptr;

    bool oddSquare = true;
    int eBins = 1;  // images averaged into one point; below 1 counts as 1
    bool useI0 = true;
    bool fluorescence = false;

    // Energy shift per pixel, read at (x + imgX0 - mapX0, y + imgY0 - mapY0); not owned.
    const Analyzed2DRes* eShiftMap = nullptr;
    int imgX0 = 0, imgY0 = 0, mapX0 = 0, mapY0 = 0;
    bool quadSurfShift = false;  // the map's fitted surface instead of its values
    // The surface's six coefficients when set (a copy held by the caller), else the
    // map's own.
    const double* surface = nullptr;

    // mu per energy group of the box of half widths hw, hh around (x, y); empty outside
    // the image. raw, when given, gets the uncorrected I1 box sums of the same box.
    Spectrum spectrum(int x, int y, int hw, int hh, Spectrum* raw = nullptr) const;
    // (energy, I1 box sum) per image, no corrections and no binning.
    Spectrum rawSpectrum(int x, int y, int hw, int hh) const;
    // spectrum() of the box centred on the rectangle (x0, y0)-(x1, y1).
    Spectrum rectSpectrum(int x0, int y0, int x1, int y1) const;
    // Energy shift at image point (x, y); 0 outside the map or without one.
    double eShiftAt(int x, int y) const;
    // spectrum() normalised, with the shift at (x, y) as its energy correction;
    // Victoreen pre-edge and post-edge lines when victoreen, else linear ones.
    XafsSpectrum xafsSpectrum(int x, int y, int hw, int hh, const QString& name,
                              const SuggestElm& sElm, bool victoreen,
                              Spectrum* raw = nullptr) const;

    // Whether a total-I0 spectrum can stand for I0: read as "9809" with incident
    // intensities. A plain two-column file has none and would make every mu 1.
    static bool usesTotalI0(const XafsSpectrum& totalI0);
};

// Appends the dark-area value of every image of the stack that has none yet: its mean
// over area minus the dark image's mean there (0 without a dark image).
void updateDarkAreaVals(QList<double>& vals, const QList<TiffData*>& stack,
                        const QRectF& area, const TiffData* dark);
