/*
 * Exercises the edits a user makes to a program: dragging, adding and deleting curve points,
 * changing header fields, and typing or choosing values. Each test starts from a new program, may
 * set up points directly in the shared parameters, calls an edit function and compares the result.
 * Where the published snapshot is read as well, the test shows that the edit reached the readers
 * of snapshots and not just the working copy. Drags and clicks are given in view pixels and go
 * through the same scale conversions as the drawing.
 */
#include <gtest/gtest.h>

#include "OwnedState.h"
#include "programs/Cp1251.h"
#include "programs/ProgramDate.h"
#include "programs/ProgramEdits.h"
#include "programs/ProgramModel.h"

using namespace sonavis;

namespace {

using Points = std::vector<BreakPoint>;

class ProgramEdits : public ::testing::Test, protected OwnedState {
protected:
    // The pixel and time figures below rely on the new program's length of 600 seconds, which puts
    // its end at 600000 ms and x 589.
    void SetUp() override { NewProgram(app.Program); }
    // The curve view of 594 x 258 pixels for parameter `p`.
    CurveScale View(int p) { return ScaleFor(Parameters[p], CurrentProgram.Long, 5, 589, 258); }
    // The x whose time is `t` (within a pixel's time).
    int XAt(int p, int64_t t) { return TimeToX(View(p), t); }
    // Takes a new snapshot on each call. Points that a test writes straight into Parameters are
    // not announced by anyone, so what is seen here depends on the edit functions publishing.
    const ProgramParameter& Published(int p) { return TakeProgramSnapshot()->Parameters[p]; }
};

TEST_F(ProgramEdits, StartAndEndPointsMoveOnlyInValue) {
    const CurveScale view = View(kParamVolume);
    // The x of 300 has no effect, since the start point's time is fixed; y 129 is half of 258 and
    // gives 50.
    EXPECT_TRUE(DragPoint(app.Program, kParamVolume, kStartPoint, view, 300, 129));
    EXPECT_EQ(Parameters[kParamVolume].StartValue, 50);
    EXPECT_TRUE(DragPoint(app.Program, kParamVolume, kStartPoint, view, 300, 258)); // the bottom row is allowed
    EXPECT_EQ(Parameters[kParamVolume].StartValue, 0);
    // The result is true although nothing changes: for a continuous curve it tells that the drag
    // was taken, not that the point moved.
    EXPECT_TRUE(DragPoint(app.Program, kParamVolume, kStartPoint, view, 300, -1)); // above the view: kept
    EXPECT_EQ(Parameters[kParamVolume].StartValue, 0);
    EXPECT_TRUE(DragPoint(app.Program, kParamVolume, kEndPoint, view, -100, 0));
    EXPECT_EQ(Parameters[kParamVolume].EndValue, 100);
    EXPECT_TRUE(Parameters[kParamVolume].BreakPoints.empty());
    EXPECT_EQ(Published(kParamVolume).EndValue, 100); // the sound sees the edit at once
}

TEST_F(ProgramEdits, BreakPointsStayStrictlyBetweenTheirNeighbours) {
    Parameters[kParamVolume].BreakPoints = {{100000, 10}, {400000, 20}};
    const CurveScale view = View(kParamVolume);
    // The cases build on each other, because each drag starts from where the last one left the
    // points. The first puts point 0 at 200342 ms; by the end it stands at 1027 ms, which is why x
    // 6, the same time, is refused for point 1.
    const struct {
        int point;
        int x;
        bool moves;
    } cases[] = {
        {0, 200, true},  // free to move
        {0, 443, false}, // at 450000 ms, beyond the next point: stays at its last time
        {0, 395, false}, // just past the next point
        {0, 5, false},   // onto the start
        {0, -1, false},  // left of the view
        {0, 6, true},    // the first pixel right of the start: 1027 ms
        {1, 589, false}, // onto the end
        {1, 588, true},  // the last pixel before the end: 598973 ms
        {1, 6, false},   // back onto the first point
    };
    for (const auto& c : cases) {
        // Copied before the drag, as a refused move must leave the point at its last accepted time
        // and not at the nearest allowed one.
        const uint32_t before = Parameters[kParamVolume].BreakPoints[c.point].Time;
        DragPoint(app.Program, kParamVolume, c.point, view, c.x, 100);
        EXPECT_EQ(Parameters[kParamVolume].BreakPoints[c.point].Time,
                  c.moves ? static_cast<uint32_t>(XToTime(view, c.x)) : before)
            << c.point << " to x " << c.x;
    }
    EXPECT_EQ(Parameters[kParamVolume].BreakPoints[0].Time, 1027u);
    EXPECT_EQ(Parameters[kParamVolume].BreakPoints[1].Time, 598973u);
    // Right of the program end and above the view: neither time nor value moves.
    const BreakPoint before = Parameters[kParamVolume].BreakPoints[1];
    DragPoint(app.Program, kParamVolume, 1, view, 600, -3);
    EXPECT_EQ(Parameters[kParamVolume].BreakPoints[1], before);
    // Below the view's last row the time still follows, the value not.
    DragPoint(app.Program, kParamVolume, 1, view, XAt(kParamVolume, 500000), 258);
    // Row 258 is refused for a break point's value, though the start point accepts it as 0. The
    // value stays at 61, left by the earlier drags to y 100.
    EXPECT_EQ(Parameters[kParamVolume].BreakPoints[1].Value, before.Value);
    EXPECT_NE(Parameters[kParamVolume].BreakPoints[1].Time, before.Time);
}

TEST_F(ProgramEdits, DiscreteDragsOnlyInsideTheView) {
    Parameters[kParamAudioEffect].BreakPoints = {{200000, 3}};
    const CurveScale view = View(kParamAudioEffect);
    EXPECT_TRUE(DragPoint(app.Program, kParamAudioEffect, kStartPoint, view, 100, 22));
    EXPECT_EQ(Parameters[kParamAudioEffect].StartValue, 6);
    // Unlike on a continuous curve, a position outside the view rejects the whole drag, so neither
    // time nor value is taken over.
    EXPECT_FALSE(DragPoint(app.Program, kParamAudioEffect, kStartPoint, view, 100, 258)); // below: nothing
    EXPECT_FALSE(DragPoint(app.Program, kParamAudioEffect, 0, view, 600, 100));           // right of the end
    EXPECT_EQ(Parameters[kParamAudioEffect].BreakPoints[0], (BreakPoint{200000, 3}));
    // Row 236 lies in the lowest band, 221 to 258, so the step takes the value 0 together with its
    // new time.
    EXPECT_TRUE(DragPoint(app.Program, kParamAudioEffect, 0, view, XAt(kParamAudioEffect, 300000), 236));
    EXPECT_EQ(Parameters[kParamAudioEffect].BreakPoints[0].Value, 0);
    EXPECT_EQ(Parameters[kParamAudioEffect].EndValue, 1);
    EXPECT_TRUE(DragPoint(app.Program, kParamAudioEffect, kEndPoint, view, 300, 22)); // marks, moves nothing
    EXPECT_EQ(Parameters[kParamAudioEffect].EndValue, 1);
    EXPECT_FALSE(DragPoint(app.Program, kParamAudioEffect, kNoPoint, view, 300, 22));
}

TEST_F(ProgramEdits, AddingToAContinuousCurveHalvesTheStretchUnderTheClick) {
    // The new point gets the middle of the stretch in both time and value, not the click's own
    // position. A click at 50000 lies between the start (0, 20) and (100000, 50), which gives
    // (50000, 35). Without points the stretch is the whole program, so clicks at 17 and 599000
    // give the same result.
    const struct {
        int32_t start, end;
        Points points;
        uint32_t click;
        BreakPoint added;
    } cases[] = {
        {100, 300, {}, 17, {300000, 200}},
        {100, 300, {}, 599000, {300000, 200}},
        {20, 30, {{100000, 50}, {400000, 80}}, 250000, {250000, 65}},
        {20, 30, {{100000, 50}, {400000, 80}}, 50000, {50000, 35}},
        {20, 31, {{100000, 50}, {400000, 80}}, 500000, {500000, 55}}, // 55.5 cut toward zero
        {20, 30, {{100000, 50}, {400000, 80}}, 100000, {200000, 50}}, // on a point: it bounds neither side
    };
    for (const auto& c : cases) {
        ProgramParameter& volume = Parameters[kParamVolume];
        volume.StartValue = c.start;
        volume.EndValue = c.end;
        volume.BreakPoints = c.points;
        // The last argument, the clicked value, plays no part for a continuous curve: the 0 passed
        // here shows up in none of the expected points.
        AddNode(app.Program, kParamVolume, c.click, 0);
        Points expected = c.points;
        expected.push_back(c.added);
        // AddNode has to leave the points in time order, and the comparison below would fail on a
        // point merely appended.
        SortBreakPoints(expected);
        EXPECT_EQ(volume.BreakPoints, expected) << c.click;
        EXPECT_EQ(Published(kParamVolume).BreakPoints, expected);
    }
}

TEST_F(ProgramEdits, AddingAndDeletingStepsMergesEqualOnes) {
    ProgramParameter& effect = Parameters[kParamAudioEffect];
    // The curve starts at 1, so a step to 1 would change nothing and is dropped again.
    AddNode(app.Program, kParamAudioEffect, 200000, 1); // the value in force already
    EXPECT_TRUE(effect.BreakPoints.empty());
    AddNode(app.Program, kParamAudioEffect, 200000, 3);
    EXPECT_EQ(effect.BreakPoints, (Points{{200000, 3}}));
    // The new step makes the one at 200000 repeat the value 3, so the later of the two goes.
    AddNode(app.Program, kParamAudioEffect, 100000, 3);
    EXPECT_EQ(effect.BreakPoints, (Points{{100000, 3}}));

    effect.BreakPoints = {{100000, 3}, {200000, 1}, {300000, 3}};
    // Removing the 1 between two steps of 3 makes them neighbours with equal values, so one
    // deletion takes away two points.
    DeleteNode(app.Program, kParamAudioEffect, 1);
    EXPECT_EQ(effect.BreakPoints, (Points{{100000, 3}}));
    // The start belongs to the curve itself and cannot be deleted; the call leaves the points as
    // they are.
    DeleteNode(app.Program, kParamAudioEffect, kStartPoint);
    EXPECT_EQ(effect.BreakPoints, (Points{{100000, 3}}));
    DeleteNode(app.Program, kParamAudioEffect, 0);
    EXPECT_TRUE(effect.BreakPoints.empty());
    EXPECT_TRUE(Published(kParamAudioEffect).BreakPoints.empty());

    // A continuous curve keeps equal neighbours.
    Parameters[kParamVolume].BreakPoints = {{1000, 5}, {2000, 5}, {3000, 5}};
    DeleteNode(app.Program, kParamVolume, 1);
    EXPECT_EQ(Parameters[kParamVolume].BreakPoints, (Points{{1000, 5}, {3000, 5}}));

    effect.StartValue = 2;
    // The start value counts as the first step: both 2s repeat it and go, the 4 at 4000 repeats
    // the one at 3000, and the 1 stays.
    effect.BreakPoints = {{1000, 2}, {2000, 2}, {3000, 4}, {4000, 4}, {5000, 1}};
    MergeEqualSteps(app.Program, kParamAudioEffect, 0);
    EXPECT_EQ(effect.BreakPoints, (Points{{3000, 4}, {5000, 1}}));
}

TEST_F(ProgramEdits, TrimmingRemovesOnlyPointsAtOrBeyondTheEnd) {
    // The end is 600 x 1000 ms. A point exactly there is removed and one a millisecond earlier
    // stays, the same strict bound that dragging keeps.
    Parameters[kParamFreq].BreakPoints = {{1000, 5}, {599999, 6}, {600000, 7}, {700000, 8}};
    TrimBreakPoints(app.Program, kParamFreq);
    EXPECT_EQ(Parameters[kParamFreq].BreakPoints, (Points{{1000, 5}, {599999, 6}}));
    EXPECT_EQ(Published(kParamFreq).BreakPoints.size(), 2u);
    // Without this exception each point would count as beyond the end, and a length of zero would
    // wipe the curve.
    CurrentProgram.Long = 0; // no length: nothing is removed
    TrimBreakPoints(app.Program, kParamFreq);
    EXPECT_EQ(Parameters[kParamFreq].BreakPoints.size(), 2u);
}

TEST_F(ProgramEdits, TheMenuOffersWhatTheClickAllows) {
    Parameters[kParamVolume].BreakPoints = {{300000, 50}};
    Parameters[kParamAudioEffect].BreakPoints = {{300000, 3}};
    // The caller tells what was hit through the two flags. A marker offers editing, and removal
    // only if it is a break point, as the start and end have to stay. Off the markers a continuous
    // curve offers adding on the line as well as on the background, a discrete one on the
    // background only.
    const struct {
        int p;
        int x, y;
        bool onMarker, onBackground;
        bool edit, add, remove;
        int point;
    } cases[] = {
        {kParamVolume, 5, 13, true, false, true, false, false, kStartPoint},
        {kParamVolume, 589, 13, true, false, true, false, false, kEndPoint},
        {kParamVolume, 297, 129, true, false, true, false, true, 0},
        {kParamVolume, 200, 200, false, true, false, true, false, kNoPoint},
        {kParamVolume, 200, 172, false, false, false, true, false, kNoPoint}, // on the line
        {kParamAudioEffect, 100, 100, false, true, false, true, false, kNoPoint},
        {kParamAudioEffect, 100, 194, false, false, false, false, false, kNoPoint}, // on a bar
        {kParamAudioEffect, 297, 108, true, false, true, false, true, 0},
    };
    for (const auto& c : cases) {
        const CurveMenu menu = MenuForRightClick(app.Program, c.p, View(c.p), c.x, c.y, c.onMarker, c.onBackground);
        EXPECT_EQ(menu.edit, c.edit) << c.p << " " << c.x << "," << c.y;
        EXPECT_EQ(menu.add, c.add) << c.p << " " << c.x << "," << c.y;
        EXPECT_EQ(menu.remove, c.remove) << c.p << " " << c.x << "," << c.y;
        EXPECT_EQ(menu.point, c.point) << c.p << " " << c.x << "," << c.y;
        // The clicked time is filled in even when the menu offers nothing.
        EXPECT_EQ(menu.timeMs, XToTime(View(c.p), c.x));
    }
    // Row 30 is in the top band, 0 to 36, so a step added from this menu would carry the value 6.
    EXPECT_EQ(MenuForRightClick(app.Program, kParamAudioEffect, View(kParamAudioEffect), 100, 30, false, true).value,
              6);
}

TEST_F(ProgramEdits, HeaderFieldsArePublished) {
    SetProgramName(app.Program, Cp1251FromUtf8("Вечер"));
    SetProgramAuthor(app.Program, Cp1251FromUtf8("A"));
    SetProgramDescription(app.Program, Cp1251FromUtf8("one\r\ntwo"));
    SetProgramRepeating(app.Program, true);
    SetProgramDate(app.Program,
                   std::chrono::year_month_day{std::chrono::year{2007}, std::chrono::month{3}, std::chrono::day{5}});
    SetProgramLong(app.Program, 30);
    // Read after the last setter, so all six fields are checked in one published state.
    const ProgramHeader& header = TakeProgramSnapshot()->Header;
    EXPECT_EQ(Utf8FromCp1251(header.Name), "Вечер");
    EXPECT_EQ(header.Author, Cp1251FromUtf8("A"));
    EXPECT_EQ(header.Description, Cp1251FromUtf8("one\r\ntwo"));
    EXPECT_TRUE(header.Repeating);
    EXPECT_EQ(header.Date, Cp1251FromUtf8("5.3.2007"));
    EXPECT_EQ(ParseProgramDate(Utf8FromCp1251(header.Date)),
              (std::chrono::year_month_day{std::chrono::year{2007}, std::chrono::month{3}, std::chrono::day{5}}));
    EXPECT_EQ(header.Long, 30u);
}

TEST_F(ProgramEdits, LengthFieldText) {
    // The result is kept within 10 to 99999 seconds. Text that is not wholly a number gives the
    // minimum, so "12a" is not read as 12, while surrounding blanks are ignored. A number too long
    // for 32 bits gives the maximum and does not wrap round.
    const struct {
        const char* text;
        uint32_t seconds;
    } cases[] = {{"600", 600}, {"30", 30},        {"9", 10},  {"", 10},     {"abc", 10},
                 {"12a", 10},  {"100000", 99999}, {"-5", 10}, {" 42 ", 42}, {"99999999999999", 99999}};
    for (const auto& c : cases)
        EXPECT_EQ(ProgramLengthFromText(c.text), c.seconds) << c.text;
}

TEST_F(ProgramEdits, NumericValueDialogMaskTextAndLimits) {
    EXPECT_EQ(DividerDecimals(100), 2);
    EXPECT_EQ(DividerDecimals(1), 0);
    EXPECT_EQ(DividerDecimals(1000), 3);
    EXPECT_EQ(NumericEntryMask(100), "0000.00;0");
    EXPECT_EQ(NumericEntryMask(1), "0000;0");
    // Stored values are whole numbers scaled by the divider: 780 / 100 is 7.80, padded to the four
    // leading digits of the mask.
    EXPECT_EQ(NumericEntryText(780, 100), "0007.80");
    EXPECT_EQ(NumericEntryText(3000, 100), "0030.00");
    EXPECT_EQ(NumericEntryText(95, 1), "0095");
    const ProgramParameter& freq = Parameters[kParamFreq];
    const ProgramParameter& volume = Parameters[kParamVolume];
    // The text is multiplied by the divider and then held to the parameter's limits: 50.00 becomes
    // 5000 and is cut to 3000, and 0.00 is raised to the minimum of 1.
    const struct {
        const ProgramParameter& parameter;
        const char* text;
        int32_t stored;
    } cases[] = {{freq, "0012.34", 1234}, {freq, "0050.00", 3000}, {freq, "0000.00", 1},  {freq, "  12.3 ", 1230},
                 {freq, "0007.80", 780},  {volume, "0095", 95},    {volume, "0150", 100}, {volume, "0000", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(NumericEntryValue(c.text, c.parameter), c.stored) << c.text;
}

TEST_F(ProgramEdits, ChoiceListsByParameterName) {
    EXPECT_EQ(DiscreteChoices(Parameters[kParamAudioEffect]).size(), 7u);
    EXPECT_EQ(DiscreteChoices(Parameters[kParamVideoEffect]).size(), 4u);
    const auto sounds = DiscreteChoices(Parameters[kParamBackSound]);
    // Stops the test before the indexing below if the list is short. An entry's position equals
    // the number it begins with, so the 14 entries run from 0 to 13.
    ASSERT_EQ(sounds.size(), 14u);
    EXPECT_EQ(sounds[1], "1. WAV - файл");
    EXPECT_EQ(sounds[13], "13. Ночной шум");
    EXPECT_TRUE(DiscreteChoices(Parameters[kParamVolume]).empty());
}

TEST_F(ProgramEdits, PointValues) {
    Parameters[kParamVolume].BreakPoints = {{1000, 5}};
    for (int point : {kStartPoint, 0, kEndPoint}) {
        // Adding the point's number gives each point its own value, so a mix-up between them would
        // show. The 41 and 40 expected below also fix kStartPoint at -1 and kEndPoint at -2, which
        // keeps both clear of the break point indices.
        SetPointValue(app.Program, kParamVolume, point, 42 + point);
        EXPECT_EQ(PointValue(app.Program, kParamVolume, point), 42 + point);
    }
    EXPECT_EQ(Published(kParamVolume).StartValue, 41);
    EXPECT_EQ(Published(kParamVolume).BreakPoints[0].Value, 42);
    EXPECT_EQ(Published(kParamVolume).EndValue, 40);
}

} // namespace
