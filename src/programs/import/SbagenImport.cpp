/*
 * Parses an SBaGen sequence and rebuilds it as curves of a stimulation program. Read goes through
 * the text line by line, sending tone set definitions to Definition and Tone and time lines to
 * Time, which gather sets and times in the reader's members. Once the text is used up, Build looks
 * up the set of each time line and lays frequency, carrier, volume and background as parallel step
 * lists through LayCurve. Known but unsupported elements add a report line and parsing goes on;
 * anything not understood throws an ImportError with its line number.
 */
#include "programs/import/SbagenImport.h"

#include <QCoreApplication>
#include <QString>

#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string_view>

namespace sonavis {
namespace {

constexpr uint32_t kDayMs = 24u * 3600u * 1000u;

// What one named set keeps: at most one binaural tone and one noise. With neither, the set is
// silence, which Build treats as a possible end of the session.
struct ToneSet {
    int Line = 0;
    bool HasBeat = false;
    // Beat has no sign: Tone stores 10 for both "200+10" and "200-10". Frequencies are in Hz and
    // amplitudes in percent; limits are applied later, in Build.
    double Carrier = 0, Beat = 0, BeatAmplitude = 0;
    int Noise = 0; // the background's kind: 2 white, 3 pink, 4 brown; 0 none
    double NoiseAmplitude = 0;
};

// TimeMs counts from the program's start, not from midnight. Set is a key into the reader's sets,
// looked up again in Build.
struct TimeLine {
    int Line = 0;
    uint32_t TimeMs = 0;
    std::string Set;
    bool Slide = false;
};

// The messages in the windows' language: Russian, or the installed translation's.
struct SbagenText {
    Q_DECLARE_TR_FUNCTIONS(sonavis::SbagenImport)
};

QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A message about line `line` of the sequence.
std::string AtLine(int line, const QString& what) {
    return QCoreApplication::translate("sonavis::SbagenImport", "Строка %1: %2")
        .arg(QString::number(line), what)
        .toStdString();
}

// A message about the tone set `name` defined on line `line`.
std::string InSet(int line, std::string_view name, const QString& what) {
    return AtLine(line, QCoreApplication::translate("sonavis::SbagenImport", "набор «%1»: %2").arg(Q(name), what));
}

// Being noreturn, it lets callers dereference an optional right after a failed check has been sent
// here.
[[noreturn]] void Fail(int line, const QString& what) {
    throw ImportError(AtLine(line, what));
}

// The words are views into `line`, so the text behind it must outlive them.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
            ++at;
        std::size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t')
            ++end;
        if (end > at) words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

// Digits with at most one point; nothing else.
std::optional<double> Number(std::string_view text) {
    // Signs and exponents are refused too, so with the length limit strtod can only return a
    // finite, non-negative value. Tone relies on this when it splits signs off itself.
    if (text.empty() || text.size() > 32) return std::nullopt;
    int points = 0;
    for (char c : text) {
        if (c == '.')
            ++points;
        else if (c < '0' || c > '9')
            return std::nullopt;
    }
    if (points > 1 || text == ".") return std::nullopt;
    return std::strtod(std::string(text).c_str(), nullptr);
}

// "HH:MM" or "HH:MM:SS" in ms.
std::optional<uint32_t> Clock(std::string_view text) {
    uint32_t parts[3] = {0, 0, 0};
    int count = 0;
    std::size_t at = 0;
    while (count < 3) {
        const std::size_t colon = text.find(':', at);
        const std::string_view part = text.substr(at, colon == std::string_view::npos ? colon : colon - at);
        // Each part needs exactly two digits, so "9:30" is refused and "09:30" accepted.
        if (part.size() != 2 || part[0] < '0' || part[0] > '9' || part[1] < '0' || part[1] > '9') return std::nullopt;
        parts[count++] = static_cast<uint32_t>((part[0] - '0') * 10 + (part[1] - '0'));
        if (colon == std::string_view::npos) break;
        at = colon + 1;
    }
    if (count < 2 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
    // "12:30" gives (12 * 60 + 30) * 60 = 45000 s, or 45000000 ms; the largest clock time,
    // 23:59:59, fits easily in 32 bits.
    return ((parts[0] * 60 + parts[1]) * 60 + parts[2]) * 1000;
}

bool IsSetName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

// Time skips such a word without a report. "->" has two of these characters as well, so right
// after the time it is taken as a fade, and the slide mark is recognized only after the set's
// name.
bool IsFade(std::string_view word) {
    if (word.size() != 2) return false;
    for (char c : word)
        if (c != '<' && c != '>' && c != '-' && c != '=') return false;
    return true;
}

// Serves one text: its members gather state across lines and are never reset, so each import needs
// a new reader.
class SbagenReader {
public:
    ImportedProgram Read(const std::string& text);

private:
    void Definition(int line, std::string_view name, const std::vector<std::string_view>& tones);
    void Tone(int line, std::string_view set, ToneSet& tones, std::string_view tone);
    void Time(int line, const std::vector<std::string_view>& words);
    ImportedProgram Build();

    std::vector<std::string> report_;
    std::string description_;
    // std::less<> lets both maps be searched with a string_view without building a string.
    std::map<std::string, ToneSet, std::less<>> sets_;
    // Names of skipped blocks. Only their presence matters, so that a time line calling one is
    // reported instead of failing as an undefined set.
    std::map<std::string, int, std::less<>> blocks_;
    std::vector<TimeLine> times_;
    std::optional<uint32_t> firstClock_; // the clock time of the program's start
    uint32_t lastClock_ = 0;             // the last clock time, before day wraps
    // Either 0 or one day: a session may pass midnight once.
    uint32_t dayOffset_ = 0;
};

ImportedProgram SbagenReader::Read(const std::string& text) {
    int line = 0;
    int blockStart = 0;
    std::size_t at = 0;
    // `<=` with at = end + 1 reads a last line that has no line feed and still ends: the last pass
    // sets `at` to size + 1. An empty text gives one empty line and then fails for lack of time
    // lines.
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string_view raw(text.data() + at, end - at);
        at = end + 1;
        ++line;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        // Tested before the "#" comment is cut off, which would erase these lines, and before the
        // block check, so description lines inside a skipped block are kept as well.
        if (raw.starts_with("##")) {
            std::string_view words = raw.substr(2);
            if (!words.empty() && words.front() == ' ') words.remove_prefix(1);
            description_ += std::string(words) + '\n';
            continue;
        }
        const std::size_t hash = raw.find('#');
        if (hash != std::string_view::npos) raw = raw.substr(0, hash);
        const std::vector<std::string_view> words = Words(raw);
        if (words.empty()) continue;
        // Inside a block nothing is parsed or checked until a line whose first word starts with
        // "}".
        if (blockStart > 0) {
            if (words.front().starts_with("}")) blockStart = 0;
            continue;
        }
        if (words.front().starts_with("-")) {
            report_.push_back(
                AtLine(line, SbagenText::tr("параметры запуска «%1…» не переносятся").arg(Q(words.front()))));
            continue;
        }
        const std::string_view first = words.front();
        // The final colon tells a definition from a time line: "night:" is a set, while "22:30"
        // has no colon at its end and goes to Time.
        if (first.size() > 1 && first.back() == ':' && IsSetName(first.substr(0, first.size() - 1))) {
            const std::string_view name = first.substr(0, first.size() - 1);
            if (words.size() > 1 && words[1] == "{") {
                blocks_[std::string(name)] = line;
                blockStart = line;
                report_.push_back(AtLine(line, SbagenText::tr("блок «%1» не переносится").arg(Q(name))));
                continue;
            }
            Definition(line, name, std::vector<std::string_view>(words.begin() + 1, words.end()));
            continue;
        }
        Time(line, words);
    }
    // Otherwise an unclosed block would silently swallow the rest of the sequence.
    if (blockStart > 0) Fail(blockStart, SbagenText::tr("блок не закрыт знаком «}»"));
    if (times_.empty())
        throw ImportError(SbagenText::tr("В файле нет ни одной строки времени: нечего воспроизводить").toStdString());
    return Build();
}

void SbagenReader::Definition(int line, std::string_view name, const std::vector<std::string_view>& tones) {
    if (tones.empty()) Fail(line, SbagenText::tr("набор «%1» без тонов").arg(Q(name)));
    ToneSet set;
    set.Line = line;
    for (std::string_view tone : tones)
        Tone(line, name, set, tone);
    // Stored once all tones have parsed. A later definition of the same name replaces this one,
    // also for time lines already read, because Build looks sets up by name.
    sets_[std::string(name)] = set;
}

// The forms with a prefix or "@" are tested before the plain tone, whose split at "+" or "-" would
// misread them: "bell+300/20" would yield the carrier "bell" and fail.
void SbagenReader::Tone(int line, std::string_view name, ToneSet& set, std::string_view tone) {
    const QString shown = Q(tone); // as written, before a wave form is taken off
    const auto report = [this, line, name, &shown](const char* what) {
        report_.push_back(InSet(line, name, SbagenText::tr(what).arg(shown)));
    };
    // Adds nothing, so a set made of "-" alone stays silent.
    if (tone == "-") return;
    if (tone.starts_with("wave") && tone.find(':') != std::string_view::npos) {
        // Only the prefix is lost: the rest of the word is parsed as an ordinary tone.
        report(QT_TRANSLATE_NOOP("sonavis::SbagenImport", "форма волны тона «%1» не переносится (звучит синусоида)"));
        tone = tone.substr(tone.find(':') + 1);
    }
    const std::size_t slash = tone.rfind('/');
    // The amplitude is required on everything but "-": "200+10/50" splits into the body "200+10"
    // and 50, while "200+10" alone fails.
    const std::optional<double> amplitude =
        slash == std::string_view::npos ? std::nullopt : Number(tone.substr(slash + 1));
    if (!amplitude) Fail(line, SbagenText::tr("неизвестный тон «%1»").arg(shown));
    const std::string_view body = tone.substr(0, slash);

    if (body == "pink" || body == "white" || body == "brown") {
        // The first noise wins, because a program has one background at a time.
        if (set.Noise != 0) {
            report(QT_TRANSLATE_NOOP("sonavis::SbagenImport", "второй шум «%1» не переносится"));
            return;
        }
        set.Noise = body == "white" ? 2 : body == "pink" ? 3 : 4;
        set.NoiseAmplitude = *amplitude;
        return;
    }
    if (body == "mix") {
        report(QT_TRANSLATE_NOOP("sonavis::SbagenImport", "звук из файла «%1» не переносится"));
        return;
    }
    if (body.starts_with("bell")) {
        // Both "bell300" and "bell+300" pass; the number is checked so that a misspelt word stops
        // the import instead of being reported as a bell.
        if (!Number(body.substr(4).starts_with("+") ? body.substr(5) : body.substr(4)))
            Fail(line, SbagenText::tr("неизвестный тон «%1»").arg(shown));
        report(QT_TRANSLATE_NOOP("sonavis::SbagenImport", "колокол «%1» не переносится"));
        return;
    }
    if (body.starts_with("spin:")) {
        report(QT_TRANSLATE_NOOP("sonavis::SbagenImport", "вращающийся звук «%1» не переносится"));
        return;
    }
    const std::size_t pulse = body.find('@');
    if (pulse != std::string_view::npos) {
        if (!Number(body.substr(0, pulse)) || !Number(body.substr(pulse + 1)))
            Fail(line, SbagenText::tr("неизвестный тон «%1»").arg(shown));
        report(QT_TRANSLATE_NOOP("sonavis::SbagenImport", "изохронный тон «%1» не переносится"));
        return;
    }
    const std::size_t sign = body.find_first_of("+-");
    const std::optional<double> carrier = sign == std::string_view::npos ? Number(body) : Number(body.substr(0, sign));
    // No sign means a plain tone with beat 0, which Build raises to its lowest frequency. A sign
    // with nothing after it gives an empty number and fails.
    const std::optional<double> beat =
        sign == std::string_view::npos ? std::optional<double>(0.0) : Number(body.substr(sign + 1));
    if (!carrier || !beat) Fail(line, SbagenText::tr("неизвестный тон «%1»").arg(shown));
    // Comes after the syntax check, so a malformed second tone still stops the import, while a
    // correct one is reported and the first kept.
    if (set.HasBeat) {
        report(
            QT_TRANSLATE_NOOP("sonavis::SbagenImport", "ещё один тон «%1» не переносится (переносится только первый)"));
        return;
    }
    if (sign == std::string_view::npos)
        report(QT_TRANSLATE_NOOP("sonavis::SbagenImport",
                                 "тон «%1» без биений перенесён как биения с наименьшей частотой"));
    set.HasBeat = true;
    set.Carrier = *carrier;
    set.Beat = *beat;
    set.BeatAmplitude = *amplitude;
}

// Takes three notations: NOW with an optional offset counts from the program's start, "+" counts
// from the previous time line, and a clock time counts from the first clock time.
void SbagenReader::Time(int line, const std::vector<std::string_view>& words) {
    std::string_view spec = words.front();
    uint32_t time = 0;
    const uint32_t previous = times_.empty() ? 0 : times_.back().TimeMs;
    if (spec.starts_with("NOW")) {
        if (firstClock_) Fail(line, SbagenText::tr("«NOW» после времени суток: время не может идти назад"));
        spec.remove_prefix(3);
        time = 0;
        if (!spec.empty()) {
            if (!spec.starts_with("+")) Fail(line, SbagenText::tr("неверное время «%1»").arg(Q(words.front())));
            const std::optional<uint32_t> offset = Clock(spec.substr(1));
            if (!offset) Fail(line, SbagenText::tr("неверное время «%1»").arg(Q(words.front())));
            time = *offset;
        }
        if (!times_.empty() && time < previous) Fail(line, SbagenText::tr("время идёт назад"));
    } else if (spec.starts_with("+")) {
        const std::optional<uint32_t> offset = Clock(spec.substr(1));
        if (!offset) Fail(line, SbagenText::tr("неверное время «%1»").arg(Q(spec)));
        time = previous + *offset;
    } else {
        const std::optional<uint32_t> clock = Clock(spec);
        if (!clock) Fail(line, SbagenText::tr("неизвестная строка «%1»").arg(Q(spec)));
        if (!firstClock_) {
            // After NOW or "+" lines no clock time is known for the program's start, so a clock
            // time could not be placed.
            if (!times_.empty()) Fail(line, SbagenText::tr("время суток после «NOW»: задайте его как +ЧЧ:ММ"));
            firstClock_ = *clock;
            lastClock_ = *clock;
        }
        // A night's session runs from the evening into the morning.
        if (*clock < lastClock_) {
            if (lastClock_ >= kDayMs / 2 && *clock < kDayMs / 2 && dayOffset_ == 0)
                dayOffset_ = kDayMs;
            else
                Fail(line, SbagenText::tr("время идёт назад"));
        }
        lastClock_ = *clock;
        time = *clock + dayOffset_ - *firstClock_;
    }
    std::size_t next = 1;
    if (next < words.size() && IsFade(words[next])) ++next;
    if (next >= words.size()) Fail(line, SbagenText::tr("после времени нет имени набора"));
    const std::string_view name = words[next++];
    bool slide = false;
    if (next < words.size() && words[next] == "->") {
        slide = true;
        ++next;
    }
    if (next < words.size()) Fail(line, SbagenText::tr("лишнее «%1» после имени набора").arg(Q(words[next])));
    if (blocks_.contains(name)) {
        report_.push_back(AtLine(line, SbagenText::tr("вызов блока «%1» не переносится").arg(Q(name))));
        return;
    }
    // A set must be defined above the time line that uses it. This also guarantees that the
    // sets_.at calls in Build find their key.
    if (!sets_.contains(name)) Fail(line, SbagenText::tr("набор «%1» не определён").arg(Q(name)));
    times_.push_back(TimeLine{line, time, std::string(name), slide});
}

ImportedProgram SbagenReader::Build() {
    // A session that ends in silence ends there; otherwise its last set sounds as long
    // as the one before it (ten minutes when it is the only one).
    const TimeLine& last = times_.back();
    const ToneSet& lastSet = sets_.at(last.Set);
    double lengthMs = last.TimeMs;
    if (lastSet.HasBeat || lastSet.Noise != 0) {
        // With sets at 20 and 30 minutes the last one gets 10 more, 40 in all. Two lines at the
        // same time leave a gap of 0, which falls back to ten minutes.
        const uint32_t before = times_.size() > 1 ? last.TimeMs - times_[times_.size() - 2].TimeMs : 600000;
        lengthMs += before > 0 ? before : 600000;
        report_.push_back(
            AtLine(last.Line, SbagenText::tr("последний набор звучит %1 — SBaGen играл бы его до остановки")
                                  .arg(Q(FormatSessionTime(static_cast<uint32_t>(lengthMs) - last.TimeMs)))));
    }
    while (description_.ends_with('\n'))
        description_.pop_back();
    // The parser's lines are set aside so that the header's and the length's come first in the
    // final report. The header gets length 0 until SessionLength has added its own line.
    std::vector<std::string> report;
    report.swap(report_);
    ImportedProgram program =
        StartImportedProgram(SbagenText::tr("Сеанс SBaGen").toStdString(), description_, {}, 0, false);
    program.Header.Long = SessionLength(lengthMs / 1000.0, program.Report);
    program.Report.insert(program.Report.end(), report.begin(), report.end());
    // The curves are laid over the limited length, not over `lengthMs`, so they end exactly where
    // the program does.
    const uint32_t programMs = program.Header.Long * 1000;

    std::vector<CurveStep> freq, carrier, volume, back, backVolume;
    bool anyBeat = false;
    // -1 means no tone so far, which no real value can equal as both ranges start above zero; 0 in
    // lastBack likewise means no noise so far.
    int32_t lastFreq = -1, lastCarrier = -1, lastBack = 0;
    for (const TimeLine& entry : times_) {
        const ToneSet& set = sets_.at(entry.Set);
        // A set without a tone repeats the last frequency and carrier and only its volume falls to
        // 0, so the pitch does not move during a pause.
        int32_t f = lastFreq, c = lastCarrier;
        if (set.HasBeat) {
            anyBeat = true;
            bool limited = false;
            // Frequency is kept in hundredths of a hertz: a beat of 10 Hz gives 1000, and a plain
            // tone's 0 is raised to 1, that is 0.01 Hz.
            f = HoldValue(std::fabs(set.Beat) * 100.0, 1, 3000, limited);
            if (limited)
                program.Report.push_back(
                    AtLine(set.Line, SbagenText::tr("частота биений %1 Гц ограничена пределами 0,01–30 Гц")
                                         .arg(Q(std::to_string(std::fabs(set.Beat))))));
            c = HoldValue(set.Carrier, 50, 1000, limited);
            if (limited)
                program.Report.push_back(
                    AtLine(set.Line, SbagenText::tr("несущая частота %1 Гц ограничена пределами 50–1000 Гц")
                                         .arg(Q(std::to_string(set.Carrier)))));
        }
        bool limited = false;
        const int32_t v = set.HasBeat ? HoldValue(set.BeatAmplitude, 0, 100, limited) : 0;
        if (limited) program.Report.push_back(AtLine(set.Line, SbagenText::tr("громкость тона ограничена 100 %")));
        const int32_t bv = set.Noise != 0 ? HoldValue(set.NoiseAmplitude, 0, 100, limited) : 0;
        // `limited` may still hold the tone's result when the set has no noise, hence the check of
        // the noise first.
        if (set.Noise != 0 && limited)
            program.Report.push_back(AtLine(set.Line, SbagenText::tr("громкость шума ограничена 100 %")));
        if (set.Noise != 0) lastBack = set.Noise;
        freq.push_back({entry.TimeMs, f, entry.Slide});
        carrier.push_back({entry.TimeMs, c, entry.Slide});
        volume.push_back({entry.TimeMs, v, entry.Slide});
        // The kind of noise is a choice, not a quantity, so it never slides, even where the time
        // line does.
        back.push_back({entry.TimeMs, lastBack, false});
        backVolume.push_back({entry.TimeMs, bv, entry.Slide});
        lastFreq = f;
        lastCarrier = c;
    }
    // Sets before the first tone take the first tone's frequency and carrier.
    const auto fillLeading = [](std::vector<CurveStep>& steps) {
        // For example -1, -1, 1000 becomes 1000 throughout. Needs at least one tone in the list,
        // otherwise -1 would remain; the caller checks anyBeat for that.
        int32_t first = -1;
        for (const CurveStep& step : steps)
            if (step.Value >= 0) {
                first = step.Value;
                break;
            }
        for (CurveStep& step : steps)
            if (step.Value < 0) step.Value = first;
    };
    std::vector<ProgramParameter>& p = program.Parameters;
    // With noise alone, frequency and carrier keep the defaults of a new program, and the -1 marks
    // never reach it.
    if (anyBeat) {
        fillLeading(freq);
        fillLeading(carrier);
        LayCurve(p[kParamFreq], freq, programMs);
        LayCurve(p[kParamBinauralCarrier], carrier, programMs);
    }
    LayCurve(p[kParamVolume], volume, programMs);
    // The first noise's kind from the start: a set without noise is silent at volume 0.
    int32_t firstBack = 0;
    for (const CurveStep& step : back)
        if (step.Value != 0 && firstBack == 0) firstBack = step.Value;
    // When no set has noise, firstBack is 0 and the background stays 0 for the whole program.
    for (CurveStep& step : back)
        if (step.Value == 0) step.Value = firstBack;
    LayCurve(p[kParamBackSound], back, programMs);
    LayCurve(p[kParamBackSoundVolume], backVolume, programMs);
    const int32_t effect = anyBeat ? 1 : 0;
    // Start and end are set directly, without LayCurve, so both effects keep one value from start
    // to end and any break points from the defaults are left alone.
    p[kParamAudioEffect].StartValue = p[kParamAudioEffect].EndValue = effect;
    p[kParamVideoEffect].StartValue = p[kParamVideoEffect].EndValue = 0;
    return program;
}

} // namespace

ImportedProgram ImportSbagen(const std::string& text) {
    return SbagenReader().Read(text);
}

} // namespace sonavis
