#pragma once
// One reference row of the LCF panel. The row is itself the reference spectrum: a copy of
// its XafsSpectrum part travels with every LCF request.
#include <QFrame>
#include <QList>
#include <QString>

#include "Analyzed2DRes.h"
#include "LcfRefInput.h"
#include "XafsSpectrum.h"
#include "ui_LCFReference.h"

class LCFReference : public QFrame, public Ui_LCFReference, public XafsSpectrum
{
    Q_OBJECT
public:
    explicit LCFReference(QWidget* parent = nullptr);
    ~LCFReference() override;

    bool use = false;       // mirrors the chooser's Use box
    double fraction = 0;    // of the last fit, shown in R
    // "LCF Ref 1" (absorption share) and "LCF Ref 2" (fraction); owned.
    QList<Analyzed2DRes*> maps;

    void setFraction(double f);
    void setMut(double v);
    // Empties R and T and sets the fraction to 0: the current spectrum has no fit.
    void clearFit();
    // In the fits once a file was chosen (even an unreadable one) and the Use box is
    // checked.
    bool inUse() const;
    // What a fit request carries of this row: inUse() and a copy of the spectrum.
    LcfRefInput refInput() const;

signals:
    void newFileSelected();
    void newDeltaE();

public slots:
    void newFile(QString fname);
    void toggledIsVictreen(bool f);
    void changedUse(bool f);
    void editedDeltaE();
    void setStd(bool use, double dE, QString fname, QString isVic);

private:
    void renormalize();
};
