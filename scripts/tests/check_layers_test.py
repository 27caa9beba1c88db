"""scripts/check-layers on a small tree with one file per layer: the clean tree passes, and
each planted fault fails the check with a message naming the files."""
import os
import tempfile
import unittest

from treefixture import planted, run

# The Qt Widgets headers the checks know in these tests (a stand-in for Qt's folder).
WIDGETS = ("QPushButton", "qpushbutton.h", "QProgressBar", "qprogressbar.h", "QWidget")

CLEAN = {
    "core/Core.h": "#pragma once\n",
    "core/Core.cpp": '#include "Core.h"\n#include <QString>\n#include <firebird/Interface.h>\n',
    "core/tests/Core_test.cpp": '#include "Core.h"\n#include "TestApp.h"\n#include <gtest/gtest.h>\n',
    "platform/db/Db.h": '#include "Core.h"\n',
    "platform/net/Net.h": "#include <Core.h>\n",
    "platform/ui/Ui.h": '#include "Db.h"\n',
    "foundation/Strings.h": '#include "Ui.h"\n',
    "base/Base.h": "#include <Strings.h>\n",
    "base/tests/Base_test.cpp": '#include "Base.h"\n#include "TestApp.h"\n',
    "controls/combos/Combo.h": '#include "../../base/Base.h"\n',
    "controls/grids/Grid.h": '#include "Combo.h"\n',
    "database/sql/Sql.h": '#include "Base.h"\n',
    "database/schema/Schema.h": '#include "Sql.h"\n',
    "database/modules/Modules.h": '#include "Schema.h"\n',
    "database/modules/tests/Modules_test.cpp": '#include "Modules.h"\n#include "TestDb.h"\n',
    "database/modules/addresses/AddressData.h": '#include "Modules.h"\n',
    "database/modules/cashbook/CashData.h": '#include "Modules.h"\n',
    # A test of the data modules may make a widget, the windows may, and Qt Core is no widget.
    "database/modules/cashbook/tests/CashData_test.cpp": '#include "CashData.h"\n#include <QPushButton>\n',
    "printing/Print.h": '#include "Modules.h"\n#include "Grid.h"\n',
    "windows/lists/ListWindow.h": '#include "Grid.h"\n#include "Print.h"\n#include <QtWidgets/QWidget>\n',
    "windows/Interface.h": "#pragma once\n",
    "addresses/Addresses.h": '#include "ListWindow.h"\n#include "AddressData.h"\n',
    # A feature's window kit serves its own windows and tests.
    "addresses/AdrFenster.h": '#include "ListWindow.h"\n',
    "addresses/AdrListe.cpp": '#include "AdrFenster.h"\n',
    "addresses/tests/AdrListe_test.cpp": '#include "AdrFenster.h"\n',
    "cashbook/Cashbook.h": '#include "ListWindow.h"\n#include "CashData.h"\n',
    # A feature's test may drive another feature's windows.
    "cashbook/tests/Cashbook_test.cpp": '#include "Cashbook.h"\n#include "Addresses.h"\n',

    "main/Main.h": '#include "Cashbook.h"\n',
    "main/program/orgadesk.cpp": '#include "Main.h"\n',
    "setup/Setup.cpp": '#include "Net.h"\n#include "Base.h"\n',
    "testsupport/TestApp.h": '#include "Core.h"\n',
    "testsupport/database/TestDb.h": '#include "TestApp.h"\n#include "Modules.h"\n',
    "bench/grid_bench.cpp": '#include "Main.h"\n#include "TestDb.h"\n',
    "fuzz/support/FuzzSupport.h": '#include "Core.h"\n',
    # A build folder's copies are not sources of the project.
    "fees/build/CMakeCache.txt": "",
    "fees/build/Main.h": '#include "Main.h"\n',
}

# (what is planted, files written or appended to with "+", what the failure names)
FAULTS = [
    ("angle include upward", {"core/Core.cpp": "+#include <Base.h>\n"},
     "core/Core.cpp: includes Base.h (base/Base.h), which stands above core"),
    ("angle include upward by a path's end", {"foundation/Strings.h": "+#include <lists/ListWindow.h>\n"},
     "foundation/Strings.h: includes lists/ListWindow.h (windows/lists/ListWindow.h), which stands above foundation"),
    ("quoted include upward by a relative path", {"base/Base.h": '+#include "../windows/lists/ListWindow.h"\n'},
     "base/Base.h: includes ../windows/lists/ListWindow.h (windows/lists/ListWindow.h), which stands above base"),
    ("upward include in a .cc file", {"platform/db/Pool.cc": '#include "Ui.h"\n'},
     "platform/db/Pool.cc: includes Ui.h (platform/ui/Ui.h), which stands above platform/db"),
    ("upward include in a .hpp file", {"base/Forms.hpp": '#include "ListWindow.h"\n'},
     "base/Forms.hpp: includes ListWindow.h (windows/lists/ListWindow.h), which stands above base"),
    ("include of an upper .inc file", {"windows/Rows.inc": "", "controls/grids/Grid.h": '+#include "Rows.inc"\n'},
     "controls/grids/Grid.h: includes Rows.inc (windows/Rows.inc), which stands above controls"),
    ("a feature folder includes main", {"addresses/Addresses.h": '+#include "Main.h"\n'},
     "addresses/Addresses.h: includes Main.h (main/Main.h), which stands above addresses"),
    ("an earlier feature folder includes a later one", {"addresses/Addresses.h": '+#include "Cashbook.h"\n'},
     "addresses/Addresses.h: includes Cashbook.h (cashbook/Cashbook.h), which stands above addresses"),
    ("siblings of one line", {"platform/db/Db.h": '+#include "Net.h"\n'},
     "platform/db/Db.h: includes Net.h (platform/net/Net.h), which stands on one line with platform/db"),
    ("the programs are siblings", {"setup/Setup.cpp": '+#include "Main.h"\n'},
     "setup/Setup.cpp: includes Main.h (main/Main.h), which stands on one line with setup"),
    ("the data modules include a control", {"database/modules/Modules.h": '+#include "Grid.h"\n'},
     "database/modules/Modules.h: includes Grid.h (controls/grids/Grid.h), which stands on one line with "
     "database/modules"),
    ("a test of the data modules includes a control",
     {"database/modules/tests/Modules_test.cpp": '+#include <Combo.h>\n'},
     "database/modules/tests/Modules_test.cpp: includes Combo.h (controls/combos/Combo.h), which stands on one "
     "line with database/modules"),
    ("a control includes the database", {"controls/combos/Combo.h": '+#include "Sql.h"\n'},
     "controls/combos/Combo.h: includes Sql.h (database/sql/Sql.h), which stands on one line with controls"),
    ("a lower database folder includes a higher one", {"database/sql/Sql.h": '+#include "Schema.h"\n'},
     "database/sql/Sql.h: includes Schema.h (database/schema/Schema.h), which stands above database/sql"),
    ("a feature's modules include another feature's",
     {"database/modules/addresses/AddressData.h": '+#include "CashData.h"\n'},
     "database/modules/addresses/AddressData.h: includes CashData.h (database/modules/cashbook/CashData.h), "
     "another feature's modules, which database/modules/addresses must not use"),
    ("the shared modules include a feature's", {"database/modules/Modules.h": '+#include "AddressData.h"\n'},
     "database/modules/Modules.h: includes AddressData.h (database/modules/addresses/AddressData.h), "
     "a feature's modules, which the shared modules of database/modules must not use"),
    ("a test of the shared modules includes a feature's",
     {"database/modules/tests/Modules_test.cpp": '+#include "CashData.h"\n'},
     "database/modules/tests/Modules_test.cpp: includes CashData.h (database/modules/cashbook/CashData.h), "
     "a feature's modules"),
    ("a test helper that stands above the test", {"base/tests/Base_test.cpp": '+#include "TestDb.h"\n'},
     "base/tests/Base_test.cpp: includes TestDb.h (testsupport/database/TestDb.h), a test helper that "
     "includes database/modules/Modules.h, which stands above base"),
    ("a layer includes the fuzz support", {"core/Core.cpp": '+#include "FuzzSupport.h"\n'},
     "core/Core.cpp: includes FuzzSupport.h (fuzz/support/FuzzSupport.h), which stands above core"),
    ("a feature folder includes another feature's window kit", {"cashbook/Konto.cpp": '#include "AdrFenster.h"\n'},
     "cashbook/Konto.cpp: includes AdrFenster.h (addresses/AdrFenster.h), the window kit of addresses, which "
     "cashbook must not use (what two features share lives in windows/forms/)"),
    ("a feature folder includes another feature's window", {"cashbook/Konto.cpp": '#include "Addresses.h"\n'},
     "cashbook/Konto.cpp: includes Addresses.h (addresses/Addresses.h), a file of addresses, which cashbook must "
     "not use"),
    ("a feature's header includes a header of a lower feature's sub-folder",
     {"addresses/support/AdrKarte.h": "#pragma once\n", "cashbook/Cashbook.h": '+#include <support/AdrKarte.h>\n'},
     "cashbook/Cashbook.h: includes support/AdrKarte.h (addresses/support/AdrKarte.h), a file of addresses"),
    ("a feature's test includes another feature's window kit",
     {"cashbook/tests/Konto_test.cpp": '#include "AdrFenster.h"\n'},
     "cashbook/tests/Konto_test.cpp: includes AdrFenster.h (addresses/AdrFenster.h), the window kit of addresses"),
    ("a folder outside the order", {"reports/Report.cpp": '#include "Core.h"\n'},
     "reports/Report.cpp: its folder is not in the layer order"),
    ("an include that names no file", {"core/Core.cpp": "+#include CORE_EXTRA\n"},
     "core/Core.cpp: #include CORE_EXTRA names no file"),
    ("a data module includes a Qt Widgets header", {"database/modules/Modules.cpp": "#include <QPushButton>\n"},
     "database/modules/Modules.cpp: includes QPushButton, a Qt Widgets header, which the data layers must not use"),
    ("a feature's data module includes one by its file name",
     {"database/modules/cashbook/CashData.h": '+#include "qprogressbar.h"\n'},
     "database/modules/cashbook/CashData.h: includes qprogressbar.h, a Qt Widgets header"),
    ("the SQL layer includes one by its module's path", {"database/sql/Sql.h": "+#include <QtWidgets/QLabel>\n"},
     "database/sql/Sql.h: includes QtWidgets/QLabel, a Qt Widgets header"),
    ("the schema layer includes the whole module", {"database/schema/Schema.h": "+#include <QtWidgets>\n"},
     "database/schema/Schema.h: includes QtWidgets, a Qt Widgets header"),
]


class CheckLayersTest(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory(prefix="orga-qtwidgets-")
        self.addCleanup(folder.cleanup)
        for name in WIDGETS:
            open(os.path.join(folder.name, name), "w").close()
        self.widgets = folder.name

    def check(self, faults, widgets=None):
        with planted(CLEAN, faults) as root:
            return run("check-layers", root, "--qt-widgets", widgets or self.widgets)

    def test_clean_tree_passes(self):
        code, output = self.check({})
        self.assertEqual(code, 0, output)
        self.assertIn("0 faults", output)

    def test_each_planted_fault_fails_naming_it(self):
        for what, files, message in FAULTS:
            with self.subTest(what):
                code, output = self.check(files)
                self.assertEqual(code, 1, output)
                self.assertIn(message, output)

    def test_upward_include_is_found_in_every_source_extension(self):
        for ext in ("h", "hh", "hpp", "hxx", "inc", "ipp", "c", "cc", "cpp", "cxx", "CPP"):
            with self.subTest(ext):
                code, output = self.check({f"core/Extra.{ext}": '#include "Db.h"\n'})
                self.assertEqual(code, 1, output)
                self.assertIn(f"core/Extra.{ext}: includes Db.h (platform/db/Db.h), which stands above core",
                              output)

    def test_a_header_name_twice_fails_naming_both_paths(self):
        code, output = self.check({"controls/tests/support/GridTest.h": "",
                                   "platform/ui/tests/grids/support/GridTest.h": ""})
        self.assertEqual(code, 1, output)
        self.assertIn("GridTest.h exists 2 times (controls/tests/support/GridTest.h, "
                      "platform/ui/tests/grids/support/GridTest.h)", output)

    def test_without_the_qt_widgets_headers_the_check_fails_saying_so(self):
        code, output = self.check({}, widgets=os.path.join(self.widgets, "missing"))
        self.assertEqual(code, 1, output)
        self.assertIn("the Qt Widgets headers were not found", output)

    def test_a_twice_named_header_is_checked_for_both_places(self):
        code, output = self.check({"windows/Db.h": "", "core/Extra.cpp": '#include "Db.h"\n'})
        self.assertEqual(code, 1, output)
        self.assertIn("core/Extra.cpp: includes Db.h (platform/db/Db.h), which stands above core", output)
        self.assertIn("core/Extra.cpp: includes Db.h (windows/Db.h), which stands above core", output)


if __name__ == "__main__":
    unittest.main()
