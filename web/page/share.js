// A design handed over in a link: the design file and the fabric and loom files beside it, in
// the link's fragment (which a browser never sends to any server), deflated and in base64url, as
// tavorin-cli share writes it. Nothing is uploaded anywhere.

const kPrefix = 'share=';

// JSON of byte strings, every character above 127 escaped, so that it is plain ASCII.
function asciiJson(value) {
    return JSON.stringify(value).replace(/[\u007f-\uffff]/g,
        (c) => '\\u' + c.charCodeAt(0).toString(16).padStart(4, '0'));
}

async function piped(bytes, stream) {
    const out = new Blob([bytes]).stream().pipeThrough(stream);
    return new Uint8Array(await new Response(out).arrayBuffer());
}

function toBase64Url(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 8192)
        text += String.fromCharCode(...bytes.subarray(i, i + 8192));
    return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function fromBase64Url(text) {
    const plain = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    return Uint8Array.from(plain, (c) => c.charCodeAt(0));
}

// The fragment that carries `name`, the design file's bytes and those beside it (null for none).
export async function shareFragment(name, design, fabrics, loom) {
    const json = asciiJson({ v: 1, name, design, fabrics, loom });
    const bytes = Uint8Array.from(json, (c) => c.charCodeAt(0));
    return kPrefix + toBase64Url(await piped(bytes, new CompressionStream('deflate-raw')));
}

// What a link's fragment carries: { name, design, beside: { fabrics, loom } }, or null when it
// carries no design; throws with the reason when it carries one that cannot be read.
export async function sharedIn(hash) {
    const fragment = hash.startsWith('#') ? hash.slice(1) : hash;
    if (!fragment.startsWith(kPrefix))
        return null;
    let shared;
    try {
        const bytes = await piped(fromBase64Url(fragment.slice(kPrefix.length)),
            new DecompressionStream('deflate-raw'));
        let json = '';
        for (let i = 0; i < bytes.length; i += 8192)
            json += String.fromCharCode(...bytes.subarray(i, i + 8192));
        shared = JSON.parse(json);
    } catch {
        throw new Error('the link is cut short or changed: ask for it again');
    }
    const text = (value) => typeof value === 'string';
    const textOrNone = (value) => value === null || value === undefined || text(value);
    if (!shared || shared.v !== 1 || !text(shared.name) || !text(shared.design) ||
        !textOrNone(shared.fabrics) || !textOrNone(shared.loom))
        throw new Error('the link carries no design this page reads');
    let name = shared.name;
    try {
        // The name's bytes, as UTF-8 where they are.
        name = new TextDecoder('utf-8', { fatal: true }).decode(Uint8Array.from(name, (c) => c.charCodeAt(0)));
    } catch {
        // Not UTF-8: one character a byte.
    }
    return { name, design: shared.design, beside: { fabrics: shared.fabrics ?? null, loom: shared.loom ?? null } };
}
