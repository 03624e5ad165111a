// The web page in a real browser (Debian's Chromium, headless), served by tavorin-cli serve as a
// weaver would open it: a design opened and changed, its rug redrawn, saved as the desktop's
// bytes, woven at the loom across a reload, on a laptop and on a phone, and offline once loaded.
// Arguments: the command-line tool, the test data folder.
'use strict';
const assert = require('node:assert/strict');
const { execFileSync, spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const test = require('node:test');
const { chromium } = require('playwright-core');

const [cli, data] = process.argv.slice(2);
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tavorin-browser-'));
const served = path.join(folder, 'shwoosh.txt');
fs.copyFileSync(path.join(data, 'shwoosh.txt'), served);
const servedBytes = fs.readFileSync(served);

let server;
let address;
let browser;

// The desktop's own bytes for a design: the file rewritten by the command-line tool.
function desktopBytes(bytes, name) {
    const file = path.join(folder, 'desktop-' + name);
    fs.writeFileSync(file, bytes);
    execFileSync(cli, ['check', '--rewrite', '--design', file]);
    return fs.readFileSync(file);
}

test.before(async () => {
    server = spawn(cli, ['serve', '--design', served, '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    address = await new Promise((resolve, reject) => {
        let said = '';
        server.stdout.on('data', (chunk) => {
            said += chunk;
            const found = said.match(/http:\/\/127\.0\.0\.1:\d+\//);
            if (found)
                resolve(found[0]);
        });
        server.on('exit', (code) => reject(new Error(`serve ended with ${code}: ${said}`)));
    });
    browser = await chromium.launch({
        executablePath: process.env.TAVORIN_CHROMIUM || '/usr/bin/chromium',
        // As root in a container: no sandbox, and shared memory from /tmp rather than a small /dev/shm.
        args: ['--no-sandbox', '--disable-dev-shm-usage'],
    });
});

test.after(async () => {
    await browser?.close();
    server?.kill();
    fs.rmSync(folder, { recursive: true, force: true });
});

async function openPage(context) {
    const page = await context.newPage();
    const started = Date.now();
    await page.goto(address);
    await page.waitForSelector('body[data-ready="true"]');
    await page.waitForFunction(() => {
        const canvas = document.getElementById('rug');
        const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        return pixels.some((value, i) => i % 4 !== 3 && value !== 255);
    });
    return { page, drawnIn: Date.now() - started };
}

// A digest of the rug's pixels, to tell one drawing from another.
function rugPixels(page) {
    return page.evaluate(() => {
        const canvas = document.getElementById('rug');
        const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        let hash = 0;
        for (let i = 0; i < pixels.length; ++i)
            hash = (Math.imul(hash, 31) + pixels[i]) | 0;
        return hash;
    });
}

async function shot(page, name) {
    if (process.env.TAVORIN_WEB_SHOTS)
        await page.screenshot({ path: path.join(process.env.TAVORIN_WEB_SHOTS, name + '.png') });
}

test('serve answers the page and the design, and refuses every write', async () => {
    for (const file of ['', 'index.html', 'app.js', 'tavorin.wasm', 'design.txt']) {
        const answer = await fetch(address + file);
        assert.equal(answer.status, 200, file);
    }
    assert.deepEqual(Buffer.from(await (await fetch(address + 'design.txt')).arrayBuffer()), servedBytes);
    for (const method of ['POST', 'PUT', 'DELETE', 'PATCH']) {
        for (const file of ['', 'design.txt', 'index.html']) {
            const answer = await fetch(address + file, { method, body: method === 'DELETE' ? undefined : 'x' });
            assert.equal(answer.status, 405, `${method} ${file}`);
        }
    }
    for (const file of ['..%2f..%2fetc%2fpasswd', '.hidden', 'nothing.html', 'CMakeCache.txt'])
        assert.equal((await fetch(address + file)).status, 404, file);
    assert.deepEqual(fs.readFileSync(served), servedBytes);
});

test('on a laptop: open, change, see the rug change, and save the desktop\'s bytes', async () => {
    const context = await browser.newContext({ viewport: { width: 1366, height: 768 }, acceptDownloads: true });
    const { page, drawnIn } = await openPage(context);
    console.log(`# from opening the page to the rug drawn: ${drawnIn} ms`);
    assert.equal(await page.textContent('#design-name'), 'shwoosh.txt');
    await shot(page, 'laptop-served');

    // Saved as it came, the design is the desktop's bytes.
    const saveNow = async () => {
        const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save')]);
        return fs.readFileSync(await download.path());
    };
    assert.deepEqual(await saveNow(), desktopBytes(servedBytes, 'served.txt'));

    // A file too large to be a design is refused before it is read, and the design stays.
    await page.setInputFiles('#open', { name: 'film.txt', mimeType: 'text/plain', buffer: Buffer.alloc(2 << 20, 'x') });
    assert.match(await page.textContent('#message'), /film\.txt: is too large to be a design file/);
    assert.equal(await page.textContent('#design-name'), 'shwoosh.txt');

    const eight = path.join(data, 'eight-segments.txt');
    await page.setInputFiles('#open', eight);
    await page.waitForFunction(() => document.getElementById('design-name').textContent === 'eight-segments.txt');
    assert.equal(await page.locator('#segments tr').count(), 8);
    // A color is chosen by its number and named in words, for a screen reader.
    assert.match(await page.locator('#segments select').first().locator('option:checked').getAttribute('aria-label'), /^\d+ [a-z ]+$/);

    const before = await rugPixels(page);
    await page.fill('#value-5', '7');
    await page.press('#value-5', 'Enter');
    await page.waitForFunction((hash) => {
        const canvas = document.getElementById('rug');
        const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        let now = 0;
        for (let i = 0; i < pixels.length; ++i)
            now = (Math.imul(now, 31) + pixels[i]) | 0;
        return now !== hash;
    }, before);

    // The arrows nudge a value as the workbench's boxes do.
    const ratio = Number(await page.inputValue('#value-4'));
    await page.press('#value-4', 'ArrowUp');
    assert.ok(Number(await page.inputValue('#value-4')) > ratio);
    await page.press('#value-4', 'ArrowDown');
    assert.equal(Number(await page.inputValue('#value-4')), ratio);

    // A value refused keeps the design as it was, and says why.
    await page.fill('#value-0', 'wide');
    await page.press('#value-0', 'Enter');
    assert.notEqual((await page.textContent('#message')).trim(), '');
    assert.equal(await page.getAttribute('#value-0', 'aria-invalid'), 'true');
    await shot(page, 'laptop-changed');

    const saved = await saveNow();
    assert.match(saved.toString('latin1'), /Shwoosh \(percent\)\r\n 7 \r\n$/);
    assert.deepEqual(saved, desktopBytes(saved, 'eight.txt'));

    await page.click('#tab-variations');
    assert.equal(await page.locator('#variation-grid button').count(), 15);
    await shot(page, 'laptop-variations');
    await page.click('#tab-find');
    // The ranges start around the design, and may be set.
    assert.notEqual(await page.inputValue('#find-ratio-from'), '');
    await page.fill('#find-ratio-from', '2');
    await page.fill('#find-ratio-to', '1');
    await page.click('#find-form button[type="submit"]');
    assert.match(await page.textContent('#message'), /ratio's range takes two numbers/);
    await page.fill('#find-ratio-from', '0.9');
    await page.fill('#find-ratio-to', '1.1');
    await page.click('#find-form button[type="submit"]');
    await page.waitForFunction(() => document.getElementById('find-report').textContent.length > 0);
    // Each found design is a button with its values on it.
    assert.match(await page.textContent('#found li'), /^Take 1 ratio [\d.]+, shwoosh [\d.]+, [\d.]+ picks an inch: strength [\d.]+, holds while strips stay within [\d.]+%$/);
    await page.click('#tab-plan');
    assert.match(await page.textContent('#plan-text'), /^Cutting plan/);
    await context.close();
});

test('at the loom on a phone: steps on, keeps the pick across a reload, no sideways scroll', async () => {
    const context = await browser.newContext({ viewport: { width: 360, height: 740 }, isMobile: true, hasTouch: true });
    const { page } = await openPage(context);
    await page.click('#tab-loom');
    assert.equal(await page.textContent('#pick-number'), 'Pick 1');
    await page.keyboard.press('Space');
    await page.keyboard.press('PageDown');
    await page.click('#pick-next');
    assert.equal(await page.textContent('#pick-number'), 'Pick 4');
    await page.keyboard.press('PageUp');
    assert.equal(await page.textContent('#pick-number'), 'Pick 3');
    assert.match(await page.textContent('#pick-checkpoint'), /^Next checkpoint at 3 in \(pick 12\): /);
    await shot(page, 'phone-loom');

    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
    await page.click('#tab-loom');
    assert.equal(await page.textContent('#pick-number'), 'Pick 3');
    const fits = await page.evaluate(() => {
        const seen = (id) => {
            const box = document.getElementById(id).getBoundingClientRect();
            return box.left >= 0 && box.right <= window.innerWidth && box.top >= 0 && box.bottom <= window.innerHeight;
        };
        return {
            sideways: document.documentElement.scrollWidth > window.innerWidth,
            seen: ['pick-number', 'pick-direction', 'pick-bar', 'pick-next'].every(seen),
        };
    });
    assert.deepEqual(fits, { sideways: false, seen: true });

    await page.click('#tab-design');
    const sideways = await page.evaluate(() => document.documentElement.scrollWidth > window.innerWidth);
    assert.equal(sideways, false);
    await shot(page, 'phone-design');
    await context.close();
});

test('at the loom on a phone, a swipe left steps on and a swipe right steps back, on the page', async () => {
    const context = await browser.newContext({ viewport: { width: 360, height: 740 }, isMobile: true, hasTouch: true });
    const blank = await context.newPage();
    await blank.goto(address + 'nothing-here.txt'); // a page before, for the browser to go back to
    const page = blank;
    await page.goto(address);
    await page.waitForSelector('body[data-ready="true"]');
    await page.click('#tab-loom');
    const touch = await context.newCDPSession(page);
    const swipe = async (from, to) => {
        const y = 300;
        await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: from, y }] });
        for (let step = 1; step <= 8; ++step)
            await touch.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: from + (to - from) * step / 8, y }] });
        await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    };
    const before = await page.textContent('#pick-number');
    await swipe(300, 40);
    await page.waitForFunction((was) => document.getElementById('pick-number').textContent !== was, before);
    assert.equal(await page.textContent('#pick-number'), 'Pick ' + (Number(before.slice(5)) + 1));
    // From the edge, where a browser would take it as "back".
    await swipe(5, 300);
    await page.waitForFunction((was) => document.getElementById('pick-number').textContent === was, before);
    assert.equal(page.url(), address);
    assert.equal(await page.isVisible('#pick-number'), true);
    await context.close();
});

test('the booklet prints from the page, in the desktop booklet\'s words, a part for each dozen picks', async () => {
    const context = await browser.newContext({ viewport: { width: 1366, height: 768 } });
    const { page } = await openPage(context);
    await page.click('#tab-loom');
    await page.evaluate(() => { window.print = () => { document.body.dataset.printed = 'yes'; }; });
    await page.click('#print-booklet');
    assert.equal(await page.getAttribute('body', 'data-printed'), 'yes');
    assert.equal(await page.textContent('#booklet h1'), 'At the loom: shwoosh.txt');
    assert.match(await page.textContent('#booklet'), /144 picks, laid from the bottom left corner; 59 strips/);
    assert.equal(await page.locator('#booklet .booklet-part').count(), 12);
    assert.equal(await page.textContent('#booklet h2'), 'Picks 1 to 12');
    assert.match(await page.textContent('#booklet .booklet-checkpoint'), /^Checkpoint at 3 in \(pick 12\): /);
    // The desktop's booklet says the same.
    const pdf = path.join(folder, 'booklet.pdf');
    execFileSync(cli, ['instructions', '--design', served, '--out', pdf]);
    const words = execFileSync('pdftotext', ['-raw', pdf, '-'], { encoding: 'utf8' }).replace(/\s+/g, ' ');
    const ours = (await page.textContent('#booklet .booklet-checkpoint')).replace(/\s+/g, ' ');
    assert.ok(words.includes(ours.slice(0, 60)), ours);
    await page.emulateMedia({ media: 'print' });
    const printed = await page.pdf({ format: 'A4' });
    const pages = (printed.toString('latin1').match(/\/Type\s*\/Page[^s]/g) || []).length;
    assert.ok(pages >= 12, `${pages} pages`);
    if (process.env.TAVORIN_WEB_SHOTS)
        fs.writeFileSync(path.join(process.env.TAVORIN_WEB_SHOTS, 'booklet.pdf'), printed);
    await context.close();
});

test('Find and the zoomed rug run off the page\'s thread: found designs are taken, and the page answers meanwhile', async () => {
    const context = await browser.newContext({ viewport: { width: 1366, height: 768 } });
    const { page } = await openPage(context);
    await page.setInputFiles('#open', path.join(data, '..', '..', 'bench', 'designs', 'extreme.txt'));
    await page.waitForFunction(() => document.getElementById('design-name').textContent === 'extreme.txt');
    await page.evaluate(() => {
        window.longest = 0;
        new PerformanceObserver((list) => {
            for (const entry of list.getEntries())
                window.longest = Math.max(window.longest, entry.duration);
        }).observe({ type: 'longtask' });
    });
    await page.click('#tab-find');
    await page.click('#find-form button[type="submit"]');
    // While it searches, the page still answers.
    assert.equal(await page.evaluate(() => document.getElementById('message').textContent), 'Searching…');
    await page.waitForFunction(() => document.getElementById('find-report').textContent.length > 0, null, { timeout: 120000 });
    await page.click('#tab-design');
    for (let step = 0; step < 4; ++step)
        await page.click('#zoom-in');
    await page.waitForTimeout(500);
    // Long tasks are those over 50 ms: none is 0.
    console.log(`# the longest task over 50 ms on the page's thread during Find on the extreme design and the zoom: ${Math.round(await page.evaluate(() => window.longest))} ms`);
    await page.click('#tab-find');
    await page.click('#found li button');
    assert.match(await page.textContent('#message'), /^Took found design 1\.$/);
    assert.equal(await page.textContent('#design-name'), 'extreme.txt');
    await context.close();
});

test('the work in the browser outlives a reload, and the computer\'s changes are offered, never taken', async () => {
    const context = await browser.newContext({ viewport: { width: 360, height: 740 }, isMobile: true, hasTouch: true });
    const { page } = await openPage(context);
    const reload = async () => {
        await page.reload();
        await page.waitForSelector('body[data-ready="true"]');
    };
    const kept = () => page.evaluate(() => localStorage.getItem('tavorin.design'));
    try {
        await page.fill('#value-0', '33');
        await page.press('#value-0', 'Enter');
        await reload();
        assert.equal(await page.inputValue('#value-0'), '33');
        assert.equal(await page.isVisible('#question'), false);

        // The computer's design changes: the page asks, and keeps this one until told.
        fs.copyFileSync(path.join(data, 'eight-segments.txt'), served);
        await reload();
        assert.equal(await page.isVisible('#question'), true);
        assert.equal(await page.textContent('#question-text'), 'The computer\'s design changed: open it, or keep this one?');
        assert.equal(await page.inputValue('#value-0'), '33');
        await shot(page, 'phone-question');
        await page.click('#question-answers button:text-is("Keep this one")');
        assert.equal(await page.isVisible('#question'), false);
        await reload();
        assert.equal(await page.isVisible('#question'), false, 'asked once for one change');
        assert.equal(await page.inputValue('#value-0'), '33');

        fs.copyFileSync(path.join(data, 'example.txt'), served);
        await reload();
        await page.click('#question-answers button:text-is("Open it")');
        assert.equal(await page.isVisible('#question'), false);
        assert.equal(await page.inputValue('#value-0'), '20');

        // A computer's design that cannot be read is said, and changes nothing kept here.
        await page.fill('#value-0', '31');
        await page.press('#value-0', 'Enter');
        const before = await kept();
        fs.writeFileSync(served, Buffer.alloc(2 << 20, 'x'));
        await reload();
        assert.match(await page.textContent('#message'), /The computer's design cannot be read \(The design file is too large/);
        assert.equal(await page.inputValue('#value-0'), '31');
        assert.equal(await kept(), before);

        // A damaged entry (a name that is no text) is set aside with a word; the page opens.
        await page.evaluate(() => localStorage.setItem('tavorin.design', JSON.stringify({ name: 7, bytes: 'x' })));
        fs.copyFileSync(path.join(data, 'shwoosh.txt'), served);
        await reload();
        assert.match(await page.textContent('#message'), /was damaged; it is set aside/);
        assert.equal(await page.textContent('#design-name'), 'shwoosh.txt');
        assert.equal(await page.evaluate(() => localStorage.getItem('tavorin.design.damaged')), '{"name":7,"bytes":"x"}');
    } finally {
        fs.writeFileSync(served, servedBytes);
        await context.close();
    }
});

test('at the loom, a pick of a third of a million stretches lists a few and draws them all', async () => {
    const context = await browser.newContext({ viewport: { width: 360, height: 740 }, isMobile: true, hasTouch: true });
    const { page } = await openPage(context);
    const lines = fs.readFileSync(path.join(data, '..', '..', 'bench', 'designs', 'extreme.txt'), 'latin1').split('\r\n');
    lines[3] = ' 1 ';       // an inch of rug
    lines[9] = ' .00003 ';  // a repeat of three thousandths of an inch
    await page.setInputFiles('#open', { name: 'dense-pick.txt', mimeType: 'text/plain', buffer: Buffer.from(lines.join('\r\n'), 'latin1') });
    await page.waitForFunction(() => document.getElementById('design-name').textContent === 'dense-pick.txt');
    await page.click('#tab-loom');
    assert.equal(await page.textContent('#pick-number'), 'Pick 1');
    assert.equal(await page.locator('#pick-stretches li').count(), 25);
    assert.match(await page.textContent('#pick-stretches li:last-child'), /^and \d{6} more stretches$/);
    assert.match(await page.textContent('#pick-stretches li:first-child'), /^color 9 at 0 in, narrower than 0\.01 in$/);
    const painted = await page.evaluate(() => {
        const canvas = document.querySelector('#pick-bar canvas');
        const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, 1).data;
        return new Set(Array.from({ length: canvas.width }, (_, i) => pixels[i * 4 + 3])).has(255);
    });
    assert.equal(painted, true);
    await shot(page, 'phone-dense-pick');
    await context.close();
});

test('the served design brings its fabrics and loom: names, on hand, short by, and the loom\'s strips', async () => {
    fs.writeFileSync(served + '.fabrics', '9 #2B4C7E [1 yd] blue denim\n25 - [3 yd] old red flannel\n');
    fs.writeFileSync(served + '.loom', 'take-up 12.5\n');
    const context = await browser.newContext({ viewport: { width: 360, height: 740 }, isMobile: true, hasTouch: true });
    try {
        const { page } = await openPage(context);
        await page.click('#tab-plan');
        const plan = await page.textContent('#plan-text');
        assert.equal(plan, execFileSync(cli, ['plan', '--design', served], { encoding: 'latin1' }));
        assert.match(plan, /12\.5% for take-up/);
        assert.match(plan, /color 9 \(blue denim\): .*short by/);
        assert.match(await page.textContent('#fabrics-list'), /old red flannel.*3 yd/);
        assert.match(await page.textContent('#loom-list'), /take-up 12\.5/);
        // A woven sample sets the take-up, as calibrate does: 40 picks of 20 in used 880 in.
        await page.fill('#sample-picks', '40');
        await page.fill('#sample-used', '880');
        await page.click('#sample-form button');
        assert.equal(await page.textContent('#message'), 'Take-up 10%. Strips cut for the old take-up come out 2.3% long.');
        assert.ok((await page.locator('#loom-list li').allTextContents()).includes('take-up 10'));
        assert.match(await page.textContent('#plan-text'), /10% for take-up/);
        // The plan drawn as the desktop's PDF draws it: the banner in its fabrics' colors.
        const drawn = await page.evaluate(() => {
            const canvas = document.getElementById('plan-page');
            const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
            const colors = new Set();
            for (let i = 0; i < pixels.length; i += 4)
                colors.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
            return { height: canvas.height, blue: colors.has(0x2B4C7E) };
        });
        assert.ok(drawn.height > 200 && drawn.blue, JSON.stringify(drawn));
        await shot(page, 'phone-plan-fabrics');
    } finally {
        fs.rmSync(served + '.fabrics');
        fs.rmSync(served + '.loom');
        await context.close();
    }
});

test('a link from Share opens its design and fabrics in a fresh browser, and offline after one load', async () => {
    const shared = path.join(folder, 'eight-segments.txt');
    fs.copyFileSync(path.join(data, 'eight-segments.txt'), shared);
    fs.copyFileSync(path.join(data, 'eight-segments.txt.fabrics'), shared + '.fabrics');
    const link = execFileSync(cli, ['share', '--design', shared, '--base', address], { encoding: 'latin1' }).trim();
    assert.match(link, /#share=[A-Za-z0-9_-]+$/);
    const context = await browser.newContext({ viewport: { width: 360, height: 740 }, isMobile: true, hasTouch: true });
    const page = await context.newPage();
    const started = Date.now();
    await page.goto(link);
    await page.waitForSelector('body[data-ready="true"]');
    console.log(`# from opening a shared link to the page ready: ${Date.now() - started} ms`);
    assert.equal(await page.textContent('#design-name'), 'eight-segments.txt');
    assert.equal(new URL(page.url()).hash, '');
    await page.click('#tab-plan');
    const plan = execFileSync(cli, ['plan', '--design', shared], { encoding: 'latin1' });
    assert.equal(await page.textContent('#plan-text'), plan);
    assert.match(plan, /navy cotton/);

    // The page's own Share gives a link that opens the same design again.
    await page.click('#share');
    await page.waitForFunction(() => document.getElementById('share-link').value.includes('#share='));
    const again = await page.inputValue('#share-link');
    assert.match(again, /#share=/);
    // Its QR code, read by a reader no one here wrote, is the same link.
    const qr = path.join(folder, 'share-qr.png');
    await page.locator('#share-qr').screenshot({ path: qr });
    const read = (file) => execFileSync('zbarimg', ['--raw', '-q', file],
        { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).trim();
    assert.equal(read(qr), again);
    await shot(page, 'phone-share');
    // And every size of code, from version 1 to the largest a link needs, reads back whole.
    const texts = [1, 17, 60, 150, 300, 700, 1200, 2000].map((length) =>
        Array.from({ length }, (_, i) => 'abcXYZ0189-_#:/.'[(i * 7) % 16]).join(''));
    const codes = await page.evaluate(async (all) => {
        const { qrModules } = await import('./qrcode.js');
        return all.map((text) => qrModules(text));
    }, texts);
    codes.forEach((modules, index) => {
        const quiet = 4;
        const scale = 3; // pixels a module, as a camera sees a screen
        const side = (modules.length + 2 * quiet) * scale;
        const at = (pixel) => Math.floor(pixel / scale) - quiet;
        const rows = Array.from({ length: side }, (_, y) => Array.from({ length: side }, (_, x) =>
            (modules[at(y)]?.[at(x)] ? '1' : '0')).join(' '));
        const file = path.join(folder, `qr-${index}.pbm`);
        fs.writeFileSync(file, `P1\n${side} ${side}\n${rows.join('\n')}\n`);
        assert.equal(read(file), texts[index], `${texts[index].length} characters`);
    });
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
    await context.setOffline(true);
    const fresh = await context.newPage();
    await fresh.goto(again);
    await fresh.waitForSelector('body[data-ready="true"]');
    assert.equal(await fresh.textContent('#design-name'), 'eight-segments.txt');
    await shot(fresh, 'phone-shared');
    await context.close();
});

test('once loaded, the page opens with no network', async () => {
    const context = await browser.newContext({ viewport: { width: 1366, height: 768 } });
    const { page } = await openPage(context);
    await page.evaluate(() => navigator.serviceWorker.ready);
    // The worker keeps what it fetches: one reload with it in charge, then none with the network.
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
    await context.setOffline(true);
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
    assert.equal(await page.textContent('#design-name'), 'shwoosh.txt');
    await context.close();
});
