#include "core/SettingsText.h"

#include <QString>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>

#include "core/Settings.h"
#include "core/SettingsValues.h"

namespace sonavis {
namespace {

// A value as QSettings writes a text: control characters, quotes and backslashes
// escaped, and the whole in quotes when it holds ';', ',' or '=' or starts or ends with
// a blank; '@' doubled at the start, where QSettings marks typed values, and a text
// with NUL characters marked "@String(...)".
std::string EscapedText(const std::string& text) {
    const bool hasNul = text.find('\0') != std::string::npos;
    const std::string utf8 = hasNul ? "@String(" + text + ")" : text;
    std::string out = !hasNul && !utf8.empty() && utf8[0] == '@' ? "@" : "";
    bool quotes = false, hexBefore = false;
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == ';' || c == ',' || c == '=') quotes = true;
        const bool hexDigit = std::isxdigit(c) != 0;
        if (hexBefore && hexDigit) { // would be read as part of the escape before it
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%x", c);
            out += escaped;
            continue;
        }
        hexBefore = false;
        switch (c) {
        case '\a':
            out += "\\a";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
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
        case '\v':
            out += "\\v";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            if (c <= 0x1F) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%x", c);
                out += escaped;
                hexBefore = true;
            } else {
                out += ch;
            }
        }
    }
    if (quotes || (!out.empty() && (out.front() == ' ' || out.back() == ' '))) out = '"' + out + '"';
    return out;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A value read as QSettings reads it: a text, or nothing for a list (an unquoted ',')
// and for the typed values QSettings marks with '@'.
std::optional<QString> UnescapedText(const std::string& raw) {
    QString text;
    std::string pending; // UTF-8 bytes not yet decoded
    const auto flush = [&] {
        text += QString::fromUtf8(pending.data(), static_cast<qsizetype>(pending.size()));
        pending.clear();
    };
    bool inQuotes = false, quoted = false;
    qsizetype chopLimit = 0;
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t'))
            ++i;
    };
    skipBlanks();
    while (i < raw.size()) {
        const char c = raw[i];
        if (c == '\\') {
            flush();
            if (++i >= raw.size()) break;
            const char e = raw[i++];
            static const char kEscapes[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                               {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                               {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
            bool done = false;
            for (const auto& escape : kEscapes) {
                if (e == escape[0]) {
                    text += QLatin1Char(escape[1]);
                    done = true;
                    break;
                }
            }
            if (done) {
                chopLimit = text.size(); // an escaped blank at the end is meant
                continue;
            }
            if (e == 'x' || (e >= '0' && e <= '7')) {
                const int base = e == 'x' ? 16 : 8;
                if (base == 16 && (i >= raw.size() || HexValue(raw[i]) < 0)) {
                    chopLimit = text.size();
                    continue;
                }
                char16_t value = base == 8 ? static_cast<char16_t>(e - '0') : 0;
                while (i < raw.size()) {
                    const int digit =
                        base == 16 ? HexValue(raw[i]) : (raw[i] >= '0' && raw[i] <= '7' ? raw[i] - '0' : -1);
                    if (digit < 0) break;
                    value = static_cast<char16_t>(value * base + digit);
                    ++i;
                }
                text += QChar(value);
            } else if ((e == '\n' || e == '\r') && i < raw.size() && (raw[i] == '\n' || raw[i] == '\r') &&
                       raw[i] != e) {
                ++i; // a line continued
            }
            chopLimit = text.size();
        } else if (c == '"') {
            flush();
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) skipBlanks();
        } else if (c == ',' && !inQuotes) {
            return std::nullopt; // a list
        } else {
            pending += c;
            ++i;
        }
    }
    flush();
    if (!quoted) {
        while (text.size() > chopLimit && (text.back() == QLatin1Char(' ') || text.back() == QLatin1Char('\t')))
            text.chop(1);
    }
    if (text.startsWith(QLatin1Char('@'))) {
        // "@String(...)" holds a text with NUL characters; other typed values are no text.
        if (text.startsWith(QStringLiteral("@String(")) && text.endsWith(QLatin1Char(')')))
            return text.mid(8, text.size() - 9);
        if (!text.startsWith(QStringLiteral("@@"))) return std::nullopt;
        text.remove(0, 1);
    }
    return text;
}

// A stored number as the 32-bit value it stands for; nothing for anything else.
std::optional<uint32_t> NumberOf(const QString& text) {
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    if (!ok || number < INT32_MIN || number > static_cast<qlonglong>(UINT32_MAX)) return std::nullopt;
    return static_cast<uint32_t>(number);
}

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The top-level keys of the text (before any section, or in [General]) with their raw
// values; the last of a key wins.
std::map<std::string, std::string> TopLevelValues(const std::string& text) {
    std::map<std::string, std::string> values;
    bool topLevel = true;
    std::size_t at = 0;
    while (at < text.size()) {
        // A line ends at a line break that no backslash escapes.
        std::size_t end = at;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            end += text[end] == '\\' && end + 1 < text.size() ? 2 : 1;
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        const std::string trimmed = Trimmed(line);
        if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#') continue;
        if (trimmed[0] == '[') {
            const std::size_t close = trimmed.find(']');
            const std::string section = trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1);
            topLevel = section == "General" || section == "general" || section == "%General";
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!topLevel || equals == std::string::npos) continue;
        values[Trimmed(line.substr(0, equals))] = line.substr(equals + 1);
    }
    return values;
}

} // namespace

std::string ComposeSettings(const SettingsRecord& settings) {
    std::string text = "[General]\n";
    for (const PersistedNumber& value : PersistedNumbers())
        text += std::string(value.name) + "=" + std::to_string(value.get(settings)) + "\n";
    text += std::string(kFileNameValue) + "=" + EscapedText(settings.BS_WAV_FileName.Get()) + "\n";
    return text;
}

void ParseSettings(SettingsRecord& settings, const std::string& text) {
    const std::map<std::string, std::string> values = TopLevelValues(text);
    const auto raw = [&values](const char* name) -> std::optional<QString> {
        const auto found = values.find(name);
        if (found == values.end()) return std::nullopt;
        return UnescapedText(found->second);
    };
    for (const PersistedNumber& value : PersistedNumbers()) {
        const std::optional<QString> stored = raw(value.name);
        if (!stored) continue;
        if (const std::optional<uint32_t> number = NumberOf(*stored)) value.set(settings, *number);
    }
    if (const std::optional<QString> fileName = raw(kFileNameValue))
        settings.BS_WAV_FileName.Set(fileName->toStdString());
}

} // namespace sonavis
