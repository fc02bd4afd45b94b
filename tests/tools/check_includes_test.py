#!/usr/bin/env python3
"""tools/check-includes.py on a small layer table of its own: which include lines and links pass."""

import importlib.util
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
SCRIPT = ROOT / "tools" / "check-includes.py"
spec = importlib.util.spec_from_file_location("check_includes", SCRIPT)
check = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check)

PAGE = """# Layers

| Folder | Target | May include | Qt | Tests |
|---|---|---|---|---|
| `files` | `kelvo_files` | nothing | free | |
| `game` | `kelvo_game` | files | free | |
| `pdf` | `kelvo_pdf`, `kelvo-pdf.so` | game | free | |
| `shell` | `Kelvo` | every layer above | Widgets | |

`tests/game` also includes `pdf` and `shell`.
"""


class IncludeLineTest(unittest.TestCase):
    CASES = [
        # name, layer, in tests, line, allowed
        ("a layer its row names", "game", False, '#include "files/file_system.h"', True),
        ("its own layer", "game", False, '#include "game/game_model.h"', True),
        ("a layer below runs back up", "files", False, '#include "game/game_model.h"', False),
        ("a layer above that the row leaves out", "pdf", False, '#include "files/x.h"', False),
        ("every layer above", "shell", False, '#include "pdf/game_pdf.h"', True),
        ("spaces and angle brackets", "game", False, "  #  include <pdf/game_pdf.h>", False),
        ("a comment", "game", False, '// #include "pdf/game_pdf.h"', True),
        ("a library's folder", "files", False, "#include <sys/stat.h>", True),
        ("a header of the test's own folder", "files", True, '#include "temp_dir.h"', True),
        ("files in any layer's tests", "pdf", True, '#include "files/file_system.h"', True),
        ("files in a layer's sources", "pdf", False, '#include "files/file_system.h"', False),
        ("a test folder's named extra", "game", True, '#include "shell/main_window.h"', True),
        ("no extra for the layer itself", "game", False, '#include "shell/main_window.h"', False),
        ("no extra for other tests", "pdf", True, '#include "shell/main_window.h"', False),
    ]

    def test_lines(self):
        layers = check.parse_page(PAGE)
        for name, layer, in_tests, line, allowed in self.CASES:
            with self.subTest(name):
                error = check.include_error(layers, layer, line, in_tests)
                self.assertEqual(error is None, allowed, error)

    def test_an_error_names_what_the_row_allows(self):
        layers = check.parse_page(PAGE)
        self.assertEqual(check.include_error(layers, "pdf", '#include "files/a.h"'),
                         '#include "files/a.h": pdf may include only game')


class TableTest(unittest.TestCase):
    def test_a_row_may_name_only_layers_above_it(self):
        with self.assertRaisesRegex(ValueError, "game may include pdf"):
            check.parse_page(PAGE.replace("| `game` | `kelvo_game` | files |",
                                          "| `game` | `kelvo_game` | files, pdf |"))

    def test_a_page_without_the_table_is_refused(self):
        with self.assertRaisesRegex(ValueError, "no table"):
            check.parse_page("# Layers\n\nNo table here.\n")

    def test_module_names_lose_their_suffix(self):
        self.assertEqual(check.parse_page(PAGE).layer_of_target("kelvo-pdf"), "pdf")


class LinkTest(unittest.TestCase):
    CASES = [
        ("the row's layers", "kelvo_layer_library(kelvo_pdf kelvo_game Qt6::Core)", []),
        ("a layer the row leaves out", "kelvo_layer_library(kelvo_pdf kelvo_files kelvo_game)",
         ["links kelvo_files, but pdf may not use files"]),
        ("a bundle", "target_link_libraries(kelvo_pdf PUBLIC kelvo_core)",
         ["links kelvo_core, which no row of the table names: link the layers"]),
        ("a target of its own", "add_library(kelvo_fonts INTERFACE)\n"
         "target_link_libraries(kelvo_pdf PRIVATE kelvo_fonts)", []),
    ]

    def test_links(self):
        layers = check.parse_page(PAGE)
        for name, cmake, errors in self.CASES:
            with self.subTest(name):
                self.assertEqual(check.link_errors(layers, "pdf", cmake), errors)


class TreeTest(unittest.TestCase):
    def run_on(self, files):
        with tempfile.TemporaryDirectory() as root:
            for name, text in {"docs/ARCHITECTURE.md": PAGE, **files}.items():
                path = Path(root) / name
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text(text)
            return subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)

    def test_a_tree_that_keeps_the_table_passes(self):
        result = self.run_on({"src/game/game.cpp": '#include "files/file_system.h"\n',
                              "tests/game/game_test.cpp": '#include "pdf/game_pdf.h"\n'})
        self.assertEqual((result.returncode, result.stderr), (0, ""))

    def test_each_wrong_include_and_unnamed_folder_is_told(self):
        result = self.run_on({"src/files/file_system.cpp": '\n#include "game/game_model.h"\n',
                              "tests/pdf/pdf_test.cpp": '#include "shell/main_window.h"\n',
                              "src/sound/chime.cpp": ""})
        self.assertEqual(result.returncode, 1)
        self.assertIn('src/files/file_system.cpp:2: #include "game/game_model.h": files may '
                      "include no other layer", result.stderr)
        self.assertIn('tests/pdf/pdf_test.cpp:1: #include "shell/main_window.h": tests of pdf '
                      "may include only files, game", result.stderr)
        self.assertIn("src/sound: a folder the table of docs/ARCHITECTURE.md does not name",
                      result.stderr)


if __name__ == "__main__":
    unittest.main()
