// One committed batch file run whole: calibrate a standard stack, save and clear the
// map, load a sample stack, reload the map and scan it. Checks the order of the
// completions, the map round trip and that the reloaded map flattens the edge shift.
#include "TestCommon.h"

#include "BodyTestSupport.h"

#include "Analyzer.h"
#include "BatchCtrl.h"
#include "BatchKeywords.h"
#include "Globals.h"
#include "SaveTiff.h"
#include "StartUp.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

using namespace bodytest;

namespace {

const double kE0 = 8979, kDE = 0.5;
const int kW = 20, kH = 10, kN = 121;

double edge(double e, double at)
{
    return 0.5 * (1 + std::tanh((e - at) / 1.0));
}

// A: edge at E0; B: edge 4 eV higher. Both with a jump of 1 over a slope.
double muA(double e) { return 0.5 + 0.002 * (e - kE0) + edge(e, kE0); }
double muB(double e) { return 0.5 + 0.002 * (e - kE0) + edge(e, kE0 + 4); }

// The shift ramp along x: 0 to 3.8 eV across the image.
double ramp(int x) { return 0.2 * x; }

bool writeSpectrum(const QString& path, double (*mu)(double))
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&f);
    for (int k = 0; k < kN; k++) {
        const double e = kE0 - 30 + kDE * k;
        out << QString::number(e, 'g', 10) << " " << QString::number(mu(e), 'g', 12) << "\n";
    }
    return true;
}

// One TIFF per energy; fraction(y) of A, the rest B, both shifted by the ramp.
bool writeStack(const QString& dir, const std::function<double(int)>& fractionA)
{
    if (!QDir().mkpath(dir))
        return false;
    for (int k = 0; k < kN; k++) {
        const double e = kE0 - 30 + kDE * k;
        std::vector<quint16> px(size_t(kW) * kH);
        for (int y = 0; y < kH; y++)
            for (int x = 0; x < kW; x++) {
                const double f = fractionA(y), es = e - ramp(x);
                const double mu = f * muA(es) + (1 - f) * muB(es);
                px[size_t(y) * kW + x] = quint16(std::lround(60000 * std::exp(-mu)));
            }
        const QString name = QDir(dir).filePath(QStringLiteral("i%1.tif").arg(k, 3, 10, QChar('0')));
        if (!SaveTiff().writeTiff16(name, kW, kH, px.data(), qint64(px.size())))
            return false;
    }
    return true;
}

QString committedBatch()
{
    QFile f(QStringLiteral(LUMORA_TEST_DATA "/calib_then_scan.bat"));
    return f.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class TestBatchCalibScan : public QObject {
    Q_OBJECT
    QString oldRoot;
private slots:
    void initTestCase()
    {
        fillBatchKeywordTables();
        oldRoot = DataRoot;
    }
    void init() { resetConfig(); }
    void cleanupTestCase()
    {
        DataRoot = oldRoot;
        resetConfig();
    }

    void runsWhole_data()
    {
        QTest::addColumn<bool>("reload");
        QTest::newRow("map reloaded") << true;
        QTest::newRow("map cleared instead") << false;
    }

    void runsWhole()
    {
        QFETCH(bool, reload);
        QTemporaryDir dir;
        const QString d = dir.path();
        QVERIFY(writeSpectrum(QDir(d).filePath("A.dat"), muA));
        QVERIFY(writeSpectrum(QDir(d).filePath("B.dat"), muB));
        QVERIFY(writeStack(QDir(d).filePath("std"), [](int) { return 1.0; }));
        QVERIFY(writeStack(QDir(d).filePath("sample"), [](int y) { return 0.2 + 0.06 * y; }));
        QVERIFY(QDir(d).mkdir("out"));
        QString text = committedBatch();
        QVERIFY(text.contains("calib_load_map"));
        // Without the map the scan is tagged "../x": its files must stay in their folders.
        if (!reload) {
            text.replace("calib_load_map $DataRoot$/out/cal.emp", "calib_clear_map");
            text.replace("analyzer_exec_LCF run1", "analyzer_exec_LCF ../x");
        }
        const QString batch = QDir(d).filePath("run.bat");
        {
            QFile f(batch);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Text));
            f.write(text.toUtf8());
        }

        DataRoot = d;
        auto body = newOfflineBody();
        Body& b = *body;
        QSignalSpy finishing(&b, &Body::finishing);
        MessageLog log;
        QList<int> order;
        bool savedAfterEnd = false, scanAfterSave = false;
        std::vector<double> calibrated;
        connect(&b, &Body::finishBatchExec, this, [&](int id) {
            order << id;
            if (id == EX_CALIB_SAVE_MAP) {
                savedAfterEnd = log.count(QStringLiteral("End Calibration   ")) == 1;
                calibrated = b.eShiftMap.data;
            }
            if (id == EX_ANALYZER_EXEC_LCF)
                scanAfterSave = order.contains(EX_CALIB_SAVE_MAP);
        });
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        Cfg options;
        options.define("-b", batch, batch);
        options.define("-x", "", "");
        startUpBatch(b.batchCtrl, options);
        QTRY_COMPARE_WITH_TIMEOUT(finishing.count(), 1, 300000);

        const QString blog = b.batchCtrl->BatchLogs->toPlainText();
        QVERIFY2(!blog.contains("Err:"), qPrintable(blog));
        QVERIFY(savedAfterEnd);
        QVERIFY(scanAfterSave);
        QCOMPARE(order.count(EX_CALIB_EXEC), 1);
        QCOMPARE(order.count(EX_CALIB_SAVE_MAP), 1);
        QCOMPARE(order.count(EX_CALIB_LOAD_MAP), reload ? 1 : 0);
        QCOMPARE(order.count(EX_ANALYZER_EXEC_LCF), 1);
        QCOMPARE(order.count(EX_LOAD_I1_FILES), 2);
        QCOMPARE(order.count(EX_NOT_EX_CMD), 0);
        // In line order: calibration, its save, the clear, the second load, the map, the scan.
        const int exec = int(order.indexOf(EX_CALIB_EXEC)), save = int(order.indexOf(EX_CALIB_SAVE_MAP));
        const int load2 = int(order.lastIndexOf(EX_LOAD_I1_FILES)), scan = int(order.indexOf(EX_ANALYZER_EXEC_LCF));
        QVERIFY(exec < save && save < load2 && load2 < scan);
        QCOMPARE(order.last(), int(EX_ANALYZER_EXEC_LCF));

        // The map file: the image's size, and the reload within its precision.
        QFile emp(QDir(d).filePath("out/cal.emp"));
        QVERIFY(emp.open(QIODevice::ReadOnly | QIODevice::Text));
        QVERIFY(!calibrated.empty());
        if (reload) {
            QCOMPARE(b.eShiftMap.width(), kW);
            QCOMPARE(b.eShiftMap.height(), kH);
            QCOMPARE(b.eShiftMap.data.size(), calibrated.size());
            for (size_t i = 0; i < calibrated.size(); i++)
                QVERIFY2(std::fabs(b.eShiftMap.data.at(i) - calibrated.at(i)) <= 1e-5 * (1 + std::fabs(calibrated.at(i))),
                         qPrintable(QString::number(qulonglong(i))));
        } else {
            QCOMPARE(b.eShiftMap.width(), 0);
        }

        // The edge shift along x of the middle row: flat with the map, the ramp without.
        const Analyzed2DRes& m = b.analyzer->dEdgeMap;
        QVERIFY(m.hasData());
        const int y = kH / 2;
        // The scan's first and last tile centres along x (tiles of 5 inside a margin of 2).
        const int x0 = 4, x1 = 14;
        QVERIFY(m.valueAt(x0, y) != 0 && m.valueAt(x1, y) != 0);
        const double left = m.valueAt(x0, y), right = m.valueAt(x1, y);
        const double spread = std::fabs(right - left);
        const double rampSpan = ramp(x1) - ramp(x0);
        if (reload)
            QVERIFY2(spread < 0.3, qPrintable(QStringLiteral("%1 .. %2").arg(left).arg(right)));
        else
            QVERIFY2(spread > rampSpan - 0.5, qPrintable(QStringLiteral("%1 .. %2").arg(left).arg(right)));
        // LCF: the ratio map of row 0 holds the fraction of A, known per row (tile rows
        // centred at y = 2 and 7).
        double worst = 0;
        for (int x : {x0, 9, x1})
            for (int yy : {2, 7}) {
                const double want = 0.2 + 0.06 * yy;
                const double got = b.analyzer->lcfRefMap(0, 1)->valueAt(x, yy);
                worst = std::max(worst, std::fabs(got - want));
            }
        if (reload)
            QVERIFY2(worst < 0.02, qPrintable(QString::number(worst)));
        else
            QVERIFY2(worst > 0.02, qPrintable(QString::number(worst)));

        // The auto-save tree: every map of the scan in its three folders, named by the base
        // name and the tag ("/" of a tag becomes "_"), and nothing beside them.
        const QString name = reload ? QStringLiteral("e2e-run1") : QStringLiteral("e2e-.._x");
        QStringList expected = {QStringLiteral("cal.emp")};
        auto three = [&](const QString& f, const QString& text) {
            expected << f + "-Png/" + name + ".png" << f + "-Tiff/" + name + ".tiff"
                     << f + text + "/" + name + ".dat";
        };
        three(QStringLiteral("DEdge"), QStringLiteral("-Text"));
        three(QStringLiteral("ZanSa"), QStringLiteral("-Text"));
        for (const char* f : {"LCF0-dMut", "LCF1-dMut", "LCF0-Ratio", "LCF1-Ratio"})
            three(QString::fromLatin1(f), QStringLiteral("-Data"));
        expected.sort();
        QStringList written;
        QDirIterator it(QDir(d).filePath("out"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            written << QDir(QDir(d).filePath("out")).relativeFilePath(it.next());
        written.sort();
        QCOMPARE(written, expected);
        QStringList top = QDir(d).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        top.sort();
        QCOMPARE(top, QStringList({"A.dat", "B.dat", "out", "run.bat", "sample", "std"}));
        b.hide();
    }
};

LUMORA_TEST_MAIN(TestBatchCalibScan)
#include "tst_BatchCalibScan.moc"
