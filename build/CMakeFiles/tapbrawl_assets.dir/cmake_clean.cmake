file(REMOVE_RECURSE
  "CMakeFiles/tapbrawl_assets"
)

# Per-language clean rules from dependency scanning.
foreach(lang )
  include(CMakeFiles/tapbrawl_assets.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
