/*
 * Joins the generated form with the rules that turn its fields into energies: a caller fills the
 * fields through the setters or a reference file, then asks energy() for each image.
 */
#pragma once
// Energy assignment of image files: from the file name, from the place in the list
// (even in energy or in monochromator angle), or from a reference file of angles.
#include <QFrame>
#include <QButtonGroup>
#include <QList>
#include <QString>
#include <QTextStream>

#include "Units.h"
#include "ui_EngOfFilesSetup.h"

class _FileDialog;

class EOFSetup : public QFrame, public Ui_EngOfFilesSetup
{
    Q_OBJECT

public:
    explicit EOFSetup(QWidget* parent = nullptr);
    ~EOFSetup() override;

    // i counts images from 0 and n is their number, which matters only when a reference list is
    // matched from its end.
    double energy(const QString& fname, int i, int n) const;
    double energyFromName(const QString& fname, int i) const;
    double energyFromNumber(int i) const;
    double energyFromRefList(int i, int n) const;
    void readRefAngles(QTextStream& in, const QString& marker, int column);
    void addPattern(const QString& pattern);

    double start() const;
    double delta() const;
    double end() const;
    double factor() const;
    int numOfPoints() const;

    void setStart(double v);
    void setDelta(double v);
    void setEnd(double v);
    void setNumOfPoints(int n);
    void setFactor(double v);
    void setRefFile(const QString& fname);

    // Refers to the live list, so reading another reference file changes what the caller sees.
    const QList<double>& refEnergies() const { return energies; }
    _FileDialog* refFileDialog() const { return refDialog; }

private slots:
    void newStart();
    void newDelta();
    void newEnd();
    void newNumOfPoints();
    void newPattern();
    void newPatternSelected(const QString& pattern);
    void refFileSelected(const QString& fname);

private:
    void updateEnd();
    void updateDelta();

    Units units;
    // Energies in file order, converted from angles while reading; each reading replaces the whole
    // list.
    QList<double> energies;
    _FileDialog* refDialog = nullptr;
    QButtonGroup modeGroup;
    QButtonGroup spacingGroup;
};
