// The main window's paths that show, render, list, deglitch, save and count the map the
// analyzer chooses: with a rendered map and with the empty default map.
#include "TestCommon.h"

#include "BodyTestSupport.h"

#include "Analyzer.h"
#include "BatchKeywords.h"
#include "Body.h"
#include "ColorBar.h"
#include "ImgDispA.h"
#include "SaveDataCfg.h"
#include "Stats.h"

#include <QSignalSpy>
#include <QTemporaryDir>

namespace {
using bodytest::image;
using bodytest::resetConfig;

struct Lines {
    static QStringList& all()
    {
        static QStringList l;
        return l;
    }
    QtMessageHandler prev = qInstallMessageHandler(
        [](QtMsgType t, const QMessageLogContext&, const QString& m) {
            if (t == QtDebugMsg)
                all() << m;
        });
    Lines() { all().clear(); }
    ~Lines() { qInstallMessageHandler(prev); }
};

// A 6 x 4 image on the display, the result display chosen; with `rendered`, "a2d dEdge"
// holds x + 10 y and its picture.
void setUp(Body& b, bool rendered)
{
    b.i1Images << image(6, 4, 9000, [](int x, int y) { return 100.0 + x + y; });
    b.imgW = 6;
    b.imgH = 4;
    b.dispA->resize(200, 200);
    b.dispA->setData(b.i1Images.first());
    b.dispA->resetImageViewWindow();
    if (rendered) {
        Analyzed2DRes& m = b.analyzer->dEdgeMap;
        AnalyzeCond ac;
        ac.set(6, 4, 0, 0, QRectF(0, 0, 6, 4));
        m.setAnalyzeCond(ac);
        for (int y = 0; y < 4; y++)
            for (int x = 0; x < 6; x++)
                m.setData(x, y, 0, 0, x + 10 * y);
        m.genImg();
    }
    b.ShowResAnalysis->setChecked(true);
}
}

class TestBodyResultMaps : public QObject {
    Q_OBJECT
private slots:
    void init() { resetConfig(); }
    void cleanupTestCase() { resetConfig(); }

    void paths_data()
    {
        QTest::addColumn<bool>("rendered");
        QTest::newRow("rendered map") << true;
        QTest::newRow("empty default map") << false;
    }
    void paths()
    {
        QFETCH(bool, rendered);
        Body b;
        setUp(b, rendered);
        Analyzed2DRes* m = b.analyzer->selectedMap();
        QCOMPARE(m, &b.analyzer->dEdgeMap);

        // The overlay, painted.
        b.selectedNewRef();
        QCOMPARE(b.dispA->overLayer, m);
        QImage shot(b.dispA->size(), QImage::Format_RGB32);
        b.dispA->render(&shot);
        if (rendered) {
            QCOMPARE(b.CBar->min, 0.0);
            QCOMPARE(b.CBar->max, 35.0);
        }

        // The colour bar's change renders the map again, or nothing.
        b.cBarUpdating();
        QCOMPARE(bool(m->image), rendered);
        QCOMPARE(m->imageValid, rendered);

        // The listing.
        {
            Lines l;
            b.showAnalyzedVals();
            QCOMPARE(l.all().size(), rendered ? 1 + 24 : 1);
            QVERIFY(l.all().first().contains("a2d dEdge"));
        }

        // The deglitch: processed values and a picture from them.
        b.deglitch();
        QCOMPARE(m->procData.size(), rendered ? size_t(24) : size_t(0));
        QCOMPARE(bool(m->image), rendered);

        // Saving the data, as TIFF and as text.
        QTemporaryDir out;
        QSignalSpy events(&b.stars, &Stars::sendingEventToStars);
        {
            Lines l;
            b.saveData(out.filePath("m.tif"));
            b.saveDataCfg->SaveAsTextData->setChecked(true);
            b.saveData(out.filePath("m.dat"));
        }
        QCOMPARE(QFileInfo::exists(out.filePath("m-0.tif")), rendered);
        QCOMPARE(QFileInfo::exists(out.filePath("m-0.dat")), rendered);
        QCOMPARE(events.count(), rendered ? 1 : 0);

        // The statistics over the whole image.
        b.showStatistics();
        QCOMPARE(b.stats.map, m);
        QVERIFY(b.stats.num > 0);
        b.statsRangeOn = true;
        b.stats.ShowOverImage->setChecked(true);
        b.dispA->render(&shot);
        b.dispA->clearData();
    }

    // A map file chosen in the analyzer goes to the main window's reader; every load moves
    // a waiting batch on once, and a file that gives no valid header keeps the name.
    void mapFileThroughTheMainWindow()
    {
        QTemporaryDir tmp;
        Body b;
        b.analyzer->Map1Name->setText("before");
        QSignalSpy done(&b, &Body::finishBatchExec);
        {
            Lines l;
            emit b.analyzer->map1Dialog.fileSelected(tmp.filePath("missing.emp"));
        }
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.first().first().toInt(), int(EX_CALIB_LOAD_MAP));
        QCOMPARE(b.analyzer->Map1Name->text(), QStringLiteral("before"));
    }
};

LUMORA_TEST_MAIN(TestBodyResultMaps)
#include "tst_BodyResultMaps.moc"
