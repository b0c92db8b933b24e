/*
 * Panel for choosing an image series: it passes the picked file names on as a signal, lists the
 * files given to addFile, and hands out the settings for a load. Numbers stay as text in the input
 * fields and are parsed at each call, so the getters see whatever was typed or set last. Energy
 * settings live in eofSetup, while setup holds the error points and the display options; setters
 * for these forward to them.
 */
#include "SelectDataFiles.h"

#include "EOFSetup.h"
#include "ScreenFit.h"
#include "SelectImgDialog.h"

namespace {
// A decimal integer field with a floor; anything else gives the floor's default.
int intField(const QString& text, int floorValue, int fallback)
{
    // ok is needed because toInt gives 0 for bad text, which would pass a floor of 0. For skip,
    // "0" and "abc" both give 1; for the cuts, "-3" gives 0.
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    return (ok && v >= floorValue) ? v : fallback;
}
}

SelectDataFiles::SelectDataFiles(QWidget* parent)
    : QFrame(parent)
{
    setupUi(this);

    newAddGroup.addButton(LoadNewFiles);
    newAddGroup.addButton(AddFiles);
    newAddGroup.setExclusive(true);
    LoadNewFiles->setChecked(true);

    // Made without a parent, so Qt does not delete these two windows with the panel; the
    // destructor has to.
    dialog = new SelectImgDialog(false, QString(), nullptr);
    eofSetup = new EOFSetup(nullptr);

    connect(Selected, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SelectDataFiles::newImageSelected);
    connect(Select, &QPushButton::clicked, dialog, &QWidget::show);
    // The choice between new and added files is read when the files are picked, not when the
    // dialog opens. The list itself does not change here.
    connect(dialog, &QFileDialog::filesSelected, this, [this](const QStringList& files) {
        emit filesSelected(files, LoadNewFiles->isChecked());
    });
    connect(Clear, &QPushButton::clicked, this, &SelectDataFiles::clear);
    connectShowInFront(EngOfFilesSetup, eofSetup);
    connectShowInFront(AdditionalSetup, &setup);
    connect(&setup, &SelectDataFilesAdditionalSetup::setDarkArea, this,
            &SelectDataFiles::setDarkArea);
    connect(&setup, &SelectDataFilesAdditionalSetup::updateDarkArea, this,
            &SelectDataFiles::updateDarkArea);
    connect(&setup, &SelectDataFilesAdditionalSetup::clearDarkArea, this,
            &SelectDataFiles::clearDarkArea);
}

SelectDataFiles::~SelectDataFiles()
{
    // Deletion is left to the event loop, so a window still handling an event is not destroyed
    // under it.
    dialog->deleteLater();
    eofSetup->deleteLater();
}

double SelectDataFiles::addFile(const QString& fname, int i, int n)
{
    const double e = eofSetup->energy(fname, i, n);
    Selected->addItem(fname);
    Count->setText(QString::number(Selected->count()));
    return e;
}

int SelectDataFiles::skip() const { return intField(Skip->text(), 1, 1); }
int SelectDataFiles::cutFirst() const { return intField(CutFirst->text(), 0, 0); }
int SelectDataFiles::cutLast() const { return intField(CutLast->text(), 0, 0); }

double SelectDataFiles::expTimeMS() const
{
    return ExpTime->text().toDouble(); // 0 when it is not a number
}

bool SelectDataFiles::showLatest() const { return setup.ShowLatest->isChecked(); }
bool SelectDataFiles::ignoreLive() const { return setup.IgnoreLiveFiles->isChecked(); }

std::shared_ptr<const ErrPoints> SelectDataFiles::errPointsCopy() const
{
    // A snapshot: later changes in setup do not reach it, so a loader thread can read it without a
    // lock.
    return std::make_shared<const ErrPoints>(setup.errPoints());
}

void SelectDataFiles::setTitle(const QString& title)
{
    Select->setText(title);
    dialog->setWindowTitle(title);
    eofSetup->setWindowTitle(title);
    setWindowTitle(title);
}

void SelectDataFiles::newImageSelected(int i)
{
    // The box also signals changes made from code, so prev, next and select pass through this test
    // as well as the user's choice.
    if (setup.ShowLatest->isChecked())
        emit currentIndexChanged(i);
}

void SelectDataFiles::clearFiles()
{
    // Emptying a box with a selection moves its index to -1, and with ShowLatest on that -1 is
    // passed on to receivers.
    Selected->clear();
    Count->setText(QString::number(Selected->count()));
}

void SelectDataFiles::prev()
{
    const int i = Selected->currentIndex();
    if (i > 0)
        Selected->setCurrentIndex(i - 1);
}

void SelectDataFiles::next()
{
    const int i = Selected->currentIndex();
    // An empty box has index -1 and count 0, so -1 < -1 fails and nothing happens.
    if (i < Selected->count() - 1)
        Selected->setCurrentIndex(i + 1);
}

void SelectDataFiles::select(int idx)
{
    if (idx >= 0 && idx < Selected->count())
        Selected->setCurrentIndex(idx);
}

void SelectDataFiles::setSkip(int n) { Skip->setText(QString::number(n)); }
void SelectDataFiles::setCutF(int n) { CutFirst->setText(QString::number(n)); }
void SelectDataFiles::setCutL(int n) { CutLast->setText(QString::number(n)); }
void SelectDataFiles::setShowLatest(bool f) { setup.ShowLatest->setChecked(f); }
void SelectDataFiles::setEngByName(bool f) { eofSetup->FromFileName->setChecked(f); }
void SelectDataFiles::setEngByCalc(bool f) { eofSetup->FromFileNum->setChecked(f); }
void SelectDataFiles::setEngCalcStart(double v) { eofSetup->setStart(v); }
void SelectDataFiles::setEngCalcDelta(double v) { eofSetup->setDelta(v); }
void SelectDataFiles::setEngCalcEnd(double v) { eofSetup->setEnd(v); }
void SelectDataFiles::setEngCalcNum(int n) { eofSetup->setNumOfPoints(n); }
void SelectDataFiles::setEvenInEng(bool f) { eofSetup->EvenInEnergy->setChecked(f); }
void SelectDataFiles::setEvenInDeg(bool f) { eofSetup->EvenInAngle->setChecked(f); }

void SelectDataFiles::setDispUnit(int idx)
{
    // Takes 0 to 2, or less if the box has fewer entries; other values leave the unit as it is.
    if (idx >= 0 && idx < 3 && idx < eofSetup->DisplayUnit->count())
        eofSetup->DisplayUnit->setCurrentIndex(idx);
}

void SelectDataFiles::setEngByNameRegExp(const QString& pattern)
{
    eofSetup->Pattern->setText(pattern);
}

void SelectDataFiles::setEngByNameFactor(double factor) { eofSetup->setFactor(factor); }

void SelectDataFiles::setExpTimeMS(double ms, bool ok)
{
    // Keeps six significant digits, so 1234.5678 becomes 1234.57, and expTimeMS reads that rounded
    // text back. ok changes just the colour, white or light red; the value is shown either way.
    ExpTime->setText(QString::number(ms, 'g', 6));
    ExpTime->setStyleSheet(ok ? QStringLiteral("background-color: rgb(255, 255, 255);")
                              : QStringLiteral("background-color: rgb(255, 192, 192);"));
}

void SelectDataFiles::setEngByRef(const QString& fname) { eofSetup->setRefFile(fname); }

void SelectDataFiles::darkArea(const QRectF& area) { setup.darkArea(area); }
