#include "programs/EffectKinds.h"

namespace sonavis {
namespace {

constexpr KindName kSoundEffects[] = {
    {0, "0. Отсутствует"},         {1, "1. Бинауральные биения"}, {2, "2. Амплитудная модуляция"},
    {3, "3. Частотная модуляция"}, {4, "4. Биения белого шума"},  {5, "5. Модуляция белого шума"},
    {6, "6. Изохронные тоны"},
};

constexpr KindName kVisualEffects[] = {
    {0, "0. Отсутствует"},
    {1, "1. Плавный стробоскоп"},
    {2, "2. Дискретный стробоскоп"},
    {3, "3. Движущиеся окружности"},
};

constexpr KindName kBackgroundSounds[] = {
    {0, "0. Отсутствует"},
    {1, "1. WAV (PCM) - файл", "1. WAV - файл"},
    {2, "2. Белый шум"},
    {3, "3. Розовый шум"},
    {4, "4. Коричневый шум"},
    {5, "5. Птицы"},
    {6, "6. Тропические птицы"},
    {7, "7. Чайки"},
    {8, "8. Ручей"},
    {9, "9. Бурная река"},
    {10, "10. Ветер"},
    {11, "11. Сильный дождь"},
    {12, "12. Раскаты грома"},
    {13, "13. Ночной шум"},
};

const KindName* Find(std::span<const KindName> table, int stored) {
    for (const KindName& row : table)
        if (row.stored == stored) return &row;
    return nullptr;
}

} // namespace

std::span<const KindName> SoundEffectNames() {
    return kSoundEffects;
}
std::span<const KindName> VisualEffectNames() {
    return kVisualEffects;
}
std::span<const KindName> BackgroundSoundNames() {
    return kBackgroundSounds;
}

const char* KindTitle(std::span<const KindName> table, int stored) {
    const KindName* row = Find(table, stored);
    return row ? row->name : "";
}

const char* EditorKindTitle(std::span<const KindName> table, int stored) {
    const KindName* row = Find(table, stored);
    return !row ? "" : row->editorName ? row->editorName : row->name;
}

bool IsSoundEffect(int stored) {
    return stored != Stored(SoundEffect::None) && Find(kSoundEffects, stored) != nullptr;
}

} // namespace sonavis
