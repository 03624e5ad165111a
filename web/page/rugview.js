// The rug in a canvas at the screen's own resolution, magnified with the wheel, a pinch or the
// buttons, and moved by dragging. The engine draws each frame; this only keeps the view.

const kMostZoom = 64;

export class RugView {
    // `draw(width, height, zoom, x, y)` promises the RGBA bytes of the rug so placed (null when a
    // newer frame replaces it), and
    // `fitted(width, height)` how large the rug is in such a picture unmagnified.
    constructor(canvas, draw, fitted) {
        this.canvas = canvas;
        this.draw = draw;
        this.fitted = fitted;
        this.zoom = 1;
        this.x = 0.5;
        this.y = 0.5;
        this.pointers = new Map();
        this.pending = false;
        this.listen();
        new ResizeObserver(() => this.redraw()).observe(canvas);
    }

    fit() {
        this.zoom = 1;
        this.x = this.y = 0.5;
        this.redraw();
    }

    zoomBy(factor) {
        this.zoom = Math.min(kMostZoom, Math.max(1, this.zoom * factor));
        this.redraw();
    }

    // Asks for a frame; several asks before it is drawn make one.
    redraw() {
        if (this.pending)
            return;
        this.pending = true;
        requestAnimationFrame(() => {
            this.pending = false;
            this.paint();
        });
    }

    async paint() {
        const ratio = window.devicePixelRatio || 1;
        const width = Math.max(1, Math.round(this.canvas.clientWidth * ratio));
        const height = Math.max(1, Math.round(this.canvas.clientHeight * ratio));
        // Drawn on the engine's thread: a frame asked for after this one replaces it.
        const bytes = await this.draw(width, height, this.zoom, this.x, this.y);
        if (!bytes)
            return;
        if (this.canvas.width !== width || this.canvas.height !== height) {
            this.canvas.width = width;
            this.canvas.height = height;
        }
        const context = this.canvas.getContext('2d');
        if (bytes.length !== width * height * 4) {
            context.fillStyle = 'white';
            context.fillRect(0, 0, width, height);
            return;
        }
        context.putImageData(new ImageData(new Uint8ClampedArray(bytes.buffer), width, height), 0, 0);
    }

    // Moves the view by a drag of (dx, dy) CSS pixels.
    pan(dx, dy) {
        const ratio = window.devicePixelRatio || 1;
        const size = this.fitted(this.canvas.width, this.canvas.height);
        if (!size.across || !size.down)
            return;
        this.x = Math.min(1, Math.max(0, this.x - (dx * ratio) / (size.across * this.zoom)));
        this.y = Math.min(1, Math.max(0, this.y - (dy * ratio) / (size.down * this.zoom)));
        this.redraw();
    }

    listen() {
        const canvas = this.canvas;
        canvas.addEventListener('wheel', (event) => {
            event.preventDefault();
            this.zoomBy(event.deltaY < 0 ? 1.25 : 0.8);
        }, { passive: false });
        canvas.addEventListener('pointerdown', (event) => {
            canvas.setPointerCapture(event.pointerId);
            this.pointers.set(event.pointerId, { x: event.clientX, y: event.clientY });
        });
        canvas.addEventListener('pointermove', (event) => {
            const last = this.pointers.get(event.pointerId);
            if (!last)
                return;
            const now = { x: event.clientX, y: event.clientY };
            if (this.pointers.size === 2) {
                // A pinch: the zoom follows the spread of the two fingers.
                const [other] = [...this.pointers].filter(([id]) => id !== event.pointerId);
                const before = Math.hypot(last.x - other[1].x, last.y - other[1].y);
                const after = Math.hypot(now.x - other[1].x, now.y - other[1].y);
                if (before > 0)
                    this.zoomBy(after / before);
            } else {
                this.pan(now.x - last.x, now.y - last.y);
            }
            this.pointers.set(event.pointerId, now);
        });
        const release = (event) => this.pointers.delete(event.pointerId);
        canvas.addEventListener('pointerup', release);
        canvas.addEventListener('pointercancel', release);
    }
}
