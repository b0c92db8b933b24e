// The main window's box, step and edge settings, read from its own widgets at every call,
// and the scan over the image display's area.
#include "TestCommon.h"

#include "BodyTestSupport.h"

#include "Body.h"
#include "CfgFile.h"
#include "ImgDispA.h"
#include "Stats.h"

#include <functional>

namespace {
using bodytest::blank;
using bodytest::resetConfig;

using IntOf = std::function<int(const Body&)>;
using EditOf = std::function<QLineEdit*(Body&)>;
}
// QTest data columns carry their values as meta-types, which is why the two function types are
// declared here. The macro has to stand at global scope, hence after the anonymous namespace and
// not inside it.
Q_DECLARE_METATYPE(IntOf)
Q_DECLARE_METATYPE(EditOf)

class TestBodyScan : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this before every data row, not once per function, so the reset comes before
    // each Body is constructed.
    void init() { resetConfig(); }
    void cleanupTestCase() { resetConfig(); }

    // Each accessor reads its own field, anew at every call.
    void halfWidthsReadTheirFields_data()
    {
        QTest::addColumn<EditOf>("edit");
        QTest::addColumn<IntOf>("get");
        QTest::newRow("Sum R. x") << EditOf([](Body& b) { return b.vHWidth_; })
                                  << IntOf([](const Body& b) { return b.vHWidth(); });
        QTest::newRow("Sum R. y") << EditOf([](Body& b) { return b.vVWidth_; })
                                  << IntOf([](const Body& b) { return b.vVWidth(); });
        QTest::newRow("A. Step x") << EditOf([](Body& b) { return b.aHWidth_; })
                                   << IntOf([](const Body& b) { return b.aHWidth(); });
        QTest::newRow("A. Step y") << EditOf([](Body& b) { return b.aVWidth_; })
                                   << IntOf([](const Body& b) { return b.aVWidth(); });
    }
    void halfWidthsReadTheirFields()
    {
        QFETCH(EditOf, edit);
        QFETCH(IntOf, get);
        Body body;
        // Read before any field is written, so this checks the value a new form starts with;
        // scanArea relies on the same 10 for its step of 21.
        QCOMPARE(get(body), 10);  // the form's default
        // A text that does not convert to an int as a whole reads as 0: "2.5" is not rounded to 2,
        // and 99999999999 is beyond the range of int. Negative numbers come through with their
        // sign.
        const QList<QPair<QString, int>> cases = {
            {"3", 3}, {"-4", -4}, {"abc", 0}, {"", 0}, {"2.5", 0}, {"99999999999", 0}};
        for (const auto& c : cases) {
            // All four fields hold 7 before one of them gets the case's text. No case expects 7,
            // so an accessor that read a neighbouring field would be caught.
            for (QLineEdit* e : {body.vHWidth_, body.vVWidth_, body.aHWidth_, body.aVWidth_})
                e->setText("7");
            edit(body)->setText(c.first);
            QCOMPARE(get(body), c.second);
        }
    }

    void edgeSettings()
    {
        Body body;
        // These four are read as doubles: "1e3" in exponent form gives 1000, and "abc", which is
        // no number, gives 0.
        body.SuggestingEeV->setText("1e3");
        body.DPreE->setText("-15.5");
        body.DPostS->setText("abc");
        body.ThJumpSigma->setText("2");
        QCOMPARE(body.suggestedE0(), 1000.0);
        QCOMPARE(body.dPreE(), -15.5);
        QCOMPARE(body.dPostS(), 0.0);
        QCOMPARE(body.thJumpSigma(), 2.0);
    }

    // The suggested element is built fresh from the form, whatever its valid flag says.
    void suggestedElement_data()
    {
        QTest::addColumn<bool>("use");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<int>("edge");
        QTest::addColumn<int>("z");
        QTest::newRow("Cu K") << true << "Cu" << 0 << 29;
        QTest::newRow("Fe L3, off") << false << "Fe" << 3 << 26;
        // An unknown symbol shows in Z alone, as -1. The edge index and the energies are still
        // taken over, and valid stays true.
        QTest::newRow("lower case is no symbol") << true << "cu" << 1 << -1;
        QTest::newRow("no element") << true << "Xx" << 2 << -1;
    }
    void suggestedElement()
    {
        QFETCH(bool, use);
        QFETCH(QString, symbol);
        QFETCH(int, edge);
        QFETCH(int, z);
        Body body;
        body.UseSuggestElm->setChecked(use);
        body.SuggestingElm->setText(symbol);
        body.SuggestingEdge->setCurrentIndex(edge);
        body.SuggestingEeV->setText("7112.5");
        body.DPreE->setText("-30");
        body.DPostS->setText("40");
        body.ThJumpSigma->setText("1.5");
        const SuggestElm se = body.currentSuggestElm();
        // valid follows the check box and says nothing about the symbol: for "Xx" with the box on
        // it is true while Z is -1. Code that needs an element has to look at Z too.
        QCOMPARE(se.valid, use);
        QCOMPARE(se.Z, z);
        QCOMPARE(se.edge, edge);
        QCOMPARE(se.E0, 7112.5);
        QCOMPARE(se.lowOff, -30.0);
        QCOMPARE(se.highOff, 40.0);
        QCOMPARE(se.noiseFactor, 1.5);
        // A second call after an edit must give the new offset, so a result kept from the first
        // call would fail here.
        body.DPreE->setText("-5");
        QCOMPARE(body.currentSuggestElm().lowOff, -5.0);
    }

    void scanWithoutImages()
    {
        Body body;
        AnalyzeCond ac;
        // Values that differ from one another, so that a refused fillAnalyzeCond that wrote part
        // of its output would show in the comparisons below.
        ac.set(7, 8, 1, 2, QRectF(1, 2, 3, 4));
        const AnalyzeCond before = ac;
        QVERIFY(!body.fillAnalyzeCond(&ac));
        QCOMPARE(ac.width, before.width);
        QCOMPARE(ac.xStep, before.xStep);
        QCOMPARE(ac.area, before.area);
    }

    // The steps tile the area: 2 h + 1, never below 1.
    void scanSteps_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("expected");
        QTest::newRow("10") << "10" << 21;
        QTest::newRow("0") << "0" << 1;
        // The text "abc" reads as half width 0, and 2 x 0 + 1 = 1, the same as an explicit "0".
        QTest::newRow("abc") << "abc" << 1;
        // The size of the half width counts, not its sign: 2 x 3 + 1 = 7. Taking -3 as it stands
        // would give -5, a step that moves away from the end of the area.
        QTest::newRow("-3") << "-3" << 7;
    }
    void scanSteps()
    {
        QFETCH(QString, step);
        QFETCH(int, expected);
        Body body;
        body.i1Images << blank(30, 20);
        body.aHWidth_->setText(step);
        body.aVWidth_->setText("1");
        AnalyzeCond ac;
        QVERIFY(body.fillAnalyzeCond(&ac));
        QCOMPARE(ac.xStep, expected);
        QCOMPARE(ac.yStep, 3);
        QCOMPARE(ac.width, 30);
        QCOMPARE(ac.height, 20);
        // A walk with such steps ends.
        qint64 points = 0;
        ac.rewind();
        // The cap turns a walk that never ends into a failed check instead of a hanging test. The
        // first point, on which rewind already stands, is not counted.
        while (ac.next() && points < 100000)
            ++points;
        QVERIFY(points < 100000);
    }

    // No selection: the view window, which keeps the image's aspect and so may reach past
    // it; a selection: the selected area. Neither is clipped to the image.
    void scanArea_data()
    {
        QTest::addColumn<bool>("resetMax");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QRectF>("area");
        // The 100 x 50 image in a square display: with resetMax off the window grows to 100 x 100
        // around the image, so y starts at 25 - 50 = -25. With it on, the window shrinks to the 50
        // x 50 centre and x starts at 50 - 25 = 25.
        QTest::newRow("view, resetMax off") << false << false << QRectF(0, -25, 100, 100);
        QTest::newRow("view, resetMax on") << true << false << QRectF(25, 0, 50, 50);
        // The corners (-5, 10) and (195, 40) give width 200 and height 30, although the image is
        // only 100 wide.
        QTest::newRow("selection") << true << true << QRectF(-5, 10, 200, 30);
    }
    void scanArea()
    {
        QFETCH(bool, resetMax);
        QFETCH(bool, selected);
        QFETCH(QRectF, area);
        Body body;
        body.resetMax_->setChecked(resetMax);
        QCOMPARE(body.dispA->resetMax, resetMax);
        // The square widget is what makes the expected view windows square; another aspect would
        // change the first two rows.
        body.dispA->resize(400, 400);
        auto* img = blank(100, 50);
        body.i1Images << img;
        body.dispA->setData(img);
        body.dispA->resetImageViewWindow();
        if (selected)
            body.dispA->setSelectedArea(-5, 10, 195, 40);
        AnalyzeCond ac;
        QVERIFY(body.fillAnalyzeCond(&ac));
        QCOMPARE(ac.area, area);
        QCOMPARE(ac.width, 100);
        QCOMPARE(ac.height, 50);
        QCOMPARE(ac.hw, 10);
        QCOMPARE(ac.xStep, 21);
        body.dispA->clearData();
    }

    // "Full" is the whole image: a scan of single pixels visits width x height points, and
    // the statistics over it count every pixel of a map of that size.
    void fullSelectsTheWholeImage_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::newRow("7 x 5") << 7 << 5;
        QTest::newRow("1 x 1") << 1 << 1;
        QTest::newRow("40 x 3") << 40 << 3;
    }
    void fullSelectsTheWholeImage()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        Body body;
        auto* img = blank(w, h);
        body.i1Images << img;
        body.imgW = w;
        body.imgH = h;
        body.dispA->setData(img);
        // Half width 0 makes the step 1, so the walk stops at each pixel: 35 points for 7 x 5, the
        // last at (6, 4).
        body.aHWidth_->setText("0");
        body.aVWidth_->setText("0");
        body.selAreaFull();
        QVERIFY(body.dispA->areaSelected);
        AnalyzeCond ac;
        QVERIFY(body.fillAnalyzeCond(&ac));
        QCOMPARE(ac.areaRect, QRect(0, 0, w, h));
        QCOMPARE(ac.columns(), w);
        QCOMPARE(ac.rows(), h);
        qint64 visited = 0;
        int lastX = -1, lastY = -1;
        ac.rewind();
        // rewind already stands on the first point, so the body has to run before next is asked. A
        // plain while loop would miss one point, and would visit none in the 1 x 1 row.
        do {
            ++visited;
            lastX = ac.ix;
            lastY = ac.iy;
        } while (ac.next());
        QCOMPARE(visited, qint64(w) * h);
        QCOMPARE(lastX, w - 1);
        QCOMPARE(lastY, h - 1);

        Analyzed2DRes map(QStringLiteral("m"));
        AnalyzeCond mc;
        mc.set(w, h, 0, 0, QRectF(0, 0, w, h));
        map.setAnalyzeCond(mc);
        // The map has the same size as the image. With the scan still set to single pixels, the
        // statistics must count w x h values, 120 for 40 x 3.
        for (double& v : map.data)
            v = 1;
        body.stats.statsOfArea(&map, ac);
        QCOMPARE(body.stats.num, w * h);
        body.dispA->clearData();
    }
};

LUMORA_TEST_MAIN(TestBodyScan)
#include "tst_BodyScan.moc"
