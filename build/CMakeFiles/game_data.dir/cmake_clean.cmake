file(REMOVE_RECURSE
  "CMakeFiles/game_data.dir/game/data/ConfigUtil.cpp.o"
  "CMakeFiles/game_data.dir/game/data/ConfigUtil.cpp.o.d"
  "CMakeFiles/game_data.dir/game/data/GameHistory.cpp.o"
  "CMakeFiles/game_data.dir/game/data/GameHistory.cpp.o.d"
  "CMakeFiles/game_data.dir/game/data/NumberText.cpp.o"
  "CMakeFiles/game_data.dir/game/data/NumberText.cpp.o.d"
  "CMakeFiles/game_data.dir/game/data/RecordReader.cpp.o"
  "CMakeFiles/game_data.dir/game/data/RecordReader.cpp.o.d"
  "libgame_data.a"
  "libgame_data.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/game_data.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
