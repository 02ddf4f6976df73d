/*
 * Checks the two session importers, SBaGen sequences and Gnaural XML, from text to finished
 * program. A table of source texts is imported and each resulting curve is flattened to a string,
 * so a mismatch shows the entire curve in one line. Further tests cover the header texts, the
 * messages carried by ImportError, and the file-level entry point with its size, file-type and
 * extension checks. The table is shared: later tests pick entries out of it by index, so its order
 * matters.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "programs/Cp1251.h"
#include "programs/import/GnauralImport.h"
#include "programs/import/ImportedProgram.h"
#include "programs/import/SbagenImport.h"

using namespace sonavis;

namespace {

// "start [time:value ...] end"
std::string Curve(const ProgramParameter& parameter) {
    // The expected strings hold whole numbers, so they match only while the values and times are
    // integers; a floating type would print as "1000.000000". A constant parameter has no break
    // points and gives "200 [] 200".
    std::string text = std::to_string(parameter.StartValue) + " [";
    for (std::size_t i = 0; i < parameter.BreakPoints.size(); ++i)
        text += (i ? " " : "") + std::to_string(parameter.BreakPoints[i].Time) + ":" +
                std::to_string(parameter.BreakPoints[i].Value);
    return text + "] " + std::to_string(parameter.EndValue);
}

// One source text and the program expected from it. The table fills this by position, so a field
// added or moved here has to be matched in every entry.
struct Fixture {
    const char* name;
    bool gnaural;
    const char* text;
    // Seconds, whereas the break points in the curves below are in milliseconds: a step at 5
    // minutes is 300000.
    uint32_t longSec;
    // Expected true for Gnaural texts with a <loops> element, whether it says 0 or 3, and false
    // for the one without it and for the sequences.
    bool repeating;
    // 1 where a beat voice was carried over, 0 for the text that has noise alone.
    int effect;
    // Beat frequency in hundredths of a hertz: 200+10 gives 1000, and 200+2.5 would give 250. The
    // sign is dropped, so 150-4 gives 400.
    const char* freq;
    const char* carrier;
    // Percent. Gnaural has a level from 0 to 1 for each ear and the louder one counts: 0.5 and 0.6
    // give 60.
    const char* volume;
    // Kind of background sound: 0 for none, 2 for white noise, 3 for pink, 4 for brown.
    const char* background;
    const char* backVolume;
    std::vector<const char*> report; // each a part of one line, in order
};

// The last set of a sequence has no end of its own, so the expected length adds the preceding
// interval once more: steps at 0, 300 and 900 s give 900 + 600 = 1500, and 23:00 to 01:00 gives
// 7200 + 7200 = 14400. A single time line gets 600 s. A jump is two points at one time
// (300000:1000 300000:400), a slide has only its end point. New entries belong at the end, because
// other tests use indices 0, 1 and 5.
const Fixture kFixtures[] = {
    {"sbg steps and pink noise",
     false,
     "## Ступени\n"
     "base: 200+10/50 pink/30\n"
     "deep: 150-4/40 pink/20   # a lower beat\n"
     "NOW base\n"
     "+00:05 deep\n"
     "+00:10:00 <> base\n",
     1500,
     false,
     1,
     "1000 [300000:1000 300000:400 900000:400 900000:1000] 1000",
     "200 [300000:200 300000:150 900000:150 900000:200] 200",
     "50 [300000:50 300000:40 900000:40 900000:50] 50",
     "3 [] 3",
     "30 [300000:30 300000:20 900000:20 900000:30] 30",
     {"Строка 6: последний набор звучит 0:10:00"}},
    {"sbg slide into a silent end",
     false,
     "a: 300+10/60\n"
     "b: 300+2/60\n"
     "off: -\n"
     "00:00 a ->\n"
     "00:20 b\n"
     "00:30 == off\n",
     1800,
     false,
     1,
     "1000 [1200000:200] 200",
     "300 [] 300",
     "60 [] 60",
     "0 [] 0",
     "0 [] 0",
     {}},
    {"sbg several voices and options",
     false,
     "-SE\n"
     "s1: 200+6/40 250+8/20 white/30 spin:300+4/10 bell+400/20 mix/50\n"
     "NOW s1\n"
     "+00:01 s1\n",
     120,
     false,
     1,
     "600 [] 600",
     "200 [] 200",
     "40 [] 40",
     "2 [] 2",
     "30 [] 30",
     {"Строка 1: параметры запуска «-SE…»", "ещё один тон «250+8/20»", "вращающийся звук «spin:300+4/10»",
      "колокол «bell+400/20»", "звук из файла «mix/50»", "Строка 4: последний набор"}},
    {"sbg block, isochronic tone, a night across midnight",
     false,
     "b1: {\n"
     "  +00:00 x\n"
     "}\n"
     "x: 200@10/50\n"
     "y: 100+1.5/70 brown/10\n"
     "23:00 y ->\n"
     "01:00 y\n",
     14400,
     false,
     1,
     "150 [] 150",
     "100 [] 100",
     "70 [] 70",
     "4 [] 4",
     "10 [] 10",
     {"Строка 1: блок «b1»", "Строка 4: набор «x»: изохронный тон «200@10/50»", "Строка 7: последний набор"}},
    {"sbg values beyond a program's ranges",
     false,
     "hi: 1500+45/120\nNOW hi\n",
     600,
     false,
     1,
     "3000 [] 3000",
     "1000 [] 1000",
     "100 [] 100",
     "0 [] 0",
     "0 [] 0",
     {"последний набор", "частота биений", "несущая частота", "громкость тона"}},
    {"gnaural ramp with pink noise, looping",
     true,
     "<?xml version=\"1.0\"?>\n<schedule>\n<title>Спуск</title>\n<schedule_description>Вниз</schedule_description>\n"
     "<author>Я</author>\n<totaltime>600</totaltime>\n<loops>0</loops>\n"
     "<voice><description>beat</description><id>0</id><type>0</type><voice_mute>0</voice_mute><entries>\n"
     "<entry parent=\"0\" duration=\"300\" volume_left=\"0.5\" volume_right=\"0.6\" beatfreq=\"10\" "
     "basefreq=\"200\"/>\n"
     "<entry parent=\"0\" duration=\"300\" volume_left=\"0.5\" volume_right=\"0.6\" beatfreq=\"4\" basefreq=\"200\"/>\n"
     "</entries></voice>\n"
     "<voice><id>1</id><type>1</type><entries>\n"
     "<entry duration=\"600\" volume_left=\"0.3\" volume_right=\"0.3\" beatfreq=\"0\" basefreq=\"0\"/>\n"
     "</entries></voice>\n</schedule>\n",
     600,
     true,
     1,
     "1000 [300000:400] 400",
     "200 [] 200",
     "60 [] 60",
     "3 [] 3",
     "30 [] 30",
     {}},
    {"gnaural several voices, a muted one, loops",
     true,
     "<schedule><loops>3</loops>\n"
     "<voice><type>3</type><entries><entry duration=\"120\" beatfreq=\"10\" basefreq=\"300\"/></entries></voice>\n"
     "<voice><type>0</type><voice_mute>1</voice_mute><entries><entry duration=\"30\"/></entries></voice>\n"
     "<voice><type>0</type><entries>\n"
     "<entry duration=\"60\" volume_left=\"1\" volume_right=\"1\" beatfreq=\"2\" basefreq=\"150\"/>\n"
     "<entry duration=\"60\" volume_left=\"0.5\" volume_right=\"0.5\" beatfreq=\"-6\" basefreq=\"150\"/>\n"
     "</entries></voice>\n"
     "<voice><type>0</type><entries><entry duration=\"10\"/></entries></voice>\n"
     "<voice><type>2</type><description>river.ogg</description><entries/></voice>\n"
     "</schedule>\n",
     120,
     true,
     1,
     "200 [60000:600] 600",
     "150 [] 150",
     "100 [60000:50] 50",
     "0 [] 0",
     "65 [] 65",
     {"повторяется 3 раз", "Голос в строке 2 (изохронный тон)", "Голос в строке 3 (бинауральные биения) заглушён",
      "Голос в строке 8 (бинауральные биения) не переносится", "Голос в строке 9 (звук из файла, «river.ogg»)"}},
    {"gnaural noise alone",
     true,
     "<schedule><totaltime>5</totaltime><voice><type>1</type><entries>"
     "<entry duration=\"5\" volume_left=\"0.2\" volume_right=\"0.1\"/></entries></voice></schedule>",
     10,
     false,
     0,
     "780 [] 780",
     "300 [] 300",
     "95 [] 95",
     "3 [] 3",
     "20 [] 20",
     {"Длительность сеанса 5 с ограничена до 10 с", "нет голоса бинауральных биений"}},
};

TEST(SessionImport, EachFixtureGivesItsProgram) {
    for (const Fixture& fixture : kFixtures) {
        SCOPED_TRACE(fixture.name);
        const ImportedProgram program = fixture.gnaural ? ImportGnaural(fixture.text) : ImportSbagen(fixture.text);
        EXPECT_EQ(program.Header.Long, fixture.longSec);
        EXPECT_EQ(program.Header.Repeating, fixture.repeating);
        const std::vector<ProgramParameter>& p = program.Parameters;
        EXPECT_EQ(p[kParamAudioEffect].StartValue, fixture.effect);
        EXPECT_EQ(p[kParamVideoEffect].StartValue, 0);
        EXPECT_EQ(Curve(p[kParamFreq]), fixture.freq);
        EXPECT_EQ(Curve(p[kParamBinauralCarrier]), fixture.carrier);
        EXPECT_EQ(Curve(p[kParamVolume]), fixture.volume);
        EXPECT_EQ(Curve(p[kParamBackSound]), fixture.background);
        EXPECT_EQ(Curve(p[kParamBackSoundVolume]), fixture.backVolume);
        // Fatal on purpose: the loop below indexes both lists by the same i. A wrong count
        // therefore also ends the test before the remaining fixtures.
        ASSERT_EQ(program.Report.size(), fixture.report.size()) << ::testing::PrintToString(program.Report);
        for (std::size_t i = 0; i < fixture.report.size(); ++i)
            EXPECT_NE(program.Report[i].find(fixture.report[i]), std::string::npos) << program.Report[i];
        // Iterates over copies, so HoldToRange can work on its argument while the const program
        // stays as it was. A result of 0 is expected even for the fixture whose source asks for 45
        // Hz beats and a volume of 120, since the import must already have limited them.
        for (ProgramParameter parameter : program.Parameters)
            EXPECT_EQ(HoldToRange(parameter), 0) << Utf8FromCp1251(parameter.Name);
    }
}

TEST(SessionImport, HeaderTextsComeAcross) {
    // Header texts are kept in CP1251, so they are converted back before being compared with the
    // UTF-8 literals here.
    const ImportedProgram gnaural = ImportGnaural(kFixtures[5].text);
    EXPECT_EQ(Utf8FromCp1251(gnaural.Header.Name), "Спуск");
    EXPECT_EQ(Utf8FromCp1251(gnaural.Header.Description), "Вниз");
    EXPECT_EQ(Utf8FromCp1251(gnaural.Header.Author), "Я");
    // The description comes from the "##" line that opens this sequence.
    const ImportedProgram sbagen = ImportSbagen(kFixtures[0].text);
    EXPECT_EQ(Utf8FromCp1251(sbagen.Header.Description), "Ступени");
}

// A text that must be refused, and a part of the message expected. The part names a line where the
// importer can point to one; faults of the whole text, such as a missing schedule, have none.
struct BadInput {
    bool gnaural;
    const char* text;
    const char* message;
};

TEST(SessionImport, BadInputIsRefusedNamingTheLine) {
    const BadInput cases[] = {
        {false, "a: 200+10/50\nNOW b\n", "Строка 2: набор «b» не определён"},
        {false, "a: 200+x/50\n", "Строка 1: неизвестный тон «200+x/50»"},
        {false, "a: 200+10/50 sine/3\n", "Строка 1: неизвестный тон «sine/3»"},
        {false, "a: 200+10/50\n00:10 a\n00:05 a\n", "Строка 3: время идёт назад"},
        {false, "a: 200+10/50\n", "нет ни одной строки времени"},
        {false, "a: 200+10/50\nNOW a extra\n", "Строка 2: лишнее «extra»"},
        {false, "foo bar\n", "Строка 1: неизвестная строка «foo»"},
        {false, "b: {\n+00:01 a\n", "Строка 1: блок не закрыт"},
        {true, "<schedule><title>x</title", "файл не является правильным XML"},
        {true, "<other/>", "Строка 1: ожидалось расписание Gnaural <schedule>, а не <other>"},
        {true, "", "нет расписания Gnaural"},
        {true, "<schedule>\n<voice><entries><entry duration=\"abc\"/></entries></voice></schedule>",
         "Строка 2: у <entry> атрибут duration не число: «abc»"},
        {true, "<schedule><voice><entries><entry duration=\"-5\"/></entries></voice></schedule>", "время идёт назад"},
        {true, "<schedule>\n\n<totaltime>z</totaltime></schedule>", "Строка 3: <totaltime> не число"},
    };
    for (const BadInput& bad : cases) {
        SCOPED_TRACE(bad.text);
        try {
            bad.gnaural ? ImportGnaural(bad.text) : ImportSbagen(bad.text);
            // Reached only if nothing was thrown. It is non-fatal, so the other cases still run.
            ADD_FAILURE() << "imported";
        } catch (const ImportError& error) {
            EXPECT_NE(std::string(error.what()).find(bad.message), std::string::npos) << error.what();
        }
    }
}

// The refusal has to come before any reading: /dev/zero never ends, and opening a pipe that has no
// writer would normally block, hanging the test instead of failing it.
TEST(SessionImport, FilesThatAreNoSessionsAreRefusedUnread) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string big = folder.filePath(QStringLiteral("big.sbg")).toStdString();
    const int fd = ::open(big.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, 300ll << 20), 0); // hundreds of megabytes, none of them stored
    ::close(fd);
    const std::string fifo = folder.filePath(QStringLiteral("pipe.gnaural")).toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::pair<std::string, const char*> cases[] = {
        {big, "больше 4 МБ"},
        {"/dev/zero", "не обычный файл"},
        {fifo, "не обычный файл"},
        {folder.filePath(QStringLiteral("missing.sbg")).toStdString(), "Не удалось прочитать"},
    };
    for (const auto& [path, message] : cases) {
        try {
            ImportSessionFile(path);
            ADD_FAILURE() << path;
        } catch (const ImportError& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
    // The test creates none of these files, so the answer must come from the name: the extension
    // counts in either case, and one on a folder does not.
    EXPECT_TRUE(IsImportableFile("/a/b.SBG"));
    EXPECT_TRUE(IsImportableFile("x.gnaural"));
    EXPECT_FALSE(IsImportableFile("x.snv"));
    EXPECT_FALSE(IsImportableFile("dir.sbg/x"));
}

// This fixture has no "##" line or other title, so the name can come only from the file, without
// its extension. A Cyrillic file name also exercises the conversion from the path to CP1251.
TEST(SessionImport, ASequenceTakesItsFilesName) {
    QTemporaryDir folder;
    const std::string path = folder.filePath(QStringLiteral("Вечер.sbg")).toStdString();
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs(kFixtures[1].text, file);
    // Closing flushes the buffered text; before that the importer could find the file empty.
    std::fclose(file);
    EXPECT_EQ(Utf8FromCp1251(ImportSessionFile(path).Header.Name), "Вечер");
}

} // namespace
