// Telling the display's late answers to a window's earlier size requests
// from a resize by the user: a report is ignored only when it matches a
// request the program has superseded since, within the time an echo takes.
#include "appkit/display/RequestedSizes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs scripted sequences of size requests and display reports through ns::RequestedSizes and
// checks which reports count as stale echoes. Each case is a list of steps with a size and a time,
// played in order against one fresh object, so every answer depends on the steps before it.
struct Step {
    enum Kind { Request, Report } kind;
    int width, height;
    ns::TimeInterval at;
    bool stale = false; // for a report: whether it is to be ignored
};

struct SizeCase {
    std::string name;
    std::vector<Step> steps;
};

// Short names that keep the tables of steps below readable.
constexpr auto Request = Step::Request;
constexpr auto Report = Step::Report;

class RequestedSizesTest : public testing::TestWithParam<SizeCase> {};

TEST_P(RequestedSizesTest, IgnoresOnlyEchoesOfSupersededRequests) {
    ns::RequestedSizes sizes;
    int index = 0;
    for (const Step& step : GetParam().steps) {
        // Asking about a report can change the state too: a size that was never requested counts
        // as the user's and clears the earlier requests. Each report is therefore asked about
        // exactly once.
        if (step.kind == Request)
            sizes.requested(step.width, step.height, step.at);
        else
            EXPECT_EQ(sizes.isStaleEcho(step.width, step.height, step.at), step.stale)
                << "step " << index << ": report of " << step.width << " x " << step.height;
        ++index;
    }
}

// In the second case 260 x 598 is requested at 0 and replaced by 260 x 318 at 0.01. The report of
// 598 at 0.05 is stale, the one of 318 is the latest request and counts, and 598 at 0.07 is still
// stale, so an echo does not use up its request. Case names become test names and may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Reports, RequestedSizesTest,
    testing::Values(
        SizeCase{"NothingRequestedEveryReportIsTheUsers", {{Report, 300, 200, 0, false}}},
        SizeCase{"TheTallerSizeReportedAfterTheShorterWasAskedFor",
                 {{Request, 260, 598, 0}, {Request, 260, 318, 0.01}, {Report, 260, 598, 0.05, true},
                  {Report, 260, 318, 0.06, false}, {Report, 260, 598, 0.07, true}}},
        SizeCase{"EverySizeOfAnAnimatedResizeButTheLast",
                 {{Request, 200, 210, 0}, {Request, 200, 220, 0.016}, {Request, 200, 230, 0.033},
                  {Report, 200, 210, 0.05, true}, {Report, 200, 220, 0.05, true}, {Report, 200, 230, 0.05, false}}},
        SizeCase{"TheLatestRequestIsNeverAnEcho",
                 {{Request, 260, 318, 0}, {Request, 260, 598, 0.01}, {Request, 260, 318, 0.02},
                  {Report, 260, 318, 0.03, false}}},
        SizeCase{"AUserResizeForgetsTheEarlierRequests",
                 {{Request, 260, 598, 0}, {Request, 260, 318, 0.01}, {Report, 400, 500, 0.05, false},
                  {Report, 260, 598, 0.06, false}}},
        SizeCase{"AnEarlierSizeLongAfterIsTheUsers",
                 {{Request, 260, 598, 0}, {Request, 260, 318, 0.01},
                  {Report, 260, 598, 0.01 + ns::RequestedSizes::EchoWindow + 0.5, false}}},
        SizeCase{"ASizeAskedForAgainIsTheLatestOnce",
                 {{Request, 260, 598, 0}, {Request, 260, 318, 0.01}, {Request, 260, 598, 0.02},
                  {Report, 260, 598, 0.03, false}, {Report, 260, 318, 0.04, true}}}),
    [](const testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

} // namespace
