"""scripts/install-deps while another package manager holds apt's locks: the real apt-get, on a
package root of its own in a temporary folder (APT_CONFIG), with this test holding the lock of
the package lists and dpkg's lock as the daily updates of a freshly started machine do. It says
that it waits, waits, and goes on once the locks are free, without installing anything: the one
package it finds missing is installed already in that root."""
import fcntl
import os
import shutil
import stat
import subprocess
import tempfile
import unittest

from treefixture import SCRIPTS

MISSING = "xauth"

# Every package but MISSING is installed, as dpkg-query says it.
DPKG_QUERY = """#!/bin/sh
for last; do :; done
[ "$last" = "%s" ] && exit 1
printf 'install ok installed'
""" % MISSING


def executable(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)


def apt_root(root):
    """An apt configuration whose every folder is below root, with an empty package source and
    MISSING installed; dpkg itself is never run."""
    for folder in ("lists/partial", "cache/archives/partial", "state", "dpkg/updates", "etc/sources.list.d",
                   "etc/preferences.d", "etc/apt.conf.d", "log", "repo"):
        os.makedirs(os.path.join(root, folder))
    open(os.path.join(root, "repo", "Packages"), "w").close()
    with open(os.path.join(root, "etc", "sources.list"), "w", encoding="utf-8") as f:
        f.write("deb [trusted=yes] file:%s ./\n" % os.path.join(root, "repo"))
    with open(os.path.join(root, "dpkg", "status"), "w", encoding="utf-8") as f:
        f.write("Package: %s\nStatus: install ok installed\nPriority: optional\nSection: x11\n"
                "Maintainer: Test <test@example.org>\nArchitecture: all\nVersion: 1.0\nDescription: test\n\n" % MISSING)
    config = os.path.join(root, "apt.conf")
    settings = {
        "Dir::State": "state", "Dir::State::Lists": "lists", "Dir::State::status": "dpkg/status",
        "Dir::Cache": "cache", "Dir::Log": "log", "Dir::Etc::sourcelist": "etc/sources.list",
        "Dir::Etc::sourceparts": "etc/sources.list.d", "Dir::Etc::preferencesparts": "etc/preferences.d",
        "Dir::Etc::parts": "etc/apt.conf.d", "Dir::Bin::dpkg": "/bin/false",
    }
    with open(config, "w", encoding="utf-8") as f:
        for name, value in settings.items():
            f.write('%s "%s";\n' % (name, value if value.startswith("/") else os.path.join(root, value)))
    return config


class Lock:
    """Holds the lock file path as apt and dpkg take it (fcntl), until released."""

    def __init__(self, path):
        self.path = path
        self.fd = os.open(path, os.O_RDWR | os.O_CREAT, 0o640)
        fcntl.lockf(self.fd, fcntl.LOCK_EX)

    def release(self):
        os.close(self.fd)


@unittest.skipUnless(shutil.which("apt-get"), "apt-get is not installed")
class InstallDeps(unittest.TestCase):
    def test_it_waits_for_the_locks_another_package_manager_holds(self):
        with tempfile.TemporaryDirectory(prefix="orga-apt-") as root:
            config = apt_root(os.path.join(root, "apt"))
            bin_dir = os.path.join(root, "bin")
            os.makedirs(bin_dir)
            executable(os.path.join(bin_dir, "dpkg-query"), DPKG_QUERY)
            executable(os.path.join(bin_dir, "locale"), "#!/bin/sh\nprintf 'C\\nde_DE.utf8\\nen_US.utf8\\n'\n")
            executable(os.path.join(bin_dir, "id"), "#!/bin/sh\necho 0\n")
            env = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ["PATH"], APT_CONFIG=config)
            # The lock of the package lists (apt-get update) and dpkg's (apt-get install).
            locks = [Lock(os.path.join(root, "apt", "lists", "lock")),
                     Lock(os.path.join(root, "apt", "dpkg", "lock-frontend"))]
            script = subprocess.Popen(["bash", os.path.join(SCRIPTS, "install-deps")], env=env,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            said = []
            try:
                # Each lock is let go once the script has said that it waits for it.
                for lock in locks:
                    while True:
                        line = script.stderr.readline()
                        said.append(line)
                        self.assertTrue(line, "no word of waiting for %s:\n%s" % (lock.path, "".join(said)))
                        if line.startswith("install-deps: Could not get lock %s. It is held by process %d"
                                           % (lock.path, os.getpid())):
                            self.assertIn("waiting for it", line)
                            break
                    lock.release()
                said.append(script.stderr.read())
            finally:
                if script.poll() is None:
                    script.kill()
                script.wait()
                script.stderr.close()
            self.assertEqual(script.returncode, 0, "".join(said))


if __name__ == "__main__":
    unittest.main()
