<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>sonavis::CurveAxes</name>
    <message>
        <source>сек.</source>
        <translation>s</translation>
    </message>
</context>
<context>
    <name>sonavis::CurvePainter</name>
    <message>
        <source>мин:сек</source>
        <translation>min:s</translation>
    </message>
</context>
<context>
    <name>sonavis::EffectKinds</name>
    <message>
        <source>0. Отсутствует</source>
        <translation>0. None</translation>
    </message>
    <message>
        <source>1. Бинауральные биения</source>
        <translation>1. Binaural beats</translation>
    </message>
    <message>
        <source>2. Амплитудная модуляция</source>
        <translation>2. Amplitude modulation</translation>
    </message>
    <message>
        <source>3. Частотная модуляция</source>
        <translation>3. Frequency modulation</translation>
    </message>
    <message>
        <source>4. Биения белого шума</source>
        <translation>4. White noise beats</translation>
    </message>
    <message>
        <source>5. Модуляция белого шума</source>
        <translation>5. Modulated white noise</translation>
    </message>
    <message>
        <source>6. Изохронные тоны</source>
        <translation>6. Isochronic tones</translation>
    </message>
    <message>
        <source>1. Плавный стробоскоп</source>
        <translation>1. Smooth strobe</translation>
    </message>
    <message>
        <source>2. Дискретный стробоскоп</source>
        <translation>2. On/off strobe</translation>
    </message>
    <message>
        <source>3. Движущиеся окружности</source>
        <translation>3. Moving circles</translation>
    </message>
    <message>
        <source>1. WAV (PCM) - файл</source>
        <translation>1. WAV (PCM) file</translation>
    </message>
    <message>
        <source>1. WAV - файл</source>
        <translation>1. WAV file</translation>
    </message>
    <message>
        <source>2. Белый шум</source>
        <translation>2. White noise</translation>
    </message>
    <message>
        <source>3. Розовый шум</source>
        <translation>3. Pink noise</translation>
    </message>
    <message>
        <source>4. Коричневый шум</source>
        <translation>4. Brown noise</translation>
    </message>
    <message>
        <source>5. Птицы</source>
        <translation>5. Birds</translation>
    </message>
    <message>
        <source>6. Тропические птицы</source>
        <translation>6. Tropical birds</translation>
    </message>
    <message>
        <source>7. Чайки</source>
        <translation>7. Seagulls</translation>
    </message>
    <message>
        <source>8. Ручей</source>
        <translation>8. Brook</translation>
    </message>
    <message>
        <source>9. Бурная река</source>
        <translation>9. Rushing river</translation>
    </message>
    <message>
        <source>10. Ветер</source>
        <translation>10. Wind</translation>
    </message>
    <message>
        <source>11. Сильный дождь</source>
        <translation>11. Heavy rain</translation>
    </message>
    <message>
        <source>12. Раскаты грома</source>
        <translation>12. Thunder</translation>
    </message>
    <message>
        <source>13. Ночной шум</source>
        <translation>13. Night sounds</translation>
    </message>
</context>
<context>
    <name>sonavis::FlashingLight</name>
    <message>
        <source>Меры безопасности</source>
        <translation>Safety Precautions</translation>
    </message>
    <message>
        <source>Прежде чем свет начнёт мигать, прочтите меры безопасности.

Мигающий свет с частотой примерно от 3 до 60 Гц, особенно от 15 до 25 Гц, может вызвать эпилептический припадок даже у человека, у которого раньше припадков не было. Не пользуйтесь зрительным воздействием, если у вас или у ваших кровных родственников были эпилептические припадки, судороги или потери сознания. Красные вспышки опаснее других цветов.

Немедленно прекратите сеанс при любых странных ощущениях (головокружение, головная боль, тошнота, подёргивание мышц или век, нарушение зрения, тревога): нажмите любую клавишу, вводящую символ, или закройте глаза ладонями.

Экран показывает одну картинку за одно обновление, поэтому мигание чаще половины частоты обновления экрана (30 Гц при 60 Гц) он передать не может: при такой частоте свет не мигает, а горит ровно, и главное окно говорит об этом. Звук при этом не меняется.

Вы прочитали меры безопасности?</source>
        <translation>Before the light starts flashing, read the safety precautions.

Light flashing at about 3 to 60 Hz, especially at 15 to 25 Hz, can trigger an epileptic seizure even in someone who has never had one. Do not use visual stimulation if you or any of your blood relatives have had epileptic seizures, convulsions or losses of consciousness. Red flashes are more dangerous than other colours.

Stop the session at once if you feel anything unusual (dizziness, headache, nausea, twitching of muscles or eyelids, disturbed vision, anxiety): press any key that types a character, or cover your eyes with your hands.

The screen shows one picture per refresh, so it cannot flash faster than half its refresh rate (30 Hz at 60 Hz): at such a rate the light does not flash but stays on steadily, and the main window says so. The sound does not change.

Have you read the safety precautions?</translation>
    </message>
</context>
<context>
    <name>sonavis::MainWindow</name>
    <message>
        <source>Частота %1 Гц выше половины частоты обновления экрана (%2 Гц): свет не мигает, а горит ровно</source>
        <translation>%1 Hz is above half the screen refresh rate (%2 Hz): the light does not flash but stays on steadily</translation>
    </message>
    <message>
        <source>Метод аудиовоздействия не выбран</source>
        <translation>No sound stimulation chosen</translation>
    </message>
    <message>
        <source>Метод видеовоздействия не выбран</source>
        <translation>No visual stimulation chosen</translation>
    </message>
    <message>
        <source>Здравствуйте

Сейчас будет запущена программа для аудио/видеостимуляции мозга. Перед первым использованием программы настоятельно рекомендуется прочитать инструкцию, чтобы избежать причинения вреда своему здоровью.</source>
        <translation>Hello

This program stimulates the brain with sound and light. Before using it for the first time, please read the instructions so as not to harm your health.</translation>
    </message>
    <message>
        <source>Язык сменится при следующем запуске.</source>
        <translation>The language will change the next time Sonavis starts.</translation>
    </message>
    <message>
        <source>Сонавис</source>
        <translation>Sonavis</translation>
    </message>
    <message>
        <source>Частота воздействия:</source>
        <translation>Stimulation frequency:</translation>
    </message>
    <message>
        <source>Гц</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>Длительность воздействия:</source>
        <translation>Session duration:</translation>
    </message>
    <message>
        <source>мин.</source>
        <translation>min</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Вид звукового воздействия:</source>
        <translation>Sound stimulation:</translation>
    </message>
    <message>
        <source>Настройки звукового воздействия</source>
        <translation>Sound Stimulation Settings</translation>
    </message>
    <message>
        <source>Настройки аудио</source>
        <translation>Audio Settings</translation>
    </message>
    <message>
        <source>Вид зрительного воздействия:</source>
        <translation>Visual stimulation:</translation>
    </message>
    <message>
        <source>Настройки зрительного воздействия</source>
        <translation>Visual Stimulation Settings</translation>
    </message>
    <message>
        <source>Настройки видео</source>
        <translation>Video Settings</translation>
    </message>
    <message>
        <source>Фоновое звучание (шум):</source>
        <translation>Background sound (noise):</translation>
    </message>
    <message>
        <source>Настройки фонового шума</source>
        <translation>Background Sound Settings</translation>
    </message>
    <message>
        <source>Программа воздействия:</source>
        <translation>Stimulation program:</translation>
    </message>
    <message>
        <source>Создать новую</source>
        <translation>Create New</translation>
    </message>
    <message>
        <source>Открыть с диска</source>
        <translation>Open from Disk</translation>
    </message>
    <message>
        <source>Библиотека программ…</source>
        <translation>Program Library…</translation>
    </message>
    <message>
        <source>Описание программы воздействия</source>
        <translation>Program Description</translation>
    </message>
    <message>
        <source>Редактировать программу воздействия</source>
        <translation>Edit Stimulation Program</translation>
    </message>
    <message>
        <source>Закрыть программу воздействия</source>
        <translation>Close Stimulation Program</translation>
    </message>
    <message>
        <source>Язык</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Как на рабочем столе</source>
        <translation>Same as the desktop</translation>
    </message>
    <message>
        <source>Не удалось сохранить настройки.</source>
        <translation>Could not save the settings.</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>%1 Гц, %2</source>
        <translation>%1 Hz, %2</translation>
    </message>
</context>
<context>
    <name>sonavis::MediaPlayer</name>
    <message>
        <source>Сонавис</source>
        <translation>Sonavis</translation>
    </message>
</context>
<context>
    <name>sonavis::ProgramEdits</name>
    <message>
        <source>Изменить значение точки</source>
        <translation>Change Point Value</translation>
    </message>
    <message>
        <source>Добавить точку перегиба</source>
        <translation>Add Point</translation>
    </message>
    <message>
        <source>Удалить точку перегиба</source>
        <translation>Delete Point</translation>
    </message>
</context>
<context>
    <name>sonavis::ProgramFile</name>
    <message>
        <source>Файл имеет неизвестный формат</source>
        <translation>The file has an unknown format</translation>
    </message>
</context>
<context>
    <name>sonavis::ProgramFileMessages</name>
    <message>
        <source>«%1» — не файл программы воздействия.</source>
        <translation>“%1” is not a stimulation program file.</translation>
    </message>
    <message>
        <source>«%1» — не обычный файл (канал, устройство или папка), а не файл программы воздействия. Программа не загружена.</source>
        <translation>“%1” is not a regular file (it is a pipe, a device or a folder), so not a stimulation program file. The program was not loaded.</translation>
    </message>
    <message>
        <source>Файл «%1» больше, чем бывает программа воздействия (файл больше 64 МБ или в нём слишком длинный текст). Программа не загружена.</source>
        <translation>The file “%1” is larger than a stimulation program can be (the file is over 64 MB or holds too long a text). The program was not loaded.</translation>
    </message>
    <message>
        <source>Файл «%1» повреждён: он обрывается раньше, чем заканчивается программа воздействия. Прочитанная часть программы загружена.</source>
        <translation>The file “%1” is damaged: it ends before the stimulation program does. The part that was read has been loaded.</translation>
    </message>
    <message>
        <source>Файл «%1» повреждён: он обрывается раньше, чем заканчивается программа воздействия. Прочитанная часть не используется.</source>
        <translation>The file “%1” is damaged: it ends before the stimulation program does. The part that was read is not used.</translation>
    </message>
    <message>
        <source>Файл «%1» не найден.</source>
        <translation>The file “%1” was not found.</translation>
    </message>
    <message>
        <source>«%1» — это папка, а не файл программы воздействия.</source>
        <translation>“%1” is a folder, not a stimulation program file.</translation>
    </message>
    <message>
        <source>Нет прав на чтение файла «%1».</source>
        <translation>You have no permission to read the file “%1”.</translation>
    </message>
    <message>
        <source>Не удалось прочитать файл «%1».</source>
        <translation>Could not read the file “%1”.</translation>
    </message>
</context>
<context>
    <name>sonavis::ProgramModel</name>
    <message>
        <source>Частота воздействия</source>
        <translation>Stimulation frequency</translation>
    </message>
    <message>
        <source>Гц</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>Громкость</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Вид звукового воздействия</source>
        <translation>Sound stimulation</translation>
    </message>
    <message>
        <source>Вид зрительного воздействия</source>
        <translation>Visual stimulation</translation>
    </message>
    <message>
        <source>Вид фонового звучания (шума)</source>
        <translation>Background sound (noise)</translation>
    </message>
    <message>
        <source>Бинауральные биения: Несущая частота</source>
        <translation>Binaural beats: Carrier frequency</translation>
    </message>
    <message>
        <source>Амплитудная модуляция: Несущая частота</source>
        <translation>Amplitude modulation: Carrier frequency</translation>
    </message>
    <message>
        <source>Частотная модуляция: Базовая частота</source>
        <translation>Frequency modulation: Base frequency</translation>
    </message>
    <message>
        <source>Частотная модуляция: Смещение базовой частоты</source>
        <translation>Frequency modulation: Frequency deviation</translation>
    </message>
    <message>
        <source>Движущиеся окружности: Расстояние между окружностями</source>
        <translation>Moving circles: Circle spacing</translation>
    </message>
    <message>
        <source>Тч.</source>
        <translation>px</translation>
    </message>
    <message>
        <source>Движущиеся окружности: Толщина окружностей</source>
        <translation>Moving circles: Circle thickness</translation>
    </message>
    <message>
        <source>Громкость фонового звучания</source>
        <translation>Background volume</translation>
    </message>
    <message>
        <source>Моя программа воздействия</source>
        <translation>My stimulation program</translation>
    </message>
</context>
<context>
    <name>sonavis::ProgramSession</name>
    <message>
        <source>Не удалось импортировать сеанс.</source>
        <translation>Could not import the session.</translation>
    </message>
    <message>
        <source>Не удалось сохранить программу воздействия.</source>
        <translation>Could not save the stimulation program.</translation>
    </message>
    <message>
        <source>Последние изменения не были сохранены.<byte value="xd"/><byte value="xd"/>Продолжить?</source>
        <translation>The latest changes have not been saved.<byte value="xd"/><byte value="xd"/>Continue?</translation>
    </message>
    <message>
        <source>Предупреждение</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Последние изменения не были сохранены.<byte value="xd"/><byte value="xd"/>Сохранить программу воздействия перед выходом?</source>
        <translation>The latest changes have not been saved.<byte value="xd"/><byte value="xd"/>Save the stimulation program before quitting?</translation>
    </message>
    <message>
        <source>Программа воздействия (*.snv)</source>
        <translation>Stimulation program (*.snv)</translation>
    </message>
    <message>
        <source>Сеанс SBaGen или Gnaural (*.sbg *.gnaural)</source>
        <translation>SBaGen or Gnaural session (*.sbg *.gnaural)</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>sonavis::RunController</name>
    <message>
        <source>Звук недоступен; воздействие идёт без звука.</source>
        <translation>Sound is unavailable; the stimulation goes on without sound.</translation>
    </message>
    <message>
        <source>Связь со звуковым сервером потеряна; воздействие идёт без звука.</source>
        <translation>The connection to the sound server was lost; the stimulation goes on without sound.</translation>
    </message>
    <message>
        <source>Начать</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Прекратить</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Не используется</source>
        <translation>Not used</translation>
    </message>
    <message>
        <source>Пауза</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Продолжить</source>
        <translation>Continue</translation>
    </message>
</context>
<context>
    <name>sonavis::RunTime</name>
    <message>
        <source>%1 / осталось %2</source>
        <translation>%1 / left %2</translation>
    </message>
</context>
<context>
    <name>sonavis::SettingsStore</name>
    <message>
        <source>Файл настроек «%1» — не обычный файл (канал, устройство или папка). Он не прочитан: действуют начальные настройки.</source>
        <translation>The settings file “%1” is not a regular file (it is a pipe, a device or a folder). It was not read: the initial settings apply.</translation>
    </message>
    <message>
        <source>Файл настроек «%1» больше 64 МБ. Он не прочитан: действуют начальные настройки.</source>
        <translation>The settings file “%1” is larger than 64 MB. It was not read: the initial settings apply.</translation>
    </message>
</context>
<context>
    <name>sonavis::StayAwake</name>
    <message>
        <source>Сеанс стимуляции</source>
        <translation>Stimulation session</translation>
    </message>
</context>
<context>
    <name>sonavis::edit_step</name>
    <message>
        <source>перемещение точки</source>
        <translation>Move Point</translation>
    </message>
    <message>
        <source>добавление точки</source>
        <translation>Add Point</translation>
    </message>
    <message>
        <source>удаление точки</source>
        <translation>Delete Point</translation>
    </message>
    <message>
        <source>изменение значения</source>
        <translation>Change Point Value</translation>
    </message>
    <message>
        <source>изменение названия</source>
        <translation>Change Name</translation>
    </message>
    <message>
        <source>изменение даты</source>
        <translation>Change Date</translation>
    </message>
    <message>
        <source>изменение автора</source>
        <translation>Change Author</translation>
    </message>
    <message>
        <source>изменение описания</source>
        <translation>Change Description</translation>
    </message>
    <message>
        <source>изменение длительности</source>
        <translation>Change Duration</translation>
    </message>
    <message>
        <source>изменение повтора</source>
        <translation>Change Restart</translation>
    </message>
</context>
</TS>
