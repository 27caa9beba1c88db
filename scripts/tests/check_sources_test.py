"""scripts/check-sources on a small unity-built library: the batch compiles although one source
uses a header that only the source before it includes; the check names that source, and passes
once it includes what it uses."""
import os
import subprocess
import tempfile
import unittest

from treefixture import run, write_tree

CMAKE = os.environ.get("ORGA_CMAKE", "cmake")
GENERATOR = os.environ.get("ORGA_CMAKE_GENERATOR", "Ninja")

TREE = {
    "CMakeLists.txt": "cmake_minimum_required(VERSION 3.25)\nproject(SourcesFixture LANGUAGES CXX)\n"
                      "add_library(fixture STATIC a.cpp b.cpp)\n"
                      "target_precompile_headers(fixture PRIVATE <string>)\n",
    "value.h": "#pragma once\ninline int Value() { return 7; }\n",
    "a.cpp": '#include "value.h"\nint A() { return Value(); }\n',
    # Compiles in the batch only because a.cpp came first.
    "b.cpp": "int B() { return Value() + 1; }\n",
}


class CheckSources(unittest.TestCase):
    def build(self, root):
        build = os.path.join(root, "build")
        for args in ([CMAKE, "-S", root, "-B", build, "-G", GENERATOR, "-DCMAKE_UNITY_BUILD=ON",
                      "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON"], [CMAKE, "--build", build]):
            done = subprocess.run(args, capture_output=True, text=True)
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        return build

    def test_a_source_that_compiles_only_in_its_batch_is_named(self):
        with tempfile.TemporaryDirectory(prefix="orga-sources-") as root:
            write_tree(root, TREE)
            build = self.build(root)
            code, out = run("check-sources", build)
            self.assertEqual(code, 1, out)
            self.assertIn("b.cpp: does not compile on its own", out)
            self.assertNotIn("a.cpp: does not", out)
            self.assertIn("2 sources compiled on their own, 1 faults", out)

            write_tree(root, {"b.cpp": '#include "value.h"\n' + TREE["b.cpp"]})
            code, out = run("check-sources", self.build(root))
            self.assertEqual(code, 0, out)
            self.assertIn("2 sources compiled on their own, 0 faults", out)

    def test_since_a_commit_only_what_changed_and_what_includes_a_changed_header(self):
        with tempfile.TemporaryDirectory(prefix="orga-sources-") as root:
            write_tree(root, TREE)
            git = lambda *args: subprocess.run(["git", "-C", root, *args], capture_output=True, check=True)
            git("init", "-q")
            git("-c", "user.name=t", "-c", "user.email=t@t", "commit", "-qm", "fixture", "--allow-empty")
            base = subprocess.run(["git", "-C", root, "rev-parse", "HEAD"], capture_output=True, text=True).stdout.strip()
            git("add", "-A")
            git("-c", "user.name=t", "-c", "user.email=t@t", "commit", "-qm", "tree")
            build = self.build(root)
            cases = [
                (["--since", "HEAD"], 0, "0 sources compiled on their own, 0 faults"),
                (["--since", base], 1, "2 sources compiled on their own, 1 faults"),
            ]
            for args, expected, summary in cases:
                code, out = run("check-sources", build, *args)
                self.assertEqual(code, expected, out)
                self.assertIn(summary, out)
            # A changed header brings the sources that include it.
            write_tree(root, {"value.h": "+inline int Other() { return 1; }\n"})
            code, out = run("check-sources", build, "--since", "HEAD")
            self.assertEqual(code, 0, out)
            self.assertIn("1 sources compiled on their own, 0 faults", out)


if __name__ == "__main__":
    unittest.main()
