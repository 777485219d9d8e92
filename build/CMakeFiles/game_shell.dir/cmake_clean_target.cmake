file(REMOVE_RECURSE
  "libgame_shell.a"
)
