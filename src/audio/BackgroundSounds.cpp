#include "audio/BackgroundSounds.h"

namespace sonavis {

const char* BackSoundTitle(int backSound) {
    static const char* const titles[] = {
        "0. Отсутствует", "1. WAV (PCM) - файл",  "2. Белый шум",      "3. Розовый шум", "4. Коричневый шум",
        "5. Птицы",       "6. Тропические птицы", "7. Чайки",          "8. Ручей",       "9. Бурная река",
        "10. Ветер",      "11. Сильный дождь",    "12. Раскаты грома", "13. Ночной шум",
    };
    return backSound >= 0 && backSound <= 13 ? titles[backSound] : "";
}

} // namespace sonavis
