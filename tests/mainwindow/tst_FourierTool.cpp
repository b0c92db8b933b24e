/*
 * Checks the Fourier correlation over an image stack against a plain transform computed here. A
 * synthetic stack supplies the same pixels twice: as TiffData images with a spectrum callback for
 * the tool, and as a formula from which the expected box sums are taken. For each component k, the
 * first image's box sum g and the transform's magnitude h are accumulated over the scan points as
 * sums of gg, hh and gh, giving the correlation r. The printed form is tested by catching Qt's
 * debug messages and comparing them with the returned lines.
 */
#include "TestCommon.h"

#include "AnalyzeCond.h"
#include "FFTCalc.h"
#include "FourierTool.h"
#include "Spectrum.h"
#include "TiffData.h"

#include <cmath>
#include <complex>

namespace {
// Pixel (x, y) of image i of the synthetic stack.
double pixel(int i, int x, int y) { return (i + 1) * (x + 1) + 0.5 * y + i * i + ((x * y + i) % 3); }

// Owns its images and frees them in the destructor. The callback from raw() captures this, so it
// must not be used after the stack is gone.
struct Stack
{
    QList<TiffData*> images;
    int w = 0, h = 0;
    Stack(int n, int width, int height) : w(width), h(height)
    {
        for (int i = 0; i < n; i++) {
            auto* t = new TiffData;
            t->type = FloatData;
            t->width = width;
            t->height = height;
            t->energy = 8000 + i;
            for (int y = 0; y < height; y++) {
                auto* row = new float[size_t(width)];
                for (int x = 0; x < width; x++)
                    row[x] = float(pixel(i, x, y));
                t->rows.append(row);
            }
            images << t;
        }
    }
    ~Stack() { deleteTiffDataList(images); }

    // Independent of TiffData: the box as the tool's odd-square box reads it.
    double box(int i, int cx, int cy, int hw, int vw) const
    {
        // hw and vw are half widths: 1 and 0 give a box 3 pixels wide and 1 high. Pixels outside
        // the image are left out, and each is rounded to float before adding, as the stored rows
        // are.
        double s = 0;
        for (int y = cy - vw; y <= cy + vw; y++)
            for (int x = cx - hw; x <= cx + hw; x++)
                if (x >= 0 && y >= 0 && x < w && y < h)
                    s += float(pixel(i, x, y));
        return s;
    }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }

    // As the main window gives it: one box sum per image, empty outside the image.
    RawSpectrumAt raw() const
    {
        // The check is on the centre only: a centre outside gives an empty spectrum even if its
        // box would overlap the image.
        return [this](int x, int y, int hw, int vw) {
            Spectrum s;
            if (!inside(x, y))
                return s;
            for (int i = 0; i < images.size(); i++)
                s.add(images[i]->energy, images[i]->boxSum(x, y, hw, vw, true));
            return s;
        };
    }
};

// A file-level list, because a Qt message handler is a plain function pointer and cannot carry
// state.
QStringList captured;
void capture(QtMsgType, const QMessageLogContext&, const QString& msg) { captured << msg; }

// Clears what an earlier run left, and puts the old handler back before returning so that later
// test messages are not swallowed.
QStringList runCaptured(const Stack& st, const AnalyzeCond& ac, FFTCalc& fft)
{
    captured.clear();
    const QtMessageHandler old = qInstallMessageHandler(capture);
    runFourierTool(st.images, ac, true, st.raw(), fft);
    qInstallMessageHandler(old);
    return captured;
}

// Formats through QDebug itself, so the expected text has the same digits as a number streamed to
// the debug output. The temporary ends with its statement, which leaves s complete.
QString g6(double v)
{
    QString s;
    QDebug(&s).nospace() << v;
    return s;
}
}

class TestFourierTool : public QObject
{
    Q_OBJECT
private slots:
    void sumsMatchNaiveTransform();
    void debugLines();
    void singleImageCorrelatesFully();
    void noImagesNoOutput();
    void scanOutsideImage();
};

void TestFourierTool::sumsMatchNaiveTransform()
{
    const int n = 4;
    Stack st(n, 8, 8);
    AnalyzeCond ac;
    ac.set(8, 8, 1, 0, QRectF(0, 0, 15, 2));  // 5 x 2 points, ix 10 and 13 outside
    QCOMPARE(ac.pointCount(), 10);
    FFTCalc fft;
    const QList<FourierToolLine> lines = fourierCorrelation(st.images, ac, true, st.raw(), fft);
    QCOMPARE(lines.size(), n);
    const double pi = 3.14159265358979323846;
    for (int k = 0; k < n; k++) {
        double gg = 0, hh = 0, gh = 0;
        // A fresh copy for each k, since next() moves the scan point. The first point is current
        // before any call to next(), hence the do-while.
        AnalyzeCond w = ac;
        do {
            // g is summed for every point, but h stays 0 where the centre lies outside, matching
            // the empty spectrum from raw().
            const double g = st.box(0, w.ix, w.iy, 1, 0);
            std::complex<double> c = 0;
            if (st.inside(w.ix, w.iy))
                for (int i = 0; i < n; i++)
                    c += st.box(i, w.ix, w.iy, 1, 0) * std::polar(1.0, -2 * pi * k * i / n);
            const double h = std::abs(c);
            gg += g * g;
            hh += h * h;
            gh += g * h;
        } while (w.next());
        QCOMPARE(lines[k].k, k);
        QVERIFY(std::abs(lines[k].sumGG - gg) <= 1e-6 * std::abs(gg));
        // The absolute 1e-9 matters when the expected sum is close to 0, where a purely relative
        // bound would reject rounding noise.
        QVERIFY(std::abs(lines[k].sumHH - hh) <= 1e-6 * std::abs(hh) + 1e-9);
        QVERIFY(std::abs(lines[k].sumGH - gh) <= 1e-6 * std::abs(gh) + 1e-9);
        QCOMPARE(lines[k].r, lines[k].sumGH / std::sqrt(std::abs(lines[k].sumGG * lines[k].sumHH)));
    }
    // Component 0 of a positive stack follows the first image closely.
    QVERIFY(lines[0].r > 0.9 && lines[0].r <= 1.0 + 1e-12);
}

void TestFourierTool::debugLines()
{
    Stack st(4, 8, 8);
    AnalyzeCond ac;
    ac.set(8, 8, 1, 0, QRectF(0, 0, 15, 2));
    FFTCalc fft;
    const QList<FourierToolLine> lines = fourierCorrelation(st.images, ac, true, st.raw(), fft);
    const QStringList out = runCaptured(st, ac, fft);
    // One heading and one line per component, so component k is at index 1 + k.
    QCOMPARE(out.size(), 1 + 4);
    QVERIFY(out[0].startsWith(QStringLiteral("\"2da FA 1:\" \"")));
    for (int k = 0; k < 4; k++) {
        const FourierToolLine& l = lines[k];
        QCOMPARE(out[1 + k], QStringLiteral("\"Res\" %1 %2 %3 %4 %5")
                                 .arg(QString::number(k), g6(l.sumGG), g6(l.sumHH), g6(l.sumGH),
                                      g6(l.r)));
    }
}

// With one image only k = 0 exists and h equals g at each point. The sums therefore agree and r is
// exactly 1.
void TestFourierTool::singleImageCorrelatesFully()
{
    Stack st(1, 8, 8);
    AnalyzeCond ac;
    ac.set(8, 8, 1, 1, QRectF(0, 0, 8, 8));
    FFTCalc fft;
    const QList<FourierToolLine> lines = fourierCorrelation(st.images, ac, true, st.raw(), fft);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0].sumGG, lines[0].sumHH);
    QCOMPARE(lines[0].r, 1.0);
}

// An empty stack must give no lines and not even the heading.
void TestFourierTool::noImagesNoOutput()
{
    Stack st(0, 8, 8);
    AnalyzeCond ac;
    ac.set(8, 8, 1, 1, QRectF(0, 0, 8, 8));
    FFTCalc fft;
    QVERIFY(fourierCorrelation(st.images, ac, true, st.raw(), fft).isEmpty());
    QVERIFY(runCaptured(st, ac, fft).isEmpty());
}

void TestFourierTool::scanOutsideImage()
{
    Stack st(3, 8, 8);
    AnalyzeCond ac;
    // The scan starts at (20, 20), well outside the 8 x 8 images: every g and h is 0, and r = 0 /
    // 0 is NaN, which has to be tested with isnan.
    ac.set(8, 8, 0, 0, QRectF(20, 20, 3, 2));
    FFTCalc fft;
    const QList<FourierToolLine> lines = fourierCorrelation(st.images, ac, true, st.raw(), fft);
    QCOMPARE(lines.size(), 3);
    for (const FourierToolLine& l : lines) {
        QCOMPARE(l.sumGG, 0.0);
        QCOMPARE(l.sumHH, 0.0);
        QVERIFY(std::isnan(l.r));
    }
    const QStringList out = runCaptured(st, ac, fft);
    QCOMPARE(out.size(), 4);
    QVERIFY(out[1].endsWith(QStringLiteral(" nan")));

    // Just past the edge the clipped box of the first image still counts, while the
    // point's own spectrum is empty.
    AnalyzeCond edge;
    edge.set(8, 8, 1, 0, QRectF(7, 0, 2, 1));  // the one point (8, 0)
    const QList<FourierToolLine> e = fourierCorrelation(st.images, edge, true, st.raw(), fft);
    // The box covers x = 7 to 9, of which only 7 is in the image. Its pixel is 1 * 8 = 8, so sumGG
    // is 64 while the sums with h stay 0.
    const double g = st.box(0, 8, 0, 1, 0);
    QVERIFY(g > 0);
    QCOMPARE(e[0].sumGG, g * g);
    QCOMPARE(e[0].sumHH, 0.0);
    QCOMPARE(e[0].sumGH, 0.0);
}

LUMORA_TEST_MAIN(TestFourierTool)
#include "tst_FourierTool.moc"
