#pragma once
// Shared test set-up: every test binary fails hard on a Qt warning that means a broken
// connection, runs headless, and can find its fixtures.
#include <QtTest>
#include <QString>
#include <QApplication>

namespace lumoratest {
// Installs the message handler that aborts on "QObject::connect" warnings.
void installStrictHandler();
// Makes the offscreen platform start with one screen of the given size (its default is
// 800 x 800); the returned path names the screen description, which must outlive the
// application object's construction.
QString useOffscreenScreen(int width, int height);
// Absolute path of a fixture file under tests/<folder>/data.
#ifdef LUMORA_TEST_DATA
inline QString dataPath(const QString& relative)
{
    return QStringLiteral(LUMORA_TEST_DATA) + QLatin1Char('/') + relative;
}
#endif
}

// Like QTEST_MAIN, with the strict handler and the offscreen platform.
#define LUMORA_TEST_MAIN(TestObject)                                   \
    int main(int argc, char** argv)                                    \
    {                                                                  \
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));    \
        lumoratest::installStrictHandler();                            \
        QApplication app(argc, argv);                                  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                       \
        TestObject tc;                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                     \
        return QTest::qExec(&tc, argc, argv);                          \
    }

// LUMORA_TEST_MAIN on a screen of width x height pixels.
#define LUMORA_TEST_MAIN_ON_SCREEN(TestObject, width, height)         \
    int main(int argc, char** argv)                                    \
    {                                                                  \
        const QString screenFile = lumoratest::useOffscreenScreen(width, height); \
        lumoratest::installStrictHandler();                            \
        QApplication app(argc, argv);                                  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                       \
        QFile::remove(screenFile);                                     \
        TestObject tc;                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                     \
        return QTest::qExec(&tc, argc, argv);                          \
    }
