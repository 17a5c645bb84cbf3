#!/usr/bin/env python3
"""Checks that each target includes only what it links, and that our libraries stay in their layers.

Every library gets the whole src/ folder as its include path, so the compiler accepts an include of
any header; this check is what keeps the declared dependencies true. It reads, from the configured
build (default build/dev):
  - the targets and their source files, from the CMake File API (codemodel-v2);
  - the link dependencies of every target with their visibility, from `cmake --graphviz`.
Running it re-runs CMake's configure step on that build folder (a second or so; nothing is built).

The include rule: a file of target T may include a header of library L when L is T itself, a
direct dependency of T (PUBLIC or PRIVATE), or reached from one through PUBLIC (or INTERFACE)
dependencies only: exactly the libraries whose usage requirements CMake hands to T. A library's
headers are seen by everyone who includes them, so they may use only what the library hands on:
itself and its PUBLIC dependencies, not its PRIVATE ones. The same rule covers the third-party
libraries listed in THIRD_PARTY.

A .cpp belongs to the targets that compile it. A header belongs to the library whose sources sit in
its folder, or in the nearest folder above it that has any (so src/console/attributes/*.h belongs
to console_attributes, src/console/*.h to console, src/engine/physics/internal/*.h to
engine_physics). A header that belongs to no single target (tests/support/*.h, a test folder's
shared fixture) is checked as part of each target that includes it.

Further rules:
  - a private folder (PRIVATE_FOLDERS) is included only by the .cpp files of its library's folder
    and by its own headers: engine/physics/internal is physics' Bullet-facing code;
  - Bullet is included only by .cpp files and by the headers of that private folder, so that it
    stays a PRIVATE dependency of engine_physics;
  - a dependency that one of our libraries declares points to a lower layer (LAYERS), so an upward
    include cannot be "fixed" by declaring an upward dependency (this also rules out cycles, which
    CMake links between static libraries without complaint);
  - a dependency that one of our libraries declares is used: some file of the library includes a
    header of it. An unused one widens what the library may include and claims a layer edge that
    is not there. (Programs, test binaries and FACADES may link more than they include.)

Usage: scripts/check-layers.py [--build-dir build/dev]. Exit status 0 when clean, 1 on violations,
2 when the check itself cannot run (no configured build, CMake failed).
"""

import argparse
import json
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent

# Folders searched for an #include, after the including file's own folder.
INCLUDE_ROOTS = ["src", "tests", "app"]

# Folders whose files are checked.
SCANNED = ["src", "app", "tests", "bench", "fuzz"]

# private folder -> (owning library, the folder whose .cpp files may include it)
PRIVATE_FOLDERS = {
    "src/engine/physics/internal": ("engine_physics", "src/engine/physics"),
}

# (pattern on the included name, pattern on the CMake target's name, name shown in messages).
# CMake's graphviz dump shows a link to a plain library file (Recast, Detour) as PUBLIC whatever
# its declared visibility, so a header including those is not caught; their targets are.
THIRD_PARTY = [
    (r"^(btBullet\w*\.h|BulletCollision/|BulletDynamics/|BulletSoftBody/|LinearMath/|bullet/)",
     r"^PkgConfig::BULLET$", "Bullet"),
    (r"^rttr/", r"^RTTR::Core$", "RTTR"),
    (r"^fmt/", r"^fmt::fmt$", "fmt"),
    (r"^nlohmann/", r"^nlohmann_json::nlohmann_json$", "nlohmann_json"),
    (r"^(SDL\w*\.h|SDL2/)", r"^SDL2::SDL2$", "SDL2"),
    (r"^sqlite3\.h$", r"^SQLite::SQLite3$", "SQLite3"),
    (r"^GL/glu\.h$", r"^PkgConfig::GLU$", "GLU"),
    (r"^(GL|GLES\d?)/(?!glu\.h$)", r"^OpenGL::(OpenGL|GL)$", "OpenGL"),
    (r"^EGL/", r"^OpenGL::EGL$", "EGL"),
    (r"^stb_\w+\.h$", r"^PkgConfig::STB$", "stb"),
    (r"^Recast\w*\.h$", r"/libRecast\.", "Recast"),
    (r"^Detour\w*\.h$", r"/libDetour\.", "Detour"),
    (r"^(gtest|gmock)/", r"^GTest::(gtest|gmock)(_main)?$", "GoogleTest"),
    (r"^benchmark/", r"^benchmark::benchmark$", "Google Benchmark"),
]
BULLET = "Bullet"

# Our libraries from the floor up. A library declares dependencies on libraries of lower layers
# only. A new library goes into the layer that matches what it needs and what needs it.
LAYERS = [
    ("the floor", ["engine_core", "console_attributes"]),
    ("engine services on core", ["engine_reflection", "engine_prefs", "engine_haptics", "sdk"]),
    ("engine services on services", ["engine_content", "engine_platform"]),
    ("simulation and drawing", ["engine_physics", "engine_navigation", "engine_rendering"]),
    ("on rendering", ["engine_animation", "engine_vcam", "engine_ui"]),
    ("on the UI", ["engine_tween"]),
    ("on animation and physics", ["engine_slicing"]),
    ("above the engine", ["databank", "console", "artkit"]),
    ("shared game code", ["utilities", "input"]),
    ("the game", ["game"]),
    ("the program", ["spinforge_app"]),
]
# Libraries that tie the others together for the program, test_app and the benchmarks: they hand
# on what they declare whether or not their own files include it.
FACADES = {"spinforge_app"}
LAYER_OF = {name: index for index, (_, names) in enumerate(LAYERS) for name in names}

INCLUDE_LINE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)([>"])')
LIBRARY_TYPES = {"STATIC_LIBRARY", "SHARED_LIBRARY", "OBJECT_LIBRARY", "MODULE_LIBRARY", "INTERFACE_LIBRARY"}
CLIENT = "client-spinforge-check-layers"


class CheckError(Exception):
    """The check cannot run (as opposed to finding a violation)."""


def rel(path):
    return Path(os.path.relpath(path, ROOT)).as_posix()


def configure(build_dir, dot):
    """Re-runs CMake's configure step with a File API query, writing the graphviz dump to dot."""
    if not (build_dir / "CMakeCache.txt").is_file():
        raise CheckError(f"{rel(build_dir)} is not a configured build: run `cmake --preset dev` first")
    query = build_dir / ".cmake" / "api" / "v1" / "query" / CLIENT / "codemodel-v2"
    query.parent.mkdir(parents=True, exist_ok=True)
    query.touch()
    run = subprocess.run(["cmake", f"--graphviz={dot}", str(build_dir)], capture_output=True, text=True)
    if run.returncode != 0 or not dot.is_file():
        raise CheckError(f"cmake could not configure {rel(build_dir)}:\n{run.stdout}{run.stderr}")


def read_targets(build_dir):
    """{name: {"type", "sources": [repo-relative paths], "defined": (file, line)}} from the File API."""
    reply = build_dir / ".cmake" / "api" / "v1" / "reply"
    indexes = sorted(reply.glob("index-*.json"))
    if not indexes:
        raise CheckError(f"CMake wrote no File API reply in {rel(reply)}")
    index = json.loads(indexes[-1].read_text())
    try:
        codemodel_file = index["reply"][CLIENT]["codemodel-v2"]["jsonFile"]
    except KeyError:
        raise CheckError(f"the File API reply in {rel(reply)} has no codemodel for this check")
    codemodel = json.loads((reply / codemodel_file).read_text())
    source_dir = Path(codemodel["paths"]["source"])
    targets = {}
    for entry in codemodel["configurations"][0]["targets"]:
        target = json.loads((reply / entry["jsonFile"]).read_text())
        sources = []
        for source in target.get("sources", []):
            path = (source_dir / source["path"]).resolve()
            if path.is_relative_to(ROOT) and not path.is_relative_to(build_dir):
                sources.append(rel(path))
        targets[target["name"]] = {"type": target["type"], "sources": sources, "defined": defined_at(target)}
    return targets


def defined_at(target):
    """Where the target is declared: the outermost call in the first file of its backtrace outside
    cmake/ (the folder-library call in src/CMakeLists.txt, not the line inside its helper)."""
    graph = target.get("backtraceGraph")
    node = target.get("backtrace")
    found = None
    while graph is not None and node is not None:
        frame = graph["nodes"][node]
        file = Path(graph["files"][frame["file"]])
        if found is None and not file.is_absolute() and file.parts[0] != "cmake":
            found = (file.as_posix(), frame.get("line", 0))
        elif found is not None and file.as_posix() == found[0] and "line" in frame:
            found = (found[0], frame.get("line", 0))
        node = frame.get("parent")
    return found or ("its CMakeLists.txt", 0)


def read_graph(dot):
    """{target: {dependency: "PUBLIC" | "PRIVATE" | "INTERFACE"}} from CMake's graphviz dump."""
    labels = {}
    graph = {}
    node_line = re.compile(r'^\s*"(node\d+)"\s*\[\s*label\s*=\s*"([^"]*)"')
    edge_line = re.compile(r'^\s*"(node\d+)"\s*->\s*"(node\d+)"\s*(\[[^\]]*\])?')
    for line in dot.read_text().splitlines():
        if m := node_line.match(line):
            labels[m.group(1)] = m.group(2)
        elif m := edge_line.match(line):
            attrs = m.group(3) or ""
            # CMake's legend: solid PUBLIC, dashed INTERFACE, dotted PRIVATE.
            visibility = "PRIVATE" if "dotted" in attrs else "INTERFACE" if "dashed" in attrs else "PUBLIC"
            deps = graph.setdefault(labels[m.group(1)], {})
            dep = labels[m.group(2)]
            if deps.get(dep) != "PUBLIC":
                deps[dep] = visibility
    return graph


class Dependencies:
    def __init__(self, graph):
        self.graph = graph
        self.handed_on_memo = {}

    def handed_on(self, target):
        """The target and everything it hands to its users: its PUBLIC/INTERFACE closure."""
        if target not in self.handed_on_memo:
            seen = {target}
            stack = [target]
            while stack:
                for dep, visibility in self.graph.get(stack.pop(), {}).items():
                    if visibility != "PRIVATE" and dep not in seen:
                        seen.add(dep)
                        stack.append(dep)
            self.handed_on_memo[target] = seen
        return self.handed_on_memo[target]

    def usable(self, target):
        """What the target's own files may use: itself, its direct dependencies and what they hand on."""
        seen = {target}
        for dep, visibility in self.graph.get(target, {}).items():
            if visibility != "INTERFACE":
                seen |= self.handed_on(dep)
        return seen


def scanned_files():
    try:
        listing = subprocess.run(
            ["git", "ls-files", "--cached", "--others", "--exclude-standard", "--", *SCANNED],
            cwd=ROOT, capture_output=True, text=True, check=True).stdout.split()
    except (OSError, subprocess.CalledProcessError):
        listing = [rel(p) for folder in SCANNED for p in (ROOT / folder).rglob("*")]
    return sorted(f for f in set(listing) if re.search(r"\.(h|hpp|cpp|cc)$", f) and (ROOT / f).is_file())


def includes_of(path):
    """(line number, included name, the include as written) for each #include of a file."""
    with open(ROOT / path, encoding="utf-8", errors="replace") as file:
        for number, line in enumerate(file, 1):
            if m := INCLUDE_LINE.match(line):
                yield number, m.group(2), m.group(1) + m.group(2) + m.group(3)


def resolve(including, name):
    """The repo file an include names (the including folder first, then the include roots), or None."""
    for base in [Path(including).parent.as_posix(), *INCLUDE_ROOTS]:
        candidate = ROOT / base / name
        if candidate.is_file() and candidate.resolve().is_relative_to(ROOT):
            return rel(candidate.resolve())
    return None


def private_folder_of(path):
    """(private folder, owning library, folder whose .cpp files may include it), or None."""
    for folder, (owner, allowed) in PRIVATE_FOLDERS.items():
        if path.startswith(folder + "/"):
            return folder, owner, allowed
    return None


def is_header(path):
    return path.endswith((".h", ".hpp"))


def sentence(text):
    return text[0].upper() + text[1:]


class Checker:
    def __init__(self, targets, graph):
        self.targets = targets
        self.graph = graph
        self.deps = Dependencies(graph)
        self.violations = set()
        self.used = set()  # (target, dependency) pairs that some include of the target relies on
        self.checked_in_place = set()  # (header, target) pairs of headers that belong to no target
        self.compiled_by = {}
        folder_owners = {}
        for name, target in targets.items():
            for source in target["sources"]:
                self.compiled_by.setdefault(source, set()).add(name)
                folder_owners.setdefault(Path(source).parent.as_posix(), set()).add(name)
        # A folder's headers belong to the one library compiling sources there (app/ also holds the
        # program's main.cpp), or to the one program or test binary when no library does.
        self.folder_owner = {}
        for folder, owners in folder_owners.items():
            libraries = {o for o in owners if self.is_library(o)}
            chosen = libraries or owners
            self.folder_owner[folder] = next(iter(chosen)) if len(chosen) == 1 else None
        names = set(graph) | {dep for deps in graph.values() for dep in deps}
        self.third_party = [(re.compile(include), sorted(n for n in names if re.search(target, n)), shown)
                            for include, target, shown in THIRD_PARTY]

    def is_library(self, target):
        return self.targets.get(target, {}).get("type") in LIBRARY_TYPES

    def header_owner(self, path):
        folder = Path(path).parent
        while folder.as_posix() not in ("", "."):
            if folder.as_posix() in self.folder_owner:
                return self.folder_owner[folder.as_posix()]
            folder = folder.parent
        return None

    def owners(self, path):
        """The targets a file is checked for; empty for a header that belongs to no single one."""
        if path in self.compiled_by:
            return self.compiled_by[path]
        if is_header(path):
            owner = self.header_owner(path)
            return {owner} if owner else set()
        return set()

    def report(self, path, line, text):
        self.violations.add((path, line, text))

    def declaration(self, target):
        file, line = self.targets.get(target, {}).get("defined", ("its CMakeLists.txt", 0))
        return file, line

    def advice(self, target, dep, public=False):
        """What to do about a missing (or, with public, a PRIVATE but needed PUBLIC) dependency."""
        where, _ = self.declaration(target)
        if target in LAYER_OF and dep in LAYER_OF and LAYER_OF[dep] >= LAYER_OF[target]:
            return (f"{dep} ({LAYERS[LAYER_OF[dep]][0]}) is not below {target} "
                    f"({LAYERS[LAYER_OF[target]][0]}): move the code, or the contract both need, down "
                    f"into a lower library")
        if public:
            return (f"Make {dep} a PUBLIC dependency (DEPS) of {target} in {where}, or move the include "
                    f"into a .cpp")
        if where in ("src/CMakeLists.txt", "tests/CMakeLists.txt"):
            return f"Declare {dep} in {target}'s DEPS in {where}, or move the code"
        return f"Link {target} to {dep} (target_link_libraries) in {where}, or move the code"

    def check_file(self, path, owners, included_from=None):
        """Checks one file's includes for each target in owners."""
        for number, name, written in includes_of(path):
            where = f"#include {written}" + (f" (in a header included from {included_from})"
                                              if included_from else "")
            included = resolve(path, name)
            if included is not None:
                self.check_project_include(path, number, where, included, owners)
            else:
                self.check_third_party(path, number, where, name, owners)

    def check_project_include(self, path, number, where, included, owners):
        hidden = private_folder_of(included)
        if hidden:
            folder, owner, allowed = hidden
            inside = path.startswith(folder + "/") or (path.startswith(allowed + "/") and not is_header(path))
            if not inside:
                self.report(path, number, f"{where}: {folder}/ is private to {owner}: only the .cpp files "
                                          f"of {allowed}/ and the headers of {folder}/ include it. Use "
                                          f"{owner}'s public headers, or move the code into a .cpp of "
                                          f"{allowed}/")
                return
        included_owners = self.owners(included)
        if not included_owners:
            # A header of no single target: check it as part of each includer.
            for owner in owners:
                if (included, owner) not in self.checked_in_place:
                    self.checked_in_place.add((included, owner))
                    self.check_file(included, {owner}, included_from=path)
            return
        public_header = is_header(path) and not private_folder_of(path)
        for owner in sorted(owners):
            for lib in sorted(included_owners - {owner}):
                self.used.add((owner, lib))
                self.check_use(path, number, where, owner, [lib], f"a header of {lib}", public_header)

    def check_third_party(self, path, number, where, name, owners):
        public_header = is_header(path) and not private_folder_of(path)
        for pattern, libs, shown in self.third_party:
            if not pattern.search(name):
                continue
            self.used.update((owner, lib) for owner in owners for lib in libs)
            if shown == BULLET and public_header:
                self.report(path, number, f"{where}: only .cpp files and the headers of "
                                          f"src/engine/physics/internal/ include Bullet, so that it stays "
                                          f"private to engine_physics. Forward-declare what the header "
                                          f"names, or keep the Bullet object in an internal record")
            elif libs:  # a library that is not part of this configuration is not checked
                for owner in sorted(owners):
                    self.check_use(path, number, where, owner, libs, shown, public_header)
            return

    def check_use(self, path, number, where, owner, libs, what, public_header):
        """libs: the targets any one of which provides what the include names."""
        if not any(lib in self.deps.usable(owner) for lib in libs):
            self.report(path, number, f"{where}: {owner} includes {what} but does not depend on "
                                      f"{libs[0]}. " + self.advice(owner, libs[0]))
        elif public_header and self.is_library(owner) and \
                not any(lib in self.deps.handed_on(owner) for lib in libs):
            self.report(path, number, f"{where}: this header of {owner} includes {what}, which {owner} "
                                      f"links PRIVATE, so the users of {owner} do not get it. "
                                      + self.advice(owner, libs[0], public=True))

    def ours(self):
        """Our libraries in this configuration (a folder still being written compiles no source)."""
        return sorted(n for n, t in self.targets.items() if t["type"] in LIBRARY_TYPES and t["sources"])

    def check_layers(self):
        for name in self.ours():
            file, line = self.declaration(name)
            if name not in LAYER_OF:
                self.report("scripts/check-layers.py", 0,
                            f"library {name} ({file}:{line}) has no layer: add it to LAYERS")
                continue
            for dep in sorted(self.graph.get(name, {})):
                if dep in LAYER_OF and LAYER_OF[dep] >= LAYER_OF[name]:
                    self.report(file, line, f"{name} ({LAYERS[LAYER_OF[name]][0]}) declares a dependency "
                                            f"on {dep} ({LAYERS[LAYER_OF[dep]][0]}), which is not below "
                                            f"it. Move the code, or the contract both need, down into a "
                                            f"lower library, and drop the dependency")

    def check_unused(self):
        third_party = {lib for _, libs, _ in self.third_party for lib in libs}
        for name in self.ours():
            if name in FACADES:
                continue
            file, line = self.declaration(name)
            for dep, visibility in sorted(self.graph.get(name, {}).items()):
                if visibility == "INTERFACE" or (dep not in LAYER_OF and dep not in third_party):
                    continue
                if (name, dep) not in self.used:
                    self.report(file, line, f"{name} declares a dependency on {dep}, but none of its "
                                            f"files includes a header of {dep}: drop {dep} from "
                                            f"{name}'s dependencies in {file}")

    def run(self, files):
        for path in files:
            # A file of no target (not built in this configuration, or a header checked as part of
            # its includers) is still held to the private-folder and Bullet rules.
            self.check_file(path, self.owners(path))
        self.check_layers()
        self.check_unused()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build-dir", default="build/dev",
                        help="a configured CMake build (default build/dev)")
    args = parser.parse_args()
    build_dir = (ROOT / args.build_dir).resolve()
    try:
        with tempfile.TemporaryDirectory(prefix="check-layers-") as scratch:
            dot = Path(scratch) / "deps.dot"
            configure(build_dir, dot)
            graph = read_graph(dot)
        targets = read_targets(build_dir)
    except CheckError as error:
        print(f"check-layers: {error}", file=sys.stderr)
        return 2

    checker = Checker(targets, graph)
    checker.run(scanned_files())
    for path, line, text in sorted(checker.violations):
        print(f"{path}:{line}: {text}" if line else f"{path}: {text}")
    if checker.violations:
        print(f"check-layers: {len(checker.violations)} violation(s). A target includes the headers of "
              f"what it depends on, directly or through PUBLIC dependencies; the rules are at the top "
              f"of scripts/check-layers.py")
        return 1
    print("check-layers: every include matches a declared dependency, and the layers hold")
    return 0


if __name__ == "__main__":
    sys.exit(main())
