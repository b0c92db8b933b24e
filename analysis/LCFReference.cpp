/*
 * Choosing a file reads it into the row's own spectrum, normalises it there, shows its edge values
 * and then announces it with newFileSelected. Switching the background model normalises the points
 * already held, while a delta E edit only moves shift and eCorr together and emits newDeltaE.
 */
#include "LCFReference.h"

#include "XafsFileSelect.h"

LCFReference::LCFReference(QWidget* parent) : QFrame(parent)
{
    maps << new Analyzed2DRes(QStringLiteral("LCF Ref 1"))
         << new Analyzed2DRes(QStringLiteral("LCF Ref 2"));
    setupUi(this);
    XFS->showUse(true);
    useShift = true;
    shift = 0;
    eCorr = 0;
    // Takes the start shift from the form's DeltaE text, replacing the zeros above; nothing can be
    // connected to this row's newDeltaE yet.
    editedDeltaE();
    fraction = 0;
    connect(XFS, &XafsFileSelect::newFile, this, &LCFReference::newFile);
    connect(XFS, &XafsFileSelect::changedUse, this, &LCFReference::changedUse);
    connect(DeltaE, &QLineEdit::editingFinished, this, &LCFReference::editedDeltaE);
    connect(IsVictreen, &QCheckBox::toggled, this, &LCFReference::toggledIsVictreen);
}

LCFReference::~LCFReference()
{
    qDeleteAll(maps);
    maps.clear();
}

void LCFReference::renormalize()
{
    const int lin = IsVictreen->isChecked() ? 0 : 1;
    preLinear = lin;
    postLinear = lin;
    normalize(lin, lin);
}

void LCFReference::newFile(QString fname)
{
    if (!read(fname)) {
        XFS->fileNameValid(false);
        return;
    }
    XFS->fileNameValid(true);
    renormalize();
    DMut->setText(QString::number(dMut, 'g', 6));
    MidE->setText(QString::number(midx, 'g', 6));
    emit newFileSelected();
}

void LCFReference::toggledIsVictreen(bool)
{
    renormalize();
}

void LCFReference::changedUse(bool f)
{
    use = f;
}

void LCFReference::editedDeltaE()
{
    const double dE = DeltaE->text().toDouble();
    shift = dE;
    eCorr = dE;
    emit newDeltaE();
}

void LCFReference::setStd(bool useIt, double dE, QString fname, QString isVic)
{
    bool isInt = false;
    const int n = isVic.toInt(&isInt);
    // Set before the load so that a file read there is normalised with the right model. Empty,
    // "vic" and "2" check the box; "0" and "-1" clear it.
    IsVictreen->setChecked(isVic.isEmpty() || isVic.toUpper() == QLatin1String("VIC")
                           || (isInt && n > 0));
    XFS->load(fname);
    XFS->setUse(useIt);
    use = useIt;
    shift = dE;
    eCorr = dE;
    // setText does not emit editingFinished, so shift and eCorr are assigned directly above and
    // newDeltaE stays silent.
    DeltaE->setText(QString::number(dE, 'g', 6));
}

void LCFReference::setFraction(double f)
{
    fraction = f;
    R->setText(QString::asprintf("%5.2f", f * 100));
}

void LCFReference::setMut(double v)
{
    T->setText(QString::number(v, 'g', 6));
}

void LCFReference::clearFit()
{
    fraction = 0;
    R->clear();
    T->clear();
}

bool LCFReference::inUse() const
{
    return XFS->Use->isChecked() && XFS->fileSet;
}

LcfRefInput LCFReference::refInput() const
{
    LcfRefInput in;
    in.use = inUse();
    // Copies only the XafsSpectrum part of the row, so later edits here cannot change a request
    // already made.
    in.spectrum = *this;
    return in;
}
