#pragma once
// The program editor's changes to a program model: point values, the mouse's
// drag rule, adding and deleting break points, the header fields, and what the value
// dialogs show, accept and limit. Each change publishes the program snapshot itself,
// so an edit made during a run reaches the sound at its next buffer. Main thread only.
//
// A point of a curve is named by the codes NearestBreakPoint gives: -1 the start point
// (StartValue), j >= 0 break point j, -2 the end point (EndValue).
#include <QtGlobal>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "programs/CurveGeometry.h"
#include "programs/ProgramModel.h"

namespace sonavis {

inline constexpr int kStartPoint = -1;
inline constexpr int kEndPoint = -2;
inline constexpr int kNoPoint = -3;

int32_t PointValue(const ProgramModel& model, int p, int point);
void SetPointValue(ProgramModel& model, int p, int point, int32_t value);

// One mouse move of a drag of `point` to (x, y) of the curve view. Start and end
// points move only in value; a break point moves in time only strictly between its
// neighbours (0 and the program's end for the outer ones) and keeps its place in the
// list. Gives whether the move counts as an edit: always for a continuous curve, only
// inside the view for a discrete one, whose end point never moves.
bool DragPoint(ProgramModel& model, int p, int point, const CurveScale& scale, int x, int y);

// "Добавить точку перегиба": on a continuous curve a point halving the stretch under
// `timeMs` without changing its shape; on a discrete one a step to `value` at
// `timeMs`, dropped again by MergeEqualSteps when it changes nothing.
void AddNode(ProgramModel& model, int p, uint32_t timeMs, int32_t value);
// "Удалить точку перегиба"; the start and end points cannot be deleted.
void DeleteNode(ProgramModel& model, int p, int point);
// Discrete parameters: removes, from break point k on, every point whose value equals
// the value in force just before it.
void MergeEqualSteps(ProgramModel& model, int p, int k);
// Removes the parameter's last break points while they lie at or beyond the program's
// end.
void TrimBreakPoints(ProgramModel& model, int p);

// What a right click on the curve view offers.
struct CurveMenu {
    bool edit = false;   // "Изменить значение точки"
    bool add = false;    // "Добавить точку перегиба"
    bool remove = false; // "Удалить точку перегиба"
    int point = kNoPoint;
    uint32_t timeMs = 0;
    int32_t value = 0; // the band's value, discrete curves only

    bool Any() const { return edit || add || remove; }
};
// The items' texts; the windows show them translated in this context:
// QCoreApplication::translate("sonavis::ProgramEdits", kEditPointItem).
inline constexpr const char* kEditPointItem = QT_TRANSLATE_NOOP("sonavis::ProgramEdits", "Изменить значение точки");
inline constexpr const char* kAddPointItem = QT_TRANSLATE_NOOP("sonavis::ProgramEdits", "Добавить точку перегиба");
inline constexpr const char* kDeletePointItem = QT_TRANSLATE_NOOP("sonavis::ProgramEdits", "Удалить точку перегиба");

// `onMarker`: the view shows a marker at (x, y); `onBackground`: it shows the black
// background there.
CurveMenu MenuForRightClick(const ProgramModel& model, int p, const CurveScale& scale, int x, int y, bool onMarker,
                            bool onBackground);

// Header fields.
void SetProgramName(ProgramModel& model, const Cp1251Text& text);
void SetProgramAuthor(ProgramModel& model, const Cp1251Text& text);
void SetProgramDescription(ProgramModel& model, const Cp1251Text& text);
void SetProgramRepeating(ProgramModel& model, bool repeating);
// Written with FormatProgramDate, so ParseProgramDate reads it back on any desktop.
void SetProgramDate(ProgramModel& model, std::chrono::year_month_day date);
inline constexpr uint32_t kShortestProgram = 10;
inline constexpr uint32_t kLongestProgram = 99999;
// The length field's text as a whole number of seconds: 10 when it is not a number,
// then limited to 10..99999.
uint32_t ProgramLengthFromText(const std::string& text);
void SetProgramLong(ProgramModel& model, uint32_t seconds);

// The numeric value dialog: decimals of a divider (100 gives 2, 1 gives 0), the edit's
// input mask (four digit places, the decimals, unfilled places shown as '0'), the text
// it starts with ("0007.80" for 780 Hz/100) and the stored value of an accepted text,
// limited to the parameter's range.
int DividerDecimals(int32_t divider);
std::string NumericEntryMask(int32_t divider);
std::string NumericEntryText(int32_t value, int32_t divider);
int32_t NumericEntryValue(const std::string& text, const ProgramParameter& parameter);

// The discrete value dialog's items (UTF-8, in the windows' language) for a parameter,
// by its name; the index of an item is its stored value. Empty for a parameter that has
// no list.
std::vector<std::string> DiscreteChoices(const ProgramParameter& parameter);

} // namespace sonavis
