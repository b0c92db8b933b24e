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
    // The fractions follow the rows in use when the request was made, not those of now.
    const QList<int> rows = lcfAskedRows.take(serial);
    if (a.isResult()) {
        for (int j = 0; j < rows.size() && j < a.lcfFractions.size(); j++) {
            if (rows.at(j) < 0 || rows.at(j) >= lcfRefs.size())
                continue;
            LCFReference* row = lcfRefs.at(rows.at(j));
            row->setFraction(a.lcfFractions.at(j));
            row->setMut(a.lcfDMut.value(j));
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
