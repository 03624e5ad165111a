// What the browser keeps between visits: the design being worked on, so that closing the tab
// loses nothing, and the pick each design has reached at the loom.

const kDesign = 'tavorin.design';
const kPicks = 'tavorin.picks.';
const kUnits = 'tavorin.units';

function stored(key) {
    try {
        return localStorage.getItem(key);
    } catch {
        return null; // storage refused (a private window): nothing is kept
    }
}

function store(key, value) {
    try {
        localStorage.setItem(key, value);
    } catch {
        // Full or refused: the page goes on; only what it would keep is lost.
    }
}

// The design last worked on: its file's bytes and name, or null.
export function keptDesign() {
    const text = stored(kDesign);
    if (!text)
        return null;
    try {
        const kept = JSON.parse(text);
        return typeof kept.bytes === 'string' ? kept : null;
    } catch {
        return null;
    }
}

export function keepDesign(name, bytes) {
    store(kDesign, JSON.stringify({ name, bytes }));
}

// A design's own key: a hash of its file's bytes, so that each design keeps its own pick.
export function designKey(bytes) {
    let hash = 0x811c9dc5;
    for (let i = 0; i < bytes.length; ++i) {
        hash ^= bytes.charCodeAt(i);
        hash = Math.imul(hash, 0x01000193) >>> 0;
    }
    return hash.toString(16).padStart(8, '0');
}

export function keptPick(key) {
    const pick = Number(stored(kPicks + key));
    return Number.isInteger(pick) && pick >= 1 ? pick : 1;
}

export function keepPick(key, pick) {
    store(kPicks + key, String(pick));
}

// The units the loom shows its measures in: 'in' or 'cm'.
export function keptUnits() {
    return stored(kUnits) === 'cm' ? 'cm' : 'in';
}

export function keepUnits(units) {
    store(kUnits, units);
}
