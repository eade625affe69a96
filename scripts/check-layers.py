#!/usr/bin/env python3
"""Checks that the libraries' links, the folders' includes and the map agree.

1. The dependency list in docs/ARCHITECTURE.md (the lines "kv_x links ..."
   under "As `CMakeLists.txt` links them") names exactly the kv_ libraries
   that CMakeLists.txt links to each library.
2. A folder includes headers only of itself and of the libraries it links,
   directly or through them.
3. A folder uses every library it links directly (includes one of its headers).

Exits 1 and names every mismatch; prints one line when all agree.
"""
import pathlib
import re
import sys

top = pathlib.Path(__file__).resolve().parent.parent
errors = []

# kv_library(NAME FOLDER DEPS...) may span lines.
cmake = (top / "CMakeLists.txt").read_text()
links, folder_of = {}, {}
for m in re.finditer(r"^kv_library\(([^)]*)\)", cmake, re.M):
    words = m.group(1).split()
    name, folder = words[0], words[1]
    folder_of[name] = folder
    links[name] = {w for w in words[2:] if w.startswith("kv_")}
library_of = {f: n for n, f in folder_of.items()}

arch = (top / "docs" / "ARCHITECTURE.md").read_text()
mapped = {}
for m in re.finditer(r"^    (kv_\w+)\s+links\s+([^(\n]*)", arch, re.M):
    mapped[m.group(1)] = set(m.group(2).split())
for name in sorted(set(links) | set(mapped)):
    if name not in mapped:
        errors.append(f"docs/ARCHITECTURE.md: no line '{name} links ...'")
    elif name not in links:
        errors.append(f"docs/ARCHITECTURE.md names {name}, which CMakeLists.txt does not build")
    elif mapped[name] != links[name]:
        errors.append(f"{name}: CMakeLists.txt links {' '.join(sorted(links[name])) or 'nothing'}, "
                      f"docs/ARCHITECTURE.md says {' '.join(sorted(mapped[name])) or 'nothing'}")


def closure(name, seen=None):
    seen = set() if seen is None else seen
    for dep in links.get(name, ()):
        if dep not in seen:
            seen.add(dep)
            closure(dep, seen)
    return seen


include = re.compile(r'^\s*#\s*include\s+"([A-Za-z_]+)/', re.M)
for name, folder in folder_of.items():
    reach = closure(name)
    used = set()
    for src in sorted((top / folder).rglob("*")):
        if src.suffix not in (".cpp", ".h"):
            continue
        for m in include.finditer(src.read_text(errors="replace")):
            lib = library_of.get(m.group(1))
            if lib is None or lib == name:
                continue
            used.add(lib)
            if lib not in reach:
                errors.append(f"{src.relative_to(top)} includes {m.group(1)}/, "
                              f"but {name} does not link {lib}")
    for dep in sorted(links[name] - used):
        errors.append(f"{name} links {dep} but includes nothing of {folder_of[dep]}/")

for e in errors:
    print(e)
if errors:
    sys.exit(1)
print(f"layers: {len(links)} libraries, links, includes and docs/ARCHITECTURE.md agree")
