// Where a tick begins, told from the order of the cars' input reports.
#include "components/TickBoundary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::uintptr_t A = 0xA0;
constexpr std::uintptr_t B = 0xB0;
constexpr std::uintptr_t C = 0xC0;
// Not a car: Reset before the next report.
constexpr std::uintptr_t kReset = ~std::uintptr_t{0};

struct Case {
    const char* name;
    std::vector<std::uintptr_t> reports;
    // One letter a report: 'T' begins a tick, '.' does not.
    std::string begins;
};

TEST(TickBoundary, TellsTheFirstReportOfEveryTick) {
    const Case cases[] = {
        {"one car", {A, A, A}, "TTT"},
        {"two cars in the same order", {A, B, A, B}, "T.T."},
        // The car that led the tick before reports second.
        {"the other car leads the next tick", {A, B, B, A}, "T.T."},
        {"then the first again", {A, B, B, A, A, B}, "T.T.T."},
        {"three cars, the last leads", {A, B, C, C, A, B}, "T..T.."},
        {"a car drops out", {A, B, C, A, C, A, C}, "T..T.T."},
        {"an unknown car counts alone", {A, 0, 0, B}, "TTT."},
        {"after a reset, whichever car reports", {A, B, kReset, B, A, A}, "T.T.T"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TickBoundary boundary;
        std::string begins;
        for (std::uintptr_t car : c.reports) {
            if (car == kReset) {
                boundary.Reset();
            } else {
                begins += boundary.BeginsTick(car) ? 'T' : '.';
            }
        }
        EXPECT_EQ(begins, c.begins);
    }
}

}  // namespace
