// A LiveSplit Server speaking the same line protocol, backed by livesplit-core's timer
// engine. Used only to check the stand-in server's timer against a real one.
// usage: node reference-server.js SEGMENTS   (listens on a free loopback port, prints it)
'use strict';
const net = require('net');
const ls = require('livesplit-core');

const segments = Number(process.argv[2] || 10);
const phaseNames = ['NotRunning', 'Running', 'Ended', 'Paused'];

const run = ls.Run.new();
run.setGameName('Conformance');
run.setCategoryName('Any%');
for (let i = 0; i < segments; i++) {
    run.pushSegment(ls.Segment.new('Segment ' + (i + 1)));
}
const timer = ls.Timer.new(run);
const splits = ls.SplitsComponent.new();
const layout = ls.GeneralLayoutSettings.default();

// livesplit-core has no split-index getter: the splits component marks the current one.
function splitIndex() {
    const phase = timer.currentPhase();
    if (phase === 0) return -1;
    if (phase === 2) return segments;
    const current = splits.stateAsJson(timer, layout).splits.find((s) => s.is_current_split);
    return current ? current.index : -1;
}

function apply(line) {
    const word = line.split(' ')[0];
    switch (word) {
        case 'starttimer': case 'start': timer.start(); return null;
        case 'split': timer.split(); return null;
        case 'startorsplit': timer.splitOrStart(); return null;
        case 'skipsplit': timer.skipSplit(); return null;
        case 'unsplit': case 'undosplit': timer.undoSplit(); return null;
        // LiveSplit's server starts a timer that is not running when asked to pause it.
        case 'pause': if (timer.currentPhase() === 0) timer.start(); else timer.pause(); return null;
        case 'resume': timer.resume(); return null;
        case 'reset': timer.reset(true); return null;
        case 'getcurrenttimerphase': case 'gettimerphase': return phaseNames[timer.currentPhase()];
        case 'getsplitindex': return String(splitIndex());
        default: return null;
    }
}

const server = net.createServer((socket) => {
    let pending = '';
    socket.on('data', (data) => {
        pending += data.toString('latin1');
        let end;
        while ((end = pending.search(/\r\n|\r|\n/)) >= 0) {
            const line = pending.slice(0, end);
            pending = pending.slice(end + (pending.startsWith('\r\n', end) ? 2 : 1));
            const reply = apply(line);
            if (reply !== null) socket.write(reply + '\n');
        }
    });
    socket.on('error', () => {});
});
server.listen(0, '127.0.0.1', () => {
    console.log(server.address().port);
});
