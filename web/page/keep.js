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

const kSetAside = 'tavorin.design.damaged';

// The design last worked on: its file's bytes, its name, the computer's design it was taken from
// (null when it came from elsewhere) and the fabric and loom files beside it; null when none is
// kept. An entry that is not such a
// design (damaged, or written by something else) is set aside, never used: `damaged` says so.
export function keptDesign() {
    const text = stored(kDesign);
    if (!text)
        return { kept: null, damaged: false };
    try {
        const kept = JSON.parse(text);
        const textOrNone = (value) => value === undefined || value === null || typeof value === 'string';
        const beside = kept?.beside ?? {};
        if (kept && typeof kept.bytes === 'string' && typeof kept.name === 'string' &&
            kept.name !== '' && textOrNone(kept.basis) && typeof beside === 'object' &&
            textOrNone(beside.fabrics) && textOrNone(beside.loom))
            return {
                kept: {
                    name: kept.name, bytes: kept.bytes, basis: kept.basis ?? null,
                    beside: { fabrics: beside.fabrics ?? null, loom: beside.loom ?? null },
                },
                damaged: false,
            };
    } catch {
        // Not even JSON: set aside below.
    }
    setAsideKeptDesign();
    return { kept: null, damaged: true };
}

// Moves the kept design out of the way, where a weaver (or a fix) can still find it.
export function setAsideKeptDesign() {
    const text = stored(kDesign);
    if (text !== null)
        store(kSetAside, text);
    try {
        localStorage.removeItem(kDesign);
    } catch {
        // Refused storage keeps nothing to set aside.
    }
}

export function keepDesign(name, bytes, basis, beside) {
    store(kDesign, JSON.stringify({ name, bytes, basis, beside }));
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
