/*
 * Writes the save slots as lines of words and reads them back. Text goes through the slots in
 * order, with AppendActor laying out twelve numbers for the car and for the ball in the order
 * ReadActor takes them, so the two must change together. Parse splits each line into words,
 * ParseSlot walks them with a LineReader, and the first error on a line becomes a problem with its
 * line number. A bad line loses only its own slot; the other lines are still read.
 */
#include "SlotsFile.h"

#include <charconv>
#include <cstdio>

#include "mapfiles/LineWords.h"

namespace slotsfile {

namespace {

using mapfile::Word;

constexpr const char* kExplanation =
    "# Splitwright's save slots, written whenever a slot changes. One line a slot:\n"
    "# slot N [map KEY \"TITLE\"] [saved \"UTC TIME\"] [segment S]\n"
    "#     car X Y Z PITCH YAW ROLL VX VY VZ AX AY AZ BOOST ball X Y Z PITCH YAW ROLL VX VY VZ AX "
    "AY "
    "AZ\n";

std::string Number(float value) {
    // Nine significant digits read back as the same float.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// A backslash goes before each quote and backslash: a"b\c becomes "a\"b\\c".
std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

void AppendActor(std::string& line, const ActorState& actor) {
    for (float value : {actor.location.X, actor.location.Y, actor.location.Z}) {
        line += " " + Number(value);
    }
    for (int32_t value : {actor.rotation.Pitch, actor.rotation.Yaw, actor.rotation.Roll}) {
        line += " " + std::to_string(value);
    }
    for (const Vector* vector : {&actor.velocity, &actor.angularVelocity}) {
        for (float value : {vector->X, vector->Y, vector->Z}) {
            line += " " + Number(value);
        }
    }
}

// Reads the words of one line; every Read... moves at past what it read, or sets error.
class LineReader {
  public:
    explicit LineReader(const std::vector<Word>& words) : words(words) {}

    bool Done() const { return at == words.size(); }
    // Must not be called when Done; the Read... methods check with Have first. The text returned
    // belongs to words, so it stays valid as at moves on.
    const std::string& Next() { return words[at++].text; }

    bool ReadInt(const char* what, int64_t low, int64_t high, int32_t& value) {
        if (!Have(what)) {
            return false;
        }
        const std::string& text = Next();
        int64_t number = 0;
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
        // The number is read as 64 bits so that the range is checked before it is narrowed:
        // 2147483648 is refused for a 32-bit field instead of wrapping. A partly numeric word such
        // as 3x fails because ptr stops short of its end.
        if (ec != std::errc() || ptr != text.data() + text.size() || text.empty() || number < low ||
            number > high) {
            error = what + std::string(" must be a whole number from ") + std::to_string(low) +
                    " to " + std::to_string(high) + ", not '" + text + "'";
            return false;
        }
        value = static_cast<int32_t>(number);
        return true;
    }

    bool ReadFloat(const char* what, float& value) {
        if (!Have(what)) {
            return false;
        }
        const std::string& text = Next();
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole word must be used up: "1.5" is read, while "1.5m" and "+1.5" fail. "1.5m"
        // still sets value before failing, so a caller must not use it then.
        if (ec != std::errc() || ptr != text.data() + text.size() || text.empty()) {
            error = what + std::string(" must be a number, not '") + text + "'";
            return false;
        }
        return true;
    }

    bool ReadText(const char* what, std::string& text) {
        if (!Have(what)) {
            return false;
        }
        text = Next();
        return true;
    }

    bool ReadActor(const char* what, ActorState& actor) {
        const std::string name = what;
        // The chain stops at the first field that fails, so error names that one, for example the
        // car's velocity x. The joined names live until the whole expression ends, long enough for
        // error to copy them.
        return ReadFloat((name + " x").c_str(), actor.location.X) &&
               ReadFloat((name + " y").c_str(), actor.location.Y) &&
               ReadFloat((name + " z").c_str(), actor.location.Z) &&
               ReadInt((name + " pitch").c_str(), INT32_MIN, INT32_MAX, actor.rotation.Pitch) &&
               ReadInt((name + " yaw").c_str(), INT32_MIN, INT32_MAX, actor.rotation.Yaw) &&
               ReadInt((name + " roll").c_str(), INT32_MIN, INT32_MAX, actor.rotation.Roll) &&
               ReadFloat((name + " velocity x").c_str(), actor.velocity.X) &&
               ReadFloat((name + " velocity y").c_str(), actor.velocity.Y) &&
               ReadFloat((name + " velocity z").c_str(), actor.velocity.Z) &&
               ReadFloat((name + " angular velocity x").c_str(), actor.angularVelocity.X) &&
               ReadFloat((name + " angular velocity y").c_str(), actor.angularVelocity.Y) &&
               ReadFloat((name + " angular velocity z").c_str(), actor.angularVelocity.Z);
    }

    std::string error;

  private:
    bool Have(const char* what) {
        if (Done()) {
            error = std::string("the line ends where ") + what + " should be";
            return false;
        }
        return true;
    }

    const std::vector<Word>& words;
    size_t at = 0;
};

// The slot of one line, or the reason it holds none.
bool ParseSlot(const std::vector<Word>& words, int& number, SaveSlot& slot, std::string& error) {
    LineReader reader(words);
    int32_t slotNumber = 0;
    // Next needs at least one word here; Parse passes on no line without words.
    if (reader.Next() != "slot") {
        error = "a line begins with 'slot', not '" + words.front().text + "'";
        return false;
    }
    if (!reader.ReadInt("the slot", 1, kSlots, slotNumber)) {
        error = reader.error;
        return false;
    }
    // Set as soon as it is known, so Parse can name the slot in front of any later error; it stays
    // 0 when the error comes before.
    number = slotNumber;
    bool hasCar = false;
    bool hasBall = false;
    // The groups may come in any order, and the later one counts when a group is repeated.
    while (!reader.Done()) {
        const std::string& word = reader.Next();
        bool read = false;
        if (word == "map") {
            read = reader.ReadText("the map's key", slot.mapKey) &&
                   reader.ReadText("the map's title", slot.mapTitle);
        } else if (word == "saved") {
            read = reader.ReadText("the time", slot.savedAt);
        } else if (word == "segment") {
            read = reader.ReadInt("the segment", 0, INT32_MAX, slot.segment);
        } else if (word == "car") {
            read = reader.ReadActor("the car's", slot.state.car) &&
                   reader.ReadFloat("the car's boost", slot.state.car.boost);
            hasCar = true;
        } else if (word == "ball") {
            read = reader.ReadActor("the ball's", slot.state.ball);
            hasBall = true;
        } else {
            reader.error =
                "unknown word '" + word + "' (map, saved, segment, car and ball are known)";
        }
        if (!read) {
            error = reader.error;
            return false;
        }
    }
    // The other groups are optional and keep SaveSlot's defaults, but a slot without both a car
    // and a ball is refused.
    if (!hasCar || !hasBall) {
        error = hasCar ? "the ball is missing" : "the car is missing";
        return false;
    }
    return true;
}

}  // namespace

std::string Text(const Slots& slots) {
    std::string text = kExplanation;
    for (int number = 1; number <= kSlots; ++number) {
        const auto& slot = slots[number - 1];
        if (!slot) {
            continue;
        }
        std::string line = "slot " + std::to_string(number);
        // The title is written even when empty, as "", because ParseSlot takes two words after
        // map.
        if (!slot->mapKey.empty()) {
            line += " map " + Quoted(slot->mapKey) + " " + Quoted(slot->mapTitle);
        }
        if (!slot->savedAt.empty()) {
            line += " saved " + Quoted(slot->savedAt);
        }
        if (slot->segment > 0) {
            line += " segment " + std::to_string(slot->segment);
        }
        line += " car";
        AppendActor(line, slot->state.car);
        line += " " + Number(slot->state.car.boost) + " ball";
        AppendActor(line, slot->state.ball);
        text += line + "\n";
    }
    return text;
}

Parsed Parse(std::string_view text) {
    Parsed parsed;
    // Windows' Notepad may begin a UTF-8 file with a byte order mark.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // Left in, the mark would join the first word, so a file opening with a slot line would lose
    // that slot.
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    std::vector<int> lineOfSlot(kSlots, 0);
    std::vector<Word> words;
    mapfile::ForEachLine(text, [&](std::string_view line, int lineNumber) {
        std::string error;
        if (!mapfile::SplitWords(line, words, &error)) {
            parsed.problems.push_back({lineNumber, error});
            return;
        }
        if (words.empty()) {
            return;
        }
        int number = 0;
        SaveSlot slot;
        if (!ParseSlot(words, number, slot, error)) {
            parsed.problems.push_back(
                {lineNumber, number > 0 ? "slot " + std::to_string(number) + ": " + error : error});
            return;
        }
        if (lineOfSlot[number - 1] != 0) {
            parsed.problems.push_back({lineNumber, "slot " + std::to_string(number) +
                                                       " was given already on line " +
                                                       std::to_string(lineOfSlot[number - 1])});
            return;
        }
        // Reached only by a line that was read in full, so a broken line does not keep a later
        // good one of the same slot from counting.
        lineOfSlot[number - 1] = lineNumber;
        parsed.slots[number - 1] = std::move(slot);
    });
    return parsed;
}

}  // namespace slotsfile
