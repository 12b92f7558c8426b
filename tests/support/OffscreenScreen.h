// Test mains that give Qt's offscreen platform a primary screen of a chosen
// size (its default is 800 x 600).
#pragma once

#include <QApplication>
#include <QTemporaryFile>
#include <QTest>

namespace tiraluk::test {

// Must live until the QApplication exists: the platform reads the file when
// it starts.
class OffscreenScreen {
public:
    OffscreenScreen(int width, int height)
    {
        file_.open();
        file_.write(QStringLiteral(R"({"screens": [{"name": "primary", "x": 0, "y": 0,
            "width": %1, "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                        .arg(width)
                        .arg(height)
                        .toUtf8());
        file_.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + file_.fileName().toLocal8Bit());
    }

private:
    QTemporaryFile file_;
};

}  // namespace tiraluk::test

#define TIRALUK_TEST_MAIN_WITH_SCREEN(TestObject, width, height)                                                       \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        tiraluk::test::OffscreenScreen screen(width, height);                                                          \
        QApplication app(argc, argv);                                                                                  \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
