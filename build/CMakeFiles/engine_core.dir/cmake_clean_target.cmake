file(REMOVE_RECURSE
  "libengine_core.a"
)
