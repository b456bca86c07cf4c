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

// LiveSplit's server pauses game time at every start while alwayspausegametime is in force.
let alwaysPauseGameTime = false;
function start(action) {
    const wasRunning = timer.currentPhase() !== 0;
    action();
    if (!wasRunning && timer.currentPhase() !== 0 && alwaysPauseGameTime) timer.pauseGameTime();
}

// A time argument; null (and nothing done) when it is no time.
function withTime(text, use) {
    const time = ls.TimeSpan.parse(text || '');
    if (time === null) return null;
    use(time);
    time.dispose();
    return null;
}

// .NET's "c" format, as LiveSplit's server answers time queries.
function formatTimeSpan(seconds) {
    let units = Math.round(seconds * 1e7);
    const sign = units < 0 ? '-' : '';
    units = Math.abs(units);
    const whole = Math.floor(units / 1e7);
    const fraction = units % 1e7;
    const two = (n) => String(n).padStart(2, '0');
    const days = Math.floor(whole / 86400);
    return sign + (days > 0 ? days + '.' : '') + two(Math.floor(whole / 3600) % 24) + ':' +
        two(Math.floor(whole / 60) % 60) + ':' + two(whole % 60) +
        (fraction !== 0 ? '.' + String(fraction).padStart(7, '0') : '');
}

function apply(line) {
    const word = line.split(' ')[0];
    const argument = line.slice(word.length + 1);
    switch (word) {
        case 'starttimer': case 'start': start(() => timer.start()); return null;
        case 'split': timer.split(); return null;
        case 'startorsplit': start(() => timer.splitOrStart()); return null;
        case 'skipsplit': timer.skipSplit(); return null;
        case 'unsplit': case 'undosplit': timer.undoSplit(); return null;
        // LiveSplit's server starts a timer that is not running when asked to pause it.
        case 'pause': if (timer.currentPhase() === 0) start(() => timer.start()); else timer.pause(); return null;
        case 'resume': timer.resume(); return null;
        case 'reset': timer.reset(true); return null;
        case 'getcurrenttimerphase': case 'gettimerphase': return phaseNames[timer.currentPhase()];
        case 'getsplitindex': return String(splitIndex());
        case 'initgametime': timer.initializeGameTime(); return null;
        case 'setgametime':
            return withTime(argument, (time) => { timer.initializeGameTime(); timer.setGameTime(time); });
        case 'setloadingtimes': return withTime(argument, (time) => timer.setLoadingTimes(time));
        case 'pausegametime': timer.pauseGameTime(); return null;
        case 'unpausegametime': alwaysPauseGameTime = false; timer.resumeGameTime(); return null;
        case 'alwayspausegametime': alwaysPauseGameTime = true; timer.pauseGameTime(); return null;
        case 'getcurrentgametime': {
            const time = timer.currentTime().gameTime();
            return time === null ? '-' : formatTimeSpan(time.totalSeconds());
        }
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
