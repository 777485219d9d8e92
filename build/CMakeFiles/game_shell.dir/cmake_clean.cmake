file(REMOVE_RECURSE
  "CMakeFiles/game_shell.dir/game/shell/Messenger.cpp.o"
  "CMakeFiles/game_shell.dir/game/shell/Messenger.cpp.o.d"
  "libgame_shell.a"
  "libgame_shell.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/game_shell.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
