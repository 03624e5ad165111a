#!/usr/bin/python3
"""Writes the benchmarks' figures into bench/README.md, between the lines "<!-- figures -->"
and "<!-- end of figures -->", from what figures.sh measured in FOLDER: tavorin-bench's JSON
(bench.json), render-processes.sh's lines (render.txt), first-window.sh's line (window.txt), the
web edition's figures (web.txt: the trace under node by design, the page in a browser) and the
cores it ran on of those it could have used (cores.txt).
The targets are judged from the same figures.

    figures.py FOLDER README
"""
import json
import re
import sys

DESIGNS = ["example", "dense", "extreme"]
ROWS = [
    ("ReferenceTrace", "ReferenceTrace/{}"),
    ("Trace", "Trace/{}"),
    ("PickTrace/shown", "PickTrace/shown/{}"),
    ("PickTrace/hidden", "PickTrace/hidden/{}"),
    ("DesignView", "DesignView/{}"),
    ("RugImage", "RugImage/{}"),
    ("RugImage/averaged", "RugImage/averaged/{}"),
    ("RugImage/averaged, 2 cores", "RugImage/averaged/cores:2/{}"),
    ("LiveView", "LiveView/{}"),
    ("VariationGrid", "VariationGrid/{}"),
    ("Boxes", "Boxes/{}"),
    ("BoxesReference", "BoxesReference/{}"),
    ("File png", "File/{}/png"),
    ("File svg", "File/{}/svg"),
    ("File pdf", "File/{}/pdf"),
    ("LookCandidate", "LookCandidate/{}"),
    ("FindSearch, 1 core", "FindSearch/{}/cores:1"),
    ("FindSearch, 2 cores", "FindSearch/{}/cores:2"),
    ("LiveViewZoomed/flat", "LiveViewZoomed/flat/{}"),
    ("LiveViewZoomed/woven", "LiveViewZoomed/woven/{}"),
    ("LiveViewZoomed/woven-pictured", "LiveViewZoomed/woven-pictured/{}"),
]


def aggregates(path):
    """The fastest of the repetitions for times, their median for the counters (widest gaps,
    candidates a second), by benchmark name."""
    with open(path) as file:
        report = json.load(file)
    found = {}
    for run in report["benchmarks"]:
        # Named as registered, without what the library adds ("/iterations:3", "/real_time").
        name = re.sub(r"(/iterations:\d+|/real_time)+$", "", run["run_name"])
        counted = name.startswith("EventLoopGap/") or name.startswith("FindSearch/")
        if run.get("aggregate_name") == ("median" if counted else "fastest"):
            found[name] = run
    return report["context"], found


def milliseconds(run):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1, "s": 1e3}[run["time_unit"]]
    return run["real_time"] * scale


def shown(ms):
    if ms >= 100:
        return "%.0f ms" % ms
    if ms >= 1:
        return "%.3g ms" % ms
    return "%.2g ms" % ms


def cell(runs, name):
    run = runs.get(name)
    if run is None:
        return "-"
    if "candidates/s" in run:
        return "{:,.0f} /s".format(run["candidates/s"])
    text = shown(milliseconds(run))
    if "bytes" in run:
        text += ", {:.3g} KB".format(run["bytes"] / 1000)
    return text


def web_section(runs, web):
    lines = []
    say = lines.append
    say("The web edition: the trace in WebAssembly under node (`tracetime.js`, the work of "
        "`Trace`), and the page in Chromium:")
    say("")
    say("| design | WebAssembly trace | native `Trace` | times |")
    say("| --- | --- | --- | --- |")
    ratios = {}
    for design, ms in re.findall(r"^(\w+) ([\d.]+) ms for", web, re.M):
        native = runs.get("Trace/" + design)
        if native:
            ratios[design] = float(ms) / milliseconds(native)
            say("| %s | %s | %s | %.2f |" % (design, shown(float(ms)), shown(milliseconds(native)),
                                            ratios[design]))
    say("")
    page = re.search(r"rug drawn: (\d+) ms", web)
    if page:
        say("- from opening the page to the rug drawn, in Chromium: %s ms" % page.group(1))
    say("")
    say("Targets of the web edition:")
    say("")
    if "extreme" in ratios:
        say("- the WebAssembly trace of the extreme design at most 2 times the native trace: "
            "%.2f, %s" % (ratios["extreme"], "met" if ratios["extreme"] <= 2 else "missed"))
    if page:
        say("- from opening the page to the rug drawn under 1 s: %s ms, %s"
            % (page.group(1), "met" if int(page.group(1)) < 1000 else "missed"))
    return lines


def section(context, runs, render, window, cores):
    lines = []
    say = lines.append
    used, usable = cores.split()
    say("Measured by `bench/figures.sh` on %s, on %s of the machine's %s cores at %.0f MHz; the "
        "fastest of five repetitions (the widest gaps and the candidates a second: their median). "
        "Times move by 10 to 30 percent from run to run on a shared machine."
        % (context.get("date", "?")[:10], used, usable, context.get("mhz_per_cpu", 0)))
    say("")
    say("| benchmark | " + " | ".join(DESIGNS) + " |")
    say("| --- |" + " --- |" * len(DESIGNS))
    for label, pattern in ROWS:
        say("| %s | %s |" % (label, " | ".join(cell(runs, pattern.format(d)) for d in DESIGNS)))
    say("")
    for name in ["EventLoopGap/huge", "EventLoopGap/at-the-loom/huge", "EventLoopGap/finder/huge",
                 "EventLoopGap/cutting-plan/huge"]:
        run = runs.get(name)
        if run is not None:
            say("- `%s`: widest gap %.1f ms" % (name, run["widest_gap_ms"]))
    for name in ["FirstWindow/tavorin", "FirstWindow/minimal"]:
        run = runs.get(name)
        if run is not None:
            say("- `%s`: %s in a running process" % (name, shown(milliseconds(run))))
    say("")
    say("Whole processes, `render-processes.sh`:")
    say("")
    say("```")
    lines.extend(render.rstrip("\n").split("\n"))
    say("```")
    say("")
    say("`first-window.sh`: " + window.strip())
    say("")

    say("Targets:")
    say("")
    for view, kind, ratio in re.findall(r"render (\w+)\s+(\w+)\s+.*?, ([-\d.]+) times the trace",
                                        render):
        most = 0.6 if kind in ("png", "bmp") else 1.0
        say("- render %s %s over the example, at most %.1f times the reference trace: %s, %s"
            % (view, kind, most, ratio, "met" if float(ratio) <= most else "missed"))
    first = re.search(r"ratio ([\d.]+)", window)
    if first:
        say("- the first window at most 1.3 times a minimal Qt program's: %s, %s"
            % (first.group(1), "met" if float(first.group(1)) <= 1.3 else "missed"))
    candidate = runs.get("LookCandidate/dense")
    trace = runs.get("PickTrace/hidden/dense")
    if candidate and trace:
        times = milliseconds(candidate) / milliseconds(trace)
        say("- one finder candidate of the dense design at most 3 times its trace "
            "(PickTrace/hidden): %.1f, %s" % (times, "met" if times <= 3 else "missed"))
    return lines


def main(folder, readme):
    context, runs = aggregates(folder + "/bench.json")
    with open(folder + "/render.txt") as file:
        render = file.read()
    with open(folder + "/window.txt") as file:
        window = file.read()
    with open(folder + "/web.txt") as file:
        web = file.read()
    with open(folder + "/cores.txt") as file:
        cores = file.read()
    with open(readme) as file:
        text = file.read()
    begin, end = "<!-- figures -->\n", "<!-- end of figures -->\n"
    if begin not in text or end not in text:
        print("figures.py: %s has no %s and %s lines" % (readme, begin.strip(), end.strip()),
              file=sys.stderr)
        return 1
    head, rest = text.split(begin, 1)
    _, tail = rest.split(end, 1)
    with open(readme, "w") as file:
        figures = section(context, runs, render, window, cores) + [""] + web_section(runs, web)
        file.write(head + begin + "\n".join(figures) + "\n" + end
                   + tail)
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
