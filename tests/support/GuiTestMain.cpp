// Runs widget tests inside a QApplication, with settings and the per-user desktop files
// kept in private folders.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdlib>

#include "TestDisplay.h"

#ifdef SONAVIS_TESTS_IN_ENGLISH
#include "core/Language.h"
#endif

int main(int argc, char** argv) {
    QTemporaryDir config;
    ::setenv("XDG_CONFIG_HOME", config.path().toUtf8().constData(), 1);
    QTemporaryDir data;
    ::setenv("XDG_DATA_HOME", data.path().toUtf8().constData(), 1);
    // Listing the tests (at build time) needs no display.
    const bool noCompositor = sonavis::test::ChooseTestPlatform();
    QApplication app(argc, argv);
#ifdef SONAVIS_TESTS_IN_ENGLISH
    // The windows as a desktop in another language than Russian shows them.
    if (!sonavis::InstallTranslations(app, sonavis::UiLanguage::English)) return 1;
#endif
    ::testing::InitGoogleTest(&argc, argv);
    if (noCompositor && !GTEST_FLAG_GET(list_tests)) return sonavis::test::SkipWithoutCompositor();
    return RUN_ALL_TESTS();
}
