file(REMOVE_RECURSE
  "CMakeFiles/engine_ui.dir/engine/ui/Graphic.cpp.o"
  "CMakeFiles/engine_ui.dir/engine/ui/Graphic.cpp.o.d"
  "CMakeFiles/engine_ui.dir/engine/ui/RectTransform.cpp.o"
  "CMakeFiles/engine_ui.dir/engine/ui/RectTransform.cpp.o.d"
  "libengine_ui.a"
  "libengine_ui.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/engine_ui.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
