// The engine on a thread of its own, so that the page never waits on a trace, a picture or a
// search: it holds a copy of the design the page sends with each request (its file's bytes and
// those beside it), read again only when they change, and answers one request at a time.
/* global TavorinEngine */
importScripts('tavorin.js');

let design = null;
let held = null;
const ready = TavorinEngine().then((engine) => {
    design = new engine.Design();
});

const asBytes = (text) => (text === null ? null : Uint8Array.from(text, (c) => c.charCodeAt(0)));

self.onmessage = async ({ data }) => {
    await ready;
    const { id, kind, state, args } = data;
    if (state.key !== held) {
        design.open(state.bytes, state.name, asBytes(state.fabrics), asBytes(state.loom));
        held = state.key;
    }
    if (kind.startsWith('picture') || kind.startsWith('variation')) {
        // Copied out of the engine's memory, and handed over rather than copied again.
        const bytes = new Uint8Array(kind.startsWith('picture')
            ? design.picture(...args) : design.variationPicture(...args));
        self.postMessage({ id, result: bytes }, [bytes.buffer]);
        return;
    }
    if (kind === 'find') {
        const found = design.find(...args);
        if (!found.refusal)
            found.designs = found.results.map((_, index) => design.foundFileBytes(index));
        self.postMessage({ id, result: found });
    }
};
