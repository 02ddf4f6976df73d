// Runs widget tests inside a QApplication, with settings and the per-user desktop files
// kept in private folders.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>

#include "TestDisplay.h"
#include "core/Language.h"

namespace {

// --language=en (the texts tests' English run) installs the English translation, as a
// desktop in another language than Russian has it; --language=… is taken out of argv.
bool TakeEnglishArgument(int& argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--language=", 11) != 0) continue;
        const bool english = std::strcmp(argv[i] + 11, "en") == 0;
        for (int j = i; j < argc; ++j)
            argv[j] = argv[j + 1];
        --argc;
        return english;
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir config;
    ::setenv("XDG_CONFIG_HOME", config.path().toUtf8().constData(), 1);
    QTemporaryDir data;
    ::setenv("XDG_DATA_HOME", data.path().toUtf8().constData(), 1);
    // Listing the tests (at build time) needs no display.
    const bool noCompositor = sonavis::test::ChooseTestPlatform();
    const bool english = TakeEnglishArgument(argc, argv);
    QApplication app(argc, argv);
    if (english && !sonavis::InstallTranslations(app, sonavis::UiLanguage::English)) return 1;
    ::testing::InitGoogleTest(&argc, argv);
    if (noCompositor && !GTEST_FLAG_GET(list_tests)) return sonavis::test::SkipWithoutCompositor();
    return RUN_ALL_TESTS();
}
