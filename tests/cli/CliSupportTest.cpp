/*
 * Checks the small helpers of the command line, partly by direct calls and partly through the
 * program itself. NearestName and MinutesSeconds are called with tables of inputs and expected
 * texts, while the last test runs sonavis-cli to see that the usage and the suggestions reach the
 * user.
 */
#include <gtest/gtest.h>

#include "CliRunner.h"
#include "cli/CliSupport.h"

using namespace sonavis::cli;

// An empty result means that nothing is close enough to suggest. "bist" still finds "bits" with
// two letters swapped, but "b" finds nothing, although four of the options begin with it.
TEST(CliSupport, SuggestsTheNearestName) {
    const std::vector<std::string> options{"effect", "freq", "volume", "background", "bg-volume", "bits", "buffers"};
    const struct {
        const char* typed;
        const char* nearest;
    } cases[] = {
        {"fre", "freq"},     {"frq", "freq"},  {"volum", "volume"}, {"backgrund", "background"},
        {"efect", "effect"}, {"bist", "bits"}, {"colour", ""},      {"xyz", ""},
        {"b", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NearestName(c.typed, options), c.nearest) << c.typed;
}

// Minutes are not folded into hours, and milliseconds appear only when there are some: 3661250 ms
// is 3661 s and 250 ms, so 61 minutes, 1 second and ".250".
TEST(CliSupport, MinutesAndSeconds) {
    const struct {
        int64_t ms;
        const char* text;
    } cases[] = {{0, "0:00"},           {59000, "0:59"}, {300000, "5:00"}, {3661250, "61:01.250"},
                 {99999000, "1666:39"}, {1, "0:00.001"}};
    for (const auto& c : cases)
        EXPECT_EQ(MinutesSeconds(c.ms), c.text) << c.ms;
}

TEST(CliSupport, UsageNamesTheCommandAndSlipsAreAnswered) {
    const struct {
        QStringList arguments;
        int exitCode;
        const char* says; // on standard output for help, on standard error otherwise
    } cases[] = {
        {{QStringLiteral("render"), QStringLiteral("--help")}, 0, "Usage: sonavis-cli render -o OUT"},
        {{QStringLiteral("plot"), QStringLiteral("--help")}, 0, "Usage: sonavis-cli plot FILE.snv -o OUT.png"},
        {{QStringLiteral("info"), QStringLiteral("--help")}, 0, "Usage: sonavis-cli info FILE.snv"},
        {{QStringLiteral("rendr")}, 1, "did you mean 'render'?"},
        {{QStringLiteral("plt")}, 1, "did you mean 'plot'?"},
        {{QStringLiteral("render"), QStringLiteral("--fre"), QStringLiteral("7.8")}, 1, "Did you mean --freq?"},
        {{QStringLiteral("play"), QStringLiteral("--backgrund"), QStringLiteral("8")}, 1, "Did you mean --background?"},
    };
    for (const auto& c : cases) {
        const CliResult result = RunCli(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.says;
        // Help that was asked for belongs on standard output, where it can be piped; the answer to
        // a slip belongs on standard error.
        const std::string& text = c.exitCode == 0 ? result.out : result.err;
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        if (c.exitCode == 0) {
            EXPECT_EQ(text.rfind("Usage: ", 0), 0u) << "the usage comes first";
        }
    }
}
