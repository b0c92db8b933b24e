#include "TestCommon.h"

#include "Body.h"
#include "ImgDispA.h"
#include "TiffData.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace {
// Pixel (x, y) of image i of the synthetic stack.
double pixel(int i, int x, int y)
{
    return (i + 1) * (x + 1) + 0.5 * y + i * i + ((x * y + i) % 3);
}

TiffData* image(int i, int w, int h)
{
    auto* t = new TiffData;
    t->type = FloatData;
    t->sampleFormat = 2;
    t->bitsPerSample = 32;
    t->width = w;
    t->height = h;
    t->energy = 8000 + 10 * i;
    for (int y = 0; y < h; y++) {
        auto* row = new float[size_t(w)];
        for (int x = 0; x < w; x++)
            row[x] = float(pixel(i, x, y));
        t->rows.append(row);
    }
    return t;
}

// The box of half widths (hw, vw) around (cx, cy) with the odd-square rule, clipped.
double box(int i, int w, int h, int cx, int cy, int hw, int vw)
{
    double s = 0;
    for (int y = cy - vw; y <= cy + vw; y++)
        for (int x = cx - hw; x <= cx + hw; x++)
            if (x >= 0 && y >= 0 && x < w && y < h)
                s += float(pixel(i, x, y));
    return s;
}

QStringList captured;
void capture(QtMsgType, const QMessageLogContext&, const QString& msg)
{
    // Only the tool's own lines; the window writes other diagnostics as well.
    if (msg.startsWith(QLatin1String("\"Res\"")) || msg.startsWith(QLatin1String("\"2da FA 1:\"")))
        captured << msg;
}

QStringList runTool(Body& b, bool byButton = false)
{
    captured.clear();
    const QtMessageHandler old = qInstallMessageHandler(capture);
    if (byButton)
        QTest::mouseClick(b.ExecFourierA, Qt::LeftButton);
    else
        b.execFourierA();
    qInstallMessageHandler(old);
    return captured;
}

QString dbg(double v)
{
    QString s;
    QDebug(&s).nospace() << v;
    return s;
}

// A main window holding n synthetic w x h images, with the scan area and A. Step given.
struct Fixture
{
    Body b;
    int n, w, h;
    Fixture(int images, int width, int height) : n(images), w(width), h(height)
    {
        for (int i = 0; i < n; i++)
            b.loadedI1(image(i, w, h), i, n, b.i1Serial);
        b.finishedLoadI1Files();
    }
    void scan(int x1, int y1, int x2, int y2, int hw, int vw, bool odd = true)
    {
        b.dispA->setSelectedArea(x1, y1, x2, y2);
        b.aHWidth_->setText(QString::number(hw));
        b.aVWidth_->setText(QString::number(vw));
        b.OddSquare->setChecked(odd);
    }
};

struct Expected
{
    double gg = 0, hh = 0, gh = 0;
    double r() const { return gh / std::sqrt(std::abs(gg * hh)); }
};

// Independent of the window: g from the first image, h by a naive DFT of the box sums.
QList<Expected> naive(const Fixture& f, const QList<QPoint>& points, int hw, int vw)
{
    const double pi = 3.14159265358979323846;
    QList<Expected> out;
    for (int k = 0; k < f.n; k++) {
        Expected e;
        for (const QPoint& p : points) {
            const double g = box(0, f.w, f.h, p.x(), p.y(), hw, vw);
            std::complex<double> c = 0;
            if (p.x() >= 0 && p.y() >= 0 && p.x() < f.w && p.y() < f.h)
                for (int i = 0; i < f.n; i++)
                    c += box(i, f.w, f.h, p.x(), p.y(), hw, vw) *
                         std::polar(1.0, -2 * pi * k * i / f.n);
            const double h = std::abs(c);
            e.gg += g * g;
            e.hh += h * h;
            e.gh += g * h;
        }
        out << e;
    }
    return out;
}

QList<double> numbersOf(const QString& line)
{
    QList<double> v;
    const QStringList items = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 1; i < items.size(); i++)
        v << items[i].toDouble();
    return v;
}

bool close6(double a, double b)
{
    return std::abs(a - b) <= 1e-5 * std::max(std::abs(a), std::abs(b));
}
}

class TestBodyFourier : public QObject
{
    Q_OBJECT
private slots:
    void linesForSelectedArea();
    void buttonRunsTool();
    void singleImageCorrelatesFully();
    void noImagesNoOutput();
    void scanOutsideImage();
};

void TestBodyFourier::linesForSelectedArea()
{
    Fixture f(4, 8, 8);
    // A. Step 1 x 0 over (1, 0)-(13, 2): points x 2, 5, 8, 11 on rows 0 and 1. The last
    // two lie outside the image: h is 0 there, but at x 8 the box still reaches column 7,
    // so g is the clipped box sum, above 0.
    f.scan(1, 0, 13, 2, 1, 0);
    QList<QPoint> points;
    for (int y : {0, 1})
        for (int x : {2, 5, 8, 11})
            points << QPoint(x, y);
    QVERIFY(box(0, 8, 8, 8, 0, 1, 0) > 0);
    const QStringList lines = runTool(f.b);
    QCOMPARE(lines.size(), 1 + f.n);
    QVERIFY(lines[0].startsWith(QLatin1String("\"2da FA 1:\" \"")));
    const QList<Expected> exp = naive(f, points, 1, 0);
    for (int k = 0; k < f.n; k++) {
        const QList<double> v = numbersOf(lines[1 + k]);
        QVERIFY2(lines[1 + k].startsWith(QLatin1String("\"Res\" ")), qPrintable(lines[1 + k]));
        QCOMPARE(v.size(), 5);
        QCOMPARE(int(v[0]), k);
        QVERIFY2(close6(v[1], exp[k].gg), qPrintable(lines[1 + k]));
        QVERIFY2(close6(v[2], exp[k].hh), qPrintable(lines[1 + k]));
        QVERIFY2(close6(v[3], exp[k].gh), qPrintable(lines[1 + k]));
        QVERIFY2(close6(v[4], exp[k].r()), qPrintable(lines[1 + k]));
        // The reals as the debug stream writes them.
        QCOMPARE(lines[1 + k].section(QLatin1Char(' '), 2, 2), dbg(v[1]));
    }
}

void TestBodyFourier::buttonRunsTool()
{
    Fixture f(2, 6, 5);
    f.scan(1, 1, 5, 4, 0, 1, false);
    const QStringList byCall = runTool(f.b);
    const QStringList byButton = runTool(f.b, true);
    QCOMPARE(byButton.size(), 3);
    // The same sums: the button runs the same tool on the same settings.
    QCOMPARE(byButton.mid(1), byCall.mid(1));
}

void TestBodyFourier::singleImageCorrelatesFully()
{
    Fixture f(1, 8, 8);
    f.scan(0, 0, 8, 8, 1, 1);
    const QStringList lines = runTool(f.b);
    QCOMPARE(lines.size(), 2);
    const QList<double> v = numbersOf(lines[1]);
    QCOMPARE(v.size(), 5);
    QCOMPARE(v[4], 1.0);
    QVERIFY(v[1] > 0);
    QVERIFY(close6(v[1], v[2]));
}

void TestBodyFourier::noImagesNoOutput()
{
    Body b;
    QVERIFY(runTool(b).isEmpty());
    QVERIFY(runTool(b, true).isEmpty());
}

void TestBodyFourier::scanOutsideImage()
{
    Fixture f(3, 4, 4);
    // Far from the image: the raw spectra are empty, so every magnitude is 0 and r is the
    // plain division's result.
    f.scan(100, 100, 110, 104, 1, 1);
    const QStringList lines = runTool(f.b);
    QCOMPARE(lines.size(), 4);
    for (int k = 0; k < 3; k++) {
        const QList<double> v = numbersOf(lines[1 + k]);
        QCOMPARE(v.size(), 5);
        QCOMPARE(v[1], 0.0);
        QCOMPARE(v[2], 0.0);
        QVERIFY2(lines[1 + k].endsWith(QLatin1String(" nan")), qPrintable(lines[1 + k]));
    }
}

LUMORA_TEST_MAIN(TestBodyFourier)
#include "tst_BodyFourier.moc"
