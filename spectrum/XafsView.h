#pragma once
// The spectrum window: a target spectrum with its pre-edge and post-edge lines and edge
// position, a standard and further spectra, the energy marker, the edges of the
// analyzer's element rows, a raw and a Fourier display, and saving of what it shows.
#include <QByteArray>
#include <QFrame>
#include <QList>
#include <QPen>
#include <QString>
#include <memory>
#include <optional>

#include "ChCoord.h"
#include "DrawText.h"
#include "FFTCalc.h"
#include "Spectrum.h"
#include "XafsSpectrum.h"
#include "ui_XafsView.h"

class ElemCtrl;
class MouseC;
class QPainter;
class _FileDialog;

class XafsView : public QFrame, public Ui_XafsView
{
    Q_OBJECT
public:
    explicit XafsView(QWidget* parent = nullptr);
    ~XafsView() override;

    ChCoord coord;
    DrawText textDrawer;
    MouseC* mouse = nullptr;   // the plot area's, not owned
    Spectrum rawSpectrum;
    XafsSpectrum target;
    double xMin = 0, xMax = 1;
    double xMinFull = 0, xMaxFull = 1;
    bool autoXRange = true;
    XafsSpectrum standard;     // written directly by the owner
    // Further spectra, not owned; a pen of its own per entry, or the plot colour of its index.
    QList<XafsSpectrum*> others;
    QList<std::optional<QPen>> otherPens;
    double markE = -1;         // drawn when positive
    FFTCalc fft;
    // The analyzer's element rows, read at every repaint (the list is rebuilt by its owner).
    const QList<ElemCtrl*>* elemRows = nullptr;
    int ix = 0, iy = 0, hw = 0, vw = 0;
    bool useDBLNorm = true;

    double setTarget(const XafsSpectrum& s);
    void setRawSpectrum(const Spectrum& s);
    void updateXRange();
    void addSpectrum(XafsSpectrum* s, std::optional<QPen> pen = std::nullopt);
    _FileDialog* saveFileDialog() const { return saveDialog.get(); }

    // The status line text for a spectrum.
    static QString extMsgText(const XafsSpectrum& s);

signals:
    void updated();
    void saveScreenAs(QString fname);
    void savedXafsData(QString fname);
    void sendXafsDataToStars(QByteArray data);

public slots:
    void update();
    void saveData(QString fname);
    void setNormalize(bool f);
    void setEnergyCorrection(bool f);
    void toStars();
    void currentPosition(int ix, int iy, int hw, int vw);
    void setUseDBLNorm(bool f);

private slots:
    void draw(QPainter* p);
    void onMouseMoved();
    void onWheelMoved();
    void resetXScale();

private:
    void setupCoord();
    void drawSpectra(QPainter* p);
    void drawRaw(QPainter* p);
    void drawFFT(QPainter* p);
    void drawAxes(QPainter* p);
    void drawElementNames(QPainter* p);
    void vLine(QPainter* p, double e, const QPen& pen);
    QPen penOfOther(int i) const;

    std::unique_ptr<_FileDialog> saveDialog;
};
