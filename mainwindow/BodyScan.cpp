// Box and scan settings of the main window, read from the form at each call.
#include "Body.h"

#include "ImgDispA.h"
#include "ScanSettings.h"

int Body::vHWidth() const
{
    return settingInt(vHWidth_->text());
}

int Body::vVWidth() const
{
    return settingInt(vVWidth_->text());
}

int Body::aHWidth() const
{
    return settingInt(aHWidth_->text());
}

int Body::aVWidth() const
{
    return settingInt(aVWidth_->text());
}

double Body::suggestedE0() const
{
    return settingDouble(SuggestingEeV->text());
}

double Body::dPreE() const
{
    return settingDouble(DPreE->text());
}

double Body::dPostS() const
{
    return settingDouble(DPostS->text());
}

double Body::thJumpSigma() const
{
    return settingDouble(ThJumpSigma->text());
}

SuggestElm Body::currentSuggestElm() const
{
    return suggestElmOf(UseSuggestElm->isChecked(), SuggestingElm->text(),
                        SuggestingEdge->currentIndex(), suggestedE0(), dPreE(), dPostS(),
                        thJumpSigma());
}

bool Body::fillAnalyzeCond(AnalyzeCond* ac)
{
    const QRectF area(dispA->areaX, dispA->areaY, dispA->areaW, dispA->areaH);
    const QRectF view(dispA->viewX, dispA->viewY, dispA->viewW, dispA->viewH);
    return fillScanCond(ac, i1Images, dispA->areaSelected, area, view, aHWidth(), aVWidth());
}
