/*
 * Checks FFTCalc through its buffers and magnitudes, mostly with inputs whose transform is known
 * in closed form. setSize has to come first, since it creates the buffers and plans; transform or
 * transformSpectrum then fills in1 and out1, magnitude() gives the sizes of the bins, and
 * inverseTransform writes to out2. Where no closed form is at hand, a second FFTCalc fed with the
 * expected input serves as reference.
 */
#include "TestCommon.h"

#include "FFTCalc.h"
#include "Spectrum.h"

#include <cmath>
#include <limits>

class TestFFTCalc : public QObject
{
    Q_OBJECT
private slots:
    void emptyDoesNothing_data();
    void emptyDoesNothing();
    void sameSizeKeepsBuffers();
    void spectrumPaddingAndCut_data();
    void spectrumPaddingAndCut();
    void binZeroIsSum();
    void sinePeaks();
    void roundTripIsNTimesInput();
    void nonFiniteReadsAsZero();
};

void TestFFTCalc::emptyDoesNothing_data()
{
    QTest::addColumn<int>("size");
    // -999 is a marker for not calling setSize at all, unlike -3, which is really passed in.
    QTest::newRow("never sized") << -999;
    QTest::newRow("size 0") << 0;
    QTest::newRow("size -3") << -3;
}

void TestFFTCalc::emptyDoesNothing()
{
    QFETCH(int, size);
    FFTCalc f;
    if (size != -999) {
        // A real size first, so that the zero or negative size has buffers and plans to release.
        f.setSize(8);
        f.setSize(size); // frees what was there
    }
    QCOMPARE(f.n, 0);
    QVERIFY(!f.in1 && !f.out1 && !f.in2 && !f.out2 && !f.forward && !f.backward);
    QVERIFY(f.magnitude() == nullptr);
    const double v[4] = { 1, 2, 3, 4 };
    // With n at 0 the three calls have no buffers to work on and must return without touching
    // them.
    f.transform(v);
    Spectrum s;
    s.add(1, 2);
    f.transformSpectrum(s);
    fftw_complex c[1] = { { 1, 0 } };
    f.inverseTransform(c);
    QVERIFY(f.magnitude() == nullptr);
}

void TestFFTCalc::sameSizeKeepsBuffers()
{
    FFTCalc f;
    f.setSize(16);
    QCOMPARE(f.n, 16);
    double* m = f.magnitude();
    QVERIFY(m);
    for (int k = 0; k < 16; ++k)
        QCOMPARE(m[k], 0.0); // nothing transformed yet
    // Buffers, plans and magnitudes are compared by address: asking for the same size again must
    // not allocate anew.
    const void* before[7] = { f.in1, f.out1, f.in2, f.out2, f.forward, f.backward, f.magnitudes };
    f.setSize(16);
    const void* after[7] = { f.in1, f.out1, f.in2, f.out2, f.forward, f.backward, f.magnitudes };
    for (int i = 0; i < 7; ++i)
        QCOMPARE(after[i], before[i]);
    f.setSize(10);
    QCOMPARE(f.n, 10);
    QVERIFY(f.magnitude());
    f.freeAll();
    QCOMPARE(f.n, 0);
    QVERIFY(!f.magnitude());
}

void TestFFTCalc::spectrumPaddingAndCut_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<double>>("expectIn");
    QTest::newRow("3 points into 8") << 8 << QList<double>{ 1, -2, 4, 0, 0, 0, 0, 0 };
    // A spectrum longer than the transform is cut at the end: the third point, 4, is left out.
    QTest::newRow("3 points into 2") << 2 << QList<double>{ 1, -2 };
}

void TestFFTCalc::spectrumPaddingAndCut()
{
    QFETCH(int, size);
    QFETCH(QList<double>, expectIn);
    Spectrum s;
    s.add(8000, 1);
    s.add(8001, -2);
    s.add(8002, 4);
    FFTCalc f, g;
    f.setSize(size);
    g.setSize(size);
    f.transformSpectrum(s);
    g.transform(expectIn.constData());
    for (int k = 0; k < size; ++k) {
        // The y values go in as real parts by position; the energies 8000 to 8002 have no
        // influence.
        QCOMPARE(f.in1[k][0], expectIn[k]);
        QCOMPARE(f.in1[k][1], 0.0);
    }
    const double* mf = f.magnitude();
    const double* mg = g.magnitude();
    for (int k = 0; k < size; ++k)
        QCOMPARE(mf[k], mg[k]);
}

void TestFFTCalc::binZeroIsSum()
{
    const double v[6] = { 1.5, -4, 2, 0.25, -3, 1 };
    FFTCalc f;
    f.setSize(6);
    f.transform(v);
    // Bin 0 is the plain sum, 1.5 - 4 + 2 + 0.25 - 3 + 1 = -2.25, and its magnitude drops the
    // sign.
    QVERIFY(std::fabs(f.magnitude()[0] - 2.25) < 1e-12);
}

void TestFFTCalc::sinePeaks()
{
    const int n = 64;
    QList<double> v(n);
    for (int k = 0; k < n; ++k)
        v[k] = std::sin(2 * M_PI * k / 8.0);
    FFTCalc f;
    f.setSize(n);
    f.transform(v.constData());
    const double* m = f.magnitude();
    for (int k = 0; k < n; ++k) {
        // A period of 8 samples fits 64 / 8 = 8 times, so the peak is in bin 8 and, for real
        // input, in its mirror 64 - 8 = 56. Each holds n / 2 = 32.
        if (k == 8 || k == 56)
            QVERIFY2(std::fabs(m[k] - n / 2.0) < 1e-9, qPrintable(QString::number(m[k])));
        else
            QVERIFY2(m[k] < 1e-9, qPrintable(QStringLiteral("bin %1: %2").arg(k).arg(m[k])));
    }
}

void TestFFTCalc::roundTripIsNTimesInput()
{
    const int n = 12;
    QList<double> v(n);
    for (int k = 0; k < n; ++k)
        v[k] = std::cos(0.7 * k) + 0.1 * k;
    FFTCalc f;
    f.setSize(n);
    f.transform(v.constData());
    // FFTW does not scale either direction, so forward and back multiplies the input by n, here
    // 12.
    f.inverseTransform(f.out1);
    for (int k = 0; k < n; ++k) {
        QVERIFY(std::fabs(f.out2[k][0] - n * v[k]) < 1e-10);
        QVERIFY(std::fabs(f.out2[k][1]) < 1e-10);
    }
}

void TestFFTCalc::nonFiniteReadsAsZero()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double bad[5] = { 1, nan, 3, inf, 2 };
    // The same values with zeros where bad has NaN or infinity; both transforms must agree bin by
    // bin.
    const double clean[5] = { 1, 0, 3, 0, 2 };
    FFTCalc f, g;
    f.setSize(5);
    g.setSize(5);
    f.transform(bad);
    g.transform(clean);
    const double* mf = f.magnitude();
    const double* mg = g.magnitude();
    for (int k = 0; k < 5; ++k) {
        QVERIFY(std::isfinite(mf[k]));
        QCOMPARE(mf[k], mg[k]);
    }

    Spectrum s;
    s.add(1, nan);
    s.add(2, 5);
    f.transformSpectrum(s);
    QCOMPARE(f.in1[0][0], 0.0);
    // The NaN point counts as 0 and the padding adds nothing, so the sum in bin 0 is 5.
    QCOMPARE(f.magnitude()[0], 5.0);
}

LUMORA_TEST_MAIN(TestFFTCalc)
#include "tst_FFTCalc.moc"
