#!/usr/bin/env python3
"""Draws docs/architecture.svg: the layers and what may call what, the
threads, and the path of a typed line and of the interpreter's output.

    docs/architecture.py > docs/architecture.svg
"""

W, H = 1210, 800
out = []


def esc(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def box(x, y, w, h, title, lines=(), fill="#f4f4f4", stroke="#555", size=13):
    out.append(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="6" '
               f'fill="{fill}" stroke="{stroke}"/>')
    out.append(f'<text x="{x + 8}" y="{y + 17}" font-size="{size}" '
               f'font-weight="bold">{esc(title)}</text>')
    for i, line in enumerate(lines):
        out.append(f'<text x="{x + 8}" y="{y + 33 + 14 * i}" font-size="11">{esc(line)}</text>')


def text(x, y, s, size=11, anchor="start", weight="normal", color="#000"):
    out.append(f'<text x="{x}" y="{y}" font-size="{size}" text-anchor="{anchor}" '
               f'font-weight="{weight}" fill="{color}">{esc(s)}</text>')


def arrow(points, color="#555", dash=False, width=1.5):
    d = " ".join(f"{x},{y}" for x, y in points)
    marker = {"#555": "grey", "#1f5fbf": "blue", "#2e8b3a": "green"}[color]
    extra = ' stroke-dasharray="5,3"' if dash else ""
    out.append(f'<polyline points="{d}" fill="none" stroke="{color}" stroke-width="{width}"'
               f'{extra} marker-end="url(#{marker})"/>')


def step(x, y, n, color):
    out.append(f'<circle cx="{x}" cy="{y}" r="9" fill="{color}"/>')
    text(x, y + 4, str(n), size=11, anchor="middle", weight="bold", color="#fff")


out.append(f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" '
           f'viewBox="0 0 {W} {H}" font-family="DejaVu Sans, sans-serif">')
out.append("<defs>")
for name, color in (("grey", "#555"), ("blue", "#1f5fbf"), ("green", "#2e8b3a")):
    out.append(f'<marker id="{name}" viewBox="0 0 10 10" refX="9" refY="5" markerWidth="7" '
               f'markerHeight="7" orient="auto-start-reverse">'
               f'<path d="M0,0 L10,5 L0,10 z" fill="{color}"/></marker>')
out.append("</defs>")
out.append(f'<rect width="{W}" height="{H}" fill="#fff"/>')

# Left: the layers. An arrow is "may call"; nothing calls upwards.
text(20, 28, "Layers: an arrow means \u201cmay call\u201d", size=15, weight="bold")
box(20, 45, 125, 62, "src/shell", ["start-up, frame", "procedure, children"], fill="#e8eefc")
box(155, 45, 125, 62, "src/bridge", ["pipes, launch, pump,", "writer, watcher, link"],
    fill="#e8eefc")
box(290, 45, 135, 62, "src/console", ["history, paste,", "completion, pane, zoom"],
    fill="#e8eefc")
box(20, 132, 430, 48, "platform/include: the API",
    ["pmwin.h, doscalls.h, crt.h, sysutil.h: all the program sees"], fill="#fff6dc")
box(20, 215, 230, 62, "platform/pm: window system",
    ["windows, queues, messages, focus,", "painting, controls, dialogs, menus"])
box(265, 215, 185, 62, "platform/dos",
    ["pipes, programs, threads,", "semaphores, files, links"])
box(20, 312, 115, 62, "platform/gfx", ["surfaces, Cairo,", "Pango, fonts"])
box(150, 312, 300, 62, "platform/host (in the program)",
    ["driver.h: the driver interface;", "headless; module_driver.cpp loads ..."])
box(20, 420, 430, 156, "drivers/quorvex-sdl.so: the desktop driver module", [],
    fill="#eef7ee")
box(32, 448, 406, 34, "driver_module.h: one C entry point, a table of C functions", [],
    fill="#fff", size=12)
box(32, 494, 160, 64, "host/sdl", ["SDL for every desktop:", "driver thread, windows"],
    fill="#fff")
box(212, 494, 105, 64, "host/x11", ["screens ahead,", "MIT-SHM, INCR,", "hints, errors"],
    fill="#fff")
box(327, 494, 111, 64, "host/wayland", ["output scale,", "renderer"], fill="#fff")
text(235, 594, "one layer chosen once, by the desktop SDL opened", size=11, anchor="middle",
     color="#444")
box(20, 610, 430, 48, "platform/base: each chore once",
    ["UTF-8, XDG folders, file replace, PATH, own folder, pixel memory"], fill="#f0e8f8")
text(235, 680, "every layer and the module may use base; the module links", size=11,
     anchor="middle", color="#444")
text(235, 694, "its own copy and takes nothing from the program", size=11, anchor="middle",
     color="#444")
for x in (82, 217, 357):
    arrow([(x, 107), (x, 132)])
arrow([(135, 180), (135, 215)])
arrow([(345, 180), (345, 215)])
arrow([(77, 277), (77, 312)])
arrow([(200, 277), (250, 312)])
arrow([(300, 374), (235, 448)], dash=True)
arrow([(192, 526), (212, 526)])
arrow([(112, 558), (112, 568), (382, 568), (382, 558)])

# Right: the threads, and the path of a typed line (blue) and of output (green).
X0 = 500
text(X0, 28, "Threads, and the path of a typed line and of output", size=15, weight="bold")
box(X0, 45, 690, 40, "the desktop: X server (or Wayland compositor)", [], fill="#eeeeee")
box(X0, 120, 330, 70, "driver thread (in the module)",
    ["every SDL call; key, text and mouse events;", "frames; the clipboard's connection"],
    fill="#eef7ee")
box(X0 + 360, 120, 330, 70, "presenting, on the painting thread",
    ["the changed areas of a surface, over the X11", "layer's own connection (MIT-SHM)"],
    fill="#eef7ee")
box(X0, 225, 690, 150, "window thread (main): the message loop", [], fill="#e8eefc")
box(X0 + 12, 252, 200, 58, "entry field", ["keys, caret, history,", "completion, paste"],
    fill="#fff")
box(X0 + 245, 252, 200, 58, "frame procedure", ["Enter released: the line", "submission"],
    fill="#fff")
box(X0 + 478, 252, 200, 58, "output pane (MLE)", ["text store, three-step", "append, painting"],
    fill="#fff")
text(X0 + 12, 335, "its windows paint into surfaces (gfx) and hand them to the driver",
     size=11, color="#333")
text(X0 + 12, 352, "cross-thread: sent and posted messages (platform/pm)", size=11, color="#333")
box(X0, 410, 160, 58, "command writer", ["writes queued lines", "to the command pipe"],
    fill="#fff6dc")
box(X0 + 176, 410, 160, 58, "output pump", ["reads, batches, posts", "WM_APPENDOUTPUT"],
    fill="#fff6dc")
box(X0 + 352, 410, 160, 58, "exit watcher", ["waits for the child,", "posts WM_INTERPEXITED"],
    fill="#fff6dc")
box(X0 + 528, 410, 162, 58, "link reader", ["the launcher's answers,", "posts WM_LINKMESSAGES"],
    fill="#fff6dc")
box(X0, 505, 690, 40, "command pipe (4 KiB)  \u2192  tclsh.exe  \u2192  output pipe (64 KiB) "
    "and the link's FIFOs", [], fill="#f4f4f4", size=12)
box(X0, 580, 690, 58, "tclsh.exe: the console launcher, running the tclsh found on PATH",
    ["interactive prompts, results, ~/.tclshrc; its Thread helper interrupts a command;",
     "answers completion over the private link"], fill="#f4f4f4", size=12)
text(X0, 668, "helpers: the font measurements' check (lowest priority), Pango's "
     "fontconfig thread,", size=11, color="#333")
text(X0, 683, "the spawner and the child guard (platform/dos), a clipboard wait, "
     "file-name look-ups", size=11, color="#333")

BLUE, GREEN = "#1f5fbf", "#2e8b3a"
# A typed line.
arrow([(X0 + 150, 85), (X0 + 150, 120)], BLUE, width=2)
step(X0 + 135, 103, 1, BLUE)
arrow([(X0 + 150, 190), (X0 + 150, 252)], BLUE, width=2)
step(X0 + 135, 222, 2, BLUE)
arrow([(X0 + 212, 281), (X0 + 245, 281)], BLUE, width=2)
step(X0 + 228, 268, 3, BLUE)
arrow([(X0 + 445, 272), (X0 + 478, 272)], BLUE, width=2)
arrow([(X0 + 300, 310), (X0 + 300, 390), (X0 + 80, 390), (X0 + 80, 410)], BLUE, width=2)
step(X0 + 300, 372, 4, BLUE)
arrow([(X0 + 80, 468), (X0 + 80, 505)], BLUE, width=2)
step(X0 + 65, 487, 5, BLUE)
# Output.
arrow([(X0 + 640, 580), (X0 + 640, 545)], GREEN, width=2)
step(X0 + 655, 562, 6, GREEN)
arrow([(X0 + 256, 505), (X0 + 256, 468)], GREEN, width=2)
step(X0 + 241, 487, 7, GREEN)
arrow([(X0 + 300, 410), (X0 + 300, 398), (X0 + 578, 398), (X0 + 578, 310)], GREEN, width=2)
step(X0 + 578, 372, 8, GREEN)
arrow([(X0 + 600, 252), (X0 + 600, 190)], GREEN, width=2)
step(X0 + 615, 222, 9, GREEN)
arrow([(X0 + 520, 120), (X0 + 520, 85)], GREEN, width=2)
step(X0 + 535, 103, 10, GREEN)

legend = [
    (BLUE, "1 a key reaches SDL on the driver thread;  2 queued as WM_CHAR to the window "
           "thread;  3 Enter passes up to the frame;"),
    (BLUE, "4 the line is echoed into the pane and queued for the writer;  5 written, with "
           "CR LF, to the interpreter's input"),
    (GREEN, "6 the interpreter prints;  7 the pump reads whole chunks;  8 the pane appends "
            "the batch;"),
    (GREEN, "9 the pane paints and its surface is presented;  10 the X server copies the "
            "changed areas to the screen"),
]
for i, (color, line) in enumerate(legend):
    text(X0, 715 + 17 * i, line, size=11, color=color)

out.append("</svg>")
print("\n".join(out))
