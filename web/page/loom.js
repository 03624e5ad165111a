// At the loom: the pick under way in large type across the width, stepped on and back by tap,
// swipe, Space, Page Down and Page Up (what foot pedals send) or the arrow keys. Each design
// keeps the pick it reached in the browser, and finds it again after a reload.

import { keepPick, keptPick, keepUnits, keptUnits } from './keep.js';

const kNextKeys = new Set([' ', 'PageDown', 'ArrowRight', 'ArrowDown', 'Enter']);
const kBackKeys = new Set(['PageUp', 'ArrowLeft', 'ArrowUp', 'Backspace']);
const kSwipe = 60; // CSS pixels across that make a swipe
// The stretches listed for a pick, as the desktop lists them; a dense pick's others are counted.
const kMostListed = 24;

function hex(color) {
    return '#' + color.toString(16).padStart(6, '0');
}

function inches(value, units) {
    const shown = units === 'cm' ? value * 2.54 : value;
    return `${Math.round(shown * 100) / 100} ${units}`;
}

export class Loom {
    // `design()` gives the engine's design, `key()` the design's own key for its kept pick.
    constructor(panel, design, key) {
        this.panel = panel;
        this.design = design;
        this.key = key;
        this.count = 0;
        this.pick = 1;
        this.element = (id) => panel.querySelector('#' + id);
        this.units = keptUnits();
        const centimeters = this.element('loom-cm');
        centimeters.checked = this.units === 'cm';
        centimeters.addEventListener('change', () => {
            this.units = centimeters.checked ? 'cm' : 'in';
            keepUnits(this.units);
            this.render();
        });
        this.element('pick-next').addEventListener('click', () => this.step(1));
        this.element('pick-back').addEventListener('click', () => this.step(-1));
        document.addEventListener('keydown', (event) => {
            if (panel.hidden || event.altKey || event.ctrlKey || event.metaKey)
                return;
            // Back and Next step by themselves when Space or Enter presses them.
            if (panel.contains(event.target) && event.target.closest('button') &&
                (event.key === ' ' || event.key === 'Enter'))
                return;
            // Typing goes to where it is typed.
            if (event.target.closest('input, select, textarea'))
                return;
            if (kNextKeys.has(event.key)) {
                event.preventDefault();
                this.step(1);
            } else if (kBackKeys.has(event.key)) {
                event.preventDefault();
                this.step(-1);
            }
        });
        let start = null;
        panel.addEventListener('pointerdown', (event) => {
            start = { x: event.clientX, y: event.clientY };
        });
        panel.addEventListener('pointercancel', () => {
            start = null;
        });
        panel.addEventListener('pointerup', (event) => {
            if (!start)
                return;
            const dx = event.clientX - start.x;
            const dy = event.clientY - start.y;
            start = null;
            if (Math.abs(dx) > kSwipe && Math.abs(dx) > 2 * Math.abs(dy))
                this.step(dx < 0 ? 1 : -1);
        });
    }

    // The booklet laid out for paper, in the desktop booklet's words, and the browser's print of
    // it: a part for each dozen picks, its picks drawn as a picture and told as a table.
    printBooklet() {
        const page = document.getElementById('booklet');
        const booklet = this.design().booklet(this.units === 'cm');
        if (booklet.refusal)
            return booklet.refusal;
        const element = (tag, text, className) => {
            const made = document.createElement(tag);
            if (text !== undefined)
                made.textContent = text;
            if (className)
                made.className = className;
            return made;
        };
        const parts = [element('h1', booklet.opening[0])];
        for (const paragraph of booklet.opening.slice(1))
            parts.push(element('p', paragraph));
        for (const part of booklet.parts) {
            const section = element('section', undefined, 'booklet-part');
            section.append(element('h2', part.heading), element('p', part.stripsReady));
            // The picks as woven, the first at the bottom, as a true picture of their colors.
            const canvas = element('canvas', undefined, 'booklet-picks');
            const cells = 600;
            canvas.width = cells;
            canvas.height = part.rows.length * 10;
            const context = canvas.getContext('2d');
            part.rows.forEach((row, index) => {
                const colors = this.design().pickBar(row.pick, cells);
                const line = new ImageData(new Uint8ClampedArray(colors), cells, 1);
                for (let y = 0; y < 10; ++y)
                    context.putImageData(line, 0, (part.rows.length - 1 - index) * 10 + y);
            });
            const table = element('table');
            const head = element('tr');
            for (const title of ['Pick', 'Way', 'Colors from the left selvedge', 'Joins'])
                head.append(element('th', title));
            table.append(head);
            for (const row of part.rows) {
                const tr = element('tr');
                for (const cell of [String(row.pick), row.way, row.colors, row.joins])
                    tr.append(element('td', cell));
                table.append(tr);
                if (row.checkpoint) {
                    const checkpoint = element('tr', undefined, 'booklet-checkpoint');
                    const cell = element('td', row.checkpoint);
                    cell.colSpan = 4;
                    checkpoint.append(cell);
                    table.append(checkpoint);
                }
            }
            section.append(canvas, table);
            parts.push(section);
        }
        page.replaceChildren(...parts);
        window.print();
        return null;
    }

    // Shows the pick this design reached; called when the panel is shown or the design changes.
    show() {
        this.count = this.design().pickCount();
        this.pick = Math.min(keptPick(this.key()), Math.max(1, this.count));
        this.render();
    }

    step(by) {
        if (this.count === 0)
            return;
        this.pick = Math.min(this.count, Math.max(1, this.pick + by));
        keepPick(this.key(), this.pick);
        this.render();
    }

    render() {
        const number = this.element('pick-number');
        const bar = this.element('pick-bar');
        const list = this.element('pick-stretches');
        const joins = this.element('pick-joins');
        bar.replaceChildren();
        list.replaceChildren();
        joins.textContent = '';
        this.element('pick-checkpoint').textContent = '';
        if (this.count === 0) {
            number.textContent = 'No picks: the rug cannot be drawn.';
            this.element('pick-of').textContent = '';
            this.element('pick-direction').textContent = '';
            return;
        }
        // The checkpoints as the booklet has them: the next one, or at one what to check. Asked
        // first: the picks laid for them serve the pick and its bar below too.
        this.element('pick-checkpoint').textContent =
            this.design().checkpointAhead(this.pick, this.units === 'cm');
        const pick = this.design().pickAt(this.pick, kMostListed);
        number.textContent = `Pick ${this.pick}`;
        this.element('pick-of').textContent = `of ${this.count}`;
        this.element('pick-direction').textContent = pick.rightward
            ? 'Left to right →'
            : '← Right to left';
        // The bar is drawn a cell a device pixel, however many stretches the pick has.
        const canvas = document.createElement('canvas');
        bar.append(canvas);
        const cells = Math.max(1, Math.round(bar.clientWidth * (window.devicePixelRatio || 1)));
        canvas.width = cells;
        canvas.height = 1;
        const colors = this.design().pickBar(this.pick, cells);
        canvas.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(colors), cells, 1), 0, 0);
        for (const stretch of pick.stretches) {
            const item = document.createElement('li');
            const swatch = document.createElement('span');
            swatch.className = 'swatch';
            swatch.style.background = hex(stretch.color);
            const from = inches(stretch.from, this.units);
            const to = inches(stretch.to, this.units);
            // A stretch within one hundredth is said as where it is, not "0 in to 0 in".
            item.append(swatch, `color ${stretch.colorNumber} ` + (from === to
                ? `at ${from}, narrower than 0.01 ${this.units}`
                : `from ${from} to ${to}`));
            list.append(item);
        }
        if (pick.stretchCount > pick.stretches.length) {
            const rest = document.createElement('li');
            rest.textContent = `and ${pick.stretchCount - pick.stretches.length} more stretches`;
            list.append(rest);
        }
        // Where the strip is sewn within the pick: a new strip's join, or a seam between bands.
        joins.textContent = pick.joins.map((join) => (join.stripEnd
            ? `strip ${join.strip} sewn on at ${inches(join.at, this.units)}`
            : `seam at ${inches(join.at, this.units)}`)).join('; ');
        if (pick.joinCount > pick.joins.length)
            joins.textContent += `; and ${pick.joinCount - pick.joins.length} more joins`;

    }
}
