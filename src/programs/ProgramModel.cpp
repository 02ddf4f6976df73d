/*
 * Holds the program being edited, the built-in parameter table and the arithmetic that turns a
 * curve into a value at a given time. Edits change Header and Parameters directly and become
 * visible to other threads only through Publish, which replaces an immutable snapshot under a
 * lock. Readers take that snapshot and can go on using it while the model changes. The curve
 * functions expect break points in ascending order of time, which SortBreakPoints restores after
 * an addition.
 */
#include "programs/ProgramModel.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "programs/Cp1251.h"
#include "programs/ProgramDate.h"

namespace sonavis {

// NewProgram publishes, so Snapshot has something to return as soon as the model exists.
ProgramModel::ProgramModel() {
    NewProgram(*this);
}

void ProgramModel::Publish() {
    // The copy is made before the lock is taken, so readers wait only for the swap. Afterwards
    // fresh holds the previous snapshot, and being declared before the guard it is released after
    // the unlock.
    auto fresh = std::make_shared<const ProgramSnapshot>(ProgramSnapshot{Header, Parameters});
    std::lock_guard guard(publishLock_);
    published_.swap(fresh);
}

std::shared_ptr<const ProgramSnapshot> ProgramModel::Snapshot() const {
    std::lock_guard guard(publishLock_);
    return published_;
}

namespace {

// Start and end both get the default value and there are no break points, so a new curve is flat.
ProgramParameter Row(const char* name, const char* units, bool discrete, int32_t divider, int32_t minValue,
                     int32_t maxValue, int32_t value) {
    return ProgramParameter{
        Cp1251FromUtf8(name), Cp1251FromUtf8(units), discrete, divider, minValue, maxValue, value, value, {}};
}

} // namespace

// Values are stored as integers to be divided by the divider: the first row's 780 with divider 100
// means 7.80, and its range 1 to 3000 means 0.01 to 30.00. Names stay untranslated here, because
// files match their blocks by them; changing one would make existing files lose that parameter on
// loading.
const std::vector<ProgramParameter>& DefaultParameters() {
    static const std::vector<ProgramParameter> table = {
        Row(QT_TRANSLATE_NOOP("sonavis::ProgramModel", "Частота воздействия"),
            QT_TRANSLATE_NOOP("sonavis::ProgramModel", "Гц"), false, 100, 1, 3000, 780),
        Row(QT_TRANSLATE_NOOP("sonavis::ProgramModel", "Громкость"), "%", false, 1, 0, 100, 95),
        Row(QT_TRANSLATE_NOOP("sonavis::ProgramModel", "Вид звукового воздействия"), "", true, 1, 0, 6, 1),
        Row(QT_TRANSLATE_NOOP("sonavis::ProgramModel", "Вид зрительного воздействия"), "", true, 1, 0, 3, 1),
        Row(QT_TRANSLATE_NOOP("sonavis::ProgramModel", "Вид фонового звучания (шума)"), "", true, 1, 0, 13, 0),
        Row(QT_TRANSLATE_NOOP("sonavis::ProgramModel", "Бинауральные биения: Несущая частота"),
            QT_TRANSLATE_NOOP("sonavis::ProgramModel", "Гц"), false, 1, 50, 1000, 300),
        Row(QT_TRANSLATE_NOOP("sonavis::ProgramModel", "Амплитудная модуляция: Несущая частота"),
            QT_TRANSLATE_NOOP("sonavis::ProgramModel", "Гц"), false, 1, 50, 1000, 333),
        Row(QT_TRANSLATE_NOOP("sonavis::ProgramModel", "Частотная модуляция: Базовая частота"),
            QT_TRANSLATE_NOOP("sonavis::ProgramModel", "Гц"), false, 1, 50, 1000, 400),
        Row(QT_TRANSLATE_NOOP("sonavis::ProgramModel", "Частотная модуляция: Смещение базовой частоты"),
            QT_TRANSLATE_NOOP("sonavis::ProgramModel", "Гц"), false, 1, 1, 500, 8),
        Row(QT_TRANSLATE_NOOP("sonavis::ProgramModel", "Движущиеся окружности: Расстояние между окружностями"),
            QT_TRANSLATE_NOOP("sonavis::ProgramModel", "Тч."), false, 1, 2, 100, 26),
        Row(QT_TRANSLATE_NOOP("sonavis::ProgramModel", "Движущиеся окружности: Толщина окружностей"),
            QT_TRANSLATE_NOOP("sonavis::ProgramModel", "Тч."), false, 1, 1, 30, 5),
        Row(QT_TRANSLATE_NOOP("sonavis::ProgramModel", "Громкость фонового звучания"), "%", false, 1, 0, 100, 65),
    };
    return table;
}

Cp1251Text DefaultProgramName() {
    // A new program is named in the windows' language; its file keeps that name.
    return Cp1251FromUtf8(
        QCoreApplication::translate("sonavis::ProgramModel", "Моя программа воздействия").toStdString());
}

// For display only. The result must not be used with FindParameter, which compares stored names.
std::string ShownParameterName(const ProgramParameter& parameter) {
    return QCoreApplication::translate("sonavis::ProgramModel", Utf8FromCp1251(parameter.Name).c_str()).toStdString();
}

std::string ShownUnits(const ProgramParameter& parameter) {
    return QCoreApplication::translate("sonavis::ProgramModel", Utf8FromCp1251(parameter.Units).c_str()).toStdString();
}

void NewProgram(ProgramModel& model) {
    model.Header = ProgramHeader{};
    model.Header.Name = DefaultProgramName();
    model.Header.Date = Cp1251FromUtf8(FormatProgramDate(LocalToday()));
    model.Parameters = DefaultParameters();
    model.Publish();
}

int32_t RoundHalfEven(double value) {
    // Follows the current rounding mode, which by default takes halves to the even neighbour: 2.5
    // gives 2 and 3.5 gives 4.
    return static_cast<int32_t>(std::nearbyint(value));
}

namespace {

// vl + (pos - tl) * (vr - vl) / (tr - tl), rounded half to even, in exact integer
// arithmetic: the product needs up to 65 bits, and a floating quotient could land on
// a false half for values near the 32-bit limits.
int32_t InterpolateRounded(int64_t pos, int64_t tl, int64_t vl, int64_t tr, int64_t vr) {
    const __int128 num = static_cast<__int128>(pos - tl) * (vr - vl);
    const __int128 den = tr - tl; // > 0
    __int128 q = num / den;
    __int128 r = num % den;
    // Division truncates toward zero, so a falling curve needs this step. Halfway from 780 to 775
    // over 1000 ms, num is -2500, q is -2 and r is -500; they become -3 and 500. The floor is then
    // 777 with an exact half left over, and as 777 is odd the result is 778.
    if (r < 0) { // floor division
        r += den;
        q -= 1;
    }
    const __int128 floorValue = vl + q;
    const __int128 twice = 2 * r;
    __int128 result = floorValue;
    if (twice > den || (twice == den && (floorValue & 1) != 0)) result += 1;
    return static_cast<int32_t>(result);
}

} // namespace

// Time wraps around the program's length: in a 10 s program 10000 ms counts as 0 and -1 as 9999.
// The loop finds the last point at or before that position and the first one at or after it. A
// continuous curve is interpolated between the two, while a discrete one holds the left value, so
// its EndValue is never returned.
int32_t ParameterValueAt(const ProgramParameter& parameter, uint32_t programLongSec, int64_t timeMs) {
    const uint32_t lengthMs = programLongSec * 1000u;
    // Also keeps the modulo below from dividing by zero.
    if (lengthMs == 0) return parameter.StartValue;
    int64_t pos = timeMs % static_cast<int64_t>(lengthMs);
    if (pos < 0) pos += lengthMs;

    int64_t tl = 0;
    int64_t vl = parameter.StartValue;
    int64_t tr = 0;
    int64_t vr = 0;
    for (const BreakPoint& point : parameter.BreakPoints) {
        if (point.Time <= pos) {
            tl = point.Time;
            vl = point.Value;
        }
        // A point exactly at pos becomes both neighbours, and the tl == tr test below then returns
        // its value without interpolating over a zero length.
        if (point.Time >= pos) {
            tr = point.Time;
            vr = point.Value;
            break;
        }
    }
    // Zero stands for no point on the right, so the stretch runs to the program's end. A point at
    // 0 ms met at position 0 lands here too, but pos equals tl then and its own value still comes
    // out.
    if (tr == 0) {
        tr = lengthMs;
        vr = parameter.EndValue;
    }
    if (parameter.Discrete || tl == tr) return static_cast<int32_t>(vl);
    return InterpolateRounded(pos, tl, vl, tr, vr);
}

int32_t ParameterValueAt(const ProgramModel& model, int p, int32_t timeMs) {
    return ParameterValueAt(model.Parameters[p], model.Header.Long, timeMs);
}

// The distance to the start point is timeMs itself, and only a strictly smaller one replaces it,
// so ties go to the earlier candidate. With a point at 4000 ms in a 10 s program, 2000 gives -1,
// 2001 gives 0, 7000 still gives 0 and 7001 gives -2.
int NearestBreakPoint(const ProgramParameter& parameter, uint32_t programLongSec, int32_t timeMs) {
    int64_t best = timeMs;
    int result = -1;
    for (std::size_t j = 0; j < parameter.BreakPoints.size(); ++j) {
        const int64_t d = std::llabs(static_cast<int64_t>(parameter.BreakPoints[j].Time) - timeMs);
        if (d < best) {
            best = d;
            result = static_cast<int>(j);
        }
    }
    const int64_t endDistance = std::llabs(static_cast<int64_t>(uint32_t{programLongSec * 1000u}) - timeMs);
    if (endDistance < best) result = -2;
    return result;
}

int NearestBreakPoint(const ProgramModel& model, int p, int32_t timeMs) {
    return NearestBreakPoint(model.Parameters[p], model.Header.Long, timeMs);
}

void SortBreakPoints(std::vector<BreakPoint>& points) {
    // Stable, so points at the same time keep the order in which they were added.
    std::stable_sort(points.begin(), points.end(),
                     [](const BreakPoint& a, const BreakPoint& b) { return a.Time < b.Time; });
}

void SortBreakPoints(ProgramModel& model, int p) {
    SortBreakPoints(model.Parameters[p].BreakPoints);
    model.Publish();
}

// Publishing is left to SortBreakPoints, so readers do not see the list while the new point is
// still out of order.
void AddBreakPoint(ProgramModel& model, int p, uint32_t time, int32_t value) {
    model.Parameters[p].BreakPoints.push_back(BreakPoint{time, value});
    SortBreakPoints(model, p);
}

// On a list that is not empty, j must be the index of an existing point; the codes -1 and -2 from
// NearestBreakPoint do not qualify.
void DeleteBreakPoint(ProgramModel& model, int p, int j) {
    auto& points = model.Parameters[p].BreakPoints;
    if (points.empty()) return;
    points.erase(points.begin() + j);
    model.Publish();
}

// Gives the number of values it had to change. It does not publish, since it works on any
// parameter, including copies that are not yet in a model.
int HoldToRange(ProgramParameter& parameter) {
    int outside = 0;
    const auto hold = [&](int32_t& value) {
        const int32_t held = std::clamp(value, parameter.MinValue, parameter.MaxValue);
        outside += held != value;
        value = held;
    };
    hold(parameter.StartValue);
    hold(parameter.EndValue);
    for (BreakPoint& point : parameter.BreakPoints)
        hold(point.Value);
    return outside;
}

int FindParameter(const std::vector<ProgramParameter>& parameters, const Cp1251Text& name) {
    int found = -1;
    // Runs to the end without stopping at a match, so the last of several equal names would win.
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].Name == name) found = static_cast<int>(i);
    return found;
}

} // namespace sonavis
