# The link graph of the project's targets for scripts/check-links, written to
# ${ORGA_LINK_GRAPH} once the whole project is configured. It is read from the targets
# themselves, so links made through variables, aliases, generator expressions or functions
# are all in it.
#
# One line per fact, tab-separated:
#   root    <source folder of the project>
#   target  <name> <type> <source folder of the target>
#   source  <target> <source file>
#   link    <target> <linked item; an alias is replaced by its target>

set(ORGA_LINK_GRAPH ${CMAKE_BINARY_DIR}/link-graph.tsv)

function(orga_collect_targets folder out)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder ${subfolders})
    orga_collect_targets(${subfolder} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(orga_write_link_graph)
  orga_collect_targets(${CMAKE_SOURCE_DIR} targets)
  set(text "root\t${CMAKE_SOURCE_DIR}\n")
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(folder ${target} SOURCE_DIR)
    string(APPEND text "target\t${target}\t${type}\t${folder}\n")
    get_target_property(sources ${target} SOURCES)
    get_target_property(links ${target} LINK_LIBRARIES)
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    foreach(values IN ITEMS sources links interface)
      if("${${values}}" MATCHES "-NOTFOUND$")
        set(${values} "")
      endif()
    endforeach()
    foreach(source IN LISTS sources)
      string(APPEND text "source\t${target}\t${source}\n")
    endforeach()
    foreach(link IN LISTS links interface)
      if(TARGET "${link}")
        get_target_property(aliased "${link}" ALIASED_TARGET)
        if(aliased)
          set(link ${aliased})
        endif()
      endif()
      string(APPEND text "link\t${target}\t${link}\n")
    endforeach()
  endforeach()
  file(WRITE ${ORGA_LINK_GRAPH} "${text}")
endfunction()

# Deferred to the end of the top folder, after every add_subdirectory and link call.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL orga_write_link_graph)
