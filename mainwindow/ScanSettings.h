#pragma once
// How the main window reads its box, step and edge settings from the texts of its form,
// and how it turns the loaded stack and the display's area into a scan. Stateless; the
// main window passes the widget texts at each call, so nothing is cached.
#include <QList>
#include <QRectF>
#include <QString>

#include "SuggestElm.h"

class AnalyzeCond;
class TiffData;

// A base-10 int; 0 when the text is not an int that fits. Negatives are kept.
int settingInt(const QString& text);
// A double; 0 when the text is not a number.
double settingDouble(const QString& text);
// Images per spectrum point: the int in the text when above 1, else 1.
int eBinsOf(const QString& text);

// The suggested element, built fresh whatever valid is. Z is -1 when symbol is not an
// element symbol (exact case); edge is the edge combo's index (0 K, 1 L1, 2 L2, 3 L3).
SuggestElm suggestElmOf(bool valid, const QString& symbol, int edge, double e0,
                        double dPreE, double dPostS, double thJumpSigma);

// The scan over the selected area (when areaSelected) or else the view window, with the
// size of the first I1 image and the tiling steps 2 aHWidth + 1, 2 aVWidth + 1. The area
// is not clipped to the image. False, with ac untouched, while no I1 image is loaded.
bool fillScanCond(AnalyzeCond* ac, const QList<TiffData*>& i1Images, bool areaSelected,
                  const QRectF& selectedArea, const QRectF& viewWindow, int aHWidth,
                  int aVWidth);
