"""The set-up's apt entries come from whatever mirrors a machine's apt
configuration names, in either file format, and from nothing else."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "apt_sources.py")


def run(etc, mode):
    env = dict(os.environ, TARN_APT_ETC=etc, TARN_OS_RELEASE=os.path.join(etc, "os-release"))
    return subprocess.run([sys.executable, SCRIPT, mode], env=env, capture_output=True, text=True)


class AptSourcesTest(unittest.TestCase):
    def machine(self, files):
        etc = tempfile.mkdtemp()
        os.makedirs(os.path.join(etc, "sources.list.d"))
        files = dict({"os-release": 'NAME="Debian"\nVERSION_CODENAME=bookworm\n'}, **files)
        for name, text in files.items():
            with open(os.path.join(etc, name), "w") as f:
                f.write(text)
        return etc

    def test_deb822_and_one_line_entries(self):
        etc = self.machine({
            "sources.list.d/debian.sources": (
                "Types: deb\n# a comment\nURIs: file:///srv/mirror-a/debian/\n"
                "Suites: bookworm bookworm-updates\nComponents: main contrib\n"
                "Signed-By: /usr/share/keyrings/k.gpg\n\n"
                "Types: deb\nURIs: file:///srv/mirror-off/debian\nSuites: bookworm-security\n"
                "Components: main\nEnabled: no\n\n"
                "Types: deb\nURIs: file:///srv/node\nSuites: nodistro\n"
                "Components: main\n"),
            "sources.list": (
                "deb [arch=amd64 signed-by=/k2.gpg] file:///srv/mirror-b/debian-security "
                "bookworm-security main\n# deb file:///srv/commented/debian bookworm main\n"
                "deb file:///srv/no-main/debian bookworm non-free\n"),
            "sources.list.d/old.list.disabled": "deb file:///srv/disabled/debian bookworm main\n",
        })
        src = run(etc, "src")
        self.assertEqual(src.returncode, 0, src.stderr)
        self.assertEqual(src.stdout.splitlines(), [
            "deb-src [signed-by=/k2.gpg] file:///srv/mirror-b/debian-security bookworm-security main",
            "deb-src [signed-by=/usr/share/keyrings/k.gpg] file:///srv/mirror-a/debian bookworm main",
            "deb-src [signed-by=/usr/share/keyrings/k.gpg] file:///srv/mirror-a/debian "
            "bookworm-updates main",
        ])
        backports = run(etc, "backports")
        self.assertEqual(backports.stdout.splitlines(), [
            "deb [signed-by=/usr/share/keyrings/k.gpg] file:///srv/mirror-a/debian "
            "bookworm-backports main",
        ])

    def test_a_machine_without_the_release_fails_plainly(self):
        etc = self.machine({"sources.list": "deb file:///srv/trixie/debian trixie main\n"})
        for mode in ("src", "backports"):
            result = run(etc, mode)
            self.assertNotEqual(result.returncode, 0)
            self.assertEqual(result.stdout, "")
            self.assertIn("no bookworm suite", result.stderr)


if __name__ == "__main__":
    unittest.main()
