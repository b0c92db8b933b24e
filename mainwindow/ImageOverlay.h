#pragma once
// Pieces of the overlays the main window draws over the image display that need nothing
// but their inputs: image rectangles on the screen, the values a result map shows under
// the pointer, and the marks of the scan points whose map value lies in a range.
#include <QRect>

class AnalyzeCond;
class Analyzed2DRes;
class ChCoord;
class QPainter;

// A screen coordinate of the display, truncated toward zero; far-off or undefined values
// are held where the painter can still take them.
int screenCoord(double v);
// The screen rectangle of the image rectangle (x, y, w, h) in image pixels; w and h may
// be negative, as they stand.
QRect screenRectOf(const ChCoord& c, double x, double y, double w, double h);

// The value the map shows at (x, y): its processed value while it shows processed
// values, else its value; 0 outside the map.
double shownMapValue(const Analyzed2DRes& map, int x, int y);
// The map's fitted quadratic surface at (x, y), in map pixels; 0 outside the map.
double surfaceValue(const Analyzed2DRes& map, int x, int y);

// With the painter's pen, the rectangle from (x - hw, y - hh), 2 hw by 2 hh pixels, of
// every point (x, y) of the scan whose map value (0 outside the map) lies in [lo, hi].
// Returns the number of points marked.
int drawPointsInRange(QPainter* p, const ChCoord& c, const Analyzed2DRes& map,
                      const AnalyzeCond& scan, int hw, int hh, double lo, double hi);
