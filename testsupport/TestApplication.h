#pragma once

// The one QApplication of a test program, for tests that need widgets, the clipboard or an
// event loop. A test calls TestApplication::instance() (in SetUp or at its start) before the
// first widget is made; a test program whose every test needs it registers the environment
// instead, under a name of the source's own (a unity build compiles several sources as one):
//
//   const auto *const sucheApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);
//
// It runs on Qt's offscreen platform with a primary screen of 1024 x 768 pixels at 96 dpi,
// whatever the machine has, so that window sizes and positions are the same everywhere, and a
// second screen of 800 x 600 to its right for what the program does on small screens. It is
// made on the first call and never destroyed: widgets that tests or the program's accessors
// keep in static places must not outlive it.

#include <gtest/gtest.h>

class QApplication;
class QScreen;

class TestApplication {
public:
    static QApplication &instance();
    // The small screen (800 x 600); QWidget::setScreen puts a window there.
    static QScreen *smallScreen();

    // Makes the application before the first test of the program.
    class Environment : public ::testing::Environment {
    public:
        void SetUp() override { instance(); }
    };
};
