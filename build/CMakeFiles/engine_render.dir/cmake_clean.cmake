file(REMOVE_RECURSE
  "CMakeFiles/engine_render.dir/engine/render/Camera.cpp.o"
  "CMakeFiles/engine_render.dir/engine/render/Camera.cpp.o.d"
  "libengine_render.a"
  "libengine_render.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/engine_render.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
