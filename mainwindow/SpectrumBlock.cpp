/*
 * Writes the measurement's header lines through a text stream, appends the spectrum bytes and
 * closes the block with "---". A second function flattens such a block into one event line.
 */
#include "SpectrumBlock.h"

#include <QIODevice>
#include <QTextStream>

#include "TiffData.h"

namespace {
QString firstName(const QList<TiffData*>& stack)
{
    // A null first entry is named like an empty stack.
    if (stack.isEmpty() || !stack.first())
        return QStringLiteral("--");
    return stack.first()->fileName;
}
}

QByteArray spectrumBlock(const QList<TiffData*>& i1Images, const QList<TiffData*>& i0Images,
                         int curX, int curY, int vHWidth, int vVWidth, int aHWidth,
                         int aVWidth, const QByteArray& data)
{
    QByteArray block;
    {
        // The stream buffers its output, so it is flushed and closed before block is appended to
        // directly; otherwise the data could land ahead of the header.
        QTextStream out(&block, QIODevice::WriteOnly);
        out << "# I1      : " << firstName(i1Images) << "\n";
        out << "# I0      : " << firstName(i0Images) << "\n";
        out << "# Point x : " << curX << "\n";
        out << "# Point y : " << curY << "\n";
        out << "# Bin W   : " << vHWidth << "\n";
        out << "# Bin H   : " << vVWidth << "\n";
        out << "# View Bin W      : " << vHWidth << "\n";
        out << "# View Bin H      : " << vVWidth << "\n";
        out << "# Analyze Bin W   : " << aHWidth << "\n";
        out << "# Analyze Bin H   : " << aVWidth << "\n";
        out.flush();
    }
    // The bytes go in unchanged, so data must end with a line break for "---" to stand on its own
    // line.
    block.append(data);
    block.append("---\n");
    return block;
}

QString spectrumBlockEvent(const QByteArray& block)
{
    QString text = QString::fromUtf8(block);
    // "a\nb\n" becomes "a|b|".
    text.replace(QLatin1Char('\n'), QLatin1Char('|'));
    // One multi-argument arg(): a "%1" inside a file name stays as it is.
    return QStringLiteral("%1 %2").arg(QStringLiteral("SendXafsData"), text);
}
