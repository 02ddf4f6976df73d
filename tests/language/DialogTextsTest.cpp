// Built twice: into texts_ru_tests (the windows in Russian, the program's own texts) and
// texts_en_tests (the English translation installed, SONAVIS_TESTS_IN_ENGLISH).
#include <gtest/gtest.h>

#include "ShownTexts.h"
#include "core/Language.h"
