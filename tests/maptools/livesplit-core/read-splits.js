// Reads each FOLDER/KEY.lss with livesplit-core's parser and checks it against FOLDER/KEY.names
// (the map's title, then one segment name a line, as the splitter gives them).
// usage: node read-splits.js FOLDER
'use strict';
const fs = require('fs');
const path = require('path');
const ls = require('livesplit-core');

const folder = process.argv[2];
let failures = 0;
function fail(file, what) {
    console.log(`FAILED: ${file}: ${what}`);
    failures++;
}

const files = fs.readdirSync(folder).filter((name) => name.endsWith('.lss')).sort();
for (const file of files) {
    const key = file.slice(0, -'.lss'.length);
    const lines = fs.readFileSync(path.join(folder, key + '.names'), 'utf8').split('\n');
    lines.pop();  // after the last line end
    const [title, ...names] = lines;
    const text = fs.readFileSync(path.join(folder, file), 'utf8');
    const result = ls.Run.parseString(text, path.join(folder, file), false);
    if (!result.parsedSuccessfully()) {
        fail(file, 'livesplit-core cannot parse it');
        result.dispose();
        continue;
    }
    const kind = result.timerKind();
    const run = result.unwrap();
    const read = [];
    for (let i = 0; i < run.len(); i++) {
        read.push(run.segment(i).name());
    }
    if (kind !== 'LiveSplit') fail(file, `read as a ${kind} file, not a LiveSplit one`);
    if (run.gameName() !== title) fail(file, `game name ${JSON.stringify(run.gameName())}`);
    if (run.categoryName() !== 'Any%') fail(file, `category ${JSON.stringify(run.categoryName())}`);
    if (run.offset().totalSeconds() !== 0) fail(file, `offset ${run.offset().totalSeconds()}`);
    if (run.attemptCount() !== 0) fail(file, `attempt count ${run.attemptCount()}`);
    if (read.length !== names.length) {
        fail(file, `${read.length} segments, the splitter has ${names.length}`);
    } else if (JSON.stringify(read) !== JSON.stringify(names)) {
        fail(file, `segments ${JSON.stringify(read)}, the splitter names ${JSON.stringify(names)}`);
    }
    console.log(`${file}: ${kind}, "${run.gameName()}", ${read.length} segments: ${read.join(' | ')}`);
    run.dispose();
}
if (files.length === 0) fail(folder, 'no splits files');
console.log(`${files.length} splits files read by livesplit-core, ${failures} failures`);
process.exit(failures === 0 ? 0 : 1);
