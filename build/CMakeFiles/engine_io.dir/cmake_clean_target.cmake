file(REMOVE_RECURSE
  "libengine_io.a"
)
