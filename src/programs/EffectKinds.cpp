/*
 * Maps the stored numbers of the effect and sound kinds to their names through three constant
 * tables. A lookup goes from a table's span through Find to a plain title, and the Shown functions
 * pass that title on to Qt for translation. QT_TRANSLATE_NOOP only marks the literals for
 * extraction and leaves them unchanged, so translation happens at the moment of the call and
 * follows the language then installed.
 */
#include "programs/EffectKinds.h"

#include <QCoreApplication>
#include <QString>

namespace sonavis {
namespace {

// In all three tables the rows run from 0 without gaps, so a row's index equals its stored number.
// Keep it that way when adding rows: DiscreteChoices lists the names in row order.
constexpr KindName kSoundEffects[] = {
    {0, QT_TRANSLATE_NOOP("sonavis::EffectKinds", "0. Отсутствует")},
    {1, QT_TRANSLATE_NOOP("sonavis::EffectKinds", "1. Бинауральные биения")},
    {2, QT_TRANSLATE_NOOP("sonavis::EffectKinds", "2. Амплитудная модуляция")},
    {3, QT_TRANSLATE_NOOP("sonavis::EffectKinds", "3. Частотная модуляция")},
    {4, QT_TRANSLATE_NOOP("sonavis::EffectKinds", "4. Биения белого шума")},
    {5, QT_TRANSLATE_NOOP("sonavis::EffectKinds", "5. Модуляция белого шума")},
    {6, QT_TRANSLATE_NOOP("sonavis::EffectKinds", "6. Изохронные тоны")},
};

constexpr KindName kVisualEffects[] = {
    {0, QT_TRANSLATE_NOOP("sonavis::EffectKinds", "0. Отсутствует")},
    {1, QT_TRANSLATE_NOOP("sonavis::EffectKinds", "1. Плавный стробоскоп")},
    {2, QT_TRANSLATE_NOOP("sonavis::EffectKinds", "2. Дискретный стробоскоп")},
    {3, QT_TRANSLATE_NOOP("sonavis::EffectKinds", "3. Движущиеся окружности")},
};

// Row 1 is the only one with a second name; EditorKindTitle returns that one and KindTitle the
// longer one.
constexpr KindName kBackgroundSounds[] = {
    {0, QT_TRANSLATE_NOOP("sonavis::EffectKinds", "0. Отсутствует")},
    {1, QT_TRANSLATE_NOOP("sonavis::EffectKinds", "1. WAV (PCM) - файл"),
     QT_TRANSLATE_NOOP("sonavis::EffectKinds", "1. WAV - файл")},
    {2, QT_TRANSLATE_NOOP("sonavis::EffectKinds", "2. Белый шум")},
    {3, QT_TRANSLATE_NOOP("sonavis::EffectKinds", "3. Розовый шум")},
    {4, QT_TRANSLATE_NOOP("sonavis::EffectKinds", "4. Коричневый шум")},
    {5, QT_TRANSLATE_NOOP("sonavis::EffectKinds", "5. Птицы")},
    {6, QT_TRANSLATE_NOOP("sonavis::EffectKinds", "6. Тропические птицы")},
    {7, QT_TRANSLATE_NOOP("sonavis::EffectKinds", "7. Чайки")},
    {8, QT_TRANSLATE_NOOP("sonavis::EffectKinds", "8. Ручей")},
    {9, QT_TRANSLATE_NOOP("sonavis::EffectKinds", "9. Бурная река")},
    {10, QT_TRANSLATE_NOOP("sonavis::EffectKinds", "10. Ветер")},
    {11, QT_TRANSLATE_NOOP("sonavis::EffectKinds", "11. Сильный дождь")},
    {12, QT_TRANSLATE_NOOP("sonavis::EffectKinds", "12. Раскаты грома")},
    {13, QT_TRANSLATE_NOOP("sonavis::EffectKinds", "13. Ночной шум")},
};

// Null for a number without a row, so both title functions test the result before reading a name.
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

// The context must be the same string as in the tables' QT_TRANSLATE_NOOP, or the translation is
// not found and the source text comes back.
QString ShownKindName(const char* name) {
    return QCoreApplication::translate("sonavis::EffectKinds", name);
}

QString ShownKindTitle(std::span<const KindName> table, int stored) {
    return ShownKindName(KindTitle(table, stored));
}

QString ShownEditorKindTitle(std::span<const KindName> table, int stored) {
    return ShownKindName(EditorKindTitle(table, stored));
}

// 0 has a row of its own in the table, so it is excluded explicitly: 1 to 6 give true, 0, 7 and
// negative numbers false.
bool IsSoundEffect(int stored) {
    return stored != Stored(SoundEffect::None) && Find(kSoundEffects, stored) != nullptr;
}

} // namespace sonavis
