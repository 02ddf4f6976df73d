/*
 * Checks the built-in programs by loading each into the current program, walking its curves in
 * steps of five seconds and comparing what they do with what the description says. Entries are
 * found by id or by name, and the same library answers in Russian or English according to one
 * shared language setting. That setting outlives a test, so English is switched on only through an
 * object that switches it back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "OwnedState.h"
#include "programs/Cp1251.h"
#include "programs/ProgramModel.h"
#include "programs/library/ProgramLibrary.h"

using namespace sonavis;

namespace {

// Names the band whose word the Russian description must contain. Each lower bound belongs to the
// higher band, so 780 (7.8 Hz) is "тета" and 800 is "альфа", while 3000 itself still counts as
// "бета".
const char* BandOf(int32_t hundredthsHz) {
    if (hundredthsHz < 400) return "дельта";
    if (hundredthsHz < 800) return "тета";
    if (hundredthsHz < 1300) return "альфа";
    if (hundredthsHz <= 3000) return "бета";
    return "гамма";
}

class ProgramLibrary : public OwnedStateTest {};

TEST_F(ProgramLibrary, HoldsAProgramForEachPurpose) {
    // Kept in a variable because the lookup returns a pointer to an entry of this vector.
    const std::vector<LibraryProgram> programs = LibraryPrograms();
    ASSERT_GE(programs.size(), 12u);
    for (const char* id : {"sleep", "night", "nap", "relaxation", "meditation", "focus", "learning", "morning",
                           "creativity", "stress", "delta", "theta", "alpha", "beta"})
        EXPECT_NE(FindLibraryProgram(programs, id), nullptr) << id;
    // Equal pointers show that the id and the Russian name lead to the same entry, not merely to
    // similar ones.
    EXPECT_EQ(FindLibraryProgram(programs, "Засыпание"), FindLibraryProgram(programs, "sleep"));
    EXPECT_EQ(FindLibraryProgram(programs, "nothing"), nullptr);
    EXPECT_FALSE(LoadLibraryProgram(app.Program, "nothing"));
}

// Every program loads, keeps within every range, never needs the mix to lower it, and
// says in its description which bands it passes through.
TEST_F(ProgramLibrary, EveryProgramIsSoundAndSaysWhatItDoes) {
    for (const LibraryProgram& entry : LibraryPrograms()) {
        SCOPED_TRACE(entry.Id);
        ASSERT_TRUE(LoadLibraryProgram(app.Program, entry.Id));
        EXPECT_TRUE(CurrentProgram.FileName.empty()) << "a library program is saved only under a new name";
        EXPECT_EQ(CurrentProgram.Long, entry.Long);
        EXPECT_GE(entry.Long, 10u);
        EXPECT_FALSE(entry.Name.empty());
        EXPECT_FALSE(entry.Purpose.empty());
        // Taken by value, so that holding a parameter to its range cannot alter the model under
        // test; a result of 0 means nothing had to be moved.
        for (ProgramParameter parameter : Parameters)
            EXPECT_EQ(HoldToRange(parameter), 0) << Utf8FromCp1251(parameter.Name);

        bool beats = false;
        // Counted in 64 bits, so turning the length into milliseconds cannot overflow. A program
        // of 600 seconds is looked at 120 times, the last at 595000 ms.
        for (int64_t t = 0; t < int64_t{CurrentProgram.Long} * 1000; t += 5000) {
            const int32_t effect = ParameterValueAt(app.Program, kParamAudioEffect, static_cast<int32_t>(t));
            const int32_t background = ParameterValueAt(app.Program, kParamBackSound, static_cast<int32_t>(t));
            const int32_t volume = ParameterValueAt(app.Program, kParamVolume, static_cast<int32_t>(t));
            const int32_t backVolume = ParameterValueAt(app.Program, kParamBackSoundVolume, static_cast<int32_t>(t));
            // The sum matters only while both sounds are on; kind 0 of either one means it is off.
            if (effect != 0 && background != 0) {
                EXPECT_LE(volume + backVolume, 100) << "at " << t << " ms";
            }
            // Set if effect 1 or 4 occurs at any sample, as one such stretch is enough for the
            // description to have to mention headphones.
            beats = beats || effect == 1 || effect == 4;
            const char* band = BandOf(ParameterValueAt(app.Program, kParamFreq, static_cast<int32_t>(t)));
            // The search is for the exact lower-case word, and it is made for every sample, so a
            // band crossed only briefly must be named too, if a sample falls in it.
            EXPECT_NE(entry.Description.find(band), std::string::npos) << band << " at " << t << " ms";
        }
        if (beats) {
            EXPECT_NE(entry.Description.find("в наушниках"), std::string::npos);
        }
        EXPECT_NE(entry.Description.find("не является лечебным средством"), std::string::npos);
    }
}

} // namespace

namespace {

TEST_F(ProgramLibrary, ParametersForAPictureMatchTheLoadedProgram) {
    for (const LibraryProgram& entry : LibraryPrograms()) {
        ASSERT_TRUE(LoadLibraryProgram(app.Program, entry.Id));
        // The parameters can be had by id without loading the program; they must equal what
        // loading puts in the model, or a picture would show other curves than those played.
        EXPECT_EQ(LibraryProgramParameters(entry.Id), Parameters) << entry.Id;
    }
    EXPECT_TRUE(LibraryProgramParameters("nothing").empty());
}

} // namespace

namespace {

// The cast matters where char is signed, as 0xD0 would otherwise be negative and never match.
// Continuation bytes lie in 0x80..0xBF, so they cannot be mistaken for these lead bytes.
bool HasCyrillic(const std::string& utf8) {
    // Cyrillic letters are U+0400..U+04FF: UTF-8 lead bytes 0xD0..0xD3.
    for (const char c : utf8)
        if (static_cast<unsigned char>(c) >= 0xD0 && static_cast<unsigned char>(c) <= 0xD3) return true;
    return false;
}

// Has the same bounds as BandOf but no band above beta, since the frequency's range ends at 3000.
const char* EnglishBandOf(int32_t hundredthsHz) {
    if (hundredthsHz < 400) return "delta";
    if (hundredthsHz < 800) return "theta";
    if (hundredthsHz < 1300) return "alpha";
    return "beta";
}

// Back to Russian whatever a test leaves, as the other tests read the library in Russian.
struct EnglishLibrary {
    EnglishLibrary() { SetLibraryLanguage(true); }
    // Runs on every way out of the test, including the early return of a failed ASSERT.
    ~EnglishLibrary() { SetLibraryLanguage(false); }
    // A copy would switch the language back when it was destroyed, while the original was still in
    // use.
    EnglishLibrary(const EnglishLibrary&) = delete;
    EnglishLibrary& operator=(const EnglishLibrary&) = delete;
};

// Under English every program names and describes itself in English, says the same things
// as its Russian description, and is put in use with those texts; its Russian name still
// finds it.
TEST_F(ProgramLibrary, SpeaksEnglishWhenTold) {
    // Must be read before the next line switches the language, or both lists would be English.
    const std::vector<LibraryProgram> russian = LibraryPrograms();
    const EnglishLibrary language;
    const std::vector<LibraryProgram> programs = LibraryPrograms();
    // Fatal, as the loop uses one index for both lists.
    ASSERT_EQ(programs.size(), russian.size());
    for (std::size_t i = 0; i < programs.size(); ++i) {
        const LibraryProgram& entry = programs[i];
        SCOPED_TRACE(entry.Id);
        EXPECT_EQ(entry.Id, russian[i].Id);
        EXPECT_EQ(entry.Long, russian[i].Long);
        // The Russian name stays with the entry under English, which is what lets it still be
        // found by that name.
        EXPECT_EQ(entry.RussianName, russian[i].Name);
        EXPECT_EQ(FindLibraryProgram(programs, russian[i].Name), &entry);
        EXPECT_EQ(FindLibraryProgram(programs, entry.Name), &entry);
        for (const std::string* text : {&entry.Name, &entry.Purpose, &entry.Description}) {
            EXPECT_FALSE(text->empty());
            EXPECT_FALSE(HasCyrillic(*text)) << *text;
        }
        EXPECT_TRUE(entry.Description.starts_with("Purpose: " + entry.Purpose)) << entry.Description;
        // The library's own texts break lines with LF alone; CR is added only on the way into the
        // model.
        EXPECT_EQ(entry.Description.find('\r'), std::string::npos);
        // Equal numbers of line breaks are a rough sign that both languages give the same items.
        EXPECT_EQ(std::count(entry.Description.begin(), entry.Description.end(), '\n'),
                  std::count(russian[i].Description.begin(), russian[i].Description.end(), '\n'));

        ASSERT_TRUE(LoadLibraryProgram(app.Program, entry.Id));
        EXPECT_EQ(Utf8FromCp1251(CurrentProgram.Name), entry.Name);
        std::string description = Utf8FromCp1251(CurrentProgram.Description);
        EXPECT_NE(description.find("\r\n"), std::string::npos) << "the model keeps CR LF line breaks";
        // With the CRs taken out, the model's text must equal the library's exactly.
        description.erase(std::remove(description.begin(), description.end(), '\r'), description.end());
        EXPECT_EQ(description, entry.Description);

        bool beats = false;
        for (int64_t t = 0; t < int64_t{CurrentProgram.Long} * 1000; t += 5000) {
            const int32_t effect = ParameterValueAt(app.Program, kParamAudioEffect, static_cast<int32_t>(t));
            beats = beats || effect == 1 || effect == 4;
            const char* band = EnglishBandOf(ParameterValueAt(app.Program, kParamFreq, static_cast<int32_t>(t)));
            EXPECT_NE(entry.Description.find(band), std::string::npos) << band << " at " << t << " ms";
        }
        if (beats) {
            EXPECT_NE(entry.Description.find("through headphones"), std::string::npos);
        }
        EXPECT_NE(entry.Description.find("not a medical treatment"), std::string::npos);
    }
}

// English is switched on and off again first, so this also shows that the switch back is complete,
// for the texts listed and for those put in the model.
TEST_F(ProgramLibrary, StaysRussianUnlessTold) {
    { const EnglishLibrary language; }
    for (const LibraryProgram& entry : LibraryPrograms()) {
        SCOPED_TRACE(entry.Id);
        EXPECT_EQ(entry.Name, entry.RussianName);
        EXPECT_TRUE(HasCyrillic(entry.Name));
        EXPECT_TRUE(HasCyrillic(entry.Purpose));
        ASSERT_TRUE(LoadLibraryProgram(app.Program, entry.Id));
        EXPECT_EQ(Utf8FromCp1251(CurrentProgram.Name), entry.Name);
        EXPECT_TRUE(Utf8FromCp1251(CurrentProgram.Description).starts_with("Назначение: " + entry.Purpose));
    }
}

} // namespace
