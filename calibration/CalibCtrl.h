#pragma once
// The calibration window: the standard spectrum, the calibration settings, its progress,
// the statistics of the energy-shift map, and saving, loading and clearing the map. The
// main window does the work; this window loads the standard and asks by signals.
#include <QFrame>
#include <QString>

#include "EShiftMapDialog.h"
#include "ui_CalibCtrl.h"

class QButtonGroup;
class XafsSpectrum;

class CalibCtrl : public QFrame, public Ui_CalibCtrl
{
    Q_OBJECT
public:
    explicit CalibCtrl(QWidget* parent = nullptr);
    ~CalibCtrl() override;

    XafsSpectrum* standard = nullptr;   // owned; null until the first file is chosen
    EShiftMapDialog loadDialog;
    EShiftMapDialog saveDialog;         // any file name, save mode

    void setWidth(int w);
    void setHeight(int h);
    void setXOffset(int x);
    void setYOffset(int y);
    void setDEMin(double v);
    void setDEMax(double v);
    void setDEAvr(double v);
    void setDESigma(double v);
    double dEw() const;
    double dEs() const;
    double minDEs() const;
    double edgeEnergy() const;
    int xOffset() const;
    int yOffset() const;
    double crystalD() const;   // lattice spacing of the selected crystal, angstrom

signals:
    void newStdFileLoaded();
    void execCalibration();
    void saveEMap(QString fname);
    void loadEMap(QString fname);
    void clearMap();

public slots:
    void loadStd(QString fname);
    void setEdgeEV(QString eV);
    void loadEShiftMap(QString fname);
    void progress(double p);

private slots:
    void newFile(QString fname);
    void stdBGToggled(bool f);

private:
    void normalizeStandard();
    QButtonGroup* typeGroup = nullptr;
};
