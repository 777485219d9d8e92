file(REMOVE_RECURSE
  "CMakeFiles/engine_io.dir/engine/io/Prefab.cpp.o"
  "CMakeFiles/engine_io.dir/engine/io/Prefab.cpp.o.d"
  "CMakeFiles/engine_io.dir/engine/io/Prefs.cpp.o"
  "CMakeFiles/engine_io.dir/engine/io/Prefs.cpp.o.d"
  "libengine_io.a"
  "libengine_io.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/engine_io.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
