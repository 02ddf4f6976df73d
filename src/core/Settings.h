#pragma once
// The settings record: every value the user chooses. The application owns one
// (AppState.h) and hands it by reference. The main thread writes it; the worker threads
// of a run read it while it changes, so
// every field a worker reads is an atomic of at most 32 bits (relaxed order is enough:
// no field depends on another changing at the same moment), and the one text is handed
// over under a lock.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace sonavis {

// A text that one thread may replace while another copies it.
class SharedText {
public:
    std::string Get() const {
        std::lock_guard lock(mutex_);
        return text_;
    }
    void Set(std::string text) {
        std::lock_guard lock(mutex_);
        text_ = std::move(text);
    }

private:
    mutable std::mutex mutex_;
    std::string text_;
};

struct SettingsRecord {
    struct BinauralBeats {
        std::atomic<uint16_t> CarriedFrequency{300}; // Hz
    };
    struct AmplitudeModulation {
        std::atomic<uint16_t> CarriedFrequency{333}; // Hz
    };
    struct FrequencyModulation {
        std::atomic<uint16_t> BaseFrequency{400}; // Hz, lower bound of the sweep
        std::atomic<uint16_t> FrequencyOffset{8}; // Hz, width of the sweep
    };
    struct IsochronicTones {
        std::atomic<uint16_t> CarriedFrequency{400}; // Hz
        std::atomic<uint8_t> Duty{50};               // percent of a period the tone sounds, 10..90
        std::atomic<uint8_t> Edge{10};               // percent of a period each edge takes, 0..25
    } IsochronicTonesSettings;
    struct DiscreteStroboscope {
        std::atomic<int32_t> Color1{0xFFFFFF}; // 0x00BBGGRR
        std::atomic<int32_t> Color2{0};
    };
    struct MovingCircles {
        std::atomic<uint16_t> Interval{30}; // pixels between neighbouring circles
        std::atomic<uint16_t> Width{5};     // pixels
    };

    // The field names are the keys of the settings file (SettingsValues.cpp).
    std::atomic<int32_t> Freq{780}; // hundredths of a hertz
    std::atomic<uint32_t> Long{0};  // run length in ms, 0 for no limit
    std::atomic<uint8_t> AudioEffect{
        1}; // 0 none, 1 binaural beats, 2 AM, 3 FM, 4 noise beats, 5 noise modulation, 6 isochronic tones
    std::atomic<uint8_t> VideoEffect{1}; // 0 none, 1 smooth strobe, 2 two-colour strobe, 3 moving circles
    std::atomic<uint8_t> BackSound{0};   // 0 none, 1 the user's WAV file, 2..13 built-in sounds
    std::atomic<uint8_t> AudioDevice{0};
    std::atomic<uint32_t> nSamplesPerSec{44100};
    std::atomic<uint8_t> BitsPerSample{16};
    std::atomic<uint8_t> nChannels{2};
    std::atomic<uint8_t> Volume{100}; // percent of full scale
    BinauralBeats BinauralBeatsSettings;
    AmplitudeModulation AmplitudeModulationSettings;
    FrequencyModulation FreqModulationSettings;
    std::atomic<uint8_t> TimeInterval{2}; // ms the video thread pauses after a frame
    DiscreteStroboscope DiscretStroboscopeSettings;
    MovingCircles MovingCirclesSettings;
    std::atomic<uint8_t> BackSoundVolume{60}; // percent
    SharedText BS_WAV_FileName;               // full path of the user's background WAV file
    // 1 once the user has said "Да" to the flashing-light warning before a run.
    std::atomic<uint8_t> FlashingLightWarningRead{0};
    // Seconds the stimulation sound and the light's contrast rise over at the start of a
    // run (and after a pause), and the sound falls over before a timed run ends; 0: none.
    std::atomic<uint8_t> FadeInSeconds{2};
    std::atomic<uint8_t> FadeOutSeconds{5};
    // The windows' language (a LanguageChoice): 0 the desktop's, 1 Russian, 2 English;
    // read at start.
    std::atomic<uint8_t> Language{0};
};

// Puts every field back to its initial value.
void ResetSettings(SettingsRecord& settings);

} // namespace sonavis
