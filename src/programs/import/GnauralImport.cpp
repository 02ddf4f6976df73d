/*
 * Turns a Gnaural XML schedule into a program of this application. The reader first walks the XML
 * once, gathering the header fields and voices, and only then chooses voices, because the choice
 * and the session length need the complete list. The first unmuted voice of type 0 supplies the
 * beat, carrier and volume curves, and the first unmuted one of type 1 the background sound. What
 * is not carried over goes into the program's report as text, while broken XML or a bad number
 * ends the import with an ImportError.
 */
#include "programs/import/GnauralImport.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace sonavis {
namespace {

// One step of a voice, in the file's own units: seconds, volumes where 1 is full, and hertz. An
// attribute the file leaves out stays 0.
struct Entry {
    double Duration = 0, VolumeLeft = 0, VolumeRight = 0, Beat = 0, Base = 0;
};

// A voice as read, before any choice. Line is kept so that the report can point to its place in
// the file.
struct Voice {
    qint64 Line = 0;
    int Type = 0;
    bool Muted = false;
    std::string Description;
    std::vector<Entry> Entries;
};

// The messages in the windows' language: Russian, or the installed translation's.
struct GnauralText {
    Q_DECLARE_TR_FUNCTIONS(sonavis::GnauralImport)
};

QString VoiceKind(int type) {
    switch (type) {
    case 0:
        return GnauralText::tr("бинауральные биения");
    case 1:
        return GnauralText::tr("розовый шум");
    case 2:
        return GnauralText::tr("звук из файла");
    case 3:
    case 4:
        return GnauralText::tr("изохронный тон");
    case 5:
        return GnauralText::tr("капли воды");
    case 6:
        return GnauralText::tr("дождь");
    default:
        return GnauralText::tr("голос неизвестного вида");
    }
}

// Serves one import: Read uses up the XML stream, so an object cannot be read twice.
class GnauralReader {
public:
    explicit GnauralReader(const std::string& text) : text_(QByteArray::fromStdString(text)), xml_(text_) {}
    ImportedProgram Read();

private:
    // Throws with the line the stream has reached, so call it before reading further. Being
    // noreturn, it lets callers carry on without a return of their own.
    [[noreturn]] void Fail(const QString& what) const {
        throw ImportError(GnauralText::tr("Строка %1: %2").arg(QString::number(xml_.lineNumber()), what).toStdString());
    }
    std::string Text() { return xml_.readElementText(QXmlStreamReader::SkipChildElements).trimmed().toStdString(); }
    double Number(const std::string& element) {
        const QString text = xml_.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!ok || !std::isfinite(value))
            Fail(GnauralText::tr("<%1> не число: «%2»").arg(QString::fromStdString(element), text));
        return value;
    }
    // Reads from the current start tag, so it must run before the stream moves on.
    double Attribute(const char* name) {
        const QStringView text = xml_.attributes().value(QLatin1String(name));
        if (text.isNull()) return 0;
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!ok || !std::isfinite(value))
            Fail(GnauralText::tr("у <entry> атрибут %1 не число: «%2»").arg(QLatin1String(name), text.toString()));
        return value;
    }
    void ReadVoice();

    // Declared before xml_, since members are built in this order and the stream is constructed
    // from these bytes.
    QByteArray text_;
    QXmlStreamReader xml_;
    std::string title_, description_, author_;
    // Negative until the file gives a total time; Read then falls back to the longest voice.
    double totalTime_ = -1;
    double loops_ = 1;
    std::vector<Voice> voices_;
};

ImportedProgram GnauralReader::Read() {
    if (text_.trimmed().isEmpty())
        throw ImportError(GnauralText::tr("Файл пуст: в нём нет расписания Gnaural (<schedule>)").toStdString());
    // False means either broken XML or no root element at all, and the two get different messages.
    if (!xml_.readNextStartElement()) {
        if (xml_.hasError()) Fail(GnauralText::tr("файл не является правильным XML: %1").arg(xml_.errorString()));
        throw ImportError(GnauralText::tr("В файле нет расписания Gnaural (<schedule>)").toStdString());
    }
    if (xml_.name() != QLatin1String("schedule"))
        Fail(GnauralText::tr("ожидалось расписание Gnaural <schedule>, а не <%1>").arg(xml_.name().toString()));
    // Each branch must consume its element through the end tag; otherwise the next call would step
    // into its children instead of on to the next sibling.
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
    // The loop ends in the same way at the closing tag and at a syntax error, so only this check
    // tells a complete schedule from a truncated one.
    if (xml_.hasError()) Fail(GnauralText::tr("файл не является правильным XML: %1").arg(xml_.errorString()));

    std::vector<std::string> report;
    // These point into voices_, which must not grow or be reordered from here on.
    const Voice* beat = nullptr;
    const Voice* noise = nullptr;
    double longest = 0;
    for (const Voice& voice : voices_) {
        double sum = 0;
        for (const Entry& entry : voice.Entries)
            sum += entry.Duration;
        // Muted and dropped voices count too, so the session keeps the length of the whole
        // schedule.
        longest = std::max(longest, sum);
        const QString line = QString::number(voice.Line);
        const QString which = voice.Description.empty()
                                  ? GnauralText::tr("Голос в строке %1 (%2)").arg(line, VoiceKind(voice.Type))
                                  : GnauralText::tr("Голос в строке %1 (%2, «%3»)")
                                        .arg(line, VoiceKind(voice.Type), QString::fromStdString(voice.Description));
        // Tested first, so a muted voice never takes the place of a later audible one: with a
        // muted type 0 followed by an unmuted type 0, the second supplies the beat.
        if (voice.Muted) {
            report.push_back(GnauralText::tr("%1 заглушён и не переносится").arg(which).toStdString());
        } else if (voice.Type == 0 && !beat) {
            beat = &voice;
        } else if (voice.Type == 1 && !noise) {
            noise = &voice;
        } else {
            report.push_back((voice.Type <= 1
                                  ? GnauralText::tr("%1 не переносится (переносится только первый голос этого вида)")
                                  : GnauralText::tr("%1 не переносится"))
                                 .arg(which)
                                 .toStdString());
        }
    }
    if (!beat)
        report.push_back(GnauralText::tr("В расписании нет голоса бинауральных биений: звуковое воздействие отключено")
                             .toStdString());

    // A zero or negative total time counts as not given.
    const double seconds = totalTime_ > 0 ? totalTime_ : longest;
    // Gnaural's loops: 1 plays once, 0 without end, more a number of times.
    const bool repeating = loops_ != 1;
    ImportedProgram program = StartImportedProgram(
        title_.empty() ? GnauralText::tr("Сеанс Gnaural").toStdString() : title_, description_, author_, 0, repeating);
    program.Header.Long = SessionLength(seconds, program.Report);
    if (loops_ > 1)
        program.Report.push_back(
            GnauralText::tr("Расписание повторяется %1 раз: программа повторяется, пока её не остановят")
                .arg(QString::number(std::llround(loops_)))
                .toStdString());
    // The voice messages were gathered before the program existed, so they join its report here,
    // after those on length and repetition.
    program.Report.insert(program.Report.end(), report.begin(), report.end());
    const uint32_t programMs = program.Header.Long * 1000;

    std::vector<ProgramParameter>& p = program.Parameters;
    // Places each entry at the sum of the durations before it: durations of 10, 20 and 5 s give
    // steps at 0, 10000 and 30000 ms. The last duration therefore adds no step. The value callback
    // converts one entry to the parameter's stored unit.
    const auto steps = [&](const Voice& voice, auto value) {
        std::vector<CurveStep> result;
        double at = 0;
        for (const Entry& entry : voice.Entries) {
            // The cap of 4,000,000 s keeps the result at 4,000,000,000 ms, below the 32-bit
            // maximum of 4,294,967,295, however long the durations add up to.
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
                           // The frequency is stored in hundredths of a hertz and without sign: a
                           // beat of -4.5 gives 450. The bounds 1 and 3000 are the 0.01 and 30 Hz
                           // named in the report below.
                           const int32_t v = HoldValue(std::fabs(e.Beat) * 100.0, 1, 3000, limited);
                           limitedBeats += limited;
                           return v;
                       }),
                 programMs);
        LayCurve(p[kParamBinauralCarrier],
                 steps(*beat,
                       [&](const Entry& e) {
                           bool limited = false;
                           // The carrier is passed in whole hertz, unlike the beat, so it is not
                           // multiplied by 100.
                           const int32_t v = HoldValue(e.Base, 50, 1000, limited);
                           limitedCarriers += limited;
                           return v;
                       }),
                 programMs);
        // One volume stands for both channels, and the louder one wins: 0.3 left and 0.5 right
        // give 50. Limiting here is not counted or reported.
        LayCurve(p[kParamVolume],
                 steps(*beat,
                       [](const Entry& e) {
                           bool limited = false;
                           return HoldValue(std::max(e.VolumeLeft, e.VolumeRight) * 100.0, 0, 100, limited);
                       }),
                 programMs);
    }
    if (limitedBeats > 0)
        program.Report.push_back(GnauralText::tr("Частота биений ограничена пределами 0,01–30 Гц в %1 записях")
                                     .arg(QString::number(limitedBeats))
                                     .toStdString());
    if (limitedCarriers > 0)
        program.Report.push_back(GnauralText::tr("Несущая частота ограничена пределами 50–1000 Гц в %1 записях")
                                     .arg(QString::number(limitedCarriers))
                                     .toStdString());
    // Without a beat voice the sound effect is 0, matching the message added to the report above.
    const int32_t effect = beat ? 1 : 0;
    p[kParamAudioEffect].StartValue = p[kParamAudioEffect].EndValue = effect;
    p[kParamVideoEffect].StartValue = p[kParamVideoEffect].EndValue = 0;
    // The noise voice needs entries as well, because the volume curve below is built from them. A
    // nonzero background thus also guarantees that noise is not null.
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
    // Taken before the children are read, while the stream is still at the voice's opening tag.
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
                // Keeps the running sum in Read from going backwards. Zero is allowed and puts two
                // entries at the same time.
                if (entry.Duration < 0) Fail(GnauralText::tr("у <entry> отрицательная длительность: время идёт назад"));
                entry.VolumeLeft = Attribute("volume_left");
                entry.VolumeRight = Attribute("volume_right");
                entry.Beat = Attribute("beatfreq");
                entry.Base = Attribute("basefreq");
                voice.Entries.push_back(entry);
                // Moves to the entry's end tag, so the loop finds the next entry; the attributes
                // are gone after this.
                xml_.skipCurrentElement();
            }
        } else {
            xml_.skipCurrentElement();
        }
    }
    // Stops a voice cut short by a syntax error from being stored as if it were complete.
    if (xml_.hasError()) Fail(GnauralText::tr("файл не является правильным XML: %1").arg(xml_.errorString()));
    voices_.push_back(std::move(voice));
}

} // namespace

// The reader lives only for this call, and its ImportError passes through to the caller.
ImportedProgram ImportGnaural(const std::string& text) {
    return GnauralReader(text).Read();
}

} // namespace sonavis
