// What the analyzer window does with an LCF-family answer: the rows at the cursor, and the
// count of points a scan could not fit.
#include "Analyzer.h"

#include <QDebug>

#include "LCFReference.h"
#include "LcfFit.h"

void Analyzer::applyLcfAnswer(const AnalyzeAnswer& a)
{
    if (!a.showInRows) {
        if (contAccess) {
            scanLcfAnswers++;
            if (!a.isResult())
                scanLcfFailures[a.status]++;
        }
        return;
    }
    if (a.isResult()) {
        int j = 0;
        for (LCFReference* row : std::as_const(lcfRefs)) {
            if (j >= a.lcfFractions.size())
                break;
            if (!row->inUse())
                continue;
            row->setFraction(a.lcfFractions.at(j));
            row->setMut(a.lcfDMut.value(j));
            j++;
        }
    } else {
        // No fit for this spectrum: no row may keep the numbers of the one before.
        for (LCFReference* row : std::as_const(lcfRefs))
            row->clearFit();
        DispZansa->clear();
    }
    if (a.status != cursorLcfStatus || a.statusRow != cursorLcfStatusRow) {
        cursorLcfStatus = a.status;
        cursorLcfStatusRow = a.statusRow;
        qDebug().noquote() << QStringLiteral("LCF: %1").arg(lcfStatusText(a.status, a.statusRow));
    }
}

QString Analyzer::lcfScanSummary() const
{
    int failed = 0;
    QStringList reasons;
    for (auto it = scanLcfFailures.cbegin(); it != scanLcfFailures.cend(); ++it) {
        failed += it.value();
        reasons << QStringLiteral("%1 %2").arg(lcfStatusText(it.key())).arg(it.value());
    }
    QString line = QStringLiteral("LCF scan: %1 of %2 points not fitted").arg(failed).arg(scanLcfAnswers);
    if (!reasons.isEmpty())
        line += QStringLiteral(": ") + reasons.join(QStringLiteral(", "));
    return line;
}
