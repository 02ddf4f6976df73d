/*
 * Checks the program model in memory: the default table, the value of a curve at a given time, the
 * editing of break points, snapshots and rounding. A curve runs from the start value through the
 * break points to the end value at the program's length; continuous parameters follow straight
 * lines and discrete ones hold each value until the next point. Lengths are in seconds, while
 * times along the curve are in milliseconds. Tests set Parameters directly or through
 * AddBreakPoint, and the difference matters for snapshots, which show a direct write only after
 * PublishProgram.
 */
#include <gtest/gtest.h>

#include "OwnedState.h"
#include "programs/Cp1251.h"
#include "programs/ProgramModel.h"

using namespace sonavis;

namespace {

class ProgramModel : public ::testing::Test, protected OwnedState {
protected:
    void SetUp() override { NewProgram(app.Program); }
};

TEST_F(ProgramModel, NewProgramLaysDownTheDefaultTable) {
    EXPECT_EQ(Utf8FromCp1251(CurrentProgram.Name), "Моя программа воздействия");
    EXPECT_EQ(CurrentProgram.Long, 600u);
    EXPECT_FALSE(CurrentProgram.Repeating);
    EXPECT_TRUE(CurrentProgram.FileName.empty());
    // Every column of every row, as literals: programs in files depend on each.
    const struct {
        const char* name;
        const char* units;
        bool discrete;
        // Stored values are whole numbers; the divider gives the real one, so the frequency's 780
        // with divider 100 is 7.80 Hz.
        int32_t divider, min, max, start;
    } table[] = {
        {"Частота воздействия", "Гц", false, 100, 1, 3000, 780},
        {"Громкость", "%", false, 1, 0, 100, 95},
        {"Вид звукового воздействия", "", true, 1, 0, 6, 1},
        {"Вид зрительного воздействия", "", true, 1, 0, 3, 1},
        {"Вид фонового звучания (шума)", "", true, 1, 0, 13, 0},
        {"Бинауральные биения: Несущая частота", "Гц", false, 1, 50, 1000, 300},
        {"Амплитудная модуляция: Несущая частота", "Гц", false, 1, 50, 1000, 333},
        {"Частотная модуляция: Базовая частота", "Гц", false, 1, 50, 1000, 400},
        {"Частотная модуляция: Смещение базовой частоты", "Гц", false, 1, 1, 500, 8},
        {"Движущиеся окружности: Расстояние между окружностями", "Тч.", false, 1, 2, 100, 26},
        {"Движущиеся окружности: Толщина окружностей", "Тч.", false, 1, 1, 30, 5},
        {"Громкость фонового звучания", "%", false, 1, 0, 100, 65},
    };
    // Fatal, because the loop below indexes Parameters by the table's rows.
    ASSERT_EQ(Parameters.size(), std::size(table));
    for (std::size_t i = 0; i < std::size(table); ++i) {
        const ProgramParameter& parameter = Parameters[i];
        const auto& row = table[i];
        EXPECT_EQ(Utf8FromCp1251(parameter.Name), row.name) << i;
        EXPECT_EQ(Utf8FromCp1251(parameter.Units), row.units) << row.name;
        EXPECT_EQ(parameter.Discrete, row.discrete) << row.name;
        EXPECT_EQ(parameter.Divider, row.divider) << row.name;
        EXPECT_EQ(parameter.MinValue, row.min) << row.name;
        EXPECT_EQ(parameter.MaxValue, row.max) << row.name;
        EXPECT_EQ(parameter.StartValue, row.start) << row.name;
        // Start and end are equal and there are no points, so every default curve is flat.
        EXPECT_EQ(parameter.EndValue, row.start) << row.name;
        EXPECT_TRUE(parameter.BreakPoints.empty()) << row.name;
    }
}

TEST_F(ProgramModel, DefaultCurvesAreFlat) {
    for (int32_t t : {0, 1, 299999, 599999}) {
        EXPECT_EQ(ParameterValueAt(app.Program, 0, t), 780);
        EXPECT_EQ(ParameterValueAt(app.Program, 1, t), 95);
    }
}

struct CurveCase {
    // Shown when a case fails. The test's name is made from the index instead, as gtest does not
    // allow spaces in names.
    const char* what;
    int p;
    // In seconds, unlike the point times and the time asked for, which are in milliseconds.
    uint32_t longSec;
    int32_t start, end;
    std::vector<BreakPoint> points;
    int32_t time;
    int32_t expected;
};

// Has no SetUp of its own; the test calls NewProgram before it sets the case's values.
class CurveValues : public ::testing::TestWithParam<CurveCase>, protected OwnedState {};

TEST_P(CurveValues, FollowsTheStraightLinesBetweenPoints) {
    const CurveCase& c = GetParam();
    NewProgram(app.Program);
    CurrentProgram.Long = c.longSec;
    // Written straight into the model without PublishProgram; the curve has to be computed from
    // these values and not from the last snapshot.
    Parameters[c.p].StartValue = c.start;
    Parameters[c.p].EndValue = c.end;
    Parameters[c.p].BreakPoints = c.points;
    EXPECT_EQ(ParameterValueAt(app.Program, c.p, c.time), c.expected) << c.what;
}

// In the first case the line climbs from 100 at 0 to 600 at 300000 ms, so halfway it is 350. The
// long program's middle is 1 + 2999 / 2 = 1500.5, which rounds to the even 1500. With a point of
// 50 at time 0 the line runs from 50 to 100, hence 75 and not 50 halfway. The extreme values
// differ by 4294967295, too much for 32-bit signed arithmetic; their middle is -0.5, which rounds
// to 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, CurveValues,
    ::testing::Values(CurveCase{"before the point", 0, 600, 100, 100, {{300000, 600}}, 150000, 350},
                      CurveCase{"at the point", 0, 600, 100, 100, {{300000, 600}}, 300000, 600},
                      CurveCase{"after the point", 0, 600, 100, 100, {{300000, 600}}, 450000, 350},
                      CurveCase{"one length later", 0, 600, 100, 100, {{300000, 600}}, 600000, 100},
                      CurveCase{"half rounds to even 0", 1, 600, 0, 1, {}, 300000, 0},
                      CurveCase{"half rounds to even 2", 1, 600, 0, 3, {}, 300000, 2},
                      CurveCase{"negative half to even", 1, 600, 0, -5, {}, 300000, -2},
                      CurveCase{"discrete before", 2, 600, 1, 5, {{200000, 3}}, 199999, 1},
                      CurveCase{"discrete at", 2, 600, 1, 5, {{200000, 3}}, 200000, 3},
                      CurveCase{"discrete never reaches the end", 2, 600, 1, 5, {{200000, 3}}, 599999, 3},
                      CurveCase{"long program middle", 0, 3600, 1, 3000, {}, 1800000, 1500},
                      CurveCase{"long program last ms", 0, 3600, 1, 3000, {}, 3599999, 3000},
                      CurveCase{"point beyond the end", 0, 600, 0, 1000, {{1200000, 2000}}, 600000 - 1, 1000},
                      CurveCase{"point at time 0 is replaced by the end", 1, 600, 0, 100, {{0, 50}}, 300000, 75},
                      CurveCase{"extreme values stay exact", 0, 4000, INT32_MIN, INT32_MAX, {}, 2000000, 0},
                      CurveCase{"zero length gives the start", 0, 0, 42, 7, {{10, 3}}, 500, 42}),
    [](const ::testing::TestParamInfo<CurveCase>& param) { return "case" + std::to_string(param.index); });

TEST_F(ProgramModel, LongProgramNeverLeavesItsRange) {
    CurrentProgram.Long = 3600;
    Parameters[0].StartValue = 1;
    Parameters[0].EndValue = 3000;
    // 977 does not divide a second, so the samples fall at varying places within it instead of on
    // round times where errors could cancel out.
    for (int32_t t = 0; t < 3600000; t += 977) {
        const int32_t v = ParameterValueAt(app.Program, 0, t);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 3000);
    }
}

TEST_F(ProgramModel, NearestBreakPointPrefersTheEarlierOnTies) {
    // -1 stands for the curve's start and -2 for its end; others are indexes of break points. With
    // 600 seconds, 300000 ms is equally far from both ends and goes to the start, and one
    // millisecond later the end is nearer.
    EXPECT_EQ(NearestBreakPoint(app.Program, 0, 300000), -1);
    EXPECT_EQ(NearestBreakPoint(app.Program, 0, 300001), -2);
    AddBreakPoint(app.Program, 0, 1000, 1);
    AddBreakPoint(app.Program, 0, 3000, 1);
    // 2000 lies 1000 ms from either point, so the earlier, index 0, wins.
    EXPECT_EQ(NearestBreakPoint(app.Program, 0, 2000), 0);
    // The start competes with the points: it is 400 ms away, the first point 600.
    EXPECT_EQ(NearestBreakPoint(app.Program, 0, 400), -1);
    EXPECT_EQ(NearestBreakPoint(app.Program, 0, 2600), 1);
    EXPECT_EQ(NearestBreakPoint(app.Program, 0, 599000), -2);
}

TEST_F(ProgramModel, AddBreakPointKeepsOrderAndEqualTimesStable) {
    AddBreakPoint(app.Program, 1, 5000, 9);
    AddBreakPoint(app.Program, 1, 100, 1);
    AddBreakPoint(app.Program, 1, 5000, 7);
    // Read as signed, this time would be negative and sort to the front.
    AddBreakPoint(app.Program, 1, 4000000000u, 2); // compared unsigned
    // The two points at 5000 stay in the order they were added, 9 before 7, though the value 7 is
    // smaller.
    const std::vector<BreakPoint> expected = {{100, 1}, {5000, 9}, {5000, 7}, {4000000000u, 2}};
    EXPECT_EQ(Parameters[1].BreakPoints, expected);
}

TEST_F(ProgramModel, DeleteBreakPointShiftsTheRestAndIgnoresEmptyLists) {
    // Deleting from an empty list must do nothing, not even fail.
    DeleteBreakPoint(app.Program, 3, 0);
    EXPECT_TRUE(Parameters[3].BreakPoints.empty());
    AddBreakPoint(app.Program, 3, 10, 1);
    AddBreakPoint(app.Program, 3, 20, 2);
    AddBreakPoint(app.Program, 3, 30, 3);
    DeleteBreakPoint(app.Program, 3, 1);
    const std::vector<BreakPoint> expected = {{10, 1}, {30, 3}};
    EXPECT_EQ(Parameters[3].BreakPoints, expected);
}

TEST_F(ProgramModel, SnapshotsDoNotChangeUnderTheirReader) {
    // Held across the edit below: a snapshot keeps what it had when taken, so a reader can go on
    // using it while the model changes.
    const auto before = TakeProgramSnapshot();
    AddBreakPoint(app.Program, 0, 1000, 2000);
    // AddBreakPoint publishes by itself, so a snapshot taken afterwards has the point without a
    // call to PublishProgram.
    const auto after = TakeProgramSnapshot();
    EXPECT_TRUE(before->Parameters[0].BreakPoints.empty());
    ASSERT_EQ(after->Parameters[0].BreakPoints.size(), 1u);
    Parameters[0].StartValue = 5; // a direct write is seen once published
    // Still the default: the new start value exists only in the live model until it is published.
    EXPECT_EQ(TakeProgramSnapshot()->Parameters[0].StartValue, 780);
    PublishProgram();
    EXPECT_EQ(TakeProgramSnapshot()->Parameters[0].StartValue, 5);
}

// Exact halves go to the even side for either sign, so 2.5 goes down and 3.5 up; anything short of
// a half, like 1.4999, rounds to the nearest as usual.
TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(-3.5), -4);
    EXPECT_EQ(RoundHalfEven(1.4999), 1);
}

} // namespace
