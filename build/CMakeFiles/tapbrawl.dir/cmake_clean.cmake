file(REMOVE_RECURSE
  "CMakeFiles/tapbrawl.dir/app/main/main.cpp.o"
  "CMakeFiles/tapbrawl.dir/app/main/main.cpp.o.d"
  "tapbrawl"
  "tapbrawl.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tapbrawl.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
