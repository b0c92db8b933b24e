#pragma once
// The statistics of a result map over a scan: count, extremes, mean, sigma and a
// histogram, on which two draggable markers select a value range.
#include <QFrame>
#include <QPen>
#include <QPointer>
#include <QVector>

#include "AnalyzeCond.h"
#include "Analyzed2DRes.h"
#include "DrawText.h"
#include "ui_Stats.h"

class ChCoord;
class MouseC;
class QPainter;

class Stats : public QFrame, public Ui_Stats
{
    Q_OBJECT
public:
    explicit Stats(QWidget* parent = nullptr);
    ~Stats() override;

    // More bins than this would only exhaust memory; the text is then taken as this.
    static constexpr int maxBins = 1000000;

    QPointer<Analyzed2DRes> map;  // not owned
    AnalyzeCond scan;
    double pointedValue = 0;
    int bins = 100;
    double binWidth = 0.01;
    QVector<int> histogram;
    int maxCount = 1;
    int num = 0;
    double min = 0, max = 0;
    double mean = 0, variance = 0, sigma = 0;
    double rangeLo = 1e300, rangeHi = -1e300;
    double* dragged = nullptr;  // &rangeLo or &rangeHi while a marker is dragged
    int selNum = 0;
    double selLo = 0, selHi = 0;
    double selMean = 0, selVariance = 0, selSigma = 0;
    QPen dashPen;

    void statsOfArea(Analyzed2DRes* map, const AnalyzeCond& scan);
    void rangeStats();
    void clearHistogram(double a, double b);
    // The main window must not recompute from its paint path while this holds.
    bool dragging() const { return dragged != nullptr; }
    // Bin of a value, limited to 0 .. bins - 1.
    int binOf(double v) const;
    // The bin count the Bins field asks for.
    int binsFromForm() const;

signals:
    void rangeSelected();

public slots:
    void draw(QPainter* p);
    void mouseMoved();
    void mousePressed();
    void mouseReleased();
    void toggledShowOverImage(bool f);
    void pointedAt(double rx, double ry);
    void setBins(int bins);
    void setOverImage(bool f);
    void setCalcInSelectedRegion(bool f);

private:
    double mapValue(long long x, long long y) const;
    void drawVLine(QPainter* p, double x, double sy0, double sy1);

    ChCoord* cc = nullptr;
    MouseC* m = nullptr;
    DrawText dt;
};
