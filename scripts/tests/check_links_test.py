"""scripts/check-links on a small CMake project declared with the project's own functions
(cmake/Orgadesk.cmake) and link graph (cmake/LinkGraph.cmake): the clean project passes, and
each planted link fails the check with a message naming both targets."""
import os
import subprocess
import unittest

from treefixture import REPO, planted, run

CMAKE = os.environ.get("ORGA_CMAKE", "cmake")
GENERATOR = os.environ.get("ORGA_CMAKE_GENERATOR", "Ninja")

TOP = f"""cmake_minimum_required(VERSION 3.25)
project(LinkFixture LANGUAGES CXX)
include({REPO}/cmake/Orgadesk.cmake)
foreach(stub GTest::gtest GTest::gtest_main GTest::gmock)
  add_library(${{stub}} INTERFACE IMPORTED)
endforeach()
foreach(folder core platform/db platform/net base controls database/sql database/modules database/modules/addresses
    database/modules/cashbook windows addresses main testsupport bench)
  add_subdirectory(${{folder}})
endforeach()
include({REPO}/cmake/LinkGraph.cmake)
"""


def library(folder, name, links, more=""):
    """A folder of one library linking links; `more` is added to its CMakeLists.txt."""
    return {f"{folder}/CMakeLists.txt":
            f"orga_add_library({name})\ntarget_link_libraries({name} PUBLIC {links})\n{more}",
            f"{folder}/{name}.cpp": ""}


CLEAN = {"CMakeLists.txt": TOP,
         "core/CMakeLists.txt": "orga_add_library(core)\norga_add_tests(core LIBS core)\n",
         "core/core.cpp": "", "core/tests/core_test.cpp": "",
         **library("platform/db", "platform_db", "core"),
         **library("platform/net", "platform_net", "core"),
         **library("base", "base", "platform_db platform_net", "orga_add_tests(base LIBS base)\n"),
         "base/tests/base_test.cpp": "",
         **library("controls", "controls", "base"),
         **library("database/sql", "database_sql", "base"),
         **library("database/modules", "database_modules", "database_sql",
                   "orga_add_tests(modules LIBS database_modules testsupport_db)\n"),
         "database/modules/tests/modules_test.cpp": "",
         **library("database/modules/addresses", "database_modules_addresses", "database_modules"),
         **library("database/modules/cashbook", "database_modules_cashbook", "database_modules"),
         **library("windows", "windows", "database_modules controls"),
         **library("addresses", "addresses", "windows database_modules_addresses"),
         **library("main", "main_lib", "addresses", "add_executable(orgadesk program/orgadesk.cpp)\n"
                   "target_link_libraries(orgadesk PRIVATE main_lib)\n"),
         "main/program/orgadesk.cpp": "",
         **library("testsupport", "testsupport", "core", "add_subdirectory(database)\n"),
         **library("testsupport/database", "testsupport_db", "testsupport database_modules"),
         "bench/CMakeLists.txt": "add_executable(grid_bench grid_bench.cpp)\n"
                                 "target_link_libraries(grid_bench PRIVATE main_lib testsupport_db)\n",
         "bench/grid_bench.cpp": ""}

# (what is planted, lines appended to CMakeLists files, what the failure names)
FAULTS = [
    ("a link to a higher library", {"base/CMakeLists.txt": "+target_link_libraries(base PUBLIC windows)\n"},
     "base (base) links windows (windows), which stands above base"),
    ("a link through an alias in a variable",
     {"windows/CMakeLists.txt": "+add_library(Orga::Top ALIAS windows)\n",
      "base/CMakeLists.txt": "+set(upper Orga::Top)\ntarget_link_libraries(base PRIVATE ${upper})\n"},
     "base (base) links windows (windows), which stands above base"),
    ("a link in a generator expression",
     {"base/CMakeLists.txt": "+target_link_libraries(base PRIVATE $<$<CONFIG:Debug>:windows>)\n"},
     "base (base) links windows (windows), which stands above base"),
    ("a link to the archive's file",
     {"base/CMakeLists.txt": "+target_link_libraries(base PRIVATE $<TARGET_FILE_DIR:core>/libwindows.a)\n"},
     "base (base) links windows (windows), which stands above base"),
    ("a test links a library above its folder", {"core/CMakeLists.txt": "+orga_add_tests(upper DIR tests/upper LIBS base)\n",
                                                 "core/tests/upper/upper_test.cpp": ""},
     "links base (base), which stands above core"),
    ("siblings of one line", {"platform/db/CMakeLists.txt": "+target_link_libraries(platform_db PRIVATE platform_net)\n"},
     "platform_db (platform/db) links platform_net (platform/net), which stands on one line with platform/db"),
    ("the data modules link the controls",
     {"database/modules/CMakeLists.txt": "+target_link_libraries(database_modules PUBLIC controls)\n"},
     "database_modules (database/modules) links controls (controls), which stands on one line with database/modules"),
    ("the controls link the database",
     {"controls/CMakeLists.txt": "+target_link_libraries(controls PRIVATE database_sql)\n"},
     "controls (controls) links database_sql (database/sql), which stands on one line with controls"),
    ("a lower database library links a higher one",
     {"database/sql/CMakeLists.txt": "+target_link_libraries(database_sql PRIVATE database_modules)\n"},
     "database_sql (database/sql) links database_modules (database/modules), which stands above database/sql"),
    ("a feature folder links main", {"addresses/CMakeLists.txt": "+target_link_libraries(addresses PUBLIC main_lib)\n"},
     "addresses (addresses) links main_lib (main), which stands above addresses"),
    ("a feature's modules link another feature's",
     {"database/modules/addresses/CMakeLists.txt":
      "+target_link_libraries(database_modules_addresses PUBLIC database_modules_cashbook)\n"},
     "database_modules_addresses (database/modules/addresses) links database_modules_cashbook "
     "(database/modules/cashbook), another feature's modules, which database/modules/addresses must not use"),
    ("the shared modules link a feature's",
     {"database/modules/CMakeLists.txt": "+target_link_libraries(database_modules PUBLIC database_modules_addresses)\n"},
     "database_modules (database/modules) links database_modules_addresses (database/modules/addresses), "
     "a feature's modules, which the shared modules of database/modules must not use"),
    ("a library links the test support", {"windows/CMakeLists.txt": "+target_link_libraries(windows PUBLIC testsupport)\n"},
     "windows (windows) links testsupport (testsupport), the test support, which only tests, bench and fuzz may link"),
    ("the program links the test support",
     {"main/CMakeLists.txt": "+target_link_libraries(orgadesk PRIVATE testsupport_db)\n"},
     "orgadesk (main) links testsupport_db (testsupport/database), the test support"),
    ("the test support links a measuring program's library",
     {"bench/CMakeLists.txt": "+add_library(bench_support STATIC grid_bench.cpp)\n",
      "testsupport/CMakeLists.txt": "+target_link_libraries(testsupport PUBLIC bench_support)\n"},
     "testsupport (testsupport) links bench_support (bench), which stands above the test support"),
    ("a target outside the order", {"CMakeLists.txt": "+add_subdirectory(reports)\n",
                                    "reports/CMakeLists.txt": "add_library(reports STATIC reports.cpp)\n",
                                    "reports/reports.cpp": ""},
     "reports (reports): its folder is not in the layer order"),
]


class CheckLinksTest(unittest.TestCase):
    def check(self, faults):
        with planted(CLEAN, faults) as root:
            build = os.path.join(root, "build")
            configured = subprocess.run([CMAKE, "-S", root, "-B", build, "-G", GENERATOR],
                                        capture_output=True, text=True)
            self.assertEqual(configured.returncode, 0, configured.stdout + configured.stderr)
            return run("check-links", os.path.join(build, "link-graph.tsv"))

    def test_clean_project_passes(self):
        code, output = self.check({})
        self.assertEqual(code, 0, output)
        self.assertIn("0 faults", output)

    def test_each_planted_link_fails_naming_it(self):
        for what, files, message in FAULTS:
            with self.subTest(what):
                code, output = self.check(files)
                self.assertEqual(code, 1, output)
                self.assertIn(message, output)


if __name__ == "__main__":
    unittest.main()
