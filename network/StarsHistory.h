#pragma once
// The running record of STARS hosts and ports typed into the panel: "SSVHistory.dat" in the
// working folder, one "A: host" or "P: port" line per finished edit, only ever appended to.
#include <QString>

void appendHistory(const QString& text);
// The last recorded host and port; both left as passed when the file cannot be read.
void readHistory(QString& host, QString& port);
