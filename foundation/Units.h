#pragma once
// Energy-axis units with their print formats, and the monochromator crystal spacing with
// the conversions between photon energy and Bragg angle.
#include <QObject>
#include <QString>

struct UnitDef {
    QString name;     // as shown to the user
    QString format;   // printf-style format of one value
};

constexpr int UnitCount = 4;
// 0 "eV", 1 "keV", 2 "A", 3 "deg".
extern const UnitDef unitTable[UnitCount];

class Units : public QObject {
    Q_OBJECT
public:
    explicit Units(QObject* parent = nullptr);

    double D = 3.13553;   // lattice spacing of the crystal, in angstrom

    // Bragg angle in degrees of E (eV); -1 when no angle reaches that energy.
    double eVToDeg(double E) const;
    double keVToDeg(double E) const;
    // Photon energy in eV of the angle theta (degrees); infinite at 0.
    double degToEV(double theta) const;

public slots:
    void setD(double d);
};
