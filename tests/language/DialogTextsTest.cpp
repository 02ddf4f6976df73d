// Run twice: as ru/… (the windows in Russian, the program's own texts) and as en/… (the
// English translation installed: texts_tests --language=en).
//
// Every window of src/ui shown as a user opens it, at its normal size: no text cut off
// or run under a neighbour in either language, the key texts in the language installed,
// and under English no Russian letter but in what the program itself holds (a help
// page's title); the library's programs have English names and descriptions of their own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EditorTestSupport.h"
#include "OwnedState.h"
#include "ShownTexts.h"
#include "core/Language.h"
#include "core/ProgramSession.h"
#include "core/Settings.h"
#include "core/Status.h"
#include "programs/Cp1251.h"
#include "programs/ProgramEdits.h"
#include "programs/ProgramModel.h"
#include "programs/import/GnauralImport.h"
#include "programs/import/ImportedProgram.h"
#include "programs/import/SbagenImport.h"
#include "ui/audio/AudioDialogs.h"
#include "ui/editor/ChoiceValueDialog.h"
#include "ui/editor/DialogSessionView.h"
#include "ui/editor/NumericValueDialog.h"
#include "ui/editor/ProgramDescriptionWindow.h"
#include "ui/editor/ProgramEditorWindow.h"
#include "ui/editor/ProgramLibraryDialog.h"
#include "ui/editor/SoundExport.h"
#include "ui/help/HelpWindow.h"
#include "ui/video/VideoDialogs.h"

using namespace sonavis;
using namespace sonavis::test;

namespace {

bool InEnglish() {
    return InstalledLanguage() == UiLanguage::English;
}

QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

// A text as the sources write it and as the English translation gives it.
struct KeyText {
    const char* russian;
    const char* english;
};

// Controls placed by hand (their parent has no layout) whose text reaches out of the
// parent or under a neighbour: a text longer than the room the design made for it.
std::vector<ShownText> CrowdedTexts(const QWidget& root) {
    std::vector<ShownText> crowded;
    for (const QWidget* widget : root.findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->isWindow()) continue;
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            text = label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            text = button->text();
        else if (const auto* box = qobject_cast<const QGroupBox*>(widget))
            text = box->title();
        const QWidget* parent = widget->parentWidget();
        if (text.trimmed().isEmpty() || !parent || parent->layout()) continue;
        // A label's text takes the width it needs from the left; a wider label is room to spare.
        QRect place = widget->geometry();
        if (const auto* label = qobject_cast<const QLabel*>(widget); label && !label->wordWrap())
            place.setWidth(std::min(place.width(), label->sizeHint().width()));
        if (!parent->rect().contains(place))
            crowded.push_back({WhereIs(*widget) + " reaches out of its parent", ReadText(text)});
        for (const QObject* object : parent->children()) {
            const auto* sibling = qobject_cast<const QWidget*>(object);
            if (!sibling || sibling == widget || !sibling->isVisible() || sibling->isWindow()) continue;
            if (place.intersects(sibling->geometry()))
                crowded.push_back({WhereIs(*widget) + " runs under " + WhereIs(*sibling), ReadText(text)});
        }
    }
    return crowded;
}

// The texts of programs/ and core/ that these windows show on their controls (parameter
// names, units and choices, the curve's popup items, the session's question): their
// English comes with translations/app_en.ts. Until that file has them they are still
// Russian there; once it has them (its parameter names are the sign) they are held to
// English like every other text.
struct LowerLayerText {
    std::string control; // the object name of the control or window that shows it
    QString text;
};

std::vector<LowerLayerText> LowerLayerTextsNotYetTranslated() {
    const char* probe = "Частота воздействия";
    if (QCoreApplication::translate("sonavis::ProgramModel", probe) != Utf8(probe)) return {};
    std::vector<LowerLayerText> texts;
    for (const ProgramParameter& parameter : DefaultParameters()) {
        texts.push_back({"parameterBox", QString::fromStdString(Utf8FromCp1251(parameter.Name))});
        texts.push_back({"unitLabel", QString::fromStdString(Utf8FromCp1251(parameter.Units))});
        for (const std::string& choice : DiscreteChoices(parameter))
            texts.push_back({"valueBox", QString::fromStdString(choice)});
    }
    for (const char* item : {kEditPointItem, kAddPointItem, kDeletePointItem})
        texts.push_back({"popupMenu", Utf8(item)});
    texts.push_back({"saveChangesQuestion", Utf8(kDropChangesCaption)});
    texts.push_back({"qt_msgbox_label", Utf8(kSaveBeforeClosingQuestion)
                                            .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                            .replace(QLatin1Char('\r'), QLatin1Char('\n'))});
    return texts;
}

bool NotYetTranslated(const std::vector<LowerLayerText>& pending, const ShownText& shown) {
    return std::any_of(pending.begin(), pending.end(), [&shown](const LowerLayerText& text) {
        return text.text == shown.text && shown.where.find("'" + text.control + "'") != std::string::npos;
    });
}

// What a case reads of its window: the window, and texts the user reads that ShownTexts
// does not gather (a read-only text box of the window's own words).
struct Reading {
    const QWidget* window = nullptr;
    std::vector<QString> more;
};

struct WindowCase {
    const char* name;
    // Opens the window as the program does, at its normal size, calls `read` with it
    // shown, and closes it.
    std::function<void(const std::function<void(const Reading&)>& read)> open;
    std::vector<KeyText> keyTexts;
    // Texts that are the program's or the help's own, shown as written in any language.
    std::function<bool(const QString&)> ownText = [](const QString&) { return false; };
};

void PrintTo(const WindowCase& windowCase, std::ostream* out) {
    *out << windowCase.name;
}

// Shows `window` (kept alive by the caller) and reads it.
void ShowAndRead(QWidget& window, const std::function<void(const Reading&)>& read) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    read({&window, {}});
}

// Runs `action`, which opens a modal dialog of type `Dialog` (and perhaps others before
// it), and reads that dialog before closing it.
template <typename Dialog = QDialog>
void ReadModal(const std::function<void()>& action, const std::function<void(const Reading&)>& read) {
    bool seen = false;
    WithDialogs(action, [&](QDialog* dialog) {
        if (seen || !qobject_cast<Dialog*>(dialog)) return;
        seen = true;
        read({dialog, {}});
        dialog->reject();
    });
    EXPECT_TRUE(seen) << "no dialog was shown";
}

template <typename Dialog> WindowCase SettingsDialog(const char* name, int page, std::vector<KeyText> keys) {
    return {name,
            [page](const auto& read) {
                AppState app; // what the windows show, owned by the case
                Dialog dialog(app);
                if constexpr (requires { dialog.ShowOnlyPage(page); })
                    dialog.ShowOnlyPage(page);
                else
                    (void)page; // a dialog of one page
                ShowAndRead(dialog, read);
            },
            std::move(keys)};
}

std::vector<WindowCase> Windows() {
    std::vector<WindowCase> cases;
    const KeyText ok{"OK", "OK"};
    const KeyText cancel{"Отмена", "Cancel"};
    cases.push_back({"AudioSettings",
                     [](const auto& read) {
                         AppState app; // what the windows show, owned by the case
                         AudioSettingsDialog dialog(app, {"Built-in Audio Analog Stereo", "HDMI / DisplayPort"});
                         ShowAndRead(dialog, read);
                     },
                     {{"Настройки аудио", "Audio Settings"},
                      {"Аудиоустройство:", "Audio device:"},
                      {"Параметры аудиопотока", "Audio Stream"},
                      {"Частота дискретизации:", "Sample rate:"},
                      {"Плавное окончание, с:", "Fade out, s:"},
                      {"Регулятор громкости", "Volume Control"},
                      ok,
                      cancel}});
    cases.push_back({"AudioSettingsBothSoundsLowered",
                     [](const auto& read) {
                         AppState app; // what the windows show, owned by the case
                         app.Settings.AudioEffect = 1;
                         app.Settings.BackSound = 8;
                         app.Settings.BackSoundVolume = 65;
                         app.Settings.Volume = 80;
                         AudioSettingsDialog dialog(app, {"Built-in Audio Analog Stereo"});
                         ShowAndRead(dialog, read);
                     },
                     {{"Громкость воздействия и фона вместе больше 100 %",
                       "Stimulation and background volumes together exceed 100 %"}}});
    const KeyText soundTitle{"Параметры звукового воздействия", "Sound Stimulation Parameters"};
    const KeyText noSettings{"Дополнительных настроек не требуется", "No further settings needed"};
    cases.push_back(SettingsDialog<SoundEffectDialog>("SoundEffectBinauralBeats", 1,
                                                      {soundTitle,
                                                       {"Бинауральные биения", "Binaural Beats"},
                                                       {"Несущая частота:", "Carrier frequency:"},
                                                       ok,
                                                       cancel}));
    cases.push_back(SettingsDialog<SoundEffectDialog>("SoundEffectAmplitudeModulation", 2,
                                                      {soundTitle, {"Амплитудная модуляция", "Amplitude Modulation"}}));
    cases.push_back(SettingsDialog<SoundEffectDialog>("SoundEffectFrequencyModulation", 3,
                                                      {soundTitle,
                                                       {"Частотная модуляция", "Frequency Modulation"},
                                                       {"Смещение базовой частоты:", "Frequency deviation:"}}));
    cases.push_back(SettingsDialog<SoundEffectDialog>(
        "SoundEffectWhiteNoiseBeats", 4, {soundTitle, {"Биения белого шума", "White Noise Beats"}, noSettings}));
    cases.push_back(SettingsDialog<SoundEffectDialog>(
        "SoundEffectModulatedWhiteNoise", 5,
        {soundTitle, {"Модуляция белого шума", "Modulated White Noise"}, noSettings}));
    cases.push_back(SettingsDialog<SoundEffectDialog>("SoundEffectIsochronicTones", 6,
                                                      {soundTitle,
                                                       {"Изохронные тоны", "Isochronic Tones"},
                                                       {"Доля звучания в периоде:", "Duty cycle:"},
                                                       {"Длительность фронта импульса:", "Pulse ramp:"},
                                                       {"% периода", "% of period"}}));
    cases.push_back(SettingsDialog<BackgroundSoundDialog>(
        "BackgroundSound", 0,
        {{"Параметры фонового шума", "Background Sound Parameters"},
         {"Путь к звуковому файлу (WAV, FLAC, Ogg, Opus, MP3)", "Path to the sound file (WAV, FLAC, Ogg, Opus, MP3)"},
         {"Громкость", "Volume"},
         ok}));
    cases.push_back(
        SettingsDialog<VideoSettingsDialog>("VideoSettings", 0,
                                            {{"Настройки видео", "Video Settings"},
                                             {"Интервал между обновлениями экрана:", "Screen refresh interval:"},
                                             {"мс", "ms"},
                                             ok,
                                             cancel}));
    const KeyText visualTitle{"Параметры зрительного воздействия", "Visual Stimulation Parameters"};
    cases.push_back(SettingsDialog<VisualEffectDialog>(
        "VisualEffectSmoothStrobe", 1, {visualTitle, {"Плавный стробоскоп", "Smooth Strobe"}, noSettings}));
    cases.push_back(SettingsDialog<VisualEffectDialog>(
        "VisualEffectOnOffStrobe", 2,
        {visualTitle, {"Дискретный стробоскоп", "On/Off Strobe"}, {"Цвет 2", "Colour 2"}}));
    cases.push_back({"VisualEffectRedWarning",
                     [](const auto& read) {
                         AppState app; // what the windows show, owned by the case
                         app.Settings.DiscretStroboscopeSettings.Color1 = 0x0000FF; // red, as 0x00BBGGRR
                         VisualEffectDialog dialog{app};
                         dialog.ShowOnlyPage(2);
                         ShowAndRead(dialog, read);
                     },
                     {{"Внимание: красные вспышки опаснее других цветов",
                       "Warning: red flashes are more dangerous than other colours"}}});
    cases.push_back(SettingsDialog<VisualEffectDialog>("VisualEffectMovingCircles", 3,
                                                       {visualTitle,
                                                        {"Движущиеся окружности", "Moving Circles"},
                                                        {"Расстояние между окружностями:", "Circle spacing:"},
                                                        {"Толщина окружностей:", "Circle thickness:"}}));

    const auto editorPage = [](int page) {
        return [page](const auto& read) {
            AppState app; // what the windows show, owned by the case
            ProgramSession session{app};
            ProgramEditorWindow editor(session);
            editor.findChild<QTabWidget*>(QStringLiteral("pageControl"))->setCurrentIndex(page);
            ShowAndRead(editor, read);
        };
    };
    const KeyText editorTitle{"Редактор программ воздействия", "Stimulation Program Editor"};
    cases.push_back({"EditorStaticParameters",
                     editorPage(0),
                     {editorTitle,
                      {"Статические параметры", "Static Parameters"},
                      {"Динамические параметры", "Dynamic Parameters"},
                      {"Название программы:", "Program name:"},
                      {"Дата создания или модификации:", "Created or modified:"},
                      {"Длительность программы воздействия:", "Program duration:"},
                      {"секунд", "seconds"},
                      {"Перезапускать программу после её завершения", "Restart the program when it ends"},
                      {"Файл", "File"},
                      {"Сохранить как…", "Save As…"},
                      {"Экспорт звука…", "Export Sound…"},
                      {"Правка", "Edit"},
                      {"Отменить", "Undo"},
                      {"Создать новую программу", "Create New Program"},
                      {"Открыть из файла", "Open from File"}}});
    cases.push_back({"EditorDynamicParameters",
                     editorPage(1),
                     {editorTitle,
                      {"Параметр:", "Parameter:"},
                      {"Запустить с текущей позиции", "Play from Current Position"},
                      {"Остановить", "Stop"}}});
    cases.push_back(
        {"ChoiceValue",
         [](const auto& read) {
             AppState app; // what the windows show, owned by the case
             int32_t value = 1;
             ReadModal(
                 [&value, &app] { ChoiceValueDialog::Ask(nullptr, app.Program.Parameters[kParamAudioEffect], &value); },
                 read);
         },
         {{"Значение точки", "Point Value"}, {"Установить", "Set"}}});
    cases.push_back(
        {"NumericValue",
         [](const auto& read) {
             AppState app; // what the windows show, owned by the case
             int32_t value = 780;
             ReadModal([&value, &app] { NumericValueDialog::Ask(nullptr, app.Program.Parameters[kParamFreq], &value); },
                       read);
         },
         {{"Значение точки", "Point Value"}, {"Установить", "Set"}}});
    cases.push_back(
        {"ProgramLibrary",
         [](const auto& read) {
             AppState app; // what the windows show, owned by the case
             ProgramLibraryDialog dialog;
             dialog.show();
             ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
             // The chosen program's description, in a read-only text box.
             read({&dialog, {dialog.findChild<QPlainTextEdit*>(QStringLiteral("libraryDescription"))->toPlainText()}});
         },
         {{"Библиотека программ", "Program Library"},
          {"Засыпание", "Falling asleep"},
          {"Название", "Name"},
          {"Длительность", "Duration"},
          {"Назначение", "Purpose"},
          {"Частота воздействия:", "Stimulation frequency:"},
          {"Использовать", "Use"}}});
    cases.push_back({"ProgramDescriptionOfNone",
                     [](const auto& read) {
                         AppState app; // what the windows show, owned by the case
                         ProgramDescriptionWindow window{app};
                         window.show();
                         ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
                         read({&window, {window.findChild<QPlainTextEdit*>(QStringLiteral("memo"))->toPlainText()}});
                     },
                     {{"Описание программы воздействия", "Program Description"}}});
    cases.push_back({"ImportReport",
                     [](const auto& read) {
                         AppState app; // what the windows show, owned by the case
                         QWidget owner;
                         DialogSessionView view(&owner, app.Program);
                         const ImportedProgram program =
                             ImportSbagen("-SE\nc: {\n}\na: 200+4/50 spin:300+4/10 mix/20\nb: 100/30 pink/200\n"
                                          "NOW a\n+00:10 b\n+00:20 c\n");
                         view.ShowImportReport(program.Report);
                         auto* window = owner.findChild<QDialog*>(QStringLiteral("importReportWindow"));
                         ASSERT_NE(window, nullptr);
                         ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
                         read({window, {window->findChild<QPlainTextEdit*>()->toPlainText()}});
                     },
                     {{"Что не перенесено из сеанса", "What Was Not Imported"}, {"Закрыть", "Close"}}});
    cases.push_back({"SaveChangesQuestion",
                     [](const auto& read) {
                         AppState app; // what the windows show, owned by the case
                         DialogSessionView view(nullptr, app.Program);
                         ReadModal([&view] { view.AskToSaveChanges(); }, read);
                     },
                     {{"Сохранить", "Save"}, {"Не сохранять", "Don't Save"}, cancel}});
    cases.push_back({"SessionMessage",
                     [](const auto& read) {
                         AppState app; // what the windows show, owned by the case
                         DialogSessionView view(nullptr, app.Program);
                         ReadModal([&view] { view.ShowMessage("night.snv", ""); }, read);
                     },
                     {{"Сонавис", "Sonavis"}}});
    cases.push_back({"SoundExportProgress",
                     [](const auto& read) {
                         AppState app; // what the windows show, owned by the case
                         QTemporaryDir dir;
                         app.Program.Header.Long = 3600;
                         bool seen = false;
                         QTimer poll;
                         QObject::connect(&poll, &QTimer::timeout, [&] {
                             for (QWidget* widget : QApplication::topLevelWidgets()) {
                                 auto* progress = qobject_cast<QProgressDialog*>(widget);
                                 if (!progress || !progress->isVisible() || seen) continue;
                                 seen = true;
                                 read({progress, {}});
                                 progress->cancel();
                             }
                         });
                         poll.start(10);
                         bool cancelled = false;
                         ExportSessionSoundTo(app, nullptr, dir.filePath(QStringLiteral("long.flac")).toStdString(),
                                              &cancelled);
                         EXPECT_TRUE(seen && cancelled);
                     },
                     {{"Экспорт звука", "Export Sound"},
                      {"Экспорт звука в файл «long.flac»…", "Exporting sound to “long.flac”…"},
                      cancel}});
    cases.push_back({"SoundExportDone",
                     [](const auto& read) {
                         AppState app; // what the windows show, owned by the case
                         QTemporaryDir dir;
                         app.Program.Header.Long = 10;
                         ReadModal<QMessageBox>(
                             [&dir, &app] {
                                 ExportSessionSoundAndSay(app, nullptr,
                                                          dir.filePath(QStringLiteral("done.wav")).toStdString());
                             },
                             read);
                     },
                     {{"Экспорт звука", "Export Sound"}, {"Экспорт звука закончен.", "Sound export finished."}}});
    cases.push_back({"SoundExportToAFolderThatIsNotThere",
                     [](const auto& read) {
                         AppState app; // what the windows show, owned by the case
                         ReadModal([&app] { ExportSessionSoundAndSay(app, nullptr, "/nonexistent/x.wav"); }, read);
                     },
                     {{"Ошибка", "Error"}, {"Не удалось записать файл", "Could not write the file"}}});
    cases.push_back({"Help",
                     [](const auto& read) {
                         AppState app; // what the windows show, owned by the case
                         HelpWindow window;
                         ShowAndRead(window, read);
                     },
                     {{"Назад", "Back"}, {"Вперёд", "Forward"}, {"Содержание", "Contents"}, {"Справка: ", "Help: "}},
                     // The title names the page shown: the help's own words.
                     [](const QString& text) {
                         return text.startsWith(InEnglish() ? QStringLiteral("Help: ") : QStringLiteral("Справка: "));
                     }});
    return cases;
}

class WindowTexts : public ::testing::TestWithParam<WindowCase>, protected OwnedState {
protected:
    void SetUp() override {
        ResetSettings();
        ResetStatus();
        Settings.FlashingLightWarningRead = 1;
        NewProgram(app.Program);
        ProgramInUse = false;
    }
    void TearDown() override {
        ResetSettings();
        ResetStatus();
        NewProgram(app.Program);
    }
};

TEST_P(WindowTexts, WholeAndInTheLanguageInstalled) {
    const WindowCase& windowCase = GetParam();
    const std::vector<LowerLayerText> pending = LowerLayerTextsNotYetTranslated();
    bool read = false;
    windowCase.open([&](const Reading& reading) {
        read = true;
        const QWidget& window = *reading.window;
        for (const ShownText& clipped : ClippedTexts(window))
            ADD_FAILURE() << "cut off: " << clipped.where << ": " << clipped.text.toStdString();
        for (const ShownText& crowded : CrowdedTexts(window))
            ADD_FAILURE() << crowded.where << ": " << crowded.text.toStdString();
        const std::vector<ShownText> shown = ShownTexts(window);
        for (const KeyText& key : windowCase.keyTexts) {
            const QString expected = Utf8(InEnglish() ? key.english : key.russian);
            bool found = false;
            for (const ShownText& text : shown)
                found = found || text.text.startsWith(expected);
            EXPECT_TRUE(found) << "no text begins with \"" << expected.toStdString() << "\"";
        }
        if (!InEnglish()) return;
        for (const ShownText& text : shown)
            if (HasCyrillic(text.text) && !windowCase.ownText(text.text) && !NotYetTranslated(pending, text))
                ADD_FAILURE() << "Russian under English: " << text.where << ": " << text.text.toStdString();
        for (const QString& text : reading.more)
            EXPECT_FALSE(HasCyrillic(text)) << text.toStdString();
    });
    EXPECT_TRUE(read) << "the window was never read";
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowTexts, ::testing::ValuesIn(Windows()),
                         [](const ::testing::TestParamInfo<WindowCase>& param) {
                             return std::string(param.param.name);
                         });

// The importers' messages, the report beside the program and the errors alike, come in
// the language installed (sonavis-cli installs English for them).
TEST(ImporterMessages, InTheLanguageInstalled) {
    const struct {
        const char* file;
        const char* text;
        const char* russian;
        const char* english;
    } cases[] = {
        {"a.sbg", "-SE\na: 200+4/50\nNOW a\n", "Строка 1: параметры запуска «-SE…» не переносятся",
         "Line 1: the options “-SE…” are not imported"},
        {"b.sbg", "a: 200+4/50 spin:300+4/10\nNOW a\n",
         "Строка 1: набор «a»: вращающийся звук «spin:300+4/10» не переносится",
         "Line 1: tone set “a”: the spinning sound “spin:300+4/10” is not imported"},
        {"c.sbg", "a: 200+4/50\nNOW a\n+00:10 b\n", "Строка 3: набор «b» не определён",
         "Line 3: tone set “b” is not defined"},
        {"d.sbg", "# nothing\n", "В файле нет ни одной строки времени: нечего воспроизводить",
         "The file has no time line: there is nothing to play"},
        {"e.gnaural", "", "Файл пуст: в нём нет расписания Gnaural (<schedule>)",
         "The file is empty: it holds no Gnaural schedule (<schedule>)"},
        {"f.gnaural", "<schedule>\n<voice><type>0</type><voice_mute>1</voice_mute></voice>\n</schedule>\n",
         "Голос в строке 2 (бинауральные биения) заглушён и не переносится",
         "The voice on line 2 (binaural beats) is muted and is not imported"},
        {"g.gnaural", "<schedule>\n<loops>x</loops>\n</schedule>\n", "Строка 2: <loops> не число: «x»",
         "Line 2: <loops> is not a number: “x”"},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.text);
        file.close();
        std::vector<std::string> said;
        try {
            said = ImportSessionFile(path.toStdString()).Report;
        } catch (const ImportError& error) {
            said.push_back(error.what());
        }
        const std::string expected = InEnglish() ? c.english : c.russian;
        bool found = false;
        for (const std::string& line : said) {
            found = found || line == expected;
            if (InEnglish()) {
                EXPECT_FALSE(HasCyrillic(QString::fromStdString(line))) << line;
            }
        }
        EXPECT_TRUE(found) << "expected \"" << expected << "\" among:\n"
                           << [&said] {
                                  std::string all;
                                  for (const std::string& line : said)
                                      all += line + "\n";
                                  return all;
                              }();
    }
}

// The date picker of the editor's properties and its calendar speak the default locale,
// which InstallTranslations makes the chosen language's: month names and all.
class DatePicker : public OwnedStateTest {};

TEST_F(DatePicker, SpeaksTheDefaultLocale) {
    const QLocale before;
    for (const QLocale::Language language : {QLocale::Russian, QLocale::English}) {
        const QLocale locale(language, language == QLocale::Russian ? QLocale::Russia : QLocale::UnitedStates);
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        NewProgram(app.Program);
        ProgramSession session{app};
        ProgramEditorWindow editor(session);
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        auto* picker = editor.findChild<QDateEdit*>(QStringLiteral("datePicker"));
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->locale().language(), language);
        QCalendarWidget* calendar = picker->calendarWidget();
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(calendar->locale().language(), language);
        // The day written as the locale writes it, with the whole year; in Russian windows
        // always as the program files hold it.
        const bool american = InstalledLanguage() == UiLanguage::English && language == QLocale::English;
        EXPECT_EQ(picker->text().toStdString(),
                  picker->date()
                      .toString(american ? QStringLiteral("M/d/yyyy") : QStringLiteral("dd.MM.yyyy"))
                      .toStdString());
        // Opened as a user opens it: the month's name above the days.
        QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 6, picker->height() / 2)); // the arrow
        ASSERT_TRUE(QTest::qWaitFor([calendar] { return calendar->isVisible(); }, 2000));
        auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
        ASSERT_NE(month, nullptr);
        EXPECT_EQ(month->text(), locale.standaloneMonthName(picker->date().month())) << month->text().toStdString();
        QTest::keyClick(calendar, Qt::Key_Escape);
    }
    QLocale::setDefault(before);
}

} // namespace
