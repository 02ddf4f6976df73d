// The windows' language as the desktop names it.
#include <gtest/gtest.h>

#include <QStringList>

#include "core/Language.h"

namespace sonavis {
namespace {

struct DesktopLanguages {
    QStringList uiLanguages; // as QLocale::system().uiLanguages() gives them
    UiLanguage expected;
};

TEST(Language, RussianOnlyForARussianDesktop) {
    const DesktopLanguages cases[] = {
        {{QStringLiteral("ru-RU"), QStringLiteral("ru")}, UiLanguage::Russian},
        {{QStringLiteral("ru_UA")}, UiLanguage::Russian},
        {{QStringLiteral("en-US"), QStringLiteral("en")}, UiLanguage::English},
        {{QStringLiteral("de-DE"), QStringLiteral("de")}, UiLanguage::English},
        {{QStringLiteral("C")}, UiLanguage::English},
        {{}, UiLanguage::English},
        // LANGUAGE's list of preferences: the first one the program speaks decides.
        {{QStringLiteral("de-DE"), QStringLiteral("ru-RU")}, UiLanguage::Russian},
        {{QStringLiteral("fr-FR"), QStringLiteral("en-GB"), QStringLiteral("ru-RU")}, UiLanguage::English},
    };
    for (const DesktopLanguages& c : cases)
        EXPECT_EQ(LanguageOfDesktop(c.uiLanguages), c.expected) << c.uiLanguages.join(QLatin1Char(',')).toStdString();
}

TEST(Language, TheSettingOverridesTheDesktop) {
    EXPECT_EQ(ChosenLanguage(kLanguageRussian), UiLanguage::Russian);
    EXPECT_EQ(ChosenLanguage(kLanguageEnglish), UiLanguage::English);
    EXPECT_EQ(ChosenLanguage(kLanguageOfDesktop), LanguageOfDesktop());
    EXPECT_EQ(ChosenLanguage(77), LanguageOfDesktop()); // a damaged setting: the desktop's
}

} // namespace
} // namespace sonavis
