#pragma once
// One named two-dimensional result map over the image grid: values stamped per scan
// point, their range, a colour image through the main colour bar, a quadratic surface
// fit, glitch removal into a processed buffer, and the 16-bit and text exports.
#include <QFileInfo>
#include <QImage>
#include <QObject>
#include <QString>
#include <cfloat>
#include <vector>

#include "AnalyzeCond.h"
#include "QuadSurfaceFit.h"

class Analyzed2DRes : public QObject
{
    Q_OBJECT
public:
    explicit Analyzed2DRes(const QString& name = QString());
    ~Analyzed2DRes() override;

    int no = 0;
    QString name;
    AnalyzeCond ac;  // its width and height are the map's size
    bool imageValid = false;  // generated since the last reallocation
    QImage* image = nullptr;  // owned; the slot img() returns it
    uchar* imgBits = nullptr; // owned, outlives image
    std::vector<double> data;  // width x height, row-major; empty when the map holds none
    double min = 1e300, max = -1e300;
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    double fixedMin = 1e300, fixedMax = -1e300;
    bool fixedScale = false;
    bool useUpperLimit = false;
    double upperLimit = DBL_MAX;  // stored only
    int format = 24;
    int savedCount = 0;  // values in the last 16-bit export
    double procMin = 0, procMax = 1;
    std::vector<double> procData;  // processed values, same layout as data
    double deglitchFactor = 2.0;
    double deglitchRatio = 0.9;
    bool procSelected = false;  // image and exports use procData; set by selectProcImg()
    QuadSurfaceFit fit;

    int width() const { return ac.width; }
    int height() const { return ac.height; }
    bool hasData() const { return !data.empty(); }
    // Value at a map position, 0 outside the map or without values.
    double valueAt(int x, int y) const { return at(data, x, y); }

    void setAnalyzeCond(const AnalyzeCond& cond);
    double windowSum(int ix, int iy, int hw, int vw) const;
    QString saveAsText(const QFileInfo& fo, bool asAnalyzed, bool csv, bool xyz);
    void copyFrom(const Analyzed2DRes* other);

    // The range used by the image and the colour bar.
    double displayMin() const;
    double displayMax() const;

public slots:
    void clear();
    void setNo(int n) { no = n; }
    void setData(int ix, int iy, int xw, int yw, double t);
    void genImg();
    QImage* img() { return image; }
    // New array for a 16-bit TIFF (delete[] by the caller; savedCount values); null
    // without values.
    quint16* tiffDataForSave(bool fixedScale, double scaleMin, double scaleMax,
                             bool asAnalyzed);
    void deglitch();
    void deglitch2(double limit);
    void setDeglitchConds(double f, double r);
    void selectProcImg(bool f);
    void copyProc2Data();
    void setUpperLimit(bool useLimit, double limitVal);
    void setFixedScale(bool f);
    void setScale(double min, double max);
    // The three scale settings at once, rendered once: the same picture as the three
    // setters one after the other.
    void setScaleSettings(bool fixed, double min, double max, bool useLimit, double limitVal);
    // The colour bar takes this map's displayed range.
    void showRangeOnColorBar();

private:
    bool inMap(long long x, long long y) const
    {
        return x >= 0 && y >= 0 && x < mapW && y < mapH;
    }
    double at(const std::vector<double>& buf, long long x, long long y) const
    {
        if (!inMap(x, y) || buf.empty())
            return 0;
        return buf[size_t(y) * size_t(mapW) + size_t(x)];
    }
    void fillBox(std::vector<double>& buf, long long ix, long long iy, long long xw,
                 long long yw, double v);
    void reallocate();
    void freeImage();
    const std::vector<double>& source() const { return procSelected ? procData : data; }
    // Size of the buffers as allocated; ac is public and may be changed by hand.
    int mapW = 0, mapH = 0;
};
