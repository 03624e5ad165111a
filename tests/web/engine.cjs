// The engine compiled for the browser, run under node: it must give what the desktop's gives,
// byte for byte. Arguments: the folder of the built page, the test data folder, the command-line
// tool of the same source.
'use strict';
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const test = require('node:test');

const [site, data, cli] = process.argv.slice(2);

async function engine() {
    const start = require(path.resolve(site, 'tavorin.js'));
    // Handed the module's bytes: node's own fetch cannot read a file path.
    return start({ wasmBinary: fs.readFileSync(path.join(site, 'tavorin.wasm')) });
}

function opened(module, name, fabrics = null, loom = null) {
    const design = new module.Design();
    const asBytes = (text) => (text === null ? null : Buffer.from(text, 'latin1'));
    const refusal = design.open(fs.readFileSync(path.join(data, name), 'latin1'), name,
        asBytes(fabrics), asBytes(loom));
    assert.equal(refusal, null);
    return design;
}

test('the recorded summary, boxes, plan and pick list come out byte for byte', async () => {
    const module = await engine();
    const design = opened(module, 'shwoosh.txt');
    const recorded = (ending) => fs.readFileSync(path.join(data, 'shwoosh.' + ending), 'latin1');
    assert.equal(design.summary(), recorded('summary'));
    assert.equal(design.boxes(), recorded('boxes'));
    assert.equal(design.plan(false, false), recorded('plan'));
    assert.equal(design.picks(1, Number.MAX_SAFE_INTEGER, false, false), recorded('picks'));
    design.delete();
});

test('with its fabric and loom files, the plan and pick list are the command line\'s byte for byte', async () => {
    const module = await engine();
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tavorin-web-'));
    const file = path.join(folder, 'shwoosh.txt');
    fs.copyFileSync(path.join(data, 'shwoosh.txt'), file);
    // Own colors, amounts on hand of other widths, weights; a take-up, a sett, a sample, headers.
    const fabrics = '# mine\r\n9 #2B4C7E [1.5 yd, 60 in, 340 g/m2] blue denim\r\n25 - [20 in] old red flannel\r\n';
    const loom = '\xEF\xBB\xBFsett 8\ntake-up 12.5\nsample 3\nheaders 1\n';
    fs.writeFileSync(file + '.fabrics', fabrics, 'latin1');
    fs.writeFileSync(file + '.loom', loom, 'latin1');
    const design = opened(module, 'shwoosh.txt', fabrics, loom);
    assert.deepEqual(design.sideFaults(), []);
    const cliSays = (...args) => execFileSync(cli, [...args, '--design', file], { encoding: 'latin1' });
    assert.equal(design.plan(false, false), cliSays('plan'));
    assert.equal(design.plan(true, true), cliSays('plan', '--csv', '--units', 'cm'));
    assert.match(design.plan(false, false), /blue denim.*short by/);
    assert.equal(design.picks(1, Number.MAX_SAFE_INTEGER, false, false), cliSays('picks'));
    assert.deepEqual(design.fabrics().map((f) => [f.color, f.name, f.ownColor, f.onHand, f.weight]),
        [[9, 'blue denim', 0x2B4C7E, '1.5 yd, 60 in', '340 g/m2'], [25, 'old red flannel', null, '20 in', '']]);
    assert.ok(design.loom().includes('take-up 12.5'));
    // The checkpoints as At the loom on the desktop and the booklet say them.
    assert.match(design.checkpointAhead(1, false), /^Next checkpoint at 3 in \(pick 12\): /);
    assert.match(design.checkpointAhead(12, false), /^Checkpoint at 3 in \(pick 12\): /);
    assert.match(design.checkpointAhead(12, true), /^Checkpoint at 7\.62 cm \(pick 12\): /);
    design.delete();
    // A loom file that cannot be read is said, and the default loom taken, as the desktop does.
    const broken = opened(module, 'shwoosh.txt', null, 'warp blue\n');
    assert.deepEqual(broken.sideFaults(), ['shwoosh.txt.loom: line 1: the warp\'s color must be written #RRGGBB']);
    assert.ok(broken.loom().includes('take-up 10'));
    broken.delete();
    fs.rmSync(folder, { recursive: true });
});

test('every design is saved as bytes the desktop reads back and writes unchanged', async () => {
    const module = await engine();
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tavorin-web-'));
    for (const name of fs.readdirSync(data).filter((n) => n.endsWith('.txt'))) {
        const design = opened(module, name);
        const saved = design.fileBytes();
        design.delete();
        const file = path.join(folder, name);
        fs.writeFileSync(file, saved, 'latin1');
        try {
            execFileSync(cli, ['check', '--rewrite', '--design', file], { stdio: 'pipe' });
        } catch (failure) {
            // The desktop rewrites only a design it can draw; the bytes are the same all the same.
            assert.match(String(failure.stderr), /cannot be drawn/, name);
            continue;
        }
        assert.equal(fs.readFileSync(file, 'latin1'), saved, name);
    }
    fs.rmSync(folder, { recursive: true });
});

test('values and segments pass the workbench rules, and a refusal changes nothing', async () => {
    const module = await engine();
    {
        // The arrows step as the workbench's boxes: the ratio by a two-hundredth of itself.
        const stepped = opened(module, 'shwoosh.txt');
        assert.equal(stepped.stepValue(4, 1), null);
        assert.equal(stepped.value(4), '1.005');
        assert.equal(stepped.stepValue(0, -2), null);
        assert.equal(stepped.value(0), '18');
        assert.equal(stepped.stepValue(5, 1), null);
        assert.equal(stepped.value(5), '5.5');
        stepped.delete();
    }
    const design = opened(module, 'shwoosh.txt');
    const before = design.fileBytes();
    for (const [field, typed] of [[0, 'wide'], [0, '0'], [2, '-4'], [4, '']]) {
        assert.equal(typeof design.setValue(field, typed), 'string', `${field} ${typed}`);
        assert.equal(design.fileBytes(), before);
    }
    assert.match(design.setSegments([60, 30], [9, 25]), /do not sum to 100/);
    assert.equal(design.fileBytes(), before);

    assert.equal(design.setValue(0, '24'), null);
    assert.equal(design.value(0), '24');
    assert.equal(design.setSegments([60, 40], [9, 25]), null);
    assert.deepEqual([design.segmentCount(), design.segmentSize(1), design.segmentColor(2)],
        [2, 60, 25]);
    design.delete();
});

test('the rug is drawn by areas, and a change of value changes its pixels', async () => {
    const module = await engine();
    const design = opened(module, 'shwoosh.txt');
    const first = Uint8Array.from(design.picture(120, 200, 1, 0.5, 0.5));
    assert.equal(first.length, 120 * 200 * 4);
    // The middle of the rug is cloth, not the white around it.
    const middle = (100 * 120 + 60) * 4;
    assert.notDeepEqual([...first.slice(middle, middle + 3)], [255, 255, 255]);
    assert.equal(design.setValue(5, '9'), null);
    assert.notDeepEqual(Uint8Array.from(design.picture(120, 200, 1, 0.5, 0.5)), first);
    design.delete();
});

test('variations, the finder and the picks of At the loom', async () => {
    const module = await engine();
    const design = opened(module, 'shwoosh.txt');
    const variations = design.variations();
    assert.equal(variations.length, 15);
    assert.deepEqual(variations.map((v) => v.current), [...Array(15).keys()].map((i) => i === 7));
    assert.equal(variations[7].label, 'shwoosh 5, ratio 1');
    assert.equal(design.variationPicture(7, 40, 60).length, 40 * 60 * 4);
    const found = design.find('stacked', 3, null);
    assert.match(found.report, /stacked/i);
    // The results as values, as many as the report lists.
    assert.ok(found.results.length >= 1 && found.results.length <= 3);
    assert.equal((found.report.match(/^\s*\d+\./gm) || []).length, found.results.length);
    for (const result of found.results)
        assert.ok(result.strength >= 0 && result.strength <= 1 && result.ratio > 0 && result.tolerance >= 0);
    // Ranges of the weaver's own: every result within them; a range upside down is refused.
    const ranges = design.findRanges('stacked');
    assert.ok(ranges.ratio[0] < 1 && ranges.ratio[1] > 1);
    const narrow = design.find('stacked', 3, { ratio: [0.99, 1.01], shwoosh: [4, 6], holds: 0 });
    assert.ok(narrow.results.every((r) => r.ratio >= 0.99 && r.ratio <= 1.01 && r.shwoosh >= 4 && r.shwoosh <= 6));
    assert.match(design.find('stacked', 3, { ratio: [2, 1], shwoosh: null, holds: 0 }).refusal, /ratio's range takes two numbers/);
    assert.match(design.find('diagonal', 3, null).refusal, /stacked, zigzag, bands and hit-and-miss/);
    const picks = design.pickCount();
    assert.ok(picks > 100);
    const pick = design.pickAt(2, 24);
    assert.equal(pick.number, 2);
    assert.equal(pick.rightward, false);
    assert.ok(pick.stretches.length >= 2);
    // Pick 3 as the pick list has it: three stretches, a new strip at 1 in, a seam at 12 in.
    const third = design.pickAt(3, 24);
    assert.deepEqual(third.stretches.map((s) => [s.colorNumber, s.from, s.to]),
        [[25, 0, 1], [9, 1, 12], [25, 12, 20]]);
    assert.deepEqual([third.stretchCount, third.width], [3, 20]);
    // Listed in part, drawn whole: a cell an inch across shows each stretch at its place.
    assert.equal(design.pickAt(3, 2).stretches.length, 2);
    assert.equal(design.pickAt(3, 2).stretchCount, 3);
    const bar = design.pickBar(3, 20);
    const cell = (at) => (bar[at * 4] << 16) | (bar[at * 4 + 1] << 8) | bar[at * 4 + 2];
    assert.equal(bar.length, 80);
    assert.deepEqual([cell(0), cell(1), cell(11), cell(12), cell(19)],
        [third.stretches[0].color, third.stretches[1].color, third.stretches[1].color,
            third.stretches[2].color, third.stretches[2].color]);
    assert.deepEqual(third.joins.map((j) => [j.stripEnd, j.strip, j.at]), [[true, 3, 1], [false, 3, 12]]);
    assert.equal(design.pickAt(picks + 1, 24), null);
    // A result is taken only for the design it was found around.
    design.find('stacked', 3, null);
    assert.equal(design.setValue(1, '40'), null);
    assert.equal(design.takeFound(0), false);
    design.find('stacked', 3, null);
    assert.equal(design.takeFound(0), true);
    design.delete();
});
