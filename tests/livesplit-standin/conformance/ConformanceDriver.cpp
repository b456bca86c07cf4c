// Plays one table of command sequences against two LiveSplit servers and requires the same
// timer phase and split index from both after every step, and the same game time where a
// sequence asks for it ("=gametime").
//
// Two differences between livesplit-core and LiveSplit itself, which the stand-in follows,
// stay out of the sequences and are named here instead:
// - livesplit-core takes a split at real time zero; LiveSplit wants it above zero. Both servers
//   see the start before the split on their wall clocks, so the table cannot show it (the
//   stand-in's timer tests do).
// - LiveSplit pauses game time that is not initialised yet (it then reads as it is set, as
//   the plugin's starttimer, pausegametime, setgametime 0 relies on); livesplit-core's pause
//   keeps the current game time, and without one it does not pause. The sequences pause only
//   game time that exists, or before a start, where the two agree.
// usage: conformance-driver REFERENCE_PORT STANDIN_PORT   (both timers of 3 segments)
#include <asio.hpp>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Sequence {
    const char* name;
    std::vector<const char*> words;
};

// Every word in every phase, including the edges: the last segment, Ended, Paused.
const std::vector<Sequence> kSequences = {
    {"start and split to the end",
     {"starttimer", "starttimer", "split", "split", "split", "split"}},
    {"unsplit from Ended and below zero",
     {"start", "split", "split", "split", "unsplit", "unsplit", "undosplit", "unsplit", "unsplit"}},
    {"start or split",
     {"startorsplit", "startorsplit", "startorsplit", "startorsplit", "startorsplit"}},
    {"skip to the last segment", {"start", "skipsplit", "skipsplit", "skipsplit", "split"}},
    {"pause starts a stopped timer", {"pause", "pause", "pause", "resume", "resume", "split"}},
    {"paused timer skips and unsplits",
     {"start", "split", "pause", "split", "skipsplit", "unsplit", "unsplit", "resume", "split"}},
    {"words while not running", {"split", "skipsplit", "unsplit", "resume", "reset", "split"}},
    {"reset from every phase",
     {"start", "reset", "start", "pause", "reset", "start", "split", "split", "split", "reset"}},
    {"ended ignores starts and pauses",
     {"start", "split", "split", "split", "start", "pause", "resume", "skipsplit", "startorsplit"}},
    {"game time set while paused, recorded by splits",
     {"starttimer", "initgametime", "pausegametime", "setgametime 0", "=gametime",
      "setgametime 12.375", "=gametime", "split", "setgametime 20", "split",
      "setgametime 1:00:00.5", "=gametime", "split", "=gametime", "setgametime 99", "=gametime",
      "reset", "=gametime"}},
    {"game time paused before a start carries into it until a reset",
     {"pausegametime", "setgametime 7", "=gametime", "starttimer", "=gametime", "split", "reset",
      "=gametime", "starttimer", "=gametime", "reset"}},
    {"always paused game time",
     {"alwayspausegametime", "starttimer", "=gametime", "setgametime 3", "=gametime", "reset",
      "unpausegametime"}},
    {"what is no time changes nothing",
     {"starttimer", "initgametime", "pausegametime", "setgametime 4.5", "setgametime abc",
      "setgametime 1e", "setloadingtimes x", "=gametime", "setgametime 1.5e1", "=gametime",
      "reset"}},
};

class Peer {
  public:
    Peer(asio::io_context& context, unsigned short port) : socket_(context) {
        socket_.connect({asio::ip::make_address("127.0.0.1"), port});
    }
    void send(const std::string& line) { asio::write(socket_, asio::buffer(line + "\r\n")); }
    std::string ask(const std::string& query) {
        send(query);
        asio::read_until(socket_, buffer_, '\n');
        std::istream in(&buffer_);
        std::string line;
        std::getline(in, line);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        return line;
    }
    std::string state() { return ask("getcurrenttimerphase") + " " + ask("getsplitindex"); }

  private:
    asio::ip::tcp::socket socket_;
    asio::streambuf buffer_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: conformance-driver REFERENCE_PORT STANDIN_PORT\n";
        return 2;
    }
    asio::io_context context;
    Peer reference(context, static_cast<unsigned short>(std::stoi(argv[1])));
    Peer standIn(context, static_cast<unsigned short>(std::stoi(argv[2])));
    int passed = 0;
    int failed = 0;
    for (const auto& sequence : kSequences) {
        reference.send("reset");
        standIn.send("reset");
        bool same = true;
        std::string steps;
        for (const char* word : sequence.words) {
            const bool gameTime = std::string(word) == "=gametime";
            if (!gameTime) {
                reference.send(word);
                standIn.send(word);
            }
            const std::string expected =
                gameTime ? reference.ask("getcurrentgametime") : reference.state();
            const std::string actual =
                gameTime ? standIn.ask("getcurrentgametime") : standIn.state();
            steps += std::string(" ") + word;
            if (expected != actual) {
                std::cout << "MISMATCH in \"" << sequence.name << "\" after" << steps
                          << ": livesplit-core " << expected << ", stand-in " << actual << "\n";
                same = false;
                break;
            }
        }
        (same ? passed : failed)++;
    }
    std::cout << passed << " passed, " << failed << " failed\n";
    return failed == 0 ? 0 : 1;
}
