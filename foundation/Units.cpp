/*
 * Converts between photon energy and Bragg angle through the lattice spacing D, which setD
 * replaces for all later conversions.
 */
#include "Units.h"

#include <cmath>

namespace {
// Both constants are part of the recorded behaviour: pi is the truncated ten-decimal value.
constexpr double hc = 12398.424360387684;
constexpr double pi10 = 3.1415926535;
}

const UnitDef unitTable[UnitCount] = {
    {QStringLiteral("eV"), QStringLiteral("% 8.2f")},
    {QStringLiteral("keV"), QStringLiteral("% 8.5f")},
    {QStringLiteral("A"), QStringLiteral("% 8.5f")},
    {QStringLiteral("deg"), QStringLiteral("% 8.5f")},
};

Units::Units(QObject* parent) : QObject(parent) {}

void Units::setD(double d)
{
    D = d;
}

double Units::eVToDeg(double E) const
{
    const double x = hc / E / (2 * D);
    // No angle has a sine above 1: with D = 3.13553, 1000 eV gives x near 1.98 and returns -1,
    // while 10000 eV gives 0.198, about 11.4 degrees.
    if (std::fabs(x) > 1)
        return -1;
    return std::asin(x) / pi10 * 180;
}

double Units::keVToDeg(double E) const
{
    return eVToDeg(E * 1000);
}

double Units::degToEV(double theta) const
{
    const double a = theta / 180 * pi10;
    return hc / ((2 * std::sin(a)) * D);
}
