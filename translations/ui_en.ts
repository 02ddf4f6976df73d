<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>sonavis::AudioSettingsDialog</name>
    <message>
        <source>Настройки аудио</source>
        <translation>Audio Settings</translation>
    </message>
    <message>
        <source>Аудиоустройство:</source>
        <translation>Audio device:</translation>
    </message>
    <message>
        <source>Регулятор громкости</source>
        <translation>Volume Control</translation>
    </message>
    <message>
        <source>Параметры аудиопотока</source>
        <translation>Audio Stream</translation>
    </message>
    <message>
        <source>Частота дискретизации:</source>
        <translation>Sample rate:</translation>
    </message>
    <message>
        <source>Гц</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>Число бит на фрагмент:</source>
        <translation>Bits per sample:</translation>
    </message>
    <message>
        <source>бит</source>
        <translation>bits</translation>
    </message>
    <message>
        <source>Громкость</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>максимум</source>
        <translation>max</translation>
    </message>
    <message>
        <source>минимум</source>
        <translation>min</translation>
    </message>
    <message>
        <source>Громкость воздействия и фона вместе больше 100 %: оба звука приглушены в равной мере, чтобы звук не искажался.</source>
        <translation>Stimulation and background volumes together exceed 100 %: both are lowered equally so that the sound does not distort.</translation>
    </message>
    <message>
        <source>Плавное начало, с:</source>
        <translation>Fade in, s:</translation>
    </message>
    <message>
        <source>Плавное окончание, с:</source>
        <translation>Fade out, s:</translation>
    </message>
    <message>
        <source>Регулятор громкости не установлен.

Установите пакет pavucontrol (например, командой «sudo apt install pavucontrol») или регулятор громкости своего рабочего стола.</source>
        <translation>No volume control is installed.

Install the pavucontrol package (for example with “sudo apt install pavucontrol”) or your desktop&apos;s volume control.</translation>
    </message>
</context>
<context>
    <name>sonavis::BackgroundSoundDialog</name>
    <message>
        <source>Параметры фонового шума</source>
        <translation>Background Sound Parameters</translation>
    </message>
    <message>
        <source>Громкость</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Файл не найден</source>
        <translation>File not found</translation>
    </message>
    <message>
        <source>Путь к звуковому файлу (WAV, FLAC, Ogg, Opus, MP3)</source>
        <translation>Path to the sound file (WAV, FLAC, Ogg, Opus, MP3)</translation>
    </message>
    <message>
        <source>Неверный формат файла</source>
        <translation>Invalid file format</translation>
    </message>
    <message>
        <source>Звуковые файлы (*.wav *.flac *.ogg *.oga *.opus *.mp3 *.aif *.aiff);;WAV (PCM) - файлы (*.wav);;Все файлы (*)</source>
        <translation>Sound files (*.wav *.flac *.ogg *.oga *.opus *.mp3 *.aif *.aiff);;WAV (PCM) files (*.wav);;All files (*)</translation>
    </message>
</context>
<context>
    <name>sonavis::ChoiceValueDialog</name>
    <message>
        <source>Значение точки</source>
        <translation>Point Value</translation>
    </message>
    <message>
        <source>Установить</source>
        <translation>Set</translation>
    </message>
</context>
<context>
    <name>sonavis::CurvePage</name>
    <message>
        <source>Параметр:</source>
        <translation>Parameter:</translation>
    </message>
    <message>
        <source>Запустить с текущей позиции</source>
        <translation>Play from Current Position</translation>
    </message>
    <message>
        <source>Остановить</source>
        <translation>Stop</translation>
    </message>
</context>
<context>
    <name>sonavis::DialogLayout</name>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>sonavis::DialogSessionView</name>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Не сохранять</source>
        <translation>Don&apos;t Save</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Что не перенесено из сеанса</source>
        <translation>What Was Not Imported</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Сонавис</source>
        <translation>Sonavis</translation>
    </message>
</context>
<context>
    <name>sonavis::GnauralImport</name>
    <message>
        <source>бинауральные биения</source>
        <translation>binaural beats</translation>
    </message>
    <message>
        <source>розовый шум</source>
        <translation>pink noise</translation>
    </message>
    <message>
        <source>звук из файла</source>
        <translation>sound file</translation>
    </message>
    <message>
        <source>изохронный тон</source>
        <translation>isochronic tone</translation>
    </message>
    <message>
        <source>капли воды</source>
        <translation>water drops</translation>
    </message>
    <message>
        <source>дождь</source>
        <translation>rain</translation>
    </message>
    <message>
        <source>голос неизвестного вида</source>
        <translation>voice of an unknown kind</translation>
    </message>
    <message>
        <source>Строка %1: %2</source>
        <translation>Line %1: %2</translation>
    </message>
    <message>
        <source>&lt;%1&gt; не число: «%2»</source>
        <translation>&lt;%1&gt; is not a number: “%2”</translation>
    </message>
    <message>
        <source>у &lt;entry&gt; атрибут %1 не число: «%2»</source>
        <translation>attribute %1 of &lt;entry&gt; is not a number: “%2”</translation>
    </message>
    <message>
        <source>Файл пуст: в нём нет расписания Gnaural (&lt;schedule&gt;)</source>
        <translation>The file is empty: it holds no Gnaural schedule (&lt;schedule&gt;)</translation>
    </message>
    <message>
        <source>файл не является правильным XML: %1</source>
        <translation>the file is not well-formed XML: %1</translation>
    </message>
    <message>
        <source>В файле нет расписания Gnaural (&lt;schedule&gt;)</source>
        <translation>The file holds no Gnaural schedule (&lt;schedule&gt;)</translation>
    </message>
    <message>
        <source>ожидалось расписание Gnaural &lt;schedule&gt;, а не &lt;%1&gt;</source>
        <translation>expected a Gnaural schedule &lt;schedule&gt;, not &lt;%1&gt;</translation>
    </message>
    <message>
        <source>Голос в строке %1 (%2)</source>
        <translation>The voice on line %1 (%2)</translation>
    </message>
    <message>
        <source>Голос в строке %1 (%2, «%3»)</source>
        <translation>The voice on line %1 (%2, “%3”)</translation>
    </message>
    <message>
        <source>%1 заглушён и не переносится</source>
        <translation>%1 is muted and is not imported</translation>
    </message>
    <message>
        <source>%1 не переносится (переносится только первый голос этого вида)</source>
        <translation>%1 is not imported (only the first voice of its kind is)</translation>
    </message>
    <message>
        <source>%1 не переносится</source>
        <translation>%1 is not imported</translation>
    </message>
    <message>
        <source>В расписании нет голоса бинауральных биений: звуковое воздействие отключено</source>
        <translation>The schedule has no binaural beat voice: sound stimulation is off</translation>
    </message>
    <message>
        <source>Сеанс Gnaural</source>
        <translation>Gnaural session</translation>
    </message>
    <message>
        <source>Расписание повторяется %1 раз: программа повторяется, пока её не остановят</source>
        <translation>The schedule repeats %1 times: the program repeats until it is stopped</translation>
    </message>
    <message>
        <source>Частота биений ограничена пределами 0,01–30 Гц в %1 записях</source>
        <translation>Beat frequency held to 0.01–30 Hz in %1 entries</translation>
    </message>
    <message>
        <source>Несущая частота ограничена пределами 50–1000 Гц в %1 записях</source>
        <translation>Carrier frequency held to 50–1000 Hz in %1 entries</translation>
    </message>
    <message>
        <source>у &lt;entry&gt; отрицательная длительность: время идёт назад</source>
        <translation>&lt;entry&gt; has a negative duration: time runs backwards</translation>
    </message>
</context>
<context>
    <name>sonavis::HelpWindow</name>
    <message>
        <source>Назад</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Вперёд</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>Содержание</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Справка: %1</source>
        <translation>Help: %1</translation>
    </message>
</context>
<context>
    <name>sonavis::ImportedProgram</name>
    <message>
        <source>«%1» — не обычный файл (устройство, канал или папка)</source>
        <translation>“%1” is not a regular file (a device, a pipe or a folder)</translation>
    </message>
    <message>
        <source>Файл «%1» больше %2 МБ: таких сеансов не бывает</source>
        <translation>The file “%1” is larger than %2 MB: no session is that large</translation>
    </message>
    <message>
        <source>Не удалось прочитать файл «%1»</source>
        <translation>Could not read the file “%1”</translation>
    </message>
    <message>
        <source>%1: знаки, которых нет в кодировке программы, заменены на «?»</source>
        <translation>%1: characters the program&apos;s encoding lacks are replaced with “?”</translation>
    </message>
    <message>
        <source>%1: обрезано до %2 знаков</source>
        <translation>%1: cut to %2 characters</translation>
    </message>
    <message>
        <source>Название</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Описание</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Автор</source>
        <translation>Author</translation>
    </message>
    <message>
        <source>Длительность сеанса %1 с ограничена до %2 с</source>
        <translation>Session length %1 s held to %2 s</translation>
    </message>
</context>
<context>
    <name>sonavis::NumericValueDialog</name>
    <message>
        <source>Значение точки</source>
        <translation>Point Value</translation>
    </message>
    <message>
        <source>Установить</source>
        <translation>Set</translation>
    </message>
</context>
<context>
    <name>sonavis::ProgramDescriptionWindow</name>
    <message>
        <source>     На данный момент программа воздействия не используется. Вы можете открыть существующую программу либо создать новую, запустив редактор программ.
     Дополнительные файлы программ воздействия вы можете скачать с сайта %1</source>
        <translation>     No stimulation program is in use at the moment. You can open an existing program or create a new one in the program editor.
     More stimulation programs can be downloaded from the website %1</translation>
    </message>
    <message>
        <source>Описание программы воздействия</source>
        <translation>Program Description</translation>
    </message>
</context>
<context>
    <name>sonavis::ProgramEditorWindow</name>
    <message>
        <source>Статические параметры</source>
        <translation>Static Parameters</translation>
    </message>
    <message>
        <source>Динамические параметры</source>
        <translation>Dynamic Parameters</translation>
    </message>
    <message>
        <source>Создать новую программу</source>
        <translation>Create New Program</translation>
    </message>
    <message>
        <source>Открыть из файла</source>
        <translation>Open from File</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Новый</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Сохранить как…</source>
        <translation>Save As…</translation>
    </message>
    <message>
        <source>Экспорт звука…</source>
        <translation>Export Sound…</translation>
    </message>
    <message>
        <source>Правка</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Повторить</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Отменить: %1</source>
        <translation>Undo: %1</translation>
    </message>
    <message>
        <source>Повторить: %1</source>
        <translation>Redo: %1</translation>
    </message>
    <message>
        <source>Редактор программ воздействия</source>
        <translation>Stimulation Program Editor</translation>
    </message>
</context>
<context>
    <name>sonavis::ProgramLibraryDialog</name>
    <message>
        <source>%1 ч %2 мин</source>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>%1 мин</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>Библиотека программ</source>
        <translation>Program Library</translation>
    </message>
    <message>
        <source>Название</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Длительность</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Назначение</source>
        <translation>Purpose</translation>
    </message>
    <message>
        <source>Частота воздействия</source>
        <translation>Stimulation frequency</translation>
    </message>
    <message>
        <source>Использовать</source>
        <translation>Use</translation>
    </message>
    <message>
        <source>Частота воздействия:</source>
        <translation>Stimulation frequency:</translation>
    </message>
</context>
<context>
    <name>sonavis::PropertiesPage</name>
    <message>
        <source>Название программы:</source>
        <translation>Program name:</translation>
    </message>
    <message>
        <source>Дата создания или модификации:</source>
        <translation>Created or modified:</translation>
    </message>
    <message>
        <source>Автор:</source>
        <translation>Author:</translation>
    </message>
    <message>
        <source>Описание:</source>
        <translation>Description:</translation>
    </message>
    <message>
        <source>Длительность программы воздействия:</source>
        <translation>Program duration:</translation>
    </message>
    <message>
        <source>секунд</source>
        <translation>seconds</translation>
    </message>
    <message>
        <source>Перезапускать программу после её завершения</source>
        <translation>Restart the program when it ends</translation>
    </message>
</context>
<context>
    <name>sonavis::SbagenImport</name>
    <message>
        <source>Строка %1: %2</source>
        <translation>Line %1: %2</translation>
    </message>
    <message>
        <source>набор «%1»: %2</source>
        <translation>tone set “%1”: %2</translation>
    </message>
    <message>
        <source>параметры запуска «%1…» не переносятся</source>
        <translation>the options “%1…” are not imported</translation>
    </message>
    <message>
        <source>блок «%1» не переносится</source>
        <translation>the block “%1” is not imported</translation>
    </message>
    <message>
        <source>блок не закрыт знаком «}»</source>
        <translation>the block is not closed with “}”</translation>
    </message>
    <message>
        <source>В файле нет ни одной строки времени: нечего воспроизводить</source>
        <translation>The file has no time line: there is nothing to play</translation>
    </message>
    <message>
        <source>набор «%1» без тонов</source>
        <translation>tone set “%1” has no tones</translation>
    </message>
    <message>
        <source>форма волны тона «%1» не переносится (звучит синусоида)</source>
        <translation>the waveform of the tone “%1” is not imported (a sine wave plays)</translation>
    </message>
    <message>
        <source>неизвестный тон «%1»</source>
        <translation>unknown tone “%1”</translation>
    </message>
    <message>
        <source>второй шум «%1» не переносится</source>
        <translation>the second noise “%1” is not imported</translation>
    </message>
    <message>
        <source>звук из файла «%1» не переносится</source>
        <translation>the sound file “%1” is not imported</translation>
    </message>
    <message>
        <source>колокол «%1» не переносится</source>
        <translation>the bell “%1” is not imported</translation>
    </message>
    <message>
        <source>вращающийся звук «%1» не переносится</source>
        <translation>the spinning sound “%1” is not imported</translation>
    </message>
    <message>
        <source>изохронный тон «%1» не переносится</source>
        <translation>the isochronic tone “%1” is not imported</translation>
    </message>
    <message>
        <source>ещё один тон «%1» не переносится (переносится только первый)</source>
        <translation>a further tone “%1” is not imported (only the first one is)</translation>
    </message>
    <message>
        <source>тон «%1» без биений перенесён как биения с наименьшей частотой</source>
        <translation>the tone “%1” without beats is imported as beats at the lowest frequency</translation>
    </message>
    <message>
        <source>«NOW» после времени суток: время не может идти назад</source>
        <translation>“NOW” after a clock time: time cannot run backwards</translation>
    </message>
    <message>
        <source>неверное время «%1»</source>
        <translation>invalid time “%1”</translation>
    </message>
    <message>
        <source>время идёт назад</source>
        <translation>time runs backwards</translation>
    </message>
    <message>
        <source>неизвестная строка «%1»</source>
        <translation>unknown line “%1”</translation>
    </message>
    <message>
        <source>время суток после «NOW»: задайте его как +ЧЧ:ММ</source>
        <translation>a clock time after “NOW”: give it as +HH:MM</translation>
    </message>
    <message>
        <source>после времени нет имени набора</source>
        <translation>no tone set name after the time</translation>
    </message>
    <message>
        <source>лишнее «%1» после имени набора</source>
        <translation>stray “%1” after the tone set name</translation>
    </message>
    <message>
        <source>вызов блока «%1» не переносится</source>
        <translation>the call of the block “%1” is not imported</translation>
    </message>
    <message>
        <source>набор «%1» не определён</source>
        <translation>tone set “%1” is not defined</translation>
    </message>
    <message>
        <source>последний набор звучит %1 — SBaGen играл бы его до остановки</source>
        <translation>the last tone set plays for %1 — SBaGen would play it until stopped</translation>
    </message>
    <message>
        <source>Сеанс SBaGen</source>
        <translation>SBaGen session</translation>
    </message>
    <message>
        <source>частота биений %1 Гц ограничена пределами 0,01–30 Гц</source>
        <translation>beat frequency %1 Hz held to 0.01–30 Hz</translation>
    </message>
    <message>
        <source>несущая частота %1 Гц ограничена пределами 50–1000 Гц</source>
        <translation>carrier frequency %1 Hz held to 50–1000 Hz</translation>
    </message>
    <message>
        <source>громкость тона ограничена 100 %</source>
        <translation>tone volume held to 100 %</translation>
    </message>
    <message>
        <source>громкость шума ограничена 100 %</source>
        <translation>noise volume held to 100 %</translation>
    </message>
</context>
<context>
    <name>sonavis::SoundEffectDialog</name>
    <message>
        <source>Параметры звукового воздействия</source>
        <translation>Sound Stimulation Parameters</translation>
    </message>
    <message>
        <source>Бинауральные биения</source>
        <translation>Binaural Beats</translation>
    </message>
    <message>
        <source>Несущая частота:</source>
        <translation>Carrier frequency:</translation>
    </message>
    <message>
        <source>Гц</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>Амплитудная модуляция</source>
        <translation>Amplitude Modulation</translation>
    </message>
    <message>
        <source>Частотная модуляция</source>
        <translation>Frequency Modulation</translation>
    </message>
    <message>
        <source>Базовая частота:</source>
        <translation>Base frequency:</translation>
    </message>
    <message>
        <source>Смещение базовой частоты:</source>
        <translation>Frequency deviation:</translation>
    </message>
    <message>
        <source>Биения белого шума</source>
        <translation>White Noise Beats</translation>
    </message>
    <message>
        <source>Модуляция белого шума</source>
        <translation>Modulated White Noise</translation>
    </message>
    <message>
        <source>Дополнительных настроек не требуется</source>
        <translation>No further settings needed</translation>
    </message>
    <message>
        <source>Изохронные тоны</source>
        <translation>Isochronic Tones</translation>
    </message>
    <message>
        <source>Доля звучания в периоде:</source>
        <translation>Duty cycle:</translation>
    </message>
    <message>
        <source>Длительность фронта импульса:</source>
        <translation>Pulse ramp:</translation>
    </message>
    <message>
        <source>% периода</source>
        <translation>% of period</translation>
    </message>
</context>
<context>
    <name>sonavis::SoundExport</name>
    <message>
        <source>Неизвестный вид звукового файла: %1</source>
        <translation>Unknown sound file type: %1</translation>
    </message>
    <message>
        <source>Не удалось записать файл: %1</source>
        <translation>Could not write the file: %1</translation>
    </message>
    <message>
        <source>Экспорт звука в файл «%1»…</source>
        <translation>Exporting sound to “%1”…</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Экспорт звука</source>
        <translation>Export Sound</translation>
    </message>
    <message>
        <source>Экспорт звука закончен.

Файл: «%1»</source>
        <translation>Sound export finished.

File: “%1”</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>sonavis::VideoSettingsDialog</name>
    <message>
        <source>Настройки видео</source>
        <translation>Video Settings</translation>
    </message>
    <message>
        <source>Интервал между обновлениями экрана:</source>
        <translation>Screen refresh interval:</translation>
    </message>
    <message>
        <source>мс</source>
        <translation>ms</translation>
    </message>
</context>
<context>
    <name>sonavis::VisualEffectDialog</name>
    <message>
        <source>Параметры зрительного воздействия</source>
        <translation>Visual Stimulation Parameters</translation>
    </message>
    <message>
        <source>Плавный стробоскоп</source>
        <translation>Smooth Strobe</translation>
    </message>
    <message>
        <source>Дополнительных настроек не требуется</source>
        <translation>No further settings needed</translation>
    </message>
    <message>
        <source>Дискретный стробоскоп</source>
        <translation>On/Off Strobe</translation>
    </message>
    <message>
        <source>Цвет 1</source>
        <translation>Colour 1</translation>
    </message>
    <message>
        <source>Цвет 2</source>
        <translation>Colour 2</translation>
    </message>
    <message>
        <source>Внимание: красные вспышки опаснее других цветов — чаще вызывают эпилептический припадок. Лучше выберите другой цвет.</source>
        <translation>Warning: red flashes are more dangerous than other colours — they trigger epileptic seizures more often. Better choose another colour.</translation>
    </message>
    <message>
        <source>Движущиеся окружности</source>
        <translation>Moving Circles</translation>
    </message>
    <message>
        <source>Расстояние между окружностями:</source>
        <translation>Circle spacing:</translation>
    </message>
    <message>
        <source>точек</source>
        <translation>px</translation>
    </message>
    <message>
        <source>Толщина окружностей:</source>
        <translation>Circle thickness:</translation>
    </message>
</context>
</TS>
