// Collects the debug lines written while it lives; other messages still reach the handler
// installed before it.
#pragma once

#include <QStringList>
#include <QtGlobal>

// Qt takes a plain function as message handler, so the state is static and shared. Only one object
// may live at a time: a second would store this handler as its own predecessor.
class DebugLines {
public:
    DebugLines()
    {
        all().clear();
        previous() = qInstallMessageHandler(&DebugLines::handler);
    }
    ~DebugLines() { qInstallMessageHandler(previous()); }
    static QStringList& all()
    {
        static QStringList l;
        return l;
    }
    static int count(const QString& part)
    {
        // Counts lines that hold the text, not occurrences: a line holding it twice adds one.
        int n = 0;
        for (const QString& l : all())
            n += l.contains(part) ? 1 : 0;
        return n;
    }

private:
    static QtMessageHandler& previous()
    {
        static QtMessageHandler p = nullptr;
        return p;
    }
    static void handler(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
    {
        if (type == QtDebugMsg)
            all() << msg;
        else if (previous())
            previous()(type, ctx, msg);
    }
};
