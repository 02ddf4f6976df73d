#include "programs/import/GnauralImport.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace sonavis {
namespace {

struct Entry {
    double Duration = 0, VolumeLeft = 0, VolumeRight = 0, Beat = 0, Base = 0;
};

struct Voice {
    qint64 Line = 0;
    int Type = 0;
    bool Muted = false;
    std::string Description;
    std::vector<Entry> Entries;
};

const char* VoiceKind(int type) {
    switch (type) {
    case 0:
        return "бинауральные биения";
    case 1:
        return "розовый шум";
    case 2:
        return "звук из файла";
    case 3:
    case 4:
        return "изохронный тон";
    case 5:
        return "капли воды";
    case 6:
        return "дождь";
    default:
        return "голос неизвестного вида";
    }
}

class GnauralReader {
public:
    explicit GnauralReader(const std::string& text) : text_(QByteArray::fromStdString(text)), xml_(text_) {}
    ImportedProgram Read();

private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw ImportError("Строка " + std::to_string(xml_.lineNumber()) + ": " + what);
    }
    std::string Text() { return xml_.readElementText(QXmlStreamReader::SkipChildElements).trimmed().toStdString(); }
    double Number(const std::string& element) {
        const QString text = xml_.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!ok || !std::isfinite(value)) Fail("<" + element + "> не число: «" + text.toStdString() + "»");
        return value;
    }
    double Attribute(const char* name) {
        const QStringView text = xml_.attributes().value(QLatin1String(name));
        if (text.isNull()) return 0;
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!ok || !std::isfinite(value))
            Fail(std::string("у <entry> атрибут ") + name + " не число: «" + text.toString().toStdString() + "»");
        return value;
    }
    void ReadVoice();

    QByteArray text_;
    QXmlStreamReader xml_;
    std::string title_, description_, author_;
    double totalTime_ = -1;
    double loops_ = 1;
    std::vector<Voice> voices_;
};

ImportedProgram GnauralReader::Read() {
    if (text_.trimmed().isEmpty()) throw ImportError("Файл пуст: в нём нет расписания Gnaural (<schedule>)");
    if (!xml_.readNextStartElement()) {
        if (xml_.hasError()) Fail("файл не является правильным XML: " + xml_.errorString().toStdString());
        throw ImportError("В файле нет расписания Gnaural (<schedule>)");
    }
    if (xml_.name() != QLatin1String("schedule"))
        Fail("ожидалось расписание Gnaural <schedule>, а не <" + xml_.name().toString().toStdString() + ">");
    while (xml_.readNextStartElement()) {
        const QStringView name = xml_.name();
        if (name == QLatin1String("title"))
            title_ = Text();
        else if (name == QLatin1String("schedule_description"))
            description_ = Text();
        else if (name == QLatin1String("author"))
            author_ = Text();
        else if (name == QLatin1String("totaltime"))
            totalTime_ = Number("totaltime");
        else if (name == QLatin1String("loops"))
            loops_ = Number("loops");
        else if (name == QLatin1String("voice"))
            ReadVoice();
        else
            xml_.skipCurrentElement();
    }
    if (xml_.hasError()) Fail("файл не является правильным XML: " + xml_.errorString().toStdString());

    std::vector<std::string> report;
    const Voice* beat = nullptr;
    const Voice* noise = nullptr;
    double longest = 0;
    for (const Voice& voice : voices_) {
        double sum = 0;
        for (const Entry& entry : voice.Entries)
            sum += entry.Duration;
        longest = std::max(longest, sum);
        const std::string which = "Голос в строке " + std::to_string(voice.Line) + " (" + VoiceKind(voice.Type) +
                                  (voice.Description.empty() ? "" : ", «" + voice.Description + "»") + ")";
        if (voice.Muted) {
            report.push_back(which + " заглушён и не переносится");
        } else if (voice.Type == 0 && !beat) {
            beat = &voice;
        } else if (voice.Type == 1 && !noise) {
            noise = &voice;
        } else {
            report.push_back(which + " не переносится" +
                             (voice.Type <= 1 ? " (переносится только первый голос этого вида)" : ""));
        }
    }
    if (!beat) report.push_back("В расписании нет голоса бинауральных биений: звуковое воздействие отключено");

    const double seconds = totalTime_ > 0 ? totalTime_ : longest;
    // Gnaural's loops: 1 plays once, 0 without end, more a number of times.
    const bool repeating = loops_ != 1;
    ImportedProgram program =
        StartImportedProgram(title_.empty() ? "Сеанс Gnaural" : title_, description_, author_, 0, repeating);
    program.Header.Long = SessionLength(seconds, program.Report);
    if (loops_ > 1)
        program.Report.push_back("Расписание повторяется " + std::to_string(std::llround(loops_)) +
                                 " раз: программа повторяется, пока её не остановят");
    program.Report.insert(program.Report.end(), report.begin(), report.end());
    const uint32_t programMs = program.Header.Long * 1000;

    std::vector<ProgramParameter>& p = program.Parameters;
    const auto steps = [&](const Voice& voice, auto value) {
        std::vector<CurveStep> result;
        double at = 0;
        for (const Entry& entry : voice.Entries) {
            result.push_back({static_cast<uint32_t>(std::llround(std::min(at, 4.0e6) * 1000.0)), value(entry), true});
            at += entry.Duration;
        }
        return result;
    };
    int limitedBeats = 0, limitedCarriers = 0;
    if (beat && !beat->Entries.empty()) {
        LayCurve(p[kParamFreq],
                 steps(*beat,
                       [&](const Entry& e) {
                           bool limited = false;
                           const int32_t v = HoldValue(std::fabs(e.Beat) * 100.0, 1, 3000, limited);
                           limitedBeats += limited;
                           return v;
                       }),
                 programMs);
        LayCurve(p[kParamBinauralCarrier],
                 steps(*beat,
                       [&](const Entry& e) {
                           bool limited = false;
                           const int32_t v = HoldValue(e.Base, 50, 1000, limited);
                           limitedCarriers += limited;
                           return v;
                       }),
                 programMs);
        LayCurve(p[kParamVolume],
                 steps(*beat,
                       [](const Entry& e) {
                           bool limited = false;
                           return HoldValue(std::max(e.VolumeLeft, e.VolumeRight) * 100.0, 0, 100, limited);
                       }),
                 programMs);
    }
    if (limitedBeats > 0)
        program.Report.push_back("Частота биений ограничена пределами 0,01–30 Гц в " + std::to_string(limitedBeats) +
                                 " записях");
    if (limitedCarriers > 0)
        program.Report.push_back("Несущая частота ограничена пределами 50–1000 Гц в " +
                                 std::to_string(limitedCarriers) + " записях");
    const int32_t effect = beat ? 1 : 0;
    p[kParamAudioEffect].StartValue = p[kParamAudioEffect].EndValue = effect;
    p[kParamVideoEffect].StartValue = p[kParamVideoEffect].EndValue = 0;
    const int32_t background = noise && !noise->Entries.empty() ? 3 : 0;
    p[kParamBackSound].StartValue = p[kParamBackSound].EndValue = background;
    if (background != 0)
        LayCurve(p[kParamBackSoundVolume],
                 steps(*noise,
                       [](const Entry& e) {
                           bool limited = false;
                           return HoldValue(std::max(e.VolumeLeft, e.VolumeRight) * 100.0, 0, 100, limited);
                       }),
                 programMs);
    return program;
}

void GnauralReader::ReadVoice() {
    Voice voice;
    voice.Line = xml_.lineNumber();
    while (xml_.readNextStartElement()) {
        const QStringView name = xml_.name();
        if (name == QLatin1String("type")) {
            voice.Type = static_cast<int>(Number("type"));
        } else if (name == QLatin1String("voice_mute")) {
            voice.Muted = Number("voice_mute") != 0;
        } else if (name == QLatin1String("description")) {
            voice.Description = Text();
        } else if (name == QLatin1String("entries")) {
            while (xml_.readNextStartElement()) {
                if (xml_.name() != QLatin1String("entry")) {
                    xml_.skipCurrentElement();
                    continue;
                }
                Entry entry;
                entry.Duration = Attribute("duration");
                if (entry.Duration < 0) Fail("у <entry> отрицательная длительность: время идёт назад");
                entry.VolumeLeft = Attribute("volume_left");
                entry.VolumeRight = Attribute("volume_right");
                entry.Beat = Attribute("beatfreq");
                entry.Base = Attribute("basefreq");
                voice.Entries.push_back(entry);
                xml_.skipCurrentElement();
            }
        } else {
            xml_.skipCurrentElement();
        }
    }
    if (xml_.hasError()) Fail("файл не является правильным XML: " + xml_.errorString().toStdString());
    voices_.push_back(std::move(voice));
}

} // namespace

ImportedProgram ImportGnaural(const std::string& text) {
    return GnauralReader(text).Read();
}

} // namespace sonavis
