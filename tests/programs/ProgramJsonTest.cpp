/*
 * Checks the JSON form of a program: that writing and reading it back loses nothing, that text a
 * program cannot hold is refused without touching the model, and that numbers outside a
 * parameter's range are moved to its nearest end and counted. Each test calls NewProgram first and
 * works on the same current program through CurrentProgram and Parameters. The refusal and range
 * tests edit the writer's own output, so they depend on its exact key order and spacing.
 */
#include <gtest/gtest.h>

#include "OwnedState.h"
#include "programs/Cp1251.h"
#include "programs/ProgramJson.h"
#include "programs/ProgramModel.h"

using namespace sonavis;

namespace {

class ProgramJson : public OwnedStateTest {};

TEST_F(ProgramJson, RoundTripKeepsTheModel) {
    NewProgram(app.Program);
    CurrentProgram.Name = Cp1251FromUtf8("Тест \"кавычки\" \\ и\tтаб");
    // Six bytes, counted explicitly: a control character and 0x98, which has no character in the
    // code page, have to survive a text format as well as the line break.
    CurrentProgram.Description = Cp1251Text::FromBytes(std::string("a\r\nb\x01\x98", 6));
    CurrentProgram.Long = 4294967295u;
    CurrentProgram.Repeating = true;
    AddBreakPoint(app.Program, 0, 4294967295u, 1); // the ranges' ends: beyond them values are held
    AddBreakPoint(app.Program, 7, 0, 1000);
    // Copies, since the model is reset before the text is read back.
    const ProgramHeader header = CurrentProgram;
    const std::vector<ProgramParameter> parameters = Parameters;
    const std::string json = ProgramToJson(app.Program);
    // The quotes are escaped, but the Cyrillic letters stand in the text as plain UTF-8.
    EXPECT_NE(json.find("\"name\": \"Тест \\\"кавычки\\\""), std::string::npos) << json;

    NewProgram(app.Program);
    ProgramFromJson(app.Program, json);
    EXPECT_EQ(CurrentProgram.Name, header.Name);
    EXPECT_EQ(CurrentProgram.Description, header.Description);
    EXPECT_EQ(CurrentProgram.Long, header.Long);
    EXPECT_TRUE(CurrentProgram.Repeating);
    EXPECT_EQ(Parameters, parameters);
    // Writing again also covers what is not compared above, such as the author.
    EXPECT_EQ(ProgramToJson(app.Program), json);
}

TEST_F(ProgramJson, RefusesWhatAProgramCannotHold) {
    NewProgram(app.Program);
    const std::string good = ProgramToJson(app.Program);
    // Changes the first match in a copy of the good text, so each case has one thing wrong. If the
    // text sought is absent, replace throws std::out_of_range, and a change in the writer's layout
    // shows up at once.
    const auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // The numbers sit just past their limits: 2147483648 is one more than a signed 32-bit value
    // holds, 1025 and 65537 one more than 1 KiB and 64 KiB. The missing key is removed with its
    // comma, so that the text remains valid JSON.
    const std::pair<const char*, std::string> cases[] = {
        {"not JSON", "{"},
        {"not an object", "[1]"},
        {"text outside the code page", replaced("\"author\": \"\"", "\"author\": \"中\"")},
        {"negative length", replaced("\"long\": 600", "\"long\": -1")},
        {"fractional length", replaced("\"long\": 600", "\"long\": 1.5")},
        {"length as text", replaced("\"long\": 600", "\"long\": \"600\"")},
        {"missing key", replaced("\"repeating\": false,", "")},
        {"unknown parameter", replaced("Громкость\"", "Громкость!\"")},
        {"value beyond 32 bits", replaced("\"start\": 780", "\"start\": 2147483648")},
        {"name beyond 1 KiB", replaced("\"author\": \"\"", "\"author\": \"" + std::string(1025, 'a') + "\"")},
        {"description beyond 64 KiB",
         replaced("\"description\": \"\"", "\"description\": \"" + std::string(65537, 'a') + "\"")},
    };
    for (const auto& [what, text] : cases) {
        NewProgram(app.Program);
        // Within the range but unlike the default 780, so it reveals a reset as well as a partly
        // applied text.
        Parameters[0].StartValue = 1234;
        EXPECT_THROW(ProgramFromJson(app.Program, text), ProgramJsonError) << what;
        EXPECT_EQ(Parameters[0].StartValue, 1234) << what << ": the model changed";
    }
}

TEST_F(ProgramJson, HoldsEveryValueToItsRange) {
    NewProgram(app.Program);
    std::string text = ProgramToJson(app.Program);
    // Edits the text in place, unlike the helper above, because both changes must end up in one
    // document.
    const auto replace = [&text](const std::string& from, const std::string& to) {
        text.replace(text.find(from), from.size(), to);
    };
    replace("\"start\": 95, \"end\": 95", "\"start\": 150, \"end\": 101"); // the volume
    // The background's kind is the only parameter that starts at 0 by default, so the first match
    // is the right one.
    replace("\"start\": 0, \"end\": 0", "\"start\": -3, \"end\": 14");     // the background's kind
    int outOfRange = 0;
    ProgramFromJson(app.Program, text, &outOfRange);
    // All four are out of range: 150 and 101 go down to 100, -3 goes up to 0 and 14 goes down to
    // 13.
    EXPECT_EQ(outOfRange, 4);
    EXPECT_EQ(Parameters[kParamVolume].StartValue, 100);
    EXPECT_EQ(Parameters[kParamVolume].EndValue, 100);
    EXPECT_EQ(Parameters[kParamBackSound].StartValue, 0);
    EXPECT_EQ(Parameters[kParamBackSound].EndValue, 13);
}

} // namespace
