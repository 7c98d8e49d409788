#!/usr/bin/env bash
# Include lint: keeps the library graph and the headless / gui / gpu split honest.
#  - a file may include only the project prefixes of its own target's row below;
#  - imgui only in gui/ folders and orvo_gpu's folders; GL/, GLFW/, epoxy/, glad/ only in orvo_gpu's;
#  - a gui/ header only from gui/ or gpu/ folders; gpu/ and platform shell/gpu headers only from orvo_gpu;
#  - tbb/ and oneapi/ only in src/kit/par*; no include path containing "..".
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
exec /usr/bin/python3 - "$ROOT" <<'PY'
import os, re, sys
root = sys.argv[1]
LIBS = ["kit", "tarsk", "brenk", "velm", "quolt", "hovik", "dunmo", "pilkor", "wirra"]
ROWS = {
    "kit": {"kit"}, "tarsk": {"kit", "tarsk"}, "brenk": {"kit", "tarsk", "brenk"},
    "velm": {"kit", "tarsk", "velm"}, "quolt": {"kit", "tarsk", "quolt"}, "hovik": {"kit", "hovik"},
    "dunmo": {"kit", "hovik", "dunmo"}, "pilkor": {"kit", "hovik", "pilkor"}, "wirra": {"kit", "wirra"},
}
ROWS["orvo_core"] = set(LIBS) | {"orvo_core"}
ROWS["orvo_app"] = ROWS["orvo_core"] | {"orvo_app"}
ROWS["orvo_gui"] = ROWS["orvo_app"] | {"orvo_gui"}
ROWS["orvo_gpu"] = ROWS["orvo_gui"] | {"orvo_gpu"}
ROWS["talvern"] = ROWS["orvo_gpu"]
LIB_DIRS = {"src/kit/": "kit", "Tarsk/src/": "tarsk", "Brenk/src/": "brenk", "Velm/src/": "velm",
            "Quolt_Quoltx/src/": "quolt", "Hovik/src/": "hovik", "Dunmo/src/": "dunmo",
            "Pilkor/src/": "pilkor", "wirra/src/": "wirra"}
CORE_DIRS = ["src/core/", "src/cad/", "src/ui/text_rendering/", "src/ui/settings/"]

def is_gpu_path(p):
    return p.startswith("src/platform/shell/") or p.startswith("src/platform/gpu/") or \
        (p.startswith("src/ui/") and "/gpu/" in p)

def is_gui_path(p):
    return p.startswith("src/ui/") and "/gui/" in p

def target_of_file(p):
    for d, t in LIB_DIRS.items():
        if p.startswith(d):
            return t
    if p.startswith("src/main/"):
        return "talvern"
    if any(p.startswith(d) for d in CORE_DIRS):
        return "orvo_core"
    if is_gpu_path(p):
        return "orvo_gpu"
    if is_gui_path(p):
        return "orvo_gui"
    if p.startswith("src/ui/") or p.startswith("src/platform/") or p.startswith("src/update/"):
        return "orvo_app"
    return None

def target_of_include(inc):
    first = inc.split("/", 1)[0]
    if first in LIBS:
        return first
    if first != "orvo":
        return None
    rest = inc[len("orvo/"):]
    src = "src/" + rest
    return target_of_file(src) or "orvo_app"

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
errors = []
for top in list(LIB_DIRS) + ["src/"]:
    base = os.path.join(root, top)
    if not os.path.isdir(base):
        continue
    for dirpath, _, files in os.walk(base):
        for name in files:
            if not name.endswith((".cpp", ".hpp", ".ipp", ".h")):
                continue
            full = os.path.join(dirpath, name)
            rel = os.path.relpath(full, root)
            own = target_of_file(rel)
            if own is None:
                continue
            with open(full, encoding="utf-8", errors="replace") as f:
                for lineno, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    inc = m.group(2)
                    where = f"{rel}:{lineno}: {inc}"
                    if ".." in inc:
                        errors.append(f"{where}: include paths never contain '..'")
                    first = inc.split("/", 1)[0]
                    if first.startswith("imgui") and own not in ("orvo_gui", "orvo_gpu"):
                        errors.append(f"{where}: ImGui only in gui/ folders and orvo_gpu")
                    if first in ("GLFW", "GL", "epoxy", "glad") and own != "orvo_gpu":
                        errors.append(f"{where}: GL and GLFW only in orvo_gpu's folders")
                    if first in ("tbb", "oneapi") and not rel.startswith("src/kit/par"):
                        errors.append(f"{where}: oneTBB only behind kit/par")
                    t = target_of_include(inc)
                    if t is None:
                        continue
                    if t not in ROWS[own]:
                        errors.append(f"{where}: {own} may not include {t}")
                    src_path = "src/" + inc[len("orvo/"):] if first == "orvo" else ""
                    if src_path and is_gui_path(src_path) and not (is_gui_path(rel) or is_gpu_path(rel)):
                        errors.append(f"{where}: gui/ headers only from gui/ or gpu/ folders")
                    if src_path and is_gpu_path(src_path) and own not in ("orvo_gpu", "talvern"):
                        errors.append(f"{where}: gpu headers only from orvo_gpu")
if errors:
    print("check_includes: %d violation(s)" % len(errors))
    for e in errors:
        print("  " + e)
    sys.exit(1)
print("check_includes: ok")
PY
