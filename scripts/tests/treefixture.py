"""Small source trees in a temporary folder, and the checks run on them as the build runs them."""
import os
import subprocess
import sys
import tempfile

SCRIPTS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
REPO = os.path.dirname(SCRIPTS)


def write_tree(root, files):
    """Writes {path: text} below root; a text starting with "+" is appended to the file."""
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        if text.startswith("+"):
            with open(full, "a", encoding="utf-8") as f:
                f.write(text[1:])
        else:
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)


def planted(base, faults):
    """A temporary folder holding the base tree with the faults written over it."""
    folder = tempfile.TemporaryDirectory(prefix="orga-layers-")
    write_tree(folder.name, base)
    write_tree(folder.name, faults)
    return folder


def run(script, *args):
    """(exit code, output) of one of the scripts."""
    done = subprocess.run([sys.executable, os.path.join(SCRIPTS, script), *args],
                          capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr
