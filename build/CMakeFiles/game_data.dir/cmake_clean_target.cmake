file(REMOVE_RECURSE
  "libgame_data.a"
)
