/*
 * Builds the main window, Body, inside the test process and checks its start state, its helper
 * windows, its settings and its worker threads up to destruction. Tests make their own Body and
 * read its members directly. Body takes its settings from process-wide globals while it is being
 * constructed, so init() resets them and a test that needs other values sets them before it
 * creates the Body. The load tests write small TIFF files, emit the load signals and then run the
 * event loop, because images come back from the loader threads only while events are processed.
 */
#include "TestCommon.h"

#include "BodyTestSupport.h"

#include "Analyzer.h"
#include "Analyzer2.h"
#include "BatchCtrl.h"
#include "BatchDispatcher.h"
#include "Body.h"
#include "CalibCtrl.h"
#include "CfgFile.h"
#include "ColorTables.h"
#include "EOFSetup.h"
#include "Globals.h"
#include "ImgDispA.h"
#include "LoadTiff.h"
#include "SaveDataCfg.h"
#include "SaveTiff.h"
#include "_FileDialog.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <vector>

namespace {
using bodytest::MessageLog;
using bodytest::setKey;

// Puts the globals back to their defaults. The cast to Cfg& assigns a default-constructed Cfg to
// the Cfg part of the existing object, so references to globalCfg held elsewhere stay valid.
void resetConfig()
{
    static_cast<Cfg&>(globalCfg) = Cfg();
    showAnalyzer2Button = false;
    globalErrPoints = ErrPoints();
}

// n small 16-bit TIFF files in dir, each w x h.
QStringList writeTiffs(const QString& dir, int n, int w = 64, int h = 48)
{
    // A file is listed only if its write succeeded, so a short list tells the caller that writing
    // failed.
    QStringList files;
    // One buffer is refilled for each file. The factors are widened to size_t before they are
    // multiplied, so a large size cannot overflow int.
    std::vector<quint16> pix(size_t(w) * size_t(h));
    SaveTiff writer;
    for (int i = 0; i < n; i++) {
        // Pixel values differ between files and along a row: file i = 2 at k = 8 holds 100 + 2 + 8
        // % 7 = 103.
        for (size_t k = 0; k < pix.size(); k++)
            pix[k] = quint16(100 + i + k % 7);
        // The number is padded to three digits, so file 7 is img007.tif and the names sort in load
        // order up to 999.
        const QString f = QStringLiteral("%1/img%2.tif").arg(dir).arg(i, 3, 10, QLatin1Char('0'));
        if (writer.writeTiff16(f, w, h, pix.data(), qint64(pix.size())))
            files << f;
    }
    return files;
}
}

// QTest runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the slot named before the suffix, which then runs once per row.
class TestBody : public QObject {
    Q_OBJECT
private slots:
    // QTest calls this before each row of a data-driven test too, so a key set by one row does not
    // reach the next.
    void init() { resetConfig(); }
    void cleanupTestCase() { resetConfig(); }

    void constructionMakesNoConnectWarning()
    {
        // The log has to exist before the Body so that it catches the messages of construction.
        // The inner scope destroys the Body before the lines are examined, so messages from its
        // destructor are covered as well.
        MessageLog log;
        {
            Body body;
        }
        for (const QString& l : log.lines) {
            // Qt reports a string-based connect that finds no such signal or slot only as a
            // runtime warning, so the log is the place where a mistyped one shows up.
            QVERIFY2(!l.contains(QLatin1String("QObject::connect")), qPrintable(l));
            QVERIFY2(!l.contains(QLatin1String("connectSlotsByName")), qPrintable(l));
        }
        // One line with the STARS settings: name, key file, host, port.
        QVERIFY(log.contains(QStringLiteral("\"Lumora\" \"Lumora.key\" \"localhost\" \"6057\"")));
        QVERIFY(log.contains(QStringLiteral("body use dbl-norm true")));
    }

    // Qt's connectSlotsByName() hooks up slots named on_<object>_<signal> by itself. A slot with
    // such a name that is also connected in code would run twice per signal, so Body may not
    // declare one.
    void noSlotIsConnectedByName()
    {
        // Counting starts at methodOffset(), which skips the methods inherited from the Qt base
        // classes and looks at Body's own.
        const QMetaObject& mo = Body::staticMetaObject;
        for (int i = mo.methodOffset(); i < mo.methodCount(); i++)
            QVERIFY2(!mo.method(i).name().startsWith("on_"), mo.method(i).methodSignature());
    }

    void stateAfterConstruction()
    {
        Body body;
        // Before there are images the size is -1, not 0, while the offsets and the cursor position
        // start at 0.
        QCOMPARE(body.imgW, -1);
        QCOMPARE(body.imgH, -1);
        QCOMPARE(body.imgX0, 0);
        QCOMPARE(body.mapY0, 0);
        QCOMPARE(body.curX, 0);
        QVERIFY(body.i1Images.isEmpty());
        QVERIFY(!body.dark);
        QVERIFY(!body.analysing2D);
        QVERIFY(!body.calibrating);
        QVERIFY(!body.bgValid);
        QVERIFY(!body.i1DarkAreaOn);
        QVERIFY(!body.inShowXafsSpectrum);
        QVERIFY(!body.statsRangeOn);
        QCOMPARE(body.statsRangeMin, 0.0);
        QCOMPARE(body.statsRangeMax, 1.0);
        QVERIFY(body.oddSquare);
        QVERIFY(body.useDBLNorm);
        // The analyzer holds its own copies of these two settings. They have to agree with Body's
        // from the start, not just after the first change of a box.
        QVERIFY(body.analyzer->oddSquare);
        QVERIFY(body.analyzer->useDBLNorm);
        QCOMPARE(body.eShiftMap.name, QString("a2d esm"));
        QCOMPARE(body.eShiftMap.no, 0);
        // mainColorBar is a global pointer to a widget of this form, so it is valid only as long
        // as this Body lives; destroyStopsThreadsAndWindows() checks that it is cleared.
        QCOMPARE(mainColorBar, body.CBar);
        QCOMPARE(body.HCross->vertical, 0);
        QCOMPARE(body.VCross->vertical, 1);

        // What the display shows.
        QVERIFY(body.ShowData->isChecked());
        // QButtonGroup::id() gives -1 for a button outside the group, so these lines check
        // membership as well as the numbers.
        QCOMPARE(body.displayGroup.id(body.ShowData), 0);
        QCOMPARE(body.displayGroup.id(body.ShowI0), 1);
        QCOMPARE(body.displayGroup.id(body.ShowShiftMap), 2);
        QCOMPARE(body.displayGroup.id(body.ShowResAnalysis), 3);
        QVERIFY(!body.dispA->showOverLayer);
        QVERIFY(body.dispA->resetMax);
        body.resetMax_->setChecked(false);
        QVERIFY(!body.dispA->resetMax);

        // Windows: the analyzer is hidden, its spectrum view open.
        QVERIFY(!body.analyzer->isVisible());
        QVERIFY(body.analyzer->xafsView()->isVisible());
        QCOMPARE(body.analyzer->xafsView()->windowTitle(), QString("Analyzing Spectrum"));
        QCOMPARE(body.xafsView->windowTitle(), QString("Spectrum at the position"));
        QCOMPARE(body.ownedWindows, QList<QWidget*>({body.xafsView}));
        QVERIFY(body.bgView.autoXRange);
        QVERIFY(!body.bgView.Normalized->isChecked());
        // These windows have no parent, so Qt does not delete them along with Body. Those listed
        // by address are members and go with the object; those held by pointer need an explicit
        // delete, which destroyStopsThreadsAndWindows() checks for several of them.
        for (QWidget* w : QList<QWidget*>{body.xafsView, body.calibCtrl, body.analyzer,
                                          body.analyzer2, body.saveDataCfg, body.batchCtrl,
                                          &body.imgProc, &body.stats, &body.stars,
                                          &body.bgView, &body.bgFileSelect, &body.darkDialog})
            QVERIFY2(!w->parent() && w->isWindow(), w->metaObject()->className());
        QVERIFY(!body.stars.isVisible());
        QCOMPARE(body.TotalI0ofI1XAFS->Select->maximumWidth(), 50);
        QCOMPARE(body.TotalI0ofI0XAFS->Clear->maximumWidth(), 50);
        QCOMPARE(body.darkDialog.fileMode(), QFileDialog::ExistingFiles);
    }

    void saveDialogs()
    {
        Body body;
        // AnyFile accepts a name that does not exist yet, which a save dialog needs. The dialogs
        // have no parent, so their lifetime is not covered by Qt's object tree.
        for (_FileDialog* d : {body.saveImageDialog, body.saveDataDialog, body.saveEachDialog}) {
            QVERIFY(d && !d->parent());
            QCOMPARE(d->fileMode(), QFileDialog::AnyFile);
            QCOMPARE(d->acceptMode(), QFileDialog::AcceptSave);
        }
        QCOMPARE(body.saveImageDialog->nameFilters(),
                 QStringList({"Image File (*.png *.jpg)", "Any Files (* *.*)"}));
        QCOMPARE(body.saveEachDialog->nameFilters(),
                 QStringList({"XAFS Spectra (*.dat)", "Any Files (* *.*)"}));
        // The data dialog keeps the default filters of _FileDialog. They are compared with those
        // of a fresh dialog, so a change of the defaults does not break this test.
        _FileDialog plain;
        QCOMPARE(body.saveDataDialog->nameFilters(), plain.nameFilters());
    }

    void threadsAndWorkers()
    {
        Body body;
        for (QThread* t : {body.i1LoaderThread, body.i0LoaderThread, body.batchThread}) {
            QVERIFY(t && !t->parent());
            QVERIFY(t->isRunning());
        }
        // An object's queued slots run in the thread it belongs to. A worker still belonging to
        // the main thread would do its loading there and block the window.
        QCOMPARE(body.i1Loader->thread(), body.i1LoaderThread);
        QCOMPARE(body.i0Loader->thread(), body.i0LoaderThread);
        QCOMPARE(body.batchDispatcher->thread(), body.batchThread);
        // I1 and I0 images load in separate threads, so a long load of one kind does not hold up
        // the other.
        QVERIFY(body.i1LoaderThread != body.i0LoaderThread);
        QCOMPARE(body.batchCtrl->dispatcher, static_cast<QObject*>(body.batchDispatcher));
    }

    void starsSettings_data()
    {
        QTest::addColumn<QStringList>("cfg");  // key, value, key, value ...
        QTest::addColumn<QStringList>("fields");  // host, name, key file, port
        QTest::addColumn<bool>("useStars");
        const QStringList defaults = {"localhost", "Lumora", "Lumora.key", "6057"};
        QTest::newRow("none") << QStringList() << defaults << true;
        // Mixed upper and lower case in the keys shows that they are looked up without regard to
        // case, while the values keep theirs.
        QTest::newRow("all, any case")
            << QStringList({"stars_ip", "10.0.0.5", "Name_On_Stars", "Lx", "KEY_ON_STARS",
                            "x.key", "stars_port", "7000"})
            << QStringList({"10.0.0.5", "Lx", "x.key", "7000"}) << true;
        // Without the key STARS is used. With it, only a value that reads as the integer 1 keeps
        // it on: "01" does, while "0", "2" and "abc" switch it off.
        QTest::newRow("USE_STARS 0") << QStringList({"USE_STARS", "0"}) << defaults << false;
        QTest::newRow("USE_STARS abc") << QStringList({"USE_STARS", "abc"}) << defaults << false;
        QTest::newRow("USE_STARS 01") << QStringList({"USE_STARS", "01"}) << defaults << true;
        QTest::newRow("use_stars 0") << QStringList({"use_stars", "0"}) << defaults << false;
        QTest::newRow("USE_STARS 2") << QStringList({"USE_STARS", "2"}) << defaults << false;
    }
    void starsSettings()
    {
        QFETCH(QStringList, cfg);
        QFETCH(QStringList, fields);
        QFETCH(bool, useStars);
        // The list is read in pairs. The bound i + 1 < size() makes an empty list set nothing and
        // keeps cfg[i + 1] inside the list.
        for (int i = 0; i + 1 < cfg.size(); i += 2)
            setKey(cfg[i], cfg[i + 1]);
        Body body;
        QCOMPARE(body.stars.hostLE->text(), fields[0]);
        QCOMPARE(body.stars.nameOnStarsLE->text(), fields[1]);
        QCOMPARE(body.stars.keyFileLE->text(), fields[2]);
        QCOMPARE(body.stars.portLE->text(), fields[3]);
        QCOMPARE(body.useStars, useStars);
    }

    void sendButtonOfSpectrumView_data()
    {
        // A null string stands for a missing key, which differs from a key with an empty value;
        // the test asks isNull(), not isEmpty(). Here a missing key means off, the opposite of
        // USE_STARS.
        QTest::addColumn<QString>("value");  // null: no key
        QTest::addColumn<bool>("shown");
        QTest::newRow("none") << QString() << false;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("01") << "01" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("word") << "yes" << false;
    }
    void sendButtonOfSpectrumView()
    {
        QFETCH(QString, value);
        QFETCH(bool, shown);
        if (!value.isNull())
            setKey("SHOW_SEND_TO_STARS_ON_XAFS_VIEW", value);
        Body body;
        // The spectrum window may itself be hidden, and isVisible() is false for every child of a
        // hidden window. isHidden() tells whether the button itself was hidden.
        QCOMPARE(!body.xafsView->toStars_->isHidden(), shown);
    }

    void analyzer2Button_data()
    {
        QTest::addColumn<bool>("flag");
        QTest::newRow("off") << false;
        QTest::newRow("on") << true;
    }
    void analyzer2Button()
    {
        QFETCH(bool, flag);
        // The flag is set first because the button's visibility is settled while Body is
        // constructed.
        showAnalyzer2Button = flag;
        Body body;
        QCOMPARE(!body.ShowAnalyzer2->isHidden(), flag);
        QVERIFY(!body.analyzer2->isVisible());
        // click() works on a hidden button as long as it is enabled, so the "off" row can take the
        // same path.
        body.ShowAnalyzer2->click();
        QVERIFY(body.analyzer2->isVisible());
        // Hidden again so that the last check can only be met by the analyzer's signal, not by the
        // click before it.
        body.analyzer2->hide();
        emit body.analyzer->showAnalyzer2();
        QVERIFY(body.analyzer2->isVisible());
    }

    void showAnalyzerShowsWindowAndView()
    {
        Body body;
        // The view is open from construction on, so it is hidden first; otherwise the check would
        // hold even if the button did nothing to it.
        body.analyzer->xafsView()->hide();
        body.ShowAnalyzer->click();
        QVERIFY(body.analyzer->isVisible());
        QVERIFY(body.analyzer->xafsView()->isVisible());
    }

    // A tool window already open behind the main window comes forward when its button is
    // pressed again.
    void showButtonsBringTheirWindowForward_data()
    {
        QTest::addColumn<QString>("button");
        // These names are the keys of the map in the test function. A name missing there yields a
        // pair of null pointers and fails at the check of b and w.
        for (const char* b : {"Show Analyzer", "Show View", "Show Spectrum", "Show Cali. Ctrl.",
                              "Batch Ctrl.", "Cfg.", "Show Img. Proc.", "Show Stats", "BG Data",
                              "BG Show", "Show Analyzer2", "Analyzer2 in analyzer", "I1 Setup",
                              "I0 Add. Setup", "Show FV Map", "Save Cond."})
            QTest::newRow(b) << QString::fromLatin1(b);
    }
    void showButtonsBringTheirWindowForward()
    {
        QFETCH(QString, button);
        Body body;
        Analyzer* a = body.analyzer;
        // The table is built inside the test because its pointers belong to the Body of this row.
        const QMap<QString, QPair<QAbstractButton*, QWidget*>> rows = {
            {"Show Analyzer", {body.ShowAnalyzer, a}},
            {"Show View", {a->ShowView, a->xafsView()}},
            {"Show Spectrum", {body.ShowXafsView, body.xafsView}},
            {"Show Cali. Ctrl.", {body.OpenCalibCtrl, body.calibCtrl}},
            {"Batch Ctrl.", {body.BatchCtrlB, body.batchCtrl}},
            {"Cfg.", {body.SaveDataCfgB, body.saveDataCfg}},
            {"Show Img. Proc.", {body.ShowImgProc, &body.imgProc}},
            {"Show Stats", {body.ShowStatistics, &body.stats}},
            {"BG Data", {body.SelectBG, &body.bgFileSelect}},
            {"BG Show", {body.ShowBG, &body.bgView}},
            {"Show Analyzer2", {body.ShowAnalyzer2, body.analyzer2}},
            {"Analyzer2 in analyzer", {a->ShowAnalyzer2, body.analyzer2}},
            {"I1 Setup", {body.SelectI1Files->EngOfFilesSetup, body.SelectI1Files->energySetup()}},
            {"I0 Add. Setup",
             {body.SelectI0Files->AdditionalSetup, &body.SelectI0Files->additionalSetup()}},
            {"Show FV Map", {a->showFVMap_, &a->fvView}},
            {"Save Cond.", {a->TwoDASaveCondsB, &a->twoDASaveConds}},
        };
        QAbstractButton* b = rows.value(button).first;
        QWidget* w = rows.value(button).second;
        QVERIFY(b && w);
        // The tool window is shown first and the main window activated after it, so the tool
        // window is open but not active when its button is pressed. A plain show() on a visible
        // window would change nothing.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        body.show();
        body.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&body));
        b->click();
        QVERIFY(w->isVisible());
        // Being visible proves nothing here, since the window was visible before the click.
        // Becoming the active window is the real check.
        QVERIFY(QTest::qWaitForWindowActive(w));
        if (w == a)
            QVERIFY(a->xafsView()->isVisible());
    }

    void suggestedEdgeEnergy_data()
    {
        QTest::addColumn<QString>("elm");
        QTest::addColumn<int>("edge");
        QTest::addColumn<QString>("eV");  // null: the field keeps its text
        // The edge number is the index in the combo box: 0 is K, 1 is L1 and 3 is L3. Symbols are
        // matched with their case, so "cu" finds nothing and the field is left alone, whereas a
        // known element with an empty table row writes "0".
        QTest::newRow("Cu K") << "Cu" << 0 << "8984.36";
        QTest::newRow("Au L3") << "Au" << 3 << "11913";
        QTest::newRow("Cu L1") << "Cu" << 1 << "1100";
        QTest::newRow("cu") << "cu" << 0 << QString();
        QTest::newRow("Fm") << "Fm" << 0 << QString();  // beyond the table's rows
        QTest::newRow("D") << "D" << 0 << QString();
        QTest::newRow("empty") << "" << 0 << QString();
        QTest::newRow("Np") << "Np" << 0 << "0";  // a row the table leaves empty
    }
    void suggestedEdgeEnergy()
    {
        QFETCH(QString, elm);
        QFETCH(int, edge);
        QFETCH(QString, eV);
        Body body;
        QCOMPARE(body.SuggestingEeV->text(), QString("8984.36"));  // the form's Cu K
        body.SuggestingEeV->setText("keep");
        body.SuggestingElm->setText(elm);
        {
            // Changing the edge computes the energy too. With its signals blocked, only the
            // editingFinished below can replace "keep".
            QSignalBlocker b(body.SuggestingEdge);
            body.SuggestingEdge->setCurrentIndex(edge);
        }
        // Finishing the element field computes the energy.
        emit body.SuggestingElm->editingFinished();
        QCOMPARE(body.SuggestingEeV->text(), eV.isNull() ? QString("keep") : eV);
    }

    void changingTheEdgeUpdatesTheEnergy()
    {
        Body body;
        body.SuggestingElm->setText("Au");
        // The combo box has to leave its start index 0 for its change signal to be sent; setText()
        // on the element field does not send editingFinished.
        body.SuggestingEdge->setCurrentIndex(3);
        QCOMPARE(body.SuggestingEeV->text(), QString("11913"));
        body.SuggestingEdge->setCurrentIndex(0);
        QCOMPARE(body.SuggestingEeV->text(), QString("80821"));
    }

    void formNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bins");
        QTest::addColumn<double>("ms");
        // One text goes into both fields. The bin count must be a whole number of at least 1, so
        // "2.5", "-3" and "abc" all give 1. The exposure time takes any number, even -3, and falls
        // back to 0 for text that is no number.
        QTest::newRow("empty") << "" << 1 << 0.0;
        QTest::newRow("0") << "0" << 1 << 0.0;
        QTest::newRow("-3") << "-3" << 1 << -3.0;
        QTest::newRow("abc") << "abc" << 1 << 0.0;
        QTest::newRow("2.5") << "2.5" << 1 << 2.5;
        QTest::newRow("3") << "3" << 3 << 3.0;
    }
    void formNumbers()
    {
        QFETCH(QString, text);
        QFETCH(int, bins);
        QFETCH(double, ms);
        Body body;
        QCOMPARE(body.eBins(), 1);
        QCOMPARE(body.darkExpTime(), 50.0);
        body.EBins->setText(text);
        body.DarkExpTime->setText(text);
        QCOMPARE(body.eBins(), bins);
        QCOMPARE(body.darkExpTime(), ms);
    }

    void oddSquareFollowsTheBox()
    {
        Body body;
        QSignalSpy spy(&body, &Body::oddSquareUpdated);
        body.OddSquare->setChecked(false);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), false);
        QVERIFY(!body.oddSquare);
        QVERIFY(!body.analyzer->oddSquare);
        // Setting the value it already has sends no signal. This also stops a loop: setOddSquare()
        // changes the box, and the box reports its change back, yet the count below rises by just
        // one.
        body.setOddSquare(false);  // as it is: nothing new
        QCOMPARE(spy.count(), 1);
        // Set from elsewhere (the batch language): the box follows, one signal only.
        body.setOddSquare(true);
        QCOMPARE(spy.count(), 2);
        QVERIFY(body.OddSquare->isChecked());
        QVERIFY(body.analyzer->oddSquare);
    }

    void newDMutIsLogged()
    {
        Body body;
        // The log starts after construction, so it holds only what the two clicks produce.
        MessageLog log;
        body.NewDMut->setChecked(true);
        body.NewDMut->setChecked(false);
        QVERIFY(log.lines.contains("use vfit true"));
        QVERIFY(log.lines.contains("use vfit false"));
    }

    void useDBLNormReachesTheViews()
    {
        Body body;
        // The setting is copied into the analyzer and both spectrum views, so one click has to
        // reach four places.
        body.UseDBLNormOnAnal->setChecked(false);
        QVERIFY(!body.useDBLNorm);
        QVERIFY(!body.analyzer->useDBLNorm);
        QVERIFY(!body.xafsView->useDBLNorm);
        QVERIFY(!body.analyzer->xafsView()->useDBLNorm);
    }

    void closeEventIsAccepted()
    {
        Body body;
        QSignalSpy spy(&body, &Body::finishing);
        QCloseEvent e;
        // A QCloseEvent starts out accepted, so it is set to ignored first; otherwise the check
        // would pass without any handler touching it.
        e.ignore();
        QCoreApplication::sendEvent(&body, &e);
        QVERIFY(e.isAccepted());
        QCOMPARE(spy.count(), 1);
    }

    void closingClosesEveryWindow()
    {
        Body body;
        // Body only announces its end with finishing(). The connection that closes the other
        // windows is made outside it, here by the test.
        connect(&body, &Body::finishing, qApp, &QApplication::closeAllWindows);
        body.show();
        const QList<QWidget*> others = {body.batchCtrl, body.analyzer, body.analyzer2,
                                        body.calibCtrl, body.xafsView, &body.stats,
                                        &body.imgProc, &body.bgView, body.saveDataCfg};
        for (QWidget* w : others)
            w->show();
        // The close is queued so that it happens inside exec(). Done before, the end of the last
        // window would pass without a running loop to quit.
        QTimer::singleShot(0, &body, &QWidget::close);
        QTimer guard;  // only ends a loop that closing failed to end
        guard.setSingleShot(true);
        // The exit code 99 tells a timeout from the 0 that exec() returns when the last window has
        // closed, so one window left open fails the comparison after ten seconds.
        connect(&guard, &QTimer::timeout, qApp, [] { qApp->exit(99); });
        guard.start(10000);
        QCOMPARE(qApp->exec(), 0);
        QVERIFY(!body.isVisible());
        for (QWidget* w : others)
            QVERIFY2(!w->isVisible(), w->metaObject()->className());
    }

    void destroyStopsThreadsAndWindows()
    {
        auto* body = new Body;
        // QPointer turns null when its object is destroyed. The pointers are copied beforehand
        // because body may not be read after the delete.
        QPointer<QThread> threads[] = {body->i1LoaderThread, body->i0LoaderThread,
                                       body->batchThread};
        QPointer<LoadTiff> loader = body->i1Loader;
        QPointer<BatchDispatcher> dispatcher = body->batchDispatcher;
        QPointer<QWidget> windows[] = {body->xafsView, body->calibCtrl, body->analyzer,
                                       body->analyzer2, body->batchCtrl, body->saveDataCfg,
                                       body->saveImageDialog, body->saveEachDialog};
        delete body;
        // No events are processed between the delete and these checks, so the threads must have
        // ended and been deleted by the time the destructor returns.
        for (auto& t : threads)
            QVERIFY(t.isNull());
        QVERIFY(loader.isNull());
        QVERIFY(dispatcher.isNull());
        for (auto& w : windows)
            QVERIFY(w.isNull());
        QVERIFY(!mainColorBar);  // no pointer to the colour bar that went with the form
    }

    void destroyDuringLoads_data()
    {
        QTest::addColumn<int>("arrivedFirst");  // images to wait for before destroying
        QTest::newRow("at once") << 0;
        QTest::newRow("while images arrive") << 2;
    }
    void destroyDuringLoads()
    {
        QFETCH(int, arrivedFirst);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Sixty files keep both loaders busy, so the Body is destroyed with requests still under
        // way.
        const QStringList files = writeTiffs(dir.path(), 60, 256, 256);
        QCOMPARE(files.size(), 60);

        MessageLog log;
        auto* body = new Body;
        QPointer<QThread> t1 = body->i1LoaderThread, t0 = body->i0LoaderThread;
        emit body->loadI1Files(files, false, 1, 0, 0, nullptr, nullptr, EX_LOAD_I1_FILES,
                               body->i1Serial);
        emit body->loadI0Files(files, false, 1, 0, 0, nullptr, nullptr, EX_LOAD_I0_FILES,
                               body->i0Serial);
        QElapsedTimer clock;
        clock.start();
        // Images reach the stack through the main thread's event loop, so it is run by hand here.
        // With arrivedFirst = 0 the loop is not entered and the Body is deleted before any event
        // is processed; the 20 seconds bound the other row.
        while (body->i1Images.size() < arrivedFirst && clock.elapsed() < 20000) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        QVERIFY(body->i1Images.size() >= arrivedFirst);
        delete body;
        QVERIFY(t1.isNull() && t0.isNull());
        // Qt prints this message when a QThread object is destroyed while its thread is still
        // running.
        QVERIFY(!log.contains(QStringLiteral("QThread: Destroyed")));
    }

    void loadArrivesInTheStack()
    {
        QTemporaryDir dir;
        const QStringList files = writeTiffs(dir.path(), 3, 20, 10);
        Body body;
        QSignalSpy done(&body, &Body::finishBatchExec);
        emit body.loadI1Files(files, false, 1, 0, 0, nullptr, nullptr, EX_LOAD_I1_FILES,
                              body.i1Serial);
        // QTRY_COMPARE processes events while it waits, which lets the loader thread's results
        // arrive.
        QTRY_COMPARE(done.count(), 1);
        QCOMPARE(done.at(0).at(0).toInt(), 4);
        QCOMPARE(body.i1Images.size(), 3);
        QCOMPARE(body.i1Images.at(0)->width, 20);
        QCOMPARE(body.SelectI1Files->Selected->count(), 3);

        // Images of a request made before the stack was cleared are dropped.
        const int stale = body.i1Serial;
        // Clearing makes the serial taken above out of date. A request that carries the old number
        // still reports its completion, so a waiting batch goes on, but its images do not enter
        // the stack.
        body.clearI1Files();
        QVERIFY(body.i1Images.isEmpty());
        emit body.loadI1Files(files, false, 1, 0, 0, nullptr, nullptr, EX_LOAD_I1_FILES, stale);
        QTRY_COMPARE(done.count(), 2);
        QVERIFY(body.i1Images.isEmpty());
    }
};

// The class has Q_OBJECT in a .cpp file, so the moc output is included below, after the class is
// complete.
LUMORA_TEST_MAIN(TestBody)
#include "tst_Body.moc"
