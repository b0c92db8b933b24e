/*
 * Pins the conversion between photon energy and diffraction angle, E = 12398.424… / (2 · D ·
 * sin(angle)), in both directions, together with the table of unit names and print formats. Tests
 * that need a Units object build their own, so a D changed in one does not reach another. Each
 * method ending in _data fills rows for the method of the same name without that ending, which
 * then runs once per row.
 */
#include "TestCommon.h"

#include "Units.h"

#include <cmath>
#include <limits>

class TestUnits : public QObject {
    Q_OBJECT
private slots:
    void unitTable()
    {
        const QStringList names{"eV", "keV", "A", "deg"};
        const QStringList formats{"% 8.2f", "% 8.5f", "% 8.5f", "% 8.5f"};
        for (int i = 0; i < UnitCount; ++i) {
            // The leading :: is needed because inside this method the plain name unitTable means
            // the method itself.
            QCOMPARE(::unitTable[i].name, names.at(i));
            QCOMPARE(::unitTable[i].format, formats.at(i));
        }
        // The width of 8 pads the seven characters of 8984.36 with one blank on the left.
        QCOMPARE(QString::asprintf(qPrintable(::unitTable[0].format), 8984.36029),
                 QStringLiteral(" 8984.36"));
    }

    void spacing()
    {
        Units u;
        QCOMPARE(u.parent(), nullptr);
        QCOMPARE(u.D, 3.13553);
        u.setD(0);
        QCOMPARE(u.D, 0.0);
        u.setD(-2.5);
        QCOMPARE(u.D, -2.5);
        // A slot, so the calibration can drive it by signal.
        QVERIFY(QMetaObject::invokeMethod(&u, "setD", Q_ARG(double, 1.5)));
        QCOMPARE(u.D, 1.5);
    }

    void conversions_data()
    {
        QTest::addColumn<double>("E");
        QTest::addColumn<double>("deg");
        QTest::addColumn<double>("tolerance");
        QTest::newRow("Cu K") << 8984.36029 << 12.712475933658 << 1e-9;
        // The sine is 1 at this energy, where the arcsine is so steep that a tiny rounding error
        // in the sine grows by orders of magnitude in the angle, hence the loose tolerance.
        QTest::newRow("lowest reachable energy") << 12398.424360387684 / (2 * 3.13553) << 90.0 << 1e-3;
    }
    void conversions()
    {
        QFETCH(double, E);
        QFETCH(double, deg);
        QFETCH(double, tolerance);
        Units u;
        const double a = u.eVToDeg(E);
        QVERIFY2(std::fabs(a - deg) < tolerance, qPrintable(QString::number(a, 'g', 17)));
        QVERIFY2(std::fabs(u.degToEV(a) - E) < 1e-7 * std::max(1.0, E / 1e4),
                 qPrintable(QString::number(u.degToEV(a), 'g', 17)));
        QCOMPARE(u.keVToDeg(E / 1000), u.eVToDeg(E));
    }

    void truncatedPi()
    {
        Units u;
        // sin(30 deg) with the ten-decimal pi: the full M_PI would give 3954.17181797.
        const double e = u.degToEV(30);
        QVERIFY2(std::fabs(e - 3954.17181807) < 1e-8, qPrintable(QString::number(e, 'g', 15)));
        QVERIFY(std::fabs(12398.424360387684 / (2 * std::sin(M_PI / 6) * 3.13553) - e) > 5e-8);
    }

    void unreachableAngles_data()
    {
        QTest::addColumn<double>("D");
        QTest::addColumn<double>("E");
        QTest::addColumn<bool>("reachable");
        // 12398.4244 / (2 · 3.13553) is about 1977.086 eV, so 1977.0 would need a sine above 1
        // while 1977.1 just fits.
        QTest::newRow("1977.0 eV") << 3.13553 << 1977.0 << false;
        QTest::newRow("1977.1 eV") << 3.13553 << 1977.1 << true;
        QTest::newRow("0 eV") << 3.13553 << 0.0 << false;
        QTest::newRow("negative energy") << 3.13553 << -1977.0 << false;
        QTest::newRow("D = 0") << 0.0 << 8984.36029 << false;
        // The sine is about -0.22 here, which gives a negative but finite angle; only exactly -1
        // marks an unreachable one.
        QTest::newRow("negative D") << -3.13553 << 8984.36029 << true;
    }
    void unreachableAngles()
    {
        QFETCH(double, D);
        QFETCH(double, E);
        QFETCH(bool, reachable);
        Units u;
        u.setD(D);
        const double a = u.eVToDeg(E);
        if (reachable)
            QVERIFY(a != -1 && std::isfinite(a));
        else
            QCOMPARE(a, -1.0);
    }

    void zeroAngle()
    {
        Units u;
        QCOMPARE(u.degToEV(0), std::numeric_limits<double>::infinity());
    }
};

LUMORA_TEST_MAIN(TestUnits)
#include "tst_Units.moc"
