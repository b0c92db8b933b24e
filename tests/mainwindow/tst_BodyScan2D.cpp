// The two-dimensional scan through the main window, the analyzer and its worker: the
// maps it stamps, its walk, its end and its stops.
#include "TestCommon.h"

#include "BodyTestSupport.h"

#include "AnalyzeProc.h"
#include "Analyzer.h"
#include "BatchKeywords.h"
#include "Body.h"
#include "EdgeAnalyses.h"
#include "ImgDispA.h"
#include "LCFReference.h"

#include <cmath>
#include <functional>

namespace {
using bodytest::image;
using bodytest::resetConfig;

// An I1 stack of w x h x n energies whose absorption edge moves across x.
void addEdgeStack(Body& b, int w, int h, int n = 20)
{
    for (int k = 0; k < n; k++) {
        const double e = 8950 + k * 4;
        b.i1Images << image(w, h, e, [=](int x, int y) {
            const double mu = 0.3 + 0.01 * y + 1.0 / (1 + std::exp(-(e - 8975 - 3 * x) / 3));
            return 1000 * std::exp(-mu);
        });
    }
    b.imgW = w;
    b.imgH = h;
}

void boxes(Body& b, int sumH, int sumV, int stepH, int stepV)
{
    b.vHWidth_->setText(QString::number(sumH));
    b.vVWidth_->setText(QString::number(sumV));
    b.aHWidth_->setText(QString::number(stepH));
    b.aVWidth_->setText(QString::number(stepV));
}

void selectArea(Body& b, int x0, int y0, int x1, int y1)
{
    b.dispA->resize(400, 400);
    b.dispA->setData(b.i1Images.first());
    b.dispA->resetImageViewWindow();
    b.dispA->setSelectedArea(x0, y0, x1, y1);
}

// The points the scan walks, in order.
QList<QPoint> walk(AnalyzeCond ac)
{
    QList<QPoint> pts;
    ac.rewind();
    do
        pts << QPoint(ac.ix, ac.iy);
    while (ac.next());
    return pts;
}

// The spectrum the scan builds at a point.
XafsSpectrum pointSpectrum(Body& b, int ix, int iy)
{
    return b.spectrumInput().xafsSpectrum(ix, iy, b.vHWidth(), b.vVWidth(),
                                          QStringLiteral("Body-AaP-%1-%2").arg(ix).arg(iy),
                                          b.currentSuggestElm(), false);
}

bool sameMap(const Analyzed2DRes& a, const Analyzed2DRes& b)
{
    return a.data == b.data && a.min == b.min && a.max == b.max && a.minX == b.minX
           && a.minY == b.minY && a.maxX == b.maxX && a.maxY == b.maxY;
}

void waitForEnd(Body& b)
{
    QTRY_VERIFY_WITH_TIMEOUT(!b.analysing2D, 20000);
}
}

class TestBodyScan2D : public QObject {
    Q_OBJECT
private slots:
    void init() { resetConfig(); }
    void cleanupTestCase() { resetConfig(); }

    // The mid-point edge shift over the whole image, against the same arithmetic done
    // point by point.
    void edgeShiftMapEqualsOracle()
    {
        Body body;
        addEdgeStack(body, 8, 6);
        boxes(body, 0, 0, 0, 0);
        selectArea(body, 0, 0, 8, 6);
        body.analyzer->Sel2DADEdgeA->setChecked(true);
        QSignalSpy done(&body, &Body::finishBatchExec);
        body.start2DAnalysis(QString());
        QVERIFY(body.analysing2D);
        waitForEnd(body);
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.first().first().toInt(), int(EX_ANALYZER_EXEC_LCF));
        QCOMPARE(body.analyzer->Progress->text(), QStringLiteral("100.00"));
        QVERIFY(!body.analyzer->contAccess);

        Analyzed2DRes expected;
        expected.setAnalyzeCond(body.analyzeCond);
        const SuggestElm se = body.currentSuggestElm();
        int results = 0;
        for (const QPoint& p : walk(body.analyzeCond)) {
            const AnalyzeAnswer a =
                midPointEdgeShift(pointSpectrum(body, p.x(), p.y()), se, body.analyzer->midRatio);
            if (a.isResult()) {
                expected.setData(p.x(), p.y(), 0, 0, a.dEdge);
                results++;
            }
        }
        QCOMPARE(results, 48);
        QVERIFY(sameMap(body.analyzer->dEdgeMap, expected));
        // The edge moves 3 eV per column.
        const Analyzed2DRes& m = body.analyzer->dEdgeMap;
        QVERIFY(m.valueAt(7, 2) - m.valueAt(0, 2) > 15);
        body.dispA->clearData();
    }
};

LUMORA_TEST_MAIN(TestBodyScan2D)
#include "tst_BodyScan2D.moc"
