/*
 * Lists the programs held as Qt resources, finds one by key and lays one into the model. An Id is
 * turned back into a resource path by ResourceFileOf, and the file's bytes then go either to
 * ReadHeader, which takes the texts and curves without touching the model, or to LoadProgramBytes,
 * which fills it. The flag set by SetLibraryLanguage is the only changing state here; it decides
 * whether the JSON texts replace the Russian ones.
 */
#include "programs/library/ProgramLibrary.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

#include "programs/Cp1251.h"
#include "programs/ProgramFile.h"
#include "programs/ProgramModel.h"

namespace sonavis {
namespace {

const QString kFolder = QStringLiteral(":/programs");
// The English texts, named as the sources: "01-sleep.json".
const QString kEnglishFolder = QStringLiteral(":/library/en");

// Looked at on each call, so a list already returned by LibraryPrograms keeps its texts until it
// is asked for again.
bool english = false;

// "01-sleep.snv" -> "sleep".
std::string IdOf(const QString& fileName) {
    QString stem = fileName.section(QLatin1Char('.'), 0, 0);
    // Only the first dash is cut at, so "02-deep-sleep.snv" gives "deep-sleep"; a name without a
    // dash is kept whole up to its first dot.
    const qsizetype dash = stem.indexOf(QLatin1Char('-'));
    if (dash >= 0) stem = stem.mid(dash + 1);
    return stem.toStdString();
}

// The file of the program `id` in `folder` (":/programs/01-sleep.snv"), or empty.
QString ResourceFileOf(const std::string& id, const QString& folder = kFolder) {
    // Sorted by name, so if two files gave the same Id the one with the lower number would be
    // found.
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    for (const QString& file : files)
        if (IdOf(file) == id) return folder + QLatin1Char('/') + file;
    return {};
}

// The description with '\n' line breaks, and its first line without `label` for the purpose.
void SetDescription(LibraryProgram& program, std::string description, const std::string& label) {
    // The carriage returns go first: one left before the '\n' would end the purpose line and hide
    // its full stop from the check below.
    description.erase(std::remove(description.begin(), description.end(), '\r'), description.end());
    program.Description = description;
    // Without a '\n' the find gives npos and the whole description is taken. With the label
    // "Purpose: ", the text "Purpose: rest.\nLie down." gives the purpose "rest".
    std::string purpose = description.substr(0, description.find('\n'));
    if (purpose.starts_with(label)) purpose.erase(0, label.size());
    if (purpose.ends_with('.')) purpose.pop_back();
    program.Purpose = purpose;
}

// Reads four bytes, lowest first, and moves `at` past them. Once `ok` is false further reads give
// 0 and leave `at` alone, so a caller can make several reads and check once.
uint32_t ReadUInt32(const QByteArray& bytes, qsizetype& at, bool& ok) {
    if (!ok || bytes.size() - at < 4) {
        ok = false;
        return 0;
    }
    // Unsigned, so that a byte above 127 is not sign-extended into the higher ones. The bytes 10
    // 01 00 00 (hex) give 16 + 256 = 272.
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
    at += 4;
    return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}

// A string is its length in four bytes, then that many bytes with no terminator. A length beyond
// what is left fails the read before anything is copied.
std::string ReadString(const QByteArray& bytes, qsizetype& at, bool& ok) {
    const uint32_t length = ReadUInt32(bytes, at, ok);
    if (!ok || static_cast<uint64_t>(bytes.size() - at) < length) {
        ok = false;
        return {};
    }
    std::string text(bytes.constData() + at, length);
    at += length;
    return text;
}

// The header (and the parameters, when asked for), read without touching the model (a
// run may be reading it). The files are the build's own, so a fault here is a fault of
// the build.
LibraryProgram ReadHeader(const QByteArray& bytes, std::string id,
                          std::vector<ProgramParameter>* parameters = nullptr) {
    LibraryProgram program;
    program.Id = std::move(id);
    qsizetype at = 0;
    bool ok = true;
    ReadString(bytes, at, ok); // the signature
    std::string description;
    // The header is pairs of key and value. The value is read before the key is looked at, so an
    // unknown key is skipped without losing the place.
    while (ok) {
        const std::string key = ReadString(bytes, at, ok);
        // This key has no string value: leaving here keeps `at` on the block count that is read
        // below.
        if (!ok || key == "DynamicBlock") break;
        const std::string value = ReadString(bytes, at, ok);
        if (key == "Name")
            program.Name = Utf8FromCp1251Bytes(value);
        else if (key == "Description")
            description = Utf8FromCp1251Bytes(value);
        else if (key == "Long")
            program.Long = ParseLongText(value);
    }
    // If the data ended before the blocks, `parameters` stays as the caller passed it.
    if (parameters && ok) {
        *parameters = DefaultParameters();
        const uint32_t blocks = ReadUInt32(bytes, at, ok);
        for (uint32_t b = 0; ok && b < blocks; ++b) {
            const int p = FindParameter(*parameters, Cp1251Text::FromBytes(ReadString(bytes, at, ok)));
            // A block whose name is unknown is still read to its end, into this spare, since the
            // next block starts right after it.
            ProgramParameter dropped;
            ProgramParameter& target = p >= 0 ? (*parameters)[static_cast<std::size_t>(p)] : dropped;
            target.StartValue = static_cast<int32_t>(ReadUInt32(bytes, at, ok));
            target.EndValue = static_cast<int32_t>(ReadUInt32(bytes, at, ok));
            const uint32_t count = ReadUInt32(bytes, at, ok);
            target.BreakPoints.clear();
            // `ok` in the condition ends the loop soon after the data runs out, however large
            // `count` is.
            for (uint32_t j = 0; ok && j < count; ++j) {
                const uint32_t time = ReadUInt32(bytes, at, ok);
                target.BreakPoints.push_back(BreakPoint{time, static_cast<int32_t>(ReadUInt32(bytes, at, ok))});
            }
        }
    }
    // Kept before Translate can change Name, so that FindLibraryProgram still finds the program by
    // its Russian name.
    program.RussianName = program.Name;
    SetDescription(program, description, "Назначение: ");
    return program;
}

// The English name and description (UTF-8, CR LF line breaks) of the program `id`; empty
// when it has none.
struct EnglishText {
    std::string Name;
    std::string Description;
};

// A missing file, unreadable JSON or an absent key all end as empty strings, so callers need only
// test Name.
EnglishText EnglishTextOf(const std::string& id) {
    QFile source(ResourceFileOf(id, kEnglishFolder));
    if (!source.open(QIODevice::ReadOnly)) return {};
    const QJsonObject text = QJsonDocument::fromJson(source.readAll()).object();
    return {text.value(QLatin1String("name")).toString().toStdString(),
            text.value(QLatin1String("description")).toString().toStdString()};
}

// Under English, the program's English texts in place of its own.
void Translate(LibraryProgram& program) {
    if (!english) return;
    const EnglishText text = EnglishTextOf(program.Id);
    // Without an English name the program stays wholly Russian, its description included.
    if (text.Name.empty()) return;
    program.Name = text.Name;
    SetDescription(program, text.Description, "Purpose: ");
}

// Empty when the file can't be opened; ReadHeader then gives a program with little more than its
// Id.
QByteArray ResourceBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

} // namespace

void SetLibraryLanguage(bool inEnglish) {
    english = inEnglish;
}

std::vector<LibraryProgram> LibraryPrograms() {
    std::vector<LibraryProgram> programs;
    const QStringList files = QDir(kFolder).entryList(QDir::Files, QDir::Name);
    for (const QString& file : files) {
        programs.push_back(ReadHeader(ResourceBytes(kFolder + QLatin1Char('/') + file), IdOf(file)));
        Translate(programs.back());
    }
    return programs;
}

// The result points into `programs`, so it holds only while that vector lives and is not changed.
// The first match in list order wins.
const LibraryProgram* FindLibraryProgram(const std::vector<LibraryProgram>& programs, const std::string& key) {
    for (const LibraryProgram& program : programs)
        if (program.Id == key || program.Name == key || program.RussianName == key) return &program;
    return nullptr;
}

std::string LibraryProgramBytes(const std::string& id) {
    const QString path = ResourceFileOf(id);
    if (path.isEmpty()) return {};
    return ResourceBytes(path).toStdString();
}

std::vector<ProgramParameter> LibraryProgramParameters(const std::string& id) {
    std::vector<ProgramParameter> parameters;
    const QString path = ResourceFileOf(id);
    // Called for the parameters alone; the header it returns is dropped.
    if (!path.isEmpty()) ReadHeader(ResourceBytes(path), id, &parameters);
    return parameters;
}

bool LoadLibraryProgram(ProgramModel& model, const std::string& id) {
    // Fetched before NewProgram, so an unknown Id leaves the model untouched.
    const std::string bytes = LibraryProgramBytes(id);
    if (bytes.empty()) return false;
    NewProgram(model);
    if (!LoadProgramBytes(model, bytes, id)) return false;
    // Cleared after the load, so that no file name set on the way stays behind.
    model.Header.FileName.clear();
    if (english) {
        const EnglishText text = EnglishTextOf(id);
        if (!text.Name.empty()) {
            // The model's header holds Cp1251 while the JSON gives UTF-8. The description goes in
            // with its own line breaks, not through SetDescription.
            model.Header.Name = Cp1251FromUtf8(text.Name);
            model.Header.Description = Cp1251FromUtf8(text.Description);
        }
    }
    // Comes after the header edits, so that what is published has the final name and description.
    model.Publish();
    return true;
}

} // namespace sonavis
