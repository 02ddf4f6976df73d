#include <gtest/gtest.h>

#include <string>

#include "programs/ProgramModel.h"
#include "programs/library/ProgramLibrary.h"

using namespace sonavis;

namespace {

const char* BandOf(int32_t hundredthsHz) {
    if (hundredthsHz < 400) return "дельта";
    if (hundredthsHz < 800) return "тета";
    if (hundredthsHz < 1300) return "альфа";
    if (hundredthsHz <= 3000) return "бета";
    return "гамма";
}

TEST(ProgramLibrary, HoldsAProgramForEachPurpose) {
    const std::vector<LibraryProgram> programs = LibraryPrograms();
    ASSERT_GE(programs.size(), 12u);
    for (const char* id : {"sleep", "night", "nap", "relaxation", "meditation", "focus", "learning", "morning",
                           "creativity", "stress", "delta", "theta", "alpha", "beta"})
        EXPECT_NE(FindLibraryProgram(programs, id), nullptr) << id;
    EXPECT_EQ(FindLibraryProgram(programs, "Засыпание"), FindLibraryProgram(programs, "sleep"));
    EXPECT_EQ(FindLibraryProgram(programs, "nothing"), nullptr);
    EXPECT_FALSE(LoadLibraryProgram("nothing"));
}

// Every program loads, keeps within every range, never needs the mix to lower it, and
// says in its description which bands it passes through.
TEST(ProgramLibrary, EveryProgramIsSoundAndSaysWhatItDoes) {
    for (const LibraryProgram& entry : LibraryPrograms()) {
        SCOPED_TRACE(entry.Id);
        ASSERT_TRUE(LoadLibraryProgram(entry.Id));
        EXPECT_TRUE(CurrentProgram.FileName.empty()) << "a library program is saved only under a new name";
        EXPECT_EQ(CurrentProgram.Long, entry.Long);
        EXPECT_GE(entry.Long, 10u);
        EXPECT_FALSE(entry.Name.empty());
        EXPECT_FALSE(entry.Purpose.empty());
        for (ProgramParameter parameter : Parameters)
            EXPECT_EQ(HoldToRange(parameter), 0) << parameter.Name;

        bool beats = false;
        for (int64_t t = 0; t < int64_t{CurrentProgram.Long} * 1000; t += 5000) {
            const int32_t effect = ParameterValueAt(kParamAudioEffect, static_cast<int32_t>(t));
            const int32_t background = ParameterValueAt(kParamBackSound, static_cast<int32_t>(t));
            const int32_t volume = ParameterValueAt(kParamVolume, static_cast<int32_t>(t));
            const int32_t backVolume = ParameterValueAt(kParamBackSoundVolume, static_cast<int32_t>(t));
            if (effect != 0 && background != 0) {
                EXPECT_LE(volume + backVolume, 100) << "at " << t << " ms";
            }
            beats = beats || effect == 1 || effect == 4;
            const char* band = BandOf(ParameterValueAt(kParamFreq, static_cast<int32_t>(t)));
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

TEST(ProgramLibrary, ParametersForAPictureMatchTheLoadedProgram) {
    for (const LibraryProgram& entry : LibraryPrograms()) {
        ASSERT_TRUE(LoadLibraryProgram(entry.Id));
        EXPECT_EQ(LibraryProgramParameters(entry.Id), Parameters) << entry.Id;
    }
    EXPECT_TRUE(LibraryProgramParameters("nothing").empty());
}

} // namespace
