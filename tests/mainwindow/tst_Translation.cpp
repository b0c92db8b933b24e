/*
 * Builds the main window Body with and without the Japanese catalogue and compares the texts that
 * its widgets then show. One test loads the catalogue alone, two go through
 * installStartUpTranslator, which declines when option "-e" is defined, and the last compares
 * setting texts between an English and a Japanese Body. The tests share one application object, so
 * a translator left installed would colour the texts of the next Body.
 */
#include "TestCommon.h"

#include "BatchCtrl.h"
#include "Body.h"
#include "Cfg.h"
#include "StartUp.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTranslator>

namespace {
// Combo boxes whose items are labels read by index (not settings), by "Window/object".
const QSet<QString> labelCombos = {};

// A file dialog's name and filter fields are labels of the dialog, not settings.
bool insideFileDialog(const QWidget* w)
{
    // The walk starts at the widget itself, so a file dialog counts as inside itself, and a null
    // widget gives false.
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (qobject_cast<const QFileDialog*>(p))
            return true;
    return false;
}

// The path starts with the class name of the window, followed by the object names from the outside
// in: edit "e" in group "g" of a Body gives "Body/g/e". An object without a name leaves an empty
// part.
QString pathOf(const QWidget* top, const QObject* o)
{
    QStringList names;
    for (; o && o != top; o = o->parent())
        names.prepend(o->objectName());
    return QString::fromLatin1(top->metaObject()->className()) + QLatin1Char('/')
           + names.join(QLatin1Char('/'));
}

// Every line-edit text and every combo-box item of the given windows, sorted, since the
// order of top-level widgets is not fixed.
QStringList settingTexts(const QList<QWidget*>& windows)
{
    QStringList texts;
    for (const QWidget* top : windows) {
        for (const QLineEdit* e : top->findChildren<QLineEdit*>()) {
            // A spin box's own edit shows its prefix and suffix, which are labels.
            if (qobject_cast<const QAbstractSpinBox*>(e->parent()) || insideFileDialog(e))
                continue;
            texts << pathOf(top, e) + QLatin1Char('=') + e->text();
        }
        for (const QComboBox* c : top->findChildren<QComboBox*>()) {
            const QString p = pathOf(top, c);
            if (labelCombos.contains(p) || insideFileDialog(c))
                continue;
            // The index is part of the text, so a changed item order shows up as a difference even
            // after sorting.
            for (int i = 0; i < c->count(); ++i)
                texts << p + QLatin1Char('[') + QString::number(i) + "]=" + c->itemText(i);
        }
    }
    texts.sort();
    return texts;
}

// The top-level windows that appeared since `before`.
QList<QWidget*> newWindows(const QSet<QWidget*>& before)
{
    QList<QWidget*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!before.contains(w))
            found << w;
    return found;
}

QSet<QWidget*> currentWindows()
{
    const QWidgetList l = QApplication::topLevelWidgets();
    return QSet<QWidget*>(l.begin(), l.end());
}
}

class TestTranslation : public QObject {
    Q_OBJECT
private slots:
    void catalogueTranslatesSeedText()
    {
        QTranslator t;
        QVERIFY(t.load(":/Lumora_ja_JP.qm"));
        QCOMPARE(t.translate("BatchCtrl", "Stop"), QString::fromUtf8("停止"));
    }

    void optionEKeepsEnglish()
    {
        Cfg cfg;
        // Defining "-e" is enough; its value is empty.
        cfg.define("-e", "", "");
        QTranslator t;
        QVERIFY(!installStartUpTranslator(*qApp, t, cfg, QCoreApplication::applicationDirPath()));
        Body body;
        QCOMPARE(body.batchCtrl->Stop->text(), QString("Stop"));
    }

    void translationIsInPlaceBeforeBodyIsBuilt()
    {
        Cfg cfg;
        QTranslator t;
        QVERIFY(installStartUpTranslator(*qApp, t, cfg, QCoreApplication::applicationDirPath()));
        {
            // The inner block destroys the Body before the translator is removed, so no window of
            // this test sees the language change.
            Body body;
            QCOMPARE(body.batchCtrl->Stop->text(), QString::fromUtf8("停止"));
        }
        QCoreApplication::removeTranslator(&t);
    }

    void settingsAreNotTranslated()
    {
        QSet<QWidget*> before = currentWindows();
        QStringList english;
        {
            Body body;
            // The texts must be read while the Body lives, because its widgets go at the end of
            // the block.
            english = settingTexts(newWindows(before));
        }

        QTranslator t;
        QVERIFY(t.load(":/Lumora_ja_JP.qm"));
        QCoreApplication::installTranslator(&t);
        // Taken afresh so that a window left over from the English round is not counted among
        // those of the second Body.
        before = currentWindows();
        QStringList japanese;
        {
            Body body;
            japanese = settingTexts(newWindows(before));
        }
        QCoreApplication::removeTranslator(&t);
        QCOMPARE(japanese, english);
    }
};

LUMORA_TEST_MAIN(TestTranslation)
#include "tst_Translation.moc"
