/*
 * Works out an energy for each image of a series from the fields of a settings panel. energy()
 * follows the checked mode button to one of three calculations, which read the text fields at each
 * call, so an edit counts from the next call on. Start, Delta, End and NumOfPoints are tied
 * together: changing one rewrites End or Delta. A reference file goes through refFileSelected()
 * and readRefAngles() into energies, the list used in the third mode.
 */
#include "EOFSetup.h"

#include <QDebug>
#include <QFile>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStringList>

#include "FitScrollArea.h"
#include "_FileDialog.h"

namespace {
// The first entry is the pattern at start. An entry that contains KeV also makes newPattern() set
// Factor to 1000.
const char* const builtInPatterns[] = {
    R"((\d|)\d\d\d\d_\d\d\d\d)",
    R"(\d\d\d\d_\d\d\d\d)",
    R"(\d\d\d\d_\d\d)",
    R"(\d\d\d\d_\d\deV)",
    R"(\d\d\d\d\.\d\d\d\d)",
    R"(\d\d\d\d\.\d\d)",
    R"(\d\d\d\d\.\d\deV)",
    R"(\d\d\d\d\.\d)",
    R"(\d\d_\d\d\d\d\d\dKeV)",
    R"(\d_\d\d\d\d\d\dKeV)",
};

// Compared with DisplayUnit->currentIndex(), so the values must follow the order of that box's
// entries.
enum { UnitEV = 0, UnitKeV = 1, UnitDeg = 2 };

QString shortNumber(double v)
{
    // Six significant digits: 8979.123 is shown, and later read back, as 8979.12.
    return QString::number(v, 'g', 6);
}

double numberOf(const QString& text)
{
    return text.toDouble(); // 0 when it is not a number
}
}

EOFSetup::EOFSetup(QWidget* parent)
    : QFrame(parent)
{
    // Has no parent, so no Qt owner deletes it; the destructor does.
    refDialog = new _FileDialog(QString(), nullptr);
    refDialog->setFileMode(QFileDialog::AnyFile);
    refDialog->setAcceptMode(QFileDialog::AcceptOpen);
    refDialog->setNameFilters(QStringList() << QStringLiteral("XAFS Data File (*.dat)")
                                            << QStringLiteral("Any Files (* *.*)"));

    setupUi(this);
    FitScrollArea::wrap(this);

    modeGroup.addButton(FromFileName);
    modeGroup.addButton(FromFileNum);
    modeGroup.addButton(FromRefFile);
    modeGroup.setExclusive(true);
    spacingGroup.addButton(EvenInEnergy);
    spacingGroup.addButton(EvenInAngle);
    spacingGroup.setExclusive(true);
    FromFileName->setChecked(true);
    EvenInAngle->setChecked(true);

    // The list is filled before the signals are connected, so adding entries does not run
    // newPatternSelected().
    for (const char* p : builtInPatterns)
        PatternList->addItem(QString::fromLatin1(p));
    Pattern->setText(QString::fromLatin1(builtInPatterns[0]));
    newPattern();

    // editingFinished comes from the user's editing, not from setText(), so updateEnd() and
    // updateDelta() can write each other's fields without a loop.
    connect(Start, &QLineEdit::editingFinished, this, &EOFSetup::newStart);
    connect(Delta, &QLineEdit::editingFinished, this, &EOFSetup::newDelta);
    connect(End, &QLineEdit::editingFinished, this, &EOFSetup::newEnd);
    connect(NumOfPoints, &QLineEdit::editingFinished, this, &EOFSetup::newNumOfPoints);
    connect(Pattern, &QLineEdit::editingFinished, this, &EOFSetup::newPattern);
    connect(PatternList, &QComboBox::currentTextChanged, this, &EOFSetup::newPatternSelected);
    connect(refDialog, &QFileDialog::fileSelected, this, &EOFSetup::refFileSelected);
    connect(SelRefFile, &QPushButton::clicked, refDialog, &QWidget::show);
}

EOFSetup::~EOFSetup()
{
    delete refDialog;
}

double EOFSetup::start() const { return numberOf(Start->text()); }
double EOFSetup::delta() const { return numberOf(Delta->text()); }
double EOFSetup::end() const { return numberOf(End->text()); }
double EOFSetup::factor() const { return numberOf(Factor->text()); }

int EOFSetup::numOfPoints() const
{
    bool ok = false;
    const int n = NumOfPoints->text().toInt(&ok, 10);
    return ok ? n : 0;
}

double EOFSetup::energy(const QString& fname, int i, int n) const
{
    if (FromFileName->isChecked())
        return energyFromName(fname, i);
    // Also the fallback when no mode button is checked.
    if (FromFileNum->isChecked() || !FromRefFile->isChecked())
        return energyFromNumber(i);
    return energyFromRefList(i, n);
}

// Uses the first match of the pattern in the name, or the index i without a match or with an
// invalid pattern. With the pattern \d\d\d\d_\d\deV, a_8979_50eV.dat gives 8979_50EV, then
// 8979.50EV, then 8979.5, which is multiplied by the factor.
double EOFSetup::energyFromName(const QString& fname, int i) const
{
    double value = i;
    const QRegularExpression re(Pattern->text());
    if (re.isValid()) {
        const QRegularExpressionMatch m = re.match(fname);
        if (m.hasMatch()) {
            QString s = m.captured(0).toUpper();
            s.replace(QLatin1Char('_'), QLatin1Char('.'));
            s.remove(QStringLiteral("KEV"));
            s.remove(QStringLiteral("EV"));
            static const QRegularExpression notNumber(QStringLiteral("[^\\d\\.]"));
            s.remove(notNumber);
            value = s.toDouble();
        }
    }
    const double f = factor();
    // An empty, zero or negative Factor counts as 1.
    return value * (f > 0 ? f : 1.0);
}

double EOFSetup::energyFromNumber(int i) const
{
    const double s = start();
    const double d = delta();
    const int unit = DisplayUnit->currentIndex();
    // Start and Delta are angles here, so End and the spacing buttons play no part.
    if (unit == UnitDeg)
        return units.degToEV(s + i * d);
    const double scale = (unit == UnitKeV) ? 1000.0 : 1.0;
    if (EvenInEnergy->isChecked())
        return scale * (s + i * d);
    // Only the two ends are converted to angles; the steps between are equal in angle. Image 0
    // gets Start and image n gets End, so Num counts steps, not images.
    const double a = units.eVToDeg(scale * s);
    const double b = units.eVToDeg(scale * end());
    int n = numOfPoints();
    if (n == 0) {
        n = 1; // no steps: keep the angle finite
        // Once per load: the energies then step by the whole Start..End range.
        if (i == 0)
            qDebug() << "Energy of files: \"Num\" (NumOfPoints) is" << NumOfPoints->text()
                     << "- even steps in angle taken as 1 step from Start to End";
    }
    return units.degToEV(a + i * ((b - a) / n));
}

double EOFSetup::energyFromRefList(int i, int n) const
{
    const int m = energies.size();
    // Without a list the images still get distinct energies: 8000, 8001 and so on.
    if (m == 0)
        return i + 8000.0;
    // From the end, the last image meets the last entry: with 100 entries and 98 images, image 0
    // takes entry 2 and image 97 entry 99. Places beyond the list take its nearest end.
    const qint64 k = CorrespondFromEnd->isChecked() ? qint64(i) + (qint64(m) - n) : qint64(i);
    if (k < 0)
        return energies.first();
    if (k >= m)
        return energies.last();
    return energies.at(int(k));
}

// Start 8900, Delta 5 and 10 points give End 8950; updateDelta() solves the same rule for Delta.
void EOFSetup::updateEnd()
{
    End->setText(shortNumber(start() + numOfPoints() * delta()));
}

void EOFSetup::updateDelta()
{
    const int n = numOfPoints();
    if (n == 0)
        return; // no steps: Delta stays as it is
    Delta->setText(shortNumber((end() - start()) / n));
}

void EOFSetup::newStart() { updateEnd(); }
void EOFSetup::newDelta() { updateEnd(); }
void EOFSetup::newEnd() { updateDelta(); }
void EOFSetup::newNumOfPoints() { updateDelta(); }

// setText() does not emit editingFinished, so the setters call the slot themselves. Their order
// matters: setStart() and setDelta() rewrite End, setEnd() and setNumOfPoints() rewrite Delta.
void EOFSetup::setStart(double v)
{
    Start->setText(shortNumber(v));
    newStart();
}

void EOFSetup::setDelta(double v)
{
    Delta->setText(shortNumber(v));
    newDelta();
}

void EOFSetup::setEnd(double v)
{
    End->setText(shortNumber(v));
    newEnd();
}

void EOFSetup::setNumOfPoints(int n)
{
    NumOfPoints->setText(QString::number(n));
    newNumOfPoints();
}

void EOFSetup::setFactor(double v)
{
    Factor->setText(shortNumber(v));
}

// Overwrites Factor, so a value from setFactor() lasts only until the next pattern change.
void EOFSetup::newPattern()
{
    const QString text = Pattern->text();
    Factor->setText(text.toUpper().contains(QStringLiteral("KEV")) ? QStringLiteral("1000")
                                                                   : QStringLiteral("1"));
    // The list follows the pattern; its own change signal would only run this rule again.
    const QSignalBlocker block(PatternList);
    const int idx = PatternList->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (idx >= 0)
        PatternList->setCurrentIndex(idx);
    else
        addPattern(text);
}

void EOFSetup::newPatternSelected(const QString& pattern)
{
    Pattern->setText(pattern);
    newPattern();
}

void EOFSetup::addPattern(const QString& pattern)
{
    PatternList->addItem(pattern);
    // Outside newPattern() the list's signals are live, so selecting the new entry also makes it
    // the current pattern.
    PatternList->setCurrentIndex(PatternList->count() - 1);
}

void EOFSetup::setRefFile(const QString& fname)
{
    if (!fname.isEmpty())
        FromRefFile->setChecked(true);
    RefFilePath->setText(fname);
    if (!fname.isEmpty())
        refFileSelected(fname);
}

void EOFSetup::refFileSelected(const QString& fname)
{
    QFile f(fname);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "Can't open ref file" << fname;
        // The list read earlier stays in use when the file cannot be opened.
        return;
    }
    RefFilePath->setText(fname);
    QTextStream in(&f);
    // This test uses up the first line, so in the plain case the angles are taken from the second
    // line on.
    const QString first = in.readLine().simplified().split(QLatin1Char(' ')).value(0);
    if (first == QLatin1String("9809"))
        readRefAngles(in, QStringLiteral("Offset"), 1);
    else
        readRefAngles(in, QString(), 0);
    f.close();
}

void EOFSetup::readRefAngles(QTextStream& in, const QString& marker, int column)
{
    qDebug() << "reading simple";
    // Cleared before the marker search: if the marker is missing, the list stays empty and
    // energyFromRefList() falls back to its numbering.
    energies.clear();
    if (!marker.isEmpty()) {
        bool found = false;
        while (!found && !in.atEnd())
            found = in.readLine().simplified().startsWith(marker);
        if (!found)
            return;
    }
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1Char('#')))
            continue;
        const QString s = line.simplified();
        if (s.isEmpty())
            continue; // a blank line would otherwise shift every later image by one
        // simplified() has turned tabs and runs of blanks into single spaces, so the column index
        // counts real items. Lines too short for the column are skipped.
        const QStringList items = s.split(QLatin1Char(' '));
        if (column < 0 || column >= items.size())
            continue;
        energies.append(units.degToEV(items.at(column).toDouble()));
    }
}
