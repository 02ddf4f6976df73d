#pragma once
// The flashing-light warning: asked once, before the first run that would show a
// visual effect, and kept in the settings once answered "Да". Main thread only. The
// texts are shown translated in the context "sonavis::FlashingLight".
#include <QtGlobal>

namespace sonavis {

struct SettingsRecord;

struct AppState;

inline constexpr const char* kFlashingLightCaption = QT_TRANSLATE_NOOP("sonavis::FlashingLight", "Меры безопасности");
inline constexpr const char* kFlashingLightQuestion =
    QT_TRANSLATE_NOOP("sonavis::FlashingLight",
                      "Прежде чем свет начнёт мигать, прочтите меры безопасности.\n\n"
                      "Мигающий свет с частотой примерно от 3 до 60 Гц, особенно от 15 до 25 Гц, может вызвать "
                      "эпилептический припадок даже у человека, у которого раньше припадков не было. Не пользуйтесь "
                      "зрительным воздействием, если у вас или у ваших кровных родственников были эпилептические "
                      "припадки, судороги или потери сознания. Красные вспышки опаснее других цветов.\n\n"
                      "Немедленно прекратите сеанс при любых странных ощущениях (головокружение, головная боль, "
                      "тошнота, подёргивание мышц или век, нарушение зрения, тревога): нажмите любую клавишу, "
                      "вводящую символ, или закройте глаза ладонями.\n\n"
                      "Экран показывает одну картинку за одно обновление, поэтому мигание чаще половины частоты "
                      "обновления экрана (30 Гц при 60 Гц) он передать не может: при такой частоте свет не мигает, "
                      "а горит ровно, и главное окно говорит об этом. Звук при этом не меняется.\n\n"
                      "Вы прочитали меры безопасности?");

// Whether a run started now may show a visual effect: the program in use, where it sets
// the kind of visual effect, anywhere on its curve; else the chosen visual effect.
bool RunMayShowLight(const AppState& state);

// Whether the warning has been answered "Да" before.
bool FlashingLightWarningRead(const SettingsRecord& settings);

} // namespace sonavis
