// A QR code of a text, so that a phone's camera takes a shared link off the screen: the text's
// UTF-8 bytes in byte mode, medium error correction (a smudged screen still reads), the smallest
// version that holds them, and the mask that leaves the fewest look-alike patterns.

// Per version (1 to 40) at medium correction: correction codewords a block, and blocks.
const kCorrectionPerBlock = [0, 10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22, 24, 24, 28, 28,
    26, 26, 26, 26, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28];
const kBlocks = [0, 1, 1, 1, 2, 2, 4, 4, 4, 5, 5, 5, 8, 9, 9, 10, 10, 11, 13, 14, 16, 17, 17, 18, 20,
    21, 23, 25, 26, 28, 29, 31, 33, 35, 37, 38, 40, 43, 45, 47, 49];
const kMediumFormat = 0; // the two bits that name medium correction in the format

// The modules a version leaves for data and correction, in bits: all of them less the finders,
// timing, alignment, format and version.
function dataModules(version) {
    let modules = (16 * version + 128) * version + 64;
    if (version >= 2) {
        const alignments = Math.floor(version / 7) + 2;
        modules -= (25 * alignments - 10) * alignments - 55;
        if (version >= 7)
            modules -= 36;
    }
    return modules;
}

function dataCodewords(version) {
    return Math.floor(dataModules(version) / 8) - kCorrectionPerBlock[version] * kBlocks[version];
}

// Multiplication in the field of 256 that the correction codes are reckoned in.
function times(x, y) {
    let product = 0;
    for (let bit = 7; bit >= 0; --bit) {
        product = (product << 1) ^ ((product >>> 7) * 0x11d);
        product ^= ((y >>> bit) & 1) * x;
    }
    return product;
}

// The correction codewords of `data`: the remainder of its polynomial by the generator of
// `degree` roots.
function correction(data, degree) {
    const generator = new Array(degree).fill(0);
    generator[degree - 1] = 1;
    let root = 1;
    for (let i = 0; i < degree; ++i) {
        for (let j = 0; j < degree; ++j) {
            generator[j] = times(generator[j], root);
            if (j + 1 < degree)
                generator[j] ^= generator[j + 1];
        }
        root = times(root, 2);
    }
    const remainder = new Array(degree).fill(0);
    for (const byte of data) {
        const factor = byte ^ remainder.shift();
        remainder.push(0);
        generator.forEach((coefficient, i) => { remainder[i] ^= times(coefficient, factor); });
    }
    return remainder;
}

// The codewords in the order they are placed: the data split into blocks, each with its
// correction, taken a codeword of each block in turn.
function interleaved(data, version) {
    const blocks = kBlocks[version];
    const perBlock = kCorrectionPerBlock[version];
    const raw = Math.floor(dataModules(version) / 8);
    const short = blocks - (raw % blocks);
    const shortLength = Math.floor(raw / blocks);
    const made = [];
    for (let i = 0, at = 0; i < blocks; ++i) {
        const length = shortLength - perBlock + (i < short ? 0 : 1);
        const part = data.slice(at, at + length);
        at += length;
        const check = correction(part, perBlock);
        if (i < short)
            part.push(null); // a short block has no codeword at this place
        made.push(part.concat(check));
    }
    const order = [];
    for (let i = 0; i < made[0].length; ++i)
        for (const block of made)
            if (block[i] !== null)
                order.push(block[i]);
    return order;
}

// The bits of the message: byte mode, its count, its bytes, then the end and the padding.
function message(bytes, version) {
    const bits = [];
    const put = (value, count) => {
        for (let bit = count - 1; bit >= 0; --bit)
            bits.push((value >>> bit) & 1);
    };
    put(0b0100, 4);
    put(bytes.length, version < 10 ? 8 : 16);
    for (const byte of bytes)
        put(byte, 8);
    const capacity = dataCodewords(version) * 8;
    put(0, Math.min(4, capacity - bits.length));
    put(0, (8 - (bits.length % 8)) % 8);
    const codewords = [];
    for (let i = 0; i < bits.length; i += 8)
        codewords.push(bits.slice(i, i + 8).reduce((value, bit) => (value << 1) | bit, 0));
    for (let pad = 0xec; codewords.length < dataCodewords(version); pad ^= 0xec ^ 0x11)
        codewords.push(pad);
    return codewords;
}

function alignmentCentres(version) {
    if (version === 1)
        return [];
    const count = Math.floor(version / 7) + 2;
    const size = version * 4 + 17;
    const step = version === 32 ? 26 : Math.ceil((version * 4 + 4) / (count * 2 - 2)) * 2;
    const centres = [6];
    for (let at = size - 7; centres.length < count; at -= step)
        centres.splice(1, 0, at);
    return centres;
}

const kMasks = [
    (x, y) => (x + y) % 2 === 0,
    (x, y) => y % 2 === 0,
    (x) => x % 3 === 0,
    (x, y) => (x + y) % 3 === 0,
    (x, y) => (Math.floor(x / 3) + Math.floor(y / 2)) % 2 === 0,
    (x, y) => ((x * y) % 2) + ((x * y) % 3) === 0,
    (x, y) => (((x * y) % 2) + ((x * y) % 3)) % 2 === 0,
    (x, y) => (((x + y) % 2) + ((x * y) % 3)) % 2 === 0,
];

// A grid of modules, `size` a side, and which of them the code's fixed patterns take.
class Grid {
    constructor(size) {
        this.size = size;
        this.dark = Array.from({ length: size }, () => new Array(size).fill(false));
        this.fixed = Array.from({ length: size }, () => new Array(size).fill(false));
    }

    set(x, y, dark) {
        this.dark[y][x] = dark;
        this.fixed[y][x] = true;
    }
}

function drawPatterns(grid, version) {
    const size = grid.size;
    for (let i = 0; i < size; ++i) {
        grid.set(6, i, i % 2 === 0);
        grid.set(i, 6, i % 2 === 0);
    }
    for (const [cx, cy] of [[3, 3], [size - 4, 3], [3, size - 4]])
        for (let dy = -4; dy <= 4; ++dy)
            for (let dx = -4; dx <= 4; ++dx) {
                const x = cx + dx;
                const y = cy + dy;
                const ring = Math.max(Math.abs(dx), Math.abs(dy));
                if (x >= 0 && x < size && y >= 0 && y < size)
                    grid.set(x, y, ring !== 2 && ring !== 4);
            }
    const centres = alignmentCentres(version);
    const last = centres.length - 1;
    centres.forEach((cx, i) => centres.forEach((cy, j) => {
        // None where a finder stands.
        if ((i === 0 && j === 0) || (i === 0 && j === last) || (i === last && j === 0))
            return;
        for (let dy = -2; dy <= 2; ++dy)
            for (let dx = -2; dx <= 2; ++dx)
                grid.set(cx + dx, cy + dy, Math.max(Math.abs(dx), Math.abs(dy)) !== 1);
    }));
    if (version >= 7) {
        let remainder = version;
        for (let i = 0; i < 12; ++i)
            remainder = (remainder << 1) ^ ((remainder >>> 11) * 0x1f25);
        const bits = (version << 12) | remainder;
        for (let i = 0; i < 18; ++i) {
            const dark = ((bits >>> i) & 1) === 1;
            const a = size - 11 + (i % 3);
            const b = Math.floor(i / 3);
            grid.set(a, b, dark);
            grid.set(b, a, dark);
        }
    }
    drawFormat(grid, 0); // reserved now, written for real once the mask is chosen
}

function drawFormat(grid, mask) {
    const data = (kMediumFormat << 3) | mask;
    let remainder = data;
    for (let i = 0; i < 10; ++i)
        remainder = (remainder << 1) ^ ((remainder >>> 9) * 0x537);
    const bits = ((data << 10) | remainder) ^ 0x5412;
    const bit = (i) => ((bits >>> i) & 1) === 1;
    const size = grid.size;
    for (let i = 0; i <= 5; ++i)
        grid.set(8, i, bit(i));
    grid.set(8, 7, bit(6));
    grid.set(8, 8, bit(7));
    grid.set(7, 8, bit(8));
    for (let i = 9; i < 15; ++i)
        grid.set(14 - i, 8, bit(i));
    for (let i = 0; i < 8; ++i)
        grid.set(size - 1 - i, 8, bit(i));
    for (let i = 8; i < 15; ++i)
        grid.set(8, size - 15 + i, bit(i));
    grid.set(8, size - 8, true);
}

// The codewords' bits laid in two-module columns from the bottom right, up and down in turn.
function placeCodewords(grid, codewords) {
    const size = grid.size;
    let at = 0;
    for (let right = size - 1; right >= 1; right -= 2) {
        if (right === 6)
            right = 5;
        for (let step = 0; step < size; ++step)
            for (let j = 0; j < 2; ++j) {
                const x = right - j;
                const upward = ((right + 1) & 2) === 0;
                const y = upward ? size - 1 - step : step;
                if (!grid.fixed[y][x] && at < codewords.length * 8) {
                    grid.dark[y][x] = ((codewords[at >>> 3] >>> (7 - (at & 7))) & 1) === 1;
                    ++at;
                }
            }
    }
}

function masked(grid, mask) {
    const copy = new Grid(grid.size);
    for (let y = 0; y < grid.size; ++y)
        for (let x = 0; x < grid.size; ++x) {
            copy.fixed[y][x] = grid.fixed[y][x];
            copy.dark[y][x] = grid.dark[y][x] !== (!grid.fixed[y][x] && kMasks[mask](x, y));
        }
    drawFormat(copy, mask);
    return copy;
}

// How much a masked code looks like what confuses a reader: long runs, blocks of one color and
// an uneven share of dark (the standard's first, second and fourth rules).
function penalty(grid) {
    const size = grid.size;
    let score = 0;
    for (const across of [true, false])
        for (let a = 0; a < size; ++a) {
            let run = 1;
            for (let b = 1; b <= size; ++b) {
                const now = b < size && (across ? grid.dark[a][b] : grid.dark[b][a]);
                const before = across ? grid.dark[a][b - 1] : grid.dark[b - 1][a];
                if (b < size && now === before) {
                    ++run;
                    continue;
                }
                if (run >= 5)
                    score += run - 2;
                run = 1;
            }
        }
    let dark = 0;
    for (let y = 0; y < size; ++y)
        for (let x = 0; x < size; ++x) {
            dark += grid.dark[y][x] ? 1 : 0;
            if (x + 1 < size && y + 1 < size && grid.dark[y][x] === grid.dark[y][x + 1] &&
                grid.dark[y][x] === grid.dark[y + 1][x] && grid.dark[y][x] === grid.dark[y + 1][x + 1])
                score += 3;
        }
    return score + Math.floor(Math.abs(dark * 20 - size * size * 10) / (size * size)) * 10;
}

// The code's modules, rows of booleans (true for dark); null when the text is too long for one.
export function qrModules(text) {
    const bytes = [...new TextEncoder().encode(text)];
    let version = 1;
    while (version <= 40 && 4 + (version < 10 ? 8 : 16) + bytes.length * 8 > dataCodewords(version) * 8)
        ++version;
    if (version > 40)
        return null;
    const grid = new Grid(version * 4 + 17);
    drawPatterns(grid, version);
    placeCodewords(grid, interleaved(message(bytes, version), version));
    let best = null;
    for (let mask = 0; mask < 8; ++mask) {
        const candidate = masked(grid, mask);
        const score = penalty(candidate);
        if (!best || score < best.score)
            best = { score, grid: candidate };
    }
    return best.grid.dark;
}

// The code drawn in `canvas`, `scale` pixels a module, with the quiet zone around it.
export function drawQrCode(canvas, text, scale = 4) {
    const modules = qrModules(text);
    if (!modules)
        return false;
    const quiet = 4;
    const side = (modules.length + 2 * quiet) * scale;
    canvas.width = side;
    canvas.height = side;
    const context = canvas.getContext('2d');
    context.fillStyle = 'white';
    context.fillRect(0, 0, side, side);
    context.fillStyle = 'black';
    modules.forEach((row, y) => row.forEach((dark, x) => {
        if (dark)
            context.fillRect((x + quiet) * scale, (y + quiet) * scale, scale, scale);
    }));
    return true;
}
