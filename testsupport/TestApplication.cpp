/*
 * Builds the test program's QApplication on first use, with two screens described in a JSON file
 * that the platform argument names.
 */
#include "TestApplication.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

// Qt's offscreen platform takes its screens from a JSON file named in the platform argument.
QByteArray OffscreenPlatform()
{
    // Static, so the folder outlives this call and the file is still there when QApplication reads
    // it; the local QFile closes, and so writes out, on return.
    static QTemporaryDir folder;
    const QString config = folder.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!folder.isValid() || !file.open(QIODevice::WriteOnly))
        throw std::runtime_error("TestApplication: the screen file cannot be written");
    // The second screen starts at x = 1024, the width of the first, so the two touch without
    // overlapping.
    file.write(R"({"screens":[)"
               R"({"name":"main","x":0,"y":0,"width":1024,"height":768,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1},)"
               R"({"name":"small","x":1024,"y":0,"width":800,"height":600,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1})"
               R"(]})");
    return "offscreen:configfile=" + QFile::encodeName(config);
}

}  // namespace

QApplication &TestApplication::instance()
{
    static QApplication *application = [] {
        // QApplication keeps argc and argv for its whole life.
        static QByteArray platform = OffscreenPlatform();
        static char name[] = "orgadesk-test";
        static char option[] = "-platform";
        static char *argv[] = {name, option, platform.data(), nullptr};
        // Static like argv, because QApplication takes argc by reference; the closing nullptr is
        // not counted.
        static int argc = 3;
        return new QApplication(argc, argv);
    }();
    return *application;
}

QScreen *TestApplication::smallScreen()
{
    instance();
    // Index 1 is the second entry of the JSON list; value() gives nullptr if there is no such
    // screen.
    return QGuiApplication::screens().value(1);
}
