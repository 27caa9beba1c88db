"""scripts/run, scripts/confwerk and scripts/test on a copy of the scripts with stand-ins for
the package installer, cmake, ctest and the programs: all three must configure the one build
folder alike and use the same compiler cache, or the second command builds everything again."""
import os
import shutil
import stat
import subprocess
import tempfile
import unittest

from treefixture import SCRIPTS

# Records its arguments and the compiler-cache settings it was started with.
RECORDER = """#!/bin/sh
echo "$(basename "$0") $* | CCACHE_DIR=$CCACHE_DIR CCACHE_SLOPPINESS=$CCACHE_SLOPPINESS" >> "$ORGA_CALLS"
"""


def executable(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)


class BuildCommands(unittest.TestCase):
    def calls_of(self, script):
        with tempfile.TemporaryDirectory(prefix="orga-commands-") as root:
            os.makedirs(os.path.join(root, "scripts"))
            for name in ("run", "confwerk", "test", "build-setup"):
                shutil.copy(os.path.join(SCRIPTS, name), os.path.join(root, "scripts", name))
            executable(os.path.join(root, "scripts", "install-deps"), "#!/bin/sh\n")
            bin_dir = os.path.join(root, "bin")
            for tool in ("cmake", "ctest"):
                executable(os.path.join(bin_dir, tool), RECORDER)
            executable(os.path.join(bin_dir, "sudo"), '#!/bin/sh\nshift\nexec "$@"\n')
            for program in ("orgadesk", "confwerk"):
                executable(os.path.join(root, "build", "main", program), "#!/bin/sh\n")
            calls = os.path.join(root, "calls")
            env = {k: v for k, v in os.environ.items() if not k.startswith("CCACHE_") and k != "ORGA_BUILD_DIR"}
            env.update(PATH=bin_dir + os.pathsep + env["PATH"], ORGA_CALLS=calls, HOME=root)
            done = subprocess.run(["bash", os.path.join(root, "scripts", script)], env=env,
                                  capture_output=True, text=True)
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
            with open(calls, encoding="utf-8") as f:
                return [line.replace(root, "<root>").strip() for line in f]

    def test_the_three_commands_configure_alike_and_share_the_compiler_cache(self):
        configures = {}
        for script in ("run", "confwerk", "test"):
            calls = self.calls_of(script)
            configure = [c for c in calls if c.startswith("cmake -S")]
            self.assertEqual(len(configure), 1, calls)
            self.assertIn("CCACHE_DIR=<root>/.cache/orgadesk-ccache", configure[0])
            self.assertTrue(any(c.startswith("cmake --build build") for c in calls), calls)
            configures[script] = configure[0]
        self.assertEqual(configures["run"], configures["test"])
        self.assertEqual(configures["confwerk"], configures["test"])


if __name__ == "__main__":
    unittest.main()
