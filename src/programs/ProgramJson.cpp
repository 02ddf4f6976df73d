/*
 * Writes a program model as JSON text and fills a model from such text. Writing assembles the
 * string by hand, which keeps the keys in a fixed order, while reading lets Qt parse the text and
 * then passes each value through the Require helpers, which check its presence, type and bounds.
 * Those helpers throw ProgramJsonError with the place of the fault in the message. Reading
 * collects everything in local copies and touches the model only after the last check, so a
 * refused text leaves the model as it was.
 */
#include "programs/ProgramJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>
#include <cstdio>

#include "programs/Cp1251.h"
#include "programs/ProgramFile.h"
#include "programs/ProgramModel.h"

namespace sonavis {
namespace {

// Gives a complete JSON string literal, quotes included. The text is converted to UTF-8 first, and
// characters beyond ASCII are written as they are, without escapes. ProgramFromJson also uses it
// to show an unknown name in an error.
std::string Quoted(const Cp1251Text& cp1251) {
    const std::string utf8 = Utf8FromCp1251(cp1251);
    std::string out = "\"";
    for (const char ch : utf8) {
        // Unsigned, because with a signed char the bytes of a Cyrillic letter would be negative
        // and fall under the c < 0x20 test below.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += ch;
            }
        }
    }
    return out + '"';
}

QString Key(const char* key) {
    return QString::fromLatin1(key);
}

// Tells only a missing key from a present one. A JSON null passes here and is then refused by the
// caller's type check.
QJsonValue Require(const QJsonObject& object, const char* key, const std::string& where) {
    const QJsonValue value = object.value(Key(key));
    if (value.isUndefined()) throw ProgramJsonError(where + ": \"" + key + "\" is missing");
    return value;
}

Cp1251Text RequireText(const QJsonObject& object, const char* key, const std::string& where,
                       std::size_t largest = kLargestProgramText) {
    const QJsonValue value = Require(object, key, where);
    if (!value.isString()) throw ProgramJsonError(where + ": \"" + key + "\" must be a text");
    bool lossless = true;
    // The length is tested after this conversion because the bound counts Windows-1251 bytes, one
    // per character. A Cyrillic letter takes two bytes in UTF-8, so measuring the input would
    // refuse texts that fit.
    Cp1251Text text = Cp1251FromUtf8(value.toString().toStdString(), &lossless);
    if (!lossless)
        throw ProgramJsonError(where + ": \"" + key + "\" holds characters that a program file cannot store");
    if (text.Size() > largest)
        throw ProgramJsonError(where + ": \"" + key + "\" is " + std::to_string(text.Size()) +
                               " characters long; a program holds at most " + std::to_string(largest));
    return text;
}

// JSON numbers arrive as doubles, which hold every 32-bit integer exactly, so the comparisons with
// the bounds lose nothing. 5.0 and 1e3 are accepted as whole numbers, 1.5 is not. The range test
// has to precede the cast, since converting a double that does not fit the integer type is
// undefined.
int64_t RequireInteger(const QJsonObject& object, const char* key, int64_t low, int64_t high,
                       const std::string& where) {
    const QJsonValue value = Require(object, key, where);
    const double number = value.toDouble(std::nan(""));
    if (!value.isDouble() || std::trunc(number) != number || number < static_cast<double>(low) ||
        number > static_cast<double>(high))
        throw ProgramJsonError(where + ": \"" + key + "\" must be a whole number from " + std::to_string(low) + " to " +
                               std::to_string(high));
    return static_cast<int64_t>(number);
}

QJsonArray RequireArray(const QJsonObject& object, const char* key, const std::string& where) {
    const QJsonValue value = Require(object, key, where);
    if (!value.isArray()) throw ProgramJsonError(where + ": \"" + key + "\" must be an array");
    return value.toArray();
}

QJsonObject AsObject(const QJsonValue& value, const std::string& where) {
    if (!value.isObject()) throw ProgramJsonError(where + " must be an object");
    return value.toObject();
}

constexpr int64_t kInt32Min = INT32_MIN;
constexpr int64_t kInt32Max = INT32_MAX;
constexpr int64_t kUInt32Max = UINT32_MAX;

} // namespace

// Numbers are the stored integers, without the parameter's divider: a frequency of 7.80 Hz appears
// as 780.
std::string ProgramToJson(const ProgramModel& model) {
    std::string out = "{\n";
    out += "  \"name\": " + Quoted(model.Header.Name) + ",\n";
    out += "  \"date\": " + Quoted(model.Header.Date) + ",\n";
    out += "  \"author\": " + Quoted(model.Header.Author) + ",\n";
    out += "  \"description\": " + Quoted(model.Header.Description) + ",\n";
    out += "  \"long\": " + std::to_string(model.Header.Long) + ",\n";
    out += std::string("  \"repeating\": ") + (model.Header.Repeating ? "true" : "false") + ",\n";
    out += "  \"parameters\": [";
    for (std::size_t i = 0; i < model.Parameters.size(); ++i) {
        const ProgramParameter& parameter = model.Parameters[i];
        // Separators go in front of an item, so no comma follows the last one and an empty list
        // closes directly as [].
        out += i == 0 ? "\n" : ",\n";
        out += "    {\"name\": " + Quoted(parameter.Name) + ", \"start\": " + std::to_string(parameter.StartValue) +
               ", \"end\": " + std::to_string(parameter.EndValue) + ", \"breakpoints\": [";
        for (std::size_t j = 0; j < parameter.BreakPoints.size(); ++j) {
            const BreakPoint& point = parameter.BreakPoints[j];
            out += (j == 0 ? "" : ", ");
            out += "{\"time\": " + std::to_string(point.Time) + ", \"value\": " + std::to_string(point.Value) + "}";
        }
        out += "]}";
    }
    out += model.Parameters.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

void ProgramFromJson(ProgramModel& model, const std::string& json, int* outOfRange) {
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw ProgramJsonError("not valid JSON at offset " + std::to_string(parseError.offset) + ": " +
                               parseError.errorString().toStdString());
    // A document whose top level is an array becomes a null value here, so AsObject reports it
    // like any other wrong type.
    const QJsonObject root =
        AsObject(document.isObject() ? QJsonValue(document.object()) : QJsonValue(), "the document");

    ProgramHeader header;
    header.Name = RequireText(root, "name", "program");
    header.Date = RequireText(root, "date", "program");
    header.Author = RequireText(root, "author", "program");
    header.Description = RequireText(root, "description", "program", kLargestDescription);
    header.Long = static_cast<uint32_t>(RequireInteger(root, "long", 0, kUInt32Max, "program"));
    const QJsonValue repeating = Require(root, "repeating", "program");
    if (!repeating.isBool()) throw ProgramJsonError("program: \"repeating\" must be true or false");
    header.Repeating = repeating.toBool();

    // Starts from the built-in table, so a parameter that the list leaves out keeps its default
    // values, and units, divider and range never come from the JSON.
    std::vector<ProgramParameter> parameters = DefaultParameters();
    const QJsonArray list = RequireArray(root, "parameters", "program");
    for (qsizetype i = 0; i < list.size(); ++i) {
        // Places are counted from 1 in messages: the second point of the first entry is "parameter
        // 1, break point 2".
        const std::string where = "parameter " + std::to_string(i + 1);
        const QJsonObject item = AsObject(list.at(i), where);
        const Cp1251Text name = RequireText(item, "name", where);
        const int p = FindParameter(parameters, name);
        if (p < 0) throw ProgramJsonError(where + ": no parameter is called " + Quoted(name));
        ProgramParameter& parameter = parameters[static_cast<std::size_t>(p)];
        parameter.StartValue = static_cast<int32_t>(RequireInteger(item, "start", kInt32Min, kInt32Max, where));
        parameter.EndValue = static_cast<int32_t>(RequireInteger(item, "end", kInt32Min, kInt32Max, where));
        const QJsonArray points = RequireArray(item, "breakpoints", where);
        // Needed when the same parameter is listed twice: the later entry replaces the points of
        // the earlier one instead of adding to them.
        parameter.BreakPoints.clear();
        for (qsizetype j = 0; j < points.size(); ++j) {
            const std::string at = where + ", break point " + std::to_string(j + 1);
            const QJsonObject point = AsObject(points.at(j), at);
            parameter.BreakPoints.push_back(
                BreakPoint{static_cast<uint32_t>(RequireInteger(point, "time", 0, kUInt32Max, at)),
                           static_cast<int32_t>(RequireInteger(point, "value", kInt32Min, kInt32Max, at))});
        }
    }

    // Values that fit 32 bits but not the parameter's range are limited and counted, not refused.
    // With a range of 0 to 100, a start of 120 becomes 100 and adds 1.
    int outside = 0;
    for (ProgramParameter& parameter : parameters)
        outside += HoldToRange(parameter);
    if (outOfRange) *outOfRange = outside;

    // From here on nothing is refused. The fresh header carries no file name from the JSON, so the
    // model does not keep the name of the program it held before. NewProgram already publishes the
    // defaults, so the second Publish is what shows the loaded program to other threads.
    NewProgram(model);
    model.Header = header;
    model.Parameters = std::move(parameters);
    model.Publish();
}

} // namespace sonavis
