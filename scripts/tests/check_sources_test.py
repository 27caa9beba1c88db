"""scripts/check-sources on a small unity-built library: the batch compiles although one source
uses a header that only the source before it includes; the check names that source, and passes
once it includes what it uses. Since a commit it checks what changed and what reaches a change
through its includes; a passing whole check on a committed tree writes the base, and so does a
passing check since the base when asked to move it."""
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


# A header change that breaks c.cpp through wrap.h: value.h stops including other.h, which
# c.cpp uses; in the batch a.cpp includes it first.
THROUGH = {
    "CMakeLists.txt": TREE["CMakeLists.txt"].replace("a.cpp b.cpp", "a.cpp c.cpp"),
    "other.h": "#pragma once\ninline int Other() { return 1; }\n",
    "value.h": '#pragma once\n#include "other.h"\ninline int Value() { return 7; }\n',
    "wrap.h": '#pragma once\n#include "value.h"\n',
    "a.cpp": '#include "other.h"\nint A() { return Other(); }\n',
    "c.cpp": '#include "wrap.h"\nint C() { return Value() + Other(); }\n',
}

# Includes found as the compiler finds them: src/a.cpp reaches inc/wrap.h by "../", and wrap.h's
# "value.h" is inc/value.h beside it; src/b.cpp's "value.h" is src/value.h beside it, not the
# inc/value.h of the include folder.
FOLDERS = {
    "CMakeLists.txt": "cmake_minimum_required(VERSION 3.25)\nproject(SourcesFixture LANGUAGES CXX)\n"
                      "add_library(fixture STATIC src/a.cpp src/b.cpp)\n"
                      "target_include_directories(fixture PRIVATE inc)\n",
    "inc/value.h": "#pragma once\ninline int Value() { return 7; }\n",
    "inc/wrap.h": '#pragma once\n#include "value.h"\n',
    "src/value.h": "#pragma once\ninline int Near() { return 1; }\n",
    "src/a.cpp": '#include "../inc/wrap.h"\nint A() { return Value(); }\n',
    "src/b.cpp": '#include "value.h"\nint B() { return Near(); }\n',
}


class CheckSources(unittest.TestCase):
    def commit(self, root):
        """Commits the whole tree of root (a repository from the first call on); the commit."""
        git = lambda *args: subprocess.run(["git", "-C", root, *args], capture_output=True, text=True, check=True)
        if not os.path.isdir(os.path.join(root, ".git")):
            git("init", "-q")
            write_tree(root, {".gitignore": "build/\n"})
        git("add", "-A")
        git("-c", "user.name=t", "-c", "user.email=t@t", "commit", "-qm", "tree", "--allow-empty")
        return git("rev-parse", "HEAD").stdout.strip()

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

    def test_since_a_commit_a_source_that_reaches_a_changed_header_through_another_is_checked(self):
        with tempfile.TemporaryDirectory(prefix="orga-sources-") as root:
            write_tree(root, THROUGH)
            self.commit(root)
            write_tree(root, {"value.h": THROUGH["value.h"].replace('#include "other.h"\n', "")})
            build = self.build(root)
            code, out = run("check-sources", build, "--since", "HEAD")
            self.assertEqual(code, 1, out)
            self.assertIn("c.cpp: does not compile on its own", out)
            self.assertIn("1 sources compiled on their own, 1 faults", out)

    def test_since_a_commit_includes_are_found_beside_the_including_file_first(self):
        # (the header that changes so that what reaches it no longer compiles, the sources named)
        cases = [
            ("inc/wrap.h", {"a.cpp"}),
            ("inc/value.h", {"a.cpp"}),
            ("src/value.h", {"b.cpp"}),
        ]
        for header, named in cases:
            with self.subTest(header), tempfile.TemporaryDirectory(prefix="orga-sources-") as root:
                write_tree(root, FOLDERS)
                self.commit(root)
                build = self.build(root)
                write_tree(root, {header: "+#error changed\n"})
                code, out = run("check-sources", build, "--since", "HEAD")
                self.assertEqual(code, 1, out)
                faults = {line.split(":")[0].rsplit("/", 1)[-1] for line in out.splitlines()
                          if line.endswith("does not compile on its own")}
                self.assertEqual(faults, named, out)
                self.assertIn(f"{len(named)} sources compiled on their own, {len(named)} faults", out)

    def test_a_whole_check_writes_the_base_when_it_passes_on_a_committed_tree(self):
        fixed = {"b.cpp": '#include "value.h"\n' + TREE["b.cpp"]}
        # (what the tree holds beyond the commit, files written after committing, base written)
        cases = [
            ("a passing tree", fixed, {}, True),
            ("a source that does not compile on its own", {}, {}, False),
            ("an uncommitted change", fixed, {"value.h": "+inline int Other() { return 1; }\n"}, False),
        ]
        for what, committed, uncommitted, written in cases:
            with self.subTest(what), tempfile.TemporaryDirectory(prefix="orga-sources-") as root:
                write_tree(root, {**TREE, **committed, "check-sources.base": "old\n"})
                head = self.commit(root)
                write_tree(root, uncommitted)
                base = os.path.join(root, "check-sources.base")
                code, out = run("check-sources", self.build(root), "--write-base", base)
                self.assertEqual(code, 0 if committed else 1, out)
                with open(base, encoding="utf-8") as f:
                    self.assertEqual(f.read().strip(), head if written else "old", out)

    def test_a_check_since_the_base_moves_it_when_it_passes_on_a_committed_tree(self):
        fixed = {"b.cpp": '#include "value.h"\n' + TREE["b.cpp"]}
        # (the change committed after the base, whether the base moves to it)
        cases = [
            ("a change that compiles on its own", {"value.h": TREE["value.h"] + "inline int Other() { return 1; }\n"}, True),
            ("a change that breaks a source on its own", {"b.cpp": TREE["b.cpp"]}, False),
        ]
        for what, change, moved in cases:
            with self.subTest(what), tempfile.TemporaryDirectory(prefix="orga-sources-") as root:
                write_tree(root, {**TREE, **fixed})
                first = self.commit(root)
                write_tree(root, {**change, "check-sources.base": first + "\n"})
                head = self.commit(root)
                base = os.path.join(root, "check-sources.base")
                code, out = run("check-sources", self.build(root), "--since-file", base, "--move-base")
                self.assertEqual(code, 0 if moved else 1, out)
                with open(base, encoding="utf-8") as f:
                    self.assertEqual(f.read().strip(), head if moved else first, out)

    def test_a_check_since_a_stale_base_fails_at_once_naming_the_command_that_moves_it(self):
        fixed = {"b.cpp": '#include "value.h"\n' + TREE["b.cpp"]}
        with tempfile.TemporaryDirectory(prefix="orga-sources-") as root:
            write_tree(root, {**TREE, **fixed})
            first = self.commit(root)
            # Both sources include value.h: a change to it reaches two sources.
            write_tree(root, {"value.h": TREE["value.h"] + "inline int Other() { return 1; }\n",
                              "check-sources.base": first + "\n"})
            self.commit(root)
            base = os.path.join(root, "check-sources.base")
            build = self.build(root)
            # (budget, exit code, said, not said)
            cases = [("1", 1, "--move-base", "compiled on their own"),
                     ("2", 0, "2 sources compiled on their own", "stale")]
            for budget, wanted, said, unsaid in cases:
                with self.subTest(budget=budget):
                    code, out = run("check-sources", build, "--since-file", base, "--budget", budget)
                    self.assertEqual(code, wanted, out)
                    self.assertIn(said, out)
                    self.assertNotIn(unsaid, out)

if __name__ == "__main__":
    unittest.main()
