# The layering of the subsystem folders, checked when the build is
# configured. VYN_SUBSYSTEMS lists the folders from the bottom up; a program
# or library of a folder may link libraries of its own folder and of the
# folders before it in that list, never of a folder after it. No program
# links an OpenGL library: platform/ makes the context and hands its loader
# (SDL's) to drawing/, which alone calls OpenGL, through the entry points it
# loads. A program that links libGL would hide a call made around them.
#
# tests/ and bench/ stand outside the list: they may link anything.

# The one exception: Dear ImGui's OpenGL 3 backend draws vyn live's overlay
# around the device, restoring what it changes (tools/live/Overlay.h). It
# opens libGL itself with dlopen, so no link shows it.

# The subsystem folder of a target of this project, or "" for any other.
function(vyn_folder_of target out)
  set(${out} "" PARENT_SCOPE)
  if(NOT TARGET ${target})
    return()
  endif()
  get_target_property(imported ${target} IMPORTED)
  if(imported)
    return()
  endif()
  get_target_property(dir ${target} SOURCE_DIR)
  file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${dir})
  string(REGEX REPLACE "/.*" "" folder "${relative}")
  set(${out} ${folder} PARENT_SCOPE)
endfunction()

# Every target defined in a directory and the directories below it.
function(vyn_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    vyn_targets_below(${child} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(vyn_check_layering)
  set(problems "")
  foreach(folder IN LISTS VYN_SUBSYSTEMS)
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${folder}/CMakeLists.txt)
      continue()
    endif()
    list(FIND VYN_SUBSYSTEMS ${folder} level)
    vyn_targets_below(${PROJECT_SOURCE_DIR}/${folder} targets)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(NOT type MATCHES "LIBRARY|EXECUTABLE")
        continue()
      endif()
      set(links "")
      foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
        get_target_property(value ${target} ${property})
        foreach(item IN LISTS value)
          # A static library's private links reach its users as $<LINK_ONLY:...>.
          string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
          list(APPEND links ${item})
        endforeach()
      endforeach()
      list(REMOVE_DUPLICATES links)
      foreach(link IN LISTS links)
        if(link MATCHES "^(OpenGL::|GLEW::)")
          list(APPEND problems "${target} (${folder}/) links ${link}: OpenGL is reached only through drawing/'s loaded entry points")
        endif()
        vyn_folder_of("${link}" linked)
        if(NOT linked OR NOT linked IN_LIST VYN_SUBSYSTEMS)
          continue()
        endif()
        list(FIND VYN_SUBSYSTEMS ${linked} linkedLevel)
        if(linkedLevel LESS_EQUAL level)
          continue()
        endif()
        list(APPEND problems "${target} (${folder}/) links ${link} of ${linked}/, a folder above it")
      endforeach()
    endforeach()
  endforeach()
  if(problems)
    list(JOIN problems "\n  " text)
    message(FATAL_ERROR "The folders' layering is broken (see ARCHITECTURE.md):\n  ${text}")
  endif()
endfunction()
