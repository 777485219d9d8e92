file(REMOVE_RECURSE
  "CMakeFiles/engine_core.dir/engine/core/Application.cpp.o"
  "CMakeFiles/engine_core.dir/engine/core/Application.cpp.o.d"
  "CMakeFiles/engine_core.dir/engine/core/Component.cpp.o"
  "CMakeFiles/engine_core.dir/engine/core/Component.cpp.o.d"
  "CMakeFiles/engine_core.dir/engine/core/ComponentRegistry.cpp.o"
  "CMakeFiles/engine_core.dir/engine/core/ComponentRegistry.cpp.o.d"
  "CMakeFiles/engine_core.dir/engine/core/Fields.cpp.o"
  "CMakeFiles/engine_core.dir/engine/core/Fields.cpp.o.d"
  "CMakeFiles/engine_core.dir/engine/core/GameObject.cpp.o"
  "CMakeFiles/engine_core.dir/engine/core/GameObject.cpp.o.d"
  "CMakeFiles/engine_core.dir/engine/core/Log.cpp.o"
  "CMakeFiles/engine_core.dir/engine/core/Log.cpp.o.d"
  "CMakeFiles/engine_core.dir/engine/core/Object.cpp.o"
  "CMakeFiles/engine_core.dir/engine/core/Object.cpp.o.d"
  "CMakeFiles/engine_core.dir/engine/core/Random.cpp.o"
  "CMakeFiles/engine_core.dir/engine/core/Random.cpp.o.d"
  "CMakeFiles/engine_core.dir/engine/core/Resources.cpp.o"
  "CMakeFiles/engine_core.dir/engine/core/Resources.cpp.o.d"
  "CMakeFiles/engine_core.dir/engine/core/Routine.cpp.o"
  "CMakeFiles/engine_core.dir/engine/core/Routine.cpp.o.d"
  "CMakeFiles/engine_core.dir/engine/core/Scene.cpp.o"
  "CMakeFiles/engine_core.dir/engine/core/Scene.cpp.o.d"
  "CMakeFiles/engine_core.dir/engine/core/SceneManager.cpp.o"
  "CMakeFiles/engine_core.dir/engine/core/SceneManager.cpp.o.d"
  "CMakeFiles/engine_core.dir/engine/core/Time.cpp.o"
  "CMakeFiles/engine_core.dir/engine/core/Time.cpp.o.d"
  "CMakeFiles/engine_core.dir/engine/core/Transform.cpp.o"
  "CMakeFiles/engine_core.dir/engine/core/Transform.cpp.o.d"
  "libengine_core.a"
  "libengine_core.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/engine_core.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
