#!/usr/bin/env python3
"""Fails when an include or a link runs against the layer table of docs/ARCHITECTURE.md.

The page is the one statement of which layer may use which: this reads the table from it and
checks every `#include "layer/..."` of src/ and of the tests' layer folders, and every layer
target a layer's CMakeLists.txt links. Run from anywhere: tools/check-includes.py [ROOT]
"""

import re
import sys
from pathlib import Path

PAGE = "docs/ARCHITECTURE.md"
TABLE_HEADER = re.compile(r"^\|\s*Folder\s*\|\s*Target\s*\|\s*May include\s*\|")
INCLUDE = re.compile(r'^\s*#\s*include\s*["<]([^">/]+)/')
# "`tests/live` also includes `viewer`": a test folder's include beyond its layer's row.
TEST_EXTRA = re.compile(r"`tests/(\w+)` also includes ((?:`\w+`(?:,\s*|\s+and\s+)?)+)")
CMAKE_LINK = re.compile(r"\b(?:kelvo_layer_library|target_link_libraries)\s*\(([^)]*)\)")
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".mm"}
# Every test may use files to make and read its fixtures.
TEST_BASE_LAYERS = {"files"}


class Layers:
    """The table: each folder's targets and the folders it may include, in the page's order."""

    def __init__(self):
        self.order = []
        self.targets = {}
        self.allowed = {}
        self.test_extra = {}

    def permitted(self, layer, in_tests=False):
        """The other layers a file of layer (or of its tests) may include."""
        if not in_tests:
            return self.allowed[layer]
        return self.allowed[layer] | TEST_BASE_LAYERS | self.test_extra.get(layer, set())

    def may_include(self, layer, other, in_tests=False):
        return other == layer or other in self.permitted(layer, in_tests)

    def layer_of_target(self, target):
        for layer, targets in self.targets.items():
            if target in targets:
                return layer
        return None


def cells(row):
    return [cell.strip() for cell in row.strip().strip("|").split("|")]


def parse_page(text):
    """The layer table and the tests' extra includes; raises ValueError on a table it cannot read."""
    layers = Layers()
    lines = text.splitlines()
    start = next((i for i, line in enumerate(lines) if TABLE_HEADER.match(line)), None)
    if start is None:
        raise ValueError("no table '| Folder | Target | May include |'")
    for line in lines[start + 2:]:
        if not line.startswith("|"):
            break
        folder, targets, may = cells(line)[:3]
        folder = folder.strip("`")
        names = [re.sub(r"\.(so|dll)$", "", name) for name in re.findall(r"`([^`]+)`", targets)]
        if may == "nothing":
            allowed = set()
        elif may == "every layer above":
            allowed = set(layers.order)
        else:
            allowed = {name.strip() for name in may.split(",")}
        above = allowed - set(layers.order)
        if above:
            raise ValueError(f"{folder} may include {', '.join(sorted(above))}, "
                             "which does not stand above it in the table")
        layers.order.append(folder)
        layers.targets[folder] = set(names)
        layers.allowed[folder] = allowed
    for match in TEST_EXTRA.finditer(text):
        extra = set(re.findall(r"`(\w+)`", match.group(2)))
        layers.test_extra.setdefault(match.group(1), set()).update(extra)
    return layers


def include_error(layers, layer, line, in_tests=False):
    """Why this line of a file of layer may not stand there, or None."""
    match = INCLUDE.match(line)
    if not match:
        return None
    other = match.group(1)
    if other not in layers.allowed:
        return None
    if layers.may_include(layer, other, in_tests):
        return None
    permitted = layers.permitted(layer, in_tests)
    names = [name for name in layers.order if name in permitted and name != layer]
    whose = f"tests of {layer}" if in_tests else layer
    allowed = f"only {', '.join(names)}" if names else "no other layer"
    return f"{line.strip()}: {whose} may include {allowed}"


def link_errors(layers, layer, cmake_text):
    """The layer targets a layer's CMakeLists.txt links that its row does not name."""
    errors = []
    own = set(re.findall(r"\badd_(?:library|executable)\s*\(\s*([\w-]+)", cmake_text))
    for call in CMAKE_LINK.finditer(cmake_text):
        for name in call.group(1).split()[1:]:
            if not name.startswith("kelvo") or name in own or name in layers.targets[layer]:
                continue
            other = layers.layer_of_target(name)
            if other is None:
                errors.append(f"links {name}, which no row of the table names: link the layers")
            elif not layers.may_include(layer, other):
                errors.append(f"links {name}, but {layer} may not use {other}")
    return errors


def source_files(folder):
    return sorted(p for p in folder.rglob("*") if p.suffix in SOURCE_SUFFIXES and p.is_file())


def check_tree(root, layers):
    errors = []
    src = root / "src"
    for folder in sorted(p for p in src.iterdir() if p.is_dir()):
        if folder.name not in layers.allowed:
            errors.append(f"src/{folder.name}: a folder the table of {PAGE} does not name")
    for layer in layers.order:
        for in_tests, folder in ((False, src / layer), (True, root / "tests" / layer)):
            for path in source_files(folder) if folder.is_dir() else []:
                text = path.read_text(encoding="utf-8", errors="replace")
                for number, line in enumerate(text.splitlines(), 1):
                    error = include_error(layers, layer, line, in_tests)
                    if error:
                        errors.append(f"{path.relative_to(root)}:{number}: {error}")
        cmake = src / layer / "CMakeLists.txt"
        if cmake.is_file():
            for error in link_errors(layers, layer, cmake.read_text(encoding="utf-8")):
                errors.append(f"{cmake.relative_to(root)}: {error}")
    return errors


def main(argv):
    root = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parent.parent
    try:
        layers = parse_page((root / PAGE).read_text(encoding="utf-8"))
    except (OSError, ValueError) as error:
        print(f"{PAGE}: {error}", file=sys.stderr)
        return 1
    errors = check_tree(root, layers)
    for error in errors:
        print(error, file=sys.stderr)
    if errors:
        print(f"{len(errors)} against the layer table of {PAGE}: change the code, or the "
              "table where the dependency is intended", file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
