// The page: a design opened from a file, the workbench's values and segments, the rug drawn
// live, the variations, Find, the plan and At the loom. The engine (tavorin.js) holds the design
// and its rules; this wires the page to it.

import { designKey, keepDesign, keptDesign, setAsideKeptDesign } from './keep.js';
import { Loom } from './loom.js';
import { RugView } from './rugview.js';
import { EngineThread } from './engineclient.js';
import { drawQrCode } from './qrcode.js';
import { shareFragment, sharedIn } from './share.js';

const kFields = 6;
const kColors = 64;
const kMostSegments = 10;
const $ = (id) => document.getElementById(id);

const engine = await globalThis.TavorinEngine();
let design = new engine.Design();
let designName = 'rugdata.txt';
// The computer's design as served when the work here was taken from it; null when the work came
// from elsewhere. A served design equal to it has not changed since, and the work here wins.
let basis = null;
// Whether the design shown is the weaver's to keep: the starter shown for want of one is not,
// until it is changed.
let keeping = true;
// The fabric and loom files that came with the design, kept with it in the browser.
let besideFiles = { fabrics: null, loom: null };

// A number to `decimals` places at most, as a weaver reads it.
function round(value, decimals) {
    return String(Math.round(value * 10 ** decimals) / 10 ** decimals);
}

function hex(color) {
    return '#' + color.toString(16).padStart(6, '0');
}

// A refusal is said in red; other news (opened, saved, taken) plainly.
function say(text, refused = false) {
    $('message').textContent = text || '';
    $('message').classList.toggle('refused', refused);
}

function refuse(text) {
    say(text, true);
}

// --- the design and what is kept of it -----------------------------------------------------

// A file's text, a character a byte, as the engine takes it: its bytes (null for no file).
function asBytes(text) {
    return text === null ? null : Uint8Array.from(text, (c) => c.charCodeAt(0));
}

// The design's file with the fabric and loom files beside it (null where there is none).
function opened(bytes, name, from = null, beside = {}) {
    const fabrics = beside.fabrics ?? null;
    const loomFile = beside.loom ?? null;
    const refusal = design.open(bytes, name, asBytes(fabrics), asBytes(loomFile));
    if (refusal !== null) {
        refuse(refusal);
        return false;
    }
    designName = name;
    basis = from;
    besideFiles = { fabrics, loom: loomFile };
    keeping = true;
    changed();
    const faults = design.sideFaults();
    if (faults.length)
        refuse(faults.join(' ') + ' That file is left as it is, and taken as none.');
    else
        say(`Opened ${name}.`);
    return true;
}

// After every change: kept in the browser, and every view shown again.
function changed() {
    if (keeping)
        keepDesign(designName, design.fileBytes(), basis, besideFiles);
    $('design-name').textContent = designName;
    showValues();
    showSegments();
    $('summary').textContent = design.summary();
    rug.redraw();
    variationsStale = true;
    showPanel(currentPanel);
}

// One file a byte a character, as a design file is read and written back.
async function bytesOf(file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    let text = '';
    for (let i = 0; i < bytes.length; i += 8192)
        text += String.fromCharCode(...bytes.subarray(i, i + 8192));
    return text;
}

// A design file chosen or dropped, with its fabric and loom files when they come with it
// (rugdata.txt, rugdata.txt.fabrics, rugdata.txt.loom).
async function openFiles(files) {
    const chosen = [...files];
    const file = chosen.find((f) => !/\.(fabrics|loom|progress)$/.test(f.name)) ?? chosen[0];
    if (!file)
        return;
    // Refused before it is read: a film dropped by mistake must not fill the page's memory.
    for (const each of chosen) {
        if (each.size > engine.largestDesignFile) {
            refuse(`${each.name}: is too large to be a design file`);
            return;
        }
    }
    const beside = {};
    for (const kind of ['fabrics', 'loom']) {
        const found = chosen.find((f) => f.name === `${file.name}.${kind}`);
        if (found)
            beside[kind] = await bytesOf(found);
    }
    opened(await bytesOf(file), file.name, null, beside);
}

function save() {
    const text = design.fileBytes();
    const bytes = Uint8Array.from(text, (c) => c.charCodeAt(0));
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
    link.download = designName;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    say(`Saved ${designName} to your downloads.`);
}

// --- the six values ------------------------------------------------------------------------

// A value taken, and the design shown anew; or refused, with the reason said and nothing changed.
function tookValue(refusal) {
    if (refusal !== null) {
        refuse(refusal);
        return false;
    }
    say('');
    keeping = true;
    changed();
    return true;
}

function buildValues() {
    const form = $('values');
    for (let field = 0; field < kFields; ++field) {
        const label = document.createElement('label');
        label.htmlFor = `value-${field}`;
        label.textContent = engine.fieldLabel(field);
        const input = document.createElement('input');
        input.id = `value-${field}`;
        input.inputMode = 'decimal';
        input.setAttribute('aria-label', engine.fieldEditName(field));
        input.addEventListener('change', () => {
            const refusal = design.setValue(field, input.value.trim());
            input.setAttribute('aria-invalid', refusal === null ? 'false' : 'true');
            tookValue(refusal);
        });
        // The arrows nudge the value as the workbench's boxes do.
        input.addEventListener('keydown', (event) => {
            const steps = { ArrowUp: 1, ArrowDown: -1, PageUp: 10, PageDown: -10 }[event.key];
            if (steps === undefined)
                return;
            event.preventDefault();
            event.stopPropagation();
            if (tookValue(design.stepValue(field, steps)))
                input.value = design.value(field);
        });
        form.append(label, input);
    }
    form.addEventListener('submit', (event) => event.preventDefault());
}

function showValues() {
    for (let field = 0; field < kFields; ++field) {
        const input = $(`value-${field}`);
        if (input.getAttribute('aria-invalid') !== 'true' || document.activeElement !== input)
            input.value = design.value(field);
        if (document.activeElement !== input)
            input.setAttribute('aria-invalid', 'false');
    }
}

// --- the segments --------------------------------------------------------------------------

function applied(refusal) {
    refuse(refusal);
    if (refusal === null) {
        keeping = true;
        changed();
    }
    else
        showSegments();
}

function colorPicker(row, color) {
    const select = document.createElement('select');
    select.setAttribute('aria-label', `Color of segment ${row + 1}`);
    for (let number = 1; number <= kColors; ++number) {
        const option = document.createElement('option');
        option.value = number;
        option.textContent = `${number}`;
        // Named with its color, so that a screen reader says more than a number.
        option.setAttribute('aria-label', `${number} ${engine.paletteColorWords(number)}`);
        option.style.background = hex(engine.paletteColor(number));
        option.selected = number === color;
        select.append(option);
    }
    select.addEventListener('change', () => applied(design.setColor(row, Number(select.value))));
    return select;
}

function button(text, name, action, enabled = true) {
    const element = document.createElement('button');
    element.type = 'button';
    element.textContent = text;
    element.setAttribute('aria-label', name);
    element.disabled = !enabled;
    element.addEventListener('click', action);
    return element;
}

function showSegments() {
    const body = $('segments');
    // The table is made anew: the control that had the focus gets it back.
    const focused = body.contains(document.activeElement)
        ? document.activeElement.getAttribute('aria-label')
        : null;
    body.replaceChildren();
    const count = design.segmentCount();
    for (let row = 0; row < count; ++row) {
        const tr = document.createElement('tr');
        const size = document.createElement('input');
        size.inputMode = 'decimal';
        size.value = design.segmentSize(row + 1);
        size.setAttribute('aria-label', `Size of segment ${row + 1}, percent`);
        size.addEventListener('change', () => {
            const typed = Number(size.value.trim());
            applied(size.value.trim() === '' || !Number.isFinite(typed)
                ? 'Not a number       Try again'
                : design.nudgeSize(row, typed));
        });
        const color = design.segmentColor(row + 1);
        const swatch = document.createElement('span');
        swatch.className = 'swatch';
        swatch.style.background = hex(engine.paletteColor(color));
        const actions = document.createElement('div');
        actions.className = 'actions';
        actions.append(
            button('+ Add', `Add a segment after segment ${row + 1}`,
                () => applied(design.rearrange(row, 0)), count < kMostSegments),
            button('− Remove', `Remove segment ${row + 1}`, () => applied(design.rearrange(row, 1)),
                count > 1),
            button('↑ Up', `Move segment ${row + 1} up`, () => applied(design.rearrange(row, 2)),
                row > 0),
            button('↓ Down', `Move segment ${row + 1} down`, () => applied(design.rearrange(row, 3)),
                row < count - 1));
        const cells = [String(row + 1), size, [swatch, colorPicker(row, color)], actions];
        for (const content of cells) {
            const td = document.createElement('td');
            td.append(...[content].flat());
            tr.append(td);
        }
        body.append(tr);
    }
    const again = [...body.querySelectorAll('[aria-label]')]
        .find((control) => control.getAttribute('aria-label') === focused && !control.disabled);
    again?.focus();
}

// --- the views -----------------------------------------------------------------------------

// Pictures and searches are made on threads of their own, so that the page never waits on them:
// one draws, one searches, each told the design as it stands.
const drawing = new EngineThread();
const finding = new EngineThread();

function designState() {
    const bytes = design.fileBytes();
    return {
        key: JSON.stringify([designName, bytes, besideFiles.fabrics, besideFiles.loom]),
        bytes, name: designName, fabrics: besideFiles.fabrics, loom: besideFiles.loom,
    };
}

const rug = new RugView($('rug'),
    (width, height, zoom, x, y) => drawing.ask('picture', designState(), [width, height, zoom, x, y]),
    (width, height) => design.fittedSize(width, height));

let variationsStale = true;

function showVariations() {
    if (!variationsStale)
        return;
    variationsStale = false;
    const grid = $('variation-grid');
    grid.replaceChildren();
    const canvases = [];
    design.variations().forEach(({ label, current }, index) => {
        const cell = document.createElement('button');
        cell.type = 'button';
        cell.classList.toggle('current', current);
        const canvas = document.createElement('canvas');
        canvases.push(canvas);
        const caption = document.createElement('span');
        caption.textContent = label;
        cell.setAttribute('aria-label', `Take ${label}`);
        cell.append(canvas, caption);
        cell.addEventListener('click', () => {
            design.takeVariation(index);
            say(`Took ${label}.`);
            keeping = true;
            changed();
        });
        grid.append(cell);
    });
    // Drawn once laid out, at the size they show and the screen's own resolution.
    const ratio = window.devicePixelRatio || 1;
    const state = designState();
    canvases.forEach((canvas, index) => {
        canvas.width = Math.max(1, Math.round(canvas.clientWidth * ratio));
        canvas.height = Math.max(1, Math.round(canvas.clientHeight * ratio));
        const { width, height } = canvas;
        drawing.ask(`variation ${index}`, state, [index, width, height]).then((bytes) => {
            if (bytes && bytes.length === width * height * 4 && canvas.isConnected)
                canvas.getContext('2d').putImageData(
                    new ImageData(new Uint8ClampedArray(bytes.buffer), width, height), 0, 0);
        });
    });
}

// The ranges Find starts from, around the design, shown in its boxes; the weaver's own are kept
// while the design stays the one they were set for.
let rangesFor = null;

function showFindRanges() {
    const key = design.fileBytes() + $('find-look').value;
    if (rangesFor === key)
        return;
    rangesFor = key;
    const ranges = design.findRanges($('find-look').value);
    if (!ranges)
        return;
    $('find-ratio-from').value = round(ranges.ratio[0], 4);
    $('find-ratio-to').value = round(ranges.ratio[1], 4);
    $('find-shwoosh-from').value = round(ranges.shwoosh[0], 3);
    $('find-shwoosh-to').value = round(ranges.shwoosh[1], 3);
}

// A range typed in two boxes: [from, to], or a refusal's text.
function typedRange(from, to, name) {
    const a = Number($(from).value.trim().replace(',', '.'));
    const b = Number($(to).value.trim().replace(',', '.'));
    if ($(from).value.trim() === '' || $(to).value.trim() === '' || !Number.isFinite(a) ||
        !Number.isFinite(b) || a > b)
        return `The ${name}'s range takes two numbers, the first not above the second.`;
    return [a, b];
}

function find(event) {
    event.preventDefault();
    const look = $('find-look').value;
    const ratio = typedRange('find-ratio-from', 'find-ratio-to', 'ratio');
    const shwoosh = typedRange('find-shwoosh-from', 'find-shwoosh-to', 'shwoosh');
    const holds = Number($('find-holds').value.trim().replace(',', '.') || '0');
    const refused = [ratio, shwoosh].find((range) => typeof range === 'string');
    if (refused || !Number.isFinite(holds)) {
        refuse(refused ?? 'Holds takes a percent from 0 to 8.');
        return;
    }
    say('Searching…');
    const state = designState();
    finding.ask('find', state, [look, 6, { ratio, shwoosh, holds: holds / 100 }]).then((result) => {
        // A newer search, or another design since, has the say.
        if (!result)
            return;
        const list = $('found');
        list.replaceChildren();
        if (result.refusal) {
            refuse(result.refusal);
            $('find-report').textContent = '';
            return;
        }
        say('');
        $('find-report').textContent = result.report;
        result.results.forEach((found, index) => {
            const item = document.createElement('li');
            // Its values on it, as a weaver chooses among them.
            const values = `ratio ${round(found.ratio, 3)}, shwoosh ${round(found.shwoosh, 3)}, ` +
                `${round(found.ppi, 2)} picks an inch: strength ${round(found.strength, 2)}, ` +
                `holds while strips stay within ${round(found.tolerance * 100, 1)}%`;
            const description = document.createElement('span');
            description.textContent = ` ${values}`;
            item.append(button(`Take ${index + 1}`, `Take found design ${index + 1}: ${values}`, () => {
                // Taken only for the design it was found around.
                if (designState().key !== state.key) {
                    refuse('The design has changed since this search: find again.');
                    return;
                }
                if (opened(result.designs[index], designName, basis, besideFiles))
                    say(`Took found design ${index + 1}.`);
            }), description);
            list.append(item);
        });
    });
}

// The plan's page as the desktop's PDF draws it, to the width the page gives it.
function drawPlanPage(centimeters) {
    const canvas = $('plan-page');
    const page = design.planPage(centimeters);
    canvas.hidden = Boolean(page.refusal);
    if (page.refusal)
        return;
    const kPageWidth = 11906; // twips: an A4 page, which the plan fits
    const deepest = Math.max(...page.boxes.map((b) => b.y2), ...page.texts.map((t) => t.y + t.points * 20), 1);
    const ratio = window.devicePixelRatio || 1;
    canvas.width = Math.max(1, Math.round(canvas.clientWidth * ratio));
    const scale = canvas.width / kPageWidth;
    canvas.height = Math.ceil((deepest + 300) * scale);
    const context = canvas.getContext('2d');
    context.fillStyle = 'white';
    context.fillRect(0, 0, canvas.width, canvas.height);
    for (const box of page.boxes) {
        const x = Math.min(box.x1, box.x2) * scale;
        const y = Math.min(box.y1, box.y2) * scale;
        const w = Math.abs(box.x2 - box.x1) * scale;
        const h = Math.abs(box.y2 - box.y1) * scale;
        if (box.filled) {
            context.fillStyle = hex(box.color);
            context.fillRect(x, y, Math.max(w, 0.5), Math.max(h, 0.5));
        } else {
            context.strokeStyle = hex(box.color);
            context.lineWidth = Math.max(1, ratio);
            context.strokeRect(x, y, w, h);
        }
    }
    context.fillStyle = 'black';
    context.textBaseline = 'top';
    for (const text of page.texts) {
        context.font = `${text.italic ? 'italic ' : ''}${text.points * 20 * scale}px "Liberation Serif", "Times New Roman", serif`;
        context.fillText(text.text, text.x * scale, text.y * scale);
    }
}

function showPlan() {
    $('plan-text').textContent = design.plan($('plan-cm').checked, false);
    drawPlanPage($('plan-cm').checked);
    // What the plan was made from: the fabric file's fabrics and the loom file's settings.
    const fabrics = design.fabrics();
    $('fabrics-none').hidden = fabrics.length > 0;
    $('fabrics-list').hidden = fabrics.length === 0;
    $('fabrics-list').tBodies[0].replaceChildren(...fabrics.map((fabric) => {
        const row = document.createElement('tr');
        const swatch = document.createElement('span');
        swatch.className = 'swatch';
        swatch.style.background = hex(fabric.ownColor ?? engine.paletteColor(fabric.color));
        const cells = [[swatch, ` ${fabric.color}`], [fabric.name], [fabric.onHand || '–'], [fabric.weight || '–']];
        for (const content of cells) {
            const cell = document.createElement('td');
            cell.append(...content);
            row.append(cell);
        }
        return row;
    }));
    $('loom-list').replaceChildren(...design.loom().map((line) => {
        const item = document.createElement('li');
        item.textContent = line;
        return item;
    }));
}

const loom = new Loom($('loom'), () => design, () => designKey(design.fileBytes()));

let currentPanel = 'design';

function showPanel(name) {
    currentPanel = name;
    for (const tab of document.querySelectorAll('[role="tab"]')) {
        const selected = tab.getAttribute('aria-controls') === name;
        tab.setAttribute('aria-selected', String(selected));
        tab.tabIndex = selected ? 0 : -1;
        $(tab.getAttribute('aria-controls')).hidden = !selected;
    }
    if (name === 'design')
        rug.redraw();
    else if (name === 'variations')
        showVariations();
    else if (name === 'plan')
        showPlan();
    else if (name === 'find')
        showFindRanges();
    else if (name === 'loom')
        loom.show();
}

// --- start ---------------------------------------------------------------------------------

buildValues();
const tabs = [...document.querySelectorAll('[role="tab"]')];
for (const tab of tabs) {
    tab.addEventListener('click', () => showPanel(tab.getAttribute('aria-controls')));
    // The tabs are one stop of Tab; the arrow keys, Home and End go from one to another.
    tab.addEventListener('keydown', (event) => {
        const at = tabs.indexOf(tab);
        const to = { ArrowRight: at + 1, ArrowLeft: at - 1, Home: 0, End: tabs.length - 1 }[event.key];
        if (to === undefined)
            return;
        event.preventDefault();
        const next = tabs[(to + tabs.length) % tabs.length];
        next.focus();
        showPanel(next.getAttribute('aria-controls'));
    });
}
$('open').addEventListener('change', (event) => {
    if (event.target.files.length)
        openFiles(event.target.files);
    event.target.value = '';
});
$('open-button').addEventListener('click', () => $('open').click());
$('save').addEventListener('click', save);
$('share').addEventListener('click', share);
$('print-booklet').addEventListener('click', () => {
    const refusal = loom.printBooklet();
    if (refusal)
        refuse(refusal);
});
$('share-copy').addEventListener('click', async () => {
    try {
        await navigator.clipboard.writeText($('share-link').value);
        say('The link is copied.');
    } catch {
        $('share-link').select();
        say('Select the link and copy it.');
    }
});
$('share-close').addEventListener('click', () => {
    $('share-box').hidden = true;
});
$('zoom-in').addEventListener('click', () => rug.zoomBy(1.5));
$('zoom-out').addEventListener('click', () => rug.zoomBy(1 / 1.5));
$('zoom-fit').addEventListener('click', () => rug.fit());
$('find-form').addEventListener('submit', find);
$('sample-form').addEventListener('submit', (event) => {
    event.preventDefault();
    const result = design.takeUpFromSample(Number($('sample-picks').value),
        Number($('sample-used').value.trim().replace(',', '.')), asBytes(besideFiles.loom));
    if (result.refusal) {
        refuse(result.refusal);
        return;
    }
    // The loom file as the page keeps it, shares it and gives it to its threads.
    let text = '';
    for (const byte of result.loom)
        text += String.fromCharCode(byte);
    besideFiles = { ...besideFiles, loom: text };
    keeping = true;
    changed();
    say(result.said);
});
$('find-look').addEventListener('change', showFindRanges);
$('plan-cm').addEventListener('change', showPlan);
document.addEventListener('dragover', (event) => event.preventDefault());
document.addEventListener('drop', (event) => {
    event.preventDefault();
    if (event.dataTransfer.files.length)
        openFiles(event.dataTransfer.files);
});

// A name as the server gives it: percent-encoded bytes, UTF-8 where they are, else one
// character a byte, as the design file's own text is read.
function decodedName(raw) {
    try {
        return decodeURIComponent(raw);
    } catch {
        return raw.replace(/%([0-9A-Fa-f]{2})/g, (_, hex) => String.fromCharCode(parseInt(hex, 16)));
    }
}

// The design the computer serves: { name, bytes }, { refusal } when it serves one that cannot be
// given, or null when it serves none (or the page is offline, or on a host of static files).
async function servedDesign() {
    let served;
    try {
        served = await fetch('design.txt', { cache: 'no-store' });
    } catch {
        return null;
    }
    if (served.status === 503)
        return { refusal: (await served.text()).trim() };
    if (!served.ok)
        return null;
    const name = decodedName(served.headers.get('X-Design-Name') || 'rugdata.txt');
    const beside = {};
    for (const kind of ['fabrics', 'loom']) {
        try {
            const file = await fetch(`design.txt.${kind}`, { cache: 'no-store' });
            if (file.ok)
                beside[kind] = await bytesOf(file);
        } catch {
            // Gone meanwhile: the design is taken without it.
        }
    }
    return { name, bytes: await bytesOf(served), beside };
}

// What the computer served, to tell whether it changed since: the design and the files beside it.
function servedKey(served) {
    return JSON.stringify([served.bytes, served.beside?.fabrics ?? null, served.beside?.loom ?? null]);
}

// Asks the weaver one question in the page, with a button for each answer; none is taken alone.
function ask(question, answers) {
    const box = $('question');
    $('question-text').textContent = question;
    const buttons = $('question-answers');
    buttons.replaceChildren(...answers.map(([text, action]) => button(text, text, () => {
        box.hidden = true;
        action();
    })));
    box.hidden = false;
}

// The design worked on here is the weaver's work: what the browser keeps is opened first, and a
// computer's design that differs from what it was taken from is offered, never taken silently.
// A link handed over with a design in it: read, then dropped from the address, so that a reload
// opens the work kept here and not the link's design again.
async function sharedDesign(news) {
    let shared = null;
    try {
        shared = await sharedIn(location.hash);
    } catch (problem) {
        news.push(`The link's design cannot be opened: ${problem.message}.`);
    }
    if (location.hash.startsWith('#share='))
        history.replaceState(null, '', location.pathname + location.search);
    return shared;
}

async function share() {
    const fragment = await shareFragment(designName, design.fileBytes(), besideFiles.fabrics, besideFiles.loom);
    $('share-link').value = `${location.origin}${location.pathname}#${fragment}`;
    // For a phone beside the computer: its camera takes the link off the screen.
    $('share-qr').hidden = !drawQrCode($('share-qr'), $('share-link').value);
    $('share-box').hidden = false;
    $('share-link').select();
}

async function start() {
    const { kept, damaged } = keptDesign();
    const news = [];
    if (damaged)
        news.push('The design kept in this browser was damaged; it is set aside.');
    let open = false;
    if (kept) {
        open = opened(kept.bytes, kept.name, kept.basis, kept.beside);
        if (!open) {
            setAsideKeptDesign();
            news.push(`The design kept in this browser (${kept.name}) cannot be read; it is set aside.`);
        }
    }
    // A link's design is the one asked for; the computer's is not asked about then.
    const shared = await sharedDesign(news);
    if (shared) {
        const openShared = () => opened(shared.design, shared.name, null, shared.beside);
        if (!open) {
            open = openShared();
            if (!open)
                news.push(`The link's design ${shared.name} cannot be read; nothing here is changed.`);
        } else if (servedKey({ bytes: shared.design, beside: shared.beside }) !==
            servedKey({ bytes: design.fileBytes(), beside: besideFiles })) {
            ask('A design came with this link: open it, or keep this one?', [
                ['Open it', openShared],
                ['Keep this one', () => {}],
            ]);
        }
    }
    const served = shared ? null : await servedDesign();
    if (served?.refusal) {
        news.push(`The computer's design cannot be read (${served.refusal}); nothing here is changed.`);
    } else if (served && !open) {
        open = opened(served.bytes, served.name, servedKey(served), served.beside);
        if (!open)
            news.push(`The computer's design ${served.name} cannot be read; nothing here is changed.`);
    } else if (served && servedKey(served) !== basis &&
        servedKey(served) !== servedKey({ bytes: design.fileBytes(), beside: besideFiles })) {
        ask("The computer's design changed: open it, or keep this one?", [
            ['Open it', () => {
                if (!opened(served.bytes, served.name, servedKey(served), served.beside))
                    refuse(`The computer's design ${served.name} cannot be read; this one stays.`);
            }],
            ['Keep this one', () => {
                // Asked once for this change of the computer's design.
                basis = servedKey(served);
                changed();
            }],
        ]);
    }
    if (!open) {
        keeping = false;
        changed();
    }
    say(news.join(' '), news.length > 0);
}

await start();
document.body.dataset.ready = 'true';

if ('serviceWorker' in navigator && window.isSecureContext)
    navigator.serviceWorker.register('service-worker.js').catch(() => {});
