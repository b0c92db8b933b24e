#pragma once
// The block in which the current spectrum leaves the program: ten header lines about the
// measurement, the spectrum text as given, and a "---" line.
#include <QByteArray>
#include <QList>
#include <QString>

class TiffData;

// The stacks give the file names of their first images ("--" for an empty stack).
QByteArray spectrumBlock(const QList<TiffData*>& i1Images, const QList<TiffData*>& i0Images,
                         int curX, int curY, int vHWidth, int vVWidth, int aHWidth,
                         int aVWidth, const QByteArray& data);

// The STARS event text of a block: "SendXafsData " and the block on one line, every line
// end written as "|".
QString spectrumBlockEvent(const QByteArray& block);
