#include "Analyzer.h"

#include <QDebug>
#include <QPen>

#include "ElemCtrl.h"
#include "LCFReference.h"
#include "XafsView.h"

Analyzer::Analyzer(QWidget* parent) : QFrame(parent)
{
    setupUi(this);
    useDBLNorm = true;

    xv_ = new XafsView;
    xv_->setWindowTitle(tr("Analyzing Spectrum"));
    xv_->elemRows = &elems;
    QPen fitPen(QColor(255, 128, 192));
    fitPen.setWidth(2);
    xv_->addSpectrum(&fittedSpectrum, fitPen);

    connect(AskAnalyze, &QPushButton::clicked, this, &Analyzer::askAnalyze);
    connect(ShowView, &QPushButton::clicked, this, &Analyzer::showXv);
    connect(ShowAnalyzer2, &QPushButton::clicked, this, &Analyzer::showAnalyzer2);
}

Analyzer::~Analyzer()
{
    // The view reads the row list at every repaint: it goes first.
    delete xv_;
    xv_ = nullptr;
    qDeleteAll(lcfRefs);
    lcfRefs.clear();
    qDeleteAll(elems);
    elems.clear();
}

Analyzed2DRes* Analyzer::selectedMap()
{
    // No display choice leads to a map until the analyses fill them.
    return nullptr;
}

Analyzed2DRes* Analyzer::lcfRefMap(int ref, int type)
{
    if (ref < 0 || ref >= lcfRefs.size())
        return nullptr;
    const QList<Analyzed2DRes*>& maps = lcfRefs.at(ref)->maps;
    if (maps.isEmpty())
        return nullptr;
    if (type < 0 || type >= maps.size())
        return maps.first();
    return maps.at(type);
}

int Analyzer::firstShownRefNo() const
{
    for (int i = 0; i < lcfRefs.size(); i++)
        if (lcfRefs.at(i)->Show->isChecked())
            return i;
    return 0;
}

void Analyzer::analyzeSpectrum(XafsSpectrum&, SuggestElm se)
{
    sElm = se;
    if (!Sel2DA->isChecked())
        return;
    // No analysis can be switched on yet: nothing is requested, nothing answers.
    pending = 0;
}

void Analyzer::analyzeAndShowSpectrum(XafsSpectrum s, SuggestElm se)
{
    currentSpectrum = s;
    analyzeSpectrum(currentSpectrum, se);
    xv_->setTarget(currentSpectrum);
}

void Analyzer::reAnalyzeSpectrum()
{
    analyzeSpectrum(currentSpectrum, sElm);
}

void Analyzer::initAnalyzeSpectrum()
{
}

void Analyzer::setContAccess(bool f)
{
    contAccess = f;
}

void Analyzer::setUseDBLNorm(bool f)
{
    useDBLNorm = f;
    qDebug() << "setting xv_ as is" << f;
    xv_->setUseDBLNorm(f);
    qDebug() << "analyzer set dbl-norm" << f;
}

void Analyzer::setProgress(double perCent)
{
    Progress->setText(QString::asprintf("%5.2f", perCent));
}

void Analyzer::oddSquareUpdated(bool f)
{
    if (f != oddSquare)
        oddSquare = f;
}

void Analyzer::minimizeUi()
{
    // The layout grows it back to its minimum size.
    resize(1, 1);
}

void Analyzer::show()
{
    QFrame::show();
    xv_->show();
}

void Analyzer::showXv()
{
    xv_->show();
}

XafsView* Analyzer::xafsView()
{
    return xv_;
}
