/*
 * Converts the form's texts and the display's area into the values a scan needs, working on its
 * arguments alone. Text that does not parse becomes a usable number, not an error.
 */
#include "ScanSettings.h"

#include "AnalyzeCond.h"
#include "EdgeTable.h"
#include "TiffData.h"

int settingInt(const QString& text)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    // A typed 0 and unreadable text give the same result, so a caller cannot tell them apart.
    return ok ? v : 0;
}

double settingDouble(const QString& text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? v : 0;
}

int eBinsOf(const QString& text)
{
    const int n = settingInt(text);
    // "0", "-3" and "abc" all give 1, so the result can serve as a divisor or step.
    return n > 1 ? n : 1;
}

SuggestElm suggestElmOf(bool valid, const QString& symbol, int edge, double e0,
                        double dPreE, double dPostS, double thJumpSigma)
{
    SuggestElm se;
    se.valid = valid;
    se.Z = elementZOf(symbol);
    se.edge = edge;
    se.E0 = e0;
    se.lowOff = dPreE;
    se.highOff = dPostS;
    se.noiseFactor = thJumpSigma;
    return se;
}

bool fillScanCond(AnalyzeCond* ac, const QList<TiffData*>& i1Images, bool areaSelected,
                  const QRectF& selectedArea, const QRectF& viewWindow, int aHWidth,
                  int aVWidth)
{
    // Tested before first(), which needs a list with at least one entry.
    if (!ac || i1Images.isEmpty())
        return false;
    const TiffData* first = i1Images.first();
    // A negative half width goes through; AnalyzeCond keeps its step at 1 or more.
    ac->set(first->width, first->height, aHWidth, aVWidth,
            areaSelected ? selectedArea : viewWindow);
    return true;
}
