// Plays one table of command sequences against two LiveSplit servers and requires the same
// timer phase and split index from both after every step.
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
            reference.send(word);
            standIn.send(word);
            const std::string expected = reference.state();
            const std::string actual = standIn.state();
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
