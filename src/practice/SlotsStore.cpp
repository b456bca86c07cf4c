/*
 * Loads the slots from their file and writes them all back when one changes. The member known ties
 * the two together: it holds the text last read or written, and Save compares the file with it to
 * notice edits made from outside.
 */
#include "SlotsStore.h"

#include "components/WholeFile.h"

std::filesystem::path SlotsStore::FileIn(const std::filesystem::path& kordanePath) {
    return kordanePath / "data" / "splitwright" / "savestates.txt";
}

SlotsStore::SlotsStore(std::filesystem::path file, WriteTrouble::Log log)
    : file(std::move(file)), log(log), trouble(log) {}

void SlotsStore::Report(const slotsfile::Parsed& parsed, const char* when) {
    if (parsed.problems.empty()) {
        return;
    }
    const std::string shown = wholefile::Shown(file);
    log("Save states: " + shown + " has " + std::to_string(parsed.problems.size()) + " line" +
        (parsed.problems.size() == 1 ? "" : "s") + " that hold no slot; " + when);
    for (const auto& problem : parsed.problems) {
        log("Save states: " + shown + ":" + std::to_string(problem.line) + ": " + problem.message +
            ".");
    }
}

slotsfile::Slots SlotsStore::Load() {
    const auto read = wholefile::Read(file);
    if (read.outcome == wholefile::ReadResult::Outcome::Failed) {
        log("Save states: cannot read " + wholefile::Shown(file) + ": " + read.error +
            "; the slots start empty.");
        return {};
    }
    if (read.outcome == wholefile::ReadResult::Outcome::Missing) {
        return {};
    }
    // Kept even if some lines are bad, so Save doesn't take the unchanged file for an edited one.
    known = read.text;
    auto parsed = slotsfile::Parse(read.text);
    Report(parsed,
           "the other slots are loaded, and the file is kept as it is until a slot is saved.");
    // A member of a local is not moved by a plain return, hence the explicit move.
    return std::move(parsed.slots);
}

void SlotsStore::Save(slotsfile::Slots& slots, int changed) {
    const auto read = wholefile::Read(file);
    // An empty known differs from every text, so a file that appeared after Load found none is
    // merged as well.
    if (read.outcome == wholefile::ReadResult::Outcome::Read && read.text != known) {
        auto parsed = slotsfile::Parse(read.text);
        Report(parsed, "they are left out as the file is written again with the new slot.");
        for (int number = 1; number <= slotsfile::kSlots; ++number) {
            // With changed 3, slots 1, 2 and 4 to 9 come from the file, and those it lacks become
            // empty.
            if (number != changed) {
                slots[number - 1] = std::move(parsed.slots[number - 1]);
            }
        }
    }
    const std::string text = slotsfile::Text(slots);
    std::string error = wholefile::MakeFolder(file.parent_path());
    if (error.empty()) {
        error = wholefile::Write(file, text);
    }
    if (!error.empty()) {
        trouble.Failed("Save states: cannot write " + wholefile::Shown(file) + ": " + error +
                       "; the slots are kept until Splitwright is unloaded.");
        // known keeps the old text, so a file that still holds it isn't read over the newer slots
        // at the next Save.
        return;
    }
    known = text;
    trouble.Succeeded("Save states: " + wholefile::Shown(file) + " is written again.");
}
