// savestates.txt: slots written and read back exactly, and a hand-edited file whose bad lines
// are named while its good slots are kept.
#include "practice/SlotsFile.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Holds values that are easily lost in text: fractions with no exact decimal form, very large and
// very small floats, a negative zero, and a title whose quotes and backslash must not end or alter
// the quoted text.
SaveSlot Sample() {
    SaveSlot slot;
    slot.state.car = CarState({13492.1f, -40001.82f, 6408.91f}, {-100, 544, 0},
                              {0.1f, 1200.0f / 7.0f, -3.3e-7f}, {1e-3f, 2.5f, -5.5f}, 0.333f);
    slot.state.ball.location = {1.0f / 3.0f, -93.15f, 1e20f};
    // The lowest 32-bit int is spelled as a subtraction because 2147483648 does not fit an int, so
    // negating it would give a wider type.
    slot.state.ball.rotation = {-2147483647 - 1, 65536, 7};
    slot.state.ball.velocity = {0.0f, -0.0f, 123456.789f};
    slot.mapKey = "sjr2";
    slot.mapTitle = "Speed \"Jump\" Rings \\ 2";
    slot.savedAt = "2025-03-01 10:04:59";
    slot.segment = 3;
    return slot;
}

// Takes the part that car and ball share, so a car's boost is left to the caller. EXPECT rather
// than ASSERT lets one run report every field that differs.
void ExpectSame(const ActorState& a, const ActorState& b) {
    EXPECT_EQ(a.location, b.location);
    EXPECT_EQ(a.rotation, b.rotation);
    EXPECT_EQ(a.velocity, b.velocity);
    EXPECT_EQ(a.angularVelocity, b.angularVelocity);
}

TEST(SlotsFileTest, SlotsReadBackAsTheSameFloatsAndTexts) {
    slotsfile::Slots slots;
    slots[1] = Sample();
    // Only the boost is set here: the empty texts and segment 0 must survive the trip too.
    SaveSlot bare;
    bare.state.car.boost = 1.0f;
    // The array counts from 0 and the file from 1, so index 8 is slot 9.
    slots[8] = bare;
    const auto parsed = slotsfile::Parse(slotsfile::Text(slots));
    EXPECT_TRUE(parsed.problems.empty());
    for (int index : {0, 2, 3, 4, 5, 6, 7}) {
        EXPECT_FALSE(parsed.slots[index]) << index;
    }
    ASSERT_TRUE(parsed.slots[1]);
    const SaveSlot& back = *parsed.slots[1];
    ExpectSame(back.state.car, slots[1]->state.car);
    EXPECT_EQ(back.state.car.boost, slots[1]->state.car.boost);
    ExpectSame(back.state.ball, slots[1]->state.ball);
    // -0.0f equals 0.0f, so comparing the velocities cannot show that the minus sign was kept.
    EXPECT_TRUE(std::signbit(back.state.ball.velocity.Y));
    EXPECT_EQ(back.mapKey, "sjr2");
    EXPECT_EQ(back.mapTitle, slots[1]->mapTitle);
    EXPECT_EQ(back.savedAt, slots[1]->savedAt);
    EXPECT_EQ(back.segment, 3);
    ASSERT_TRUE(parsed.slots[8]);
    EXPECT_EQ(parsed.slots[8]->mapKey, "");
    EXPECT_EQ(parsed.slots[8]->segment, 0);
    EXPECT_EQ(parsed.slots[8]->state.car.boost, 1.0f);
}

// The car takes thirteen numbers, four groups of three and then the boost; the ball takes twelve.
// The leading spaces let both follow a text such as 'slot 4' directly.
constexpr const char* kCar = " car 1 2 3 0 16384 0 0 0 0 0 0 0 0.5";
constexpr const char* kBall = " ball 0 0 93 0 0 0 0 0 0 0 0 0";

TEST(SlotsFileTest, EachBadLineIsNamedWithWhyAndTheGoodSlotsAreKept) {
    struct Case {
        std::string line;
        const char* why;
    };
    // A number left out shows up as the next word standing in its place: after 'car 1 2' the word
    // read as z is 'ball'. Each reason is a fragment that is looked for inside the full message.
    const std::vector<Case> bad = {
        {std::string("slot 0") + kCar + kBall, "the slot must be a whole number from 1 to 9"},
        {std::string("slot 10") + kCar + kBall, "the slot must be a whole number from 1 to 9"},
        {std::string("slot x") + kCar + kBall, "not 'x'"},
        {std::string("slot 4") + kBall, "slot 4: the car is missing"},
        {std::string("slot 4") + kCar, "slot 4: the ball is missing"},
        {std::string("slot 4 car 1 2") + kBall, "slot 4: the car's z must be a number, not 'ball'"},
        {std::string("slot 4 car 1 2 3 0 16384.5 0 0 0 0 0 0 0 1") + kBall,
         "slot 4: the car's yaw must be a whole number"},
        {std::string("slot 4 car 1 2 3 0 0 0 0 0 0 0 0 0") + kBall, "slot 4: the car's boost"},
        {std::string("slot 4") + kCar + kBall + " colour red", "slot 4: unknown word 'colour'"},
        {std::string("slot 4 segment -1") + kCar + kBall, "slot 4: the segment must be"},
        {std::string("slot 4") + kCar + kBall + " map sjr2",
         "slot 4: the line ends where the map's title should be"},
        {std::string("slot 4 map sjr2 \"unclosed") + kCar + kBall, "a quoted text is not closed"},
        {std::string("save 4") + kCar + kBall, "a line begins with 'slot', not 'save'"},
        {std::string("slot 2") + kCar + kBall, "slot 2 was given already on line 2"},
    };
    std::string text = "\xEF\xBB\xBF# kept by hand\n";
    text += std::string("slot 2") + kCar + kBall + "\n";
    for (const Case& c : bad) {
        text += c.line + "\n";
    }
    text += "\n" + std::string("slot 9 map orvelsgiant \"Orvel's Giant Rings\" saved \"today\"") +
            kCar + kBall + "\n";
    const auto parsed = slotsfile::Parse(text);
    // Asserted, because the loop below uses one index for both lists.
    ASSERT_EQ(parsed.problems.size(), bad.size());
    for (size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(bad[i].line);
        EXPECT_EQ(parsed.problems[i].line, static_cast<int>(i) + 3);
        EXPECT_NE(parsed.problems[i].message.find(bad[i].why), std::string::npos)
            << parsed.problems[i].message;
    }
    ASSERT_TRUE(parsed.slots[1]);
    EXPECT_EQ(parsed.slots[1]->state.car.location, Vector(1, 2, 3));
    ASSERT_TRUE(parsed.slots[8]);
    EXPECT_EQ(parsed.slots[8]->mapTitle, "Orvel's Giant Rings");
    EXPECT_EQ(parsed.slots[8]->savedAt, "today");
    EXPECT_FALSE(parsed.slots[3]) << "no line of slot 4 was whole";
}

}  // namespace
