// What the windows say when a program file cannot be read: the file's name and what is
// wrong with it, in Russian, never the reader's English details.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>

#include "OwnedState.h"
#include "core/ProgramFileMessages.h"
#include "programs/ProgramFile.h"
#include "programs/ProgramModel.h"

using namespace sonavis;

namespace {

std::string ReadError(const std::string& path) {
    try {
        ProgramModel model;
        LoadProgram(model, path);
    } catch (const ProgramFileError& error) {
        return ProgramReadMessage(path, error, false);
    }
    return {};
}

class ProgramFileMessages : public OwnedStateTest {};

TEST_F(ProgramFileMessages, SayWhatIsWrongInRussian) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    NewProgram(app.Program);
    CurrentProgram.FileName = folder + "/whole.snv";
    SaveProgram(app.Program);
    std::ifstream in(CurrentProgram.FileName, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(folder + "/cut.snv", std::ios::binary) << whole.substr(0, whole.size() / 2);

    const struct {
        std::string path;
        const char* says;
    } cases[] = {
        {folder + "/none.snv", "не найден"},
        {folder, "папка"},
        {folder + "/cut.snv", "повреждён"},
    };
    for (const auto& c : cases) {
        const std::string message = ReadError(c.path);
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        EXPECT_NE(message.find("«" + c.path + "»"), std::string::npos) << message;
        EXPECT_EQ(message.find("the file"), std::string::npos) << message;
    }
}

// "загружена" only when the part read is the program in use; a file without the
// signature is said to be no program file.
TEST_F(ProgramFileMessages, LoadedOnlyWhenSomethingIsInUse) {
    const ProgramFileError damaged("x", ProgramFileError::Problem::Damaged);
    EXPECT_NE(ProgramReadMessage("/p.snv", damaged, true).find("Прочитанная часть программы загружена."),
              std::string::npos);
    const std::string notInUse = ProgramReadMessage("/p.snv", damaged, false);
    EXPECT_EQ(notInUse.find("загружена"), std::string::npos) << notInUse;
    EXPECT_NE(notInUse.find("Прочитанная часть не используется."), std::string::npos) << notInUse;

    const std::string foreign = NotAProgramMessage("/home/u/notes.txt");
    EXPECT_EQ(foreign.rfind(kUnknownFormatMessage, 0), 0u) << foreign;
    EXPECT_NE(foreign.find("«/home/u/notes.txt» — не файл программы воздействия."), std::string::npos) << foreign;
    EXPECT_EQ(foreign.find("повреждён"), std::string::npos) << foreign;
    EXPECT_EQ(foreign.find("загружена"), std::string::npos) << foreign;
}

} // namespace
