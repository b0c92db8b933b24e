#pragma once
// The one-row panel of one image stack: file choice, the list of loaded images, the
// load settings, the exposure time, and its energy and additional setup windows.
#include <QFrame>
#include <QButtonGroup>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <memory>

#include "ErrPoints.h"
#include "SelectDataFilesAdditionalSetup.h"
#include "ui_SelectDataFiles.h"

class EOFSetup;
class SelectImgDialog;

class SelectDataFiles : public QFrame, public Ui_SelectDataFiles
{
    Q_OBJECT

public:
    explicit SelectDataFiles(QWidget* parent = nullptr);
    ~SelectDataFiles() override;

    double addFile(const QString& fname, int i, int n);
    int skip() const;
    int cutFirst() const;
    int cutLast() const;
    double expTimeMS() const;

    bool showLatest() const;
    bool ignoreLive() const;
    // An immutable copy of the panel's error-pixel list (with its use flag) for one load
    // request, so that later changes in the setup window never reach a running load.
    std::shared_ptr<const ErrPoints> errPointsCopy() const;

    // Sets the Select button, the file dialog, the energy window and the panel itself.
    void setTitle(const QString& title);

    EOFSetup* energySetup() const { return eofSetup; }
    SelectDataFilesAdditionalSetup& additionalSetup() { return setup; }
    SelectImgDialog* fileDialog() const { return dialog; }

signals:
    void currentIndexChanged(int idx);
    void filesSelected(const QStringList& files, bool newFile);
    void clear();
    void setDarkArea();
    void updateDarkArea();
    void clearDarkArea();

private slots:
    void newImageSelected(int i);

public slots:
    void clearFiles();
    void prev();
    void next();
    void select(int idx);
    void setSkip(int n);
    void setCutF(int n);
    void setCutL(int n);
    void setShowLatest(bool f);
    void setEngByName(bool f);
    void setEngByCalc(bool f);
    void setEngCalcStart(double v);
    void setEngCalcDelta(double v);
    void setEngCalcEnd(double v);
    void setEngCalcNum(int n);
    void setEvenInEng(bool f);
    void setEvenInDeg(bool f);
    void setDispUnit(int idx);
    void setEngByNameRegExp(const QString& pattern);
    void setEngByNameFactor(double factor);
    void setExpTimeMS(double ms, bool ok);
    void setEngByRef(const QString& fname);
    void darkArea(const QRectF& area);

private:
    SelectDataFilesAdditionalSetup setup;
    QButtonGroup newAddGroup;
    SelectImgDialog* dialog = nullptr;
    EOFSetup* eofSetup = nullptr;
};
