// The page's way to the engine on its own thread (engine-worker.js): each request carries the
// design as it stands, and of several requests of one kind only the newest is answered; the
// older ones come back as null, as the window drops a drawing the design has moved past.
export class EngineThread {
    constructor() {
        this.worker = new Worker('engine-worker.js');
        this.next = 1;
        this.waiting = new Map();
        this.newest = new Map();
        this.worker.onmessage = ({ data }) => {
            const done = this.waiting.get(data.id);
            this.waiting.delete(data.id);
            done?.(data.result);
        };
    }

    // `state`: { key, bytes, name, fabrics, loom }; `kind` names what newer requests replace.
    ask(kind, state, args) {
        const id = this.next++;
        this.newest.set(kind, id);
        return new Promise((resolve) => {
            this.waiting.set(id, (result) => resolve(this.newest.get(kind) === id ? result : null));
            this.worker.postMessage({ id, kind, state, args });
        });
    }
}
