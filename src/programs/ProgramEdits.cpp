/*
 * Applies the editor's changes to a ProgramModel and converts between entry-field text and stored
 * numbers. Functions that write fields themselves call model.Publish() after the last write;
 * adding and deleting break points goes through AddBreakPoint and DeleteBreakPoint. A point is
 * named by its index in BreakPoints, or by kStartPoint or kEndPoint for the two ends, which have a
 * value but no movable time. The code depends on break points being sorted by time, and on a
 * discrete curve equal neighbouring steps are merged after a node is added or deleted.
 */
#include "programs/ProgramEdits.h"

#include <QString>

#include <algorithm>
#include <cctype>

#include "programs/Cp1251.h"
#include "programs/EffectKinds.h"
#include "programs/ProgramDate.h"
#include "programs/ProgramModel.h"

namespace sonavis {

// Apart from the two end constants, point must be a valid index into BreakPoints; it is not
// checked here.
int32_t PointValue(const ProgramModel& model, int p, int point) {
    const ProgramParameter& parameter = model.Parameters[p];
    if (point == kStartPoint) return parameter.StartValue;
    if (point == kEndPoint) return parameter.EndValue;
    return parameter.BreakPoints[point].Value;
}

// The value is stored as given, so the caller keeps it within MinValue..MaxValue, as
// NumericEntryValue and YToValue do.
void SetPointValue(ProgramModel& model, int p, int point, int32_t value) {
    ProgramParameter& parameter = model.Parameters[p];
    if (point == kStartPoint)
        parameter.StartValue = value;
    else if (point == kEndPoint)
        parameter.EndValue = value;
    else if (point >= 0)
        parameter.BreakPoints[point].Value = value;
    model.Publish();
}

namespace {

// A break point moves in time only strictly between its neighbours, so the list stays
// sorted and no point reaches time 0 or the program's end.
void MoveInTime(ProgramParameter& parameter, int j, const CurveScale& scale, int x) {
    const auto& points = parameter.BreakPoints;
    const int64_t lo = j == 0 ? 0 : points[j - 1].Time;
    const int64_t hi = j + 1 == static_cast<int>(points.size()) ? int64_t{scale.lengthMs} : points[j + 1].Time;
    const int64_t t = XToTime(scale, x);
    // A time outside the gap is dropped, not clamped: between neighbours at 10000 and 30000 ms, a
    // drag to 30000 leaves the point's time as it was.
    if (lo < t && t < hi) parameter.BreakPoints[j].Time = static_cast<uint32_t>(t);
}

} // namespace

bool DragPoint(ProgramModel& model, int p, int point, const CurveScale& scale, int x, int y) {
    if (point == kNoPoint) return false;
    ProgramParameter& parameter = model.Parameters[p];
    // The full view height, including the room for markers: a y in that room is accepted, and
    // YToValue limits it to the end of the range.
    const int h = scale.ViewHeight();
    const bool xInside = x >= 0 && x <= scale.graphRight;
    if (!parameter.Discrete) {
        if (point == kStartPoint || point == kEndPoint) {
            if (y >= 0 && y <= h)
                (point == kStartPoint ? parameter.StartValue : parameter.EndValue) = YToValue(scale, y);
        } else {
            // Time and value are accepted separately, so a pointer beyond the side of the view
            // still changes the value, and one above or below it still changes the time.
            if (xInside) MoveInTime(parameter, point, scale, x);
            if (y >= 0 && y < h) parameter.BreakPoints[point].Value = YToValue(scale, y);
        }
        model.Publish();
        return true;
    }
    // Outside the view a discrete drag changes nothing; its end value is never drawn
    // nor played, so the end point does not move.
    if (!(y >= 0 && y < h && xInside)) return false;
    if (point == kStartPoint) {
        parameter.StartValue = YToValue(scale, y);
    } else if (point >= 0) {
        // Equal neighbours are not merged here, because merging deletes points and the index being
        // dragged could then mean another point or none.
        MoveInTime(parameter, point, scale, x);
        parameter.BreakPoints[point].Value = YToValue(scale, y);
    }
    model.Publish();
    return true;
}

// Removes each step from index k on that repeats the value before it, StartValue counting as the
// one before index 0. The earlier point stays, so the step keeps its starting time. With
// StartValue 1 and values 2, 2, 3, 3 the result is 2, 3.
void MergeEqualSteps(ProgramModel& model, int p, int k) {
    auto& points = model.Parameters[p].BreakPoints;
    // k may lie one past the end, as when DeleteNode has just removed the last point.
    k = std::clamp(k, 0, static_cast<int>(points.size()));
    bool deleted = true;
    while (deleted) {
        deleted = false;
        int32_t prev = k == 0 ? model.Parameters[p].StartValue : points[k - 1].Value;
        for (int i = k; i < static_cast<int>(points.size()); ++i) {
            if (points[i].Value == prev) {
                DeleteBreakPoint(model, p, i);
                // Everything before i is already free of repeats, so the next pass resumes here
                // and compares the point that moved into place with the same predecessor.
                k = i;
                deleted = true;
                break;
            }
            prev = points[i].Value;
        }
    }
    model.Publish();
}

void AddNode(ProgramModel& model, int p, uint32_t timeMs, int32_t value) {
    const ProgramParameter& parameter = model.Parameters[p];
    if (parameter.Discrete) {
        AddBreakPoint(model, p, timeMs, value);
        // Scanned from 0, as the index at which the new point landed is not known here.
        MergeEqualSteps(model, p, 0);
        return;
    }
    // On a continuous curve the given value is ignored and the node goes to the middle of the
    // segment around timeMs. Between (0 ms, 100) and (60000 ms, 200), a click at 10000 ms adds
    // (30000 ms, 150). The two ends of the program bound the first and last segments.
    int64_t loTime = 0, loValue = parameter.StartValue;
    int64_t hiTime = model.Header.Long * 1000u, hiValue = parameter.EndValue;
    for (const BreakPoint& point : parameter.BreakPoints) {
        if (timeMs > point.Time) {
            loTime = point.Time;
            loValue = point.Value;
        }
        if (timeMs < point.Time) {
            hiTime = point.Time;
            hiValue = point.Value;
            break;
        }
    }
    // Both halves cut toward zero.
    AddBreakPoint(model, p, static_cast<uint32_t>((loTime + hiTime) / 2),
                  static_cast<int32_t>((loValue + hiValue) / 2));
}

void DeleteNode(ProgramModel& model, int p, int point) {
    if (point < 0) return;
    DeleteBreakPoint(model, p, point);
    // The deleted point's follower now sits at this index with a new predecessor, so merging can
    // start there.
    if (model.Parameters[p].Discrete) MergeEqualSteps(model, p, point);
}

void TrimBreakPoints(ProgramModel& model, int p) {
    auto& points = model.Parameters[p].BreakPoints;
    const uint32_t length = model.Header.Long * 1000u;
    bool trimmed = false;
    // Looking only at the back is enough because the list is sorted. A point exactly at the end
    // goes too: with Long 60, 60000 ms is removed and 59999 ms stays. A length of 0 trims nothing.
    while (length != 0 && !points.empty() && points.back().Time >= length) {
        points.pop_back();
        trimmed = true;
    }
    if (trimmed) model.Publish();
}

CurveMenu MenuForRightClick(const ProgramModel& model, int p, const CurveScale& scale, int x, int y, bool onMarker,
                            bool onBackground) {
    CurveMenu menu;
    const int64_t time = XToTime(scale, x);
    // Right of the program's end XToTime keeps growing, so the time is capped before it is
    // narrowed.
    menu.timeMs = static_cast<uint32_t>(std::min<int64_t>(time, UINT32_MAX));
    if (!model.Parameters[p].Discrete) {
        // menu.value is left alone for a continuous curve, since AddNode works out the value
        // itself.
        menu.add = !onMarker;
    } else if (onBackground) {
        menu.value = YToValue(scale, y);
        menu.add = true;
    }
    if (onMarker) {
        menu.point = NearestBreakPoint(model, p, static_cast<int32_t>(std::min<int64_t>(time, INT32_MAX)));
        menu.edit = true;
        // Only a break point can be removed; a negative result offers editing alone.
        menu.remove = menu.point >= 0;
    }
    return menu;
}

void SetProgramName(ProgramModel& model, const Cp1251Text& text) {
    model.Header.Name = text;
    model.Publish();
}

void SetProgramAuthor(ProgramModel& model, const Cp1251Text& text) {
    model.Header.Author = text;
    model.Publish();
}

void SetProgramDescription(ProgramModel& model, const Cp1251Text& text) {
    model.Header.Description = text;
    model.Publish();
}

void SetProgramRepeating(ProgramModel& model, bool repeating) {
    model.Header.Repeating = repeating;
    model.Publish();
}

void SetProgramDate(ProgramModel& model, std::chrono::year_month_day date) {
    model.Header.Date = Cp1251FromUtf8(FormatProgramDate(date));
    model.Publish();
}

// Accepts spaces, one sign, digits and spaces again. Anything else, such as empty text, "12.5" or
// "1 2", gives kShortestProgram instead of an error.
uint32_t ProgramLengthFromText(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t digitsFrom = i;
    int64_t value = 0;
    // The cap at 2^40 applies after every digit, so any number of digits fits in 64 bits and still
    // ends at kLongestProgram.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min<int64_t>(value * 10 + (text[i] - '0'), int64_t{1} << 40);
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i == digitsFrom || i != text.size()) return kShortestProgram; // not a number
    if (negative) value = -value;
    return static_cast<uint32_t>(std::clamp<int64_t>(value, kShortestProgram, kLongestProgram));
}

// Neither limits the length nor removes break points beyond the new end; ProgramLengthFromText and
// TrimBreakPoints do that.
void SetProgramLong(ProgramModel& model, uint32_t seconds) {
    model.Header.Long = seconds;
    model.Publish();
}

// Counts how often 10 goes into the divider: 1 gives 0, 10 gives 1, 100 gives 2.
int DividerDecimals(int32_t divider) {
    int digits = 0;
    for (int32_t q = divider / 10; q > 0; q /= 10)
        ++digits;
    return digits;
}

// Divider 100 gives "0000.00;0" and divider 1 gives "0000;0", the same four whole places that
// NumericEntryText fills.
std::string NumericEntryMask(int32_t divider) {
    const int digits = DividerDecimals(divider);
    return "0000" + (digits > 0 ? "." + std::string(static_cast<std::size_t>(digits), '0') : std::string()) + ";0";
}

std::string NumericEntryText(int32_t value, int32_t divider) {
    const int digits = DividerDecimals(divider);
    std::string field = std::to_string(value);
    // Padding on the left lines the digits up with the decimal places: 780 with divider 100
    // becomes "   780", is cut into "   7" and "80", and ends as "0007.80".
    if (field.size() < static_cast<std::size_t>(digits) + 4)
        field.insert(0, static_cast<std::size_t>(digits) + 4 - field.size(), ' ');
    std::string text = field.substr(0, 4);
    if (digits > 0) text += "." + field.substr(4, static_cast<std::size_t>(digits));
    std::replace(text.begin(), text.end(), ' ', '0'); // an unfilled place shows as 0
    return text;
}

int32_t NumericEntryValue(const std::string& text, const ProgramParameter& parameter) {
    // The digits are gathered as one whole number and scale records the places after the point,
    // which avoids floating point: "0007.80" gives 780 and 100, and with Divider 10 the stored
    // value is 780 x 10 / 100 = 78.
    int64_t number = 0;
    int64_t scale = 1;
    bool afterPoint = false;
    for (char c : text) {
        if (c == '.') {
            afterPoint = true;
            continue;
        }
        const int digit = c >= '0' && c <= '9' ? c - '0' : 0; // an empty place counts as 0
        number = number * 10 + digit;
        if (afterPoint) scale *= 10;
        if (number > (int64_t{1} << 40)) break;
    }
    int64_t stored = RoundDivHalfEven(number * parameter.Divider, scale);
    if (stored < parameter.MinValue) stored = parameter.MinValue;
    if (stored > parameter.MaxValue) stored = parameter.MaxValue;
    return static_cast<int32_t>(stored);
}

std::vector<std::string> DiscreteChoices(const ProgramParameter& parameter) {
    const auto& table = DefaultParameters();
    std::span<const KindName> kinds;
    // The parameter is recognised by its name in the default table, not by its position; one that
    // matches none of the three gets an empty list.
    if (parameter.Name == table[kParamAudioEffect].Name) kinds = SoundEffectNames();
    if (parameter.Name == table[kParamVideoEffect].Name) kinds = VisualEffectNames();
    if (parameter.Name == table[kParamBackSound].Name) kinds = BackgroundSoundNames();
    std::vector<std::string> names;
    for (const KindName& row : kinds)
        names.push_back(ShownEditorKindTitle(kinds, row.stored).toStdString());
    return names;
}

} // namespace sonavis
