
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/engine/core/Application.cpp" "CMakeFiles/engine_core.dir/engine/core/Application.cpp.o" "gcc" "CMakeFiles/engine_core.dir/engine/core/Application.cpp.o.d"
  "/work/main/engine/core/Component.cpp" "CMakeFiles/engine_core.dir/engine/core/Component.cpp.o" "gcc" "CMakeFiles/engine_core.dir/engine/core/Component.cpp.o.d"
  "/work/main/engine/core/ComponentRegistry.cpp" "CMakeFiles/engine_core.dir/engine/core/ComponentRegistry.cpp.o" "gcc" "CMakeFiles/engine_core.dir/engine/core/ComponentRegistry.cpp.o.d"
  "/work/main/engine/core/Fields.cpp" "CMakeFiles/engine_core.dir/engine/core/Fields.cpp.o" "gcc" "CMakeFiles/engine_core.dir/engine/core/Fields.cpp.o.d"
  "/work/main/engine/core/GameObject.cpp" "CMakeFiles/engine_core.dir/engine/core/GameObject.cpp.o" "gcc" "CMakeFiles/engine_core.dir/engine/core/GameObject.cpp.o.d"
  "/work/main/engine/core/Log.cpp" "CMakeFiles/engine_core.dir/engine/core/Log.cpp.o" "gcc" "CMakeFiles/engine_core.dir/engine/core/Log.cpp.o.d"
  "/work/main/engine/core/Object.cpp" "CMakeFiles/engine_core.dir/engine/core/Object.cpp.o" "gcc" "CMakeFiles/engine_core.dir/engine/core/Object.cpp.o.d"
  "/work/main/engine/core/Random.cpp" "CMakeFiles/engine_core.dir/engine/core/Random.cpp.o" "gcc" "CMakeFiles/engine_core.dir/engine/core/Random.cpp.o.d"
  "/work/main/engine/core/Resources.cpp" "CMakeFiles/engine_core.dir/engine/core/Resources.cpp.o" "gcc" "CMakeFiles/engine_core.dir/engine/core/Resources.cpp.o.d"
  "/work/main/engine/core/Routine.cpp" "CMakeFiles/engine_core.dir/engine/core/Routine.cpp.o" "gcc" "CMakeFiles/engine_core.dir/engine/core/Routine.cpp.o.d"
  "/work/main/engine/core/Scene.cpp" "CMakeFiles/engine_core.dir/engine/core/Scene.cpp.o" "gcc" "CMakeFiles/engine_core.dir/engine/core/Scene.cpp.o.d"
  "/work/main/engine/core/SceneManager.cpp" "CMakeFiles/engine_core.dir/engine/core/SceneManager.cpp.o" "gcc" "CMakeFiles/engine_core.dir/engine/core/SceneManager.cpp.o.d"
  "/work/main/engine/core/Time.cpp" "CMakeFiles/engine_core.dir/engine/core/Time.cpp.o" "gcc" "CMakeFiles/engine_core.dir/engine/core/Time.cpp.o.d"
  "/work/main/engine/core/Transform.cpp" "CMakeFiles/engine_core.dir/engine/core/Transform.cpp.o" "gcc" "CMakeFiles/engine_core.dir/engine/core/Transform.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
