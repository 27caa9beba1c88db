# Shared build rules: every library and test of the project is declared through these two
# functions so that warnings, precompiled headers and test labels stay the same everywhere.

# CI builds with ORGA_WERROR=ON (scripts/test), so that no warning stays.
option(ORGA_WERROR "Treat compiler warnings as errors" OFF)
set(ORGA_WARNINGS -Wall -Wextra)
if(ORGA_WERROR)
  list(APPEND ORGA_WARNINGS -Werror)
endif()

# Unity builds (-DCMAKE_UNITY_BUILD=ON) compile a target's sources in batches, one translation
# unit each, so that the Qt and GoogleTest headers are parsed once per batch instead of once per
# source. GCC takes a source included into a batch for a header and would warn about every test
# fixture in an anonymous namespace (-Wsubobject-linkage); the per-source builds keep the check.
if(CMAKE_UNITY_BUILD)
  list(APPEND ORGA_WARNINGS -Wno-subobject-linkage)
endif()
# The sources of one target must not define the same name in an anonymous namespace or as a
# static function, or they cannot share a batch. The sources below define a helper another
# source of their target defines too, so they compile alone (a rename brings one back).
set(ORGA_UNITY_ALONE
  attendance/am_DruckAnwesenheitJahresliste.cpp  # Rand, Seiten
  attendance/am_MitPlanerUrlaub.cpp  # Feld
  attendance/am_Mithis_Bez_FF.cpp  # Seite
  base/Hook.cpp  # Registry
  base/jqn_XmlObjects.cpp  # RaiseListIndex
  base/tests/jqnIBConfigFile_test.cpp  # ReadBytes
  blog/dm_BlogToTemplate.cpp  # NichtGesperrt
  blog/rv_BlogEintragKarte.cpp  # kQuelle
  cashbook/am_kubKassenbuch_2012_Seiten.cpp  # Geld
  cashbook/tests/KassenbuchDruck_test.cpp  # D
  cashbook/tests/KassenbuchStamm_test.cpp  # D
  controls/combos/jqnCombo.cpp  # today
  controls/combos/vz7_KeyComboBox.cpp  # WindowFocusOnly
  controls/dates/jqnPickDate.cpp  # toQColor, today
  controls/edits/vz7_EditToolPanel.cpp  # ButtonSize
  controls/forms/ML_ComCtrls.cpp  # Edges, Glyph
  controls/tests/grids/jqnDbGrid_test.cpp  # Col
  controls/tests/jqnCombo_test.cpp  # D, T, press, type
  controls/tests/jqnDatumAusText_test.cpp  # D
  controls/tests/jqnPickDate_test.cpp  # D, T, press
  controls/tests/jqndbCombo_test.cpp  # D, press, type
  controls/tests/qj_EingabeDatum_test.cpp  # D
  controls/tests/vz7_DatumButton_test.cpp  # D, T
  database/definition/tests/child_list_procedures_test.cpp  # Cell, RowsCase
  database/definition/tests/households_test.cpp  # SqlDate
  database/modules/BundeslandAbfrage.cpp  # Installed
  database/modules/PasswortAbfrage.cpp  # Installed
  database/modules/addresses/dm_Adr.cpp  # Feld
  database/modules/addresses/dm_BIC.cpp  # kBicPos
  database/modules/cashbook/dm_KUB_Schreiben.cpp  # EintragSpalten, Verbindung
  database/modules/cashbook/dm_SepaCamt.cpp  # Betrag, Pfad, Suche
  database/modules/dm_Init_Katalog.cpp  # Leer
  database/modules/dm_Korrektur_chain.cpp  # Exec
  database/modules/dm_OT_Jahressoll.cpp  # Datum
  database/modules/dm_OT_Werte.cpp  # Nr
  database/modules/organiser/TTerminRecord.cpp  # Feld
  database/modules/organiser/dm_Org_Termine.cpp  # Zeit, clNone
  database/modules/organiser/dm_Termin_Desktop.cpp  # Datum
  database/modules/organiser/dm_Termin_Export.cpp  # IdListe
  database/modules/organiser/dm_Termin_Import.cpp  # Datum
  database/modules/organiser/vz7_vcalendar_write.cpp  # Datum, Zeit
  database/schema/jqnFIBDef.cpp  # Log
  database/schema/jqnFIBDef_store.cpp  # Log
  database/sql/vz7_fib.cpp  # Module
  foundation/bankfiles/jqn_DTA.cpp  # cents
  foundation/tests/TLand_test.cpp  # D, T
  foundation/tests/jqnIniFile_test.cpp  # readBytes, writeBytes
  foundation/tests/vz7_date_holidays_test.cpp  # D, T
  foundation/tests/vz7_date_test.cpp  # D, T
  foundation/vz7_date.cpp  # ymd
  foundation/vz7_date_texts.cpp  # isAsciiDigit
  mail/am_MailinglisteEingabe.cpp  # Group, MaxAnhang
  organiser/am_NotizBrowser.cpp  # FilterBox
  organiser/am_OwnCloudParameter.cpp  # Gruppe
  organiser/tests/am_TerminBrowser_test.cpp  # D
  platform/db/FbField.cpp  # Kind, isTextKind
  platform/net/Pop3Session.cpp  # Watch
  platform/net/tests/mail/Pop3Session_test.cpp  # certificates, server
  platform/richtext/RtfDocumentBuilder.cpp  # kTwipsPerPixel
  platform/richtext/tests/RtfMalformed_test.cpp  # Case
  platform/ui/tests/FbFieldText_test.cpp  # Kind
  printing/SerienEmail.cpp  # Installed
  printing/SheetExport.cpp  # GermanNumber
  printing/dDruckText.cpp  # MakerNote
  printing/tests/variables/AdrVariablen_test.cpp  # Fall
  windows/forms/dParAdrGlobal.cpp  # Klassen
  windows/frames/d4FrameEingabeOT.cpp  # NewPanel
  windows/lists/dBrowser.cpp  # kArt
  windows/lists/dBrowserZ.cpp  # kArt
  windows/lists/dMDIChildBrowser.cpp  # kArt
  windows/lists/dcxBrowserM.cpp  # kArt
  windows/tests/listwindows/BrowserSchriftgroesse_test.cpp  # Liste
)

# Marks the given sources of the calling folder that are listed in ORGA_UNITY_ALONE.
function(orga_unity_alone)
  foreach(source ${ARGN})
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${source})
    if(relative IN_LIST ORGA_UNITY_ALONE)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# orga_add_library(<name>): a static library from the .cpp files of the calling folder and of
# its sub-folders (a folder of many units is split into rooms by kind, e.g. controls/grids);
# tests/ folders and sub-folders with a CMakeLists.txt of their own are not part of it. Every folder holding a header is an include directory, so
# that a unit is included by its bare file name wherever it lies. Sources are globbed so that
# adding a unit needs no CMake edit.
function(orga_add_library name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "/tests/")
  list(FILTER headers EXCLUDE REGEX "/tests/")
  file(GLOB_RECURSE own_lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list_file ${own_lists})
    get_filename_component(folder ${list_file} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${folder}/")
    list(FILTER headers EXCLUDE REGEX "^${folder}/")
  endforeach()
  set(include_dirs ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(header ${headers})
    get_filename_component(folder ${header} DIRECTORY)
    list(APPEND include_dirs ${folder})
  endforeach()
  list(REMOVE_DUPLICATES include_dirs)
  add_library(${name} STATIC ${sources} ${headers})
  orga_unity_alone(${sources})
  target_compile_options(${name} PRIVATE ${ORGA_WARNINGS})
  target_include_directories(${name} PUBLIC ${include_dirs})
  target_precompile_headers(${name} PRIVATE <QString> <QStringList> <QList> <QByteArray>)
endfunction()

# The headers most test sources include, precompiled once for every test program (measured:
# a test source compiles in about half the time with them).
set(ORGA_TEST_PCH <gtest/gtest.h> <memory> <functional> <QString> <QStringList> <QList>
  <QByteArray> <QVariant> <QDate> <QDateTime> <QFile> <QDir> <QTemporaryDir> <QTimer>
  <QApplication> <QWidget> <QAction> <QLabel> <QLineEdit> <QPushButton>)

# orga_add_tests(<label> [DIR <folder>] LIBS <libs...>): one test program <label>_tests of the
# <folder>/*_test.cpp of the calling folder (default folder: tests) and <folder>/support/*.cpp,
# linked with the test support and its main (testsupport/main/TestMain.cpp). CTest runs the program
# once per test source, as <label>_<source name> with --tests-of=<source file>, so that each
# source's tests run in a process of their own, and under the label, so that an area can run
# alone (ctest -L <label>). A second folder under the same label adds its CMake folder's name
# (<label>_<folder>_tests, <label>_<folder>_<source name>), a third one its test folder's name
# too. One program per folder rather than per source saves most of the links. The program's
# target name is left in ORGA_TESTS_TARGET for the caller.
function(orga_add_tests label)
  cmake_parse_arguments(ARG "" "DIR" "LIBS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR tests)
  endif()
  set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR})
  file(GLOB tests CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  file(GLOB support CONFIGURE_DEPENDS ${dir}/support/*.cpp)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  get_filename_component(subfolder ${dir} NAME)
  foreach(candidate ${label} ${label}_${folder} ${label}_${folder}_${subfolder})
    string(REPLACE "-" "_" prefix ${candidate})
    if(NOT TARGET ${prefix}_tests)
      break()
    endif()
  endforeach()
  set(target ${prefix}_tests)
  set(ORGA_TESTS_TARGET ${target} PARENT_SCOPE)

  add_executable(${target} ${tests} ${support})
  orga_unity_alone(${tests} ${support})
  # -Winvalid-pch: a test program whose flags do not fit the shared headers says so.
  target_compile_options(${target} PRIVATE ${ORGA_WARNINGS} -Winvalid-pch)
  target_include_directories(${target} PRIVATE ${dir})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} testsupport testsupport_main GTest::gtest GTest::gmock)
  # The first test program precompiles the shared headers; the others reuse them.
  get_property(pch_host GLOBAL PROPERTY ORGA_TEST_PCH_HOST)
  if(pch_host)
    target_precompile_headers(${target} REUSE_FROM ${pch_host})
  else()
    target_precompile_headers(${target} PRIVATE ${ORGA_TEST_PCH})
    set_property(GLOBAL PROPERTY ORGA_TEST_PCH_HOST ${target})
  endif()
  foreach(test_source ${tests})
    get_filename_component(test_file ${test_source} NAME)
    get_filename_component(test_name ${test_source} NAME_WE)
    add_test(NAME ${prefix}_${test_name} COMMAND ${target} --tests-of=${test_file})
    set_tests_properties(${prefix}_${test_name} PROPERTIES LABELS ${label}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
  endforeach()
endfunction()

# Splits the test that orga_add_tests registered for one test file of a test program into count
# parts with GoogleTest's shards, each a test of its own (name, name_2, name_3 ...) that CTest
# runs beside the others, each within 600 s and with the fixtures the first requires. COST gives
# the seconds a part takes on two busy cores: CTest starts the dearest tests first, and a fresh
# build has no times of its own to order them by, so that the long parts would start last.
function(orga_shard_test name target file count)
  cmake_parse_arguments(ARG "" "COST" "" ${ARGN})
  set(command ${target} --tests-of=${file})
  get_test_property(${name} LABELS labels)
  get_test_property(${name} ENVIRONMENT environment)
  get_test_property(${name} FIXTURES_REQUIRED fixtures)
  math(EXPR last "${count} - 1")
  foreach(shard RANGE ${last})
    math(EXPR part "${shard} + 1")
    set(test ${name}_${part})
    if(shard EQUAL 0)
      set(test ${name})
    else()
      add_test(NAME ${test} COMMAND ${command})
    endif()
    set_tests_properties(${test} PROPERTIES LABELS "${labels}" TIMEOUT 600
      ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${count};GTEST_SHARD_INDEX=${shard}")
    if(fixtures)
      set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED "${fixtures}")
    endif()
    if(ARG_COST)
      set_tests_properties(${test} PROPERTIES COST ${ARG_COST})
    endif()
  endforeach()
endfunction()
