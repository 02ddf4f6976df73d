/*
 * Turns a session file into a stimulation program and puts that program into the model.
 * ImportSessionFile checks and reads the bytes, then hands them to the SBaGen or Gnaural importer
 * by the path's extension; nothing touches the model until UseImportedProgram is called with the
 * result. The other functions are the pieces an importer builds with: StartImportedProgram for
 * header and default parameters, SessionLength and HoldValue for limits, LayCurve for turning
 * timed values into break points. Losses that don't stop the import go as text lines into a report
 * the caller owns, while failures leave as ImportError.
 */
#include "programs/import/ImportedProgram.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "programs/Cp1251.h"
#include "programs/ProgramDate.h"
#include "programs/ProgramFile.h"
#include "programs/ProgramModel.h"
#include "programs/WholeFile.h"
#include "programs/import/GnauralImport.h"
#include "programs/import/SbagenImport.h"

namespace sonavis {
namespace {

// The result keeps its dot, and is empty when the last dot belongs to a folder: "/a.b/night" gives
// "", "/a/Night.SBG" gives ".sbg".
std::string LowerExtension(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string extension = path.substr(dot);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // the bytes of a Cyrillic UTF-8 name can be where char is signed.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

} // namespace

bool IsImportableFile(const std::string& path) {
    const std::string extension = LowerExtension(path);
    return extension == ".sbg" || extension == ".gnaural";
}

// Any extension other than ".gnaural" goes to the SBaGen importer, so callers should have asked
// IsImportableFile first. ImportErrors thrown by the importers pass through unchanged.
ImportedProgram ImportSessionFile(const std::string& path) {
    std::string bytes, error;
    ReadProblem problem = ReadProblem::None;
    if (!ReadWholeFile(path, bytes, error, &problem, kLargestSessionFile)) {
        switch (problem) {
        case ReadProblem::NotRegularFile:
            throw ImportError(QCoreApplication::translate("sonavis::ImportedProgram",
                                                          "«%1» — не обычный файл (устройство, канал или папка)")
                                  .arg(QString::fromStdString(path))
                                  .toStdString());
        case ReadProblem::TooLarge:
            throw ImportError(QCoreApplication::translate("sonavis::ImportedProgram",
                                                          "Файл «%1» больше %2 МБ: таких сеансов не бывает")
                                  .arg(QString::fromStdString(path), QString::number(kLargestSessionFile >> 20))
                                  .toStdString());
        default:
            throw ImportError(QCoreApplication::translate("sonavis::ImportedProgram", "Не удалось прочитать файл «%1»")
                                  .arg(QString::fromStdString(path))
                                  .toStdString());
        }
    }
    if (LowerExtension(path) == ".gnaural") return ImportGnaural(bytes);
    // A sequence has no name of its own: the file's gives it one.
    ImportedProgram program = ImportSbagen(bytes);
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so a bare file name is
    // taken whole.
    std::string stem = path.substr(path.find_last_of('/') + 1);
    // Four is the length of ".sbg"; this relies on the path really ending in it. A file called
    // just ".sbg" leaves an empty stem and keeps the importer's own name.
    stem.resize(stem.size() - 4);
    if (!stem.empty()) program.Header.Name = Cp1251FromUtf8(stem.substr(0, kLargestProgramText));
    return program;
}

// Publish comes last, once header and parameters are both in place, so that what it announces is
// the complete program. The caller's `program` is only copied from and can be used again.
void UseImportedProgram(ProgramModel& model, const ImportedProgram& program) {
    model.Header = program.Header;
    model.Header.FileName.clear();
    model.Parameters = program.Parameters;
    model.Publish();
}

// With steps 100 at 0 (holding) and 200 at 60000 (sliding) over 120000 ms, the start is 100, the
// points are (60000, 100) and (60000, 200), and the end is 200. Empty `steps` clear the break
// points but leave start and end as they were.
void LayCurve(ProgramParameter& parameter, const std::vector<CurveStep>& steps, uint32_t lengthMs) {
    parameter.BreakPoints.clear();
    if (steps.empty()) return;
    parameter.StartValue = steps.front().Value;
    parameter.EndValue = steps.back().Value;
    std::vector<BreakPoint>& points = parameter.BreakPoints;
    const auto add = [&points](uint32_t time, int32_t value) {
        // A held value followed by the same value would give the identical point twice; the second
        // is dropped.
        if (points.empty() || points.back().Time != time || points.back().Value != value)
            points.push_back(BreakPoint{time, value});
    };
    for (std::size_t i = 1; i < steps.size(); ++i) {
        const CurveStep& previous = steps[i - 1];
        const CurveStep& step = steps[i];
        const bool slide = previous.SlideToNext && !parameter.Discrete;
        // When sliding, the end takes the target value itself, not the value the line would have
        // reached by `lengthMs`. When holding, the later step never begins, so the previous value
        // stays to the end.
        if (step.TimeMs >= lengthMs) {
            parameter.EndValue = slide ? step.Value : previous.Value;
            break;
        }
        if (parameter.Discrete) {
            if (step.Value != previous.Value) add(step.TimeMs, step.Value);
            continue;
        }
        // Two points at one time make a jump: the first ends the held stretch, the second starts
        // the new value. Without the first, the curve would slope towards the step.
        if (!slide) add(step.TimeMs, previous.Value);
        add(step.TimeMs, step.Value);
    }
    // Break points that only repeat a straight line from the start tell nothing.
    if (parameter.Discrete) return;
    bool flat = true;
    for (const BreakPoint& point : points)
        flat = flat && point.Value == parameter.StartValue;
    if (flat && parameter.EndValue == parameter.StartValue) points.clear();
}

int32_t HoldValue(double value, int32_t low, int32_t high, bool& limited) {
    // Must precede the clamp: NaN compares false with both bounds and would pass through it.
    if (!std::isfinite(value)) value = low;
    const double held = std::clamp(value, static_cast<double>(low), static_cast<double>(high));
    // Compared before rounding, so losing a fraction inside the range does not count as limiting.
    limited = held != value;
    return RoundHalfEven(held);
}

std::string FormatSessionTime(uint32_t ms) {
    // Parts of a second are dropped: 3930999 ms gives 3930 s, shown as "1:05:30".
    const uint32_t seconds = ms / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%u:%02u:%02u", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

} // namespace sonavis

namespace sonavis {
namespace {

// `what`: the field's name, marked for translation.
Cp1251Text HeaderText(const std::string& utf8, std::size_t largest, const char* what,
                      std::vector<std::string>& report) {
    bool lossless = true;
    std::string text = Cp1251FromUtf8(utf8, &lossless).Bytes();
    if (!lossless)
        report.push_back(QCoreApplication::translate("sonavis::ImportedProgram",
                                                     "%1: знаки, которых нет в кодировке программы, заменены на «?»")
                             .arg(QCoreApplication::translate("sonavis::ImportedProgram", what))
                             .toStdString());
    // The cut is made after conversion, where each character is one byte, so it cannot split a
    // character and `largest` counts characters as the report line says.
    if (text.size() > largest) {
        text.resize(largest);
        report.push_back(
            QCoreApplication::translate("sonavis::ImportedProgram", "%1: обрезано до %2 знаков")
                .arg(QCoreApplication::translate("sonavis::ImportedProgram", what), QString::number(largest))
                .toStdString());
    }
    return Cp1251Text::FromBytes(std::move(text));
}

} // namespace

ImportedProgram StartImportedProgram(const std::string& name, const std::string& description, const std::string& author,
                                     uint32_t lengthSec, bool repeating) {
    ImportedProgram program;
    program.Parameters = DefaultParameters();
    ProgramHeader& header = program.Header;
    header.Name = HeaderText(name, kLargestProgramText, QT_TRANSLATE_NOOP("sonavis::ImportedProgram", "Название"),
                             program.Report);
    // Line ends become CR LF whichever way they came: "a\nb" and "a\r\nb" both give "a\r\nb". It
    // is done before HeaderText so that the added characters count towards the description's
    // limit.
    std::string lines;
    for (char c : description) {
        if (c == '\r') continue;
        if (c == '\n') lines += '\r';
        lines += c;
    }
    header.Description = HeaderText(lines, kLargestDescription,
                                    QT_TRANSLATE_NOOP("sonavis::ImportedProgram", "Описание"), program.Report);
    header.Author =
        HeaderText(author, kLargestProgramText, QT_TRANSLATE_NOOP("sonavis::ImportedProgram", "Автор"), program.Report);
    header.Date = Cp1251FromUtf8(FormatProgramDate(LocalToday()));
    header.Long = lengthSec;
    header.Repeating = repeating;
    return program;
}

} // namespace sonavis

namespace sonavis {

// For example, 5 s becomes 10 and 200000 s becomes 99999, each with a report line; 600.4 s is
// merely rounded and adds none.
uint32_t SessionLength(double seconds, std::vector<std::string>& report) {
    constexpr int32_t kShortest = 10;
    constexpr int32_t kLongest = 99999;
    bool limited = false;
    const int32_t length = HoldValue(seconds, kShortest, kLongest, limited);
    if (limited)
        report.push_back(
            QCoreApplication::translate("sonavis::ImportedProgram", "Длительность сеанса %1 с ограничена до %2 с")
                .arg(QString::number(std::llround(seconds)), QString::number(length))
                .toStdString());
    return static_cast<uint32_t>(length);
}

} // namespace sonavis
