/*
 * Drives a CTLink over real loopback sockets and watches which peer lines it turns into batch
 * commands, which it ignores and which it refuses. LinkFixture supplies the link and two peers; a
 * test sends bytes through one peer, observes askBatchExecRaw, and reads the busy and idle notices
 * at both. The batch interpreter is not run: the tests call finishBatchExecSlot themselves to play
 * its completions. Since the sockets work through the event loop, the checks wait with
 * QTRY_COMPARE, and a marker command shows that earlier input has been read.
 */
#include "TestCommon.h"

#include "BatchKeywords.h"
#include "CTLink.h"
#include "CfgFile.h"
#include "CmdLine.h"
#include "DebugLines.h"
#include "Globals.h"
#include "LinkPeer.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#endif

using namespace linktest;

namespace {
// The lines of one forwarded command travel as a single string list, the first argument of the
// i-th signal.
QStringList rawLines(const QSignalSpy& spy, int i)
{
    return spy.at(i).first().toStringList();
}

// A link whose one root is a temporary folder that is also the working folder, with two
// peers connected: the sender and a listener.
struct LinkFixture {
    // The destructor body runs before the members go, so the link is gone and the working folder
    // restored by the time the temporary folder is deleted. The old folder is recorded when the
    // fixture is created, before start() changes it.
    QTemporaryDir dir;
    QString root;
    QString oldCwd = QDir::currentPath();
    std::unique_ptr<CTLink> link;
    Peer a, b;

    bool start()
    {
        if (!dir.isValid())
            return false;
        // The canonical form resolves symbolic links in the temporary path, so that the root
        // written into the expected lines is the real folder.
        root = QFileInfo(dir.path()).canonicalFilePath();
        QDir::setCurrent(root);
        // This replaces the whole configuration, so the root key has to be set after it, and both
        // have to be in place before the link is created.
        serverConfig();
        setKey(QStringLiteral("TcpServer_ROOT"), root);
        link = std::make_unique<CTLink>();
        // The first peer is connected before the second starts, so that recordOf(…, 0) stands for
        // peer a and recordOf(…, 1) for peer b.
        if (!a.open(link->server.serverPort()) || !b.open(link->server.serverPort()))
            return false;
        // A peer can be connected at the system level before the server has accepted it; the event
        // loop must run until both records exist.
        return QTest::qWaitFor([this] { return link->sockets.size() == 2; }, 3000);
    }
    ~LinkFixture()
    {
        link.reset();
        QDir::setCurrent(oldCwd);
    }
    // The tables are filled without a fixture, when the temporary folder is not known yet, so they
    // write "<R>" and the tests put the root in here.
    QByteArray withRoot(QByteArray text) const { return text.replace("<R>", root.toUtf8()); }
    QString withRoot(QString text) const { return text.replace(QLatin1String("<R>"), root); }
};

// A harmless accepted command: sent after other input, its signal proves that the input before it
// has been handled.
const QByteArray kMarker = "analyzer_exec_2da marker\n";
const QStringList kMarkerLines = {"analyzer_exec_2da marker", "select_disp_image 3"};
}

class TestCTLink : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        fillBatchKeywordTables();
    }

    // Peer bytes -> what goes to the interpreter, the pending count and the notices.
    void accepted_data()
    {
        // Each inner list of "forwarded" is one signal. An empty "reparsed" skips the check that
        // reads the command line back.
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QList<QStringList>>("forwarded");
        QTest::addColumn<QString>("lastCmd");
        QTest::addColumn<QStringList>("reparsed");   // parameters of the last forwarded command

        const QString load = "load_I1_files";
        // A load is preceded by "select_disp_image 0", whereas an analysis is followed by
        // "select_disp_image 3". The position of the command in the list therefore depends on its
        // kind.
        QTest::newRow("absolute files")
            << QByteArray("load_I1_files NEW <R>/a.tif <R>/b.tif\n")
            << QList<QStringList>{{"select_disp_image 0", "load_I1_files NEW <R>/a.tif <R>/b.tif"}}
            << load << QStringList{"NEW", "<R>/a.tif", "<R>/b.tif"};
        QTest::newRow("relative file")
            << QByteArray("load_I1_files NEW a.tif\n")
            << QList<QStringList>{{"select_disp_image 0", "load_I1_files NEW <R>/a.tif"}} << load
            << QStringList();
        // The path is cleaned before it is forwarded: "." goes, "sub" and ".." cancel out and the
        // double slash shrinks to one, which leaves "b/a.tif" below the root.
        QTest::newRow("cleaned path")
            << QByteArray("load_I1_files add sub/./../b//a.tif\n")
            << QList<QStringList>{{"select_disp_image 0", "load_I1_files add <R>/b/a.tif"}} << load
            << QStringList();
        QTest::newRow("the root itself")
            << QByteArray("load_I1_files NEW <R>\n")
            << QList<QStringList>{{"select_disp_image 0", "load_I1_files NEW <R>"}} << load
            << QStringList();
        QTest::newRow("no file at all")
            << QByteArray("load_I1_files\n")
            << QList<QStringList>{{"select_disp_image 0", "load_I1_files"}} << load << QStringList();
        QTest::newRow("analysis without tag")
            << QByteArray("analyzer_exec_2da\n")
            << QList<QStringList>{{"analyzer_exec_2da", "select_disp_image 3"}}
            << "analyzer_exec_2da" << QStringList();
        // The analysis takes one tag; further parameters are left out of the forwarded line, not
        // refused.
        QTest::newRow("analysis, extra dropped")
            << QByteArray("analyzer_exec_2da run1 extra\n")
            << QList<QStringList>{{"analyzer_exec_2da run1", "select_disp_image 3"}}
            << "analyzer_exec_2da" << QStringList();
        QTest::newRow("tag with plus")
            << QByteArray("analyzer_exec_2da Fe+Ni\n")
            << QList<QStringList>{{"analyzer_exec_2da Fe+Ni", "select_disp_image 3"}}
            << "analyzer_exec_2da" << QStringList();
        QTest::newRow("tag of another script")
            << QByteArray("analyzer_exec_2da \xe8\xa9\xa6\xe6\x96\x99\x31\n")
            << QList<QStringList>{{QString::fromUtf8("analyzer_exec_2da \xe8\xa9\xa6\xe6\x96\x99\x31"),
                                   "select_disp_image 3"}}
            << "analyzer_exec_2da" << QStringList();
        // The parser folds the two blanks into one, and the tag is quoted again on the way out
        // because a blank would otherwise split it.
        QTest::newRow("quoted tag with a blank")
            << QByteArray("analyzer_exec_2da \"Fe  map\"\n")
            << QList<QStringList>{{"analyzer_exec_2da \"Fe map\"", "select_disp_image 3"}}
            << "analyzer_exec_2da" << QStringList{"Fe map"};
        // The word is matched without regard to case but forwarded, and remembered in lastCmd, as
        // the peer spelled it.
        QTest::newRow("word as written")
            << QByteArray("LOAD_I1_FILES NEW <R>/x\n")
            << QList<QStringList>{{"select_disp_image 0", "LOAD_I1_FILES NEW <R>/x"}}
            << "LOAD_I1_FILES" << QStringList();
        QTest::newRow("comment cut")
            << QByteArray("load_I1_files NEW <R>/a.tif # note\n")
            << QList<QStringList>{{"select_disp_image 0", "load_I1_files NEW <R>/a.tif"}} << load
            << QStringList{"NEW", "<R>/a.tif"};
        // Only a hash that begins an item starts a comment, as in the row above; one within a path
        // is an ordinary character.
        QTest::newRow("hash inside a path")
            << QByteArray("load_I1_files NEW <R>/run#3/a.tif\n")
            << QList<QStringList>{{"select_disp_image 0", "load_I1_files NEW <R>/run#3/a.tif"}}
            << load << QStringList{"NEW", "<R>/run#3/a.tif"};
        QTest::newRow("quoted path with blanks")
            << QByteArray("load_I1_files NEW \"<R>/My  Data/a.tif\" b.tif\n")
            << QList<QStringList>{{"select_disp_image 0",
                                   "load_I1_files NEW \"<R>/My Data/a.tif\" <R>/b.tif"}}
            << load << QStringList{"NEW", "<R>/My Data/a.tif", "<R>/b.tif"};
        // The folder is passed on with a slash at its end, and the filter after it stays as
        // written instead of being made into a path.
        QTest::newRow("pattern folder")
            << QByteArray("load_I1_files_of_pattern NEW <R>/run1 *.tif\n")
            << QList<QStringList>{{"select_disp_image 0",
                                   "load_I1_files_of_pattern NEW <R>/run1/ *.tif"}}
            << "load_I1_files_of_pattern" << QStringList{"NEW", "<R>/run1/", "*.tif"};
        QTest::newRow("pattern, relative folder, case of the word")
            << QByteArray("Load_I1_Files_Of_Pattern add run1/ *.tif *.TIF\n")
            << QList<QStringList>{{"select_disp_image 0",
                                   "Load_I1_Files_Of_Pattern add <R>/run1/ *.tif *.TIF"}}
            << "Load_I1_Files_Of_Pattern" << QStringList();
        // The backslash at the line's end is dropped but does not join the lines: "x" arrives as a
        // line of its own and is ignored, which leaves one signal.
        QTest::newRow("continuation backslash removed")
            << QByteArray("load_I1_files NEW <R>/a.tif \\\nx\n")
            << QList<QStringList>{{"select_disp_image 0", "load_I1_files NEW <R>/a.tif"}} << load
            << QStringList{"NEW", "<R>/a.tif"};
        // Only the last backslash is removed, so the path itself ends in one. It is forwarded in
        // quotes, since bare at the end of the line it would be dropped as a continuation when
        // read back.
        QTest::newRow("path ending in a backslash")
            << QByteArray("load_I1_files NEW <R>/a\\ \\\n")
            << QList<QStringList>{{"select_disp_image 0", "load_I1_files NEW \"<R>/a\\\""}} << load
            << QStringList{"NEW", "<R>/a\\"};
        QTest::newRow("CRLF")
            << QByteArray("load_I1_files NEW a.tif\r\n")
            << QList<QStringList>{{"select_disp_image 0", "load_I1_files NEW <R>/a.tif"}} << load
            << QStringList();
        // Both commands are forwarded, in the order sent, and lastCmd names the later one.
        QTest::newRow("two in one write")
            << QByteArray("load_I1_files NEW a.tif\nanalyzer_exec_2da run1\n")
            << QList<QStringList>{{"select_disp_image 0", "load_I1_files NEW <R>/a.tif"},
                                  {"analyzer_exec_2da run1", "select_disp_image 3"}}
            << "analyzer_exec_2da" << QStringList();
    }

    void accepted()
    {
        QFETCH(QByteArray, sent);
        QFETCH(QList<QStringList>, forwarded);
        QFETCH(QString, lastCmd);
        QFETCH(QStringList, reparsed);
        LinkFixture f;
        QVERIFY(f.start());
        QSignalSpy raw(f.link.get(), &CTLink::askBatchExecRaw);
        f.a.send(f.withRoot(sent));
        QTRY_COMPARE(raw.count(), int(forwarded.size()));
        for (int i = 0; i < forwarded.size(); i++) {
            QStringList expected;
            for (const QString& l : forwarded.at(i))
                expected << f.withRoot(l);
            QCOMPARE(rawLines(raw, i), expected);
        }
        if (!reparsed.isEmpty()) {
            // The interpreter reads the forwarded line back as exactly the checked items.
            const QStringList last = rawLines(raw, raw.count() - 1);
            // For a load the command is the second line, after the display line; for an analysis
            // it is the first.
            const QString cmdLine = last.first().startsWith(QLatin1String("select_disp_image"))
                ? last.at(1) : last.first();
            QStringList expected;
            for (const QString& p : reparsed)
                expected << f.withRoot(p);
            QCOMPARE(CmdLine(cmdLine).params, expected);
        }
        QCOMPARE(f.link->lastCmd, lastCmd);
        // Each forwarded command consists of two lines and awaits two completions. With two
        // commands the count is 4: three completions leave 1 and no notice, the fourth brings the
        // idle notice.
        const int n = f.link->pending;
        QCOMPARE(n, 2 * int(forwarded.size()));
        // Every accepted command is announced to both peers, the sender included, so two commands
        // give the notice twice.
        const QByteArray busy = QByteArray("IsBusy 1\n").repeated(int(forwarded.size()));
        QTRY_COMPARE(f.b.got, busy);
        QTRY_COMPARE(f.a.got, busy);
        // Every completion counts; the idle notice follows the last one and only it.
        for (int i = 0; i < n - 1; i++)
            f.link->finishBatchExecSlot(171);
        // Gives a premature idle notice time to arrive; without the wait the comparison could pass
        // merely because nothing had been delivered yet.
        QTest::qWait(20);
        QCOMPARE(f.b.got, busy);
        f.link->finishBatchExecSlot(4);
        // One completion too many: the count stays at 0 and no second idle notice may follow.
        f.link->finishBatchExecSlot(4);
        QCOMPARE(f.link->pending, 0);
        const QByteArray idle = busy + "IsBusy 0 " + lastCmd.toUtf8() + "\n";
        QTRY_COMPARE(f.b.got, idle);
        QTRY_COMPARE(f.a.got, idle);
    }

    // Lines that go nowhere and get no answer; a marker line after them shows that they
    // have been read.
    void ignored_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("quit") << QByteArray("quit\n");
        QTest::newRow("another command") << QByteArray("set_band_w 3\n");
        QTest::newRow("I0 load") << QByteArray("load_I0_files NEW a.tif\n");
        QTest::newRow("control word") << QByteArray(":for i %i% 1 2\n");
        QTest::newRow("end") << QByteArray(":end\n");
        // The naming command is "myName" with a small m, so this spelling is just another unknown
        // line.
        QTest::newRow("MyName") << QByteArray("MyName cam1\n");
        QTest::newRow("no word") << QByteArray("hello there\n");
        QTest::newRow("blank") << QByteArray("   \n\n");
        QTest::newRow("comment") << QByteArray("# load_I1_files NEW a.tif\n");
        // The length is given because the text holds a zero byte, at which the plain constructor
        // would stop; the five bytes include the line feed.
        QTest::newRow("bytes that are no text") << QByteArray("\xff\xfe\x00\x01\n", 5);
    }

    void ignored()
    {
        QFETCH(QByteArray, sent);
        LinkFixture f;
        QVERIFY(f.start());
        QSignalSpy raw(f.link.get(), &CTLink::askBatchExecRaw);
        // Sent in one piece with the marker, so the lines are handled in this order and a single
        // signal means the first part caused none.
        f.a.send(sent + kMarker);
        QTRY_COMPARE(raw.count(), 1);
        QCOMPARE(rawLines(raw, 0), kMarkerLines);
        // The marker alone accounts for these two; the ignored line added nothing.
        QCOMPARE(f.link->pending, 2);
        QTRY_COMPARE(f.b.got, QByteArray("IsBusy 1\n"));
        QCOMPARE(f.a.sock.state(), QAbstractSocket::ConnectedState);
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QString>("reason");
        const QString outside = "outside the data folders";
        const QString dollar = "holds \"$\"";
        const QString tag = "the tag cannot name a file";
        const QString control = "holds a control character";
        QTest::newRow("system file") << QByteArray("load_I1_files NEW /etc/passwd\n") << outside;
        QTest::newRow("climbing out") << QByteArray("load_I1_files NEW <R>/../x\n") << outside;
        QTest::newRow("relative climb") << QByteArray("load_I1_files NEW ../x.tif\n") << outside;
        // "<R>2" begins with the characters of the root but is a different folder, so comparing
        // bare prefixes would not do.
        QTest::newRow("sibling prefix") << QByteArray("load_I1_files NEW <R>2/a.tif\n") << outside;
        // One file outside refuses the whole command; the acceptable first file is not loaded on
        // its own.
        QTest::newRow("second file outside")
            << QByteArray("load_I1_files NEW <R>/a.tif /etc/passwd\n") << outside;
        QTest::newRow("double slash") << QByteArray("LOAD_I1_FILES NEW //etc/passwd\n") << outside;
        QTest::newRow("variable in a path")
            << QByteArray("load_I1_files NEW $DataRoot$/a.tif\n") << dollar;
        // The mode is checked as well as the paths: a "$" in any parameter of these rows leads to
        // refusal.
        QTest::newRow("variable as mode") << QByteArray("load_I1_files $m$ <R>/a.tif\n") << dollar;
        QTest::newRow("pattern folder outside")
            << QByteArray("load_I1_files_of_pattern NEW /etc *\n") << outside;
        QTest::newRow("pattern sibling")
            << QByteArray("load_I1_files_of_pattern NEW <R>2 *\n") << outside;
        QTest::newRow("variable in a filter")
            << QByteArray("load_I1_files_of_pattern NEW <R> $f$\n") << dollar;
        // The pattern command needs a folder, unlike the plain load, which is accepted without any
        // file.
        QTest::newRow("pattern without folder")
            << QByteArray("load_I1_files_of_pattern NEW\n") << "no folder given";
        QTest::newRow("tag climbing") << QByteArray("analyzer_exec_2da ../x\n") << tag;
        QTest::newRow("tag folder") << QByteArray("analyzer_exec_2da a/b\n") << tag;
        QTest::newRow("tag backslash") << QByteArray("analyzer_exec_2da a\\b\n") << tag;
        QTest::newRow("tag drive") << QByteArray("analyzer_exec_2da c:x\n") << tag;
        // A tag made of dots alone is refused even though it holds no separator.
        QTest::newRow("tag dots") << QByteArray("analyzer_exec_2da ...\n") << tag;
        QTest::newRow("tag star") << QByteArray("analyzer_exec_2da a*\n") << tag;
        QTest::newRow("tag question") << QByteArray("analyzer_exec_2da a?\n") << tag;
        QTest::newRow("tag quote") << QByteArray("analyzer_exec_2da a\"b\n") << tag;
        QTest::newRow("tag angle") << QByteArray("analyzer_exec_2da \"a<b>\"\n") << tag;
        QTest::newRow("tag bar") << QByteArray("analyzer_exec_2da a|b\n") << tag;
        // A hexadecimal escape runs on as long as hexadecimal digits follow; the "z" ends it after
        // 01, and after 7f in the next row.
        QTest::newRow("tag control") << QByteArray("analyzer_exec_2da a\x01z\n") << control;
        QTest::newRow("tag delete") << QByteArray("analyzer_exec_2da a\x7fz\n") << control;
        // The zero byte is appended as a character because a string literal would end there.
        // Control characters are reported ahead of the location: the path also climbs out, yet the
        // reason expected is the control character.
        QTest::newRow("NUL after a climb")
            << QByteArray("load_I1_files NEW <R>/..") + '\0' + "\n" << control;
        QTest::newRow("pattern folder NUL after a climb")
            << QByteArray("load_I1_files_of_pattern NEW <R>/..") + '\0' + " *\n" << control;
        QTest::newRow("NUL in a filter")
            << QByteArray("load_I1_files_of_pattern NEW <R> *") + '\0' + "\n" << control;
        QTest::newRow("escape in the mode") << QByteArray("load_I1_files N\x1b[2JEW a.tif\n")
                                            << control;
        // The two bytes are the UTF-8 form of U+0085, so the check has to look at decoded
        // characters and not at single bytes.
        QTest::newRow("C1 control in a path")
            << QByteArray("load_I1_files NEW <R>/a\xc2\x85.tif\n") << control;
        QTest::newRow("tag NUL") << QByteArray("analyzer_exec_2da run") + '\0' + "\n" << control;
        QTest::newRow("tag variable") << QByteArray("analyzer_exec_2da $DataRoot$\n") << dollar;
        // Once the continuation backslash is gone the tag still ends in a backslash, and is
        // refused for that.
        QTest::newRow("tag after continuation")
            << QByteArray("analyzer_exec_2da a\\ \\\n") << tag;
        // The path left after the continuation is cut ends in a backslash and so needs quotes, but
        // it already contains one. No form of it would be read back unchanged, hence the refusal.
        QTest::newRow("quote in a path that must be quoted")
            << QByteArray("load_I1_files NEW <R>/a\"b\\ \\\n") << "cannot be passed on";
    }

    void refused()
    {
        QFETCH(QByteArray, sent);
        QFETCH(QString, reason);
        LinkFixture f;
        QVERIFY(f.start());
        // A value that no command sets, so that any write to lastCmd by the refused line would
        // show.
        f.link->lastCmd = QStringLiteral("before");
        QSignalSpy raw(f.link.get(), &CTLink::askBatchExecRaw);
        DebugLines debug;
        f.a.send(f.withRoot(sent));
        // The refusal writes exactly one debug line, and waiting for it shows that the line has
        // been handled before the state is checked.
        QTRY_COMPARE(DebugLines::count(QStringLiteral("CTLink : refused")), 1);
        QCOMPARE(DebugLines::count(reason), 1);
        QCOMPARE(raw.count(), 0);
        QCOMPARE(f.link->lastCmd, QStringLiteral("before"));
        QCOMPARE(f.link->pending, 0);
        // No notice was sent for it: the first the peers hear is the marker's.
        f.a.send(kMarker);
        QTRY_COMPARE(raw.count(), 1);
        QCOMPARE(rawLines(raw, 0), kMarkerLines);
        QTRY_COMPARE(f.b.got, QByteArray("IsBusy 1\n"));
        QCOMPARE(f.a.got, QByteArray("IsBusy 1\n"));
    }

    // Roots come from every "TcpServer_ROOT" definition, else from DataRoot.
    void roots_data()
    {
        QTest::addColumn<QStringList>("rootKeys");
        QTest::addColumn<QString>("dataRoot");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("passes");
        QTest::newRow("data root") << QStringList() << "/data" << "/data/a.tif" << true;
        // "/data2" shares its first characters with the root "/data" but lies beside it.
        QTest::newRow("outside the data root") << QStringList() << "/data" << "/data2/a.tif" << false;
        // On a system without drive letters "C:/Data" has no leading slash and is relative to the
        // working folder. A bare "a.tif" lies beside it, while "C:/Data/a.tif" in the next row
        // lies inside.
        QTest::newRow("default data root is relative here")
            << QStringList() << "C:/Data" << "a.tif" << false;
        QTest::newRow("inside the relative default")
            << QStringList() << "C:/Data" << "C:/Data/a.tif" << true;
        QTest::newRow("keys replace the data root")
            << QStringList{"/scans"} << "/data" << "/data/a.tif" << false;
        QTest::newRow("first of two keys")
            << QStringList{"/scans", "/more/"} << "/data" << "/scans/x/a.tif" << true;
        QTest::newRow("second of two keys")
            << QStringList{"/scans", "/more/"} << "/data" << "/more/a.tif" << true;
        // The path is quoted so that the parser keeps it in one piece; the root's definition also
        // carries a quoted form.
        QTest::newRow("root with a blank")
            << QStringList{"/my data"} << "/data" << "\"/my data/a.tif\"" << true;
        QTest::newRow("root of everything") << QStringList{"/"} << "/data" << "/etc/passwd" << true;
        // The root is cleaned like the paths are: "/scans/../beam" becomes "/beam".
        QTest::newRow("uncleaned root")
            << QStringList{"/scans/../beam"} << "/data" << "/beam/a.tif" << true;
        // Folder names are compared without regard to case on Windows only, so the expected result
        // depends on the platform.
        QTest::newRow("case matters") << QStringList{"/Scans"} << "/data" << "/scans/a.tif"
#ifdef Q_OS_WIN
                                      << true;
#else
                                      << false;
#endif
    }

    void roots()
    {
        QFETCH(QStringList, rootKeys);
        QFETCH(QString, dataRoot);
        QFETCH(QString, path);
        QFETCH(bool, passes);
        static_cast<Cfg&>(globalCfg) = Cfg();
        // No peers take part here: the test calls checkedLine directly on the parsed command.
        setKey(QStringLiteral("USE_SERVER"), QStringLiteral("0"));
        for (const QString& r : rootKeys)
            globalCfg.define(QStringLiteral("TcpServer_ROOT"), r, QLatin1Char('"') + r + '"');
        // DataRoot is global. It is put back directly after the link is built, with no check in
        // between that could return early, so other tests never see the changed value. The link
        // must therefore have taken its roots during construction.
        const QString oldRoot = DataRoot;
        DataRoot = dataRoot;
        CTLink link;
        DataRoot = oldRoot;
        QString line, reason;
        const bool ok = link.checkedLine(CmdLine(QStringLiteral("load_I1_files NEW ") + path),
                                         line, reason);
        QCOMPARE(ok, passes);
        // A reason is given exactly when the line is refused.
        QCOMPARE(reason.isEmpty(), passes);
    }

    // Parameters as the parser hands them over, with characters that no peer line can
    // carry unquoted: a control character anywhere refuses the command, whatever else
    // the parameter would pass.
    void controlCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");   // the parameter in the reason; empty: passes
        // Joined to the texts as a character, since a string literal would end at the zero.
        const QChar nul(0);
        QTest::newRow("NUL after a climb")
            << QStringLiteral("load_I1_files NEW <R>/..") + nul << "<R>/..<U+0000>";
        QTest::newRow("pattern folder NUL after a climb")
            << QStringLiteral("load_I1_files_of_pattern NEW <R>/..") + nul + " *"
            << "<R>/..<U+0000>";
        QTest::newRow("NUL inside a name")
            << QStringLiteral("load_I1_files NEW <R>/a") + nul + "b.tif" << "<R>/a<U+0000>b.tif";
        // The quotes matter: unquoted, the tab would separate two items and never reach the check.
        QTest::newRow("tab in a quoted path")
            << "load_I1_files NEW \"<R>/a\tb.tif\"" << "<R>/a<U+0009>b.tif";
        QTest::newRow("tab in a quoted tag") << "analyzer_exec_2da \"a\tb\"" << "a<U+0009>b";
        QTest::newRow("line feed in a quoted filter")
            << "load_I1_files_of_pattern NEW <R> \"*\n.tif\"" << "*<U+000A>.tif";
        QTest::newRow("carriage return in the mode")
            << "load_I1_files \"NEW\r\" a.tif" << "NEW<U+000D>";
        QTest::newRow("delete") << "load_I1_files NEW a\u007f.tif" << "a<U+007F>.tif";
        QTest::newRow("C1 next line") << "load_I1_files NEW a\u0085.tif" << "a<U+0085>.tif";
        QTest::newRow("last C1") << "analyzer_exec_2da a\u009f" << "a<U+009F>";
        // The extra parameter would not be forwarded, but it is checked all the same.
        QTest::newRow("in a dropped extra of the analysis")
            << QStringLiteral("analyzer_exec_2da run1 x") + nul << "x<U+0000>";
        // Not control characters: accepted as before.
        QTest::newRow("accented name") << "load_I1_files NEW <R>/caf\u00e9.tif" << "";
        QTest::newRow("no-break space") << "load_I1_files NEW \"<R>/a\u00a0b.tif\"" << "";
        // U+200E is invisible, yet Unicode classes it as a format character and not as a control
        // character.
        QTest::newRow("format character") << "analyzer_exec_2da a\u200eb" << "";
        // The parser cuts the comment off, so the zero after the hash is never part of a
        // parameter.
        QTest::newRow("NUL after a comment") << QStringLiteral("analyzer_exec_2da run1 #") + nul
                                             << "";
    }

    void controlCharacters()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        LinkFixture f;
        QVERIFY(f.start());
        QString line, reason;
        const bool ok = f.link->checkedLine(CmdLine(f.withRoot(text)), line, reason);
        QCOMPARE(ok, shown.isEmpty());
        // The message shows the offending character by its code, as in "a<U+0009>b", so the raw
        // character does not get into the log.
        if (!ok)
            QCOMPARE(reason, "a parameter holds a control character: " + f.withRoot(shown));
    }

    // One peer's flood of ignored lines, all of it in the server's hands before any of it
    // is read, does not hold up another peer: its load is forwarded, after its busy
    // notice, while the flood still has lines waiting, and before the flood's last line.
    void floodDoesNotHoldUpOtherPeers()
    {
        LinkFixture f;
        QVERIFY(f.start());
        QSignalSpy raw(f.link.get(), &CTLink::askBatchExecRaw);
        TcpSocket* flooding = recordOf(*f.link, 0);
        // Room in the system's buffers for the whole flood (the system may allow less).
        f.a.sock.setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, 1 << 20);
        // The flood is 100000 lines of 2 bytes plus a last line of 27, so 200027 bytes against the
        // 1048576 asked for at each end.
        flooding->socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 1 << 20);
        QByteArray flood = QByteArray("x\n").repeated(100000);
        flood += "analyzer_exec_2da floodEnd\n";
        bool floodWaiting = false;
        // The signal is delivered directly, so this runs in the middle of forwarding the load and
        // catches whether the flooding peer still had a turn queued at that moment. After the wait
        // below it would be too late to tell.
        connect(f.link.get(), &CTLink::askBatchExecRaw, f.link.get(), [&](const QStringList& c) {
            if (c.size() == 2 && c.at(1).startsWith(QLatin1String("load_I1_files")))
                floodWaiting = flooding->turnQueued;
        });
        DebugLines debug;
        f.a.sock.write(flood);
        for (int i = 0; i < 100 && f.a.sock.bytesToWrite() > 0; i++)
            f.a.sock.waitForBytesWritten(20);   // the server reads nothing meanwhile
        // Runs the event loop just until the first ignored line is logged: the flood is then being
        // read, and only now does the other peer send.
        while (DebugLines::count(QStringLiteral("\"x\" QList()")) == 0)
            QCoreApplication::processEvents();
        f.b.send("load_I1_files NEW a.tif\n");
        QTRY_COMPARE_WITH_TIMEOUT(raw.count(), 2, 120000);
        // The load must come first although the flood, with its final analysis, was sent earlier.
        QCOMPARE(rawLines(raw, 0),
                 QStringList({"select_disp_image 0", f.withRoot(QStringLiteral("load_I1_files NEW <R>/a.tif"))}));
        QCOMPARE(rawLines(raw, 1), QStringList({"analyzer_exec_2da floodEnd", "select_disp_image 3"}));
        QVERIFY(floodWaiting);
        // One debug line per ignored line: taking turns must not lose any of the flood.
        QCOMPARE(DebugLines::count(QStringLiteral("\"x\" QList()")), 100000);
        QTRY_COMPARE(f.b.got, QByteArray("IsBusy 1\nIsBusy 1\n"));
        QCOMPARE(f.link->lastCmd, QStringLiteral("analyzer_exec_2da"));
    }

    void pendingIsCapped()
    {
        LinkFixture f;
        QVERIFY(f.start());
        QSignalSpy raw(f.link.get(), &CTLink::askBatchExecRaw);
        DebugLines debug;
        // A command needs room for both of its completions. With one place left it is refused and
        // the count stays; with two left, "two" fills the count to the limit and "three" is
        // refused.
        f.link->pending = CTLink::kMaxPending - 1;
        f.a.send("analyzer_exec_2da one\n");
        QTRY_COMPARE(DebugLines::count(QStringLiteral("completions already awaited")), 1);
        QCOMPARE(raw.count(), 0);
        QCOMPARE(f.link->pending, CTLink::kMaxPending - 1);
        f.link->pending = CTLink::kMaxPending - 2;
        f.a.send("analyzer_exec_2da two\nanalyzer_exec_2da three\n");
        // The capture keeps counting, so 2 here means one new refusal after the earlier one.
        QTRY_COMPARE(DebugLines::count(QStringLiteral("completions already awaited")), 2);
        QCOMPARE(raw.count(), 1);
        QCOMPARE(rawLines(raw, 0).first(), QStringLiteral("analyzer_exec_2da two"));
        QCOMPARE(f.link->pending, CTLink::kMaxPending);
        QCOMPARE(f.link->lastCmd, QStringLiteral("analyzer_exec_2da"));
        QTRY_COMPARE(f.b.got, QByteArray("IsBusy 1\n"));
    }

    void completionsFromElsewhereCount()
    {
        LinkFixture f;
        QVERIFY(f.start());
        f.link->finishBatchExecSlot(171);   // nothing pending: stays idle, says nothing
        QCOMPARE(f.link->pending, 0);
        f.a.send("load_I1_files NEW a.tif\n");
        QTRY_COMPARE(f.link->pending, 2);
        // The link cannot tell whose completion it gets; any of them lowers the count while
        // something is pending.
        f.link->finishBatchExecSlot(118);   // a scan started from the window
        QCOMPARE(f.link->pending, 1);
        // Time for a wrong early notice to show up: one completion is still awaited.
        QTest::qWait(20);
        QCOMPARE(f.b.got, QByteArray("IsBusy 1\n"));
        f.link->finishBatchExecSlot(4);
        QCOMPARE(f.link->pending, 0);
        // Surplus completions neither push the count below 0 nor repeat the notice, as the final
        // texts show.
        f.link->finishBatchExecSlot(4);
        QCOMPARE(f.link->pending, 0);
        QTRY_COMPARE(f.b.got, QByteArray("IsBusy 1\nIsBusy 0 load_I1_files\n"));
        QTest::qWait(20);
        QCOMPARE(f.a.got, QByteArray("IsBusy 1\nIsBusy 0 load_I1_files\n"));
    }

    void stateOutlivesThePeer()
    {
        LinkFixture f;
        QVERIFY(f.start());
        QSignalSpy gone(f.link.get(), &TcpServer::disconnectedASocket);
        f.a.send("analyzer_exec_2da run1\n");
        // The command has to be taken in before the peer leaves, otherwise the disconnection could
        // overtake it.
        QTRY_COMPARE(f.link->pending, 2);
        f.a.sock.disconnectFromHost();
        QTRY_COMPARE(gone.count(), 1);
        // The awaited completions belong to the link and not to the peer that sent the command, so
        // the remaining peer still learns that the work is done and which command it was.
        f.link->finishBatchExecSlot(102);
        f.link->finishBatchExecSlot(38);
        QTRY_COMPARE(f.b.got, QByteArray("IsBusy 1\nIsBusy 0 analyzer_exec_2da\n"));
    }

    // A one-shot peer (a shell pipe) ends its sending right after the line; the socket
    // then closes, but the busy notice has gone out first.
    void peerThatEndsItsSending()
    {
#ifdef Q_OS_UNIX
        LinkFixture f;
        QVERIFY(f.start());
        QSignalSpy gone(f.link.get(), &TcpServer::disconnectedASocket);
        f.a.send("analyzer_exec_2da run1\n");
        // waitForBytesWritten also returns false when nothing is left to write, so an empty write
        // buffer counts as success. The line must have left before the sending side is closed.
        QVERIFY(f.a.sock.waitForBytesWritten(1000) || f.a.sock.bytesToWrite() == 0);
        // Closes only the sending direction; the peer can still receive, which is why its busy
        // notice can be checked below.
        QCOMPARE(::shutdown(int(f.a.sock.socketDescriptor()), SHUT_WR), 0);
        QTRY_COMPARE(gone.count(), 1);
        // The command stays pending although its sender is gone.
        QCOMPARE(f.link->pending, 2);
        QTRY_COMPARE(f.a.got, QByteArray("IsBusy 1\n"));
        QTRY_COMPARE(f.b.got, QByteArray("IsBusy 1\n"));
#else
        QSKIP("needs a half-closed socket");
#endif
    }

    // A peer that resets its connection is found out only when the link writes to it: the
    // write fails and the socket closes at once. The other peers are still told, and the
    // record goes when the event loop runs, not under the writer's feet.
    void resetPeerFoundOutByAWrite()
    {
#ifdef Q_OS_UNIX
        LinkFixture f;
        QVERIFY(f.start());
        // It stands after the resetting peer in the server's list, so the notice must get past the
        // failed write to reach it.
        Peer c;  // a second listener, after the one that resets
        QVERIFY(c.open(f.link->server.serverPort()));
        QTRY_COMPARE(f.link->sockets.size(), 3);
        f.a.send(kMarker);
        QTRY_COMPARE(f.a.got, QByteArray("IsBusy 1\n"));
        QTRY_COMPARE(f.b.got, QByteArray("IsBusy 1\n"));
        QTRY_COMPARE(c.got, QByteArray("IsBusy 1\n"));
        // Lingering switched on with a time of zero makes the close send a reset instead of the
        // normal end of the connection.
        const linger reset{1, 0};
        QCOMPARE(::setsockopt(int(f.a.sock.socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset,
                              sizeof reset),
                 0);
        f.a.sock.abort();
        // Sleeping blocks this thread without running the event loop, so the server has no chance
        // to notice the reset before it writes.
        QThread::msleep(50);  // the reset arrives; no event runs before the writes
        f.link->finishBatchExecSlot(4);
        // The marker awaits two completions, so it is this second call that writes the idle notice
        // to the three peers, the reset one among them.
        f.link->finishBatchExecSlot(4);
        QTRY_COMPARE(f.b.got, QByteArray("IsBusy 1\nIsBusy 0 analyzer_exec_2da\n"));
        QTRY_COMPARE(c.got, QByteArray("IsBusy 1\nIsBusy 0 analyzer_exec_2da\n"));
        // The record is removed through the event loop, hence the wait; the next lines show that
        // the link still serves the others.
        QTRY_COMPARE(f.link->sockets.size(), 2);
        f.b.send(kMarker);
        QTRY_COMPARE(f.b.got, QByteArray("IsBusy 1\nIsBusy 0 analyzer_exec_2da\nIsBusy 1\n"));
#else
        QSKIP("needs a socket option to reset a connection");
#endif
    }

    void peerNames()
    {
        LinkFixture f;
        QVERIFY(f.start());
        QSignalSpy raw(f.link.get(), &CTLink::askBatchExecRaw);
        TcpSocket* rec = recordOf(*f.link, 0);
        // The marker in the same write tells when the name has been taken; setting a name itself
        // brings no answer or signal.
        f.a.send("myName cam1\n" + kMarker);
        QTRY_COMPARE(raw.count(), 1);
        QCOMPARE(rec->name, QStringLiteral("cam1"));
        // "MyName" does not change the name, and the quoted one arrives with its two blanks folded
        // into one.
        f.a.send("MyName other\nmyName \"cam  1\"\n" + kMarker);
        QTRY_COMPARE(raw.count(), 2);
        QCOMPARE(rec->name, QStringLiteral("cam 1"));
        // Without a parameter the command clears the name.
        f.a.send("myName\n" + kMarker);
        QTRY_COMPARE(raw.count(), 3);
        QCOMPARE(rec->name, QString());
        // The name belongs to the connection: the second peer's record is untouched.
        QCOMPARE(recordOf(*f.link, 1)->name, QString());
    }

    void framingOfCommands()
    {
        LinkFixture f;
        QVERIFY(f.start());
        QSignalSpy raw(f.link.get(), &CTLink::askBatchExecRaw);
        QSignalSpy gone(f.link.get(), &TcpServer::disconnectedASocket);
        TcpSocket* rec = recordOf(*f.link, 0);
        // Three segments: each waits in the buffer until the line feed comes.
        f.a.send("load_I1_");
        // Waiting for the buffer before the next piece is sent makes the server see separate
        // segments; sent at once they might arrive as one.
        QTRY_COMPARE(rec->buffer, QByteArray("load_I1_"));
        f.a.send("files NEW a");
        QTRY_COMPARE(rec->buffer, QByteArray("load_I1_files NEW a"));
        QCOMPARE(raw.count(), 0);
        f.a.send(".tif\n");
        QTRY_COMPARE(raw.count(), 1);
        QCOMPARE(rawLines(raw, 0).at(1), f.withRoot(QStringLiteral("load_I1_files NEW <R>/a.tif")));
        // A line too long is dropped whole; the next one runs.
        f.a.send("analyzer_exec_2da " + QByteArray(70000, 'x') + "\nanalyzer_exec_2da y\n");
        // One signal more, not two: the overlong line gave none, and reading resumed right after
        // its line feed.
        QTRY_COMPARE(raw.count(), 2);
        QCOMPARE(rawLines(raw, 1).first(), QStringLiteral("analyzer_exec_2da y"));
        // A command without its line feed never runs, also not at the disconnection.
        f.a.send("analyzer_exec_2da z");
        // Shows that the unfinished command has reached the server before the peer disconnects, so
        // its absence later is not a matter of timing.
        QTRY_COMPARE(rec->buffer, QByteArray("analyzer_exec_2da z"));
        f.a.sock.disconnectFromHost();
        QTRY_COMPARE(gone.count(), 1);
        QTest::qWait(20);
        QCOMPARE(raw.count(), 2);
        // Two commands ran with two completions each; the unfinished third added nothing, and the
        // disconnection took nothing away.
        QCOMPARE(f.link->pending, 4);
        QTRY_COMPARE(f.b.got, QByteArray("IsBusy 1\nIsBusy 1\n"));
    }
};

LUMORA_TEST_MAIN(TestCTLink)
#include "tst_CTLink.moc"
