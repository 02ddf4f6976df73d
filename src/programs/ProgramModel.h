#pragma once
// A stimulation program: its header, the twelve dynamic parameters and the small
// operations on them. Its owner (the application's program, or a test's or a
// command's) changes it on the main thread; other threads read only the immutable
// snapshots it publishes.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "programs/Cp1251.h"

namespace sonavis {

struct BreakPoint {
    uint32_t Time = 0; // ms from the program's start
    int32_t Value = 0; // stored value (hundredths of a hertz for the frequency)

    friend bool operator==(const BreakPoint&, const BreakPoint&) = default;
};

struct ProgramParameter {
    Cp1251Text Name; // the key in files and for playback
    Cp1251Text Units;
    bool Discrete = false;
    int32_t Divider = 1;
    int32_t MinValue = 0;
    int32_t MaxValue = 0;
    int32_t StartValue = 0;
    int32_t EndValue = 0;
    std::vector<BreakPoint> BreakPoints;

    friend bool operator==(const ProgramParameter&, const ProgramParameter&) = default;
};

struct ProgramHeader {
    std::string FileName; // local path (UTF-8), empty for a program never saved
    Cp1251Text Name;
    Cp1251Text Date;
    Cp1251Text Author;
    Cp1251Text Description; // CR LF line breaks
    uint32_t Long = 600;    // seconds
    bool Repeating = false;

    friend bool operator==(const ProgramHeader&, const ProgramHeader&) = default;
};

// Parameter indexes of the built-in table.
enum ParameterIndex : int {
    kParamFreq = 0,
    kParamVolume,
    kParamAudioEffect,
    kParamVideoEffect,
    kParamBackSound,
    kParamBinauralCarrier,
    kParamAMCarrier,
    kParamFMBase,
    kParamFMOffset,
    kParamCirclesInterval,
    kParamCirclesWidth,
    kParamBackSoundVolume,
    kParameterCount
};

// A consistent copy of a program for threads other than the main one.
struct ProgramSnapshot {
    ProgramHeader Header;
    std::vector<ProgramParameter> Parameters;
};

// The program one owner edits, and the copy it last published. The fields belong to
// the main thread; after changing them, the writer calls Publish (the operations below
// do it themselves), and a reader on another thread takes Snapshot() once (say, once per
// audio buffer) and keeps it as long as it likes, never seeing a half-changed array.
class ProgramModel {
public:
    // The default program, published (NewProgram).
    ProgramModel();
    ProgramModel(const ProgramModel&) = delete;
    ProgramModel& operator=(const ProgramModel&) = delete;

    ProgramHeader Header;
    std::vector<ProgramParameter> Parameters;
    // Changed since it was last saved or opened ("changed" in the editor's title).
    std::atomic<bool> Modified{false};

    // Main thread: makes the fields as they are now what Snapshot gives.
    void Publish();
    // Any thread; never null.
    std::shared_ptr<const ProgramSnapshot> Snapshot() const;

private:
    // Held only to swap or copy the pointer.
    mutable std::mutex publishLock_;
    std::shared_ptr<const ProgramSnapshot> published_ = std::make_shared<const ProgramSnapshot>();
};

// The built-in table, as NewProgram lays it down.
const std::vector<ProgramParameter>& DefaultParameters();
// "Моя программа воздействия" in Windows-1251, in the windows' language.
Cp1251Text DefaultProgramName();

// A parameter's name and units as the windows show them (UTF-8): the built-in ones in
// the windows' language, others as the file writes them. Name and Units stay the
// Windows-1251 originals that files store and playback matches.
std::string ShownParameterName(const ProgramParameter& parameter);
std::string ShownUnits(const ProgramParameter& parameter);

// Lays down a new program: the default name, today's date, the built-in table.
void NewProgram(ProgramModel& model);
int32_t ParameterValueAt(const ProgramModel& model, int p, int32_t timeMs);
void AddBreakPoint(ProgramModel& model, int p, uint32_t time, int32_t value);
void DeleteBreakPoint(ProgramModel& model, int p, int j);
void SortBreakPoints(ProgramModel& model, int p);
int NearestBreakPoint(const ProgramModel& model, int p, int32_t timeMs);

// The same curve rules on any parameter, for snapshots and tests. A program of length
// 0 has no curve to follow: every time gives StartValue.
int32_t ParameterValueAt(const ProgramParameter& parameter, uint32_t programLongSec, int64_t timeMs);
int NearestBreakPoint(const ProgramParameter& parameter, uint32_t programLongSec, int32_t timeMs);
void SortBreakPoints(std::vector<BreakPoint>& points);

// Holds the parameter's start, end and break-point values to [MinValue, MaxValue]; gives
// how many were outside. A damaged or hostile file may hold any 32-bit value, and none
// may reach the sound or the picture beyond what the parameter means.
int HoldToRange(ProgramParameter& parameter);

// Index of the parameter whose Name equals `name` byte for byte (the last such), or -1.
int FindParameter(const std::vector<ProgramParameter>& parameters, const Cp1251Text& name);

// Round to nearest, halves to the even neighbour (the FPU's default mode).
int32_t RoundHalfEven(double value);

} // namespace sonavis
