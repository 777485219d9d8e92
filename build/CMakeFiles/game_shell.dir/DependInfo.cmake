
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/game/shell/Messenger.cpp" "CMakeFiles/game_shell.dir/game/shell/Messenger.cpp.o" "gcc" "CMakeFiles/game_shell.dir/game/shell/Messenger.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/build/CMakeFiles/engine_io.dir/DependInfo.cmake"
  "/work/main/build/CMakeFiles/engine_render.dir/DependInfo.cmake"
  "/work/main/build/CMakeFiles/engine_ui.dir/DependInfo.cmake"
  "/work/main/build/CMakeFiles/engine_core.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
